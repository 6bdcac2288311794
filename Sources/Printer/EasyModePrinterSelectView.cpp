/*
 * Drives a page on which the user picks printer, paper and chart size, while the measuring
 * instrument follows from what is connected. Showing the page fills the printer list, settles the
 * colour space and only then attaches signals and device listeners; hiding it detaches them again.
 * Choices go straight into the chart, patch-set and workflow models, whose update signals come
 * back through slots of TestChartView. The inherited checks on unsaved readings can veto a new
 * size or instrument, and the page then keeps its earlier state for that choice.
 */
#include "EasyModePrinterSelectView.h"

#include "Customization.h"
#include "DeviceConstants.h"
#include "DeviceModelNames.h"
#include "Devices/DeviceController.h"
#include "PatchSetModel.h"
#include "QuvShrinkWidget.h"
#include "PrinterListUtil.h"
#include "PrintingNames.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "WorkflowModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>


namespace EasyModePageDetail {

// The workflow type is static state of WorkflowModel, so the answer can change during the page's
// life. It is therefore asked at each use and not stored.
bool isBasicPrinterProfiling()
{
    return WorkflowModel::getWorkflowType() == int(eWorkflowType::PrinterProfileEasy);
}

// Passes the class name as translation context, so these free functions find the same translations
// as tr() inside the class.
QString pageText(const char* text)
{
    return QCoreApplication::translate("EasyModePrinterSelectView", text);
}

}

using namespace EasyModePageDetail;

// Reshapes the form inherited from TestChartView by showing this page's controls and hiding those
// it does not offer. This body connects nothing; that waits for showEvent.
EasyModePrinterSelectView::EasyModePrinterSelectView(WorkflowModel* workflowModel, PatchSetModel* patchSetModel,
                                                     TestChartModel* testChartModel, QWidget* parent)
    : TestChartView(testChartModel, parent)
    , m_workflowModel(workflowModel)
    , m_patchSetModel(patchSetModel)
    , m_testChartModel(testChartModel)
{
    setObjectName(QStringLiteral("_easyModePrinterSelectView"));
    m_form.paperFormatComboBox->hide();
    m_form._easyModePrinterSelectWidget->show();
    m_form._deviceLabel->show();
    // The casts give the braced list one element type, QWidget*, without which the range-based for
    // could not deduce it.
    for (QWidget* widget : {static_cast<QWidget*>(m_form.deviceTypeComboBox), static_cast<QWidget*>(m_form.labelBarCodeEnable),
                            static_cast<QWidget*>(m_form.dscaBarCodeEnabledCheckBox),
                            static_cast<QWidget*>(m_form.paperSetupButton), static_cast<QWidget*>(m_form.paperSetupWidget),
                            static_cast<QWidget*>(m_form.paperSetupLine), m_form.enableTightMarginsWidget,
                            m_form.enableBarcodeWidget})
        widget->hide();
    // A virtual call in a constructor reaches this class's own version. showEvent fills the box
    // again, since unit and paper may have changed by then.
    fillPaperFormatComboBox();
}

// Covers a page destroyed while still attached, so the controllers are not left with a pointer to
// a dead listener. The signal connections need no such step, as QObject drops them itself.
EasyModePrinterSelectView::~EasyModePrinterSelectView()
{
    for (QuorvaneDevice::DeviceController* controller : instrumentControllers())
        controller->removeListener(this);
}

// Scanning table, hand-held, chart reader and, where the edition has it, the
// all-in-one device.
QList<QuorvaneDevice::DeviceController*> EasyModePrinterSelectView::instrumentControllers() const
{
    // Looked up anew on each call. Identifiers without a controller are skipped, so callers can
    // use the entries without a null check.
    QList<QuorvaneDevice::DeviceController*> controllers;
    for (const std::string* identifier :
         {&QuorvaneDevice::kQuvDeviceIdentifierGantrel, &QuorvaneDevice::kQuvDeviceIdentifierVexa, &QuorvaneDevice::kQuvDeviceIdentifierOstrel, &QuorvaneDevice::kQuvDeviceIdentifierNubo})
        if (QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(*identifier))
            controllers << controller;
    return controllers;
}

// Qt::UniqueConnection keeps a second call without a detach in between from doubling a connection,
// which would run a slot twice for each change.
void EasyModePrinterSelectView::attachModelAndDevices()
{
    connect(m_form._printerComboBox, &QComboBox::textActivated, this,
            &EasyModePrinterSelectView::on__printerComboBox_activated, Qt::UniqueConnection);
    connect(m_form._paperComboBox, &QComboBox::textActivated, this,
            &EasyModePrinterSelectView::on__paperComboBox_activated, Qt::UniqueConnection);
    // Unlike textActivated, which reports user choices only, currentIndexChanged also fires when
    // code sets the index. The slot has to allow for that.
    connect(m_form._testChartSizeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EasyModePrinterSelectView::on__testChartSizeComboBox_currentIndexChanged, Qt::UniqueConnection);
    connect(m_patchSetModel, &PatchSetModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView,
            Qt::UniqueConnection);
    connect(m_testChartModel, &TestChartModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView,
            Qt::UniqueConnection);
    connect(m_testChartModel, &TestChartModel::sgUpdateView, this, &TestChartView::onUpdateView, Qt::UniqueConnection);
    for (QuorvaneDevice::DeviceController* controller : instrumentControllers())
        controller->addListener(this);
}

// Mirrors attachModelAndDevices pair by pair. A connection added there has to be dropped here too,
// or the hidden page goes on reacting to it.
void EasyModePrinterSelectView::detachModelAndDevices()
{
    disconnect(m_form._printerComboBox, &QComboBox::textActivated, this,
               &EasyModePrinterSelectView::on__printerComboBox_activated);
    disconnect(m_form._paperComboBox, &QComboBox::textActivated, this,
               &EasyModePrinterSelectView::on__paperComboBox_activated);
    disconnect(m_form._testChartSizeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &EasyModePrinterSelectView::on__testChartSizeComboBox_currentIndexChanged);
    disconnect(m_patchSetModel, &PatchSetModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView);
    disconnect(m_testChartModel, &TestChartModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView);
    disconnect(m_testChartModel, &TestChartModel::sgUpdateView, this, &TestChartView::onUpdateView);
    for (QuorvaneDevice::DeviceController* controller : instrumentControllers())
        controller->removeListener(this);
}

// Hands the event to QWidget directly and not to TestChartView. Everything below runs at each
// show, so it must cope with models that changed while the page was hidden.
void EasyModePrinterSelectView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_patchSetModel->holdUpdates = false;
    m_testChartModel->suppressPreviewUpdates = false;
    // The printer gives the chart its colour space before the instruments
    // report, since each connection generates the chart of the chosen size.
    fillPrinterList();
    showChartPrinter();
    // The workflow's colour space is shared state that other code can change while this page is
    // hidden. If it differs, the space of the printer chosen here is put back.
    if (m_chartColorSpace != WorkflowModel::getColorSpace()) {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileEasy, m_chartColorSpace);
        m_patchSetModel->updateForWorkflowType(true);
    }
    attachModelAndDevices();
    applyChartSize();
    fillPaperFormatComboBox();
    selectConnectedDevice();
    m_form.label_4->hide();
    const bool nubo = isBasicPrinterProfiling() && Customization::getInstance()->isNuboSupported();
    m_form._testChartLabel->setText(nubo ? QObject::tr("Printer profiling test chart")
                                         : QObject::tr("Create and print profiling test chart"));
    m_form.chbLegacyCharts->setChecked(m_testChartModel->legacyCharts());
    updateHeightWarningLabel(float(m_testChartModel->currentPatchHeight()));
    updateWidthWarningLabel(float(m_testChartModel->currentPatchWidth()));
}

// Detaching comes first, so nothing arrives through these connections once the page is hidden. The
// next showEvent attaches afresh.
void EasyModePrinterSelectView::hideEvent(QHideEvent* event)
{
    detachModelAndDevices();
    QWidget::hideEvent(event);
}

// Only 1 selects the CMYK picture; any other value, the initial -1 included, shows RGB.
void EasyModePrinterSelectView::setColorSpaceImage(int colorSpace)
{
    m_form._colorSpaceLabel->setPixmap(QPixmap(colorSpace == 1 ? QStringLiteral(":/CMYK.png") : QStringLiteral(":/RGB.png")));
}

// Asked at every show until printers are found; later printers are not offered.
void EasyModePrinterSelectView::fillPrinterList()
{
    if (m_printerListFilled)
        return;
    const QStringList names = PrinterListUtil::getInstance()->printerNames();
    if (!names.isEmpty()) {
        m_form._printerComboBox->clear();
        m_form._printerComboBox->addItems(names);
        m_printerListFilled = true;
        // addItems does not emit textActivated, so the slot is called by hand. The first name then
        // takes the same path as a user's choice and sets chart, picture, workflow and patch set.
        on__printerComboBox_activated(names.first());
        return;
    }
    // Without a printer the page falls back to RGB, so m_chartColorSpace leaves its initial -1 and
    // showEvent compares a usable value.
    m_chartColorSpace = 0;
    setColorSpaceImage(0);
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileEasy, 0);
    m_patchSetModel->updateForWorkflowType(true);
}

// A loaded document's printer shows when listed; else the chart takes the page's.
void EasyModePrinterSelectView::showChartPrinter()
{
    const QString chartPrinter = m_testChartModel->testChartInfo()->printerName;
    if (!m_printerListFilled || chartPrinter == m_printerName)
        return;
    if (m_form._printerComboBox->findText(chartPrinter) >= 0)
        m_form._printerComboBox->setCurrentText(chartPrinter);
    // Clearing the name gets past the slot's early return for an unchanged printer. If the chart
    // names B, which is not listed, while the page stands on A, the slot would otherwise see A
    // again, return, and leave B in the chart.
    m_printerName.clear();
    on__printerComboBox_activated(m_form._printerComboBox->currentText());
}

void EasyModePrinterSelectView::on__printerComboBox_activated(QString text)
{
    if (text.isEmpty() || text == m_printerName)
        return;
    m_printerName = text;
    // Read before the printer changes, so that the earlier paper can be set again below.
    const int paper = m_testChartModel->paperFormat();
    m_testChartModel->setPrinterName(text);
    const int colorSpace = PrinterListUtil::getInstance()->isCMYKPrinter(text) ? 1 : 0;
    // At its initial -1 the stored space differs from both 0 and 1, so a first printer also sets
    // the paper again. A change from one RGB printer to another skips this.
    if (m_chartColorSpace != colorSpace) {
        m_chartColorSpace = colorSpace;
        m_testChartModel->setPaperFormat(paper);
    }
    setColorSpaceImage(colorSpace);
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileEasy, m_chartColorSpace);
    m_patchSetModel->updateForWorkflowType(true);
}

// The -1 of a combo box without a selection also yields 800.
int EasyModePrinterSelectView::patchCountForSize(int index)
{
    return index == 0 ? 400 : index == 2 ? 1600 : 800;
}

// Folds the stored index by the same rule as patchCountForSize, so index and count agree: 5
// becomes 1 and gives 800. An equal count is not set again, because a new count makes a new chart.
void EasyModePrinterSelectView::setPatchCountForSize()
{
    if (m_chartSizeIndex != 0 && m_chartSizeIndex != 2)
        m_chartSizeIndex = 1;
    const int count = patchCountForSize(m_chartSizeIndex);
    if (m_patchSetModel->patchCount() != count)
        m_patchSetModel->setPatchCount(count);
}

// setCurrentIndex signals only when the index changes. The explicit second call covers a box that
// already shows the size while the patch set holds another count.
void EasyModePrinterSelectView::applyChartSize()
{
    m_form._testChartSizeComboBox->setCurrentIndex(m_chartSizeIndex);
    setPatchCountForSize();
}

// A new patch count makes a new chart: readings in no file go only when the user lets them.
void EasyModePrinterSelectView::on__testChartSizeComboBox_currentIndexChanged(int index)
{
    const int count = m_patchSetModel->patchCount();
    const int wanted = patchCountForSize(index);
    if (wanted != count
        && !mayDropUnsavedReadings(tr("Change the test chart to %1 patches anyway? The measurements will be lost.")
                                       .arg(wanted))) {
        // Without the blocker, putting the index back would enter this slot again. If the user
        // refuses a change from Medium to Large, wanted is 1600 against 800; the box returns to 1
        // and m_chartSizeIndex has not moved.
        const QSignalBlocker blocked(m_form._testChartSizeComboBox);
        m_form._testChartSizeComboBox->setCurrentIndex(m_chartSizeIndex);
        return;
    }
    m_chartSizeIndex = index;
    setPatchCountForSize();
    // The heading names the chart by its patch count.
    if (m_patchSetModel->patchCount() != count)
        m_form._testChartLabel->setText(m_testChartModel->title());
}

// The standard paper sizes in the chart's unit, never the custom size.
void EasyModePrinterSelectView::fillPaperFormatComboBox()
{
    m_form._paperComboBox->clear();
    const bool metric = m_testChartModel->dimensionUnit() == 2;
    const QMap<int, QString> names = paperSizeNames(metric);
    // The custom entry is recognised by its translated wording, so the filter depends on
    // paperSizeNames using the same translation.
    const QString custom = pageText("Custom Paper Size");
    for (auto name = names.cbegin(); name != names.cend(); ++name)
        if (!name.value().contains(custom))
            m_form._paperComboBox->addItem(name.value());
    // The position in the box is not the format code, since QMap lists by ascending key and an
    // entry is left out, so the paper is found by its text. If it is not listed, the box stays on
    // its first entry. Setting the index does not emit textActivated, so the chart is not written.
    const QString current = paperSizeNames(metric).value(m_testChartModel->paperFormat());
    const int index = m_form._paperComboBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!current.isEmpty() && index >= 0)
        m_form._paperComboBox->setCurrentIndex(index);
}

// Turns the text back into its format code with names in the chart's current unit. A text that
// matches nothing, or the entry with key 0, leaves the chart as it is.
void EasyModePrinterSelectView::on__paperComboBox_activated(QString text)
{
    if (text.isEmpty())
        return;
    const QMap<int, QString> names = paperSizeNames(m_testChartModel->dimensionUnit() == 2);
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        if (name.value() == text) {
            if (name.key() != 0)
                m_testChartModel->setPaperFormat(name.key());
            return;
        }
    }
}

void EasyModePrinterSelectView::onDeviceConnected(QuorvaneDevice::DeviceController* controller)
{
    const bool known = reportsAgain(controller);
    const int code = measurementDeviceForController(controller);
    if (known)
        return;
    // Readings in no file stay with the instrument that took them.
    if (!dropsUnsavedReadings(code)) {
        m_testChartModel->setMeasurementDevice(code);
        currentDevice = code;
    }
    // Runs whether or not the new instrument was accepted, and after that decision, so the paper
    // is set against the instrument the chart now has.
    m_testChartModel->setPaperFormat(m_testChartModel->paperFormat());
    // Each code is entered once, so a single removeOne on disconnection clears it. Appending makes
    // the newest instrument the last entry, the one selectConnectedDevice picks.
    if (code != -1 && !connectedDevices.contains(code))
        connectedDevices.append(code);
    selectConnectedDevice();
    applyChartSize();
}

// The last remaining entry takes over. With 3 and then 5 connected, losing 5 falls back to 3, and
// losing 3 as well leaves no instrument.
void EasyModePrinterSelectView::onDeviceDisconnected(QuorvaneDevice::DeviceController* controller)
{
    const int code = measurementDeviceForController(controller);
    if (code != -1)
        connectedDevices.removeOne(code);
    selectConnectedDevice();
}

void EasyModePrinterSelectView::selectConnectedDevice()
{
    if (!isBasicPrinterProfiling())
        return;
    if (connectedDevices.isEmpty() || connectedDevices.last() == -1) {
        deviceConnected = false;
        emit sgEnableGoNextButton(false);
        m_form._deviceLabel->setText(pageText("No instrument detected"));
        return;
    }
    const int code = connectedDevices.last();
    const MeasurementDeviceMap_t names = deviceModelNamesForKind(eWorkflowType::PrinterProfileEasy);
    if (names.contains(code)) {
        m_form._deviceLabel->setText(names.value(code));
        // onDeviceConnected stores an accepted code in currentDevice beforehand, so it is not set,
        // or asked about, a second time here.
        if (code != currentDevice && !dropsUnsavedReadings(code)) {
            m_testChartModel->setMeasurementDevice(code);
            if (code >= 5 && code <= 8)
                m_testChartModel->setBarCodeEnabled(false);
            currentDevice = code;
        }
    }
    deviceConnected = true;
    emit sgEnableGoNextButton(true);
    // The step's state also depends on the printer list, whereas the next button above depends on
    // the instrument alone.
    emit sgWorkflowStepSetGreen(eWorkflowStep::EasyModePrinterSelect, m_printerListFilled);
}
