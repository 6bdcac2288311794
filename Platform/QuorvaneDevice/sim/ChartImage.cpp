/*
 * Turns the page files of a printed chart into 8-bit interleaved pixels with patch places in
 * millimetres. load gathers the files, reads each through readPageFile, then takes the places from
 * manifests or, when none is accepted, from a JSON layout. TIFFs are decoded directly; EPS, PS and
 * PDF are first rendered to temporary TIFFs, one per ink above four channels, and then pass
 * through the same readTiff. Pixels must be in m_pages before a manifest is applied, because it is
 * checked against the page sizes.
 */
#include "ChartImage.h"

#include "SheetManifest.h"
#include "SheetPrinter.h"
#include "../core/FrameworkLog_p.h"
#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace quvsim {

bool ChartPage::valuesAt(const QPointF& mm, QVector<double>* values) const
{
    // floor, not a plain cast: -0.2 dots must become -1 and be refused, where a cast would round
    // it to 0 and read the edge pixel.
    const int x = int(std::floor(mm.x() * dotsPerMmX));
    const int y = int(std::floor(mm.y() * dotsPerMmY));
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    values->resize(channels);
    // Rows follow each other without padding. In an RGB page 4 pixels wide, x 3 and y 2 give (2 *
    // 4 + 3) * 3 = byte 33.
    const quint8* pixel = pixels.constData() + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
    for (int c = 0; c < channels; ++c)
        (*values)[c] = pixel[c] / 255.0;
    return true;
}

// Searches in list order and returns the first match, or null for an unplaced cell. The pointer
// leads into patches, so it must not be kept across a change of that list.
const ChartPatch* ChartPage::patch(int row, int column) const
{
    for (const ChartPatch& p : patches) {
        if (p.row == row && p.column == column)
            return &p;
    }
    return nullptr;
}

// One pass looks for the exact patch and meanwhile remembers the first patch seen in the column
// and in the row. If the last row 5 ends at column 2, cell (5, 4) takes x from a patch of column 4
// and y from one of row 5. centreMm is left untouched on false.
bool ChartPage::cellCentre(int row, int column, QPointF* centreMm) const
{
    const ChartPatch* inColumn = nullptr;
    const ChartPatch* inRow = nullptr;
    for (const ChartPatch& p : patches) {
        if (p.row == row && p.column == column) {
            *centreMm = p.rectMm.center();
            return true;
        }
        if (p.column == column && !inColumn)
            inColumn = &p;
        if (p.row == row && !inRow)
            inRow = &p;
    }
    if (!inColumn || !inRow)
        return false;
    *centreMm = QPointF(inColumn->rectMm.center().x(), inRow->rectMm.center().y());
    return true;
}

// The highest row index plus one, not a count of filled rows: patches in rows 0, 1 and 3 give 4. A
// page without patches gives 0.
int ChartPage::rows() const
{
    int rows = 0;
    for (const ChartPatch& p : patches)
        rows = std::max(rows, p.row + 1);
    return rows;
}

int ChartPage::columns() const
{
    int columns = 0;
    for (const ChartPatch& p : patches)
        columns = std::max(columns, p.column + 1);
    return columns;
}

// The pointer leads into m_pages and ends with the next load, which replaces the pages.
const ChartPage* ChartImage::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? &m_pages[index] : nullptr;
}

namespace {

// Lets a unique_ptr close the file on each return path of readTiff, including the early ones after
// a failed page.
struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// An A0 chart page at 300 dpi in CMYK holds about 560 MB: a page of more than
// 1 GB is no chart (and past 2 GB its pixels would not fit a QVector).
constexpr quint64 MostSide = 65535;
constexpr quint64 MostPageBytes = quint64(1) << 30;

// False, with the reason, for a page larger than a chart page can be.
bool fitsChartPage(quint64 width, quint64 height, int channels, QString* error)
{
    // The sides are tested first so that the product cannot overflow 64 bits. A 20000 x 20000 RGB
    // page passes the side test but needs 1200000000 bytes, above the limit of 1073741824, and is
    // refused.
    if (width <= MostSide && height <= MostSide && width * height * quint64(channels) <= MostPageBytes)
        return true;
    *error = QStringLiteral("A page of %1 x %2 pixels with %3 channel(s) is larger than a chart page can be "
                            "(at most %4 pixels a side and %5 MB)")
                 .arg(width).arg(height).arg(channels).arg(MostSide).arg(MostPageBytes >> 20);
    return false;
}

// Converts a resolution tag to dots per millimetre: 300 per inch gives 300 / 25.4 = 11.81, and
// 118.11 per centimetre gives the same. Units other than centimetre are taken as inches.
double dotsPerMm(TIFF* tiff, ttag_t tag)
{
    float resolution = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Without a usable resolution the page counts as 72 dpi, the same default as in ChartPage.
    // This also keeps the divisors in widthMm and heightMm above zero.
    if (!TIFFGetField(tiff, tag, &resolution) || resolution <= 0)
        return 72 / 25.4;
    return unit == RESUNIT_CENTIMETER ? resolution / 10.0 : resolution / 25.4;
}

// One sample of a scan line as 8 bits.
quint8 sampleAt(const std::vector<uint8_t>& line, int index, int bitsPerSample)
{
    // Keeps the high byte of a 16-bit sample, so 0xABCD becomes 0xAB. The index counts samples,
    // not bytes, in both cases.
    if (bitsPerSample == 16)
        return quint8(reinterpret_cast<const uint16_t*>(line.data())[index] >> 8);
    return line[size_t(index)];
}

// The patch places of a page of a layout file or manifest.
QVector<ChartPatch> layoutPatches(const QJsonArray& patches)
{
    QVector<ChartPatch> result;
    for (const QJsonValue& value : patches) {
        const QJsonObject p = value.toObject();
        // An absent field reads as 0, and the order of the values must follow the members of
        // ChartPatch: row, column, rectMm.
        result.append({p.value(QStringLiteral("row")).toInt(), p.value(QStringLiteral("column")).toInt(),
                       QRectF(p.value(QStringLiteral("x")).toDouble(), p.value(QStringLiteral("y")).toDouble(),
                              p.value(QStringLiteral("width")).toDouble(), p.value(QStringLiteral("height")).toDouble())});
    }
    return result;
}

// The InkNames tag: names separated by NUL bytes; libtiff counts the names
// it holds as the number of inks.
QStringList tiffInkNames(TIFF* tiff)
{
    char* names = nullptr;
    uint16_t count = 0;
    if (!TIFFGetField(tiff, TIFFTAG_INKNAMES, &names) || !names || !TIFFGetField(tiff, TIFFTAG_NUMBEROFINKS, &count))
        return {};
    QStringList result;
    const char* name = names;
    for (int i = 0; i < count && i < 8; ++i) {
        result.append(QString::fromLatin1(name));
        // Steps over the name and its closing NUL: after "Cyan" the next name starts 5 bytes
        // further on.
        name += std::strlen(name) + 1;
    }
    return result;
}

// Decodes the current TIFF directory into interleaved 8-bit samples. The tags decide the colour
// model and how many samples of a pixel are kept; the size is checked before the pixel buffer is
// allocated. On false the reason is in error and the page may be partly filled.
bool readPage(TIFF* tiff, ChartPage* page, ChartColorModel* model, QStringList* inkNames, QString* error)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 1;
    uint16_t bits = 8;
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    // The photometric tag has no library default, so the sample count decides: three or more
    // samples are read as RGB, fewer as grey with 0 as black.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if ((bits != 8 && bits != 16) || width == 0 || height == 0) {
        *error = QStringLiteral("Unsupported TIFF: %1 bits per sample").arg(bits);
        return false;
    }
    // Eight inks and a few extra samples at most; more would make a scan line larger than the page.
    if (samples < 1 || samples > 16) {
        *error = QStringLiteral("Unsupported TIFF: %1 samples per pixel").arg(samples);
        return false;
    }
    int channels;
    // In separated images the sample count tells the inks apart: 4 samples are CMYK, 5 to 8 are
    // multi-ink. Other separated counts fall through to the error below. RGB and grey pages may
    // carry extra samples, which are not kept.
    if (photometric == PHOTOMETRIC_SEPARATED && samples >= 5 && samples <= 8) {
        *model = ChartColorModel::MultiInk;
        channels = samples;
        *inkNames = tiffInkNames(tiff);
    } else if (photometric == PHOTOMETRIC_SEPARATED && samples == 4) {
        *model = ChartColorModel::Cmyk;
        channels = 4;
    } else if (photometric == PHOTOMETRIC_RGB && samples >= 3) {
        *model = ChartColorModel::Rgb;
        channels = 3;
    } else if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) {
        *model = ChartColorModel::Grey;
        channels = 1;
    } else {
        *error = QStringLiteral("Unsupported TIFF colour model (photometric %1, %2 samples)").arg(photometric).arg(samples);
        return false;
    }
    // Must come before the casts to int and the resize below, which rely on the sides and the byte
    // count fitting an int.
    if (!fitsChartPage(width, height, channels, error))
        return false;
    page->width = int(width);
    page->height = int(height);
    page->channels = channels;
    page->dotsPerMmX = dotsPerMm(tiff, TIFFTAG_XRESOLUTION);
    page->dotsPerMmY = dotsPerMm(tiff, TIFFTAG_YRESOLUTION);
    page->pixels.resize(int(size_t(width) * height * size_t(channels)));
    // The library's line size covers all samples of a pixel in contiguous files and a single plane
    // in separate ones, so it can be larger than a row of the page.
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(tiff)));
    for (uint32_t y = 0; y < height; ++y) {
        quint8* row = page->pixels.data() + size_t(y) * width * size_t(channels);
        // Separate files store each channel as its own plane, so a line is read once per kept
        // channel; planes of extra samples are not read. Contiguous files need one read for all
        // channels.
        const int planes = planar == PLANARCONFIG_SEPARATE ? channels : 1;
        for (int plane = 0; plane < planes; ++plane) {
            if (TIFFReadScanline(tiff, line.data(), y, uint16_t(plane)) < 0) {
                *error = QStringLiteral("Cannot read TIFF line %1").arg(y);
                return false;
            }
            for (uint32_t x = 0; x < width; ++x) {
                // The source is indexed by samples, the target by channels, which drops the extra
                // samples. In an RGBA file pixel 2 is read from samples 8 to 10 and written to
                // bytes 6 to 8.
                if (planar == PLANARCONFIG_SEPARATE)
                    row[size_t(x) * size_t(channels) + size_t(plane)] = sampleAt(line, int(x), bits);
                else
                    for (int c = 0; c < channels; ++c)
                        row[size_t(x) * size_t(channels) + size_t(c)] = sampleAt(line, int(x) * samples + c, bits);
            }
        }
        // Here 0 means white, so the values are inverted to make 0 black as in the other grey
        // pages. This case has one channel, so x alone indexes the row.
        if (photometric == PHOTOMETRIC_MINISWHITE)
            for (uint32_t x = 0; x < width; ++x)
                row[x] = quint8(255 - row[x]);
    }
    return true;
}

}

// Appends the pages of one file to result. m_colorModel and m_inkNames belong to the whole chart,
// not to a page, so the page read last sets the model.
bool ChartImage::readTiff(const QString& path, QVector<ChartPage>* result, QString* error)
{
    // This setting is process-wide: it silences libtiff's warnings for other users of the library
    // too. Errors are still returned through the calls.
    TIFFSetWarningHandler(nullptr);
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"));
    if (!tiff) {
        *error = QStringLiteral("Cannot open TIFF file %1").arg(path);
        return false;
    }
    // Collected apart from result, so that a failure on a later page adds none of this file's
    // pages. On success there is at least one.
    QVector<ChartPage> pages;
    do {
        ChartPage page;
        if (!readPage(tiff.get(), &page, &m_colorModel, &m_inkNames, error))
            return false;
        pages.append(page);
    } while (TIFFReadDirectory(tiff.get()));
    *result += pages;
    return true;
}

bool ChartImage::readPageFile(const QString& path, QVector<ChartPage>* pages, QString* error)
{
    // A FIFO or a device would make the reader wait or read for ever.
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("Not a regular file: %1").arg(path);
        return false;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix alone selects the reader, in upper or lower case; anything not listed here is
    // handed to libtiff.
    if (suffix != QLatin1String("eps") && suffix != QLatin1String("ps") && suffix != QLatin1String("pdf"))
        return readTiff(path, pages, error);
    // Saved as EPS or PDF: rendered by Ghostscript in the colour model and
    // resolution the page was saved in.
    const QJsonObject manifest = SheetManifest::find(path);
    // When the manifest gives no channel count, a PDF is rendered with 3 channels and an EPS or PS
    // file with 4. The resolution likewise falls back to 300.
    const int channels = manifest.value(QStringLiteral("channels")).toInt(suffix == QLatin1String("pdf") ? 3 : 4);
    if (channels > 4)
        return readSeparatedPageFile(path, manifest, pages, error);
    // The folder and the rendered files are deleted when this goes out of scope, so the pages must
    // be read before returning.
    QTemporaryDir folder;
    QStringList rendered;
    if (!folder.isValid()
        || !SheetPrinter::rasterisePageFile(path, channels, manifest.value(QStringLiteral("resolution")).toDouble(300),
                                            folder.path(), &rendered, error))
        return false;
    for (const QString& page : rendered)
        if (!readTiff(page, pages, error))
            return false;
    return true;
}

// Rebuilds multi-ink pages from separations: each ink is rendered to its own TIFF, and the planes
// are interleaved into one page with the inks in manifest order.
bool ChartImage::readSeparatedPageFile(const QString& path, const QJsonObject& manifest, QVector<ChartPage>* pages,
                                       QString* error)
{
    QStringList inkNames;
    for (const QJsonValue& name : manifest.value(QStringLiteral("inkNames")).toArray())
        inkNames.append(name.toString());
    const int channels = manifest.value(QStringLiteral("channels")).toInt();
    // The ink names serve as the channel list, so there must be exactly one name per channel.
    if (inkNames.size() != channels || channels > 8) {
        *error = QStringLiteral("The manifest of %1 names %2 inks for %3 channels").arg(path).arg(inkNames.size()).arg(channels);
        return false;
    }
    QTemporaryDir folder;
    QVector<QStringList> pagePlanes;
    if (!folder.isValid()
        || !SheetPrinter::separatePageFile(path, inkNames, manifest.value(QStringLiteral("resolution")).toDouble(300),
                                           folder.path(), &pagePlanes, error))
        return false;
    for (const QStringList& planes : pagePlanes) {
        ChartPage page;
        for (int ink = 0; ink < planes.size(); ++ink) {
            QVector<ChartPage> plane;
            if (!readTiff(planes.at(ink), &plane, error))
                return false;
            // first() is valid because readTiff returns at least one page on success.
            const ChartPage& grey = plane.first();
            if (ink == 0) {
                // Each plane passed the size check by itself, but the combined page is larger:
                // 12000 x 12000 pixels are 144000000 bytes per plane and 1152000000 with 8 inks,
                // which is refused.
                if (!fitsChartPage(quint64(grey.width), quint64(grey.height), channels, error))
                    return false;
                // Copying the first plane takes over its size and resolution; its channel count
                // and pixels are then replaced by those of the combined page.
                page = grey;
                page.channels = channels;
                page.pixels = QVector<quint8>(int(size_t(grey.width) * size_t(grey.height) * size_t(channels)));
            } else if (grey.width != page.width || grey.height != page.height) {
                *error = QStringLiteral("The ink planes of %1 differ in size").arg(path);
                return false;
            }
            // A plane holds what the ink leaves of the paper: full ink is 0.
            const int count = grey.width * grey.height;
            // Inverts the plane so that 255 is full ink: 55 becomes 200. With 6 channels, ink 2 of
            // pixel 10 goes to byte 10 * 6 + 2 = 62.
            for (int i = 0; i < count; ++i)
                page.pixels[i * channels + ink] = quint8(255 - grey.pixels.at(i * grey.channels));
        }
        pages->append(page);
    }
    // Has to follow the loop, because each readTiff call above set m_colorModel to that of a
    // single plane.
    m_colorModel = ChartColorModel::MultiInk;
    m_inkNames = inkNames;
    return true;
}

// Takes the set from the name: "chart_2_3.tif" stands for chart_1_3.tif to chart_3_3.tif,
// whichever page was given. One missing file reduces the result to the given file.
QStringList ChartImage::pageFiles(const QString& path)
{
    const QFileInfo info(path);
    // The first group is greedy, so only the last two numbers count: "run_4_1_3" is page 1 of 3
    // with the stem "run_4".
    static const QRegularExpression numbered(QStringLiteral("^(.*)_(\\d+)_(\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(info.completeBaseName());
    const int count = match.hasMatch() ? match.captured(3).toInt() : 0;
    const int index = match.hasMatch() ? match.captured(2).toInt() : 0;
    // A number too large for an int converts to 0 and fails this test too. Names outside the range
    // may still follow the other naming scheme, so they are passed on.
    if (count < 2 || count > 999 || index < 1 || index > count)
        return numberedSheets(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        const QString file = info.dir().filePath(QStringLiteral("%1_%2_%3%4").arg(match.captured(1)).arg(i).arg(count).arg(suffix));
        if (!QFileInfo::exists(file)) {
            quvdev::FrameworkLog::write(QuvLogLevelWarning,
                                        QStringLiteral("Simulator: page %1 of %2 is missing (%3); only %4 is read")
                                            .arg(i).arg(count).arg(file, path));
            return {path};
        }
        files.append(file);
    }
    return files;
}

// Sheets saved one a file as "<stem> <i>", their manifests numbering them
// page i of n: the chart is the n files in page order.
QStringList ChartImage::numberedSheets(const QString& path)
{
    const QFileInfo info(path);
    static const QRegularExpression numbered(QStringLiteral("^(.*) (\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(info.completeBaseName());
    if (!match.hasMatch())
        return {path};
    const QJsonObject own = SheetManifest::find(path);
    const int count = own.value(QStringLiteral("pageCount")).toInt();
    // A trailing number alone proves nothing, since "Chart 2016" may be a single sheet. The file's
    // own manifest must give the same page number and a count from 2 to 999; without a manifest
    // the count is 0.
    if (count < 2 || count > 999 || own.value(QStringLiteral("page")).toInt() != match.captured(2).toInt())
        return {path};
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        const QString file = info.dir().filePath(QStringLiteral("%1 %2%3").arg(match.captured(1)).arg(i).arg(suffix));
        // Each sibling must confirm its place by its own manifest. In a set of 3, a "Chart 3"
        // whose manifest says page 3 of 5 belongs to another chart and ends the gathering.
        const QJsonObject manifest = QFileInfo::exists(file) ? SheetManifest::find(file) : QJsonObject();
        if (manifest.value(QStringLiteral("page")).toInt() != i || manifest.value(QStringLiteral("pageCount")).toInt() != count) {
            quvdev::FrameworkLog::write(QuvLogLevelWarning,
                                        QStringLiteral("Simulator: sheet %1 of %2 is missing (%3); only %4 is read")
                                            .arg(i).arg(count).arg(file, path));
            return {path};
        }
        files.append(file);
    }
    return files;
}

// Applies one file's manifest to its pageCount pages in m_pages, starting at firstPage. All checks
// come before the first change, so on false the pages keep their state.
bool ChartImage::applyManifest(const QJsonObject& manifest, int firstPage, int pageCount, const QString& file)
{
    const QJsonArray pages = manifest.value(QStringLiteral("pages")).toArray();
    const double widthMm = manifest.value(QStringLiteral("pageWidth")).toDouble();
    const double heightMm = manifest.value(QStringLiteral("pageHeight")).toDouble();
    if (pages.size() != pageCount) {
        quvdev::FrameworkLog::write(QuvLogLevelWarning, QStringLiteral("Simulator: %1 has %2 page(s), its layout manifest %3; "
                                                                       "the manifest is not used")
                                                            .arg(file).arg(pageCount).arg(pages.size()));
        return false;
    }
    for (int i = 0; i < pageCount; ++i) {
        const ChartPage& page = m_pages.at(firstPage + i);
        // A cropped or replaced image no longer fits the places of the manifest.
        if (widthMm > 0 && heightMm > 0
            && (std::abs(page.widthMm() - widthMm) > 2 || std::abs(page.heightMm() - heightMm) > 2)) {
            quvdev::FrameworkLog::write(QuvLogLevelWarning,
                                        QStringLiteral("Simulator: page %1 of %2 measures %3 x %4 mm, its layout manifest "
                                                       "%5 x %6 mm; the manifest is not used")
                                            .arg(i + 1).arg(file).arg(page.widthMm(), 0, 'f', 1).arg(page.heightMm(), 0, 'f', 1)
                                            .arg(widthMm, 0, 'f', 1).arg(heightMm, 0, 'f', 1));
            return false;
        }
    }
    const QString chartBarcode = manifest.value(QStringLiteral("barcode")).toString();
    for (int i = 0; i < pageCount; ++i) {
        ChartPage& page = m_pages[firstPage + i];
        const QJsonObject pageLayout = pages.at(i).toObject();
        // The chart's barcode stands in only when the page has no barcode string of its own.
        page.barcode = pageLayout.value(QStringLiteral("barcode")).toString(chartBarcode);
        page.patches = layoutPatches(pageLayout.value(QStringLiteral("patches")).toArray());
    }
    return true;
}

// Reads all files first, then looks for patch places. An unreadable file fails the whole load,
// whereas missing patch places are only logged. error may be null.
bool ChartImage::load(const QString& tiffPath, QString* error, Pages gathering, const QStringList& sourcePages)
{
    const QStringList files = gathering == Pages::Siblings ? pageFiles(tiffPath) : QStringList{tiffPath};
    QVector<ChartPage> pages;
    QVector<int> firstPages;
    QString message;
    for (const QString& file : files) {
        // Notes where each file's pages start, with the total appended after the loop. Files of 1
        // and 2 pages give 0, 1, 3, so the second file has 3 - 1 = 2 pages.
        firstPages.append(pages.size());
        if (!readPageFile(file, &pages, &message)) {
            quvdev::FrameworkLog::write(QuvLogLevelWarning, QStringLiteral("Simulator: cannot read the chart page %1: %2")
                                                                .arg(file, message));
            if (error)
                *error = message;
            return false;
        }
    }
    firstPages.append(pages.size());
    // Reached only when all files were read, so a failed load leaves the earlier pages, path and
    // time in place.
    m_pages = pages;
    m_path = tiffPath;
    m_printedAt = QFileInfo(tiffPath).lastModified();
    m_fromManifest = false;
    if (gathering == Pages::ImageOnly)
        return true;
    for (int f = 0; f < files.size(); ++f) {
        // value(f) gives an empty string when there is no source page for this file, so
        // sourcePages may be shorter than files.
        const QJsonObject manifest = SheetManifest::find(files.at(f), sourcePages.value(f));
        if (!manifest.isEmpty()
            && applyManifest(manifest, firstPages.at(f), firstPages.at(f + 1) - firstPages.at(f), files.at(f)))
            m_fromManifest = true;
    }
    // One accepted manifest is enough to skip the hand-written layout, which would otherwise
    // overwrite the barcodes set from it.
    if (!m_fromManifest)
        readLayout(tiffPath);
    return true;
}

// Replaces the patches of the loaded pages, so it has an effect only after the pages are in
// m_pages. Rows and columns count from 0: with origin x 10 and patch width 6, column 2 starts at
// 22 mm.
void ChartImage::setGrid(const QPointF& originMm, const QSizeF& patchMm, int rows, int columns)
{
    for (ChartPage& page : m_pages) {
        page.patches.clear();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                page.patches.append({r, c, QRectF(originMm.x() + c * patchMm.width(), originMm.y() + r * patchMm.height(),
                                                  patchMm.width(), patchMm.height())});
    }
}

void ChartImage::readLayout(const QString& tiffPath)
{
    const QFileInfo info(tiffPath);
    QFile file(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".json"));
    // A chart without any layout is still usable for its pixels, so this is logged as information
    // and load succeeds.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        quvdev::FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("Simulator: %1 has no layout manifest and no layout "
                                                                    "file; its patches are not known")
                                                         .arg(tiffPath));
        return;
    }
    const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject grid = layout.value(QStringLiteral("grid")).toObject();
    // The grid is laid first so that patches listed for a single page can replace it below.
    if (!grid.isEmpty()) {
        setGrid(QPointF(grid.value(QStringLiteral("originX")).toDouble(), grid.value(QStringLiteral("originY")).toDouble()),
                QSizeF(grid.value(QStringLiteral("patchWidth")).toDouble(6), grid.value(QStringLiteral("patchHeight")).toDouble(6)),
                grid.value(QStringLiteral("rows")).toInt(), grid.value(QStringLiteral("columns")).toInt());
    }
    const QString chartBarcode = layout.value(QStringLiteral("barcode")).toString();
    const QJsonArray pages = layout.value(QStringLiteral("pages")).toArray();
    for (int i = 0; i < m_pages.size(); ++i) {
        ChartPage& page = m_pages[i];
        page.barcode = chartBarcode;
        // Pages beyond the list keep the grid patches, if any, and the chart's barcode.
        if (i >= pages.size())
            continue;
        const QJsonObject pageLayout = pages.at(i).toObject();
        page.barcode = pageLayout.value(QStringLiteral("barcode")).toString(chartBarcode);
        const QJsonArray patches = pageLayout.value(QStringLiteral("patches")).toArray();
        // An empty or absent list leaves the grid in place instead of clearing it.
        if (!patches.isEmpty())
            page.patches = layoutPatches(patches);
    }
}

}
