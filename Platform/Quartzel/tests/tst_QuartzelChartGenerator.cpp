/*
 * Drives the chart generator through the engine's C interface and judges the pages it writes. A
 * typical case makes device colours, builds a generator over their handles, applies layout, paper,
 * margins and patch size, saves the pages, then reads back the page files and the JSON manifest
 * the engine wrote for them. Patch numbering is compared with a reference worked out here, and
 * page contents by reading pixels. The cases share a temporary state folder, which must be in the
 * environment before the first save, and a simulator variable that has to be set for manifests to
 * appear.
 */
#include "ChartTestSupport.h"
#include "Charts/PageRaster.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <memory>

using ChartTest::Generator;

namespace {

// Where the program expects patch i: page (from 1), row, column. Written from
// the program's numbering rules, independently of the engine.
struct Place {
    // The defaults lie outside the numbering (pages count from 1, rows and columns from 0), so a
    // patch that just one side has placed shows up as a mismatch.
    int page = 0;
    int row = -1;
    int column = -1;
    bool operator==(const Place& other) const
    {
        return page == other.page && row == other.row && column == other.column;
    }
};

void linesDownColumns(std::vector<Place>& places, int pages, int rowsPerPage, int totalRows, int columns)
{
    const int n = int(places.size());
    // An empty chart has no lines; leaving here also keeps the division below from dividing by
    // zero.
    if (totalRows <= 0)
        return;
    // Integer division gives up whole empty columns and keeps a part-filled one: 13 patches on 3
    // lines of 5 leave 2 cells free, 2 / 3 is 0, and the fifth column stays with its one patch.
    if (pages == 1 && n < totalRows * columns)
        columns -= (totalRows * columns - n) / totalRows;
    int page = 1;
    int row = 0;
    for (int line = 0; line < totalRows; ++line) {
        // The turn of the page is tested before a line is placed, so a last line that exactly
        // fills a page opens no further one.
        if (row == rowsPerPage) {
            row = 0;
            ++page;
        }
        for (int column = 0; column < columns; ++column) {
            const int position = line + column * totalRows;
            // Positions grow with the column, so once one is past the end the rest of the line is
            // too.
            if (position >= n)
                break;
            places[size_t(position)] = {page, row, column};
        }
        ++row;
    }
}

// Here each page is numbered by itself: its first patch follows the last one of the page before,
// and numbers run down the columns within the page. With 10 rows and 4 columns, page 2 starts at
// patch 40, and patch 45 is its row 5, column 0.
void pagesDownColumns(std::vector<Place>& places, int pages, int rows, int columns)
{
    const int n = int(places.size());
    for (int page = 1; page <= pages; ++page) {
        const int base = (page - 1) * rows * columns;
        int pageColumns = columns;
        // A page that isn't full uses as many columns as its patches need, rounded up: 10 left
        // over on 10 rows take (10 + 9) / 10 = 1 column, 11 take 2.
        if (n - base < rows * columns)
            pageColumns = (n - base + rows - 1) / rows;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < pageColumns; ++column) {
                const int position = base + row + column * rows;
                if (position >= n)
                    break;
                places[size_t(position)] = {page, row, column};
            }
        }
    }
}

// Picks the numbering rule by device number. A device without a rule here, such as 9, keeps the
// default places, which match no patch the engine has placed.
std::vector<Place> expectedPlaces(int device, int n, int rows, int columns)
{
    std::vector<Place> places(static_cast<size_t>(n));
    // Rounded up, so 50 patches on 10 x 4 cells need (50 + 39) / 40 = 2 pages. A grid without
    // cells counts as one page, which avoids a division by zero.
    const int pages = rows * columns > 0 ? (n + rows * columns - 1) / (rows * columns) : 1;
    if (device == 0 || device == 1) {
        // These devices get just as many lines as the patches need: 300 patches in 7 columns make
        // (300 + 6) / 7 = 43 lines, however many rows the last page could still hold.
        linesDownColumns(places, pages, rows, (n + columns - 1) / columns, columns);
    } else if (device == 2 || device == 3) {
        // These count full pages of rows even when the last page is part empty, so a column is
        // rows x pages long and the spare cells end up in the last columns.
        linesDownColumns(places, pages, rows, rows * pages, columns);
    } else if (device >= 4 && device <= 8) {
        pagesDownColumns(places, pages, rows, columns);
    } else if (device == 10) {
        // This numbering knows one page. Patches past rows x columns would keep their default
        // place, which is why the numbering test skips this device when the chart needs more
        // pages.
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row)
                if (column * rows + row < n)
                    places[size_t(column * rows + row)] = {1, row, column};
    }
    return places;
}

// Turns a device number into the layout number the engine takes. The device has to be 0 to 10, as
// the index isn't checked. Devices 5 and 7 share layout 9, 6 and 8 share layout 10, and device 9
// has the entry -1, no layout.
int layoutOfDevice(int device)
{
    const int layouts[] = {3, 4, 6, 7, 2, 9, 10, 9, 10, -1, 13};
    return layouts[device];
}

// Three parallel lists, index for index. The raw handles belong to the objects in owned and are
// good only while those live; values keeps the plain numbers to compare pages with, without asking
// the engine for them.
struct Colors {
    std::vector<EngineTest::Color> owned;
    std::vector<QuvColorRef> handles;
    std::vector<std::vector<double>> values;
};

// n distinct device colours of a space: a walk through the device cube.
Colors deviceColors(QuvColorSpace space, int channels, int n)
{
    Colors colors;
    for (int i = 0; i < n; ++i) {
        std::vector<double> value(static_cast<size_t>(channels));
        for (int c = 0; c < channels; ++c) {
            // The multiplier and the offset differ per channel, so the channels of one colour move
            // at different rates. Colour 1 in channel 1 gives (1 x 12 + 13) % 21 = 4, which
            // becomes 51 in RGB or 20 percent of ink.
            const int step = (i * (7 + 5 * c) + 13 * c) % 21;
            // Steps run from 0 to 20, so RGB values are whole levels from 3 to 243 and inks are 0
            // to 100 percent in fives. Both stay inside the range of their space.
            value[size_t(c)] = space == kQuvColorSpace_RGB ? 12 * step + 3 : 5 * step;
        }
        colors.values.push_back(value);
        colors.owned.push_back(EngineTest::color(value, space));
        colors.handles.push_back(colors.owned.back().get());
    }
    return colors;
}

// RGB values already are levels, while inks are percentages that 2.55 scales to 0-255: 20 percent
// becomes 51, and 5 percent is 12.75, rounded to 13. Rounding rather than cutting off matters
// here, as the pages are compared byte for byte.
uint8_t expectedByte(double value, QuvColorSpace space)
{
    return uint8_t(std::lround(space == kQuvColorSpace_RGB ? value : value * 2.55));
}

// Brings a generator to a known state: layout, paper, orientation, margins of half a centimetre on
// every side and one percentage for both patch sides. QCOMPARE returns from this helper alone, so
// after a failure here the calling test is marked as failed but still runs on.
void setUp(QuvTestChartGeneratorRef generator, int layout, int paper, int orientation, double patchPercent)
{
    KZRStatus status = KZR_SUCCESS;
    QuvTestChartGeneratorSetInstrumentLayoutType(generator, layout, &status);
    QCOMPARE(status, KZR_SUCCESS);
    QuvTestChartGeneratorSetPaperFormat(generator, paper, &status);
    QuvTestChartGeneratorSetPaperOrientation(generator, orientation, &status);
    QuvTestChartGeneratorSetPrintMargins(generator, 0.5, 0.5, 0.5, 0.5, &status);
    QuvTestChartGeneratorSetPatchWidthPercent(generator, patchPercent, &status);
    QuvTestChartGeneratorSetPatchHeightPercent(generator, patchPercent, &status);
    QCOMPARE(status, KZR_SUCCESS);
}

// Returns what the engine returns, the number of pages written. The format is 0 for TIFF, 1 for
// PDF and 2 for EPS. When there are several pages, the path is only the stem from which the page
// names are made; see pageFileName.
int save(QuvTestChartGeneratorRef generator, const QString& path, int format, KZRStatus* status = nullptr)
{
    // Held in a local so that the handle passed on stays good until the call returns.
    EngineTest::String text = EngineTest::text(path);
    return QuvTestChartSaveBitmapFilesAs(generator, text.get(), format, status);
}

// An unreadable file gives an empty string. The manifest path made from it then names no real
// manifest, readJson returns an empty object, and the comparisons in the test fail instead of
// crashing.
QString sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// A manifest is filed under the hash of its page file's bytes, not under its name. The page must
// therefore exist and be unchanged when this is called, and two pages with the same bytes lead to
// the same manifest.
QString manifestPath(const QString& stateFolder, const QString& pageFile)
{
    return stateFolder + QStringLiteral("/quorvane-device/manifests/") + sha256(pageFile) + QStringLiteral(".json");
}

// A missing or malformed file gives an empty object, in which numbers read as 0 and arrays as
// empty. A loop over its patches would then pass without testing anything, so callers need a check
// that fails on an empty manifest.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString pageFileName(const QString& stem, const QString& suffix, int page, int pages)
{
    // One page keeps the plain name; page 2 of 3 of "chart" with ".pdf" is "chart_2_3.pdf".
    return pages == 1 ? stem + suffix : QStringLiteral("%1_%2_%3%4").arg(stem).arg(page).arg(pages).arg(suffix);
}

// A page read back as 8-bit interleaved samples.
struct PageImage {
    // An image that couldn't be read keeps these zeros, so the callers' checks of the channel
    // count or the patches catch it.
    int width = 0;
    int height = 0;
    int channels = 0;
    float resolution = 0;
    QStringList inkNames;
    // Stays -1 when nothing was read, a value that no TIFF photometric constant has.
    int photometric = -1;
    std::vector<uint8_t> pixels;

    // Finds the pixel under a point given in millimetres from the top left. The scale comes from
    // the image's own width, so one manifest serves pages rendered at any resolution: 1000 pixels
    // for 100 mm put x = 12.34 at pixel 123. It relies on square pixels and on a point that lies
    // on the page, as nothing is clipped.
    const uint8_t* at(double xMm, double yMm, double mmWidth) const
    {
        const double scale = width / mmWidth;
        const int x = int(xMm * scale);
        const int y = int(yMm * scale);
        return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(channels);
    }
};

PageImage readTiff(const QString& path)
{
    PageImage image;
    // unique_ptr calls its deleter only for a handle that isn't null, so a failed open needs no
    // closing and every return below closes an open file.
    std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"), &TIFFClose);
    if (!tiff)
        return image;
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    // The buffer and the comparisons work in bytes per sample. Other depths return an image with 0
    // channels, which fails the caller's channel check.
    if (bits != 8)
        return image;
    float resolution = 0;
    if (TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &resolution))
        image.resolution = resolution;
    char* names = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_INKNAMES, &names) && names) {
        // The tag holds the names one after another, each ended by a zero byte. The pointer moves
        // past one name and its zero at a time, and the loop expects one name per sample.
        for (int i = 0; i < samples; ++i) {
            image.inkNames.append(QString::fromUtf8(names));
            names += std::strlen(names) + 1;
        }
    }
    image.width = int(width);
    image.height = int(height);
    image.channels = samples;
    image.photometric = photometric;
    // Room for interleaved samples, width x samples bytes to a row; the reads below place row y at
    // y times that length.
    image.pixels.resize(size_t(width) * height * samples);
    // Rows are read from top to bottom, the order in which libtiff can decode compressed strips
    // without going back.
    for (uint32_t y = 0; y < height; ++y)
        TIFFReadScanline(tiff.get(), image.pixels.data() + size_t(y) * width * samples, y, 0);
    return image;
}

// Looks along the PATH. Tests that need an outside program skip themselves when it's missing, so
// its absence isn't reported as a failure of the engine.
bool haveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Checks the device values at every patch centre of a page against the chart.
void comparePatchCentres(const PageImage& image, const QJsonObject& manifest, const Colors& colors, QuvColorSpace space)
{
    // The manifest belongs to a single page file, so its "pages" array is read at entry 0. Patch
    // positions and the page width are in the same unit, which lets the image work out its scale
    // from them.
    const double pageWidth = manifest.value(QStringLiteral("pageWidth")).toDouble();
    const QJsonArray patches = manifest.value(QStringLiteral("pages")).toArray().at(0).toObject().value(QStringLiteral("patches")).toArray();
    // Without this an empty or missing manifest would let the loop below pass with nothing
    // compared.
    QVERIFY(!patches.isEmpty());
    for (const QJsonValue& value : patches) {
        const QJsonObject patch = value.toObject();
        // The index counts over the whole chart and selects the colour that was given to the
        // generator, so a patch printed in the wrong cell is found by its values.
        const int index = patch.value(QStringLiteral("index")).toInt();
        // The centre is as far from the patch's edges as possible, so rounding to pixels or soft
        // edges of a rendered page can't pick up a neighbour.
        const double x = patch.value(QStringLiteral("x")).toDouble() + patch.value(QStringLiteral("width")).toDouble() / 2;
        const double y = patch.value(QStringLiteral("y")).toDouble() + patch.value(QStringLiteral("height")).toDouble() / 2;
        const uint8_t* pixel = image.at(x, y, pageWidth);
        for (int c = 0; c < image.channels; ++c)
            QCOMPARE(int(pixel[c]), int(expectedByte(colors.values[size_t(index)][size_t(c)], space)));
    }
}

// The ink of a region of a CMYK page (black channel), cropped to its bounding box.
struct InkCrop {
    // Width and height of 0 with no ink mean that the region was blank. Otherwise ink holds width
    // x height samples, row by row.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;
};

// Finds the tight box around whatever is inked in one channel, then copies it, so crops can be
// compared wherever the text stood. The region leaves out x1 and y1, the stride counts pixels, and
// four samples per pixel are assumed. The region must lie within the image, as it isn't clipped
// here.
InkCrop cropInk(const uint8_t* pixels, int stride, int channel, int x0, int y0, int x1, int y1)
{
    // The bounds start inside out, so the first inked pixel sets all four. A blank region from 10
    // to 20 ends with left 20 and right 9, which the test after the loops takes as no ink.
    int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixels[(size_t(y) * size_t(stride) + size_t(x)) * 4 + size_t(channel)] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    InkCrop crop;
    if (right < left)
        return crop;
    crop.width = right - left + 1;
    crop.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            crop.ink.push_back(pixels[(size_t(y) * size_t(stride) + size_t(x)) * 4 + size_t(channel)]);
    return crop;
}

// How far a crop is from the text drawn alone at the same size; huge when the shapes differ in size.
long textDistance(const InkCrop& crop, const std::string& text, double pixelSize)
{
    using namespace Quartzel::Charts;
    // The same drawing routine on an empty raster gives the shape to expect. The position 20, 20
    // cancels out through cropping; the text just has to fit into 400 x 200 pixels.
    PageRaster raster(400, 200, 4, PixelValue{0, 0, 0, 0});
    drawText(raster, text, 20, 20, pixelSize, PixelValue{0, 0, 0, 255});
    const InkCrop alone = cropInk(raster.pixels().data(), raster.width(), 3, 0, 0, raster.width(), raster.height());
    // Crops of different size can't be compared pixel by pixel. The stand-off value is far above
    // any real sum, at most 400 x 200 x 255 or about 20 million. When both candidate texts differ
    // in size from the crop they tie, and the strict comparison in the tests fails.
    if (alone.width != crop.width || alone.height != crop.height)
        return 1L << 40;
    // Sums the differences in level, so soft edges that fall a little differently cost little
    // while a wrong letter costs much.
    long distance = 0;
    for (size_t i = 0; i < crop.ink.size(); ++i)
        distance += std::abs(int(crop.ink[i]) - int(alone.ink[i]));
    return distance;
}

}

// The slots build their own charts and page folders and don't depend on each other's results. What
// they have in common is the state folder below, which collects the manifests of the whole run.
class tst_QuartzelChartGenerator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_state;

private slots:
    // Qt calls this once before the other slots. Manifests then land in the temporary folder,
    // where manifestPath looks for them, and not in the state folder of the user who runs the
    // tests.
    void initTestCase()
    {
        QVERIFY(m_state.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
    }

    // Qt calls this before each test function and each of its data rows. It also puts the variable
    // back if manifestOnlyWhileTheSimulatorRuns stops while it is unset.
    void init()
    {
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
    }

    // Tests the reference itself, without the engine: a slip in expectedPlaces would otherwise
    // look like an engine error, or hide one.
    void referenceNumberingMatchesTheWrittenFixtures()
    {
        // 12 patches in up to 5 columns need 3 lines, and the 3 cells left over are one whole
        // column, so 4 columns remain and patch 3 opens the second one.
        const std::vector<Place> handHeld = expectedPlaces(0, 12, 4, 5);
        for (int line = 0; line < 3; ++line)
            for (int column = 0; column < 4; ++column)
                QVERIFY((handHeld[size_t(line + 3 * column)] == Place{1, line, column}));
        // 10 rows by 4 columns take patches 0 to 39 on page 1; the other ten fill the first column
        // of page 2.
        const std::vector<Place> reader = expectedPlaces(5, 50, 10, 4);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 10; ++row)
                QVERIFY((reader[size_t(row + 10 * column)] == Place{1, row, column}));
        for (int i = 40; i < 50; ++i)
            QVERIFY((reader[size_t(i)] == Place{2, i - 40, 0}));
    }

    void manifestNumberingIsTheProgramsNumbering_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("count");
        // Devices 7 and 8 use the layouts of 5 and 6 and follow the same numbering rule, and 9 has
        // no layout. Each device gets a small chart, one spread over pages, and one in landscape
        // with the largest patches.
        for (int device : {0, 1, 2, 3, 4, 5, 6, 10}) {
            QTest::addRow("device %d A6 small one page", device) << device << 11 << 0 << 0.0 << 37;
            QTest::addRow("device %d A6 small pages", device) << device << 11 << 0 << 0.0 << 300;
            QTest::addRow("device %d A5 landscape large pages", device) << device << 1 << 1 << 100.0 << 35;
        }
    }

    // Saves a chart, collects the place of each patch from the manifests of its pages and compares
    // the lot with expectedPlaces. The grid size comes from the engine, so this tests how the
    // patches are numbered in the grid and not how many fit.
    void manifestNumberingIsTheProgramsNumbering()
    {
        QFETCH(int, device);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(double, percent);
        QFETCH(int, count);
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, count);
        Generator generator(colors.handles);
        setUp(generator, layoutOfDevice(device), paper, orientation, percent);
        KZRStatus status = KZR_SUCCESS;
        const int pages = QuvTestChartGeneratorGetNumberOfPages(generator, &status);
        const int rows = QuvTestChartGeneratorGetNumberOfRows(generator, &status);
        const int columns = QuvTestChartGeneratorGetNumberOfColumns(generator, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvTestChartGeneratorGetStripCount(generator, &status), pages);
        // The page count has to be the least that holds the patches, which is also how
        // expectedPlaces works it out. If the two differed, the reference would be wrong for the
        // whole chart.
        QCOMPARE(pages, (count + rows * columns - 1) / (rows * columns));
        if (device == 10 && pages > 1)
            QSKIP("the all-in-one device numbers one-page charts only");

        QTemporaryDir folder;
        const QString stem = folder.path() + QStringLiteral("/chart");
        QCOMPARE(save(generator, stem + QStringLiteral(".pdf"), 1, &status), pages);
        QCOMPARE(status, KZR_SUCCESS);
        const std::vector<Place> expected = expectedPlaces(device, count, rows, columns);
        // Filled by index as the manifests are read. A patch that no page lists keeps page 0 and
        // fails the comparison at the end.
        std::vector<Place> found(static_cast<size_t>(count));
        QMap<int, double> columnLefts;
        double columnPitch = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString file = pageFileName(stem, QStringLiteral(".pdf"), page, pages);
            // Each page file has a manifest of its own. It's looked up by the page's contents, so
            // this also proves that the file was written under the expected name.
            const QJsonObject manifest = readJson(manifestPath(m_state.path(), file));
            QCOMPARE(manifest.value(QStringLiteral("layout")).toInt(), layoutOfDevice(device));
            QCOMPARE(manifest.value(QStringLiteral("page")).toInt(), page);
            for (const QJsonValue& value : manifest.value(QStringLiteral("pages")).toArray().at(0).toObject()
                                               .value(QStringLiteral("patches")).toArray()) {
                const QJsonObject patch = value.toObject();
                // The tables' columns lie 1 mm apart (their corner check
                // takes the bottom side as columns x (width + 1)); other
                // layouts put the columns edge to edge.
                const double pitch = patch.value(QStringLiteral("width")).toDouble() + (device >= 2 && device <= 4 ? 1.0 : 0.0);
                // One patch in row 0 is enough to give a column's left edge. The devices left out
                // here have no column spacing checked; their map stays empty and the loop after
                // the pages does nothing.
                if (device != 5 && device != 6 && device != 10 && patch.value(QStringLiteral("row")).toInt() == 0)
                    columnLefts[patch.value(QStringLiteral("column")).toInt()] = patch.value(QStringLiteral("x")).toDouble();
                columnPitch = pitch;
                // The index counts over the whole chart, so pages may be read in any order and
                // still fill the right entries.
                found[size_t(patch.value(QStringLiteral("index")).toInt())] = {patch.value(QStringLiteral("page")).toInt(),
                                                                              patch.value(QStringLiteral("row")).toInt(),
                                                                              patch.value(QStringLiteral("column")).toInt()};
            }
        }
        // Each column must start a whole number of pitches from the first. On a table with patches
        // 7 mm wide the pitch is 8 mm, so column 3 starts 24 mm to the right of column 0.
        for (auto column = columnLefts.cbegin(); column != columnLefts.cend(); ++column)
            QVERIFY2(qAbs(column.value() - columnLefts.first() - column.key() * columnPitch) < 1e-6,
                     qPrintable(QStringLiteral("column %1 at %2").arg(column.key()).arg(column.value())));
        for (int i = 0; i < count; ++i)
            QVERIFY2(found[size_t(i)] == expected[size_t(i)],
                     qPrintable(QStringLiteral("patch %1: engine %2/%3/%4, program %5/%6/%7")
                                    .arg(i)
                                    .arg(found[size_t(i)].page).arg(found[size_t(i)].row).arg(found[size_t(i)].column)
                                    .arg(expected[size_t(i)].page).arg(expected[size_t(i)].row).arg(expected[size_t(i)].column)));
    }

    // A percentage moves a size along the straight line between the layout's limits: with limits
    // of 0.6 and 2.6, 37.5 percent gives 0.6 + 37.5 x 2 / 100 = 1.35.
    void absoluteSizesFollowThePercentLinearly()
    {
        const Colors colors = deviceColors(kQuvColorSpace_RGB, 3, 20);
        Generator generator(colors.handles);
        for (int layout : {3, 6, 9}) {
            setUp(generator, layout, 2, 0, 0);
            KZRStatus status = KZR_SUCCESS;
            // The size limits are read once for each layout, at 0 percent, and then serve for all
            // percentages, so they must not move with the size that is set.
            const double minimum = QuvTestChartGeneratorGetMinimumPatchWidth(generator, &status);
            const double maximum = QuvTestChartGeneratorGetMaximumPatchWidth(generator, &status);
            const double minimumHeight = QuvTestChartGeneratorGetMinimumPatchHeight(generator, &status);
            const double maximumHeight = QuvTestChartGeneratorGetMaximumPatchHeight(generator, &status);
            QVERIFY(maximum > minimum && maximumHeight > minimumHeight);
            for (double percent : {0.0, 37.5, 100.0}) {
                QuvTestChartGeneratorSetPatchWidthPercent(generator, percent, &status);
                QuvTestChartGeneratorSetPatchHeightPercent(generator, percent, &status);
                // The header edge takes a whole percentage, so 37.5 is passed as 37, and the
                // expected value below has to use the same cut-off number.
                QuvChartGeneratorSetHeaderEdgePercent(generator, int(percent), &status);
                QCOMPARE(status, KZR_SUCCESS);
                QCOMPARE(QuvTestChartGeneratorGetPatchWidthPercent(generator, &status), percent);
                QVERIFY(qFuzzyCompare(QuvTestChartGeneratorGetPatchWidthAbsolute(generator, &status),
                                      minimum + percent * (maximum - minimum) / 100));
                QVERIFY(qFuzzyCompare(QuvTestChartGeneratorGetPatchHeightAbsolute(generator, &status),
                                      minimumHeight + percent * (maximumHeight - minimumHeight) / 100));
                // The limits of the edge are read anew at each percentage, after the patch size
                // has been set, so that the expected value fits the state the generator is in.
                const double edgeMinimum = QuvTestChartGeneratorGetMinimumHeaderEdge(generator, &status);
                const double edgeMaximum = QuvTestChartGeneratorGetMaximumHeaderEdge(generator, &status);
                QVERIFY(qFuzzyCompare(QuvTestChartGeneratorGetHeaderEdgeAbsolute(generator, &status),
                                      edgeMinimum + int(percent) * (edgeMaximum - edgeMinimum) / 100));
                QCOMPARE(status, KZR_SUCCESS);
            }
        }
    }

    // The hand-held strips start at the height the second-generation
    // hand-held reads reliably (8 mm), on its own layout and on the legacy
    // one; the other layouts start at 6 mm.
    void smallestPatchHeightPerLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("minimumCm");
        QTest::newRow("hand-held") << 3 << 0.8;
        QTest::newRow("second-generation hand-held") << 4 << 0.8;
        QTest::newRow("scanning table") << 6 << 0.6;
        QTest::newRow("scanning table, dual scan") << 7 << 0.6;
        QTest::newRow("compatibility mode") << 2 << 0.6;
        QTest::newRow("chart reader") << 9 << 0.6;
    }
    void smallestPatchHeightPerLayout()
    {
        QFETCH(int, layout);
        QFETCH(double, minimumCm);
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 30);
        Generator generator(colors.handles);
        // The smallest height belongs to the layout and must be the same in portrait and
        // landscape.
        for (int orientation : {0, 1}) {
            setUp(generator, layout, 2, orientation, 0);
            KZRStatus status = KZR_SUCCESS;
            QVERIFY(qFuzzyCompare(QuvTestChartGeneratorGetMinimumPatchHeight(generator, &status), minimumCm));
            QVERIFY(QuvTestChartGeneratorGetMaximumPatchHeight(generator, &status) > minimumCm);
            // setUp asked for 0 percent, so the size in force must be the minimum itself.
            QVERIFY(qFuzzyCompare(QuvTestChartGeneratorGetPatchHeightAbsolute(generator, &status), minimumCm));
            QCOMPARE(status, KZR_SUCCESS);
        }
    }

    void paperAndMarginsAreReportedInCentimetres()
    {
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 10);
        Generator generator(colors.handles);
        KZRStatus status = KZR_SUCCESS;
        // This format is 21.59 x 27.94 cm upright. Orientation 1 swaps the sides, so the reported
        // width is the longer one.
        QuvTestChartGeneratorSetPaperFormat(generator, 24, &status);
        QuvTestChartGeneratorSetPaperOrientation(generator, 1, &status);
        // Top, bottom, left, right. The four values differ so that a mix-up shows: the width loses
        // 0.7 + 0.3 = 1.0 and the height 1.0 + 0.5 = 1.5.
        QuvTestChartGeneratorSetPrintMargins(generator, 1.0, 0.5, 0.7, 0.3, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvTestChartGeneratorGetPaperWidth(generator, &status), 27.94);
        QCOMPARE(QuvTestChartGeneratorGetPaperHeight(generator, &status), 21.59);
        QVERIFY(qFuzzyCompare(QuvTestChartGeneratorGetPrintableWidth(generator, &status), 27.94 - 1.0));
        QVERIFY(qFuzzyCompare(QuvTestChartGeneratorGetPrintableHeight(generator, &status), 21.59 - 1.5));
        QCOMPARE(QuvTestChartGeneratorGetPaperOrientation(generator, &status), 1);
        QCOMPARE(QuvTestChartGeneratorGetDimensionUnit(generator, &status), 0);
        double top = 0, bottom = 0, left = 0, right = 0;
        QuvTestChartGeneratorGetPrintMargins(generator, &top, &bottom, &left, &right, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(qFuzzyCompare(top, 1.0) && qFuzzyCompare(bottom, 0.5) && qFuzzyCompare(left, 0.7) && qFuzzyCompare(right, 0.3));
        // Custom dimensions are given upright, and the orientation set before still applies, so
        // the 29.7 comes back as the width. Setting them also changes the reported unit from 0 to
        // 1.
        QuvTestChartGeneratorSetPageDimensions(generator, 21.0, 29.7, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvTestChartGeneratorGetPaperWidth(generator, &status), 29.7);
        QCOMPARE(QuvTestChartGeneratorGetDimensionUnit(generator, &status), 1);
    }

    void pagesCarryTheExactDeviceValues_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("format");
        QTest::newRow("RGB TIFF") << 5 << 3 << 0;
        QTest::newRow("CMYK TIFF") << 9 << 4 << 0;
        QTest::newRow("six inks TIFF") << 14 << 6 << 0;
        QTest::newRow("RGB PDF") << 5 << 3 << 1;
        QTest::newRow("CMYK PDF") << 9 << 4 << 1;
        QTest::newRow("RGB EPS") << 5 << 3 << 2;
        QTest::newRow("CMYK EPS") << 9 << 4 << 2;
    }

    // Saves one page, turns it into a TIFF whatever its format, and compares the samples at the
    // patch centres with the colours that went in. Any colour conversion or resampling on the way
    // would change these bytes.
    void pagesCarryTheExactDeviceValues()
    {
        QFETCH(int, space);
        QFETCH(int, channels);
        QFETCH(int, format);
        if (format == 1 && !haveTool("pdfimages"))
            QSKIP("pdfimages (poppler-utils) is not installed");
        if (format == 2 && !haveTool("gs"))
            QSKIP("Ghostscript is not installed");
        const Colors colors = deviceColors(space, channels, 30);
        Generator generator(colors.handles);
        // A moderate patch size keeps the 30 patches on one page, which the check of the saved
        // page count relies on.
        setUp(generator, 6, 11, 0, 40);
        KZRStatus status = KZR_SUCCESS;
        // Beyond the four process inks the generator needs a name and an L*a*b* colour for each
        // extra one, in channel order. The names are checked again in the TIFF below.
        if (channels == 6) {
            EngineTest::String orange = EngineTest::text(QStringLiteral("Orange")), green = EngineTest::text(QStringLiteral("Green"));
            EngineTest::Color orangeLab = EngineTest::color({65, 55, 85}, 1), greenLab = EngineTest::color({55, -70, 25}, 1);
            const QuvUniStringRef names[2] = {orange.get(), green.get()};
            const QuvColorRef labs[2] = {orangeLab.get(), greenLab.get()};
            QuvChartGenerationSetNChannelsColorValues(generator, names, labs, 2, &status);
            QCOMPARE(status, KZR_SUCCESS);
        }
        QTemporaryDir folder;
        const QString suffix = QStringList{QStringLiteral(".tif"), QStringLiteral(".pdf"), QStringLiteral(".eps")}[format];
        const QString file = folder.path() + QStringLiteral("/page") + suffix;
        QCOMPARE(save(generator, file, format, &status), 1);
        QCOMPARE(status, KZR_SUCCESS);
        const QJsonObject manifest = readJson(manifestPath(m_state.path(), file));
        QCOMPARE(manifest.value(QStringLiteral("channels")).toInt(), channels);

        QString tiff = file;
        // pdfimages takes the embedded picture out as it is stored, without rendering the page, so
        // the bytes compared are those the engine wrote. With this prefix the first picture is
        // image-000.tif.
        if (format == 1) {
            QProcess tool;
            tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-tiff"), file, folder.path() + QStringLiteral("/image")});
            QVERIFY(tool.waitForFinished(30000) && tool.exitCode() == 0);
            tiff = folder.path() + QStringLiteral("/image-000.tif");
        } else if (format == 2) {
            // Ghostscript has to render an EPS. The output device is chosen for the channel count,
            // so RGB stays RGB and CMYK stays CMYK, and -dEPSCrop cuts the result to the page so
            // that the manifest's positions fit. At 100 dpi the image is smaller, which
            // PageImage::at allows for.
            QProcess tool;
            tool.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                              QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"),
                                              QStringLiteral("-r100"),
                                              channels == 3 ? QStringLiteral("-sDEVICE=tiff24nc") : QStringLiteral("-sDEVICE=tiff32nc"),
                                              QStringLiteral("-sOutputFile=") + folder.path() + QStringLiteral("/rendered.tif"), file});
            QVERIFY(tool.waitForFinished(60000) && tool.exitCode() == 0);
            tiff = folder.path() + QStringLiteral("/rendered.tif");
        }
        const PageImage image = readTiff(tiff);
        QCOMPARE(image.channels, channels);
        // These tags are the engine's own only in a TIFF it wrote itself; the converted files
        // carry those of the tool.
        if (format == 0) {
            QCOMPARE(image.resolution, 300.0f);
            QCOMPARE(image.photometric, channels == 3 ? int(PHOTOMETRIC_RGB) : int(PHOTOMETRIC_SEPARATED));
            if (channels == 6)
                QCOMPARE(image.inkNames, (QStringList{QStringLiteral("Cyan"), QStringLiteral("Magenta"), QStringLiteral("Yellow"),
                                                      QStringLiteral("Black"), QStringLiteral("Orange"), QStringLiteral("Green")}));
        }
        comparePatchCentres(image, manifest, colors, space);
    }

    // Masks out the patches and looks at what is left of the page: text, labels and bar code must
    // use the fourth channel alone, with none of the other three inks anywhere.
    void textOnCmykPagesIsBlackInkOnly()
    {
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 12);
        Generator generator(colors.handles);
        setUp(generator, 3, 11, 0, 50);
        KZRStatus status = KZR_SUCCESS;
        EngineTest::String name = EngineTest::text(QStringLiteral("Proof of ink"));
        EngineTest::String format = EngineTest::text(QStringLiteral("Page %d of %d; Size: %.3lg x %.3lg %s"));
        QuvTestChartGeneratorSetTestChartName(generator, name.get(), &status);
        QuvTestChartGeneratorSetInfoFormat(generator, format.get(), &status);
        QuvTestChartGeneratorSetDSCABarcode(generator, true, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QTemporaryDir folder;
        const QString file = folder.path() + QStringLiteral("/text.tif");
        QCOMPARE(save(generator, file, 0), 1);
        const PageImage image = readTiff(file);
        const QJsonObject manifest = readJson(manifestPath(m_state.path(), file));
        const double scale = image.width / manifest.value(QStringLiteral("pageWidth")).toDouble();
        // One flag per pixel, set where a patch lies according to the manifest.
        std::vector<bool> inPatch(size_t(image.width) * size_t(image.height), false);
        for (const QJsonValue& value : manifest.value(QStringLiteral("pages")).toArray().at(0).toObject().value(QStringLiteral("patches")).toArray()) {
            const QJsonObject patch = value.toObject();
            // The mask is a pixel wider on every side, so that rounding from millimetres can't
            // leave a coloured patch edge outside it and have it counted as coloured text.
            const int x0 = int(patch.value(QStringLiteral("x")).toDouble() * scale) - 1;
            const int y0 = int(patch.value(QStringLiteral("y")).toDouble() * scale) - 1;
            const int x1 = int((patch.value(QStringLiteral("x")).toDouble() + patch.value(QStringLiteral("width")).toDouble()) * scale) + 1;
            const int y1 = int((patch.value(QStringLiteral("y")).toDouble() + patch.value(QStringLiteral("height")).toDouble()) * scale) + 1;
            // Clipped to the image, because the widened box of a patch near the border could reach
            // beyond it.
            for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
                    inPatch[size_t(y) * size_t(image.width) + size_t(x)] = true;
        }
        long inked = 0;
        long coloured = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (inPatch[size_t(y) * size_t(image.width) + size_t(x)])
                    continue;
                const uint8_t* pixel = image.pixels.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
                // A pixel counts once, however many of the three inks it has.
                coloured += pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0;
                inked += pixel[3] > 0;
            }
        }
        QCOMPARE(coloured, 0L);
        // The sum of coloured pixels would be 0 on a blank page too, so this makes sure that there
        // was text to judge.
        QVERIFY(inked > 1000); // title, information line, labels and the bar code are there
    }

    // Columns are lettered and rows numbered, so that a patch read off the sheet
    // ("B1", "A10") has the name the measurement files give it.
    void labelsNameColumnsByLetterAndRowsByNumber()
    {
        using Quartzel::Charts::textFontAvailable;
        // The expected shapes are drawn with this font; without it there is nothing to compare the
        // labels with.
        if (!textFontAvailable())
            QSKIP("DejaVu Sans is not installed");
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 120);
        Generator generator(colors.handles);
        setUp(generator, 6, 11, 0, 0);
        QTemporaryDir folder;
        const int pages = save(generator, folder.path() + QStringLiteral("/labels.tif"), 0);
        QVERIFY(pages >= 1);
        const QString file = pageFileName(folder.path() + QStringLiteral("/labels"), QStringLiteral(".tif"), 1, pages);
        const PageImage image = readTiff(file);
        QCOMPARE(image.channels, 4);
        const QJsonObject manifest = readJson(manifestPath(m_state.path(), file));
        const double scale = image.width / manifest.value(QStringLiteral("pageWidth")).toDouble();
        // QMap keeps its keys sorted, so first() is the leftmost column and, within it, the
        // topmost patch, whatever order the manifest has. It relies on the patches of a column
        // having exactly the same x.
        QMap<double, QMap<double, QJsonObject>> byColumn; // x, then y
        for (const QJsonValue& value : manifest.value(QStringLiteral("pages")).toArray().at(0).toObject().value(QStringLiteral("patches")).toArray()) {
            const QJsonObject patch = value.toObject();
            byColumn[patch.value(QStringLiteral("x")).toDouble()][patch.value(QStringLiteral("y")).toDouble()] = patch;
        }
        QVERIFY(byColumn.size() >= 2);
        // The label "10" is looked for beside the tenth row, so the first column must reach that
        // far.
        QVERIFY(byColumn.first().size() >= 10);
        // Labels are 2.6 mm high, turned into pixels of this image; at 300 dpi that is about 30.7.
        // Text drawn at another size would have a different outline and count as a mismatch.
        const double em = 2.6 * scale;
        auto mm = [&](const QJsonObject& patch, const char* key) { return patch.value(QLatin1String(key)).toDouble(); };
        auto px = [&](double value) { return int(std::lround(value * scale)); };
        // Above a column's first patch.
        auto columnLabel = [&](const QJsonObject& patch) {
            // A strip 3.8 mm high above the patch and as wide as it. It ends a pixel short of the
            // patch, whose own black ink would otherwise be cropped as part of the label.
            return cropInk(image.pixels.data(), image.width, 3, px(mm(patch, "x")), px(mm(patch, "y") - 3.8),
                           px(mm(patch, "x") + mm(patch, "width")), px(mm(patch, "y")) - 1);
        };
        // Left of a row's first patch.
        auto rowLabel = [&](const QJsonObject& patch) {
            // The same idea to the left: 6 mm wide, as high as the patch, and a pixel short of its
            // edge.
            return cropInk(image.pixels.data(), image.width, 3, px(mm(patch, "x") - 6.0), px(mm(patch, "y")),
                           px(mm(patch, "x")) - 1, px(mm(patch, "y") + mm(patch, "height")));
        };
        const QJsonObject first = byColumn.first().first();
        const QJsonObject secondColumn = (byColumn.begin() + 1).value().first();
        const QJsonObject tenthRow = (byColumn.first().begin() + 9).value();
        // Each crop is set against the right label and the one it would have if letters and
        // numbers changed places: J is the tenth letter, so it stands against "10".
        const struct {
            InkCrop crop;
            std::string label;
            std::string other;
        } cases[] = {
            {columnLabel(first), "A", "1"},
            {columnLabel(secondColumn), "B", "2"},
            {rowLabel(first), "1", "A"},
            {rowLabel(tenthRow), "10", "J"},
        };
        for (const auto& place : cases) {
            QVERIFY2(!place.crop.ink.empty(), place.label.c_str());
            // The right text has to be the nearer one, not an exact match, as the label may fall
            // on the pixels a little differently from the sample.
            QVERIFY2(textDistance(place.crop, place.label, em) < textDistance(place.crop, place.other, em),
                     place.label.c_str());
        }
    }

    // These are the devices whose reference numbering carries its lines on from page to page.
    void rowLabelsRunOnAcrossPages_data()
    {
        QTest::addColumn<int>("device");
        QTest::addRow("hand-held") << 0;
        QTest::addRow("second-generation hand-held") << 1;
        QTest::addRow("scanning table") << 2;
    }

    // The measure pages name a row of page p as (p - 1) x the rows of a
    // page + its row: the sheet's labels count on in the same way.
    void rowLabelsRunOnAcrossPages()
    {
        using Quartzel::Charts::textFontAvailable;
        if (!textFontAvailable())
            QSKIP("DejaVu Sans is not installed");
        QFETCH(int, device);
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 300);
        Generator generator(colors.handles);
        setUp(generator, layoutOfDevice(device), 11, 0, 0);
        QTemporaryDir folder;
        const int pages = save(generator, folder.path() + QStringLiteral("/rows.tif"), 0);
        // There must be a second page, since its first label is what is tested.
        QVERIFY(pages >= 2);
        const auto rowsOf = [](const QJsonObject& manifest) {
            // Collects the patches of the leftmost column, sorted from top to bottom, so the size
            // of the map is the number of rows on the page and its first entry is the top row.
            QMap<double, QJsonObject> firstColumn; // y of the leftmost patches
            double left = 1e9;
            const QJsonArray patches = manifest.value(QStringLiteral("pages")).toArray().at(0).toObject().value(QStringLiteral("patches")).toArray();
            for (const QJsonValue& value : patches)
                left = std::min(left, value.toObject().value(QStringLiteral("x")).toDouble());
            for (const QJsonValue& value : patches) {
                const QJsonObject patch = value.toObject();
                // Positions are compared with a tolerance of 0.01 mm, far less than a patch is
                // wide, so a small difference in the stored numbers doesn't lose a row.
                if (std::abs(patch.value(QStringLiteral("x")).toDouble() - left) < 0.01)
                    firstColumn[patch.value(QStringLiteral("y")).toDouble()] = patch;
            }
            return firstColumn;
        };
        const QString firstFile = pageFileName(folder.path() + QStringLiteral("/rows"), QStringLiteral(".tif"), 1, pages);
        const QString secondFile = pageFileName(folder.path() + QStringLiteral("/rows"), QStringLiteral(".tif"), 2, pages);
        const int rowsOnFirst = rowsOf(readJson(manifestPath(m_state.path(), firstFile))).size();
        const QJsonObject secondManifest = readJson(manifestPath(m_state.path(), secondFile));
        const QMap<double, QJsonObject> secondRows = rowsOf(secondManifest);
        QVERIFY(rowsOnFirst >= 2);
        QVERIFY(!secondRows.isEmpty());
        const PageImage image = readTiff(secondFile);
        const double scale = image.width / secondManifest.value(QStringLiteral("pageWidth")).toDouble();
        const double em = 2.6 * scale;
        auto mm = [](const QJsonObject& patch, const char* key) { return patch.value(QLatin1String(key)).toDouble(); };
        auto px = [&](double value) { return int(std::lround(value * scale)); };
        const QJsonObject first = secondRows.first();
        // The label stands left of the row, past the lead-in the hand-held needs.
        const InkCrop label = cropInk(image.pixels.data(), image.width, 3, std::max(0, px(mm(first, "x") - 25.0)), px(mm(first, "y")),
                                      px(mm(first, "x")) - 1, px(mm(first, "y") + mm(first, "height")));
        QVERIFY(!label.ink.empty());
        // With 14 rows on page 1, the top row of page 2 must read "15". It is set against "1",
        // which would stand there if the count began again on each page.
        const std::string runOn = std::to_string(rowsOnFirst + 1);
        QVERIFY2(textDistance(label, runOn, em) < textDistance(label, "1", em), runOn.c_str());
    }

    void barcodeCarriesPageAndNormalisedName()
    {
        if (!haveTool("zbarimg"))
            QSKIP("zbarimg (zbar-tools) is not installed");
        const Colors colors = deviceColors(kQuvColorSpace_RGB, 3, 200);
        Generator generator(colors.handles);
        setUp(generator, 9, 11, 0, 0);
        KZRStatus status = KZR_SUCCESS;
        EngineTest::String name = EngineTest::text(QStringLiteral("my_chart 2.b-é"));
        QuvTestChartGeneratorSetTestChartName(generator, name.get(), &status);
        QuvTestChartGeneratorSetDSCABarcode(generator, true, &status);
        QuvTestChartGeneratorSetDSCATightMargins(generator, true, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QTemporaryDir folder;
        const int pages = save(generator, folder.path() + QStringLiteral("/code.tif"), 0, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(pages >= 2);
        // The first and the last page are enough to show that the number in the code follows the
        // page.
        for (int page : {1, pages}) {
            const QString file = pageFileName(folder.path() + QStringLiteral("/code"), QStringLiteral(".tif"), page, pages);
            QProcess tool;
            // With --raw the tool prints the bare contents without the type of the code; the trim
            // below takes off the line end.
            tool.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
            QVERIFY(tool.waitForFinished(30000));
            // Letters become capitals, and characters the code doesn't take become asterisks: the
            // underscore gives one and the accented letter two, the number of its bytes in UTF-8.
            // The space, the full stop and the hyphen stay.
            const QString expected = QStringLiteral("%1 MY*CHART 2.B-**").arg(page);
            QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), expected);
            QCOMPARE(readJson(manifestPath(m_state.path(), file)).value(QStringLiteral("barcode")).toString(), expected);
        }
    }

    // Reads the geometry the engine reports for the reader and measures the same distances on the
    // saved page, so the reported numbers can't drift away from what is printed.
    void readerGeometryMatchesThePixels()
    {
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 60);
        Generator generator(colors.handles);
        setUp(generator, 9, 2, 0, 20);
        KZRStatus status = KZR_SUCCESS;
        QuvNameValueMapRef map = QuvChartGenerationGetOstrelTestChartInfo(generator, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Reads one entry of the map as a number. The value handle belongs to the caller and is
        // released here once the number is taken; text that isn't a number would give 0. The map
        // has to live until the last use.
        auto value = [map](const char* key) {
            EngineTest::String name = EngineTest::text(QString::fromLatin1(key));
            QuvUniStringRef text = QuvNameValueMapGetValue(map, name.get(), nullptr);
            const double number = EngineTest::toQString(text).toDouble();
            QuvUniStringRelease(text);
            return number;
        };
        const double barTop = value("DistancePaperEdgeToBar"), barHeight = value("BarSizeY"), barWidth = value("BarSizeX");
        const double markers = value("MarkerDistance"), toFirstLine = value("DistanceBarToFirstLine");
        const double patchWidth = value("PatchSizeX"), patchHeight = value("PatchSizeY");
        // The parts must fit together before they are measured: a bar of 160 mm means markers 174
        // mm apart and a chart 188 mm wide.
        QCOMPARE(value("NumberOfColumns") * patchWidth, barWidth);
        QCOMPARE(value("ChartSizeX"), barWidth + 28);
        QCOMPARE(markers, barWidth + 14);
        QCOMPARE(value("MarkerPatchDistance"), 10.5);
        QuvNameValueMapRelease(map);

        QTemporaryDir folder;
        const QString file = folder.path() + QStringLiteral("/reader.tif");
        QCOMPARE(save(generator, file, 0), 1);
        const PageImage image = readTiff(file);
        // Size of a pixel at 300 dpi, about 0.085 mm. The tolerance of 0.2 mm used below is a
        // little over two pixels.
        const double mm = 25.4 / 300.0;
        // Full black only, so a soft edge doesn't count as part of a bar or marker.
        auto black = [&](int x, int y) { return image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] == 255; };
        // Bar: the black run down the page's centre line below the header, and across at its middle.
        const int centre = image.width / 2;
        // The search starts 30 mm down the page so that text in the header can't be taken for the
        // bar.
        int top = int(30 / mm);
        while (!black(centre, top))
            ++top;
        // Ends on the first row below the bar, so bottom - top is the bar's height without adding
        // 1.
        int bottom = top;
        while (black(centre, bottom))
            ++bottom;
        QVERIFY(std::abs(top * mm - barTop) <= 0.2);
        QVERIFY(std::abs((bottom - top) * mm - barHeight) <= 0.2);
        const int middle = (top + bottom) / 2;
        std::vector<std::pair<int, int>> runs; // black runs along the bar's middle line
        // Goes along the row and opens a new run when the black pixel doesn't follow on from the
        // last run, otherwise lengthens it. Both ends of a run belong to it, so its width is
        // second + 1 - first.
        for (int x = 0; x < image.width; ++x) {
            if (black(x, middle) && (runs.empty() || runs.back().second != x - 1))
                runs.push_back({x, x});
            else if (black(x, middle))
                runs.back().second = x;
        }
        QCOMPARE(int(runs.size()), 3); // marker, bar, marker
        QVERIFY(std::abs((runs[1].second + 1 - runs[1].first) * mm - barWidth) <= 0.2);
        // The middle of a run from pixel 100 to 109 is (100 + 109 + 1) / 2 = 105, halfway across
        // its ten pixels.
        const double leftMarker = (runs[0].first + runs[0].second + 1) / 2.0 * mm;
        const double rightMarker = (runs[2].first + runs[2].second + 1) / 2.0 * mm;
        QVERIFY(std::abs(rightMarker - leftMarker - markers) <= 0.2);
        // First line: the first patch's top edge below the bar, just inside its left edge (clear of the
        // column number above the patch's centre).
        const int patchColumn = runs[1].first + 3;
        // Blank paper has no ink in any channel. The first patch is 0, 65, 25 and 90 percent, so
        // its top edge ends the blank stretch below the bar.
        auto paper = [&](int y) {
            const uint8_t* pixel = image.pixels.data() + (size_t(y) * size_t(image.width) + size_t(patchColumn)) * 4;
            return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 0;
        };
        int firstLine = bottom;
        while (paper(firstLine))
            ++firstLine;
        // The reported distance runs to the middle of the first line of patches, so half a patch
        // is added to the gap: 10 mm of gap and patches 8 mm high make 14.
        QVERIFY(std::abs((firstLine - bottom) * mm + patchHeight / 2 - toFirstLine) <= 0.2);
    }

    void pageFilesAreNamedPerPage()
    {
        const Colors colors = deviceColors(kQuvColorSpace_RGB, 3, 60);
        Generator generator(colors.handles);
        setUp(generator, 3, 11, 0, 100);
        KZRStatus status = KZR_SUCCESS;
        const int pages = QuvTestChartGeneratorGetNumberOfPages(generator, &status);
        QVERIFY(pages >= 2);
        QTemporaryDir folder;
        // The name has a dot of its own, so the page numbers must go before the last suffix and
        // not after "my".
        QCOMPARE(save(generator, folder.path() + QStringLiteral("/my.chart.tif"), 0, &status), pages);
        QStringList expected;
        for (int page = 1; page <= pages; ++page)
            expected << QStringLiteral("my.chart_%1_%2.tif").arg(page).arg(pages);
        // The folder is listed by name, which matches the order of the pages as long as the page
        // count has one digit. It also shows that nothing else was left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);

        // Three patches fit one page, and the file then keeps the name it was given, without
        // numbers.
        const Colors few = deviceColors(kQuvColorSpace_RGB, 3, 3);
        Generator single(few.handles);
        setUp(single, 3, 11, 0, 100);
        QTemporaryDir other;
        QCOMPARE(save(single, other.path() + QStringLiteral("/one.pdf"), 1, &status), 1);
        QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList{QStringLiteral("one.pdf")});
    }

    // A page name of 255 bytes (legal) saves, and saves again, in each format.
    void longPageNamesSaveAgain_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("TIFF") << 0 << QStringLiteral(".tif");
        QTest::newRow("PDF") << 1 << QStringLiteral(".pdf");
        QTest::newRow("EPS") << 2 << QStringLiteral(".eps");
    }
    void longPageNamesSaveAgain()
    {
        QFETCH(int, format);
        QFETCH(QString, suffix);
        const Colors few = deviceColors(kQuvColorSpace_RGB, 3, 3);
        Generator single(few.handles);
        setUp(single, 3, 11, 0, 100);
        QTemporaryDir folder;
        // The stem fills up what the suffix leaves: 251 letters and ".tif" are 255 bytes, so there
        // is no room to add anything to the name on the way.
        const QString name = QString(255 - suffix.size(), QLatin1Char('c')) + suffix;
        KZRStatus status = KZR_SUCCESS;
        QCOMPARE(save(single, folder.filePath(name), format, &status), 1);
        // The second save meets the file of the first and has to replace it.
        QCOMPARE(save(single, folder.filePath(name), format, &status), 1);
        QCOMPARE(status, KZR_SUCCESS);
        // Hidden files are listed too, so a temporary file left behind would show.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // Saves the same chart with the variable unset and then set, and looks for the manifest after
    // each. The second half also fixes what a manifest contains.
    void manifestOnlyWhileTheSimulatorRuns()
    {
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 8);
        Generator generator(colors.handles);
        setUp(generator, 3, 11, 0, 50);
        QTemporaryDir folder;
        const QString file = folder.path() + QStringLiteral("/quiet.tif");
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        QCOMPARE(save(generator, file, 0), 1);
        // Manifests of the whole run share one folder and are found by page contents, so this
        // holds only if no earlier test has saved a page with the same bytes while the simulator
        // was on.
        QVERIFY(!QFile::exists(manifestPath(m_state.path(), file)));
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        // Removed so that the page looked at next surely comes from the second save.
        QFile::remove(file);
        QCOMPARE(save(generator, file, 0), 1);
        const QString manifest = manifestPath(m_state.path(), file);
        QVERIFY(QFile::exists(manifest));
        // The manifest goes to the state folder; beside the page there must be nothing new.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("quiet.tif")});
        // Places, numbering and text; no device values anywhere.
        const QJsonObject json = readJson(manifest);
        for (const char* key : {"layout", "device", "page", "pageCount", "pageWidth", "pageHeight", "resolution", "channels",
                                "inkNames", "barcode", "pages"})
            QVERIFY2(json.contains(QLatin1String(key)), key);
        // The page file by its absolute path, so that an edited page is found again.
        QCOMPARE(json.value(QStringLiteral("pageFile")).toString(), QFileInfo(file).canonicalFilePath());
        const QJsonObject patch = json.value(QStringLiteral("pages")).toArray().at(0).toObject()
                                      .value(QStringLiteral("patches")).toArray().at(0).toObject();
        // keys() returns the names in alphabetical order, so the list is in that order too.
        // Comparing the whole list makes an added entry fail, for instance one that gave away a
        // patch's colour.
        QCOMPARE(patch.keys(), (QStringList{QStringLiteral("column"), QStringLiteral("height"), QStringLiteral("index"),
                                           QStringLiteral("page"), QStringLiteral("row"), QStringLiteral("width"),
                                           QStringLiteral("x"), QStringLiteral("y")}));
    }

    void previewBitmapHasTheRequestedSize()
    {
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 40);
        Generator generator(colors.handles);
        setUp(generator, 6, 2, 0, 50);
        KZRStatus status = KZR_SUCCESS;
        // Pages count from 1 here as well.
        QuvBitmapRef bitmap = QuvTestChartHBITMAPCreate(generator, 1, 300, 424, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(bitmap);
        QCOMPARE(bitmap->width, 300);
        QCOMPARE(bitmap->height, 424);
        // Four bytes for each of the 300 pixels, with no padding at the end of a row.
        QCOMPARE(bitmap->stride, 1200);
        // The fourth byte of the first pixel is its alpha, and 255 means opaque.
        QCOMPARE(int(bitmap->rgba[3]), 255);
        QuvTestChartHBITMAPRelease(bitmap);
        QuvTestChartHBITMAPRelease(bitmap); // a second release is refused quietly
    }

    // Previews kept by an object with static storage (a chart wrapper in a
    // function-local static) are released while the program exits, after
    // the engine's own statics are destroyed: the program runs this case
    // again in a child that keeps previews until it exits.
    void previewsReleasedWhileTheProgramExits()
    {
        // The child process takes this branch: it fills the static object and returns, and the
        // real test happens when its destructor runs at exit. A crash there can't be caught from
        // inside, so the parent judges it by how the child ended.
        if (qEnvironmentVariableIsSet("PALIMOR_KEEP_PREVIEWS_UNTIL_EXIT")) {
            struct KeptUntilExit {
                std::unique_ptr<Generator> generator;
                std::vector<QuvBitmapRef> previews;
                // The body of a destructor runs before the members are destroyed, so the previews
                // are released while their generator still exists.
                ~KeptUntilExit()
                {
                    for (QuvBitmapRef preview : previews)
                        QuvTestChartHBITMAPRelease(preview);
                }
            };
            // Constructed before the engine hands out its first preview.
            static KeptUntilExit kept;
            const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 40);
            kept.generator = std::make_unique<Generator>(colors.handles);
            setUp(*kept.generator, 6, 2, 0, 50);
            for (int i = 0; i < 64; ++i) {
                KZRStatus status = KZR_SUCCESS;
                kept.previews.push_back(QuvTestChartHBITMAPCreate(*kept.generator, 1, 8, 8, &status));
                QCOMPARE(status, KZR_SUCCESS);
            }
            return;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without this variable the child would take the parent's path and start a child of its
        // own, and so on.
        environment.insert(QStringLiteral("PALIMOR_KEEP_PREVIEWS_UNTIL_EXIT"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // Passes the child's error output through, so that its messages appear in the log of this
        // run.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The argument is the name of this function, so Qt Test runs just this one, with
        // initTestCase and init before it.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("previewsReleasedWhileTheProgramExits")});
        QVERIFY(child.waitForFinished(30000));
        // A crash during exit shows here. The exit code below covers the rest: Qt Test returns the
        // number of failures, so 0 also says that the previews were made.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    void refusesBadInput_data()
    {
        // The number selects a case of the switch in refusesBadInput, so a new row needs a case
        // there with the same number.
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("expected");
        QTest::newRow("page 0") << 0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("page beyond") << 1 << int(KZR_BAD_PARAMETER);
        QTest::newRow("width 0") << 2 << int(KZR_BAD_PARAMETER);
        QTest::newRow("absurd size") << 3 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("unknown paper") << 4 << int(KZR_BAD_PARAMETER);
        QTest::newRow("margins beyond the page") << 5 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("percent above 100") << 6 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("percent below 0") << 7 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("unknown layout") << 8 << int(KZR_BAD_PARAMETER);
        QTest::newRow("missing folder") << 9 << int(KZR_FILE_CREATE_ERROR);
        QTest::newRow("unknown format") << 10 << int(KZR_BAD_PARAMETER);
        QTest::newRow("ink names on a CMYK chart") << 11 << int(KZR_BAD_PARAMETER);
        QTest::newRow("gamut marks of another count") << 12 << int(KZR_BAD_PARAMETER);
        QTest::newRow("unsafe information template") << 13 << int(KZR_BAD_PARAMETER);
        QTest::newRow("custom page too small") << 14 << int(KZR_OUT_OF_RANGE);
        // A null handle and a live handle of another kind have different status codes, hence the
        // two rows.
        QTest::newRow("null generator") << 15 << int(KZR_INVALID_HANDLE);
        QTest::newRow("handle of another kind") << 16 << int(KZR_HANDLE_NOT_VALID);
    }

    // Makes one bad call on a working generator, then checks three things: the status, that
    // neither a bitmap nor a file came out of it, and that the generator can still be used.
    void refusesBadInput()
    {
        QFETCH(int, call);
        QFETCH(int, expected);
        const Colors colors = deviceColors(kQuvColorSpace_CMYK, 4, 5);
        Generator generator(colors.handles);
        setUp(generator, 3, 11, 0, 50);
        KZRStatus status = KZR_SUCCESS;
        QuvBitmapRef bitmap = nullptr;
        QTemporaryDir folder;
        EngineTest::String name = EngineTest::text(QStringLiteral("Ink"));
        const QuvUniStringRef names[1] = {name.get()};
        const QuvColorRef labs[1] = {colors.handles[0]};
        const int marks[2] = {1, 2};
        // This template asks for strings where the page numbers go and has a %n, which in printf
        // writes to memory. The engine has to refuse it when it is set, before anything is
        // formatted with it.
        EngineTest::String unsafe = EngineTest::text(QStringLiteral("%s %s %n"));
        switch (call) {
        case 0:
        case 1:
            // The chart has one page, so 0 is just below the valid numbers and 2 just above them.
            bitmap = QuvTestChartHBITMAPCreate(generator, call == 0 ? 0 : 2, 100, 100, &status);
            break;
        case 2:
        case 3:
            bitmap = QuvTestChartHBITMAPCreate(generator, 1, call == 2 ? 0 : 100000, 100, &status);
            break;
        case 4:
            QuvTestChartGeneratorSetPaperFormat(generator, 26, &status);
            break;
        case 5:
            // Top and bottom margins of 10 cm each leave no printable height on this paper.
            QuvTestChartGeneratorSetPrintMargins(generator, 10, 10, 1, 1, &status);
            break;
        case 6:
        case 7:
            QuvTestChartGeneratorSetPatchWidthPercent(generator, call == 6 ? 100.5 : -1, &status);
            break;
        case 8:
            QuvTestChartGeneratorSetInstrumentLayoutType(generator, 5, &status);
            break;
        case 9:
            // The folder "missing" was not created, and saving must not create it.
            save(generator, folder.path() + QStringLiteral("/missing/chart.tif"), 0, &status);
            break;
        case 10:
            // The formats in use are 0 to 2, so 3 is the first one past them.
            save(generator, folder.path() + QStringLiteral("/chart.tif"), 3, &status);
            break;
        case 11:
            // The chart has four channels, so there is no extra ink that the name could belong to.
            QuvChartGenerationSetNChannelsColorValues(generator, names, labs, 1, &status);
            break;
        case 12:
            // Two marks for a chart of five patches; the counts have to agree.
            QuvChartGeneratorSetGamutWarning(generator, marks, 2, &status);
            break;
        case 13:
            QuvTestChartGeneratorSetInfoFormat(generator, unsafe.get(), &status);
            break;
        case 14:
            QuvTestChartGeneratorSetPageDimensions(generator, 12.0, 29.7, &status);
            break;
        case 15:
            QuvTestChartGeneratorGetNumberOfRows(nullptr, &status);
            break;
        default:
            // A colour handle passed off as a generator. The engine has to notice the wrong kind
            // from the handle itself, as the cast hides it from the compiler.
            QuvTestChartGeneratorGetNumberOfRows(reinterpret_cast<QuvTestChartGeneratorRef>(colors.handles[0]), &status);
            break;
        }
        QCOMPARE(int(status), expected);
        // Starts as null and is assigned in the preview cases alone, where a refused call must
        // return null.
        QCOMPARE(bitmap, nullptr);
        // Hidden files are included, so a half-written temporary page would be noticed as well.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The generator still answers as before.
        QCOMPARE(QuvTestChartGeneratorGetNumberOfPages(generator, &status), 1);
        // The same variable held the refused status, so this shows that the call before it
        // reported success anew.
        QCOMPARE(status, KZR_SUCCESS);
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so the code moc makes
// for it is included here, after the declaration it needs.
PALIMOR_TEST_GUILESS_MAIN(tst_QuartzelChartGenerator)
#include "tst_QuartzelChartGenerator.moc"
