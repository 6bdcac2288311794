// Measurements taken on the display settings page: sources, kept and saved
// measurements, the saved-measurement lists and the disabling of the page.
#include "DisplayProfileOptionsView.h"

#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DeviceStatusControlBase.h"
#include "DisplayProfileOptionsModel.h"
#include "PrintingNames.h"
#include "WorkflowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>

// Both mode lists get the same names in table order and start on the first one. Setting the index
// from code does not emit activated, so no measurement starts here.
void DisplayProfileOptionsView::fillMeasureModes(bool ambientOnly)
{
    m_ui.cbMeasureModes->clear();
    m_ui.cbLumMeasureModes->clear();
    for (const QString& name : measurementSourceNames(ambientOnly)) {
        m_ui.cbMeasureModes->addItem(name);
        m_ui.cbLumMeasureModes->addItem(name);
    }
    m_ui.cbMeasureModes->setCurrentIndex(0);
    m_ui.cbLumMeasureModes->setCurrentIndex(0);
}

// Rebuilds both saved-measurement lists from one name list held in m_savedMeasurementNames and
// returns how many names it has. The choice in each box comes from the last name the model noted
// for that box, not from what was selected before.
int DisplayProfileOptionsView::fillMeasurementFiles()
{
    m_ui.cbWhitePointMeasurements->clear();
    m_ui.cbLuminanceMeasurements->clear();
    m_savedMeasurementNames = m_model->savedMeasurementNames();
    m_ui.cbWhitePointMeasurements->addItems(m_savedMeasurementNames);
    m_ui.cbLuminanceMeasurements->addItems(m_savedMeasurementNames);
    // findText gives -1 when the last used measurement is gone; qMax turns that into 0, the first
    // entry.
    m_ui.cbWhitePointMeasurements->setCurrentIndex(
        qMax(0, m_ui.cbWhitePointMeasurements->findText(m_model->lastWhitePointMeasurementName(), Qt::MatchExactly)));
    m_ui.cbLuminanceMeasurements->setCurrentIndex(
        qMax(0, m_ui.cbLuminanceMeasurements->findText(m_model->lastLuminanceMeasurementName(), Qt::MatchExactly)));
    return m_savedMeasurementNames.size();
}

void DisplayProfileOptionsView::onUpdateAmbientFilenames()
{
    fillMeasurementFiles();
}

// The flag tells the model which list the name comes from: true for the white point, false for
// luminance.
void DisplayProfileOptionsView::on_rmWhiteMeasureButton_pressed()
{
    m_model->removeMeasurement(m_ui.cbWhitePointMeasurements->currentText(), true);
}

void DisplayProfileOptionsView::on_rmLumMeasureButton_pressed()
{
    m_model->removeMeasurement(m_ui.cbLuminanceMeasurements->currentText(), false);
}

// Switches the input controls of both sections together and passes the state on through
// sgMeasurementInProgress. The signal goes out on each call, also when the state does not change.
// The device page is not in the list, so this loop does not disable it while it measures.
void DisplayProfileOptionsView::setControlsDisabled(bool disabled)
{
    // The casts give the braced list one element type, QWidget*; without them the range-for could
    // not deduce it from mixed widget classes.
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui.whitePointComboBox), m_ui.colorTempPage, m_ui.xyPage, m_ui.measureWhitePage,
          m_ui.fromMeasurementPage, static_cast<QWidget*>(m_ui.luminanceComboBox), m_ui.manualLumPage,
          m_ui.fromMeasurementLumPage, m_ui.measureLumPage, m_ui.contrastRatioWidget, static_cast<QWidget*>(m_ui.lblFlare),
          static_cast<QWidget*>(m_ui.chkFlare), static_cast<QWidget*>(m_ui.lblAmbientLightSmartControl),
          static_cast<QWidget*>(m_ui.chkAmbientLightSmartControl)})
        control->setEnabled(!disabled);
    emit sgMeasurementInProgress(disabled);
}

void DisplayProfileOptionsView::on_cbMeasureModes_activated(QString modeSelected)
{
    // Looks the code up by its text, in the name table that goes with the workflow; a text the
    // table does not hold gives 0. The code is stored in the view and the model before the device
    // starts, and the from-measurement page later names its source from it.
    const int source = measurementSourceNames(workflowType() == eWorkflowType::DisplayProfileEasy).key(modeSelected, 0);
    m_whiteMeasureMode = source;
    m_model->setWhiteMeasurementMode(source);
    startDeviceMeasurement(&m_whitePatchDelegate, source);
}

void DisplayProfileOptionsView::on_cbLumMeasureModes_activated(QString modeSelected)
{
    // Same path as for the white point, but with the luminance mode and the luminance delegate.
    // The delegate and the source are all that startDeviceMeasurement needs to tell the two apart.
    const int source = measurementSourceNames(workflowType() == eWorkflowType::DisplayProfileEasy).key(modeSelected, 0);
    m_luminanceMeasureMode = source;
    m_model->setLuminanceMeasurementMode(source);
    startDeviceMeasurement(&m_whiteLuminanceDelegate, source);
}

// Replaces whatever device widget is on the page with a new one for this delegate and source. The
// controls are locked first; they are released by setControlsDisabled(false), which setWhitePoint
// calls.
void DisplayProfileOptionsView::startDeviceMeasurement(DisplayPatchMeasureDelegate* delegate, int source)
{
    m_ui.sameAsWhiteWidget->hide();
    setControlsDisabled(true);
    m_ui.deviceStackedWidget->setCurrentWidget(m_ui.devicePage);
    // Has to come before the pointer is overwritten. It also clears m_deviceSignalsConnected; if
    // that stayed true, connectDeviceWidget would return early and the new widget's signals would
    // reach nobody.
    dropDeviceWidget();
    m_deviceWidget = DeviceDisplayMeasurementBase::create(delegate, m_deviceSettings->defaultDisplayDeviceType(),
                                                          static_cast<DeviceDisplayMeasurementBase::eMeasureMode>(source));
    if (!m_deviceWidget)
        return;
    connectDeviceWidget();
    m_ui.devicePage->layout()->addWidget(m_deviceWidget);
    // The status panel sits apart from the widget, in the section the measurement belongs to.
    // Adding it to that layout gives it a new parent, so dropDeviceWidget must remove and delete
    // it on its own.
    QWidget* status = m_deviceWidget->statusControl();
    (m_deviceWidget->isWhiteMeasurement() ? m_ui.deviceStatusForWhitePoint : m_ui.deviceStatusForLuminance)
        ->layout()
        ->addWidget(status);
    status->show();
    // The reset comes after connectDeviceWidget, so a signal raised from here on finds its slot.
    m_deviceWidget->resetMeasurement();
    m_deviceWidget->show();
}

void DisplayProfileOptionsView::connectDeviceWidget()
{
    // The flag keeps a second call from connecting again, which in Qt would run each slot twice
    // per signal.
    if (m_deviceSignalsConnected || !m_deviceWidget)
        return;
    connect(m_deviceWidget, &DeviceDisplayMeasurementBase::sgSavedMeasurements, this,
            &DisplayProfileOptionsView::onSavedMeasurements);
    connect(m_deviceWidget, &DeviceDisplayMeasurementBase::sgCancelled, this, &DisplayProfileOptionsView::onCancelled);
    connect(m_deviceWidget, &DeviceDisplayMeasurementBase::sgDeviceOnline, this,
            &DisplayProfileOptionsView::onDeviceOnline);
    m_deviceSignalsConnected = true;
}

void DisplayProfileOptionsView::disconnectDeviceWidget()
{
    // Null for signal and slot cuts all connections from the widget to this page. The handlers for
    // kept, saved and cancelled results call this and leave the widget alive, as deleting a sender
    // inside its own signal is unsafe in Qt; the next dropDeviceWidget deletes it.
    if (m_deviceSignalsConnected && m_deviceWidget)
        disconnect(m_deviceWidget, nullptr, this, nullptr);
    m_deviceSignalsConnected = false;
}

// The widget and its status panel leave the page; the page owns both.
void DisplayProfileOptionsView::dropDeviceWidget()
{
    if (!m_deviceWidget)
        return;
    m_ui.devicePage->layout()->removeWidget(m_deviceWidget);
    m_deviceWidget->hide();
    // The panel pointer and the kind of measurement come from the widget, so both must be read
    // before the delete below.
    QWidget* status = m_deviceWidget->statusControl();
    (m_deviceWidget->isWhiteMeasurement() ? m_ui.deviceStatusForWhitePoint : m_ui.deviceStatusForLuminance)
        ->layout()
        ->removeWidget(status);
    status->hide();
    disconnectDeviceWidget();
    // The widget lets go of the device while it still exists, and only then is it deleted.
    m_deviceWidget->detachFromDevice();
    delete m_deviceWidget;
    m_deviceWidget = nullptr;
    delete status;
}

void DisplayProfileOptionsView::onKeepWhitePointMeasurement(Quvx::MeasuredColorValue& pmd)
{
    // Cleared first, so that nothing called below still takes a white measurement to be running.
    m_measuringWhite = false;
    m_ui.sameAsWhiteWidget->show();
    m_model->keepWhitePointMeasurement(pmd);
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::onKeepWhitePointMeasurement ====="));
    m_ui.sameAsWhiteWidget->setEnabled(true);
    // The check box has not changed, so no signal comes; the slot is called by hand to apply its
    // current state to the new white point.
    on_chkSameAsWhite_stateChanged(m_ui.chkSameAsWhite->checkState());
    disconnectDeviceWidget();
}

void DisplayProfileOptionsView::onKeepWhiteLuminanceMeasurement(Quvx::MeasuredColorValue& pmd)
{
    // The luminance result leaves the same-as-white state as it is; only a new white point has to
    // be carried over.
    m_measuringLuminance = false;
    m_ui.sameAsWhiteWidget->show();
    m_model->keepLuminanceMeasurement(pmd);
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::onKeepWhiteLuminanceMeasurement ====="));
    disconnectDeviceWidget();
}

void DisplayProfileOptionsView::onSavedMeasurements(QString fileName, bool isWhite)
{
    (isWhite ? m_measuringWhite : m_measuringLuminance) = false;
    m_ui.sameAsWhiteWidget->show();
    // The lists are filled before the model hears of the file, so the new name is already in both.
    // The white-point choices are rebuilt too, because they depend on whether saved measurements
    // exist.
    fillMeasurementFiles();
    fillWhitePointComboBox(workflowType());
    fillLuminanceComboBox(m_model->hasLuminanceMeasurement());
    if (isWhite) {
        m_model->setMeasuredWhitePointFile(fileName);
        m_ui.sameAsWhiteWidget->setEnabled(true);
        on_chkSameAsWhite_stateChanged(m_ui.chkSameAsWhite->checkState());
    } else {
        m_model->setMeasuredLuminanceFile(fileName, 2);
    }
    disconnectDeviceWidget();
}

// Puts back what was noted before the measurement began: for white only the type, for luminance
// also the last value, type and source in the workflow settings, held in that order in the array.
// The other section's list is refilled because onDeviceOnline may have taken its measure entry
// away.
void DisplayProfileOptionsView::onCancelled(bool isWhite)
{
    (isWhite ? m_measuringWhite : m_measuringLuminance) = false;
    m_ui.sameAsWhiteWidget->show();
    if (isWhite) {
        m_model->setWhitePointType(m_whiteTypeBeforeMeasure);
        fillLuminanceComboBox(m_model->hasLuminanceMeasurement());
    } else {
        m_model->setLuminanceType(m_luminanceTypeBeforeMeasure);
        WorkflowSettings* settings = WorkflowSettings::instance();
        settings->setLastLuminanceValue(m_luminanceSettingsBeforeMeasure[0]);
        settings->setLastLuminanceTypeSelected(m_luminanceSettingsBeforeMeasure[1]);
        settings->setLastLuminanceSourceSelected(m_luminanceSettingsBeforeMeasure[2]);
        fillLuminanceComboBox(m_model->hasLuminanceMeasurement());
        fillWhitePointComboBox(workflowType());
    }
    onUpdateView();
    disconnectDeviceWidget();
}

void DisplayProfileOptionsView::dropLuminanceMeasurement()
{
    // Without a running luminance measurement this does nothing, so it can be called at any time.
    if (m_measuringLuminance)
        onCancelled(false);
}

// Acts on the section that is not measuring. While the device is online that section's list is
// refilled and so complete; when it goes offline, the measure entry is removed from it. For
// example, during a white measurement the luminance list loses its entry. Only the box changes,
// the stored entries stay.
void DisplayProfileOptionsView::onDeviceOnline(bool deviceIsOnline)
{
    if (deviceIsOnline) {
        setControlsDisabled(true);
        if (m_measuringWhite)
            fillLuminanceComboBox(m_model->hasLuminanceMeasurement());
        if (m_measuringLuminance)
            fillWhitePointComboBox(workflowType());
        return;
    }
    if (m_measuringWhite) {
        const int index = m_ui.luminanceComboBox->findText(entryText(m_luminanceEntries, LuminanceMeasure));
        if (index >= 0)
            m_ui.luminanceComboBox->removeItem(index);
    }
    if (m_measuringLuminance) {
        const int index = m_ui.whitePointComboBox->findText(entryText(m_whitePointEntries, WhitePointMeasure));
        if (index >= 0)
            m_ui.whitePointComboBox->removeItem(index);
    }
}
