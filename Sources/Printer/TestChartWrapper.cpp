/*
 * Drives the Quv chart engine to lay out test charts, render their pages as pixmaps and create the
 * patch colours printed on them. The shared state is the current generator and the engine bitmap
 * of the last rendered page; loading another chart, normal or OBC, replaces the generator. On the
 * way to a page, patches go through PatchVec into engine colours, from there into a generator that
 * is configured and then rendered. The getters query whichever generator was installed last, so
 * they are useful only after one has been created or adopted. Patch generation runs the other way:
 * engine colours become Core patches in the chart, and the engine's arrays are released.
 */
#include "TestChartWrapper.h"

#include "ChartImageFormats.h"
#include "ChartReaderChartInfo.h"
#include "EditionFacts.h"
#include "Cxf3MeasurementFile.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "PrintingNames.h"
#include "PrintingOptionNames.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"
#include "TextConversions.h"
#include "WorkFlow.h"
#include "WorkspaceUtilities.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QTextStream>
#include <QThread>

#include <memory>

namespace TestChartWrapperDetail {

// What the wrapper reports when the chart generator is missing.
constexpr int NotInitialized = 47;

void logChartError(const QString& location, const QString& text)
{
    Logger::mainLog()->error(location, text);
}

// The message box belongs to the GUI thread; from a worker it is queued there.
void showCriticalOnGuiThread(const QString& text)
{
    // Without an application object there is no event loop to queue to, so the message is then
    // shown directly.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        WorkFlow::showCriticalMessage(text);
        return;
    }
    // The text is captured by value because the caller may have returned, and its string gone, by
    // the time the GUI thread runs the call. The worker does not wait for the box to be closed.
    QMetaObject::invokeMethod(app, [text] { WorkFlow::showCriticalMessage(text); }, Qt::QueuedConnection);
}

// Accepts a null array, so failure paths can call it without knowing whether the engine returned
// anything. The count must be the one the engine gave with that array.
void releaseChartColors(QuvColorRef* colors, int count)
{
    if (colors)
        QuvReleaseChart(colors, count);
}

// Engine dimension units 0 and 1 pass through; anything else is none.
int dimensionUnitFromEngine(int unit)
{
    return unit == 0 || unit == 1 ? unit : -1;
}

// The extra-ink charts "CMYK + 1" to "CMYK + 4".
bool isExtraInkChartType(int chartType)
{
    // These are chart type numbers, not the engine chart types 13 to 18 used by the functions
    // below.
    return chartType >= 15 && chartType <= 18;
}

// Smallest number of linearization measurements that selects the linearized
// engine call, by engine chart type 13-18: more than 7 per channel.
int linearizedThreshold(int engineChartType)
{
    // The default covers types 13 to 16, which have 5 to 8 channels: 13 gives 7 * 5 + 1 = 36 and
    // 16 gives 7 * 8 + 1 = 57. Types 18 and 17 run against that sequence, with 7 * 3 + 1 and 7 * 4
    // + 1, and so need their own cases.
    switch (engineChartType) {
    case 18:
        return 22;
    case 17:
        return 29;
    default:
        return 7 * (engineChartType - 8) + 1;
    }
}

int inkCountOfEngineType(int engineChartType)
{
    // Engine type 13 has one extra ink and 16 has four. Types 17 and 18 give 0, so
    // createExtraInkChart() creates no ink colours for them.
    return engineChartType >= 13 && engineChartType <= 16 ? engineChartType - 12 : 0;
}

// The engine colours (released here) as the chart's Core patches, their
// locations read from the colours; the count, or 0 after a logged failure.
int storeCorePatches(QuvColorRef* colors, int count, TestChartInfo& chart, const QString& addFailure)
{
    Quvx::PatchList_t patches;
    // The vector works on the list it is given, so what quvAddTargets() adds ends up in patches.
    Quvx::PatchVec vec(patches);
    const bool added = vec.quvAddTargets(colors, static_cast<unsigned long>(count));
    // Released before the result is tested, so that success and failure both give the array back.
    // Callers must not touch colors after this function.
    releaseChartColors(colors, count);
    if (!added) {
        logChartError(LOG_LOCATION, addFailure);
        return 0;
    }
    chart.setCorePatches(patches);
    // Adding the colours can succeed and still leave the chart without patches, so the chart
    // itself is checked after the conversion.
    if (chart.patchesRef().isEmpty()) {
        logChartError(LOG_LOCATION, QStringLiteral("Failed to convert QuvColorRefs generated to PatchInfo"));
        return 0;
    }
    return count;
}

QPixmap pixmapOf(const QuvBitmap* bitmap)
{
    if (!bitmap || !bitmap->rgba)
        return QPixmap();
    // This QImage only wraps the engine's pixels and does not own them. The copy detaches the
    // pixmap from the bitmap, which releasePageBitmap() frees later while the pixmap may still be
    // in use.
    const QImage image(bitmap->rgba, bitmap->width, bitmap->height, bitmap->stride, QImage::Format_RGBA8888);
    return QPixmap::fromImage(image.copy());
}

// The engine's status of a call, logged with the message when it failed.
bool engineSucceeded(KZRStatus status, const QString& location, const char* message)
{
    if (status == KZR_SUCCESS)
        return true;
    // A message must contain %1, which the status number replaces. With a null message the bare
    // number is logged.
    logChartError(location, message ? QString::fromUtf8(message).arg(status) : QString::number(status));
    return false;
}

// Looks a key up in the engine's name and value map and parses its text as a number. When the
// lookup fails, out keeps the value the caller put there. True means that the key had a value, not
// that its text was numeric.
bool readChartNumber(QuvNameValueMapRef map, const char* key, float& out)
{
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef name = QuvUniStringCreate(key);
    QuvUniStringRef value = QuvNameValueMapGetValue(map, name, &status);
    QuvUniStringRelease(name);
    if (!value || status != KZR_SUCCESS) {
        QuvUniStringRelease(value);
        return false;
    }
    QString text = fromUniString(value);
    QuvUniStringRelease(value);
    QTextStream stream(&text);
    stream >> out;
    return true;
}

bool readChartCount(QuvNameValueMapRef map, const char* key, int& out)
{
    float value = 0;
    if (!readChartNumber(map, key, value))
        return false;
    // Counts arrive as text like the sizes do and go through the same float reader; the cast drops
    // any fraction, so "12.0" becomes 12.
    out = int(value);
    return true;
}

}

using namespace TestChartWrapperDetail;

TestChartWrapper::TestChartWrapper()
{
    // The placeholders are not filled in here: the text goes to the engine as it is, through
    // configureGenerator(). A translation therefore has to keep the same placeholders in the same
    // order.
    const QString format =
        QCoreApplication::translate("QObject", "Palimor Test Chart Page: %d of %d; Size: %.3lg x %.3lg %s");
    // Kept for the life of the wrapper because each generator that configureGenerator() sets up is
    // given this same string.
    m_infoFormat = toUniString(format);
}

TestChartWrapper::~TestChartWrapper()
{
    // Pixmaps handed out earlier survive this, since pixmapOf() copied their pixels.
    releasePageBitmap();
    releaseGenerator();
    QuvUniStringRelease(m_infoFormat);
}

void TestChartWrapper::releaseGenerator()
{
    QuvTestChartGeneratorRelease(m_generator);
    // A null generator is how the other methods recognise that there is no chart, and clearing it
    // keeps a second release from getting a freed handle.
    m_generator = nullptr;
}

void TestChartWrapper::releasePageBitmap()
{
    QuvTestChartHBITMAPRelease(m_pageBitmap);
    // Callers of renderPage() run this first and then read a null bitmap as a failed render, so
    // the pointer has to be cleared as well as released.
    m_pageBitmap = nullptr;
}

QString TestChartWrapper::whitePatchMissingText()
{
    return QCoreApplication::translate("TestChartWrapper", "Cannot compute OBC from patch data:\n\nWhite patch is missing.");
}

// Maps a measurement device number to the engine's layout type. Some devices share a layout: 5 and
// 7 give 9, 6 and 8 give 10. A number without a case, such as 9, gives -1, which
// configureGenerator() passes on to the engine. The result is only a starting point, as
// configureGenerator() may still replace layouts 7 and 4.
int TestChartWrapper::instrumentLayoutForDevice(int device)
{
    switch (device) {
    case 0:
        return 3;
    case 1:
        return 4;
    case 2:
        return 6;
    case 3:
        return 7;
    case 4:
        return 2;
    case 5:
    case 7:
        return 9;
    case 6:
    case 8:
        return 10;
    case 10:
        return 13;
    default:
        return -1;
    }
}

// Builds a generator from the chart's patches and returns the number of patches, not whether a
// generator exists. An empty chart or unusable targets give 0, but when the engine refuses to
// create the generator the patch count is still returned. Callers therefore have to test
// m_generator, as pageImage() does.
int TestChartWrapper::createGenerator(TestChartInfo& chart)
{
    // Dropping the old generator first means that each early return below leaves none, so the
    // getters cannot describe the previous chart.
    releaseGenerator();
    Quvx::PatchList_t& patches = chart.patchesRef();
    if (patches.isEmpty())
        return 0;
    const QuvColorSpace colorSpace = engineColorSpaceFromPrinterType(chart.colorSpace);
    QVector<_QuvColor*> targets;
    Quvx::PatchVec vec(patches);
    if (!vec.quvTargets(colorSpace, targets)) {
        logChartError(LOG_LOCATION, QStringLiteral("Error getting target colors from patch list with colorspace [%1]").arg(colorSpace));
        return 0;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvTestChartGeneratorRef generator = QuvTestChartGeneratorCreate(targets.data(), targets.size(), &status);
    if (status != KZR_SUCCESS) {
        // The handle is still in a local variable here, so a failed creation never reaches
        // m_generator.
        QuvTestChartGeneratorRelease(generator);
        logChartError(LOG_LOCATION, QStringLiteral("Error occurred instantiating the test chart generator: %1").arg(status));
        return patches.size();
    }
    m_generator = generator;
    // The generator stays installed whatever this returns; after a refused setting it has just the
    // settings made up to that point.
    configureGenerator(chart);
    return patches.size();
}

// Copies the chart's settings into the generator one engine call at a time and stops at the first
// failure it detects, so later settings are then not applied. m_generator must not be null.
bool TestChartWrapper::configureGenerator(TestChartInfo& chart)
{
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef name = toUniString(chart.title());
    QuvTestChartGeneratorSetTestChartName(m_generator, name, &status);
    QuvUniStringRelease(name);
    if (!engineSucceeded(status, LOG_LOCATION, "Error occurred setting Chart name: %1"))
        return false;
    QuvTestChartGeneratorSetInfoFormat(m_generator, m_infoFormat, &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error occurred setting Chart Info string: %1"))
        return false;
    QuvUniStringRef copyright = toUniString(EditionFacts::instance()->copyrightText());
    QuvTestChartGeneratorSetCopyrightString(m_generator, copyright, &status);
    QuvUniStringRelease(copyright);
    if (!engineSucceeded(status, LOG_LOCATION, nullptr))
        return false;

    // Two chart options override the layout of the device. Device 3 starts at 7 and drops to 6,
    // the layout of device 2, in measurement mode 1. Device 1 starts at 4 and drops to 3, the
    // layout of device 0, for a legacy chart.
    int layout = instrumentLayoutForDevice(chart.measurementDevice());
    if (layout == 7 && chart.measurementMode == 1)
        layout = 6;
    if (layout == 4 && chart.useLegacyTestChart)
        layout = 3;
    QuvTestChartGeneratorSetInstrumentLayoutType(m_generator, layout, &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error setting the device: %1"))
        return false;
    QuvTestChartGeneratorSetPaperOrientation(m_generator, engineOrientationFromPaperOrientation(chart.paperOrientation()),
                                             &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error setting the paper orientation: %1"))
        return false;
    // A standard size is passed as an engine format number, any other as explicit width and height
    // in centimetres. Just one of the two calls is made for a generator.
    if (chart.standardPaperSize()) {
        QuvTestChartGeneratorSetPaperFormat(m_generator, engineFormatFromPaperSize(chart.paperFormat()), &status);
        if (!engineSucceeded(status, LOG_LOCATION, "Error setting the paper type: %1"))
            return false;
    } else {
        QuvTestChartGeneratorSetPageDimensions(m_generator, chart.pageWidthCm(), chart.pageHeightCm(), &status);
        if (!engineSucceeded(status, LOG_LOCATION, "Error setting the paper dimensions: %1"))
            return false;
    }
    QuvTestChartGeneratorSetPrintMargins(m_generator, chart.printMarginTopCm(), chart.printMarginBottomCm(),
                                         chart.printMarginLeftCm(), chart.printMarginRightCm(), &status);
    QuvTestChartGeneratorSetDSCATightMargins(m_generator, chart.tightMarginsEnabled(), &status);
    if (!engineSucceeded(status, LOG_LOCATION, nullptr))
        return false;
    QuvTestChartGeneratorSetDSCABarcode(m_generator, chart.barCodeEnabled(), &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error enabling/disabling the DSCA bar code: %1"))
        return false;
    QuvTestChartGeneratorSetPatchWidthPercent(m_generator, chart.patchWidthPercent(), &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error setting patch width percent: %1"))
        return false;
    QuvTestChartGeneratorSetPatchHeightPercent(m_generator, chart.patchHeightPercent(), &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error setting patch height percent: %1"))
        return false;
    QuvChartGeneratorSetHeaderEdgePercent(m_generator, chart.headerEdgeSizePercent(), &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error setting header Edge percent: %1"))
        return false;

    if (isExtraInkChartType(chart.testChartType())) {
        // Chart type 15 gives 1 ink and type 18 gives 4. The slots passed to plusNColor() count
        // from 1.
        const int inks = chart.testChartType() - 14;
        // labs collects colour handles taken from these objects, so they must stay alive until the
        // engine call. Holding them by pointer keeps each one at its address while the vector
        // grows.
        std::vector<std::unique_ptr<PlusNColor>> colors;
        QVector<QuvUniStringRef> names;
        QVector<_QuvColor*> labs;
        for (int slot = 1; slot <= inks; ++slot) {
            colors.push_back(std::make_unique<PlusNColor>(chart.plusNColor(slot)));
            names.append(toUniString(colors.back()->name()));
            labs.append(colors.back()->lab);
        }
        QuvChartGenerationSetNChannelsColorValues(m_generator, names.data(), labs.data(), inks, &status);
        // The name strings were created in the loop and belong to this method, while the Lab
        // handles belong to the PlusNColor objects and are not released here.
        for (QuvUniStringRef inkName : names)
            QuvUniStringRelease(inkName);
        // A failure here is logged but does not change the result: the method still returns true.
        engineSucceeded(status, LOG_LOCATION, "Error setting target N Channels names and values: %1");
    }
    return true;
}

// Renders one page at the given pixel size. It needs a generator, and the previous bitmap must
// already be released, because m_pageBitmap is simply overwritten on success. On failure the
// member is left alone, so it stays null if the caller cleared it.
QPixmap TestChartWrapper::renderPage(int page, int width, int height)
{
    KZRStatus status = KZR_SUCCESS;
    QuvBitmapRef bitmap = QuvTestChartHBITMAPCreate(m_generator, page, width, height, &status);
    if (status != KZR_SUCCESS) {
        QuvTestChartHBITMAPRelease(bitmap);
        logChartError(LOG_LOCATION, QStringLiteral("Error creating image from test chart: %1").arg(status));
        return QPixmap();
    }
    // The bitmap is kept although the pixmap has its own pixels, and it is freed by the next
    // releasePageBitmap().
    m_pageBitmap = bitmap;
    return pixmapOf(bitmap);
}

// Builds a new generator on each call, so changes to the chart take effect without a separate
// update step. The previous chart's generator and bitmap are gone even if this call fails.
QPixmap TestChartWrapper::pageImage(TestChartInfo& chart, int page, int width, int height)
{
    createGenerator(chart);
    releasePageBitmap();
    if (!m_generator)
        return QPixmap();
    const QPixmap pixmap = renderPage(page, width, height);
    if (!m_pageBitmap)
        return QPixmap();
    // The engine works out the real layout from the requested settings, so the chart is updated
    // with the sizes and counts it arrived at. The next call feeds these percentages and page
    // sizes back in through configureGenerator(). A failed render returns before this point and
    // leaves the chart's values untouched.
    chart.setPatchHeightPercent(patchHeightPercent());
    chart.setPatchHeightValueCm(patchHeightAbsolute());
    chart.setPatchWidthPercent(patchWidthPercent());
    chart.setPatchWidthValueCm(patchWidthAbsolute());
    chart.setPageHeightCm(absolutePaperHeight());
    chart.setPageWidthCm(absolutePaperWidth());
    chart.setNumberOfPages(numberOfPages());
    chart.setNumberOfColumns(numberOfColumns());
    chart.setNumberOfRows(numberOfRows());
    return pixmap;
}

// Takes ownership: the handle is released by the next releaseGenerator(). It must not be the
// handle already held, since that one is released before the assignment.
void TestChartWrapper::adoptGenerator(QuvTestChartGeneratorRef generator)
{
    releaseGenerator();
    m_generator = generator;
}

// Renders page 1 of the generator already installed, for example one passed to adoptGenerator(),
// and does not create or configure one. The engine bitmap is released even when there is no
// generator.
QPixmap TestChartWrapper::renderFirstPage(int width, int height)
{
    releasePageBitmap();
    if (!m_generator)
        return QPixmap();
    // A failed render keeps the last preview.
    const QPixmap page = renderPage(1, width, height);
    if (page.isNull())
        return QPixmap();
    m_pagePixmap = page;
    // The caller gets its own deep copy, so painting on it does not alter the stored preview.
    return m_pagePixmap.copy();
}

bool TestChartWrapper::setInstrumentLayoutType(bool legacy)
{
    if (!m_generator)
        return false;
    KZRStatus status = KZR_SUCCESS;
    // Legacy gives 4 - 1 = 3, otherwise 4: the same pair that configureGenerator() picks between
    // for device 1. The rest of the generator's settings are not sent again.
    QuvTestChartGeneratorSetInstrumentLayoutType(m_generator, 4 - (legacy ? 1 : 0), &status);
    return engineSucceeded(status, LOG_LOCATION, "Error calling setting QuvTestChartGeneratorSetInstrumentLayoutType(): %1");
}

// Reads the geometry of the chart from a map of named text values. True means that the map was
// obtained; it does not promise that each field was found.
bool TestChartWrapper::chartReaderChartInfo(ChartReaderChartInfo& info)
{
    if (!m_generator) {
        logChartError(LOG_LOCATION, QStringLiteral("Test chart not initialized: %1").arg(NotInitialized));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvChartGenerationGetOstrelTestChartInfo(m_generator, &status);
    if (!map || status != KZR_SUCCESS) {
        QuvNameValueMapRelease(map);
        logChartError(LOG_LOCATION, QStringLiteral("Unable to get ostrel test chart info : %1").arg(status));
        return false;
    }
    // The results of these reads are ignored, so a key the map lacks leaves its field as the
    // caller set it. Callers should initialise info first.
    readChartCount(map, "NumberOfRows", info.numberOfRows);
    readChartCount(map, "NumberOfColumns", info.numberOfColumns);
    readChartNumber(map, "ChartSizeX", info.chartSizeX);
    readChartNumber(map, "BarSizeX", info.barSizeX);
    readChartNumber(map, "BarSizeY", info.barSizeY);
    readChartNumber(map, "DistancePaperEdgeToBar", info.distancePaperEdgeToBar);
    readChartNumber(map, "DistanceBarToFirstLine", info.distBarToFirstLine);
    readChartNumber(map, "MarkerDistance", info.markersDistance);
    readChartNumber(map, "PatchSizeX", info.patchSizeX);
    readChartNumber(map, "PatchSizeY", info.patchSizeY);
    readChartNumber(map, "MarkerPatchDistance", info.markerPatchDistance);
    QuvNameValueMapRelease(map);
    return true;
}

// Returns the engine's own result for the save, or 0 when there is no generator or the engine
// reports an error.
int TestChartWrapper::saveTestChart(const QString& path, int format)
{
    if (!m_generator) {
        logChartError(LOG_LOCATION, QStringLiteral("Test chart not initialized: %1").arg(NotInitialized));
        return 0;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef enginePath = toUniString(path);
    const int written = QuvTestChartSaveBitmapFilesAs(m_generator, enginePath, toChartImageFormat(format), &status);
    QuvUniStringRelease(enginePath);
    if (status != KZR_SUCCESS) {
        logChartError(LOG_LOCATION, QStringLiteral("Error Saving Test Chart: %1").arg(status));
        return 0;
    }
    return written;
}

// The getters share this path: check the generator, call the engine, check the status. Result is
// deduced from the type of failed, not from the engine function, so the double getters must pass
// -1.0; a plain -1 would make Result int and cut 2.54 down to 2. Getters that pass false for
// loggedWhenMissing stay silent without a generator, while engine errors are logged in either
// case.
template <typename Result, typename Call>
Result TestChartWrapper::ask(Call call, bool loggedWhenMissing, const char* failure, Result failed)
{
    if (!m_generator) {
        if (loggedWhenMissing)
            logChartError(LOG_LOCATION, QStringLiteral("Test chart not initialized: %1").arg(NotInitialized));
        return failed;
    }
    KZRStatus status = KZR_SUCCESS;
    const Result result = call(m_generator, &status);
    // Whatever the engine returned with an error status is discarded in favour of the failure
    // value.
    if (!engineSucceeded(status, LOG_LOCATION, failure))
        return failed;
    return result;
}

int TestChartWrapper::numberOfPages()
{
    return ask(&QuvTestChartGeneratorGetNumberOfPages, false, "Error getting number of pages. Error: %1", -1);
}

int TestChartWrapper::numberOfRows()
{
    return ask(&QuvTestChartGeneratorGetNumberOfRows, true, "Error getting number of rows: %1", -1);
}

int TestChartWrapper::numberOfColumns()
{
    return ask(&QuvTestChartGeneratorGetNumberOfColumns, true, "Error getting number of columns: %1", -1);
}

int TestChartWrapper::maximumNumberOfRows()
{
    return ask(&QuvTestChartGeneratorGetMaximumNumberOfRows, true, "Error getting maximum number of rows: %1", -1);
}

int TestChartWrapper::stripCount()
{
    return ask(&QuvTestChartGeneratorGetStripCount, false, nullptr, -1);
}

int TestChartWrapper::paperOrientation()
{
    const int orientation =
        ask(&QuvTestChartGeneratorGetPaperOrientation, true, "Error getting paper orientation: %1", -1);
    // The failure value is filtered out first, so that only a real engine orientation reaches the
    // conversion.
    return orientation == -1 ? -1 : paperOrientationFromEngineOrientation(orientation);
}

int TestChartWrapper::dimensionUnit()
{
    // Failure is marked with -2 here, which keeps it apart from the units the engine may return.
    // Callers see -1 both for a failure and for a unit other than 0 or 1; a unit of 2, for
    // instance, gives -1.
    const int unit = ask(&QuvTestChartGeneratorGetDimensionUnit, true, "Error getting dimension units: %1", -2);
    return unit == -2 ? -1 : dimensionUnitFromEngine(unit);
}

int TestChartWrapper::headerEdgePercent()
{
    return ask(&QuvTestChartGeneratorGetHeaderEdgePercent, true, nullptr, -1);
}

double TestChartWrapper::headerEdgeAbsolute()
{
    return ask(&QuvTestChartGeneratorGetHeaderEdgeAbsolute, true, nullptr, -1.0);
}

double TestChartWrapper::minimumHeaderEdgeSize()
{
    return ask(&QuvTestChartGeneratorGetMinimumHeaderEdge, false, nullptr, -1.0);
}

double TestChartWrapper::maximumHeaderEdgeSize()
{
    return ask(&QuvTestChartGeneratorGetMaximumHeaderEdge, false, nullptr, -1.0);
}

double TestChartWrapper::patchWidthPercent()
{
    return ask(&QuvTestChartGeneratorGetPatchWidthPercent, true, "Error getting percent patch width: %1", -1.0);
}

double TestChartWrapper::patchHeightPercent()
{
    return ask(&QuvTestChartGeneratorGetPatchHeightPercent, true, "Error getting percent patch height: %1", -1.0);
}

double TestChartWrapper::patchWidthAbsolute()
{
    return ask(&QuvTestChartGeneratorGetPatchWidthAbsolute, true, "Error getting Absolute patch width: %1", -1.0);
}

double TestChartWrapper::patchHeightAbsolute()
{
    return ask(&QuvTestChartGeneratorGetPatchHeightAbsolute, true, "Error getting Absolute patch height: %1", -1.0);
}

double TestChartWrapper::minimumPatchWidth()
{
    return ask(&QuvTestChartGeneratorGetMinimumPatchWidth, false,
               "Unable to retrieve minimum patch width. quvStatus: %1", -1.0);
}

double TestChartWrapper::maximumPatchWidth()
{
    return ask(&QuvTestChartGeneratorGetMaximumPatchWidth, false,
               "Unable to retrieve Maximum patch width. quvStatus: %1", -1.0);
}

double TestChartWrapper::minimumPatchHeight()
{
    return ask(&QuvTestChartGeneratorGetMinimumPatchHeight, false,
               "Unable to retrieve minimum patch height. quvStatus: %1", -1.0);
}

double TestChartWrapper::maximumPatchHeight()
{
    return ask(&QuvTestChartGeneratorGetMaximumPatchHeight, false,
               "Unable to retrieve Maximum patch height. quvStatus: %1", -1.0);
}

double TestChartWrapper::absolutePaperWidth()
{
    return ask(&QuvTestChartGeneratorGetPaperWidth, true, nullptr, -1.0);
}

double TestChartWrapper::absolutePaperHeight()
{
    return ask(&QuvTestChartGeneratorGetPaperHeight, true, "Error getting absolute paper height: %1", -1.0);
}

double TestChartWrapper::printablePaperWidth()
{
    return ask(&QuvTestChartGeneratorGetPrintableWidth, true, "Error getting printable paper width: %1", -1.0);
}

double TestChartWrapper::printablePaperHeight()
{
    return ask(&QuvTestChartGeneratorGetPrintableHeight, true, "Error getting printable paper height: %1", -1.0);
}

// The engine hands out the four margins together, so one is picked by index: 0 top, 1 bottom, 2
// left, 3 right. The index is not checked and must stay within 0 to 3.
double TestChartWrapper::printMargin(int which)
{
    double margins[4] = {-1.0, -1.0, -1.0, -1.0};
    // The engine call delivers its values through pointers, so the lambda returns true to give
    // ask() a result; false then stands for a missing generator or an engine error.
    const auto all = [&margins](QuvTestChartGeneratorRef generator, KZRStatus* status) {
        QuvTestChartGeneratorGetPrintMargins(generator, &margins[0], &margins[1], &margins[2], &margins[3], status);
        return true;
    };
    const bool ok = ask(all, true, which == 0 ? "Error getting top margin: %1" : nullptr, false);
    return ok ? margins[which] : -1.0;
}

double TestChartWrapper::printMarginTop()
{
    return printMargin(0);
}

double TestChartWrapper::printMarginBottom()
{
    return printMargin(1);
}

double TestChartWrapper::printMarginLeft()
{
    return printMargin(2);
}

double TestChartWrapper::printMarginRight()
{
    return printMargin(3);
}

// Creates the target colours for a chart and stores them as its Core patches, returning their
// number or 0 on failure. The ink limit created on the way has to be released on each path that
// leaves after it.
int TestChartWrapper::generatePatchSet(int chartType, int darkLightRatio, int patchCount, TestChartInfo& chart)
{
    const QuvColorSpace colorSpace = engineColorSpaceFromPrinterType(chart.colorSpace);
    // This tests the chart's own type, not the chartType argument. For types 19 to 24 the
    // arguments chartType, darkLightRatio and patchCount have no effect, because the number of
    // linear steps decides the patches.
    if (chart.testChartType() >= 19 && chart.testChartType() <= 24)
        return getLinearizationPatchSet(chart.numberOfLinearSteps(), chart);
    const int engineType = engineChartTypeFromChartType(chartType);
    KZRStatus status = KZR_SUCCESS;
    QuvInkLimitRef inkLimit = QuvInkLimitCreate(colorSpace, chart.inkLimit(), &status);
    if (!inkLimit || status != KZR_SUCCESS) {
        QuvInkLimitRelease(inkLimit);
        logChartError(LOG_LOCATION, QStringLiteral("Error creating ink limit while generating target patches: %1").arg(status));
        return 0;
    }
    const QString measurements = chart.linearMeasurements();
    // Measurements count only if a set is really selected, meaning neither empty nor the "none"
    // entry, and the chart's colour space is 1.
    const bool linearized = measurements != StringsFactory::getInstance()->none && !measurements.isEmpty()
                            && chart.colorSpace == 1;
    int count = 0;
    QuvColorRef* colors = nullptr;
    status = KZR_SUCCESS;
    if (!linearized) {
        // The null arrays and zero count make createExtraInkChart() take its call without
        // linearization.
        if (chartType >= 13 && chartType <= 18)
            colors = createExtraInkChart(engineType, inkLimit, darkLightRatio, patchCount, count, nullptr, nullptr, 0, chart);
        else
            colors = QuvChartCreate(engineType, inkLimit, &count, &status, patchCount);
    } else {
        const QString path = WorkspaceUtilities::linearizationResultsFolder(chart.colorSpace) + measurements
                             + QStringLiteral(".rxf");
        int version = 0;
        // The unique_ptr takes over the reader, so it is deleted on the early returns too.
        std::unique_ptr<Cxf3MeasurementFile> file(Cxf3MeasurementFile::open(path, version));
        Quvx::PatchList_t filePatches;
        QMap<QString, QString> attributes;
        if (!file || !file->readPatches(filePatches, attributes)) {
            QuvInkLimitRelease(inkLimit);
            logChartError(LOG_LOCATION, QStringLiteral("TestChartWrapper::generatePatchSet(): CxF load() failed."));
            return 0;
        }
        // A missing or non-numeric attribute converts to 0 and is rejected by the check for at
        // least one step below.
        const int steps = attributes.value(QStringLiteral("numLinearSteps")).toInt();
        QVector<_QuvColor*> targets;
        QVector<_QuvColor*> measured;
        // targets and measured are taken from the colours of filePatches, which has to stay in
        // scope until the chart has been created.
        Quvx::PatchVec fileVec(filePatches);
        if (steps < 1 || filePatches.isEmpty() || !fileVec.quvTargets(colorSpace, targets)
            || !measuredEngineColors(filePatches, 0, {kQuvColorSpace_Spectral}, measured)) {
            QuvInkLimitRelease(inkLimit);
            return 0;
        }
        if (chartType >= 13 && chartType <= 18)
            colors = createExtraInkChart(engineType, inkLimit, darkLightRatio, patchCount, count, targets.data(),
                                         measured.data(), filePatches.size(), chart);
    }
    QuvInkLimitRelease(inkLimit);
    // createExtraInkChart() keeps its own status and signals failure by returning null, so the
    // pointer is tested as well as the status, which reflects only the calls made here.
    if (!colors || status != KZR_SUCCESS) {
        releaseChartColors(colors, count);
        logChartError(LOG_LOCATION, QStringLiteral("Error generating target patches: %1").arg(status));
        return 0;
    }
    return storeCorePatches(colors, count, chart, QStringLiteral("Error setting target patches."));
}

// Creates a chart with extra inks from the Lab colours in the chart's ink slots. The caller owns
// the returned array and releases it with count. A null result comes with a count of 0 when the
// type is out of range, an ink colour fails or the engine reports an error.
QuvColorRef* TestChartWrapper::createExtraInkChart(int engineChartType, QuvInkLimitRef inkLimit, int darkLightRatio,
                                                   int patchCount, int& count, QuvColorRef* targets,
                                                   QuvColorRef* measured, int measuredCount, TestChartInfo& chart)
{
    count = 0;
    if (engineChartType < 13 || engineChartType > 18)
        return nullptr;
    const int inks = inkCountOfEngineType(engineChartType);
    QVector<QuvColorRef> inkColors;
    KZRStatus status = KZR_SUCCESS;
    for (int slot = 1; slot <= inks; ++slot) {
        const PlusNColor ink = chart.plusNColor(slot);
        // The ink colours are created here as new engine objects, so this method must release
        // them, unlike targets and measured, which it only passes on.
        const double lab[3] = {ink.lab.L(), ink.lab.a(), ink.lab.b()};
        QuvColorRef color = QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, &status);
        if (status != KZR_SUCCESS) {
            QuvColorRelease(color);
            // If slot 3 fails, the colours of slots 1 and 2 already exist and have to be released
            // before leaving.
            for (QuvColorRef made : inkColors)
                QuvColorRelease(made);
            return nullptr;
        }
        inkColors.append(color);
    }
    QuvColorRef* colors = nullptr;
    // Linearization needs both arrays and enough measurements. Engine type 14 has 6 channels and a
    // threshold of 43, so 43 measurements select this call and 42 fall back to the plain one.
    if (targets && measured && measuredCount >= linearizedThreshold(engineChartType))
        colors = QuvChartCreateAdvWithLinearization(engineChartType, inkLimit, inkColors.data(), inks, darkLightRatio,
                                                    patchCount, &count, targets, measured, measuredCount, &status);
    else
        colors = QuvChartCreateAdv(engineChartType, inkLimit, inkColors.data(), inks, 3, darkLightRatio, patchCount,
                                   &count, &status);
    for (QuvColorRef made : inkColors)
        QuvColorRelease(made);
    if (status != KZR_SUCCESS) {
        releaseChartColors(colors, count);
        // Resetting the count keeps it in step with the null result, as generatePatchSet() passes
        // both to releaseChartColors().
        count = 0;
        logChartError(LOG_LOCATION, QStringLiteral("Error in QuvChartCreateAdv-WithLinearization-() : %1").arg(status));
        return nullptr;
    }
    return colors;
}

int TestChartWrapper::getLinearizationPatchSet(int stepsPerChannel, TestChartInfo& chart)
{
    KZRStatus status = KZR_SUCCESS;
    int count = 0;
    QuvColorRef* colors = QuvLinearizationPatchesCreate(engineColorSpaceFromPrinterType(chart.colorSpace),
                                                        stepsPerChannel, &count, &status);
    // A successful status with no colours also counts as failure, so storeCorePatches() gets at
    // least one.
    if (!colors || status != KZR_SUCCESS || count < 1) {
        releaseChartColors(colors, count);
        logChartError(LOG_LOCATION, QStringLiteral("Error generating linear test chart patches: %1").arg(status));
        return 0;
    }
    return storeCorePatches(colors, count, chart,
                            QStringLiteral("TestChartWrapper::getLinearizationPatchSet(): quvAddTargets() failed."));
}

// Appends one colour per patch, in patch order, taking the measurement at index condition in one
// of the given colour spaces. It stops at the first patch that lacks one, and out then holds only
// the colours before it, so callers discard it on false. An empty list succeeds and adds nothing.
bool TestChartWrapper::measuredEngineColors(const Quvx::PatchList_t& patches, int condition,
                                            const QVector<QuvColorSpace>& colorSpaces, QVector<_QuvColor*>& out)
{
    for (const Quvx::Patch& patch : patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* value = nullptr;
        if (!patch.measuredColorByIndex(condition, measured)
            || !measured->color().findColorValue(colorSpaces, value))
            return false;
        out.append(*value);
    }
    return true;
}

// Derives grey patches for optical brightener compensation from a measured chart. It needs a
// target white patch, targets, and spectral measurements under both M0 and M2, plus the reference
// grey standards in obc. The patches in obc are replaced only at the very end, so each failure
// leaves the old ones in place.
bool TestChartWrapper::generateOBCGrayValues(const TestChartInfo& chart, OBCInfo& obc)
{
    // A local copy, because the chart is const and PatchVec is built here on a modifiable list.
    Quvx::PatchList_t patches = chart.patches();
    Quvx::PatchVec chartPatches(patches);
    if (!chartPatches.hasTargetWhitePatch(nullptr)) {
        showCriticalOnGuiThread(whitePatchMissingText());
        return false;
    }
    QVector<_QuvColor*> targets;
    if (!chartPatches.quvTargets(targets)) {
        logChartError(LOG_LOCATION, QStringLiteral("TestChartWrapper::generateOBCGrayValues(): Error extracting targets."));
        return false;
    }
    // M2 excludes the UV part of the light and M0 does not, so the difference between the two
    // shows how much the paper's brighteners contribute.
    QVector<_QuvColor*> m0;
    if (!chartPatches.quvMeasurements(ILLUMINATION_M0, QVector<QuvColorSpace>{kQuvColorSpace_Spectral}, m0)) {
        logChartError(LOG_LOCATION, QStringLiteral("TestChartWrapper::generateOBCGrayValues(): Error extracting M0 spectrals."));
        return false;
    }
    QVector<_QuvColor*> m2;
    if (!chartPatches.quvMeasurements(ILLUMINATION_M2, QVector<QuvColorSpace>{kQuvColorSpace_Spectral}, m2)) {
        logChartError(LOG_LOCATION, QStringLiteral("TestChartWrapper::generateOBCGrayValues(): Error extracting M2 spectrals."));
        return false;
    }
    QVector<_QuvColor*> standards;
    if (!measuredEngineColors(obc.referenceGrayStandards(), 0, {kQuvColorSpace_Spectral}, standards)) {
        logChartError(LOG_LOCATION,
                 QStringLiteral("TestChartWrapper::generateOBCGrayValues(): Error extracting standard gray spectrals."));
        return false;
    }

    Logger::mainLog()->info(QStringLiteral("Calling QuvOpticalBrightenerValuesCreate()"));
    int count = 0;
    QuvColorRef* combined = nullptr;
    KZRStatus status = KZR_SUCCESS;
    // patches.size() is the one length given for m0, m2 and targets, so the three arrays must run
    // in parallel with the patch list. The standards have a length of their own. The engine
    // returns two arrays that share count, the grey targets and the combined measurements.
    QuvColorRef* grayTargets = QuvOpticalBrightenerValuesCreate(m0.data(), m2.data(), patches.size(), targets.data(),
                                                                standards.size(), standards.data(), &count,
                                                                &combined, &status);
    Logger::mainLog()->info(QStringLiteral("Back from calling QuvOpticalBrightenerValuesCreate()"));
    if (status != KZR_SUCCESS || count < 1) {
        logChartError(LOG_LOCATION, QStringLiteral("Error %1 calling QuvOpticalBrightenerValuesCreate().").arg(status));
        // The engine may have returned either array despite the error, so both go through the
        // release that tolerates null.
        releaseChartColors(grayTargets, count);
        releaseChartColors(combined, count);
        return false;
    }

    Quvx::PatchList_t grays;
    Quvx::PatchVec grayPatches(grays);
    // The measurements are added to the empty list first, and the targets are set only if that
    // worked.
    const bool built = grayPatches.quvAddCombinedMeasurements(combined, static_cast<unsigned long>(count))
        && grayPatches.quvSetTargets(grayTargets, static_cast<unsigned long>(count));
    // Both arrays are released before built is looked at, so the failure return needs no clean-up
    // of its own.
    releaseChartColors(grayTargets, count);
    releaseChartColors(combined, count);
    if (!built)
        return false;
    obc.clearPatches();
    obc.setPatches(grays);
    return true;
}

// Renders page 1 of the grey chart. It replaces the generator of any chart shown before, so the
// getters describe the OBC chart afterwards.
QPixmap TestChartWrapper::generateOBCChartImage(OBCInfo& obc, int width, int height)
{
    Logger::mainLog()->info(QStringLiteral("Starting TestChartWrapper::generateOBCChartImage"));
    if (!initOBCChart(obc)) {
        logChartError(LOG_LOCATION, QStringLiteral("Error initializing OBC chart"));
        return QPixmap();
    }
    // Done only after initOBCChart() succeeds, so a failed initialisation leaves the earlier page
    // bitmap in place.
    releasePageBitmap();
    const QPixmap pixmap = renderPage(1, width, height);
    if (!m_pageBitmap)
        return QPixmap();
    Logger::mainLog()->info(QStringLiteral("Finished TestChartWrapper::generateOBCChartImage"));
    return pixmap;
}

// Does for the grey patches what createGenerator() does for a normal chart, but returns whether
// the whole setup worked. The old generator is dropped before any check. If a later setting fails,
// the new generator stays installed, so rely on the result and not on m_generator.
bool TestChartWrapper::initOBCChart(OBCInfo& obc)
{
    Quvx::PatchList_t patches = obc.patches();
    releaseGenerator();
    if (patches.isEmpty()) {
        logChartError(LOG_LOCATION, QStringLiteral("No grey patches available"));
        return false;
    }
    QVector<_QuvColor*> targets;
    Quvx::PatchVec vec(patches);
    if (!vec.quvTargets(targets)) {
        logChartError(LOG_LOCATION, QStringLiteral("Error converting Patch Info to QuvColor Array"));
        return false;
    }
    // Extraction can succeed without yielding a colour, so the targets are checked as well as the
    // patch list.
    if (targets.isEmpty()) {
        logChartError(LOG_LOCATION, QStringLiteral("No grey patches available"));
        return false;
    }
    KZRStatus status = KZR_SUCCESS;
    QuvTestChartGeneratorRef generator = QuvTestChartGeneratorCreate(targets.data(), targets.size(), &status);
    if (status != KZR_SUCCESS) {
        QuvTestChartGeneratorRelease(generator);
        logChartError(LOG_LOCATION, QStringLiteral("Error occurred instantiating the test chart generator: %1").arg(status));
        return false;
    }
    m_generator = generator;
    QuvUniStringRef title = toUniString(obc.title());
    QuvTestChartGeneratorSetTestChartName(m_generator, title, &status);
    QuvUniStringRelease(title);
    if (!engineSucceeded(status, LOG_LOCATION, "Error occurred setting Chart name: %1"))
        return false;
    QuvUniStringRef copyright = toUniString(QStringLiteral("Grey chart for optical brightener compensation"));
    QuvTestChartGeneratorSetCopyrightString(m_generator, copyright, &status);
    QuvUniStringRelease(copyright);
    if (!engineSucceeded(status, LOG_LOCATION, nullptr))
        return false;
    // The layout goes last because it works on the generator installed above.
    return setOBCLayout(obc.grayChartType);
}

// Grey charts take no page settings from OBCInfo: orientation, paper format and margins are fixed
// here, and only the layout type depends on grayChartType.
bool TestChartWrapper::setOBCLayout(int grayChartType)
{
    if (!m_generator || !setOBCInstrumentLayout(grayChartType))
        return false;
    KZRStatus status = KZR_SUCCESS;
    QuvTestChartGeneratorSetPaperOrientation(m_generator, 0, &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error setting the paper orientation: %1"))
        return false;
    QuvTestChartGeneratorSetPaperFormat(m_generator, 24, &status);
    if (!engineSucceeded(status, LOG_LOCATION, "Error setting the paper type: %1"))
        return false;
    // The margins are in centimetres, the unit configureGenerator() uses for the same call, so
    // each side gets 5 mm.
    QuvTestChartGeneratorSetPrintMargins(m_generator, 0.5, 0.5, 0.5, 0.5, &status);
    return engineSucceeded(status, LOG_LOCATION, nullptr);
}

bool TestChartWrapper::setOBCInstrumentLayout(int grayChartType)
{
    if (!m_generator)
        return false;
    KZRStatus status = KZR_SUCCESS;
    // Type 0 selects layout 11 and any other value selects 12, so an unknown type is not rejected.
    QuvTestChartGeneratorSetInstrumentLayoutType(m_generator, grayChartType != 0 ? 12 : 11, &status);
    return engineSucceeded(status, LOG_LOCATION, "Error setting the OBC layout: %1");
}
