// Print preview of a picture at the size the program previews, a CMYK+4
// profile from ink colours, the gamut boundary of a CMYK profile and gamut
// checks against it.

#include "Quartzel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string ProfilesDir = QUARTZEL_PROFILES_DIR;
const std::string PictureDir = QUARTZEL_BENCHMARK_DIR;

// Wraps a std::string for the engine's calls. The caller must release the result with
// QuvUniStringRelease.
QuvUniStringRef text(const std::string& value)
{
    return QuvUniStringCreate(value.c_str());
}

// A 1000 x 500 sRGB picture with a smooth spread of colours, written once.
const std::string& picturePath()
{
    // The initialiser of the static writes both files on the first call. Later calls only return
    // the path of the tagged file.
    static const std::string path = [] {
        const std::string plain = PictureDir + "/preview-plain.tif", tagged = PictureDir + "/preview.tif";
        QuvQuartzelImageRef image = QuvQuartzelImageCreateAndSetup(1000, 500, 3, kQuvColorSpace_RGB, 0, nullptr);
        uint8_t* data = QuvQuartzelImageGetData(image, nullptr);
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x) {
                // Rows are addressed as packed, three bytes to a pixel. The pixel at x 10, y 2
                // starts at byte (2 * 1000 + 10) * 3 = 6030.
                uint8_t* pixel = data + (size_t(y) * 1000 + size_t(x)) * 3;
                // Red rises from 0 to 255 across the picture and green from 0 to 255 down it; the
                // divisors 999 and 499 make the last column and row reach 255 exactly. Blue
                // follows the diagonal and wraps at 256. The pixel at x 500, y 250 becomes 127,
                // 127, 238.
                pixel[0] = uint8_t((x * 255) / 999), pixel[1] = uint8_t((y * 255) / 499), pixel[2] = uint8_t((x + y) % 256);
            }
        QuvUniStringRef plainText = text(plain), taggedText = text(tagged), srgb = text(ProfilesDir + "/sRGB-Profile.icc");
        // The untagged file must be on disk first, because the profile is embedded by file name
        // from it into the second file.
        QuvQuartzelImageSaveAsTiff(image, plainText, nullptr);
        QuvImageEmbedProfile(plainText, srgb, taggedText, nullptr);
        QuvUniStringRelease(plainText), QuvUniStringRelease(taggedText), QuvUniStringRelease(srgb);
        QuvQuartzelImageRelease(image);
        return tagged;
    }();
    return path;
}

// Shared body of the two preview benchmarks. The composite form builds its transform from the Lab
// profile alone, the other from the Lab and CMYK profiles. Loading the picture and building the
// transform happen before the loop, so only applying the preview is timed.
void printPreview(benchmark::State& state, bool composite)
{
    QuvUniStringRef path = text(picturePath());
    QuvUniStringRef lab = text(ProfilesDir + "/labpreview.icc"), cmyk = text(ProfilesDir + "/cmykPreview.icc");
    QuvQuartzelImageRef image = QuvQuartzelImageCreateFromFile(path, 0, nullptr);
    QuvPrintPreviewTransformRef transform =
        composite ? QuvGetPrintPreviewTransformPerceptualLabWithQuartzelImage(lab, image, nullptr)
                  : QuvGetPrintPreviewTransformPerceptualCMYKWithQuartzelImage(lab, cmyk, image, nullptr);
    // Has the same size and channels as the picture and is reused by every pass, so allocating it
    // is not timed.
    QuvQuartzelImageRef result = QuvQuartzelImageCreateAndSetup(1000, 500, 3, kQuvColorSpace_RGB, 0, nullptr);
    KZRStatus status = 0;
    for (auto _ : state)
        QuvApplyPrintPreviewWithQuartzelImage(transform, image, result, 2, 4, 4, 0, nullptr, nullptr, &status, 300,
                                              50, 50, 0, 50);
    if (status != KZR_SUCCESS)
        state.SkipWithError("print preview failed");
    QuvQuartzelImageRelease(result), QuvPrintPreviewTransformRelease(transform), QuvQuartzelImageRelease(image);
    QuvUniStringRelease(path), QuvUniStringRelease(lab), QuvUniStringRelease(cmyk);
}

void printPreviewSeparations(benchmark::State& state)
{
    printPreview(state, false);
}

void printPreviewComposite(benchmark::State& state)
{
    printPreview(state, true);
}

void cmykPlus4Profile(benchmark::State& state)
{
    // Each row is L*, a*, b*. The first is near white, the fifth near black and the others are
    // strong colours. The call below passes 9 as the count, which must stay equal to the number of
    // rows.
    const double inks[9][3] = {{95, 0, 0},   {60, -57, -36}, {53, 72, -52},  {94, 4, 79},   {5, 0, 1},
                               {68, 43, 68}, {88, -81, 71},  {54, 79, 65},   {30, 67, -110}};
    std::vector<QuvColorRef> colors;
    for (const auto& lab : inks)
        colors.push_back(QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, nullptr));
    QuvUniStringRef path = text(PictureDir + "/plus4.icc");
    KZRStatus status = 0;
    // Every pass writes to the same path, so the time covers both building the profile and saving
    // it.
    for (auto _ : state)
        QuvProfileCmykPlusNCreate(colors.data(), 9, path, &status);
    if (status != KZR_SUCCESS)
        state.SkipWithError("profile not made");
    QuvUniStringRelease(path);
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
}

// The benchmark's argument, 0 or 1, goes straight to the last setting of the extraction, so the
// two settings are timed separately. Each boundary is released within the pass that made it.
void cmykGamutBoundary(benchmark::State& state)
{
    QuvUniStringRef path = text(ProfilesDir + "/CMYK-Profile.icc");
    for (auto _ : state)
        QuvGamutBoundary3DRelease(QuvExtractGamutBoundary3DFromProfile(path, 3, int(state.range(0)), nullptr));
    QuvUniStringRelease(path);
}

void gamutChecks(benchmark::State& state)
{
    QuvUniStringRef path = text(ProfilesDir + "/CMYK-Profile.icc");
    // Extracted once before the loop, so the timing covers the checks alone.
    QuvGamutBoundaryRef boundary = QuvExtractGamutBoundary3DFromProfile(path, 3, 0, nullptr);
    std::vector<QuvColorRef> colors;
    for (int i = 0; i < 1000; ++i) {
        // L* runs from 0 to 99, a* and b* from -80 to 79. Colour 150 is 50, 10, -50. The pattern
        // repeats after 800 colours, so the last 200 equal the first 200.
        const double lab[3] = {double(i % 100), double((i * 7) % 160) - 80, double((i * 13) % 160) - 80};
        colors.push_back(QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, nullptr));
    }
    int inside = 0;
    for (auto _ : state)
        for (QuvColorRef color : colors)
            inside += QuvColorInGamut(boundary, color);
    // Using the sum keeps the compiler from dropping the checks as work without a result.
    benchmark::DoNotOptimize(inside);
    // Counts single checks, 1,000 to a pass, so the reported rate is checks per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(colors.size()));
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
    QuvGamutBoundary3DRelease(boundary);
    QuvUniStringRelease(path);
}

}

// Wall-clock time also covers work done on other threads, which the CPU time of the calling thread
// would miss.
BENCHMARK(printPreviewSeparations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(printPreviewComposite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cmykPlus4Profile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cmykGamutBoundary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(gamutChecks)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
