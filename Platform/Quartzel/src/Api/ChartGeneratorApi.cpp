// The chart generator: settings, layout queries, page previews and page files.

#include "ApiCall.h"
#include "ColorConversion.h"
#include "../Charts/ChartColors.h"
#include "../Charts/ChartManifest.h"
#include "../Charts/TestChartGenerator.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/NameValueMap.h"
#include "../Objects/UniString.h"
#include "Quartzel/QuartzelCharts.h"

#include <algorithm>
#include <mutex>
#include <set>

using namespace Quartzel;
using namespace Quartzel::Charts;

namespace ChartGeneratorApiDetail {

// A bitmap handed out with its pixels; the set of live ones lets a release
// refuse pointers the engine never gave out.
struct HeldBitmap {
    // Must stay the first member: callers only hold its address, and the release casts that
    // address back to the HeldBitmap.
    QuvBitmap bitmap{};
    // The bitmap's data pointer leads into this buffer, so it must not be resized or replaced once
    // the bitmap is filled in.
    std::vector<uint8_t> pixels;
};

// The mutex guards the set, as previews may be created and released on different threads. Both
// sides must hold it.
struct LiveBitmaps {
    std::mutex mutex;
    std::set<QuvBitmap*> bitmaps;
};

// Never destroyed: a caller's object with static storage may release its
// preview while the program exits, after the engine's statics are gone.
LiveBitmaps& liveBitmaps()
{
    // The language makes the first initialisation of a local static thread-safe, so no lock is
    // needed to reach the mutex itself.
    static LiveBitmaps* live = new LiveBitmaps;
    return *live;
}

TestChartGenerator* generatorOf(QuvTestChartGeneratorRef generator)
{
    return checkedHandle(generator);
}

// Runs a read on the generator. The handle is checked inside apiCall, so a bad one is reported
// through the status and `failed` comes back, without ask being run.
template <class Result, class Query>
Result queryGenerator(QuvTestChartGeneratorRef generator, KZRStatus* status, Result failed, Query&& ask) noexcept
{
    return apiCall(status, failed, [&] { return ask(*generatorOf(generator)); });
}

// The generator holds lengths in tenths of a millimetre; the interface answers millimetres.
template <class Tenths>
double queryMillimetres(QuvTestChartGeneratorRef generator, KZRStatus* status, Tenths&& tenths) noexcept
{
    // A layout value of 2100 is answered as 210.0. The failure value is 0.0, so only the status
    // tells a failure from a true zero.
    return queryGenerator(generator, status, 0.0, [&](TestChartGenerator& g) { return tenths(g) / 10.0; });
}

// The counterpart of queryGenerator for functions without a result: a failure shows in the status
// alone.
template <class Change>
void changeGenerator(QuvTestChartGeneratorRef generator, KZRStatus* status, Change&& set) noexcept
{
    apiCall(status, [&] { set(*generatorOf(generator)); });
}

std::string utf8Of(QuvUniStringRef text)
{
    return checkedHandle(text)->utf8();
}

std::string millimetres(double value)
{
    return decimalText(value, 4);
}

}

using namespace ChartGeneratorApiDetail;

// The caller receives the reference that leak() lets go of and gives it back through
// QuvTestChartGeneratorRelease.
QuvTestChartGeneratorRef QuvTestChartGeneratorCreate(const QuvColorRef* targets, int count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return TestChartGenerator::create(colorsFromArray(targets, count)).leak(); });
}

void QuvTestChartGeneratorRelease(QuvTestChartGeneratorRef generator) noexcept
{
    // Null is ignored, and so is an object of another kind, whose reference count stays as it was.
    // There is no status to report either case.
    if (generator && generator->objectKind() == TestChartGenerator::Kind)
        generator->release();
}

void QuvTestChartGeneratorSetTestChartName(QuvTestChartGeneratorRef generator, QuvUniStringRef name, KZRStatus* status) noexcept
{
    // The text is read inside the guarded body, before the setter runs, so a bad text handle ends
    // in the status and the name is left alone. The two text setters below work the same way.
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setName(utf8Of(name)); });
}

void QuvTestChartGeneratorSetInfoFormat(QuvTestChartGeneratorRef generator, QuvUniStringRef format, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setInfoFormat(utf8Of(format)); });
}

void QuvTestChartGeneratorSetCopyrightString(QuvTestChartGeneratorRef generator, QuvUniStringRef text, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setCopyright(utf8Of(text)); });
}

void QuvTestChartGeneratorSetInstrumentLayoutType(QuvTestChartGeneratorRef generator, int layout, KZRStatus* status) noexcept
{
    // The layout code goes to the generator as given. This layer has no table of valid codes, nor
    // for orientation and paper below.
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setLayout(layout); });
}

void QuvTestChartGeneratorSetPaperOrientation(QuvTestChartGeneratorRef generator, int orientation, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setOrientation(orientation); });
}

void QuvTestChartGeneratorSetPaperFormat(QuvTestChartGeneratorRef generator, int paper, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setPaperFormat(paper); });
}

void QuvTestChartGeneratorSetPageDimensions(QuvTestChartGeneratorRef generator, double width, double height,
                                            KZRStatus* status) noexcept
{
    // Width and height are passed on without scaling; this layer only divides by ten when it
    // answers lengths.
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setPageDimensions(width, height); });
}

void QuvTestChartGeneratorSetPrintMargins(QuvTestChartGeneratorRef generator, double top, double bottom, double left,
                                          double right, KZRStatus* status) noexcept
{
    // The order is top, bottom, left, right, the same as in QuvTestChartGeneratorGetPrintMargins.
    // A swap would compile unnoticed, as all four are doubles.
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setMargins(top, bottom, left, right); });
}

void QuvTestChartGeneratorSetDSCATightMargins(QuvTestChartGeneratorRef generator, bool tight, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setTightMargins(tight); });
}

void QuvTestChartGeneratorSetDSCABarcode(QuvTestChartGeneratorRef generator, bool barcode, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setBarcode(barcode); });
}

void QuvTestChartGeneratorSetPatchWidthPercent(QuvTestChartGeneratorRef generator, double percent, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setPatchWidthPercent(percent); });
}

void QuvTestChartGeneratorSetPatchHeightPercent(QuvTestChartGeneratorRef generator, double percent, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setPatchHeightPercent(percent); });
}

void QuvChartGeneratorSetHeaderEdgePercent(QuvTestChartGeneratorRef generator, int percent, KZRStatus* status) noexcept
{
    // The percentage is an int here, unlike the patch width and height percentages, which are
    // doubles.
    changeGenerator(generator, status, [&](TestChartGenerator& g) { g.setHeaderEdgePercent(percent); });
}

// Sets the names and Labs of the inks beyond CMYK. names[i] and labs[i] describe the same ink.
void QuvChartGenerationSetNChannelsColorValues(QuvTestChartGeneratorRef generator, const QuvUniStringRef* names,
                                               const QuvColorRef* labs, int count, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) {
        // Either none or all of the extra inks must be given: a generator with 6 channels takes 0
        // or 2.
        failUnless(count == 0 || count == g.channels() - 4, KZR_BAD_PARAMETER);
        std::vector<std::string> inkNames;
        std::vector<InkLab> inkLabs;
        // With a count of 0 neither array is looked at, so both may be null, and the generator
        // receives empty lists.
        if (count > 0) {
            requiredPointer(names);
            for (int i = 0; i < count; ++i)
                inkNames.push_back(utf8Of(names[i]));
            for (Color* color : colorsFromArray(labs, count)) {
                const ColorPtr lab = color->colorSpace() == kQuvColorSpace_Lab
                                         ? ColorPtr::retained(color)
                                         : convertColorToSpace(*color, kQuvColorSpace_Lab);
                inkLabs.push_back({lab->coordinates()[0], lab->coordinates()[1], lab->coordinates()[2]});
            }
        }
        // Called only once every name and Lab has been read, so a failure halfway leaves the
        // generator's inks unchanged.
        g.setExtraInks(std::move(inkNames), std::move(inkLabs));
    });
}

void QuvChartGeneratorSetGamutWarning(QuvTestChartGeneratorRef generator, const int* marks, int count, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) {
        failUnless(count >= 0, KZR_BAD_PARAMETER);
        // Null is accepted for an empty list, which is how a caller passes no marks.
        if (count > 0)
            requiredPointer(marks);
        // The marks are copied into a vector, so the caller's array need not outlive the call.
        g.setGamutMarks(count > 0 ? std::vector<int>(marks, marks + count) : std::vector<int>());
    });
}

// Describes the chart for a strip reader as name and text pairs. The caller owns the returned map.
QuvNameValueMapRef QuvChartGenerationGetOstrelTestChartInfo(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, QuvNameValueMapRef(nullptr), [](TestChartGenerator& g) {
        const ChartLayout& layout = g.layout();
        // Only a layout with a reader bar is described; for any other the result is null with
        // KZR_BAD_PARAMETER.
        failUnless(layout.readerBar, KZR_BAD_PARAMETER);
        const ReaderGeometry& reader = layout.reader;
        NameValueMapPtr map = NameValueMap::create();
        // The keys are what callers look the values up by, so renaming one breaks them without a
        // compile error. Counts are plain integers, while sizes go through millimetres().
        map->set("NumberOfRows", std::to_string(layout.rows));
        map->set("NumberOfColumns", std::to_string(layout.columns));
        map->set("ChartSizeX", millimetres(reader.chartSizeX));
        map->set("BarSizeX", millimetres(reader.barSizeX));
        map->set("BarSizeY", millimetres(reader.barSizeY));
        map->set("DistancePaperEdgeToBar", millimetres(reader.distancePaperEdgeToBar));
        map->set("DistanceBarToFirstLine", millimetres(reader.distanceBarToFirstLine));
        map->set("MarkerDistance", millimetres(reader.markerDistance));
        map->set("PatchSizeX", millimetres(layout.patchWidth));
        map->set("PatchSizeY", millimetres(layout.patchHeight));
        map->set("MarkerPatchDistance", millimetres(reader.markerPatchDistance));
        // Until this point the smart pointer owns the map, so an exception in one of the set calls
        // frees it.
        return map.leak();
    });
}

// Renders a page preview and hands out a bitmap together with its pixels. It stays valid until
// QuvTestChartHBITMAPRelease; the caller must not free the pixels itself.
QuvBitmapRef QuvTestChartHBITMAPCreate(QuvTestChartGeneratorRef generator, int page, int width, int height,
                                       KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, QuvBitmapRef(nullptr), [&](TestChartGenerator& g) {
        // Held by a unique_ptr while the page is rendered, so a failing preview frees it and
        // nothing gets registered.
        auto held = std::make_unique<HeldBitmap>();
        held->pixels = g.previewRgba(page, width, height);
        // Must follow the assignment of pixels, which may replace the buffer that data() points
        // to. A row takes four bytes per pixel, so a width of 200 gives 800 bytes.
        held->bitmap = {width, height, width * 4, held->pixels.data()};
        QuvBitmap* bitmap = &held.release()->bitmap;
        LiveBitmaps& live = liveBitmaps();
        // The lock is taken after rendering, so a slow preview does not hold up other threads'
        // creates and releases.
        std::lock_guard<std::mutex> lock(live.mutex);
        live.bitmaps.insert(bitmap);
        return bitmap;
    });
}

// Frees a preview only if its address is in the live set. Null, unknown and already released
// pointers are ignored without being dereferenced.
void QuvTestChartHBITMAPRelease(QuvBitmapRef bitmap) noexcept
{
    LiveBitmaps& live = liveBitmaps();
    std::lock_guard<std::mutex> lock(live.mutex);
    // Erasing doubles as the test: of two threads releasing the same bitmap, only the one that
    // removes the entry goes on to delete it.
    if (!bitmap || live.bitmaps.erase(bitmap) == 0)
        return;
    // Deletes the whole holder, pixels included; the cast relies on bitmap being its first member.
    delete reinterpret_cast<HeldBitmap*>(bitmap);
}

int QuvTestChartSaveBitmapFilesAs(QuvTestChartGeneratorRef generator, QuvUniStringRef path, int format,
                                  KZRStatus* status) noexcept
{
    // The result is whatever savePages returns, or 0 on failure.
    return queryGenerator(generator, status, 0, [&](TestChartGenerator& g) { return g.savePages(utf8Of(path), format); });
}

// Writes the manifest of a page that the caller has rendered itself, from patch places given by
// the caller instead of a generator's layout.
bool QuvChartWritePageManifest(QuvUniStringRef pageFile, int page, double pageWidthMm, double pageHeightMm,
                               double resolution, int channels, const QuvPatchPlace* places, int count,
                               KZRStatus* status) noexcept
{
    return apiCall(status, false, [&] {
        // Written as positive comparisons, so a NaN size or resolution fails as well. Only three
        // and four channels are accepted.
        failUnless(places && count > 0 && page >= 1 && pageWidthMm > 0 && pageHeightMm > 0 && resolution > 0
                       && (channels == 3 || channels == 4),
                   KZR_BAD_PARAMETER);
        ManifestPage manifest;
        manifest.pageFile = utf8Of(pageFile);
        failUnless(!manifest.pageFile.empty(), KZR_FILE_NAME_ERROR);
        // Without an active simulator no manifest is written and the call still succeeds. The
        // checks above run first, so bad arguments are reported either way.
        if (!simulatorActive())
            return true;
        manifest.page = page;
        manifest.channels = channels;
        manifest.resolution = resolution;
        // Only four channels get ink names; for three the list stays at its default.
        if (channels == 4)
            manifest.inkNames = {"Cyan", "Magenta", "Yellow", "Black"};
        ChartLayout layout;
        layout.paperWidth = pageWidthMm;
        layout.paperHeight = pageHeightMm;
        // The places of all pages are copied, not just those of the page being written, and pages
        // is raised to the highest page number seen.
        for (int i = 0; i < count; ++i) {
            const QuvPatchPlace& given = places[i];
            layout.places.push_back({given.page, given.row, given.column, given.x, given.y, given.width, given.height});
            layout.pages = std::max(layout.pages, given.page);
        }
        // The page must lie within the pages covered by the places: with places on pages 1 and 2,
        // asking for page 3 is refused.
        failUnless(layout.pages >= page, KZR_BAD_PARAMETER);
        // writeManifest signals failure by its result, which is turned into a status here.
        failUnless(writeManifest(layout, manifest), KZR_FILE_WRITE_ERROR);
        return true;
    });
}

int QuvTestChartGeneratorGetNumberOfPages(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // A failed query also answers 0, as do the other counts below, so callers need the status to
    // know why.
    return queryGenerator(generator, status, 0, [](TestChartGenerator& g) { return g.layout().pages; });
}

int QuvTestChartGeneratorGetNumberOfRows(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, 0, [](TestChartGenerator& g) { return g.layout().rows; });
}

int QuvTestChartGeneratorGetNumberOfColumns(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, 0, [](TestChartGenerator& g) { return g.layout().columns; });
}

int QuvTestChartGeneratorGetMaximumNumberOfRows(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // The layout's own upper bound, as opposed to the rows in use, which
    // QuvTestChartGeneratorGetNumberOfRows returns.
    return queryGenerator(generator, status, 0, [](TestChartGenerator& g) { return g.layout().maximumRows; });
}

int QuvTestChartGeneratorGetStripCount(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // One strip count per page: the measurement side takes it as the page count.
    return queryGenerator(generator, status, 0, [](TestChartGenerator& g) { return g.layout().pages; });
}

int QuvTestChartGeneratorGetPaperOrientation(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // Read from the settings, so no layout is asked for. Failure is -1 here and for the dimension
    // unit, which keeps it apart from a code of 0.
    return queryGenerator(generator, status, -1, [](TestChartGenerator& g) { return g.settings().orientation; });
}

int QuvTestChartGeneratorGetDimensionUnit(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, -1, [](TestChartGenerator& g) { return g.dimensionUnit(); });
}

int QuvTestChartGeneratorGetHeaderEdgePercent(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, 0, [](TestChartGenerator& g) { return g.headerEdgePercent(); });
}

double QuvTestChartGeneratorGetHeaderEdgeAbsolute(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // The edge the layout really uses, in millimetres. The percentage above comes from the
    // generator directly and is not divided by ten.
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.layout().headerEdge; });
}

double QuvTestChartGeneratorGetMinimumHeaderEdge(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // The minimum and maximum getters read limits() rather than the layout, so they tell the
    // allowed range, not the current value.
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.limits().minHeader; });
}

double QuvTestChartGeneratorGetMaximumHeaderEdge(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.limits().maxHeader; });
}

double QuvTestChartGeneratorGetPatchWidthPercent(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // A percentage, not a length, so it must not go through queryMillimetres, which would divide
    // it by ten.
    return queryGenerator(generator, status, 0.0, [](TestChartGenerator& g) { return g.patchWidthPercent(); });
}

double QuvTestChartGeneratorGetPatchHeightPercent(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, 0.0, [](TestChartGenerator& g) { return g.patchHeightPercent(); });
}

double QuvTestChartGeneratorGetPatchWidthAbsolute(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // The width in the current layout; an edge of 80 tenths is answered as 8.0.
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.layout().patchWidth; });
}

double QuvTestChartGeneratorGetPatchHeightAbsolute(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.layout().patchHeight; });
}

double QuvTestChartGeneratorGetMinimumPatchWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.limits().minWidth; });
}

double QuvTestChartGeneratorGetMaximumPatchWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.limits().maxWidth; });
}

double QuvTestChartGeneratorGetMinimumPatchHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.limits().minHeight; });
}

double QuvTestChartGeneratorGetMaximumPatchHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.limits().maxHeight; });
}

double QuvTestChartGeneratorGetPaperWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, 0.0, [](TestChartGenerator& g) {
        double width = 0, height = 0;
        // orientedPaper fills both sides from the settings, so both variables are needed although
        // only one is returned. The result is the paper as turned by the orientation: 2970 tenths
        // become 297.0.
        orientedPaper(g.settings(), width, height);
        return width / 10.0;
    });
}

double QuvTestChartGeneratorGetPaperHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryGenerator(generator, status, 0.0, [](TestChartGenerator& g) {
        double width = 0, height = 0;
        orientedPaper(g.settings(), width, height);
        return height / 10.0;
    });
}

double QuvTestChartGeneratorGetPrintableWidth(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    // The printable size is computed by the layout in tenths, like its other lengths, and
    // converted here.
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.layout().printableWidth(); });
}

double QuvTestChartGeneratorGetPrintableHeight(QuvTestChartGeneratorRef generator, KZRStatus* status) noexcept
{
    return queryMillimetres(generator, status, [](TestChartGenerator& g) { return g.layout().printableHeight(); });
}

// Although it only reads, it uses changeGenerator because its results go through pointers and
// there is no return value.
void QuvTestChartGeneratorGetPrintMargins(QuvTestChartGeneratorRef generator, double* top, double* bottom, double* left,
                                          double* right, KZRStatus* status) noexcept
{
    changeGenerator(generator, status, [&](TestChartGenerator& g) {
        // All four pointers are checked and the layout is fetched before the first write, so a
        // failed call leaves the caller's variables untouched.
        requiredPointer(top);
        requiredPointer(bottom);
        requiredPointer(left);
        requiredPointer(right);
        const ChartLayout& layout = g.layout();
        *top = layout.top / 10.0;
        *bottom = layout.bottom / 10.0;
        *left = layout.left / 10.0;
        *right = layout.right / 10.0;
    });
}
