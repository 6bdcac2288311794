/*
 * Drives the test-chart page: it shows the state of the shared TestChartModel in the form's
 * controls and sends the user's edits back to it. While the page is on screen it listens to the
 * model, the patch-set model and the instrument controllers; hiding it detaches them. The model's
 * sgUpdateView leads to the full refresh in onUpdateView, sgUpdateColorPatchesView to the lighter
 * redraw of preview and page counter. A connected instrument is turned into a device code and the
 * chart is laid out for it, unless that would drop unsaved readings. Those checks rest on two
 * callbacks shared by all instances of the view.
 */
#include "TestChartView.h"

#include "ArdleStyleSliderWidget.h"
#include "ConfirmationMessage.h"
#include "DeviceConstants.h"
#include "DeviceModelNames.h"
#include "Devices/DeviceController.h"
#include "Devices/GantrelDeviceController.h"
#include "Devices/OstrelDeviceController.h"
#include "Devices/VexaDeviceController.h"
#include "OptionNames.h"
#include "OverrideCursor.h"
#include "PatchSetModel.h"
#include "PrintingNames.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "TestChartPrint.h"
#include "Utilities.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>


namespace TestChartPageDetail {

// Codes 5 to 8 are the chart readers; attachedDeviceCode gets them from chartReaderModel. Codes 0
// and 1 are the hand-held, 2 and 3 the scanning table.
bool isChartReader(int device)
{
    return device >= 5 && device <= 8;
}

// Asked anew at each use and not cached, since the page can stay alive while the workflow changes.
// It returns an int, so comparisons need the enum value cast.
int workflowType()
{
    return WorkflowModel::getWorkflowType();
}

QString unitName(int unit)
{
    return dimensionUnitNames().value(unit, QStringLiteral("??"));
}

// Returns a reference to a function-local static, so that setUnsavedReadings can assign it and the
// checks read the same object. It starts out empty, and calling an empty std::function throws:
// test it before the call.
std::function<QString()>& unsavedReadings()
{
    static std::function<QString()> reason;
    return reason;
}

// Same pattern as unsavedReadings: one callback for the whole program, empty until
// setReplaceQuestion fills it.
std::function<bool()>& replaceQuestion()
{
    static std::function<bool()> mayReplace;
    return mayReplace;
}

// The controllers the page listens to: scanning table, hand-held, chart reader.
QList<QuorvaneDevice::DeviceController*> printerInstrumentControllers()
{
    QList<QuorvaneDevice::DeviceController*> controllers;
    // An identifier without a controller is skipped, so callers can use the returned pointers
    // without a null test. The list is built on each call and may be shorter than three.
    for (const std::string* identifier : {&QuorvaneDevice::kQuvDeviceIdentifierGantrel, &QuorvaneDevice::kQuvDeviceIdentifierVexa, &QuorvaneDevice::kQuvDeviceIdentifierOstrel})
        if (QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(*identifier))
            controllers << controller;
    return controllers;
}

}

using namespace TestChartPageDetail;

TestChartView::TestChartView(TestChartModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    m_form.setupUi(this);
    setObjectName(QStringLiteral("_testChartView"));
    // Has no parent to delete it; the destructor does.
    m_printer = new TestChartPrint;
    m_form._easyModePrinterSelectWidget->hide();
    m_form._deviceLabel->hide();
    m_form.deviceSetupButton->setEnabled(true);
    // Runs before the preview label exists, so nothing called from initControls may draw the
    // preview.
    initControls();
    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("_previewLabel"));
    m_previewLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_form._reflectionContainerWidget->setWidget(m_previewLabel);
    setAcceptDrops(true);
}

// The controllers keep a plain pointer to this listener. The view is taken off here as well as in
// hideEvent, because a later step change would otherwise call into a destroyed object.
TestChartView::~TestChartView()
{
    for (QuorvaneDevice::DeviceController* controller : printerInstrumentControllers())
        controller->removeListener(this);
    delete m_printer;
}

void TestChartView::initControls()
{
    fillDeviceTypeComboBox();
    showCustomSizeWidgets(false);
    WorkflowSettings* settings = WorkflowSettings::instance();
    const std::pair<QPushButton*, bool> sections[] = {{m_form.paperSetupButton, settings->paperNodeExpanded()},
                                                      {m_form.deviceSetupButton, settings->deviceNodeExpanded()},
                                                      {m_form.patchLayoutButton, settings->patchNodeExpanded()}};
    // setChecked does not emit clicked, so the button slots do not run here. The sections are
    // therefore opened or closed by the explicit widget_Expander calls below, and the settings are
    // not written back.
    for (const auto& section : sections)
        section.first->setChecked(section.second);
    widget_Expander(m_form.paperSetupWidget, m_form.paperSetupButton->isChecked());
    widget_Expander(m_form.deviceSetupWidget, m_form.deviceSetupButton->isChecked());
    widget_Expander(m_form.patchLayoutWidget, m_form.patchLayoutButton->isChecked());
    m_form._patchWidthWarningIcon->hide();
    m_form._patchWidthWarningLabel->hide();
    m_form.fograDisclaimerWidget->hide();
}

// Custom page size: the size sliders instead of the orientation buttons.
void TestChartView::showCustomSizeWidgets(bool custom)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_form._paperWidthLabel), static_cast<QWidget*>(m_form._paperWidthSlider),
                            static_cast<QWidget*>(m_form._unitLabelWidth), static_cast<QWidget*>(m_form._paperHeightLabel),
                            static_cast<QWidget*>(m_form._paperHeightSlider), static_cast<QWidget*>(m_form._unitLabelHeight)})
        widget->setVisible(custom);
    m_form._portraitButton->setVisible(!custom);
    m_form._landscapeButton->setVisible(!custom);
    m_form.lblPaperOrientation->setVisible(!custom);
}

// ---- showing ----------------------------------------------------------------

void TestChartView::showEvent(QShowEvent* event)
{
    // Brings a page that heard nothing while hidden up to date. The device list is refilled
    // because the workflow, and with it the devices on offer, may have changed.
    QWidget::showEvent(event);
    fillDeviceTypeComboBox();
    // Paper format 0 is the custom size.
    showCustomSizeWidgets(m_model->paperFormat() == 0);
    // Must come before applyPatchLayoutDefaults: signals the model emits from that call reach this
    // page only once it is connected.
    attachModelAndDevices();
    m_model->applyPatchLayoutDefaults(m_model->usePatchSettingDefaults(), true);
    updateHeightWarningLabel(float(m_model->currentPatchHeight()));
    updateWidthWarningLabel(float(m_model->currentPatchWidth()));
    // Set by resizeEvent when the size changed while the page was hidden; the redraw put off then
    // is made up for here, once.
    if (previewAwaitsShow) {
        previewAwaitsShow = false;
        updatePreviewImage();
    }
    emit sgEnableSaveButton(true);
}

// From here on the page follows neither chart nor instruments. What it misses is caught up in
// showEvent, and takeChosenDevice clears the codes of instruments unplugged meanwhile.
void TestChartView::hideEvent(QHideEvent* event)
{
    detachModelAndDevices();
    QWidget::hideEvent(event);
}

void TestChartView::attachModelAndDevices()
{
    // A page is shown many times. Qt::UniqueConnection keeps a second show without a hide in
    // between from running each slot twice per signal.
    connect(m_model, &TestChartModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView,
            Qt::UniqueConnection);
    connect(m_model, &TestChartModel::sgUpdateView, this, &TestChartView::onUpdateView, Qt::UniqueConnection);
    // The patch-set step can change the patches while this page is still on
    // screen (the step area slides between the two): the page follows them.
    if (PatchSetModel* patches = m_model->patchSetModel())
        connect(patches, &PatchSetModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView,
                Qt::UniqueConnection);
    for (QuorvaneDevice::DeviceController* controller : printerInstrumentControllers())
        controller->addListener(this);
}

void TestChartView::detachModelAndDevices()
{
    // Mirrors attachModelAndDevices: a connection added there needs its disconnect here. The
    // patch-set model is asked for again, so it has to be the same one that was connected.
    disconnect(m_model, &TestChartModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView);
    disconnect(m_model, &TestChartModel::sgUpdateView, this, &TestChartView::onUpdateView);
    if (PatchSetModel* patches = m_model->patchSetModel())
        disconnect(patches, &PatchSetModel::sgUpdateColorPatchesView, this, &TestChartView::onUpdateColorPatchesView);
    for (QuorvaneDevice::DeviceController* controller : printerInstrumentControllers())
        controller->removeListener(this);
}

void TestChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A hidden page draws nothing: its preview would lay the shared chart
    // out anew, also while another workflow's chart (a QA wedge) is in it.
    if (isVisible())
        updatePreviewImage();
    else
        previewAwaitsShow = true;
}

// ---- instruments ------------------------------------------------------------

void TestChartView::stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step)
{
    // Step 0 means no instrument; every other step counts as connected. onDeviceConnected
    // therefore runs again and again as one instrument moves through its steps, and relies on
    // reportsAgain to ignore the repeats.
    if (step == 0)
        onDeviceDisconnected(controller);
    else
        onDeviceConnected(controller);
}

// Remembers the code of a connected instrument, so that the same code can be given back once it is
// gone and its properties need not be asked for. Example: a scanning table stored as 3 is
// unplugged; this call returns 3 and forgets it.
int TestChartView::measurementDeviceForController(QuorvaneDevice::DeviceController* controller)
{
    if (!controller)
        return -1;
    // take removes the entry as it returns it. The disconnection should therefore be resolved
    // once; a second call would work the code out from the controller instead.
    if (!controller->isConnected() && m_controllerCodes.contains(controller))
        return m_controllerCodes.take(controller);
    const int code = attachedDeviceCode(controller);
    if (controller->isConnected())
        m_controllerCodes.insert(controller, code);
    return code;
}

// Maps controller and hardware revision to a device code: 0 or 1 for the hand-held, 2 or 3 for the
// scanning table, 5 to 8 for the chart reader. An unknown identifier or a controller of an
// unexpected class gives -1. Not a pure query: it can switch the chart to legacy.
int TestChartView::attachedDeviceCode(QuorvaneDevice::DeviceController* controller)
{
    const std::string identifier = controller->deviceIdentifier();
    if (identifier == QuorvaneDevice::kQuvDeviceIdentifierGantrel) {
        auto* gantrel = dynamic_cast<QuorvaneDevice::GantrelDeviceController*>(controller);
        if (!gantrel)
            return -1;
        if (!gantrel->isNewHardwareRevision())
            return 2;
        // New hardware without the UV LED turns legacy charts on in the model, without
        // notification; the caller refreshes the page itself. Nothing here turns them off again
        // for an instrument that has the LED.
        if (!gantrel->hasUVLed())
            m_model->setLegacyCharts(true, false);
        return 3;
    }
    if (identifier == QuorvaneDevice::kQuvDeviceIdentifierVexa) {
        auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(controller);
        if (!vexa)
            return -1;
        if (!vexa->isNewHardwareRevision())
            return 0;
        if (!vexa->hasUVLed())
            m_model->setLegacyCharts(true, false);
        return 1;
    }
    if (identifier == QuorvaneDevice::kQuvDeviceIdentifierOstrel) {
        auto* ostrel = dynamic_cast<QuorvaneDevice::OstrelDeviceController*>(controller);
        if (!ostrel)
            return -1;
        return chartReaderModel(ostrel->hasM1Illumination(), ostrel->isXl());
    }
    return -1;
}

// True when this connected instrument already has a stored code and the chart still uses the
// device this page last set. If the chart's device was changed elsewhere, the result is false and
// the next step change is handled like a new connection.
bool TestChartView::reportsAgain(QuorvaneDevice::DeviceController* controller) const
{
    return controller && controller->isConnected() && m_controllerCodes.contains(controller)
           && m_model->measurementDevice() == currentDevice;
}

// Adopts a device chosen elsewhere without touching the model.
void TestChartView::takeChosenDevice(int device)
{
    currentDevice = device;
    // The page does not hear of instruments unplugged while it is hidden.
    for (QuorvaneDevice::DeviceController* controller : printerInstrumentControllers())
        if (!controller->isConnected())
            m_controllerCodes.remove(controller);
}

// The callback returns why the readings count as unsaved, or an empty string when they do not. It
// is stored once for all views, so a later call replaces the earlier callback.
void TestChartView::setUnsavedReadings(std::function<QString()> reason)
{
    unsavedReadings() = std::move(reason);
}

void TestChartView::setReplaceQuestion(std::function<bool()> mayReplace)
{
    replaceQuestion() = std::move(mayReplace);
}

bool TestChartView::mayReplaceChart()
{
    const std::function<bool()>& ask = replaceQuestion();
    // Short-circuits from left to right: the user is asked only if the chart holds readings and a
    // question has been set. Without a question the chart may be replaced.
    return !m_model->testChartInfo()->hasAnyMeasurement() || !ask || ask();
}

// Needs both: laying the chart out for the device would drop readings, and the callback gives a
// reason. Without a callback readings count as saved, and the answer is false.
bool TestChartView::dropsUnsavedReadings(int device) const
{
    const std::function<QString()>& reason = unsavedReadings();
    return m_model->holdsReadingsOfAnother(device) && reason && !reason().isEmpty();
}

// Asks the user only when unsaved readings are at stake, and returns true at once otherwise. It
// changes nothing; the caller sets the device after a yes.
bool TestChartView::mayLayOutFor(int device)
{
    if (!dropsUnsavedReadings(device))
        return true;
    return mayDropUnsavedReadings(
        tr("Lay the test chart out for the %1 anyway? The measurements will be lost.").arg(deviceModelNames().value(device)));
}

bool TestChartView::mayDropUnsavedReadings(const QString& question)
{
    return mayDropReadingsOf(m_model->testChartInfo(), question);
}

bool TestChartView::mayDropReadingsOf(const TestChartInfo* chart, const QString& question)
{
    const std::function<QString()>& reason = unsavedReadings();
    // A null chart, a chart without readings or a missing callback leaves the reason empty, which
    // means yes without a question. Otherwise the reason is put on the line above the question,
    // with No as the preselected answer.
    const QString why = reason && chart && chart->hasAnyMeasurement() ? reason() : QString();
    return why.isEmpty() || WorkFlow::showQuestionMessage(why + QLatin1Char('\n') + question, QMessageBox::No);
}

void TestChartView::onDeviceConnected(QuorvaneDevice::DeviceController* controller)
{
    // Must be read before measurementDeviceForController, which stores the code: afterwards a
    // connected controller would be in the map even on its first report.
    const bool known = reportsAgain(controller);
    const int code = measurementDeviceForController(controller);
    if (known)
        return;
    // The OBC workflow takes only these codes; for another instrument the chart is laid out for
    // device 5. Example: code 2 connects in OBC, so the chart gets 5, currentDevice becomes -1 and
    // the code stays off the connected list.
    static const QList<int> obcDevices{1, 3, 5, 6, 7, 8};
    const bool accepted = workflowType() != int(eWorkflowType::PrinterProfileOBC) || obcDevices.contains(code);
    const int device = accepted ? code : 5;
    // Readings in no file stay with the instrument that took them: the chart
    // takes another once the user chooses it.
    if (!dropsUnsavedReadings(device)) {
        m_model->setMeasurementDevice(device);
        currentDevice = accepted ? code : -1;
    }
    // Kept free of duplicates and in order of connection, since selectConnectedDevice takes the
    // last entry as the latest instrument.
    if (accepted && code != -1 && !connectedDevices.contains(code))
        connectedDevices.append(code);
    if (isVisible())
        onUpdateView();
}

void TestChartView::onDeviceDisconnected(QuorvaneDevice::DeviceController* controller)
{
    // The lookup returns the code stored while the instrument was connected and clears it. The
    // chart itself keeps its device, so it can still be edited or printed without the instrument.
    connectedDevices.removeAll(measurementDeviceForController(controller));
}

// Moves the chart to the instrument connected last. A device that the current workflow does not
// offer leaves label and chart alone, and so do unsaved readings as far as the chart is concerned.
void TestChartView::selectConnectedDevice()
{
    if (connectedDevices.isEmpty() || connectedDevices.last() == -1) {
        deviceConnected = false;
        return;
    }
    const int code = connectedDevices.last();
    const MeasurementDeviceMap_t names = deviceModelNamesForKind(static_cast<eWorkflowType>(workflowType()));
    if (names.contains(code)) {
        m_form._deviceLabel->setText(names.value(code));
        if (code != currentDevice && !dropsUnsavedReadings(code)) {
            updateShowLegacyMode(code);
            m_model->setMeasurementDevice(code);
            currentDevice = code;
        }
    }
    // Says that an instrument is there, not that the chart was laid out for it: it is set even
    // when the blocks above changed nothing.
    deviceConnected = true;
}

// ---- device list and legacy charts ------------------------------------------

void TestChartView::fillDeviceTypeComboBox()
{
    // Clearing loses the selection and the first entry added becomes current, so the device is
    // selected again below if the workflow offers it. None of this emits activated, so
    // on_deviceTypeComboBox_activated does not take it for a choice by the user.
    m_form.deviceTypeComboBox->clear();
    const MeasurementDeviceMap_t names = deviceModelNamesForKind(static_cast<eWorkflowType>(workflowType()));
    m_form.deviceTypeComboBox->addItems(names.values());
    if (names.contains(currentDevice)) {
        const int index = m_form.deviceTypeComboBox->findText(names.value(currentDevice), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_form.deviceTypeComboBox->setCurrentIndex(index);
    }
}

void TestChartView::on_deviceTypeComboBox_activated(QString text)
{
    if (text.isEmpty())
        return;
    const int code = deviceModelNames().key(text, 0);
    // The question comes before any change. When the user declines, onUpdateView sets the box back
    // to the device the model still has.
    if (code != m_model->measurementDevice() && !mayLayOutFor(code)) {
        onUpdateView();
        return;
    }
    // Done before the test for an unchanged device, so picking the same entry again also resets
    // the orientation. Example: code 6 with a control wedge of 72 patches gives 0, portrait; code
    // 5, or another patch count, gives 1, landscape.
    if (workflowType() == int(eWorkflowType::PrinterQA)) {
        const bool wide = code == 2 || code == 4 || code == 6 || code == 8;
        TestChartInfo* chart = m_model->testChartInfo();
        m_model->setPaperOrientation(wide && chart->controlWedge && chart->patchCount() == 72 ? 0 : 1);
    }
    if (code == m_model->measurementDevice())
        return;
    m_model->setMeasurementDevice(code);
    currentDevice = code;
    // Read after the device is set, because sizes and recommended minimums depend on it. The
    // preview comes last for the same reason.
    updateHeightWarningLabel(float(m_model->currentPatchHeight()));
    updateWidthWarningLabel(float(m_model->currentPatchWidth()));
    updatePreviewImage();
}

// The legacy choice belongs to the second-generation hand-held; one without
// the UV LED always prints legacy charts.
void TestChartView::updateShowLegacyMode(int device)
{
    const bool shown = device == 1 && workflowType() != int(eWorkflowType::PrinterProfileOBC);
    m_form.legacyChartWidget->setVisible(shown);
    if (shown) {
        auto* vexa = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(QuorvaneDevice::DeviceController::controllerForDevice(QuorvaneDevice::kQuvDeviceIdentifierVexa));
        // The choice is locked only while a new-revision instrument without the LED is attached;
        // step 0 means none is. dynamic_cast passes a null controller on as null, so the widget
        // then keeps its enabled state.
        if (vexa)
            m_form.legacyChartWidget->setEnabled(
                !(vexa->isNewHardwareRevision() && vexa->currentStep() != 0 && !vexa->hasUVLed()));
    }
    // setChecked does not emit clicked, so showing the model's value does not write it back.
    m_form.chbLegacyCharts->setChecked(m_model->legacyCharts());
}

void TestChartView::on_chbLegacyCharts_clicked(bool checked)
{
    // Legacy charts can have other sizes and minimums, so both warnings are worked out again from
    // what the model holds after the change.
    m_model->setLegacyCharts(checked, true);
    updateHeightWarningLabel(float(m_model->currentPatchHeight()));
    updateWidthWarningLabel(float(m_model->currentPatchWidth()));
}

// ---- the full refresh -------------------------------------------------------

void TestChartView::onUpdateView()
{
    // Copies the whole model state into the controls. It can end early at the patch sliders, so
    // whatever has to be refreshed in every case belongs above that point.
    TestChartInfo* chart = m_model->testChartInfo();
    const bool printerQA = workflowType() == int(eWorkflowType::PrinterQA);
    m_form._testChartLabel->setText(m_model->title());
    const int device = m_model->measurementDevice();
    const int deviceIndex = m_form.deviceTypeComboBox->findText(deviceModelNames().value(device),
                                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (deviceIndex >= 0)
        m_form.deviceTypeComboBox->setCurrentIndex(deviceIndex);
    m_form.MModeWidget->setVisible(device == 3 && !printerQA);
    // An auto-exclusive radio button that is checked cannot be unchecked by setChecked(false).
    // With exclusivity off, a measurement mode outside 1 to 4 leaves all four clear; it is turned
    // on again after the checks.
    m_form.singleScan->setAutoExclusive(false);
    m_form.dualScan->setAutoExclusive(false);
    m_form.spotMode->setAutoExclusive(false);
    m_form.dualSpotMode->setAutoExclusive(false);
    m_form.singleScan->setChecked(chart->measurementMode == 1);
    m_form.dualScan->setChecked(chart->measurementMode == 2);
    m_form.spotMode->setChecked(chart->measurementMode == 3);
    m_form.dualSpotMode->setChecked(chart->measurementMode == 4);
    for (QRadioButton* button : {m_form.singleScan, m_form.dualScan, m_form.spotMode, m_form.dualSpotMode})
        button->setAutoExclusive(true);

    // Bar code, tight margins and header length belong to the chart readers, and stay hidden for
    // them too in the easy workflow.
    const bool reader = isChartReader(device) && workflowType() != int(eWorkflowType::PrinterProfileEasy);
    updateShowLegacyMode(device);
    for (QWidget* widget : {static_cast<QWidget*>(m_form.dscaBarCodeEnabledCheckBox), static_cast<QWidget*>(m_form.labelBarCodeEnable),
                            static_cast<QWidget*>(m_form.labelTightMarginsEnable),
                            static_cast<QWidget*>(m_form.dscaTightMarginsEnabledCheckBox)})
        widget->setVisible(reader);
    m_form.dscaBarCodeEnabledCheckBox->setChecked(m_model->barCodeEnabled());
    // Tight margins lock the bar code choice; it opens again on the refresh after they are turned
    // off.
    m_form.dscaBarCodeEnabledCheckBox->setEnabled(!m_model->tightMarginsEnabled());
    m_form.dscaTightMarginsEnabledCheckBox->setChecked(m_model->tightMarginsEnabled());
    // A chart read by its bar code must be saved before it is printed.
    const bool pending = reader && m_model->barCodeEnabled() && !m_model->chartSavedUnderItsTitle();
    m_form.barcodeWarningIcon->setVisible(pending);
    m_form.lblSaveSettings->setVisible(pending);
    m_form._btnPrint->setEnabled(!pending);
    m_form._btnSaveAs->setEnabled(!pending);
    for (QWidget* widget : {static_cast<QWidget*>(m_form.lblHeaderLength), static_cast<QWidget*>(m_form.headerLengthTss),
                            static_cast<QWidget*>(m_form._unitLabelHeaderLength)})
        widget->setVisible(reader);

    // Unit 0 is inches, where three decimals are needed for steps that one decimal gives in the
    // larger numbers of the other units.
    const int decimals = m_model->dimensionUnit() == 0 ? 3 : 1;
    const bool custom = m_model->paperFormat() == 0;
    showCustomSizeWidgets(custom);
    m_form.lblPaperOrientation->setVisible(!custom);
    for (ArdleStyleSliderWidget* slider : {m_form._paperWidthSlider, m_form._paperHeightSlider}) {
        slider->setNumDecimal(decimals);
        slider->setLowerLimit(float(m_model->minimumPageDimension()));
        slider->setUpperLimit(float(m_model->maximumPageDimension()));
    }
    m_form._paperWidthSlider->setData(float(m_model->pageWidth()));
    m_form._paperHeightSlider->setData(float(m_model->pageHeight()));
    // Puts the values the sliders actually hold back into the model, so that both agree. The false
    // suppresses the notification: this method answers sgUpdateView, and a new signal from here
    // could start it again.
    if (custom)
        m_model->setCustomPageSize(false, m_form._paperWidthSlider->data(), m_form._paperHeightSlider->data());
    // The names depend on the unit, so the list is rebuilt before the current format is looked up.
    // An entry that carries a size suffix does not match its plain name, and the box then stays on
    // its first entry.
    fillPaperFormatComboBox();
    const QString paperName = paperSizeNames(m_model->dimensionUnit() != 0).value(m_model->paperFormat());
    const int paperIndex = m_form.paperFormatComboBox->findText(paperName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!paperName.isEmpty() && paperIndex >= 0)
        m_form.paperFormatComboBox->setCurrentIndex(paperIndex);

    const std::pair<ArdleStyleSliderWidget*, double> margins[] = {
        {m_form._topMarginSlider, m_model->printMarginTop()},
        {m_form._leftMarginSlider, m_model->printMarginLeft()},
        {m_form._bottomMarginSlider, m_model->printMarginBottom()},
        {m_form._rightMarginSlider, m_model->printMarginRight()}};
    for (const auto& margin : margins) {
        margin.first->setNumDecimal(decimals);
        margin.first->setUpperLimit(float(m_model->maximumPrintMargin()));
        margin.first->setData(float(margin.second));
    }
    m_form.patchLayoutDefaultCheckBox->setChecked(m_model->usePatchSettingDefaults());
    // False means the device leaves no range for the patch size. Header length, units and page
    // count then keep what they showed.
    if (!adjustPatchSizeSliders(decimals))
        return;

    m_form.headerLengthTss->setNumDecimal(decimals);
    m_form.headerLengthTss->setLowerLimit(float(m_model->minimumHeaderLength()));
    m_form.headerLengthTss->setUpperLimit(float(m_model->maximumHeaderLength()));
    m_form.headerLengthTss->setData(float(m_model->currentHeaderLength()));

    m_form.paperDimensionUnitsComboBox->clear();
    const OptionNameTable units = dimensionUnitNames();
    for (auto unit = units.cbegin(); unit != units.cend(); ++unit)
        m_form.paperDimensionUnitsComboBox->addItem(unit.value());
    const QString unit = unitName(m_model->dimensionUnit());
    setUnitLabels(unit);
    if (m_form.paperDimensionUnitsComboBox->findText(unit) < 0)
        m_form.paperDimensionUnitsComboBox->insertItem(0, unit);
    m_form.paperDimensionUnitsComboBox->setCurrentIndex(m_form.paperDimensionUnitsComboBox->findText(unit));

    // The count of the chart as it stands: a refresh can change the patch
    // sizes after the preview was drawn.
    const int drawnPages = m_model->numberOfPages();
    // Stores a new page count in the chart, which is why the old one is read first. Example: 2
    // pages drawn, 3 after the layout, so the preview is drawn again. A chart without pages is
    // shown as having 1.
    const int pages = qMax(1, m_model->layOutPages());
    if (m_model->numberOfPages() != drawnPages && isVisible())
        updatePreviewImage();
    // Asked after the layout, as the new page count decides whether there is a page to step to.
    m_form.pageBackButton->setEnabled(m_model->canStepBack());
    m_form.pageForwardButton->setEnabled(m_model->canStepForward());
    m_form._pageLabel->setText(tr("Page %1 of %2").arg(m_model->currentPage()).arg(pages));
    emit sgUpdatePageNumInfo(QStringLiteral("%1").arg(pages));
    emit sgEnableWorkflowButton(eWorkflowButton::LoadWorkflow, true);
    emit sgEnableWorkflowButton(eWorkflowButton::SaveWorkflow, true);
    const int colorSpace = WorkflowModel::getColorSpace();
    m_form._btnPrint->setVisible((colorSpace == 0 || colorSpace == 1) && !printerQA);
}

void TestChartView::setUnitLabels(const QString& unit)
{
    for (QLabel* label : {m_form._unitLabelWidth, m_form._unitLabelHeight, m_form._unitLabelTop, m_form._unitLabelLeft,
                          m_form._unitLabelRight, m_form._unitLabelBottom, m_form._unitLabelHeaderLength,
                          m_form._unitLabePatchHeight, m_form._unitLabePatchWidth})
        label->setText(unit);
}

// ---- patch sizes and warnings -----------------------------------------------

bool TestChartView::adjustPatchSizeSliders(int decimals)
{
    // Sets limits and values of both patch sliders and, after telling the user, raises a chart
    // whose patches are too small. Returns false when a minimum and maximum nearly coincide. If
    // that happens for the width, the height slider and lastPatchHeight have already been updated.
    const bool printerQA = workflowType() == int(eWorkflowType::PrinterQA);
    const double minimumHeight = m_model->minimumPatchHeight();
    const double maximumHeight = m_model->maximumPatchHeight();
    if (std::fabs(maximumHeight - minimumHeight) < 0.01)
        return false;
    // In dual scan the allowance raises the limit. Example: minimum 7 plus allowance 1 gives 8, so
    // a chart height of 7.5 counts as too small and 8 is shown.
    const double lowerHeight = minimumHeight + m_model->dualScanHeightAllowance();
    m_form._patchHeightSlider->setNumDecimal(decimals);
    m_form._patchHeightSlider->setLowerLimit(float(lowerHeight));
    m_form._patchHeightSlider->setUpperLimit(float(maximumHeight));
    const double chartHeight = m_model->chartPatchHeight();
    // The small tolerance absorbs rounding from unit conversion: 7.999995 against 8 passes. In the
    // printer QA workflow a size below the limit is left as it is, so neither message nor reset
    // follows.
    const bool heightTooSmall = chartHeight < lowerHeight - 0.00001 && !printerQA;
    const double shownHeight = heightTooSmall ? lowerHeight : chartHeight;
    m_form._patchHeightSlider->setData(float(shownHeight));
    // The value of the last refresh has to be saved before it is overwritten; the comparison at
    // the end of the method decides by it whether to redraw.
    const double previousHeight = lastPatchHeight;
    lastPatchHeight = shownHeight;

    const double minimumWidth = m_model->minimumPatchWidth();
    const double maximumWidth = m_model->maximumPatchWidth();
    if (std::fabs(maximumWidth - minimumWidth) < 0.01)
        return false;
    const double lowerWidth = minimumWidth + m_model->dualScanWidthAllowance();
    m_form._patchWidthSlider->setNumDecimal(decimals);
    m_form._patchWidthSlider->setLowerLimit(float(lowerWidth));
    m_form._patchWidthSlider->setUpperLimit(float(maximumWidth));
    const double chartWidth = m_model->chartPatchWidth();
    const bool widthTooSmall = chartWidth < lowerWidth - 0.00001 && !printerQA;
    const double shownWidth = widthTooSmall ? lowerWidth : chartWidth;
    m_form._patchWidthSlider->setData(float(shownWidth));
    const double previousWidth = lastPatchWidth;
    lastPatchWidth = shownWidth;

    if (!(heightTooSmall || widthTooSmall) || printerQA) {
        updateHeightWarningLabel(float(shownHeight));
        updateWidthWarningLabel(float(shownWidth));
    } else {
        // A wait cursor may still be set from the work that led here; it would stay over a message
        // that waits for a click.
        QApplication::restoreOverrideCursor();
        ConfirmationMessage message(tr("The patch size in the selected test chart is too small."),
                                    tr("Palimor will adjusted the patch size of your test chart to meet the device requirements."),
                                    Utilities::getInstance()->mainWindow(), QMessageBox::Ok);
        message.exec();
        // Resets height and width together, even if only one of them was too small, and sets the
        // warnings for the new sizes.
        resetPatchSizesForScanMode();
    }
    // Regenerates only when a shown size moved by more than 0.0001 since the last refresh;
    // otherwise each refresh would rebuild the chart. The generator comes first, because the
    // preview draws the pages it lays out.
    if ((std::fabs(shownHeight - previousHeight) > 0.0001 || std::fabs(shownWidth - previousWidth) > 0.0001) && !printerQA) {
        m_model->recreateGenerator();
        updatePreviewImage();
    }
    return true;
}

// Takes the slider minimums, allowance included, as the new sizes. A scan mode change must be
// stored in the chart beforehand, since the allowance depends on dual scan. Each size is set both
// as the custom one and as the patch size.
void TestChartView::resetPatchSizesForScanMode()
{
    const double height = m_model->minimumPatchHeight() + m_model->dualScanHeightAllowance();
    m_model->setCustomPatchHeight(height);
    m_model->setPatchHeight(height);
    updateHeightWarningLabel(float(height));
    const double width = m_model->minimumPatchWidth() + m_model->dualScanWidthAllowance();
    m_model->setCustomPatchWidth(width);
    m_model->setPatchWidth(width);
    updateWidthWarningLabel(float(width));
}

void TestChartView::updateWidthWarningLabel(float data)
{
    // Only a starting value: the model overwrites it with the device's recommendation, in the
    // display unit. It does not reach the text, which is written only when the size lies below a
    // recommendation.
    double minimum = 10;
    // With a locked patch size the user could not act on the warning, so the model is not even
    // asked.
    const bool below = !patchSizeLocked() && m_model->isBelowMinimumPatchWidth(minimum, double(data));
    m_form._patchWidthWarningIcon->setVisible(below);
    m_form._patchWidthWarningLabel->setVisible(below);
    if (below)
        m_form._patchWidthWarningLabel->setText(
            QStringLiteral("The chosen value is below the recommended minimum patch width of %1 %2. The device will "
                           "not be able to measure in scan mode.")
                .arg(minimum)
                .arg(unitName(m_model->dimensionUnit())));
}

void TestChartView::updateHeightWarningLabel(float data)
{
    double minimum = 10;
    // Same steps as for the width, but measured against the recommended height, and the message
    // speaks of reliability instead of scan mode.
    const bool below = !patchSizeLocked() && m_model->isBelowMinimumPatchHeight(minimum, double(data));
    m_form._patchHeightWarningIcon->setVisible(below);
    m_form._patchHeightWarningLabel->setVisible(below);
    if (below)
        m_form._patchHeightWarningLabel->setText(
            QStringLiteral("The chosen value is below the recommended minimum patch height of %1 %2. This setting may "
                           "have a negative impact on the reliability of your measurements.")
                .arg(minimum)
                .arg(unitName(m_model->dimensionUnit())));
}

// ---- preview ----------------------------------------------------------------

void TestChartView::updatePreviewImage()
{
    // A chart without patches has no pages yet.
    if (m_model->patchCount() == 0) {
        // Removes the page of an earlier chart, which would otherwise stay on screen.
        m_previewLabel->clear();
        return;
    }
    const QSize area = m_form._reflectionContainerWidget->contentSize();
    // Fits the paper's shape into the free area, so the page is not distorted. Example: paper of
    // 200 x 400 in an area of 600 x 400 gives 200 x 400, and the label centres it.
    const QSize fitted = m_model->previewSize(area.width(), area.height());
    m_previewLabel->setPixmap(m_model->pageImage(m_model->currentPage(), fitted.width(), fitted.height()));
    // Comes after setPixmap, so that the reflection belongs to the new page.
    m_form._reflectionContainerWidget->updateReflection();
}

void TestChartView::onUpdateColorPatchesView()
{
    // The lighter refresh: it redraws the page and the counter but leaves the setting controls
    // alone. It reads the stored page count instead of laying the chart out again as onUpdateView
    // does.
    OverrideCursor wait(Qt::WaitCursor);
    updatePreviewImage();
    m_form.pageBackButton->setEnabled(m_model->canStepBack());
    m_form.pageForwardButton->setEnabled(m_model->canStepForward());
    const int pages = qMax(1, m_model->numberOfPages());
    m_form._pageLabel->setText(tr("Page %1 of %2").arg(m_model->currentPage()).arg(pages));
    emit sgUpdatePageNumInfo(QStringLiteral("%1").arg(pages));
}

void TestChartView::on_pageBackButton_clicked()
{
    const int page = m_model->currentPage();
    // Pages count from 1: from page 3 this goes to 2, and from page 1 it stays there.
    m_model->setCurrentPage(page < 2 ? 1 : page - 1);
}

void TestChartView::on_pageForwardButton_clicked()
{
    const int page = m_model->currentPage();
    // Also brings back a page number that has become too high: on page 5 of a chart that now has 3
    // pages, the step leads to 3.
    m_model->setCurrentPage(page < m_model->numberOfPages() ? page + 1 : m_model->numberOfPages());
}

// ---- paper and units --------------------------------------------------------

void TestChartView::fillPaperFormatComboBox()
{
    // Rebuilding leaves the first entry selected. onUpdateView and the unit slot then select the
    // current format again, so a new caller has to consider the selection too.
    m_form.paperFormatComboBox->clear();
    const bool inches = m_model->dimensionUnit() == 0;
    const QMap<int, QString> names = paperSizeNames(!inches);
    // Translated in QObject's context, not this class's. The text has to match the one in the name
    // table, or the custom entry gets no size added.
    const QString custom = QObject::tr("Custom Paper Size");
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        QString text = name.value();
        // The current page size is added to the custom entry, as in "Custom Paper Size  200 x 300
        // mm". The entry's text therefore differs from the name in the table.
        if (text.contains(custom))
            text += (inches ? tr("  %1 x %2 in") : tr("  %1 x %2 mm")).arg(m_model->pageWidth()).arg(m_model->pageHeight());
        m_form.paperFormatComboBox->addItem(text);
    }
}

void TestChartView::on_paperFormatComboBox_activated(QString text)
{
    if (text.isEmpty())
        return;
    // The custom entry with its size matches no name in the table and so falls to the default 0,
    // which is the custom format. The names must be looked up for the same unit the list was
    // filled with.
    const int id = paperSizeNames(m_model->dimensionUnit() != 0).key(text, 0);
    m_model->setPaperFormat(id);
    showCustomSizeWidgets(id == 0);
}

void TestChartView::on_paperDimensionUnitsComboBox_activated(QString text)
{
    const int unit = dimensionUnitNames().key(text, 0);
    // The unit goes to the model first: the list filled next reads both the names and the page
    // size from it in the new unit.
    m_model->setDimensionUnit(unit);
    fillPaperFormatComboBox();
    const int index = m_form.paperFormatComboBox->findText(paperSizeNames(unit != 0).value(m_model->paperFormat()),
                                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A format that is not found, such as the custom one with its size added, gives -1; qMax turns
    // that into the first entry instead of an empty box.
    m_form.paperFormatComboBox->setCurrentIndex(qMax(0, index));
    setUnitLabels(text);
}

void TestChartView::on__paperWidthSlider_dataChanged(float data)
{
    // The model takes both dimensions at once, so the other one comes from its slider. The list is
    // refilled afterwards because the custom entry shows the size.
    m_model->setCustomPageSize(true, data, m_form._paperHeightSlider->data());
    fillPaperFormatComboBox();
}

void TestChartView::on__paperHeightSlider_dataChanged(float data)
{
    m_model->setCustomPageSize(true, m_form._paperWidthSlider->data(), data);
    fillPaperFormatComboBox();
}

void TestChartView::on__topMarginSlider_dataChanged(float data)
{
    // The order is top, bottom, left, right. All four are numbers, so the compiler would not
    // notice a swap. The three margins that were not moved are passed on as the model holds them.
    m_model->setPrintMargins(data, m_model->printMarginBottom(), m_model->printMarginLeft(), m_model->printMarginRight());
}

void TestChartView::on__bottomMarginSlider_dataChanged(float data)
{
    m_model->setPrintMargins(m_model->printMarginTop(), data, m_model->printMarginLeft(), m_model->printMarginRight());
}

void TestChartView::on__leftMarginSlider_dataChanged(float data)
{
    m_model->setPrintMargins(m_model->printMarginTop(), m_model->printMarginBottom(), data, m_model->printMarginRight());
}

void TestChartView::on__rightMarginSlider_dataChanged(float data)
{
    m_model->setPrintMargins(m_model->printMarginTop(), m_model->printMarginBottom(), m_model->printMarginLeft(), data);
}

void TestChartView::on__portraitButton_clicked()
{
    // Orientation 0 is portrait and 1 is landscape, here and in the printer QA choice above.
    m_model->setPaperOrientation(0);
}

void TestChartView::on__landscapeButton_clicked()
{
    m_model->setPaperOrientation(1);
}

void TestChartView::on_dscaBarCodeEnabledCheckBox_released()
{
    // Qt toggles a check box before it emits released, so isChecked gives the new state. If the
    // mouse is let go outside the box, the unchanged state is passed.
    m_model->setBarCodeEnabled(m_form.dscaBarCodeEnabledCheckBox->isChecked());
}

void TestChartView::on_dscaTightMarginsEnabledCheckBox_released()
{
    m_model->setTightMarginsEnabled(m_form.dscaTightMarginsEnabledCheckBox->isChecked());
}

// ---- patch layout -----------------------------------------------------------

void TestChartView::on__patchWidthSlider_dataChanged(float data)
{
    m_model->setCustomPatchWidth(data);
    // Judged by the slider's value and not by the model's, so the warning follows what the user
    // has just set.
    updateWidthWarningLabel(data);
}

void TestChartView::on__patchHeightSlider_dataChanged(float data)
{
    m_model->setCustomPatchHeight(data);
    updateHeightWarningLabel(data);
}

void TestChartView::on_headerLengthTss_dataChanged(float data)
{
    m_model->setCustomHeaderLength(data);
    // A header length of the user's own ends the use of defaults. setChecked does not emit
    // clicked, so applyPatchLayoutDefaults is not run from here and cannot overwrite the new
    // length.
    m_form.patchLayoutDefaultCheckBox->setChecked(false);
}

void TestChartView::on_patchLayoutDefaultCheckBox_clicked(bool checked)
{
    // The defaults may replace both sizes, so the warnings are worked out from the model
    // afterwards.
    m_model->applyPatchLayoutDefaults(checked, true);
    updateHeightWarningLabel(float(m_model->currentPatchHeight()));
    updateWidthWarningLabel(float(m_model->currentPatchWidth()));
}

void TestChartView::widget_Expander(QuvShrinkWidget* widget, bool checked)
{
    if (checked)
        widget->expand();
    else
        widget->collapse();
}

void TestChartView::on_deviceSetupButton_clicked(bool checked)
{
    widget_Expander(m_form.deviceSetupWidget, checked);
    // Stored at once, so that initControls opens the section in the same state next time. The two
    // slots below do the same for their sections.
    WorkflowSettings::instance()->setDeviceNodeExpanded(checked);
}

void TestChartView::on_paperSetupButton_clicked(bool checked)
{
    widget_Expander(m_form.paperSetupWidget, checked);
    WorkflowSettings::instance()->setPaperNodeExpanded(checked);
}

void TestChartView::on_patchLayoutButton_clicked(bool checked)
{
    widget_Expander(m_form.patchLayoutWidget, checked);
    WorkflowSettings::instance()->setPatchNodeExpanded(checked);
}

// ---- scan modes -------------------------------------------------------------

// Leaving or entering dual scan changes the slider allowances: the patch
// sizes start again from the minimums.
void TestChartView::setScanMode(int mode)
{
    TestChartInfo* chart = m_model->testChartInfo();
    const int previous = chart->measurementMode;
    // Stored before the sizes are worked out, because allowances and defaults depend on the mode;
    // the old mode has to be read first for the comparison below.
    chart->measurementMode = mode;
    // True only when dual scan, mode 2, is entered or left: 1 to 2 and 2 to 3 start the sizes
    // again, while 1 to 3 and 2 to 2 keep them.
    if ((previous == 2) != (mode == 2)) {
        // A chart on the device's defaults takes the new mode's defaults:
        // the smallest sizes lie below the sizes the device recommends.
        if (chart->usePatchSettingDefaults) {
            m_model->applyPatchLayoutDefaults(true, true);
            updateHeightWarningLabel(float(m_model->currentPatchHeight()));
            updateWidthWarningLabel(float(m_model->currentPatchWidth()));
        } else {
            resetPatchSizesForScanMode();
        }
    }
    // The mode was written straight into the chart, past the model, so the model has to be told.
    // It comes last, when the sizes fit the new mode.
    m_model->onTestChartInfoUpdated();
}

void TestChartView::on_spotMode_clicked(bool checked)
{
    // The modes are 1 single scan, 2 dual scan, 3 spot and 4 dual spot, the same numbers
    // onUpdateView checks when it sets the buttons. Only the button being switched on sets the
    // mode.
    if (checked)
        setScanMode(3);
}

void TestChartView::on_singleScan_clicked(bool checked)
{
    if (checked)
        setScanMode(1);
}

void TestChartView::on_dualSpotMode_clicked(bool checked)
{
    if (checked)
        setScanMode(4);
}

void TestChartView::on_dualScan_clicked(bool checked)
{
    if (checked)
        setScanMode(2);
}

// ---- keys and drops ---------------------------------------------------------

void TestChartView::keyPressEvent(QKeyEvent* event)
{
    // Accepting the event keeps Return from going up to the parent widget, where it could trigger
    // a default button. Enter on the number pad has a key code of its own and is passed on.
    if (event->key() == Qt::Key_Return) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TestChartView::dragEnterEvent(QDragEnterEvent* event)
{
    // Takes any drag, whatever it carries; whether the content is usable is decided on the drop.
    event->acceptProposedAction();
}

void TestChartView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls() || event->mimeData()->urls().isEmpty())
        return;
    // Only the first of several dropped files is looked at.
    QString text = event->mimeData()->urls().constFirst().toString();
    if (text.isEmpty())
        return;
    if (text.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive))
        text = text.mid(7);
    // Upper and lower case do not matter, so ".TXF" is taken too. A file with another ending is
    // ignored without a message.
    if (text.endsWith(QStringLiteral(".txf"), Qt::CaseInsensitive))
        onTestChartDropped(text);
}
