// A 2989-patch CMYK chart laid out for the scanning table on A4 and all its
// pages saved as TIFF, beside writing the same page pixels with libtiff
// alone (8-bit CMYK, LZW, one strip size as libtiff chooses): the ratio of
// the two is the engine's cost over the file writing itself.

#include "Quartzel.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string Folder = QUARTZEL_BENCHMARK_DIR;

// Pixels are packed four bytes to a pixel with no padding between rows, so row y starts at y *
// width * 4. readPage and writePage both depend on this layout. A page whose file could not be
// opened keeps zero width and height and an empty vector.
struct Page {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Hands an owned generator to the caller, who must release it with QuvTestChartGeneratorRelease.
// Everything else made along the way is released here.
QuvTestChartGeneratorRef makeGenerator()
{
    KZRStatus status = KZR_SUCCESS;
    QuvInkLimitRef limit = QuvInkLimitCreate(kQuvColorSpace_CMYK, 300, &status);
    int count = 0;
    QuvColorRef* colors = QuvChartCreate(9, limit, &count, &status, 0);
    QuvTestChartGeneratorRef generator = QuvTestChartGeneratorCreate(colors, count, &status);
    // The array goes back with the same count that QuvChartCreate reported, and only after the
    // generator has been created from it.
    QuvReleaseChart(colors, count);
    QuvInkLimitRelease(limit);
    QuvTestChartGeneratorSetInstrumentLayoutType(generator, 6, &status);
    QuvTestChartGeneratorSetPaperFormat(generator, 2, &status);
    QuvUniStringRef name = QuvUniStringCreate("CMYK 2989 patches");
    QuvTestChartGeneratorSetTestChartName(generator, name, &status);
    QuvUniStringRelease(name);
    return generator;
}

// Folds status and page count into one result: any status but success gives 0, so callers need
// only test the number of pages.
int saveChart(QuvTestChartGeneratorRef generator, const std::string& path)
{
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef text = QuvUniStringCreate(path.c_str());
    const int pages = QuvTestChartSaveBitmapFilesAs(generator, text, 0, &status);
    QuvUniStringRelease(text);
    return status == KZR_SUCCESS ? pages : 0;
}

// Mirrors the names under which the engine saves pages, so that they can be found again. A single
// page keeps the plain stem, while page 2 of 3 of "chart2989" is "chart2989_2_3.tif". A name that
// does not match ends in an empty page from readPage.
std::string pagePath(const std::string& stem, int page, int pages)
{
    return pages == 1 ? stem + ".tif" : stem + "_" + std::to_string(page) + "_" + std::to_string(pages) + ".tif";
}

Page readPage(const std::string& path)
{
    Page page;
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(path.c_str(), "r"), &TIFFClose);
    if (!tiff)
        return page;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &page.width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &page.height);
    // The file must hold 8-bit, four-channel, interleaved pixels, because every scanline is read
    // straight into a row of width * 4 bytes. The size_t cast makes the product wider than 32 bits
    // where size_t is. A 2480 x 3508 page takes 34,799,360 bytes.
    page.pixels.resize(size_t(page.width) * page.height * 4);
    for (uint32_t y = 0; y < page.height; ++y)
        TIFFReadScanline(tiff.get(), page.pixels.data() + size_t(y) * page.width * 4, y, 0);
    return page;
}

void writePage(const Page& page, const std::string& path)
{
    // The file is closed when tiff goes out of scope. That is when libtiff writes what is still
    // buffered and the directory, so this cost falls inside the caller's timing.
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(path.c_str(), "w"), &TIFFClose);
    TIFF* t = tiff.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Must follow the width, sample and layout tags, since libtiff works out its default strip
    // height from the bytes in one scanline.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    for (uint32_t y = 0; y < page.height; ++y)
        TIFFWriteScanline(t, const_cast<uint8_t*>(page.pixels.data() + size_t(y) * page.width * 4), y, 0);
}

void BM_ChartLaidOutAndSavedAsTiff(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        // The generator is made anew in each pass, so creating the patches and laying them out is
        // timed together with the saving.
        QuvTestChartGeneratorRef generator = makeGenerator();
        pages = saveChart(generator, Folder + "/chart2989.tif");
        QuvTestChartGeneratorRelease(generator);
        if (pages < 1)
            state.SkipWithError("the chart was not saved");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ChartLaidOutAndSavedAsTiff)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SamePagesWithLibtiffAlone(benchmark::State& state)
{
    // The engine saves the chart once and the pages are read into memory before timing starts,
    // which leaves only libtiff's encoding and writing in the loop. If the save fails, pages is 0
    // and no images are loaded.
    QuvTestChartGeneratorRef generator = makeGenerator();
    const int pages = saveChart(generator, Folder + "/chart2989.tif");
    QuvTestChartGeneratorRelease(generator);
    std::vector<Page> images;
    for (int page = 1; page <= pages; ++page)
        images.push_back(readPage(pagePath(Folder + "/chart2989", page, pages)));
    for (auto _ : state) {
        for (size_t i = 0; i < images.size(); ++i)
            writePage(images[i], Folder + "/libtiff-page" + std::to_string(i + 1) + ".tif");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_SamePagesWithLibtiffAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

}

BENCHMARK_MAIN();
