/*
 * Turns the choices of the test-chart step into values stored in one TestChartInfo, has the
 * TestChartWrapper's generator lay that chart out, and signals the views to redraw or read again.
 * The wrapper gives lengths in centimetres, the model hands them out in the chart's display unit,
 * and patch and header sizes are stored as percentages of the generator's range. A generator built
 * from the current chart therefore has to exist before sizes are stored or read. Loading fills the
 * same chart from a CxF document and rebuilds the generator; saving writes it as CxF or CGATS.
 */
#include "TestChartModel.h"

#include "CGATSWrapper.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "DeviceModelNames.h"
#include "Logger.h"
#include "PatchSetModel.h"
#include "PrintingNames.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "TestChartSheet.h"
#include "TestChartWrapper.h"
#include "Utilities.h"
#include "WholeFile.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

#include <cmath>

namespace TestChartModelDetail {

// Limits are kept in millimetres and converted by the getters: the page runs from 5 to 50 inches
// exactly, and a margin goes up to about 3.94 inches.
constexpr double MinimumPageMm = 127;
constexpr double MaximumPageMm = 1270;
constexpr double MaximumMarginMm = 100;

// The numbers are the device ids stored in the chart, so they must not be renumbered. Ids without
// a name here, such as the chart readers 5 to 8, take the default branches of the size switches
// below.
enum Device { Vexa = 0, Vexa2 = 1, Gantrel = 2, Gantrel2 = 3 };

bool isChartReader(int device)
{
    return device >= 5 && device <= 8;
}

// Half up to the precision: ceil(v * p - 0.4999999999999) / p.
double roundHalfUp(double value, double precision)
{
    // The constant stays just under one half so that an exact half goes up: 0.25 at precision 10
    // gives ceil(2.0000000000001) = 3, so 0.3. Subtracting 0.5 itself would give 0.2.
    return std::ceil(value * precision - 0.4999999999999) / precision;
}

// Cut (not rounded) to one decimal; a value already at one decimal that the
// sliders hand back in single precision, such as 8.2 (8.1999998...), keeps
// its last digit.
double cutToTenths(double value)
{
    // Without the small addition 8.1999998 would become 81 tenths; with it, 81.999998 + 0.0001
    // passes 82 and gives 8.2. A real 8.27 is still cut to 8.2.
    return int(value * 10 + 1e-4) * 0.1;
}

}

using namespace TestChartModelDetail;

// The wrapper, the CxF wrapper and the chart are used without a null test, so they must be valid
// and outlive their use here. The patch-set model, in contrast, may be null and is tested.
TestChartModel::TestChartModel(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper, TestChartInfo* chart,
                               QObject* parent)
    : QObject(parent)
    , m_chartWrapper(chartWrapper)
    , m_cxfWrapper(cxfWrapper)
    , m_chart(chart)
{
}

// ---- signals ----------------------------------------------------------------

void TestChartModel::emitPreviewUpdate()
{
    // A suppressed update is dropped, not kept for later, so code that sets the flag has to ask
    // for a preview itself once it clears it. sgUpdateView is not held back by the flag.
    if (!suppressPreviewUpdates)
        emit sgUpdateColorPatchesView();
}

void TestChartModel::emitViewSignals()
{
    emitPreviewUpdate();
    emit sgUpdateView();
}

void TestChartModel::onTestChartInfoUpdated()
{
    emitViewSignals();
    emit sgTestChartInfoUpdated();
}

void TestChartModel::onUpdateViewAndControls()
{
    emitViewSignals();
}

void TestChartModel::onCheckForSaved()
{
    if (isChartReader(m_chart->measurementDevice()) && m_chart->barCodeEnabled())
        markChartSaved();
}

void TestChartModel::markChartSaved()
{
    // The title is remembered with the flag, so renaming the chart makes chartSavedUnderItsTitle
    // false although chartSaved stays true.
    chartSaved = true;
    m_savedTitle = m_chart->title();
}

bool TestChartModel::chartSavedUnderItsTitle() const
{
    return chartSaved && m_chart->title() == m_savedTitle;
}

// ---- units ------------------------------------------------------------------

bool TestChartModel::metric() const
{
    // Unit 2 means millimetres; every other value is treated as inches.
    return m_chart->dimensionUnit() == 2;
}

double TestChartModel::displayLength(double centimetres) const
{
    // For example 2.54 cm becomes 25.4 in a metric chart and 1 in an inch chart.
    const double millimetres = Utilities::cmToMm(centimetres);
    return metric() ? millimetres : Utilities::mmToInch(millimetres);
}

double TestChartModel::minimumPageDimension() const
{
    return metric() ? MinimumPageMm : Utilities::mmToInch(MinimumPageMm);
}

double TestChartModel::maximumPageDimension() const
{
    return metric() ? MaximumPageMm : Utilities::mmToInch(MaximumPageMm);
}

double TestChartModel::maximumPrintMargin() const
{
    return metric() ? MaximumMarginMm : Utilities::mmToInch(MaximumMarginMm);
}

bool TestChartModel::isPrinterQA() const
{
    return WorkflowModel::getWorkflowType() == int(eWorkflowType::PrinterQA);
}

// ---- preview page -----------------------------------------------------------

void TestChartModel::setCurrentPage(int page)
{
    // Only the lower end is held here. A page past the last one is stored as given, until
    // pageImage puts it back to 1.
    m_currentPage = qMax(1, page);
    emitPreviewUpdate();
}

void TestChartModel::nextPage()
{
    if (m_currentPage < numberOfPages()) {
        ++m_currentPage;
        emitPreviewUpdate();
    }
}

void TestChartModel::previousPage()
{
    if (m_currentPage > 1) {
        --m_currentPage;
        emitPreviewUpdate();
    }
}

bool TestChartModel::canStepBack() const
{
    return m_currentPage > 1;
}

bool TestChartModel::canStepForward() const
{
    return m_currentPage < numberOfPages();
}

int TestChartModel::numberOfPages() const
{
    return m_chart->numberOfPages();
}

QString TestChartModel::title() const
{
    return m_chart->title();
}

void TestChartModel::setPrinterName(const QString& name)
{
    // A null name keeps the stored printer; an empty name that is not null replaces it.
    if (!name.isNull())
        m_chart->printerName = name;
}

// ---- paper ------------------------------------------------------------------

int TestChartModel::paperFormat() const
{
    return m_chart->paperFormat();
}

int TestChartModel::paperOrientation() const
{
    return m_chart->paperOrientation();
}

void TestChartModel::setPaperOrientation(int orientation)
{
    m_chart->setPaperOrientation(orientation);
    emitPreviewUpdate();
}

// Hand-held instruments read the landscape sheets of the smaller sizes.
void TestChartModel::applyPaperFormat(int id)
{
    const int device = m_chart->measurementDevice();
    const bool handHeld = device == Vexa || device == Vexa2;
    // Any device other than 0 and 1 gets orientation 0 even for a landscape size. The method sends
    // no signal and leaves the standard-paper flag alone, so its callers see to both.
    m_chart->setPaperOrientation(handHeld && isLandscapePaperSize(id) ? 1 : 0);
    m_chart->setPaperFormat(id);
}

void TestChartModel::setPaperFormat(int id)
{
    applyPaperFormat(id);
    m_chart->setStandardPaperSize(id != 0);
    emitViewSignals();
}

void TestChartModel::setCustomPageSize(bool notify, double width, double height)
{
    m_chart->setPageWidth(width);
    m_chart->setPageHeight(height);
    m_chart->setStandardPaperSize(false);
    if (notify)
        emitPreviewUpdate();
}

double TestChartModel::pageWidth() const
{
    // Only the value handed out is cut; the chart keeps its further digits. A stored 279.46 reads
    // as 279.4, so writing a read value back loses the rest.
    return cutToTenths(m_chart->pageWidth());
}

double TestChartModel::pageHeight() const
{
    return cutToTenths(m_chart->pageHeight());
}

int TestChartModel::dimensionUnit() const
{
    return m_chart->dimensionUnit();
}

void TestChartModel::setDimensionUnit(int unit)
{
    // The lengths this model returns switch unit at once, so views have to read values and limits
    // again together.
    m_chart->setDimensionUnit(unit);
    emit sgUpdateView();
}

double TestChartModel::printMarginTop() const
{
    return m_chart->printMarginTop();
}

double TestChartModel::printMarginBottom() const
{
    return m_chart->printMarginBottom();
}

double TestChartModel::printMarginLeft() const
{
    return m_chart->printMarginLeft();
}

double TestChartModel::printMarginRight() const
{
    return m_chart->printMarginRight();
}

void TestChartModel::setPrintMargins(double top, double bottom, double left, double right)
{
    m_chart->setPrintMarginTop(top);
    m_chart->setPrintMarginBottom(bottom);
    m_chart->setPrintMarginLeft(left);
    m_chart->setPrintMarginRight(right);
    emitPreviewUpdate();
}

// ---- device -----------------------------------------------------------------

int TestChartModel::measurementDevice() const
{
    return m_chart->measurementDevice();
}

bool TestChartModel::holdsReadingsOfAnother(int device) const
{
    return device != m_chart->measurementDevice() && m_chart->hasAnyMeasurement();
}

void TestChartModel::setMeasurementDevice(int device)
{
    // Has to be asked before the new device is stored, since it compares the argument with the
    // stored one. Setting the same device again therefore keeps its readings, which
    // refreshMeasurementDevice relies on.
    const bool dropped = holdsReadingsOfAnother(device);
    if (dropped) {
        m_chart->clearMeasurements();
        m_chart->setMeasurementDeviceSerialNumber(0);
    }
    m_chart->setMeasurementDevice(device);
    // Mode 1 makes isDualScanGantrel2 false, so the dual-scan sizes do not apply. It is set before
    // the generator is built, and before the patch sizes that depend on the mode are worked out.
    if (device == Gantrel2 && isPrinterQA())
        m_chart->measurementMode = 1;
    // The generator's limits differ by instrument, and the patch sizes below are stored as
    // percentages between them. Building it later would turn lengths into percentages of the
    // previous instrument's range.
    m_chartWrapper->createGenerator(*m_chart);
    setPatchWidth(chartPatchWidth());
    setPatchHeight(currentPatchHeight());
    if (dropped)
        emit sgReadingsDropped();
    emitViewSignals();
}

void TestChartModel::refreshMeasurementDevice()
{
    setMeasurementDevice(m_chart->measurementDevice());
}

void TestChartModel::announceChosenDevice()
{
    emit sgMeasurementDeviceChosen(m_chart->measurementDevice());
}

bool TestChartModel::barCodeEnabled() const
{
    return m_chart->barCodeEnabled();
}

void TestChartModel::setBarCodeEnabled(bool enabled)
{
    m_chart->setBarCodeEnabled(enabled);
    emitViewSignals();
}

bool TestChartModel::tightMarginsEnabled() const
{
    return m_chart->tightMarginsEnabled();
}

// Tight margins leave no room for the bar code.
void TestChartModel::setTightMarginsEnabled(bool enabled)
{
    m_chart->setTightMarginsEnabled(enabled);
    // The bar code goes off whichever way the flag is set, so a caller that wants it on has to
    // enable it after this call.
    m_chart->setBarCodeEnabled(false);
    emitViewSignals();
}

bool TestChartModel::legacyCharts() const
{
    return m_chart->useLegacyTestChart;
}

void TestChartModel::setLegacyCharts(bool legacy, bool notify)
{
    // The flag comes first because the default and minimum widths read it: device 1 has a default
    // of 10 mm with legacy charts and 8 mm without.
    m_chart->useLegacyTestChart = legacy;
    // Only the second-generation hand-held lays legacy charts out apart; a
    // chart for another instrument keeps that instrument's layout.
    if (m_chart->measurementDevice() == Vexa2)
        m_chartWrapper->setInstrumentLayoutType(legacy);
    // Passing the chart's own flag keeps the user's choice between defaults and custom sizes,
    // while the percentages are worked out again for the changed layout.
    applyPatchLayoutDefaults(m_chart->usePatchSettingDefaults, false);
    if (notify)
        emitViewSignals();
}

// ---- patch layout -----------------------------------------------------------

bool TestChartModel::usePatchSettingDefaults() const
{
    return m_chart->usePatchSettingDefaults;
}

bool TestChartModel::isDualScanGantrel2() const
{
    return m_chart->measurementDevice() == Gantrel2 && m_chart->measurementMode == 2;
}

double TestChartModel::defaultPatchWidth() const
{
    // In the printer QA workflow the width starts at the generator's minimum, whatever the
    // instrument. Elsewhere the fixed widths are in millimetres and converted at the end, while
    // devices without a case get the generator's minimum, which is already in the display unit.
    if (isPrinterQA())
        return minimumPatchWidth();
    double millimetres;
    switch (m_chart->measurementDevice()) {
    case Vexa:
        millimetres = 10;
        break;
    case Vexa2:
        millimetres = m_chart->useLegacyTestChart ? 10 : 8;
        break;
    case Gantrel:
        millimetres = 7.5;
        break;
    case Gantrel2:
        millimetres = isDualScanGantrel2() ? 8 : 7;
        break;
    default:
        return minimumPatchWidth();
    }
    return metric() ? millimetres : Utilities::mmToInch(millimetres);
}

double TestChartModel::defaultPatchHeight() const
{
    double millimetres;
    switch (m_chart->measurementDevice()) {
    case Gantrel:
        millimetres = 7;
        break;
    case Gantrel2:
        millimetres = isDualScanGantrel2() ? 7.5 : 7;
        break;
    default:
        return minimumPatchHeight();
    }
    return metric() ? millimetres : Utilities::mmToInch(millimetres);
}

bool TestChartModel::minimumWidthMm(double& millimetres) const
{
    // These fixed limits serve the below-minimum warnings and are separate from the generator's
    // own range. When the result is false the argument is left untouched, so it may be used only
    // after true.
    switch (m_chart->measurementDevice()) {
    case Vexa:
        millimetres = 10;
        return true;
    case Vexa2:
        millimetres = m_chart->useLegacyTestChart ? 10 : 7;
        return true;
    case Gantrel:
        millimetres = 6;
        return true;
    case Gantrel2:
        millimetres = isDualScanGantrel2() ? 8 : 6;
        return true;
    default:
        return false;
    }
}

bool TestChartModel::minimumHeightMm(double& millimetres) const
{
    // Device 0 has a minimum width but no case here, so its height never counts as too small.
    switch (m_chart->measurementDevice()) {
    case Vexa2:
        millimetres = 8;
        return true;
    case Gantrel:
        millimetres = 7;
        return true;
    case Gantrel2:
        millimetres = isDualScanGantrel2() ? 7.5 : 7;
        return true;
    default:
        return false;
    }
}

void TestChartModel::applyPatchLayoutDefaults(bool useDefaults, bool notify)
{
    // Stored before the sizes are read because currentPatchWidth and currentPatchHeight choose
    // their source by this flag.
    m_chart->usePatchSettingDefaults = useDefaults;
    double width;
    double height;
    double header;
    if (useDefaults) {
        width = defaultPatchWidth();
        height = defaultPatchHeight();
        header = minimumHeaderLength();
    } else {
        // Takes the lengths of the present generator, so that the setters below store them again
        // as percentages of its current limits. All three lengths are read before any of them is
        // written.
        width = currentPatchWidth();
        height = currentPatchHeight();
        header = displayLength(m_chartWrapper->headerEdgeAbsolute());
    }
    setPatchHeight(height);
    setPatchWidth(width);
    setHeaderLength(header);
    if (notify)
        emitViewSignals();
}

// A length as the percentage of the generator's range; equal limits store nothing.
void TestChartModel::setPatchWidth(double width)
{
    // A negative length selects 0 percent, which is the generator's minimum.
    if (width < 0) {
        m_chart->setPatchWidthPercent(0);
        return;
    }
    const double minimum = minimumPatchWidth();
    const double maximum = maximumPatchWidth();
    if (maximum == minimum)
        return;
    // Length and limits share the display unit, so the percentage is the same in millimetres and
    // inches. With limits of 6 and 16 mm, 8.5 mm gives 2.5 / 10 * 100 = 25. Equal limits have
    // returned above, as they would divide by zero.
    m_chart->setPatchWidthPercent((width - minimum) / (maximum - minimum) * 100);
}

void TestChartModel::setPatchHeight(double height)
{
    if (height < 0) {
        m_chart->setPatchHeightPercent(0);
        return;
    }
    const double minimum = minimumPatchHeight();
    const double maximum = maximumPatchHeight();
    if (maximum == minimum)
        return;
    m_chart->setPatchHeightPercent((height - minimum) / (maximum - minimum) * 100);
}

void TestChartModel::setHeaderLength(double length)
{
    if (length < 0) {
        m_chart->setHeaderEdgeSizePercent(0);
        return;
    }
    const double minimum = minimumHeaderLength();
    const double maximum = maximumHeaderLength();
    // Like the patch sizes: a generator without a range keeps the value.
    if (maximum == minimum)
        return;
    // Unlike the patch sizes, the header is stored in whole percent, cut downwards. With limits of
    // 10 and 40, a length of 20 gives 33.3 and stores 33, so the header read back can be slightly
    // shorter than the one set.
    m_chart->setHeaderEdgeSizePercent(int((length - minimum) / (maximum - minimum) * 100));
}

void TestChartModel::setCustomPatchWidth(double width)
{
    setPatchWidth(width);
    // Changing one size ends the defaults for width, height and header together. The other two
    // sizes then rest on the percentages stored last. The height and header setters below work the
    // same way.
    m_chart->usePatchSettingDefaults = false;
    emitPreviewUpdate();
}

void TestChartModel::setCustomPatchHeight(double height)
{
    setPatchHeight(height);
    m_chart->usePatchSettingDefaults = false;
    emitPreviewUpdate();
}

void TestChartModel::setCustomHeaderLength(double length)
{
    setHeaderLength(length);
    m_chart->usePatchSettingDefaults = false;
    emitPreviewUpdate();
}

double TestChartModel::chartPatchWidth() const
{
    if (m_chart->usePatchSettingDefaults)
        return defaultPatchWidth();
    // Reads the width stored in the chart in millimetres, whereas currentPatchWidth asks the
    // generator for the length it has laid out.
    return metric() ? m_chart->patchWidthValue() : Utilities::mmToInch(m_chart->patchWidthValue());
}

double TestChartModel::chartPatchHeight() const
{
    if (m_chart->usePatchSettingDefaults)
        return defaultPatchHeight();
    return metric() ? m_chart->patchHeightValue() : Utilities::mmToInch(m_chart->patchHeightValue());
}

double TestChartModel::currentPatchWidth() const
{
    return m_chart->usePatchSettingDefaults ? defaultPatchWidth() : displayLength(m_chartWrapper->patchWidthAbsolute());
}

double TestChartModel::currentPatchHeight() const
{
    return m_chart->usePatchSettingDefaults ? defaultPatchHeight()
                                            : displayLength(m_chartWrapper->patchHeightAbsolute());
}

double TestChartModel::minimumPatchWidth() const
{
    return displayLength(m_chartWrapper->minimumPatchWidth());
}

double TestChartModel::maximumPatchWidth() const
{
    return displayLength(m_chartWrapper->maximumPatchWidth());
}

double TestChartModel::minimumPatchHeight() const
{
    return displayLength(m_chartWrapper->minimumPatchHeight());
}

double TestChartModel::maximumPatchHeight() const
{
    return displayLength(m_chartWrapper->maximumPatchHeight());
}

double TestChartModel::dualScanWidthAllowance() const
{
    if (!isDualScanGantrel2() || isPrinterQA())
        return 0;
    // The 2 mm equals the gap between the dual-scan minimum width of 8 mm and the usual 6 mm for
    // this instrument; the 0.5 mm for the height likewise separates 7.5 from 7.
    return metric() ? 2.0 : Utilities::mmToInch(2.0);
}

double TestChartModel::dualScanHeightAllowance() const
{
    if (!isDualScanGantrel2() || isPrinterQA())
        return 0;
    return metric() ? 0.5 : Utilities::mmToInch(0.5);
}

bool TestChartModel::isBelowMinimum(double& minimum, double value, bool hasMinimum, double minimumMm) const
{
    // Compares at the precision of the unit, tenths of a millimetre or thousandths of an inch.
    // Against 6 mm, 5.96 rounds to 6.0 and passes, while 5.94 rounds to 5.9 and is too small. The
    // inch limit is rounded as well: 6 mm is 0.23622 inch and becomes 0.236, otherwise an entered
    // 0.236 would be refused. Without a minimum the output argument stays as it was.
    const double precision = metric() ? 10 : 1000;
    const double rounded = roundHalfUp(value, precision);
    if (!hasMinimum)
        return false;
    minimum = metric() ? minimumMm : roundHalfUp(Utilities::mmToInch(minimumMm), precision);
    return rounded < minimum;
}

bool TestChartModel::isBelowMinimumPatchWidth(double& minimum, double value) const
{
    double millimetres = 0;
    const bool hasMinimum = minimumWidthMm(millimetres);
    return isBelowMinimum(minimum, value, hasMinimum, millimetres);
}

bool TestChartModel::isBelowMinimumPatchHeight(double& minimum, double value) const
{
    double millimetres = 0;
    const bool hasMinimum = minimumHeightMm(millimetres);
    return isBelowMinimum(minimum, value, hasMinimum, millimetres);
}

double TestChartModel::currentHeaderLength() const
{
    return m_chart->usePatchSettingDefaults ? minimumHeaderLength() : displayLength(m_chartWrapper->headerEdgeAbsolute());
}

double TestChartModel::minimumHeaderLength() const
{
    return displayLength(m_chartWrapper->minimumHeaderEdgeSize());
}

double TestChartModel::maximumHeaderLength() const
{
    return displayLength(m_chartWrapper->maximumHeaderEdgeSize());
}

// ---- generator and pages ----------------------------------------------------

// A chart without patches has no generator, so the defaults applied to it
// stored no sizes; they are applied again once the generator knows its limits.
void TestChartModel::followPatchLayoutDefaults()
{
    // The order matters: createGenerator supplies the limits, then the defaults are stored as
    // percentages of them. With custom sizes the flag is tested first and no generator is built
    // here.
    if (m_chart->usePatchSettingDefaults && m_chartWrapper->createGenerator(*m_chart) > 0)
        applyPatchLayoutDefaults(true, false);
}

// Every new layout stores its page count in the chart, so the count never
// lags behind the chart shown, saved or printed.
bool TestChartModel::recreateGenerator()
{
    followPatchLayoutDefaults();
    // Built again even if the call above has just built one, because storing the defaults changes
    // the percentages that the earlier generator was made from.
    const bool built = m_chartWrapper->createGenerator(*m_chart) != 0;
    // The -1 of a failed build, like a count of 0, leaves the chart's earlier page count in place.
    const int pages = built ? m_chartWrapper->numberOfPages() : -1;
    if (pages > 0)
        m_chart->setNumberOfPages(pages);
    return built;
}

int TestChartModel::layOutPages()
{
    // An empty chart is not laid out; the result is then the page count stored in the chart.
    if (m_chart->patchCount() > 0)
        recreateGenerator();
    return m_chart->numberOfPages();
}

QPixmap TestChartModel::pageImage(int page, int width, int height)
{
    followPatchLayoutDefaults();
    const QPixmap pixmap = m_chartWrapper->pageImage(*m_chart, page, width, height);
    // A new layout can have fewer pages than the one being leafed through. The page goes back to 1
    // without a signal, and the picture returned is still the page that was asked for.
    if (m_currentPage > m_chart->numberOfPages())
        m_currentPage = 1;
    return pixmap;
}

QSize TestChartModel::previewSize(int width, int height)
{
    // The page is drawn in the shape of the paper it is laid out on: a
    // preview sized for the last layout's paper would show the page inside
    // a frame of the other orientation.
    if (m_chart->patchCount() > 0)
        recreateGenerator();
    return Utilities::fitToAspectRatio(width, height, int(displayLength(m_chartWrapper->absolutePaperWidth())),
                                       int(displayLength(m_chartWrapper->absolutePaperHeight())));
}

int TestChartModel::saveChartImages(const QString& path, TestChartImageFileFormat format)
{
    if (m_chart->patchCount() == 0)
        return 0;
    // The pages follow the chart as it stands: its generator is otherwise
    // made again only by a preview, which a page off screen does not draw
    // (the basic road prints without the chart page ever showing), and the
    // measure step lays the chart out from the chart itself.
    recreateGenerator();
    const int pages = m_chartWrapper->saveTestChart(path, format);
    // The sheet's device is recorded only when pages were written, so a failed save leaves the
    // earlier record standing.
    if (pages > 0)
        TestChartSheet::setPrintedDevice(*m_chart, m_chart->measurementDevice());
    return pages;
}

bool TestChartModel::removeTestChartFiles(const QString& path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    // The companion text file is named up to the first dot: chart.v2.tif belongs to chart.txt in
    // the same folder. Only the image decides the result; the text file may be absent. An empty
    // path counts as success, with nothing to remove.
    const QString text = info.absolutePath() + QLatin1Char('/') + info.fileName().section(QLatin1Char('.'), 0, 0)
                         + QStringLiteral(".txt");
    const bool removed = QFile::remove(path);
    QFile::remove(text);
    return removed;
}

int TestChartModel::patchCount() const
{
    return m_chart->patchCount();
}

double TestChartModel::printablePaperWidth() const
{
    return displayLength(m_chartWrapper->printablePaperWidth());
}

double TestChartModel::printablePaperHeight() const
{
    return displayLength(m_chartWrapper->printablePaperHeight());
}

double TestChartModel::absolutePaperWidth() const
{
    return displayLength(m_chartWrapper->absolutePaperWidth());
}

QSizeF TestChartModel::paperMillimetres()
{
    // Builds the layout first so that the size belongs to the chart as it stands. The result is
    // always in millimetres, centimetres times 10, and not in the display unit; a failed build
    // gives an invalid size.
    if (!recreateGenerator())
        return QSizeF();
    return QSizeF(m_chartWrapper->absolutePaperWidth() * 10, m_chartWrapper->absolutePaperHeight() * 10);
}

double TestChartModel::absolutePaperHeight() const
{
    return displayLength(m_chartWrapper->absolutePaperHeight());
}

// ---- workflow start ---------------------------------------------------------

void TestChartModel::initForWorkflow()
{
    // The colour space is stored before the generator is built from the chart, and the generator
    // before the patch layout, whose percentages need its limits.
    m_chart->colorSpace = WorkflowModel::getColorSpace();
    m_chartWrapper->createGenerator(*m_chart);
    applyPatchLayoutDefaults(m_chart->usePatchSettingDefaults, false);
    const int type = WorkflowModel::getWorkflowType();
    if (type == int(eWorkflowType::PrinterProfileEasy)) {
        m_chart->usePatchSettingDefaults = true;
        m_chart->setStandardPaperSize(true);
        const bool metricCountry = Utilities::getInstance()->isMetricCountry();
        // Five millimetres, given in the chart's current unit.
        const double margin = metric() ? 5.0 : 5.0 / 25.4;
        // The margin is worked out and stored before setDimensionUnit below can switch the unit,
        // so number and unit agree. In inches it is about 0.197.
        m_chart->setPrintMarginTop(margin);
        m_chart->setPrintMarginBottom(margin);
        m_chart->setPrintMarginLeft(margin);
        m_chart->setPrintMarginRight(margin);
        applyPatchLayoutDefaults(true, true);
        m_chart->setDimensionUnit(metricCountry ? 2 : 0);
        applyPaperFormat(metricCountry ? 2 : 16);
    } else if (type == int(eWorkflowType::PrinterProfileOBC)) {
        // Device 5 is one of the ids that isChartReader accepts. Its layout is not rebuilt here;
        // the next call that makes a generator picks it up.
        m_chart->setMeasurementDevice(5);
        m_chart->useLegacyTestChart = false;
    }
    // Applies to every workflow: a fresh start has no known printed sheet and no saved chart.
    TestChartSheet::setPrintedDevice(*m_chart, -1);
    chartSaved = false;
}

// ---- chart files ------------------------------------------------------------

int TestChartModel::loadTestChart(const QString& path)
{
    QFile file(path);
    // The results are 0 for a loaded chart, 1 for a file or content that cannot be used, and 2 for
    // a chart whose device the workflow does not take. The check with its size limit comes before
    // opening because the whole text is read into memory.
    if (!WholeFile::isReadableDocument(path, WholeFile::MaxDocumentBytes) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(path));
        return 1;
    }
    QTextStream stream(&file);
    // QTextStream would otherwise decode with the system's locale in Qt 5, and names outside ASCII
    // could change from one computer to another.
    stream.setCodec("UTF-8");
    EngineString text(stream.readAll());
    file.close();
    return loadTestChartFromCxf(text, QFileInfo(path).completeBaseName(), path);
}

int TestChartModel::loadTestChartFromProfile(const QString& path)
{
    // The title keeps the profile's extension, while loadTestChart drops the last one: a.b.cxf
    // gives a.b.
    const QString name = QFileInfo(QDir::toNativeSeparators(path)).fileName();
    emit sgAnimateUpdate(eWorkflowStep::PatchSet);
    emit sgAnimateUpdate(eWorkflowStep::TestChart);
    const QString text = m_cxfWrapper->getCxfFromProfile(path);
    if (text.isEmpty())
        return 1;
    return loadTestChartFromCxf(EngineString(text), name, path);
}

int TestChartModel::loadTestChartFromCxf(EngineString cxf, const QString& name, const QString& source)
{
    const int type = WorkflowModel::getWorkflowType();
    if (type == int(eWorkflowType::PrinterProfileOBC)) {
        const QString device = m_cxfWrapper->customAttributeFromCxf(cxf.text(), QStringLiteral("MeasurementDevice"));
        // Tested before anything is written into the chart, so a file for an unsuitable device
        // leaves the current chart as it was.
        if (!deviceModelNamesForKind(static_cast<eWorkflowType>(type)).values().contains(device))
            return 2;
    }
    emit sgAnimateUpdate(eWorkflowStep::PatchSet);
    emit sgAnimateUpdate(eWorkflowStep::TestChart);
    QString refused;
    if (!m_cxfWrapper->deSerializeTestChartInfoFromCxf(cxf, m_chart, type, int(eWorkflowStep::TestChart), &refused)) {
        // Only a value that was refused is reported to the user here; for other failures the
        // caller has just the result 1.
        if (!refused.isEmpty())
            CxfMessages::unusableValue(source, refused);
        return 1;
    }
    // Whatever was printed before, this chart's sheet is not known.
    TestChartSheet::setPrintedDevice(*m_chart, -1);
    if (type == int(eWorkflowType::PrinterProfileOptimization)) {
        emit sgUpdateColorGroupsView(m_chart->spotPatchCount() > 0, m_chart->imagePatchCount() > 0);
        if (m_patchSetModel)
            m_patchSetModel->loadOptimizationProfile(m_chart->optimizeProfile(), false);
    }
    if (type == int(eWorkflowType::PrinterQA)) {
        ReferenceQASettingsModel* qa = ReferenceQASettingsModel::applicationModel();
        // Without a settings model the wedge counts as unknown, the same -1 as for patches that
        // match none.
        const int wedge = qa ? qa->identifyControlWedge(m_chart->patchesRef(), m_chart->measurementDevice()) : -1;
        if (wedge != -1) {
            // Hands over the chart's own list, not copies, so a receiver that changes it changes
            // this chart.
            emit sgControlWedgeLayoutDropped(wedge, m_chart->patchesRef());
        } else {
            // A refused wedge resets the chart and tells the user, then the method runs on: the
            // title is set, the views are refreshed and the result is still 0.
            m_chart->reset();
            QMessageBox::information(QApplication::activeWindow(), tr("Cannot load control wedge"),
                                     tr("No valid control wedge patches detected"));
            Logger::mainLog()->info(
                QStringLiteral("Cannot load control wedge. No valid control wedge patches detected in %1").arg(name));
        }
    }
    // Set before markChartSaved, which remembers the title; the other order would make the loaded
    // chart look renamed.
    m_chart->setTitle(name);
    if (isChartReader(m_chart->measurementDevice()) && m_chart->barCodeEnabled())
        markChartSaved();
    // Comes before the signals so that views reading sizes or limits in their slots get those of
    // the loaded chart.
    m_chartWrapper->createGenerator(*m_chart);
    emitPreviewUpdate();
    emit sgUpdateView();
    emit sgTestChartInfoUpdated();
    Logger::mainLog()->info(QStringLiteral("Done Calling _cxfWrapper->deSerializeFromCxf on %1").arg(name));
    return 0;
}

bool TestChartModel::saveTestChart(const QString& path, const QString& selectedFilter)
{
    if (path.isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Empty test chart path"));
        return false;
    }
    // The title follows the file name and is set before writing, so that the chart handed to the
    // writers already carries it. Rows and columns are taken from the current generator for the
    // same reason.
    m_chart->setTitle(QFileInfo(QDir::toNativeSeparators(path)).completeBaseName());
    m_chart->setNumberOfRows(m_chartWrapper->numberOfRows());
    m_chart->setNumberOfColumns(m_chartWrapper->numberOfColumns());
    bool saved = true;
    // The chosen filter decides the format, not the ending of the path, and both *.txf and *.cxf
    // are written as CxF.
    if (selectedFilter.contains(QStringLiteral("*.txf"), Qt::CaseInsensitive)
        || selectedFilter.contains(QStringLiteral("*.cxf"), Qt::CaseInsensitive)) {
        const QString text = m_cxfWrapper->serializeTestChartInfoToCxf(*m_chart, 2);
        if (text.isEmpty()) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("Could not save file, error serializing to cxf. filename: %1").arg(path));
            return false;
        }
        QString error;
        if (!WholeFile::writeText(path, text, &error)) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
            Logger::mainLog()->error(LOG_LOCATION, error);
            return false;
        }
    } else if (selectedFilter.contains(QStringLiteral("CGATS"), Qt::CaseInsensitive)) {
        CGATSWrapper cgats;
        saved = cgats.saveFile(path, *m_chart, selectedFilter);
    }
    // Printing waits for a saved chart: only a chart that was written counts.
    if (saved) {
        Logger::mainLog()->info(QStringLiteral("Saved Test Chart: ") + path);
        // Only a chart with a bar code is marked as saved, here for any device, while loading also
        // asks for a chart reader. The title already matches the new file, so
        // chartSavedUnderItsTitle holds until the next rename.
        if (m_chart->barCodeEnabled())
            markChartSaved();
    }
    emitViewSignals();
    return saved;
}
