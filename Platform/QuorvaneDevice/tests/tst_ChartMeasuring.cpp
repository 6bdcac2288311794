// Chart measuring: the chart instruments measure a small TIFF chart through the
// virtual printer (spectral ink model, paper with optical brighteners under M0,
// M1 and M2) and report readings per patch, row and condition; the patch places
// come from the engine's layout manifests or from a layout file written by hand;
// the chart reader finds them on a chart the engine saved by its bar and
// markers.

#include "DeviceProbe.h"
#include "PageRaster.h"
#include "Quartzel.h"
#include "TestEnvironment.h"

#include "QuorvaneDevice/Simulator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <tiffio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

using quvsim::Condition;
using quvsim::World;

namespace {

// The tests' own charts share this grid: patches fill 10 to 42 mm across and 10 to 34 mm down. The
// pixel writers, the layout file and the manifest take it from these constants, but several tests
// repeat the numbers as literals ("ChartNumberOfRows" as "3", "Position,4", the corner positions
// of the table), so a change here has to be carried into those as well.
constexpr int Rows = 3;
constexpr int Columns = 4;
constexpr double PatchMm = 8;
constexpr double OriginMm = 10;
// About 5.9 pixels per millimetre, so a patch is some 47 pixels wide. The same value sizes the
// TIFF and PostScript pages and is recorded as the resolution in the manifest.
constexpr double DotsPerInch = 150;

// Device values of the patch at row r, column c (0-255 per channel); a shift
// gives another chart of the same layout.
QVector<int> patchValues(int channels, int r, int c, int shift = 0)
{
    // Patches are numbered row by row, and the shift is added to that number: row 1, column 2 is
    // index 6, and the same place on a chart with shift 40 is index 46.
    const int index = r * Columns + c + shift;
    if (channels >= 4) {
        // One of cyan, magenta and yellow is solid according to the index modulo 4, and none when
        // the remainder is 3; black rises by 20 per patch and wraps at 256. Index 6 gives 0, 0,
        // 255, 120, and the extra inks of a six-ink page add 42 and 82.
        QVector<int> values{index % 4 == 0 ? 255 : 0, index % 4 == 1 ? 255 : 0, index % 4 == 2 ? 255 : 0, index * 20 % 256};
        for (int extra = 4; extra < channels; ++extra)
            values.append((index * 23 + extra * 40) % 256);
        return values;
    }
    // Three different multipliers keep the channels from running in step: index 6 gives 62, 110
    // and 129.
    return {(index * 53) % 256, (index * 97 + 40) % 256, (255 - index * 21 % 256 + 256) % 256};
}

// The device values of a pixel of the chart: patches on white paper.
QVector<int> chartPixel(int channels, int shift, int x, int y)
{
    const double dotsPerMm = DotsPerInch / 25.4;
    // The conversion to int cuts toward zero, so a pixel up to one patch left of the origin also
    // gives column 0 (at 5 mm: -0.625 becomes 0). The same holds for the row above the grid.
    const int c = int((x / dotsPerMm - OriginMm) / PatchMm);
    const int r = int((y / dotsPerMm - OriginMm) / PatchMm);
    // The position itself is compared with the origin because the truncated row and column cannot
    // tell the margin from the first patch. The upper limits need no such care.
    const bool inside = x / dotsPerMm >= OriginMm && y / dotsPerMm >= OriginMm && c < Columns && r < Rows;
    // Unprinted paper is no ink at all for the ink pages and full light for RGB.
    return inside ? patchValues(channels, r, c, shift) : QVector<int>(channels, channels >= 4 ? 0 : 255);
}

// The same chart as a CMYK PostScript job, the way a printing system sends
// it, or as an EPS page.
// The ink names of a page with extra inks.
QStringList inkNamesOf(int channels)
{
    // The order is that of the channels in patchValues, and the last four names repeat the order
    // of the extra names in writeChart. There are eight names, so a page can have at most eight
    // channels here.
    const QStringList names{"Cyan", "Magenta", "Yellow", "Black", "Orange", "Green", "Red", "Violet"};
    // A page of four channels or fewer gets an empty list, which writeManifest then stores as an
    // empty array of ink names.
    return channels > 4 ? names.mid(0, channels) : QStringList();
}

// The page is one image whose samples come from chartPixel, the same source as the TIFF of
// writeChart. A TIFF and a job made with the same shift, channels and size therefore show the same
// patches. With more than four channels the image uses a DeviceN colour space instead of
// DeviceCMYK.
bool writePostScript(const QString& path, int shift, double widthMm, double heightMm, bool eps = false, int channels = 4)
{
    const int width = int(widthMm / 25.4 * DotsPerInch);
    const int height = int(heightMm / 25.4 * DotsPerInch);
    // The size in points is worked back from the whole number of pixels, not from the millimetres:
    // 80 mm gives 472 pixels and so 226.56 points. The image then falls on the pixel grid when the
    // page is rendered at 150 dpi.
    const double widthPt = width * 72.0 / DotsPerInch;
    const double heightPt = height * 72.0 / DotsPerInch;
    // The bounding box is written in whole points, rounded up so that it does not cut the image:
    // 226.56 x 169.92 becomes 227 x 170. The plain job sets the exact size through setpagedevice.
    const QString header = eps ? QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 %1 %2\n").arg(std::ceil(widthPt)).arg(std::ceil(heightPt))
                               : QStringLiteral("%!PS-Adobe-3.0\n<< /PageSize [%1 %2] >> setpagedevice\n").arg(widthPt, 0, 'f', 4).arg(heightPt, 0, 'f', 4);
    QString space = QStringLiteral("/DeviceCMYK");
    if (channels > 4) {
        // DeviceN needs a procedure that turns its inks into the alternate space. The inks lie on
        // the stack in their order, so one pop for each extra ink removes those on top and leaves
        // cyan, magenta, yellow and black for DeviceCMYK; six channels need two pops.
        QString drop;
        for (int c = 4; c < channels; ++c)
            drop += QStringLiteral(" pop");
        space = QStringLiteral("[/DeviceN [/%1] /DeviceCMYK {%2}]").arg(inkNamesOf(channels).join(QStringLiteral(" /")), drop);
    }
    // The scale stretches the unit square of the image over the page. The negative height in the
    // matrix puts the first data row at the top, as in the TIFF. Decode needs one "0 1" pair per
    // channel, hence the repeated text. The chained arg calls fill the lowest place numbers first,
    // so their order must follow %1 to %6.
    QByteArray ps = header.toLatin1() + QStringLiteral("%1 %2 scale\n%5 setcolorspace\n"
                                   "<< /ImageType 1 /Width %3 /Height %4 /BitsPerComponent 8 /Decode [%6] "
                                   "/ImageMatrix [%3 0 0 -%4 0 %4] /DataSource currentfile /ASCIIHexDecode filter >> image\n")
                        .arg(widthPt, 0, 'f', 4).arg(heightPt, 0, 'f', 4).arg(width).arg(height)
                        .arg(space, QStringLiteral("0 1 ").repeated(channels).trimmed()).toLatin1();
    QByteArray row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        // Every sample must take exactly two hex digits, or the ones after it would shift. Adding
        // 0x100 forces a leading 1 that mid(1) drops again: 7 becomes "107" and then "07".
        for (int x = 0; x < width; ++x)
            for (int v : chartPixel(channels, shift, x, y))
                row += QByteArray::number(0x100 + v, 16).mid(1);
        ps += row + '\n';
    }
    // The ">" ends the data of ASCIIHexDecode, so that the interpreter reads showpage as a command
    // and not as more samples.
    ps += ">\nshowpage\n";
    QFile file(path);
    // A short write counts as failure too, and the file is closed when the QFile goes out of
    // scope, before the caller reads the page.
    return file.open(QIODevice::WriteOnly) && file.write(ps) == ps.size();
}

// Writes a one-page chart of Rows × Columns patches on white paper, with a
// bar code printed in black below them when code is given.
bool writeChart(const QString& path, int channels, int shift = 0, double widthMm = 80, const QByteArray& code = QByteArray())
{
    const std::vector<bool> bars = Quartzel::Charts::code128Modules(code.toStdString());
    // The code starts 10 mm from the left (pixel 59) and 38 mm from the top (pixel 224), 4 mm
    // below the last patch row, and is 47 pixels high. On a page of 354 pixels it thus touches
    // neither the patches nor the lower edge.
    const int codeLeft = int(OriginMm / 25.4 * DotsPerInch);
    const int codeTop = int((OriginMm + Rows * PatchMm + 4) / 25.4 * DotsPerInch);
    const int codeHeight = int(8 / 25.4 * DotsPerInch);
    // A bar module is two pixels wide. On the default 80 mm page 413 pixels remain to the right of
    // the code's start, room for 206 modules; what goes beyond is not drawn.
    const int module = 2;
    const int width = int(widthMm / 25.4 * DotsPerInch);
    const int height = int(60 / 25.4 * DotsPerInch);
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // From four channels on, the samples are ink amounts (0 is paper). With three they are light
    // (255 is paper), which is the distinction chartPixel makes as well.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels >= 4 ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
    if (channels > 4) {
        static const char* const extraNames[] = {"Orange", "Green", "Red", "Violet"};
        // The names are separated by NUL bytes, so the length 26 has to be given: without it
        // QByteArray would stop after "Cyan". The count is 5 + 8 + 7 + 6 bytes, closing NULs
        // included, and must be adapted when a name changes.
        QByteArray names("Cyan\0Magenta\0Yellow\0Black\0", 26);
        for (int extra = 4; extra < channels; ++extra)
            names += QByteArray(extraNames[extra - 4]) + '\0';
        // Without these tags a reader would take a separated page for CMYK. The number of inks has
        // to agree with the names in the list, and the length passed for the names includes the
        // last NUL.
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_MULTIINK);
        TIFFSetField(tiff, TIFFTAG_NUMBEROFINKS, uint16_t(channels));
        TIFFSetField(tiff, TIFFTAG_INKNAMES, uint16_t(names.size()), names.constData());
    }
    // The resolution gives the pixels their size on paper. Without it the 472 pixels could not be
    // related to the 80 mm that layouts and manifests speak of.
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(DotsPerInch));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(DotsPerInch));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // One row with the channels interleaved, as PLANARCONFIG_CONTIG asks; the buffer is filled
    // anew for each scanline.
    std::vector<uint8_t> line(size_t(width * channels));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QVector<int> values = chartPixel(channels, shift, x, y);
            // Left of the code this division also cuts toward zero (one pixel to the left gives 0,
            // not -1), so the condition below has to test x against codeLeft itself.
            const int bar = (x - codeLeft) / module;
            // A set module replaces the paper pixel. On ink pages it is black ink alone with the
            // extra inks at 0, and on RGB pages it is 0 in the three channels.
            if (x >= codeLeft && bar < int(bars.size()) && y >= codeTop && y < codeTop + codeHeight && bars[size_t(bar)])
                values = channels >= 4 ? QVector<int>{0, 0, 0, 255} + QVector<int>(channels - 4, 0) : QVector<int>(channels, 0);
            for (int k = 0; k < channels; ++k)
                line[size_t(x * channels + k)] = uint8_t(values[k]);
        }
        TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
    return true;
}

// A fresh world with nothing printed yet, at a hundredth of real time.
bool emptyTrayOfAFreshWorld(QDir* tray)
{
    // The world is reset before the tray folder is asked for. The folder itself is deleted, not
    // just its files, so a test that prints something must create it again with mkpath. The time
    // scale set here also replaces the 0 of init(), and a test that wants instant commands has to
    // set it again.
    World::instance().reset();
    World::instance().setTimeScale(0.01);
    *tray = QDir(World::instance().printer()->trayFolder());
    // A tray that does not exist counts as empty and is a success.
    return !tray->exists() || tray->removeRecursively();
}

// The file goes next to the chart under the same base name, as chart.json for chart.tif. It names
// the places of the patches and, unless the text is empty, the code of the sheet; the values of
// the patches are not in it.
bool writeLayout(const QString& jsonPath, const QString& barcode)
{
    // Places are the top-left corners in millimetres from the corner of the page, with rows and
    // columns counted from 0: row 2, column 3 lies at x 34, y 26.
    QJsonArray patches;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            patches.append(QJsonObject{{"row", r}, {"column", c}, {"x", OriginMm + c * PatchMm},
                                       {"y", OriginMm + r * PatchMm}, {"width", PatchMm}, {"height", PatchMm}});
    QFile file(jsonPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{"barcode", barcode}, {"pages", QJsonArray{QJsonObject{{"patches", patches}}}}}).toJson());
    return true;
}

// The layout manifest the colour engine writes for a saved page, in the
// simulator's state folder under the page file's hash.
bool writeManifest(const QString& pagePath, int page, int pageCount, int channels = 3)
{
    // The page must have been written already, since the manifest depends on its bytes. Here pages
    // count from 1, whereas the printer's calls count them from 0.
    QJsonArray patches;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            patches.append(QJsonObject{{"index", r * Columns + c}, {"page", page}, {"row", r}, {"column", c},
                                       {"x", OriginMm + c * PatchMm}, {"y", OriginMm + r * PatchMm}, {"width", PatchMm},
                                       {"height", PatchMm}});
    // The page size is fixed at 80 x 60 mm, the size writeChart gives by default, so a page
    // written 60 mm wide no longer fits its manifest. The canonical path needs an existing file;
    // it comes back empty for a missing one.
    const QJsonObject manifest{{"layout", 3}, {"device", "handheld"}, {"page", page}, {"pageCount", pageCount},
                               {"pageWidth", 80}, {"pageHeight", 60}, {"pageFile", QFileInfo(pagePath).canonicalFilePath()},
                               {"resolution", DotsPerInch}, {"channels", channels}, {"inkNames", QJsonArray::fromStringList(inkNamesOf(channels))},
                               {"barcode", QStringLiteral("%1 MANIFEST").arg(page)},
                               {"pages", QJsonArray{QJsonObject{{"page", page}, {"patches", patches}}}}};
    QFile pageFile(pagePath);
    if (!pageFile.open(QIODevice::ReadOnly))
        return false;
    // The name of the manifest is the SHA-256 of the page as it is at this moment. Writing the
    // page again with other content afterwards leaves the manifest under the old hash, which the
    // tests with edited and cropped pages make use of. stripManifest has to form the name in the
    // same way.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(pageFile.readAll(), QCryptographicHash::Sha256).toHex());
    const QString folder = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quorvane-device/manifests");
    QFile file(folder + QLatin1Char('/') + hash + QStringLiteral(".json"));
    // The folder has to exist before the file can be opened, so mkpath comes first; it also
    // succeeds when the folder is already there.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(manifest).toJson());
    return true;
}

// Patch (r, c) of a page reads as the device values of the chart with the shift.
bool pageReadsAs(int page, int shift)
{
    // The comparison is exact but for 1e-9, which works because init() has switched off noise and
    // drying drift. It fits RGB pages written as TIFF; pages that went through Ghostscript need
    // renderedCmykPageReadsAs with its wider tolerance.
    quvsim::VirtualPrinter* printer = World::instance().printer();
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const QVector<int> v = patchValues(3, r, c, shift);
            const QVector<double> expected = printer->reflectance({v[0] / 255.0, v[1] / 255.0, v[2] / 255.0}, Condition::M1);
            const QVector<double> measured = printer->patchReflectance(page, r, c, Condition::M1);
            // A patch without a known place has an empty spectrum, which fails here before the
            // values are compared.
            if (measured.size() != expected.size())
                return false;
            for (int i = 0; i < measured.size(); ++i)
                if (qAbs(measured[i] - expected[i]) > 1e-9)
                    return false;
        }
    return true;
}

// The largest deviation over the bands, made to be compared with a tolerance.
double maxDifference(const QVector<double>& a, const QVector<double>& b)
{
    // Lists of different length count as hopelessly far apart, so that a missing reading fails
    // every "less than" check. Two empty lists give 0, however, so at least one side must be known
    // to hold values.
    if (a.size() != b.size())
        return 1e9;
    double worst = 0;
    for (int i = 0; i < a.size(); ++i)
        worst = qMax(worst, qAbs(a[i] - b[i]));
    return worst;
}

// Every patch of a CMYK page that went through Ghostscript reads as its device
// values (within the rounding of the rendering).
bool renderedCmykPageReadsAs(int shift, int channels = 4)
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            // The model takes ink amounts from 0 to 1, with one entry per channel, so a six-ink
            // page hands six values to reflectance().
            QVector<double> values;
            for (int v : patchValues(channels, r, c, shift))
                values.append(v / 255.0);
            // Rendering may round a sample to a neighbouring value, hence 0.005 in place of the
            // 1e-9 used for TIFF pages. The wrong patch is named in a warning because the caller
            // sees only false.
            if (maxDifference(printer->patchReflectance(0, r, c, Condition::M1), printer->reflectance(values, Condition::M1)) >= 0.005) {
                qWarning("Patch at row %d, column %d reads wrong", r, c);
                return false;
            }
        }
    return true;
}


// The spectral colour of a measurement under a condition.
QuvTypeRef spectralFor(QuvTypeRef measurement, const QString& condition)
{
    // In the dual modes one measurement holds a spectrum for several conditions, so the colour
    // space alone does not identify it. The result is not released by the callers; they read it
    // before they release the measurement set it came from.
    for (QuvIndex i = 0; i < QuvMeasurementGetColorCount(measurement); ++i) {
        QuvTypeRef color = QuvMeasurementGetColorAtIndex(measurement, i);
        if (DeviceProbe::textOf(QuvMeasurementColorGetColorSpace(color)) == QLatin1String("Spectral")
            && colorAttribute(color, "Illumination") == condition)
            return color;
    }
    return nullptr;
}

}

// A chart-reader chart saved by the colour engine with the bar code on, one
// file per page; its patch colours (CMYK in percent, RGB 0-255) and layout.
struct SavedReaderChart {
    // The files in page order, as pageFilesOf names them.
    QStringList pages;
    QStringList jobPages; // the pages again as EPS, for a print job
    // The targets in the order of the generator: page by page, and down each column before the
    // next one begins. The second page starts at entry rows * columns.
    QVector<QVector<double>> colours;
    // Rows and columns are those of a full page; the second page is only partly filled.
    int rows = 0;
    int columns = 0;
    // Patch sizes are kept in millimetres, converted from the engine's centimetres by
    // saveReaderChart, because the reader's attributes are compared with them in millimetres.
    double patchWidthMm = 0;
    double patchHeightMm = 0;
};

// A generator of count colours laid out for the chart reader on A6.
QuvTestChartGeneratorRef readerChartGenerator(bool rgb, int count, QVector<QVector<double>>* values)
{
    // The generator belongs to the caller, who must release it. The list of values is emptied
    // first, so a second call with the same list replaces the targets of the first.
    std::vector<QuvColorRef> colours;
    values->clear();
    for (int i = 0; i < count; ++i) {
        QVector<double> value;
        for (int c = 0; c < (rgb ? 3 : 4); ++c) {
            // A step from 0 to 20 with a different stride and start for each channel. CMYK values
            // become 0 to 100 percent and RGB values 3 to 243. Colour 1 has the steps 7, 4, 1 and
            // 19, which is 35, 20, 5 and 95 percent. The pattern starts over after 21 colours.
            const int step = (i * (7 + 5 * c) + 13 * c) % 21;
            value.append(rgb ? 12 * step + 3 : 5 * step);
        }
        values->append(value);
        colours.push_back(QuvColorCreate(value.constData(), value.size(), rgb ? kQuvColorSpace_RGB : kQuvColorSpace_CMYK,
                                         nullptr, nullptr));
    }
    KZRStatus status = KZR_SUCCESS;
    QuvTestChartGeneratorRef generator = QuvTestChartGeneratorCreate(colours.data(), count, &status);
    // The colours were created here and are released here, once the generator has been made from
    // them.
    for (QuvColorRef colour : colours)
        QuvColorRelease(colour);
    QuvUniStringRef name = QuvUniStringCreate("Reader chart");
    QuvTestChartGeneratorSetTestChartName(generator, name, &status);
    QuvUniStringRelease(name);
    QuvTestChartGeneratorSetInstrumentLayoutType(generator, 9, &status);
    QuvTestChartGeneratorSetPaperFormat(generator, 11, &status); // A6
    QuvTestChartGeneratorSetPrintMargins(generator, 0.5, 0.5, 0.5, 0.5, &status);
    QuvTestChartGeneratorSetPatchWidthPercent(generator, 20, &status);
    QuvTestChartGeneratorSetPatchHeightPercent(generator, 10, &status);
    QuvTestChartGeneratorSetDSCABarcode(generator, true, &status);
    // The calls above share one status that is looked at here once. On failure the generator is
    // released before nullptr is returned, so the caller has nothing to clean up.
    if (status != KZR_SUCCESS) {
        QuvTestChartGeneratorRelease(generator);
        return nullptr;
    }
    return generator;
}

// The page files of a chart saved in two pages.
QStringList pageFilesOf(const QString& path)
{
    // The engine puts the page number and the page count before the suffix: reader.tif becomes
    // reader_1_2.tif and reader_2_2.tif. The count of two is fixed, which is why saveReaderChart
    // insists on exactly two pages.
    const QFileInfo info(path);
    QStringList files;
    for (int page = 1; page <= 2; ++page)
        files.append(info.dir().filePath(QStringLiteral("%1_%2_2.%3").arg(info.completeBaseName()).arg(page).arg(info.suffix())));
    return files;
}

// Two pages, the second holding part of one column; with a job path, saved
// as EPS there too.
bool saveReaderChart(const QString& path, int format, bool rgb, SavedReaderChart* chart, const QString& jobPath = QString())
{
    // This first generator serves to find out how many rows and columns fit on a page; nothing is
    // saved from it. Its 200 colours are replaced in the chart by those of the second one.
    QuvTestChartGeneratorRef generator = readerChartGenerator(rgb, 200, &chart->colours);
    if (!generator)
        return false;
    KZRStatus status = KZR_SUCCESS;
    chart->rows = QuvTestChartGeneratorGetNumberOfRows(generator, &status);
    chart->columns = QuvTestChartGeneratorGetNumberOfColumns(generator, &status);
    QuvTestChartGeneratorRelease(generator);
    // One full page and half a column more, but at least one patch. If a page had 20 rows and 5
    // columns, that would be 100 + 10 = 110 colours, the last 10 of them on page two.
    generator = readerChartGenerator(rgb, chart->rows * chart->columns + std::max(1, chart->rows / 2), &chart->colours);
    if (!generator || status != KZR_SUCCESS)
        return false;
    QuvUniStringRef file = QuvUniStringCreate(QFile::encodeName(path).constData());
    const int pages = QuvTestChartSaveBitmapFilesAs(generator, file, format, &status);
    QuvUniStringRelease(file);
    if (!jobPath.isEmpty()) {
        // The job is saved from the same generator, so its pages have the colours and the layout
        // of the chart files and can be paired with them in a print job.
        QuvUniStringRef job = QuvUniStringCreate(QFile::encodeName(jobPath).constData());
        QuvTestChartSaveBitmapFilesAs(generator, job, 2, &status);
        QuvUniStringRelease(job);
        chart->jobPages = pageFilesOf(jobPath);
    }
    // The engine gives the absolute patch size in centimetres; the factor 10 makes millimetres of
    // it.
    chart->patchWidthMm = 10 * QuvTestChartGeneratorGetPatchWidthAbsolute(generator, &status);
    chart->patchHeightMm = 10 * QuvTestChartGeneratorGetPatchHeightAbsolute(generator, &status);
    // The number of colours changed between the two generators. Should the grid have changed with
    // it, the colour count would no longer mean one page and half a column, and the positions
    // computed from rows and columns would be wrong.
    const bool sameGrid = chart->rows == QuvTestChartGeneratorGetNumberOfRows(generator, &status)
                          && chart->columns == QuvTestChartGeneratorGetNumberOfColumns(generator, &status);
    QuvTestChartGeneratorRelease(generator);
    chart->pages = pageFilesOf(path);
    return status == KZR_SUCCESS && sameGrid && pages == 2;
}

// Removes the layout manifest of a page file from the simulator's state folder.
bool stripManifest(const QString& pagePath)
{
    // The hash is taken from the page's current bytes, so this has to run while the page is still
    // as it was saved.
    QFile pageFile(pagePath);
    if (!pageFile.open(QIODevice::ReadOnly))
        return false;
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(pageFile.readAll(), QCryptographicHash::Sha256).toHex());
    const QString manifest = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quorvane-device/manifests/") + hash
                             + QStringLiteral(".json");
    QFile::remove(manifest);
    // Success means that no manifest is left, so a page that had none passes too; the result of
    // the removal itself does not matter.
    return !QFile::exists(manifest);
}

// A grey (1 sample) or RGB (3) TIFF that declares width x height pixels. With
// shared rows every row is a strip of its own, all pointing to one row of
// zeros (590 KB for 65536 x 65537); otherwise its one strip holds nothing.
QByteArray tiffDeclaring(quint32 width, quint32 height, quint16 samples, bool sharedRows)
{
    QByteArray bytes;
    // The file is little-endian, as its "II" mark says, so the low byte is written first.
    const auto put16 = [&bytes](quint32 value) { bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF)); };
    const auto put32 = [&put16](quint32 value) { put16(value & 0xFFFF), put16(value >> 16); };
    const quint32 rowBytes = width * samples;
    const quint32 strips = sharedRows ? height : 1;
    // Byte order mark, the number 42 and the offset of the directory. The offset is not known yet;
    // a zero holds its place until the tables have been written.
    bytes = "II";
    put16(42);
    put32(0);
    // The data begin right after the 8-byte header. With shared rows a single row of zeros stands
    // there and each strip points to it; without them no pixel data follow at all.
    const quint32 rowAt = 8;
    if (sharedRows)
        bytes.append(QByteArray(int(rowBytes), '\0'));
    // With one strip, offset and byte count fit into the directory entry itself and these tables
    // stay empty. For 65536 x 65537 grey the offsets begin at 65544, the counts at 327692 and the
    // directory at 589840, which is where the 590 KB come from.
    const quint32 offsetsAt = quint32(bytes.size());
    for (quint32 i = 0; strips > 1 && i < strips; ++i)
        put32(rowAt);
    const quint32 countsAt = quint32(bytes.size());
    for (quint32 i = 0; strips > 1 && i < strips; ++i)
        put32(rowBytes);
    // Three 16-bit values do not fit into the four bytes of an entry, so for RGB they stand
    // outside the directory. For grey the single 8 goes into the entry.
    const quint32 bitsAt = quint32(bytes.size());
    for (int i = 0; samples > 1 && i < samples; ++i)
        put16(8);
    const quint32 directoryAt = quint32(bytes.size());
    // Now that its position is known, the directory's offset is put into bytes 4 to 7 of the
    // header, low byte first.
    bytes[4] = char(directoryAt & 0xFF), bytes[5] = char((directoryAt >> 8) & 0xFF);
    bytes[6] = char((directoryAt >> 16) & 0xFF), bytes[7] = char(directoryAt >> 24);
    enum : quint16 { Short = 3, Long = 4 };
    // An entry is 12 bytes: tag, type, count and a 4-byte value or offset. A single short has to
    // stand in the first two bytes of the value, followed by two bytes of padding.
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        put16(tag), put16(type), put32(count);
        if (type == Short && count == 1)
            put16(value), put16(0);
        else
            put32(value);
    };
    // The number of entries must equal the number of entry() calls below, and TIFF wants the tags
    // in rising order, so a new tag has to be sorted in and counted here.
    put16(9);
    entry(256, Long, 1, width);
    entry(257, Long, 1, height);
    entry(258, Short, samples, samples > 1 ? bitsAt : 8);
    entry(259, Short, 1, 1);
    entry(262, Short, 1, samples > 1 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    // These entries carry either the value for one strip or the position of the table for many.
    // The test must be the same as in the loops that wrote the tables.
    entry(273, Long, strips, strips > 1 ? offsetsAt : rowAt);
    entry(277, Short, 1, samples);
    entry(278, Long, 1, sharedRows ? 1 : height);
    entry(279, Long, strips, strips > 1 ? countsAt : rowBytes);
    // A zero offset says that no further directory follows.
    put32(0);
    return bytes;
}

QString deviceLogText()
{
    // Gives the whole log, or an empty text while there is no log file. Tests note its length
    // first and later look at what lies beyond, so that lines from earlier tests do not count.
    QFile log(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quorvane-device/device.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Each test starts from the state init() sets up: a reset world, commands without delay, no noise
// or drift, and the RGB chart loaded. A test that needs an empty printer resets the world again.
// The instruments are driven from both sides: World's instrument acts as the operator's hand,
// DeviceProbe as the program that sends commands and collects the answers.
class tst_ChartMeasuring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void paperBrightenersDependOnTheCondition();
    void cmykInksAbsorbWhereTheyShould();
    void handHeldScansARow();
    void handHeldScanFaults();
    void handHeldFindsNoStripOnASheetOfOtherPaper();
    void handHeldDualScanBackwardPassHoldsAllConditions();
    void handHeldSpotReading();
    void paperWhiteReadsAsBrightenedPaper();
    void tableRecordsCornersAndMeasuresRows();
    void tableCancelStopsAfterTheRow();
    void chartReaderReadsBarcodeAndMeasuresPasses();
    void chartReaderSinglePassAndMissingBarcode();
    void chartReaderReadsTheCodePrintedOnTheSheet_data();
    void chartReaderReadsTheCodePrintedOnTheSheet();
    void newestPrintedChartIsTheDefault();
    void chartSavedAfterThePrintIsTheSheet_data();
    void chartSavedAfterThePrintIsTheSheet();
    void handHeldAutopilotFollowsTheIndicator();
    void tableAutopilotRecordsTheCorners();
    void tableAutopilotRecordsTheCornersOfAChartPrintedLater();
    void chartReaderAutopilotFeedsPages();
    void chartReaderAutopilotFeedsAChartPrintedLater();
    void handHeldAutopilotReadsEachNewChart();
    void chartReaderFindsThePatchesOfASavedChart_data();
    void chartReaderFindsThePatchesOfASavedChart();
    void manifestGivesThePatchPlaces_data();
    void manifestGivesThePatchPlaces();
    void pagesSavedOneFilePerPageAreGathered();
    void extraInksPrintFromAMultiInkPage();
    void secondPressAndDotGainDrift();
    void printedSheetIsNotQuiteUniform();
    void chartThatIsNoRegularFileIsRefused_data();
    void chartThatIsNoRegularFileIsRefused();
    void pageLargerThanAChartIsRefused_data();
    void pageLargerThanAChartIsRefused();
    void printedSheetKeepsThePatchPlacesOfItsSource();
    void chartSavedAsEpsIsRenderedByGhostscript();

private:
    // Not a slot, so Qt Test does not run it as a test.
    QuvDeviceRef calibratedHandHeld(DeviceProbe& probe, const QString& mode);

    // Holds the charts written once for the whole run and goes away with the test object. Tests
    // that change or delete pages mostly use a temporary folder of their own.
    QTemporaryDir m_folder;
    // Has a layout file with the code text "1 TestChart"; init() loads it before each test.
    QString m_rgbChart;
    // Has a layout file too, but with an empty code text.
    QString m_cmykChart;
    // Has neither layout nor manifest, nor a printed code, so the reader cannot learn its geometry
    // from the sheet.
    QString m_plainChart;
};

void tst_ChartMeasuring::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_rgbChart = m_folder.filePath("chart.tif");
    m_cmykChart = m_folder.filePath("cmyk.tif");
    m_plainChart = m_folder.filePath("plain.tif");
    QVERIFY(writeChart(m_rgbChart, 3) && writeLayout(m_folder.filePath("chart.json"), "1 TestChart"));
    QVERIFY(writeChart(m_cmykChart, 4) && writeLayout(m_folder.filePath("cmyk.json"), QString()));
    QVERIFY(writeChart(m_plainChart, 3));
}

void tst_ChartMeasuring::init()
{
    // The reset comes first, so that the settings below apply to the fresh world. Tests that call
    // reset() themselves set the time scale again afterwards.
    World::instance().reset();
    World::instance().setTimeScale(0);
    World::instance().setCommandTimeout(30000);
    quvsim::VirtualPrinter* printer = World::instance().printer();
    // Without noise and drift a patch reads as the ink model computes it. The tolerances of 1e-9
    // and 1e-6 throughout the tests depend on these two lines.
    printer->setNoise(0);
    printer->setDryingDrift(0);
    QString error;
    QVERIFY2(printer->loadChart(m_rgbChart, &error), qPrintable(error));
    QVERIFY(World::instance().waitUntilIdle());
}


QuvDeviceRef tst_ChartMeasuring::calibratedHandHeld(DeviceProbe& probe, const QString& mode)
{
    // The model is plugged as "VexaGen2", while World and the probe know the instrument as "Vexa".
    // It comes calibrated, so that a test can measure straight away.
    QuvDeviceRef vexa = probe.plug(QStringLiteral("VexaGen2"), {{"calibrated", true}});
    if (!vexa)
        return nullptr;
    // Commands answer later through the probe. The receipt returned by send() is released at once
    // here, because the response is found by the command's name.
    QuvRelease(probe.send(vexa, "SetMode", {{"Mode", mode}}));
    // A mode that is refused or not answered gives nullptr as well, so the callers' QVERIFY on the
    // device covers both steps.
    return probe.waitForResponse("SetMode") && probe.response("SetMode")->code == 0 ? vexa : nullptr;
}

void tst_ChartMeasuring::paperBrightenersDependOnTheCondition()
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    const QVector<double> paper{1, 1, 1};
    const QVector<double> m0 = printer->reflectance(paper, Condition::M0);
    const QVector<double> m1 = printer->reflectance(paper, Condition::M1);
    const QVector<double> m2 = printer->reflectance(paper, Condition::M2);
    // A spectrum has 36 bands from 380 to 730 nm in steps of 10, so the band of a wavelength is
    // (nm - 380) / 10: 440 nm is 6 and 680 nm is 30.
    QCOMPARE(m0.size(), 36);
    const int blue = (440 - 380) / 10;
    // The light of M1 has the most UV and M2 has none, so the glow of the brighteners in the blue
    // has to fall in the order M1, M0, M2, each step by more than 0.02.
    QVERIFY(m1[blue] > m0[blue] + 0.02 && m0[blue] > m2[blue] + 0.02);
    QVERIFY(qAbs(m0[30] - m2[30]) < 1e-9);  // 680 nm: no fluorescence there
    // Fluorescence adds light, so the factor may exceed 1 under M1; the limit is therefore 1.2.
    for (double v : m1)
        QVERIFY(v > 0 && v < 1.2);
    // Without brighteners the UV content makes no difference and M0 equals M2. The setting is not
    // put back here; the next test starts from a reset world.
    printer->setOpticalBrighteners(false);
    QVERIFY(maxDifference(printer->reflectance(paper, Condition::M0), printer->reflectance(paper, Condition::M2)) < 1e-9);
    const QVector<double> black = printer->reflectance({0, 0, 0}, Condition::M0);
    QVERIFY(*std::max_element(black.begin(), black.end()) < 0.1);
}

void tst_ChartMeasuring::cmykInksAbsorbWhereTheyShould()
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    const QVector<double> cyan = printer->reflectance({1, 0, 0, 0}, Condition::M2);
    const QVector<double> yellow = printer->reflectance({0, 0, 1, 0}, Condition::M2);
    // 650 nm is band 27 and 450 nm is band 7. Cyan must swallow the red and let the blue through,
    // yellow the other way round.
    const int red = (650 - 380) / 10;
    const int blueBand = (450 - 380) / 10;
    QVERIFY(cyan[red] < 0.1 && cyan[blueBand] > 0.4);
    QVERIFY(yellow[blueBand] < 0.15 && yellow[red] > 0.7);
    // A half-tone is darker than half of the way (dot gain).
    const QVector<double> half = printer->reflectance({0.5, 0, 0, 0}, Condition::M2);
    const QVector<double> paper = printer->reflectance({0, 0, 0, 0}, Condition::M2);
    // Without dot gain the half-tone would lie at the mean of paper and solid; the gain makes the
    // dots cover more, so the reading must be below it.
    QVERIFY(half[red] < (paper[red] + cyan[red]) / 2);

    QString error;
    QVERIFY2(printer->loadChart(m_cmykChart, &error), qPrintable(error));
    QCOMPARE(printer->pageCount(), 1);
    // Row 1, column 2 is index 6: solid yellow with black at 120 of 255. This shows that the
    // channels of the page reach the model in the right order.
    const QVector<int> values = patchValues(4, 1, 2);
    QVector<double> expected = printer->reflectance({values[0] / 255.0, values[1] / 255.0, values[2] / 255.0, values[3] / 255.0}, Condition::M0);
    QVERIFY(maxDifference(printer->patchReflectance(0, 1, 2, Condition::M0), expected) < 1e-9);
}

void tst_ChartMeasuring::handHeldScansARow()
{
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("ScanningReflectance"));
    QVERIFY(vexa);
    quvsim::Instrument* instrument = World::instance().instrument("Vexa");
    QVERIFY(instrument->scanRow(0, 1));
    QVERIFY(probe.waitForResponse("Measure"));
    // The scan was started at the instrument, not by a command, so both the announcement and the
    // result must name the hardware as their source.
    QCOMPARE(probe.response("BeginMeasure")->source, QStringLiteral("hardware"));
    const DeviceProbe::Response* row = probe.response("Measure");
    QCOMPARE(row->source, QStringLiteral("hardware"));
    QCOMPARE(row->measurementCount, Columns);
    QuvTypeRef set = nullptr;
    for (int c = 0; c < Columns; ++c) {
        // The measurement is borrowed from the set, which is released at the end of each round;
        // names, spectra and Lab values have to be read before that.
        QuvTypeRef measurement = measurementOf(row->response, c, &set);
        QCOMPARE(DeviceProbe::textOf(QuvMeasurementGetMode(measurement)), QStringLiteral("Reflective"));
        QCOMPARE(colorSpaces(measurement), (QStringList{"Spectral", "Lab", "XYZ"}));
        const QVector<double> spectrum = colorValues(spectralFor(measurement, "M0"));
        // The reading must equal what the printer says of the same patch. The tolerance is 1e-6
        // here, wider than the 1e-9 used when the printer is compared with itself.
        QVERIFY2(maxDifference(spectrum, World::instance().printer()->patchReflectance(0, 1, c, Condition::M0)) < 1e-6,
                 qPrintable(QString::number(c)));
        const QVector<double> lab = colorValues(QuvMeasurementGetColorForColorSpace(measurement, DeviceProbe::text("Lab")));
        QVERIFY(lab.size() == 3 && lab[0] >= 0 && lab[0] <= 100);
        QuvRelease(set);
    }
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(vexa, DeviceProbe::text("LastScanningDirection"))), QStringLiteral("LeftToRight"));

    // The same row swept the other way: the first measurement must now be the last column, and the
    // direction attribute must change with it.
    quvsim::ScanOptions reverse;
    reverse.reverse = true;
    QVERIFY(instrument->scanRow(0, 1, reverse));
    // The probe keeps the earlier answers, so the wait is for the second one and last() picks it.
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    QuvTypeRef first = measurementOf(probe.responsesTo("Measure").last().response, 0, &set);
    QVERIFY(maxDifference(colorValues(spectralFor(first, "M0")),
                          World::instance().printer()->patchReflectance(0, 1, Columns - 1, Condition::M0)) < 1e-6);
    QuvRelease(set);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(vexa, DeviceProbe::text("LastScanningDirection"))), QStringLiteral("RightToLeft"));
}

void tst_ChartMeasuring::handHeldScanFaults()
{
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("ScanningReflectance"));
    QVERIFY(vexa);
    quvsim::Instrument* instrument = World::instance().instrument("Vexa");
    quvsim::ScanOptions tooFast;
    // Of four patches one gets lost, so three measurements arrive. The leading option below adds
    // one, which makes five.
    tooFast.droppedPatches = 1;
    quvsim::ScanOptions leading;
    leading.extraLeading = true;
    QVERIFY(instrument->scanRow(0, 0, tooFast));
    QVERIFY(instrument->scanRow(0, 0, leading));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    // Without position recognition the wrong counts are delivered as they are, and it is left to
    // the program to notice them.
    QCOMPARE(probe.responsesTo("Measure")[0].measurementCount, Columns - 1);
    QCOMPARE(probe.responsesTo("Measure")[1].measurementCount, Columns + 1);

    // With position recognition the instrument itself refuses a wrong count.
    QuvRelease(probe.send(vexa, "SetAttributes", {{"keys", "Recognition,NumberOfPatchesPerLine"}, {"values", "Position,4"}}));
    QVERIFY(probe.waitForResponse("SetAttributes"));
    QVERIFY(instrument->scanRow(0, 0, tooFast));
    quvsim::ScanOptions released;
    // Letting go of the button too soon gives an answer of its own, code 67 with no measurements,
    // apart from the code 66 for a wrong number of patches.
    released.releasedEarly = true;
    QVERIFY(instrument->scanRow(0, 0, released));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 4; }));
    QCOMPARE(probe.responsesTo("Measure")[2].code, 66);
    QCOMPARE(probe.responsesTo("Measure")[3].code, 67);
    QCOMPARE(probe.responsesTo("Measure")[3].measurementCount, 0);
    // Rows count from 0, so 3 is one beyond the last row; scanRow returns false.
    QVERIFY(!instrument->scanRow(0, Rows));  // no such row on the chart
}

// A page whose size is not its layout's (printed on other paper) has no known
// patch places: the swept strip is not recognised, and the instrument answers
// with its strip error instead of nothing.
void tst_ChartMeasuring::handHeldFindsNoStripOnASheetOfOtherPaper()
{
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("otherpaper.tif"));
    // The order matters: the manifest is made for the 80 mm page, and then the same path is
    // written again 60 mm wide. The manifest names this path, yet its page size no longer agrees
    // with the sheet.
    QVERIFY(writeChart(page, 3, 25) && writeManifest(page, 1, 1) && writeChart(page, 3, 25, 60));
    QString error;
    QVERIFY2(World::instance().printer()->loadChart(page, &error), qPrintable(error));
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("ScanningReflectance"));
    QVERIFY(vexa);
    quvsim::Instrument* instrument = World::instance().instrument("Vexa");
    // The sweep itself is accepted although no patch places are known. The failure comes as a
    // response with code 25 and no measurements, so a waiting program gets an answer.
    QVERIFY(instrument->scanRow(0, 0));
    QVERIFY(probe.waitForResponse("Measure"));
    QCOMPARE(probe.response("Measure")->source, QStringLiteral("hardware"));
    QCOMPARE(probe.response("Measure")->code, 25);
    QCOMPARE(probe.response("Measure")->measurementCount, 0);
    QVERIFY(!instrument->scanRow(1, 0));  // no such page
}

void tst_ChartMeasuring::handHeldDualScanBackwardPassHoldsAllConditions()
{
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("ScanningReflectanceDual"));
    QVERIFY(vexa);
    quvsim::Instrument* instrument = World::instance().instrument("Vexa");
    QVERIFY(instrument->scanRow(0, 2));
    QVERIFY(probe.waitForResponse("Measure"));
    QuvTypeRef set = nullptr;
    // The forward pass yields one condition: a spectrum, Lab and XYZ. After the direction is set
    // to 2, the backward pass below yields these three for M0, M1 and M2, nine colours in all.
    QCOMPARE(colorSpaces(measurementOf(probe.response("Measure")->response, 0, &set)).size(), 3);
    QuvRelease(set);

    QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "ScanningDirection"}, {"value", "2"}}));
    QVERIFY(probe.waitForResponse("SetAttribute"));
    QVERIFY(instrument->scanRow(0, 2));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    QuvTypeRef first = measurementOf(probe.responsesTo("Measure").last().response, 0, &set);
    QCOMPARE(colorSpaces(first).size(), 9);
    for (const char* condition : {"M0", "M1", "M2"})
        QVERIFY(spectralFor(first, QLatin1String(condition)));
    // The backward pass runs right to left.
    QVERIFY(maxDifference(colorValues(spectralFor(first, "M2")),
                          World::instance().printer()->patchReflectance(0, 2, Columns - 1, Condition::M2)) < 1e-6);
    QuvRelease(set);
}

void tst_ChartMeasuring::handHeldSpotReading()
{
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("SpotReflectanceDual"));
    QVERIFY(vexa);
    // The arguments are page, row and column, counted from 0: the last patch of the last row.
    QVERIFY(World::instance().instrument("Vexa")->measureSpot(0, 2, 3));
    QVERIFY(probe.waitForResponse("Measure"));
    QCOMPARE(probe.response("Measure")->measurementCount, 1);
    QuvTypeRef set = nullptr;
    QuvTypeRef reading = measurementOf(probe.response("Measure")->response, 0, &set);
    QVERIFY(maxDifference(colorValues(spectralFor(reading, "M1")),
                          World::instance().printer()->patchReflectance(0, 2, 3, Condition::M1)) < 1e-6);
    QuvRelease(set);
    // A software-started spot reads where the head stands.
    QuvRelease(probe.send(vexa, "Measure"));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    QCOMPARE(probe.responsesTo("Measure").last().measurementCount, 1);
}

// Unprinted paper: XYZ on the 0-100 scale, L* near 95, and the brighteners make
// it bluer the more UV the condition has.
void tst_ChartMeasuring::paperWhiteReadsAsBrightenedPaper()
{
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("SpotReflectanceDual"));
    QVERIFY(vexa);
    // With the instrument taken off the chart, the reading is that of unprinted paper, which the
    // values below confirm.
    World::instance().instrument("Vexa")->place(quvsim::Placement::Air);
    QuvRelease(probe.send(vexa, "Measure"));
    QVERIFY(probe.waitForResponse("Measure"));
    QuvTypeRef set = nullptr;
    QuvTypeRef reading = measurementOf(probe.response("Measure")->response, 0, &set);
    // Keyed by the condition, so the three entries expected below prove that M0, M1 and M2 each
    // delivered a Lab value.
    QMap<QString, QVector<double>> lab;
    for (QuvIndex i = 0; i < QuvMeasurementGetColorCount(reading); ++i) {
        QuvTypeRef color = QuvMeasurementGetColorAtIndex(reading, i);
        const QString space = DeviceProbe::textOf(QuvMeasurementColorGetColorSpace(color));
        const QVector<double> values = colorValues(color);
        if (space == QLatin1String("XYZ"))
            QVERIFY2(values[1] > 75 && values[1] <= 100, qPrintable(QString::number(values[1])));
        if (space == QLatin1String("Lab"))
            lab.insert(colorAttribute(color, "Illumination"), values);
    }
    QuvRelease(set);
    QCOMPARE(lab.size(), 3);
    QVERIFY2(lab["M2"][0] > 90 && lab["M2"][0] < 100, qPrintable(QString::number(lab["M2"][0])));
    // Index 2 is b*, and a lower value is bluer: M1 with the most UV must come lowest, M2 without
    // UV highest.
    QVERIFY(lab["M1"][2] < lab["M0"][2] && lab["M0"][2] < lab["M2"][2]);
}

void tst_ChartMeasuring::tableRecordsCornersAndMeasuresRows()
{
    DeviceProbe probe(QStringLiteral("Gantrel"));
    QuvDeviceRef table = probe.plug(QStringLiteral("Gantrel"), {{"calibrated", true}});
    QVERIFY(table);
    quvsim::Instrument* instrument = World::instance().instrument("Gantrel");
    // Page 0 is laid with its corner at 25, 30 mm on the table. Positions the table reports are
    // therefore those of the page plus this offset.
    QVERIFY(instrument->loadSheet(0, QPointF(25, 30), 0));
    QuvRelease(probe.send(table, "SetMode", {{"Mode", "SpotReflectance"}}));
    QVERIFY(probe.waitForResponse("SetMode"));
    QList<QPointF> corners;
    // The points hold row and column, not x and y. The order top left, bottom left, bottom right
    // is that of the chart corners in the Measure command further down.
    for (const QPoint patch : {QPoint(0, 0), QPoint(Rows - 1, 0), QPoint(Rows - 1, Columns - 1)}) {
        QVERIFY(instrument->pressAtPatch(patch.x(), patch.y()));
        QVERIFY(probe.waitForResponse("Measure"));
        QuvTypeRef set = nullptr;
        QuvTypeRef color = QuvMeasurementGetColorAtIndex(measurementOf(probe.responses.last().response, 0, &set), 0);
        corners << QPointF(colorAttribute(color, "x").toDouble(), colorAttribute(color, "y").toDouble());
        QuvRelease(set);
    }
    // The centre of the first patch: 25 + 10 + 4 = 39 mm across and 30 + 10 + 4 = 44 mm down.
    QCOMPARE(corners[0], QPointF(25 + OriginMm + PatchMm / 2, 30 + OriginMm + PatchMm / 2));

    QuvRelease(probe.send(table, "SetMode", {{"Mode", "ScanningReflectance"}}));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("SetMode").size() == 2; }));
    // The three corner readings are answers to "Measure" as well, so the rows of the scan are
    // counted from here on.
    const int before = probe.responsesTo("Measure").size();
    // Attribute values travel as text. asprintf writes a decimal point whatever the locale, with
    // six digits after it.
    auto f = [](double v) { return QString::asprintf("%f", v); };
    // One command measures the whole chart and is answered once per row. The receipt is kept this
    // time, since each answer must carry it, and is released after the loop.
    QuvTypeRef receipt = probe.send(table, "Measure",
                                    {{"ChartTopLeftX", f(corners[0].x())}, {"ChartTopLeftY", f(corners[0].y())},
                                     {"ChartBotLeftX", f(corners[1].x())}, {"ChartBotLeftY", f(corners[1].y())},
                                     {"ChartBotRightX", f(corners[2].x())}, {"ChartBotRightY", f(corners[2].y())},
                                     {"ChartNumberOfRows", "3"}, {"ChartNumberOfColumns", "4"},
                                     {"ChartNumberOfColumnsInLastRow", "0"}, {"ChartNumberOfMeasurementsPerSpot", "0"}});
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == before + Rows; }));
    const QList<DeviceProbe::Response> rows = probe.responsesTo("Measure").mid(before);
    for (int r = 0; r < Rows; ++r) {
        QVERIFY(QuvEqual(rows[r].receipt, receipt));
        QCOMPARE(rows[r].measurementCount, Columns);
        QuvTypeRef set = nullptr;
        // The last patch of the row is looked at: its row and column, counted from 0, and its
        // spectrum show that the table stepped correctly from the three corners to the far end.
        QuvTypeRef last = measurementOf(rows[r].response, Columns - 1, &set);
        QuvTypeRef spectral = QuvMeasurementGetColorAtIndex(last, 0);
        QCOMPARE(DeviceProbe::textOf(QuvMeasurementColorGetColorSpace(spectral)), QStringLiteral("Spectral"));
        QCOMPARE(colorAttribute(spectral, "Row"), QString::number(r));
        QCOMPARE(colorAttribute(spectral, "Column"), QString::number(Columns - 1));
        QCOMPARE(colorAttribute(spectral, "Illumination"), QStringLiteral("M0"));
        QVERIFY(maxDifference(colorValues(spectral), World::instance().printer()->patchReflectance(0, r, Columns - 1, Condition::M0)) < 1e-6);
        QuvRelease(set);
    }
    QuvRelease(receipt);

    // One row per command when each patch is read several times.
    QuvRelease(probe.send(table, "Measure", {{"ChartTopLeftX", f(corners[0].x())}, {"ChartTopLeftY", f(corners[0].y())},
                                             {"ChartBotLeftX", f(corners[1].x())}, {"ChartBotLeftY", f(corners[1].y())},
                                             {"ChartBotRightX", f(corners[2].x())}, {"ChartBotRightY", f(corners[2].y())},
                                             {"ChartNumberOfRows", "3"}, {"ChartNumberOfColumns", "4"},
                                             {"ChartNumberOfColumnsInLastRow", "0"}, {"ChartRowToScan", "2"},
                                             {"ChartNumberOfMeasurementsPerSpot", "3"}}));
    // A command for a single row adds exactly one answer, so the total is three corners, three
    // rows and this one. Row "2" is the last row, as the count begins at 0.
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == before + Rows + 1; }));
    QuvTypeRef set = nullptr;
    QuvTypeRef reading = measurementOf(probe.responsesTo("Measure").last().response, 0, &set);
    QCOMPARE(colorAttribute(QuvMeasurementGetColorAtIndex(reading, 0), "Row"), QStringLiteral("2"));
    QuvRelease(set);
}

void tst_ChartMeasuring::tableCancelStopsAfterTheRow()
{
    // Rows slow enough that a busy machine still cancels during the second.
    World::instance().setTimeScale(0.1);
    // The slower time scale needs a time limit that rows in progress do not reach.
    World::instance().setCommandTimeout(20000);
    DeviceProbe probe(QStringLiteral("Gantrel"));
    QuvDeviceRef table = probe.plug(QStringLiteral("Gantrel"), {{"calibrated", true}});
    QVERIFY(table);
    World::instance().instrument("Gantrel")->loadSheet(0, QPointF(20, 20), 0);
    // With the sheet at 20, 20 mm the first patch centre is 20 + 10 + 4 = 34. Two rows further
    // down makes 50, three columns to the right makes 58.
    QuvRelease(probe.send(table, "Measure", {{"ChartTopLeftX", "34"}, {"ChartTopLeftY", "34"}, {"ChartBotLeftX", "34"},
                                             {"ChartBotLeftY", "50"}, {"ChartBotRightX", "58"}, {"ChartBotRightY", "50"},
                                             {"ChartNumberOfRows", "3"}, {"ChartNumberOfColumns", "4"},
                                             {"ChartNumberOfMeasurementsPerSpot", "0"}}));
    // Cancelling after the first row has arrived means that the second is under way, which is why
    // two answers are expected at the end.
    QVERIFY(probe.waitForResponse("Measure"));
    QuvRelease(probe.send(table, "CancelMeasure"));
    QVERIFY(probe.waitForResponse("CancelMeasure"));
    QCOMPARE(probe.response("CancelMeasure")->code, 0);
    // The row in progress still arrives; then nothing, not even a time-out.
    QTest::qWait(400);
    // The condition cannot come true; the call is there to let the probe take in answers for 300
    // ms, so that a row or an error arriving late would be counted below.
    probe.waitFor([] { return false; }, 300);
    QCOMPARE(probe.responsesTo("Measure").size(), 2);
    for (const DeviceProbe::Response& r : probe.responsesTo("Measure"))
        QCOMPARE(r.code, 0);
}

void tst_ChartMeasuring::chartReaderReadsBarcodeAndMeasuresPasses()
{
    DeviceProbe probe(QStringLiteral("Ostrel"));
    QuvDeviceRef reader = probe.plug(QStringLiteral("Ostrel2"));
    QVERIFY(reader);
    QVERIFY(World::instance().instrument("Ostrel")->insertSheet(0));
    // The reader tells of the sheet by an attribute change; the attribute itself is asked for
    // after that.
    QVERIFY(probe.waitFor([&] { return probe.events.last().changes & QuvDeviceChangeAttributes; }));
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeIsChartInDevice)), QStringLiteral("YES"));

    // In this mode the program gives no geometry. The prescan has to fill in the code, the number
    // of rows and the patch size, which are checked right after it.
    QuvRelease(probe.send(reader, "SetAttributes", {{"keys", "ChartType,IlluminationMode"}, {"values", "BarcodeChartInfo,0"}}));
    QVERIFY(probe.waitForResponse("SetAttributes"));
    QuvRelease(probe.send(reader, "Prescan"));
    QVERIFY(probe.waitForResponse("Prescan"));
    QCOMPARE(probe.response("Prescan")->code, 0);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeBarCodeText)), QStringLiteral("1 TestChart"));
    QCOMPARE(QuvStringGetIntValue(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeChartNumberOfRows)), Rows);
    QCOMPARE(QuvStringGetDoubleValue(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeChartPatchWidth)), PatchMm);

    QuvRelease(probe.send(reader, "SetMode", {{"Mode", "ScanningReflectanceDual"}}));
    QVERIFY(probe.waitForResponse("SetMode"));
    QuvTypeRef receipt = probe.send(reader, "Measure");
    // Row pairs (0-1, 2) in passes M0, M2 and M1.
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 6; }));
    const QList<DeviceProbe::Response> deliveries = probe.responsesTo("Measure");
    // Three passes over the sheet with two deliveries each, rows 0 and 1 together and then row 2,
    // make the six answers.
    const QStringList passes{"M0", "M0", "M2", "M2", "M1", "M1"};
    for (int i = 0; i < deliveries.size(); ++i) {
        QVERIFY(QuvEqual(deliveries[i].receipt, receipt));
        // Deliveries with an even number hold two rows, so 8 measurements; those with an odd
        // number hold the single last row, so 4.
        QCOMPARE(deliveries[i].measurementCount, i % 2 == 0 ? 2 * Columns : Columns);
        QuvTypeRef set = nullptr;
        QuvTypeRef last = measurementOf(deliveries[i].response, deliveries[i].measurementCount - 1, &set);
        QCOMPARE(colorSpaces(last), (QStringList{"Spectral", "Lab", "XYZ"}));
        QuvTypeRef first = QuvMeasurementGetColorAtIndex(last, 0);
        QCOMPARE(colorAttribute(first, "Illumination"), passes[i]);
        // The last measurement belongs to the last row of its delivery: row 1 for a pair and row 2
        // for the rest, written here as counts 2 and 3.
        QCOMPARE(colorAttribute(first, "Row").toInt() + 1, i % 2 == 0 ? 2 : Rows);
        QuvRelease(set);
    }
    QuvRelease(receipt);
    // After the last pass the reader lets go of the sheet by itself, shown by the attribute going
    // back to "NO".
    QVERIFY(probe.waitFor([&] {
        return DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeIsChartInDevice)) == QLatin1String("NO");
    }));
}

void tst_ChartMeasuring::chartReaderSinglePassAndMissingBarcode()
{
    DeviceProbe probe(QStringLiteral("Ostrel"));
    QuvDeviceRef reader = probe.plug(QStringLiteral("Ostrel"));
    QVERIFY(reader);
    quvsim::Instrument* instrument = World::instance().instrument("Ostrel");
    QVERIFY(instrument->insertSheet(0));
    // Keys and values are parallel lists and must keep the same order and length. In native mode
    // the program states the geometry: the bar is 4 x 8 = 32 mm wide, the chart 28 mm wider and
    // the markers 14 mm further apart than the bar.
    QuvRelease(probe.send(reader, "SetAttributes",
                          {{"keys", "ChartType,IlluminationMode,ChartNumberOfRows,ChartNumberOfColumns,ChartWidth,ChartLargeBarWidth,"
                                    "ChartLargeBarHeight,ChartDistanceToLargeBar,ChartDistanceToFirstLineY,ChartMarkerDistance,"
                                    "ChartPatchWidth,ChartPatchHeight,ChartDistanceToFirstField"},
                           {"values", "Native,1,3,4,60,32,6,35,13,46,8,8,10.5"}}));
    QVERIFY(probe.waitForResponse("SetAttributes"));
    QuvRelease(probe.send(reader, "Prescan"));
    QVERIFY(probe.waitForResponse("Prescan"));
    QCOMPARE(probe.response("Prescan")->code, 0);
    QuvRelease(probe.send(reader, "Measure"));
    // A single pass needs two deliveries for three rows, and with illumination mode 1 it reads M2.
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2; }));
    QuvTypeRef set = nullptr;
    QuvTypeRef reading = measurementOf(probe.responsesTo("Measure").first().response, 0, &set);
    QCOMPARE(colorAttribute(QuvMeasurementGetColorAtIndex(reading, 0), "Illumination"), QStringLiteral("M2"));
    QuvRelease(set);

    QString error;
    QVERIFY(World::instance().printer()->loadChart(m_plainChart, &error));
    // insertSheet is tried until it succeeds, as the sheet measured before may still have to leave
    // the reader.
    QVERIFY(probe.waitFor([&] { return instrument->insertSheet(0); }));
    QuvRelease(probe.send(reader, "SetAttributes", {{"keys", "ChartType,IlluminationMode"}, {"values", "BarcodeChartInfo,1"}}));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("SetAttributes").size() == 2; }));
    QuvRelease(probe.send(reader, "Prescan"));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Prescan").size() == 2; }));
    // The plain chart offers no code and no layout, so the prescan in bar-code mode ends with code
    // 43.
    QCOMPARE(probe.responsesTo("Prescan").last().code, 43);
}

void tst_ChartMeasuring::chartReaderReadsTheCodePrintedOnTheSheet_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("printed");
    // The layout column is the code text of the hand-written layout file, the read column what the
    // reader must report. A printed code wins over the layout's text, and the layout steps in when
    // nothing is printed.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("read");
    QTest::newRow("CMYK, over the layout's text") << 4 << QByteArray("2 P*N-1.B") << "1 HAND" << "2 P*N-1.B";
    QTest::newRow("RGB, layout without text") << 3 << QByteArray("1 RGB") << QString() << "1 RGB";
    QTest::newRow("six inks") << 6 << QByteArray("3 SIX") << "1 HAND" << "3 SIX";
    QTest::newRow("no code printed") << 4 << QByteArray() << "1 HAND" << "1 HAND";
}

// The code the reader reports is the one on the sheet; a hand-written layout
// names it only for a sheet without one.
void tst_ChartMeasuring::chartReaderReadsTheCodePrintedOnTheSheet()
{
    QFETCH(int, channels);
    QFETCH(QByteArray, printed);
    QFETCH(QString, layout);
    QFETCH(QString, read);
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("coded.tif"));
    // The code is printed into the pixels of the page, while the layout file below still supplies
    // the patch places and perhaps another text.
    QVERIFY(writeChart(page, channels, 0, 80, printed));
    QVERIFY(writeLayout(folder.filePath(QStringLiteral("coded.json")), layout));
    QString error;
    QVERIFY2(World::instance().printer()->loadChart(page, &error), qPrintable(error));

    DeviceProbe probe(QStringLiteral("Ostrel"));
    QuvDeviceRef reader = probe.plug(QStringLiteral("Ostrel"));
    QVERIFY(reader);
    QVERIFY(World::instance().instrument("Ostrel")->insertSheet(0));
    QuvRelease(probe.send(reader, "SetAttributes", {{"keys", "ChartType,IlluminationMode"}, {"values", "BarcodeChartInfo,1"}}));
    QVERIFY(probe.waitForResponse("SetAttributes"));
    QuvRelease(probe.send(reader, "Prescan"));
    QVERIFY(probe.waitForResponse("Prescan"));
    QCOMPARE(probe.response("Prescan")->code, 0);
    QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeBarCodeText)), read);
    // The number of columns comes from the layout, whichever source the code text was taken from.
    QCOMPARE(QuvStringGetIntValue(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeChartNumberOfColumns)), Columns);
}

void tst_ChartMeasuring::newestPrintedChartIsTheDefault()
{
    // init() has loaded a chart by name; the reset drops it, so that the printer has to look in
    // its tray.
    World::instance().reset();
    World::instance().setTimeScale(0);
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QCOMPARE(printer->pageCount(), 0);
    QVERIFY(QDir().mkpath(printer->trayFolder()));
    const QString printed = printer->trayFolder() + QStringLiteral("/page-1.tif");
    QVERIFY(writeChart(printed, 3));
    DeviceProbe probe(QStringLiteral("Ostrel"));
    QVERIFY(probe.plug(QStringLiteral("Ostrel")));
    // Inserting a sheet with no chart loaded makes the printer pick up the newest one, so
    // chartPath() is checked after this call and not before.
    QVERIFY(World::instance().instrument("Ostrel")->insertSheet(0));
    QCOMPARE(printer->chartPath(), printed);
}

// A chart page the program saved (its manifest written) after the newest
// sheet of the tray, a wedge saved for printing elsewhere say, is the sheet
// in hand; a sheet printed after it is again.
void tst_ChartMeasuring::chartSavedAfterThePrintIsTheSheet_data()
{
    QTest::addColumn<bool>("savedLast");
    // Counts only when the save comes last; when the print comes last the sheet is printed after
    // the save in any case.
    QTest::addColumn<bool>("printedBefore");
    QTest::addColumn<bool>("printJob");
    QTest::newRow("saved, nothing printed") << true << false << false;
    QTest::newRow("saved after the print") << true << true << false;
    QTest::newRow("printed after the save") << false << true << false;
    QTest::newRow("saved after a print job") << true << true << true;
    QTest::newRow("print job after the save") << false << true << true;
}

void tst_ChartMeasuring::chartSavedAfterThePrintIsTheSheet()
{
    QFETCH(bool, savedLast);
    QFETCH(bool, printedBefore);
    QFETCH(bool, printJob);
    // Only the rows with a print job need Ghostscript to render the PostScript page; the others
    // run without it.
    if (printJob && QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("Ghostscript (gs) is not installed");
    QDir tray;
    QVERIFY(emptyTrayOfAFreshWorld(&tray));
    // The helper has set a hundredth of real time and deleted the tray, so both the time scale and
    // the folder are set up again here.
    World::instance().setTimeScale(0);
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QVERIFY(tray.mkpath(QStringLiteral(".")));
    QString printed = tray.filePath(QStringLiteral("sheet.tif"));
    // Each data row saves under a name of its own, formed from its tag without the spaces.
    const QString saved = m_folder.filePath(QStringLiteral("saved-%1.tif").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')));
    QTemporaryDir jobFolder;
    // Prints either by putting a TIFF with a layout file into the tray or by sending a job. For
    // the job the path of the sheet is known only afterwards, so the lambda changes "printed" for
    // the comparison at the end.
    auto print = [&] {
        if (!printJob)
            return writeChart(printed, 3, 1) && writeLayout(tray.filePath(QStringLiteral("sheet.json")), QString());
        // Through the virtual printer, as the program's Print does.
        const QString source = jobFolder.filePath(QStringLiteral("page.tif"));
        const QString job = jobFolder.filePath(QStringLiteral("job.ps"));
        quvsim::PrintedSheet sheet;
        QString error;
        if (!(writeChart(source, 4, 40) && writeManifest(source, 1, 1) && writePostScript(job, 40, 80, 60))
            || !printer->receivePrintJob({job}, {source}, &sheet, &error))
            return false;
        printed = sheet.path;
        return true;
    };
    auto save = [&] { return writeChart(saved, 3, 2) && writeManifest(saved, 1, 1); };
    if (printedBefore && savedLast)
        QVERIFY(print());
    // The pauses before and after the save keep the file times apart; without them it could not be
    // told which page is the newer one.
    QTest::qWait(30);
    QVERIFY(save());
    QTest::qWait(30);
    if (!savedLast)
        QVERIFY(print());
    DeviceProbe probe(QStringLiteral("Ostrel"));
    QVERIFY(probe.plug(QStringLiteral("Ostrel")));
    QVERIFY(World::instance().instrument("Ostrel")->insertSheet(0));
    QCOMPARE(printer->chartPath(), savedLast ? saved : printed);
    // One page shows that the saved chart and the printed sheet were not put together into one
    // chart.
    QCOMPARE(printer->pageCount(), 1);
}

// The operator scans row after row, and the same row again when the indicator
// says the reading was refused.
void tst_ChartMeasuring::handHeldAutopilotFollowsTheIndicator()
{
    World::instance().setTimeScale(0.05);
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("ScanningReflectance"));
    QVERIFY(vexa);
    World::instance().instrument("Vexa")->setAutopilot(true);
    // Finds the row by comparing the first reading with the first patch of each row, since the
    // measurement itself is not asked for a row number. The three patches have different colours;
    // -1 means that none of them fits.
    auto rowOfReading = [&](int delivery) {
        QuvTypeRef set = nullptr;
        QuvTypeRef reading = measurementOf(probe.responsesTo("Measure")[delivery].response, 0, &set);
        const QVector<double> spectrum = colorValues(spectralFor(reading, "M0"));
        QuvRelease(set);
        for (int r = 0; r < Rows; ++r)
            if (maxDifference(spectrum, World::instance().printer()->patchReflectance(0, r, 0, Condition::M0)) < 1e-6)
                return r;
        return -1;
    };
    // The indicator sent and the row that has to follow: success moves on from row 0 to 1, a wrong
    // row repeats 1, and the next success leads to 2.
    const QList<QPair<QString, int>> steps{{"MeasureSucceeded", 1}, {"MeasureWrongRow", 1}, {"MeasureSucceeded", 2}};
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 1; }));
    QCOMPARE(rowOfReading(0), 0);
    for (int i = 0; i < steps.size(); ++i) {
        QuvRelease(probe.send(vexa, "SetAttribute", {{"key", "IndicatorLed"}, {"value", steps[i].first}}));
        // One reading was there before the first step, so after step i there are i + 2.
        QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == i + 2; }));
        QCOMPARE(rowOfReading(i + 1), steps[i].second);
    }
    World::instance().instrument("Vexa")->setAutopilot(false);
}

void tst_ChartMeasuring::tableAutopilotRecordsTheCorners()
{
    World::instance().setTimeScale(0.01);
    DeviceProbe probe(QStringLiteral("Gantrel"));
    QuvDeviceRef table = probe.plug(QStringLiteral("Gantrel"), {{"calibrated", true}, {"autopilot", true}});
    QVERIFY(table);
    QuvRelease(probe.send(table, "SetMode", {{"Mode", "SpotReflectance"}}));
    // The operator records the corners only when the foil is on, so the button and then the foil
    // are switched on before the three readings are awaited.
    QuvRelease(probe.send(table, "SetAttribute", {{"key", "EnableElectrostaticFoilButton"}, {"value", "yes"}}));
    QuvRelease(probe.send(table, "SetAttribute", {{"key", "EnableElectrostaticFoil"}, {"value", "yes"}}));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 3; }));
    QStringList corners;
    for (const DeviceProbe::Response& r : probe.responsesTo("Measure")) {
        QuvTypeRef set = nullptr;
        QuvTypeRef color = QuvMeasurementGetColorAtIndex(measurementOf(r.response, 0, &set), 0);
        // Five characters keep two decimals ("34.00") and leave out the digits that may differ by
        // rounding.
        corners << colorAttribute(color, "x").left(5) + QLatin1Char(',') + colorAttribute(color, "y").left(5);
        QuvRelease(set);
    }
    // Sheet at (20, 20) mm: patch centres of the top-left, bottom-left and bottom-right patches.
    QCOMPARE(corners, (QStringList{"34.00,34.00", "34.00,50.00", "58.00,50.00"}));
}

// Plugged before anything was printed, the table's operator lays the sheet
// printed later on the table and records its corners when the foil holds it.
void tst_ChartMeasuring::tableAutopilotRecordsTheCornersOfAChartPrintedLater()
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QDir tray;
    QVERIFY(emptyTrayOfAFreshWorld(&tray));
    DeviceProbe probe(QStringLiteral("Gantrel"));
    // Plugged while there is no tray folder; the chart is written afterwards, so the table cannot
    // have had a sheet from the start.
    QuvDeviceRef table = probe.plug(QStringLiteral("Gantrel2"), {{"calibrated", true}, {"autopilot", true}});
    QVERIFY(table);
    QVERIFY(tray.mkpath(QStringLiteral(".")));
    const QString printed = tray.filePath(QStringLiteral("wedge.tif"));
    QVERIFY(writeChart(printed, 4) && writeLayout(tray.filePath(QStringLiteral("wedge.json")), QString()));
    QuvRelease(probe.send(table, "SetMode", {{"Mode", "SpotReflectance"}}));
    QuvRelease(probe.send(table, "SetAttribute", {{"key", "EnableElectrostaticFoilButton"}, {"value", "yes"}}));
    QuvRelease(probe.send(table, "SetAttribute", {{"key", "EnableElectrostaticFoil"}, {"value", "yes"}}));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 3; }));
    // The path shows that the corners were taken from the chart in the tray and not from one
    // loaded earlier.
    QCOMPARE(printer->chartPath(), printed);
    QuvTypeRef set = nullptr;
    QuvTypeRef color = QuvMeasurementGetColorAtIndex(measurementOf(probe.responsesTo("Measure")[0].response, 0, &set), 0);
    QCOMPARE(colorAttribute(color, "x").left(5) + QLatin1Char(',') + colorAttribute(color, "y").left(5),
             QStringLiteral("34.00,34.00"));
    QuvRelease(set);
    // The tray is removed so that this chart does not turn up as the newest print in a later test.
    QVERIFY(tray.removeRecursively());
}

void tst_ChartMeasuring::chartReaderAutopilotFeedsPages()
{
    World::instance().setTimeScale(0.01);
    DeviceProbe probe(QStringLiteral("Ostrel"));
    QuvDeviceRef reader = probe.plug(QStringLiteral("Ostrel"), {{"autopilot", true}});
    QVERIFY(reader);
    // The test inserts nothing itself: the chart loaded by init() has to be fed by the reader's
    // autopilot.
    QVERIFY(probe.waitFor([&] {
        return DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeIsChartInDevice)) == QLatin1String("YES");
    }));
}

// Plugged before anything was printed, the reader takes the chart saved to
// the printer's tray later, and the next chart after the first was read.
void tst_ChartMeasuring::chartReaderAutopilotFeedsAChartPrintedLater()
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QDir tray;
    QVERIFY(emptyTrayOfAFreshWorld(&tray));
    DeviceProbe probe(QStringLiteral("Ostrel"));
    QuvDeviceRef reader = probe.plug(QStringLiteral("Ostrel"), {{"autopilot", true}});
    QVERIFY(reader);
    quvsim::Instrument* instrument = World::instance().instrument("Ostrel");
    const auto chartIn = [&] {
        return DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeIsChartInDevice))
            == QLatin1String("YES");
    };
    // With an empty tray the reader must stay empty. The wait of 300 ms is long enough for the
    // autopilot to act at a hundredth of real time.
    QVERIFY(!probe.waitFor(chartIn, 300));
    QVERIFY(tray.mkpath(QStringLiteral(".")));
    QVERIFY(writeChart(tray.filePath(QStringLiteral("first.tif")), 3));
    QVERIFY(probe.waitFor(chartIn));
    QVERIFY(instrument->removeSheet());
    QVERIFY(probe.waitFor([&] { return !chartIn(); }));
    // The chart taken out is not fed a second time; a new file in the tray is needed for that.
    QVERIFY(!probe.waitFor(chartIn, 300));
    QVERIFY(writeChart(tray.filePath(QStringLiteral("second.tif")), 4));
    QVERIFY(probe.waitFor(chartIn));
    QCOMPARE(printer->chartPath(), tray.filePath(QStringLiteral("second.tif")));
    QVERIFY(tray.removeRecursively());
}

// The operator reads the whole chart, waits, and reads the next chart
// printed from its top row.
void tst_ChartMeasuring::handHeldAutopilotReadsEachNewChart()
{
    World::instance().setTimeScale(0.01);
    DeviceProbe probe(QStringLiteral("Vexa"));
    QuvDeviceRef vexa = calibratedHandHeld(probe, QStringLiteral("ScanningReflectance"));
    QVERIFY(vexa);
    World::instance().instrument("Vexa")->setAutopilot(true);
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == Rows; }));
    // After the last row the operator stops: no fourth reading may arrive while the same chart is
    // loaded.
    QVERIFY(!probe.waitFor([&] { return probe.responsesTo("Measure").size() > Rows; }, 300));
    QString error;
    QVERIFY2(World::instance().printer()->loadChart(m_cmykChart, &error), qPrintable(error));
    QVERIFY(probe.waitFor([&] { return probe.responsesTo("Measure").size() == 2 * Rows; }));
    QuvTypeRef set = nullptr;
    // The answers of the first chart fill the places 0 to 2, so the one at Rows is the first
    // reading of the new chart, and it must be that of its top row.
    QuvTypeRef reading = measurementOf(probe.responsesTo("Measure")[Rows].response, 0, &set);
    const QVector<double> spectrum = colorValues(spectralFor(reading, "M0"));
    QuvRelease(set);
    QVERIFY(maxDifference(spectrum, World::instance().printer()->patchReflectance(0, 0, 0, Condition::M0)) < 1e-6);
    World::instance().instrument("Vexa")->setAutopilot(false);
}

void tst_ChartMeasuring::chartReaderFindsThePatchesOfASavedChart_data()
{
    // The number is handed to the engine's save call: 0 writes TIFF and 1 writes PDF. The EPS
    // pages of the printed row are saved in addition to its TIFF files.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("rgb");
    QTest::addColumn<bool>("printed");
    QTest::newRow("CMYK TIFF") << 0 << false << false;
    QTest::newRow("RGB PDF") << 1 << true << false;
    QTest::newRow("CMYK printed") << 0 << false << true;
}

// A chart the engine saved (or printed as EPS on the virtual printer), its
// manifests deleted: in bar-code mode the reader
// finds the bar, the markers and the patch grid on each page and reads every
// patch as its target (page by page, down the columns); the short last page
// included.
void tst_ChartMeasuring::chartReaderFindsThePatchesOfASavedChart()
{
    QFETCH(int, format);
    QFETCH(bool, rgb);
    QFETCH(bool, printed);
    if ((format != 0 || printed) && QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("Ghostscript (gs) is not installed");
    QTemporaryDir folder;
    SavedReaderChart chart;
    QVERIFY(saveReaderChart(folder.filePath(format == 0 ? QStringLiteral("reader.tif") : QStringLiteral("reader.pdf")), format,
                            rgb, &chart, printed ? folder.filePath(QStringLiteral("job.eps")) : QString()));
    // One full page and half a column, so the second page holds count - perPage patches, all in
    // its first column.
    const int count = chart.colours.size();
    const int perPage = chart.rows * chart.columns;
    // Without the manifests the places cannot be looked up and must be found on the sheet itself.
    // The list of job pages is empty unless the chart is printed.
    for (const QString& page : chart.pages + chart.jobPages)
        QVERIFY(stripManifest(page));
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QString error;
    quvsim::PrintedSheet sheet;
    if (printed) {
        // The job pages are what gets printed, the chart files are named as their source. Their
        // manifests are gone too, so no places can be taken over from them.
        QVERIFY2(printer->receivePrintJob(chart.jobPages, chart.pages, &sheet, &error), qPrintable(error));
        QVERIFY(sheet.rasterised);
    } else
        QVERIFY2(printer->loadChart(chart.pages.first(), &error), qPrintable(error));
    QCOMPARE(printer->pageCount(), 2);

    DeviceProbe probe(QStringLiteral("Ostrel"));
    QuvDeviceRef reader = probe.plug(QStringLiteral("Ostrel"));
    QVERIFY(reader);
    quvsim::Instrument* instrument = World::instance().instrument("Ostrel");
    auto number = [&](const char* key) { return QuvStringGetDoubleValue(QuvDeviceGetAttribute(reader, DeviceProbe::text(key))); };
    // Sends the layout and prescans the sheet; the prescan's code.
    auto prescan = [&](const QString& keys, const QString& values) {
        // Answers from earlier rounds stay in the list; looking from this position on keeps an old
        // prescan from being taken for the new one. A missing answer gives -1, which none of the
        // callers expects.
        const int from = probe.responses.size();
        QuvRelease(probe.send(reader, "SetAttributes", {{"keys", keys}, {"values", values}}));
        if (!probe.waitFor([&] { return probe.response("SetAttributes", from); }))
            return -1;
        QuvRelease(probe.send(reader, "Prescan"));
        return probe.waitFor([&] { return probe.response("Prescan", from); }) ? probe.response("Prescan", from)->code : -1;
    };
    // Measures the sheet of the page (from 0); an empty text when every patch
    // reads as its target and paper beyond the last one.
    auto measuredAsTargets = [&](int page) {
        const int from = probe.responses.size();
        // The deliveries are not counted in advance. The reader ejects the sheet when it is done,
        // so that is the sign to go through what has arrived.
        QuvRelease(probe.send(reader, "Measure"));
        if (!probe.waitFor([&] {
                return DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeIsChartInDevice)) == QLatin1String("NO");
            }))
            return QStringLiteral("the sheet was not ejected");
        int read = 0;
        for (const DeviceProbe::Response& delivery : probe.responses.mid(from)) {
            if (delivery.command != QLatin1String("Measure"))
                continue;
            if (delivery.code != 0)
                return QStringLiteral("error %1").arg(delivery.code);
            for (int i = 0; i < delivery.measurementCount; ++i) {
                QuvTypeRef set = nullptr;
                QuvTypeRef spectral = spectralFor(measurementOf(delivery.response, i, &set), QStringLiteral("M2"));
                const int r = colorAttribute(spectral, "Row").toInt();
                const int c = colorAttribute(spectral, "Column").toInt();
                // Turns the place on the sheet into the index of the target: full pages first,
                // then down the columns. With 20 rows, row 3 of column 2 on the first page is 3 +
                // 2 * 20 = 43.
                const int position = page * perPage + r + c * chart.rows;
                // Starts as bare paper, which is 1 for RGB and 0 for inks. Places beyond the last
                // colour keep this value and so must read as paper.
                QVector<double> target(rgb ? 3 : 4, rgb ? 1.0 : 0.0);
                if (position < count)
                    for (int k = 0; k < target.size(); ++k)
                        target[k] = chart.colours[position][k] / (rgb ? 255.0 : 100.0);
                const double difference = maxDifference(colorValues(spectral), printer->reflectance(target, Condition::M2));
                QuvRelease(set);
                if (difference >= 0.005)
                    return QStringLiteral("page %1 row %2 column %3 is off by %4").arg(page + 1).arg(r).arg(c).arg(difference);
                // Paper places are compared as well but not counted, so that the total below shows
                // whether a patch of the page was left out.
                read += position < count ? 1 : 0;
            }
        }
        return read == qMin(perPage, count - page * perPage) ? QString() : QStringLiteral("%1 patches read").arg(read);
    };

    for (int page = 0; page < 2; ++page) {
        // The bar spans every column of the chart, the rows end with the page's patches.
        const int rows = qMin(chart.rows, count - page * perPage);
        QVERIFY(instrument->insertSheet(page));
        QCOMPARE(prescan(QStringLiteral("ChartType,IlluminationMode"), QStringLiteral("BarcodeChartInfo,1")), 0);
        // The code holds the page number and the chart's name in capitals. It also proves that the
        // sheet inserted is the page meant.
        QCOMPARE(DeviceProbe::textOf(QuvDeviceGetAttribute(reader, kQuvDeviceOstrelAttributeBarCodeText)),
                 QStringLiteral("%1 READER CHART").arg(page + 1));
        QCOMPARE(int(number("ChartNumberOfRows")), rows);
        QCOMPARE(int(number("ChartNumberOfColumns")), chart.columns);
        QVERIFY2(qAbs(number("ChartPatchWidth") - chart.patchWidthMm) < 0.2, qPrintable(QString::number(number("ChartPatchWidth"))));
        QVERIFY2(qAbs(number("ChartPatchHeight") - chart.patchHeightMm) < 0.2, qPrintable(QString::number(number("ChartPatchHeight"))));
        QVERIFY(qAbs(number("ChartDistanceToLargeBar") - 35) < 0.2);
        QVERIFY(qAbs(number("ChartLargeBarWidth") - chart.columns * chart.patchWidthMm) < 0.2);
        // The markers stand 14 mm further apart than the bar is wide, on the short page too, as
        // the bar has its full width there.
        QVERIFY(qAbs(number("ChartMarkerDistance") - (chart.columns * chart.patchWidthMm + 14)) < 0.2);
        const QString fault = measuredAsTargets(page);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Native mode: the program's geometry below the bar found on the sheet;
    // markers the sheet does not show fail the prescan.
    const double bar = chart.columns * chart.patchWidthMm;
    const QString keys = QStringLiteral("ChartType,IlluminationMode,ChartNumberOfRows,ChartNumberOfColumns,ChartWidth,"
                                        "ChartLargeBarWidth,ChartLargeBarHeight,ChartDistanceToLargeBar,"
                                        "ChartDistanceToFirstLineY,ChartMarkerDistance,ChartPatchWidth,ChartPatchHeight,"
                                        "ChartDistanceToFirstField");
    auto native = [&](double markers) {
        // The same relations as in the fixed list of chartReaderSinglePassAndMissingBarcode: there
        // a bar of 32 mm and patches 8 mm high give 60, 13 and 46. Only the distance of the
        // markers is left open, so that a wrong one can be tried.
        return QStringLiteral("Native,1,%1,%2,%3,%4,6,35,%5,%6,%7,%8,10.5")
            .arg(chart.rows).arg(chart.columns).arg(bar + 28).arg(bar).arg(0.5 * chart.patchHeightMm + 9).arg(markers)
            .arg(chart.patchWidthMm).arg(chart.patchHeightMm);
    };
    QVERIFY(instrument->insertSheet(0));
    // Markers stated 10 mm too far apart fail with code 32. The sheet stays in the reader, so the
    // second prescan with the right distance needs no new insertion.
    QCOMPARE(prescan(keys, native(bar + 24)), 32);
    QCOMPARE(prescan(keys, native(bar + 14)), 0);
    const QString fault = measuredAsTargets(0);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_ChartMeasuring::manifestGivesThePatchPlaces_data()
{
    // Each row saves a chart of its own: pages with the same bytes share a manifest.
    QTest::addColumn<QString>("kind");
    // savedShift is the chart the manifest was made for, readShift the one whose values must be
    // read. Where no places are known nothing is read and the 0 has no meaning.
    QTest::addColumn<int>("savedShift");
    QTest::addColumn<bool>("placesKnown");
    QTest::addColumn<int>("readShift");
    QTest::newRow("page as saved") << "saved" << 20 << true << 20;
    // Places from the manifest, values from the pixels as they are now.
    QTest::newRow("pixels edited after saving") << "edited" << 21 << true << 7;
    QTest::newRow("cropped page") << "cropped" << 22 << false << 0;
    QTest::newRow("no manifest, no layout file") << "none" << 23 << false << 0;
    QTest::newRow("hand-written layout file") << "layout" << 24 << true << 24;
}

void tst_ChartMeasuring::manifestGivesThePatchPlaces()
{
    QFETCH(QString, kind);
    QFETCH(int, savedShift);
    QFETCH(bool, placesKnown);
    QFETCH(int, readShift);
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("saved.tif"));
    QVERIFY(writeChart(page, 3, savedShift));
    if (kind != QLatin1String("none") && kind != QLatin1String("layout"))
        QVERIFY(writeManifest(page, 1, 1));
    // The page is written again under the same path after its manifest. Its bytes differ from the
    // hash in the manifest's name, yet its size is the same, so the places still hold.
    if (kind == QLatin1String("edited"))
        QVERIFY(writeChart(page, 3, readShift));
    // Cut to 60 mm, the page no longer has the size its manifest states, and the places must not
    // be used.
    if (kind == QLatin1String("cropped"))
        QVERIFY(writeChart(page, 3, savedShift, 60));
    if (kind == QLatin1String("layout"))
        QVERIFY(writeLayout(folder.filePath(QStringLiteral("saved.json")), QStringLiteral("1 HAND")));

    quvsim::VirtualPrinter* printer = World::instance().printer();
    QString error;
    // The log is shared by the tests, so only what is added from here on is searched for the
    // message.
    const int logBefore = deviceLogText().size();
    QVERIFY2(printer->loadChart(page, &error), qPrintable(error));
    QCOMPARE(printer->pageCount(), 1);
    // A sheet without patch places says so in the log.
    const QString log = deviceLogText().mid(logBefore);
    QCOMPARE(log.contains(QStringLiteral("%1 has no layout manifest").arg(page)), !placesKnown);
    if (placesKnown) {
        QVERIFY(pageReadsAs(0, readShift));
    } else {
        // The sheet loads and has a page, but without places its patches have no spectrum rather
        // than a guessed one.
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
                QVERIFY(printer->patchReflectance(0, r, c, Condition::M1).isEmpty());
    }
}

void tst_ChartMeasuring::pagesSavedOneFilePerPageAreGathered()
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("chart_1_2.tif"));
    const QString second = folder.filePath(QStringLiteral("chart_2_2.tif"));
    QVERIFY(writeChart(first, 3, 30) && writeManifest(first, 1, 2));
    QVERIFY(writeChart(second, 3, 35) && writeManifest(second, 2, 2));
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QString error;
    // The second page is named on purpose: the first one must be found next to it and still become
    // page 0.
    QVERIFY2(printer->loadChart(second, &error), qPrintable(error));
    QCOMPARE(printer->pageCount(), 2);
    QVERIFY(pageReadsAs(0, 30));
    QVERIFY(pageReadsAs(1, 35));

    // One page of the set missing: the named file alone, never a shifted set.
    QVERIFY(QFile::remove(first));
    QVERIFY2(printer->loadChart(second, &error), qPrintable(error));
    QCOMPARE(printer->pageCount(), 1);
    // Now page 0 is the file with shift 35. Had the missing page left a gap, the readings would be
    // those of another place in the set.
    QVERIFY(pageReadsAs(0, 35));
}

void tst_ChartMeasuring::extraInksPrintFromAMultiInkPage()
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    // 650, 450 and 530 nm are the bands 27, 7 and 15.
    const int red = (650 - 380) / 10;
    const int blue = (450 - 380) / 10;
    const int green = (530 - 380) / 10;
    // Orange, green, red and violet full tones where their colours say.
    const QVector<double> orange = printer->reflectance({0, 0, 0, 0, 1}, Condition::M2);
    // The ink amounts after black follow the order orange, green, red, violet, and a list may end
    // at the last ink in use.
    const QVector<double> greenInk = printer->reflectance({0, 0, 0, 0, 0, 1}, Condition::M2);
    const QVector<double> redInk = printer->reflectance({0, 0, 0, 0, 0, 0, 1}, Condition::M2);
    const QVector<double> violet = printer->reflectance({0, 0, 0, 0, 0, 0, 0, 1}, Condition::M2);
    QCOMPARE(orange.size(), 36);
    QVERIFY(orange[blue] < 0.15 && orange[red] > 0.7);
    QVERIFY(greenInk[green] > 0.4 && greenInk[red] < 0.15 && greenInk[blue] < 0.2);
    QVERIFY(redInk[red] > 0.7 && redInk[green] < 0.1);
    QVERIFY(violet[green] < 0.3 && violet[blue] > 0.5);
    // No extra ink prints as plain CMYK.
    QVERIFY(maxDifference(printer->reflectance({0.3, 0.2, 0.1, 0.4, 0}, Condition::M1),
                          printer->reflectance({0.3, 0.2, 0.1, 0.4}, Condition::M1)) < 1e-9);

    // A CMYK + orange + green page: every patch from its own five or six values.
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("sixink.tif"));
    QVERIFY(writeChart(page, 6) && writeLayout(folder.filePath(QStringLiteral("sixink.json")), QString()));
    QString error;
    QVERIFY2(printer->loadChart(page, &error), qPrintable(error));
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            QVector<double> values;
            for (int v : patchValues(6, r, c))
                values.append(v / 255.0);
            // The six values of a TIFF page come through unrounded, so the narrow tolerance holds
            // here too.
            QVERIFY(maxDifference(printer->patchReflectance(0, r, c, Condition::M0), printer->reflectance(values, Condition::M0))
                    < 1e-9);
        }
}

void tst_ChartMeasuring::secondPressAndDotGainDrift()
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    const int red = (650 - 380) / 10;
    QCOMPARE(printer->printerId(), QStringLiteral("A"));
    // An unknown press is refused and the current one stays; the readings of press A that follow
    // are the base of the comparisons below.
    QVERIFY(!printer->setPrinterId(QStringLiteral("C")));
    QVERIFY(printer->reflectance(QStringLiteral("C"), {1, 0, 0, 0}, Condition::M2).isEmpty());
    const QVector<double> paperA = printer->reflectance({0, 0, 0, 0}, Condition::M2);
    const QVector<double> cyanA = printer->reflectance({1, 0, 0, 0}, Condition::M2);
    const QVector<double> blackA = printer->reflectance({0, 0, 0, 1}, Condition::M2);
    // The uncoated press: paper as white, weaker solids and overprints (a smaller gamut).
    const int green = (530 - 380) / 10;
    // Naming the press in the call reads it without switching to it, so A and B can be compared
    // side by side. After setPrinterId the plain call must give the same values.
    const QVector<double> cyanB = printer->reflectance(QStringLiteral("B"), {1, 0, 0, 0}, Condition::M2);
    QVERIFY(cyanB[red] > cyanA[red] * 1.5);
    QVERIFY(printer->reflectance(QStringLiteral("B"), {0, 0, 0, 1}, Condition::M2)[red] > blackA[red] * 1.5);
    QVERIFY(printer->reflectance(QStringLiteral("B"), {1, 1, 1, 0}, Condition::M2)[green]
            > printer->reflectance({1, 1, 1, 0}, Condition::M2)[green] * 1.5);
    QVERIFY(std::abs(printer->reflectance(QStringLiteral("B"), {0, 0, 0, 0}, Condition::M2)[red] - paperA[red]) < 0.03);
    QVERIFY(printer->setPrinterId(QStringLiteral("B")));
    QCOMPARE(printer->printerId(), QStringLiteral("B"));
    QVERIFY(maxDifference(printer->reflectance({1, 0, 0, 0}, Condition::M2), cyanB) < 1e-12);
    // Back to A before the dot gain is changed, since the solids and the paper are compared with
    // the values read from A.
    QVERIFY(printer->setPrinterId(QStringLiteral("A")));

    // +5 % tone value increase: mid-tones darken, solids and paper stay.
    const QVector<double> halfBefore = printer->reflectance({0.5, 0, 0, 0}, Condition::M2);
    printer->setDotGainChange(0.05);
    const QVector<double> halfAfter = printer->reflectance({0.5, 0, 0, 0}, Condition::M2);
    QVERIFY(halfAfter[red] < halfBefore[red] - 0.02);
    QVERIFY(maxDifference(printer->reflectance({1, 0, 0, 0}, Condition::M2), cyanA) < 1e-12);
    QVERIFY(maxDifference(printer->reflectance({0, 0, 0, 0}, Condition::M2), paperA) < 1e-12);
    // The change is taken back, so the check of the settings that follows starts without it.
    printer->setDotGainChange(0);

    // The press comes from the settings too.
    QString error;
    QVERIFY(World::instance().applySettings(QJsonObject{{"printer", QJsonObject{{"id", "B"}}}}, &error));
    QCOMPARE(printer->printerId(), QStringLiteral("B"));
    // An unknown press in the settings is refused as well, and the message has to name it so that
    // the user can find the entry.
    QVERIFY(!World::instance().applySettings(QJsonObject{{"printer", QJsonObject{{"id", "Z"}}}}, &error));
    QVERIFY(error.contains(QStringLiteral("Z")));
}

void tst_ChartMeasuring::chartThatIsNoRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("device") << QStringLiteral("device");
}

// A chart named in the settings that is a FIFO, a folder or a device is
// refused at once with its path (a FIFO kept the start waiting for ever).
void tst_ChartMeasuring::chartThatIsNoRegularFileIsRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    // The FIFO has no writer, so opening it for reading would block; the device delivers bytes
    // without end. The kind of file therefore has to be found out before it is opened.
    QString path = folder.filePath(QStringLiteral("chart.tif"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else
        path = QStringLiteral("/dev/zero");
    QString error;
    // The refusal must come as an error from applySettings, with the path in the text.
    QVERIFY(!World::instance().applySettings(QJsonObject{{"printer", QJsonObject{{"chart", path}}}}, &error));
    QVERIFY2(error.contains(QStringLiteral("Not a regular file")) && error.contains(path), qPrintable(error));
}

void tst_ChartMeasuring::pageLargerThanAChartIsRefused_data()
{
    QTest::addColumn<QByteArray>("tiff");
    QTest::addColumn<bool>("inTray");
    // 65536 x 65537 is 4295032832, which is 65536 more than 2 to the power of 32, so a 32-bit
    // product would shrink to 65536 pixels and look harmless. The rows are present in the file,
    // all sharing one strip of data.
    const QByteArray grey = tiffDeclaring(65536, 65537, 1, true);
    // 100000 x 100000 pixels with three samples would take 30 billion bytes. The file holds none
    // of them, so the size given in the directory has to be enough for the refusal.
    const QByteArray declared = tiffDeclaring(100000, 100000, 3, false);
    QTest::newRow("65536 x 65537 grey in the tray") << grey << true;
    QTest::newRow("65536 x 65537 grey named in the settings") << grey << false;
    QTest::newRow("100000 x 100000 declared in the tray") << declared << true;
    QTest::newRow("100000 x 100000 declared, named in the settings") << declared << false;
}

// The page's size was cut to an int and its rows written past the pixels:
// the program died at start. Refused with a line in the log, and the
// simulator goes on.
void tst_ChartMeasuring::pageLargerThanAChartIsRefused()
{
    QFETCH(QByteArray, tiff);
    QFETCH(bool, inTray);
    World::instance().reset();
    World::instance().setTimeScale(0);
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QVERIFY(QDir().mkpath(printer->trayFolder()));
    // Outside the tray the page can be reached only by its name in the settings, so the two ways
    // of loading are tried apart.
    const QString path = inTray ? printer->trayFolder() + QStringLiteral("/huge.tif") : m_folder.filePath("huge.tif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(tiff) == tiff.size());
    // Closed before the simulator reads it, so that the whole content is on disk.
    file.close();
    // The failing checks below return from the function at once; the guard removes the page even
    // then, and it does not stay in the tray for later tests.
    const auto removeTheFile = qScopeGuard([&path] { QFile::remove(path); });
    const int logBefore = deviceLogText().size();
    if (inTray) {
        DeviceProbe probe(QStringLiteral("Ostrel"));
        QVERIFY(probe.plug(QStringLiteral("Ostrel")));
        // In the tray the page is passed over: there is no sheet to insert and no error for the
        // caller, so the log is the place where the reason shows.
        QVERIFY(!World::instance().instrument("Ostrel")->insertSheet(0));
        QCOMPARE(printer->pageCount(), 0);
    } else {
        QString error;
        QVERIFY(!World::instance().applySettings(QJsonObject{{"printer", QJsonObject{{"chart", path}}}}, &error));
        QVERIFY2(error.contains(QStringLiteral("larger than a chart page")), qPrintable(error));
    }
    const QString log = deviceLogText().mid(logBefore);
    QVERIFY2(log.contains(QStringLiteral("cannot read the chart page %1: A page of").arg(path)), qPrintable(log));
    QString error;
    // A normal chart must still load after the refusal, which shows that the printer was left in
    // working order.
    QVERIFY2(printer->loadChart(m_rgbChart, &error), qPrintable(error));
}

void tst_ChartMeasuring::printedSheetIsNotQuiteUniform()
{
    quvsim::VirtualPrinter* printer = World::instance().printer();
    // init() has switched the noise off, so it is turned on here for this test alone.
    printer->setNoise(1);
    double largest = 0;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const QVector<int> v = patchValues(3, r, c);
            const QVector<double> ideal = printer->reflectance({v[0] / 255.0, v[1] / 255.0, v[2] / 255.0}, Condition::M1);
            const QVector<double> sheet = printer->patchReflectance(0, r, c, Condition::M1);
            QCOMPARE(printer->patchReflectance(0, r, c, Condition::M1), sheet);  // the sheet's own value, every time
            for (int i = 0; i < ideal.size(); ++i)
                largest = qMax(largest, qAbs(sheet[i] / ideal[i] - 1));
        }
    // A few tenths of a percent: visible to a test, far below a wrong patch.
    QVERIFY(largest > 0.0005);
    QVERIFY(largest < 0.02);
}

void tst_ChartMeasuring::printedSheetKeepsThePatchPlacesOfItsSource()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("Ghostscript (gs) is not installed");
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("page.tif"));
    const QString job = folder.filePath(QStringLiteral("job.ps"));
    // The source has the manifest and the job has the pixels. Both are made with shift 40 and the
    // same page size, so the places of the one fit the other.
    QVERIFY(writeChart(source, 4, 40) && writeManifest(source, 1, 1) && writePostScript(job, 40, 80, 60));
    quvsim::VirtualPrinter* printer = World::instance().printer();
    quvsim::PrintedSheet sheet;
    QString error;
    const int logBefore = deviceLogText().size();
    // The job is paired with its source page, from which the sheet takes the patch places; the new
    // sheet then becomes the loaded chart.
    QVERIFY2(printer->receivePrintJob({job}, {source}, &sheet, &error), qPrintable(error));
    QCOMPARE(printer->chartPath(), sheet.path);
    // The job's intermediate pages are not charts: no word of their patch places.
    const QString log = deviceLogText().mid(logBefore);
    QVERIFY2(!log.contains(QStringLiteral("no layout manifest")), qPrintable(log));
    // Read again later from the tray, without the job at hand.
    QVERIFY2(printer->loadChart(sheet.path, &error), qPrintable(error));
    // The values are those of the rendered job, so the comparison allows for the rounding of
    // Ghostscript.
    QVERIFY(renderedCmykPageReadsAs(40));
}

void tst_ChartMeasuring::chartSavedAsEpsIsRenderedByGhostscript()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        QSKIP("Ghostscript (gs) is not installed");
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("chart.eps"));
    // The manifest is made from the EPS file itself. Its places are in millimetres, so they hold
    // for the page Ghostscript renders from it.
    QVERIFY(writePostScript(page, 45, 80, 60, true) && writeManifest(page, 1, 1, 4));
    quvsim::VirtualPrinter* printer = World::instance().printer();
    QString error;
    QVERIFY2(printer->loadChart(page, &error), qPrintable(error));
    QCOMPARE(printer->pageCount(), 1);
    QVERIFY(renderedCmykPageReadsAs(45));
    // Extra inks (DeviceN) are read one plane per ink.
    const QString sixInks = folder.filePath(QStringLiteral("sixink.eps"));
    // The six names in the manifest come from the same function as those in the DeviceN space, so
    // planes and channels can be matched. Shift 7 gives this page other patches than the one
    // before.
    QVERIFY(writePostScript(sixInks, 7, 80, 60, true, 6) && writeManifest(sixInks, 1, 1, 6));
    QVERIFY2(printer->loadChart(sixInks, &error), qPrintable(error));
    QCOMPARE(printer->pageCount(), 1);
    QVERIFY(renderedCmykPageReadsAs(7, 6));
    // Ghostscript refuses a broken page: a clear error, no chart.
    QFile broken(folder.filePath(QStringLiteral("broken.eps")));
    // The header and the bounding box are in order; the failure comes from the body, which is no
    // PostScript. It is closed before loading so that Ghostscript sees the complete text.
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\nthis is not postscript\n");
    broken.close();
    QVERIFY(!printer->loadChart(broken.fileName(), &error));
    QVERIFY(error.contains(QStringLiteral("Ghostscript")));
}

// The class is declared in a source file and not in a header, so its moc code has to be included
// below, after the class.
PALIMOR_TEST_MAIN(tst_ChartMeasuring)
#include "tst_ChartMeasuring.moc"
