/*
 * Keeps a measuring panel and its status widget matched to the default display instrument, and
 * places them in containers supplied by the page. setPanelContainers builds the first pair through
 * createPanel, which runs again whenever DeviceSettings announces another default device. The
 * panel pointer is null while no supported device is chosen, so the methods test it before use.
 * Mode signals are tied to one panel object, so connectDeviceSignals has to be called again after
 * a rebuild. The remaining methods look up the instrument's controller afresh on each call to
 * restart it, switch its adaptive measuring or check that it is connected.
 */
#include "BaseDisplayMeasurementView.h"

#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DeviceDisplayMeasurementBase.h"
#include "DeviceSettings.h"
#include "DeviceStatusControlBase.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"
#include "Lumo3DeviceStatusControl.h"
#include "Lumo3DisplayMeasurementBase.h"
#include "VexaDisplayMeasurementBase.h"
#include "VexaGen2DeviceController.h"

#include "Customization.h"

#include <QLayout>
#include <QMessageBox>
#include <QVBoxLayout>

namespace BaseDisplayMeasurementViewTypes {
// These are compared with DeviceSettings::defaultDisplayDeviceType(). Types 0 and 1 share one kind
// of panel, but setAcceleratedMode acts on type 0 only.
constexpr int kHandHeld = 0;
constexpr int kHandHeldCombined = 1;
constexpr int kColorimeter = 11;

// Gives a null container a null layout, which callers must test. A container without a layout gets
// a vertical one on first use; later calls return that same layout.
QLayout* layoutOf(QWidget* container)
{
    if (!container)
        return nullptr;
    if (!container->layout()) {
        auto* layout = new QVBoxLayout(container);
        // Without this the style's default margins would inset the panel within its container.
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return container->layout();
}
}

BaseDisplayMeasurementView::BaseDisplayMeasurementView()
    : QWidget(nullptr)
    , deviceSettings(DeviceSettings::instance())
{
    // No panel is built here, because the containers arrive later through setPanelContainers.
    connect(deviceSettings, &DeviceSettings::sgDefaultDisplayDeviceChanged, this,
            &BaseDisplayMeasurementView::onDefaultDisplayDeviceChanged);
}

BaseDisplayMeasurementView::~BaseDisplayMeasurementView()
{
    // Done before the deletions so that a settings change cannot start createPanel during
    // teardown.
    disconnect(deviceSettings, &DeviceSettings::sgDefaultDisplayDeviceChanged, this,
               &BaseDisplayMeasurementView::onDefaultDisplayDeviceChanged);
    // The status widget is reached through the panel, so it has to be deleted while the panel
    // still exists.
    if (panel)
        delete panel->statusControl();
    delete panel;
}

void BaseDisplayMeasurementView::setPanelContainers(QWidget* status, QWidget* panelHolder, bool showCancel)
{
    // All three values are stored because createPanel needs them again when the default device
    // changes. Either container may be null; its widget is then left unplaced.
    statusContainer = status;
    panelContainer = panelHolder;
    showCancelConnection = showCancel;
    createPanel();
}

// Removes the old pair before it looks at the new type. Type 11, for example, gets the Lumo3 panel
// and a hidden calibrate button. An unsupported type such as 5 is logged and leaves the containers
// empty, panel null and the button as it was.
void BaseDisplayMeasurementView::createPanel()
{
    using namespace BaseDisplayMeasurementViewTypes;
    if (panel) {
        // Fetched first, since the panel that hands out this pointer is deleted before the status
        // widget.
        DeviceStatusControlBase* status = panel->statusControl();
        if (QLayout* layout = layoutOf(statusContainer))
            layout->removeWidget(status);
        if (QLayout* layout = layoutOf(panelContainer))
            layout->removeWidget(panel);
        delete panel;
        // The status widget belongs to the page that placed it.
        delete status;
        // The unsupported branch below returns without a new panel, so the old address must not
        // remain.
        panel = nullptr;
    }
    const int type = deviceSettings->defaultDisplayDeviceType();
    bool showCalibrate = false;
    if (type == kHandHeld || type == kHandHeldCombined) {
        panel = new VexaDisplayMeasurement(false, false);
        showCalibrate = true;
    } else if (type == kColorimeter) {
        panel = new Lumo3DisplayMeasurement(false, false);
    } else {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unsupported default display device: %1").arg(type));
        return;
    }
    // The button is optional: a null result is skipped.
    if (QWidget* button = calibrateButton())
        button->setVisible(showCalibrate);
    // The choice is kept in the view and has to be applied to each new panel.
    panel->setCancelConnectionVisible(showCancelConnection);
    if (QLayout* layout = layoutOf(statusContainer))
        layout->addWidget(panel->statusControl());
    if (QLayout* layout = layoutOf(panelContainer))
        layout->addWidget(panel);
}

// Does nothing, and logs nothing, when the type is supported but the controller is missing or of
// another class: dynamic_cast then gives null.
void BaseDisplayMeasurementView::restartDefaultDevice()
{
    using namespace BaseDisplayMeasurementViewTypes;
    const int type = deviceSettings->defaultDisplayDeviceType();
    QuorvaneDevice::DeviceController* controller =
        QuorvaneDevice::DeviceController::controllerForDevice(deviceSettings->defaultDisplayDeviceModel());
    if (type == kHandHeld) {
        if (auto* handHeld = dynamic_cast<QuorvaneDevice::VexaDeviceController*>(controller))
            handHeld->restartSteps();
    } else if (type == kColorimeter) {
        if (auto* colorimeter = dynamic_cast<QuorvaneDevice::Lumo3DeviceController*>(controller))
            colorimeter->restartSteps();
    } else {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unsupported default display device: %1").arg(type));
    }
}

// Sets the flag only; connecting the device signals is a separate call.
void BaseDisplayMeasurementView::activate()
{
    active = true;
}

void BaseDisplayMeasurementView::deactivate()
{
    active = false;
}

void BaseDisplayMeasurementView::connectDeviceSignals()
{
    if (panel)
        connect(panel, &DeviceDisplayMeasurementBase::sgDeviceModeChanged, this,
                &BaseDisplayMeasurementView::onDeviceModeChanged, Qt::UniqueConnection);
}

void BaseDisplayMeasurementView::disconnectDeviceSignals()
{
    if (panel)
        disconnect(panel, &DeviceDisplayMeasurementBase::sgDeviceModeChanged, this,
                   &BaseDisplayMeasurementView::onDeviceModeChanged);
}

// Acts only for type 0 in spot emission mode. In other cases the controller keeps its present
// setting, so leaving that mode does not switch adaptive measuring off.
void BaseDisplayMeasurementView::setAcceleratedMode(const std::string& mode, bool on)
{
    if (deviceSettings->defaultDisplayDeviceType() != BaseDisplayMeasurementViewTypes::kHandHeld
        || mode != QuorvaneDevice::kQuvDeviceModeSpotEmission)
        return;
    auto* controller = dynamic_cast<QuorvaneDevice::VexaGen2DeviceController*>(
        QuorvaneDevice::DeviceController::controllerForDevice(DeviceSettings::vexaModel()));
    // Compared first so that the controller is called only for a real change: with on true and
    // adaptive measuring already on, nothing is sent.
    if (controller && controller->adaptiveMeasurements() != on)
        controller->setAdaptiveMeasurements(on);
}

void BaseDisplayMeasurementView::onDeviceModeChanged(QString) {}

void BaseDisplayMeasurementView::onDefaultDisplayDeviceChanged()
{
    createPanel();
}

// Returns true only for a connected controller. Otherwise it shows one modal warning and returns
// false after the user closes it, so callers need no message of their own.
bool BaseDisplayMeasurementView::defaultDeviceReadyToStart()
{
    const std::string model = deviceSettings->defaultDisplayDeviceModel();
    // An empty model name skips the lookup and is handled as not connected.
    QuorvaneDevice::DeviceController* controller =
        model.empty() ? nullptr : QuorvaneDevice::DeviceController::controllerForDevice(model);
    if (controller && controller->isConnected())
        return true;
    // Tested before the general message, because here the user has to choose another device in the
    // settings rather than connect one.
    if (deviceSettings->defaultDisplayDeviceType() == BaseDisplayMeasurementViewTypes::kColorimeter
        && Lumo3DeviceStatusControl::olderColorimeterAttached()) {
        QMessageBox::warning(this, Customization::getInstance()->applicationName(),
                             Lumo3DeviceStatusControl::olderColorimeterText() + QLatin1Char(' ')
                                 + tr("Then choose it under Application Settings on the start page."));
        return false;
    }
    // simplified() trims the device name and reduces runs of white space to single spaces, so that
    // it reads well inside the sentence.
    QMessageBox::warning(this, Customization::getInstance()->applicationName(),
                         tr("The display measuring device %1 is not connected. Connect it, or choose the connected "
                            "device under Application Settings on the start page.")
                             .arg(deviceSettings->defaultDisplayDeviceName().simplified()));
    return false;
}
