/*
 * Runs the shared part of a measuring panel: it registers with the instrument's controller, wires
 * the form's buttons, takes a reading and hands it to a delegate, a signal or a file. While
 * attached, the panel itself is the controller's listener. After a keep, save or cancel it
 * detaches, and a small follower object takes its place so that the status panel stays current.
 * The two are exchanged in a fixed order: detach before following, stop following before
 * attaching. Application focus changes also detach and reattach the panel while it is shown.
 */
#include "DeviceDisplayMeasurementBase.h"

#include "AmbientMeasurementFile.h"
#include "DeviceController.h"
#include "DeviceStatusControlBase.h"
#include "DisplayPatchMeasureDelegate.h"
#include "EditionFacts.h"
#include "Logger.h"
#include "Lumo3Ambient.h"
#include "Lumo3DisplayMeasurementBase.h"
#include "ReflectionContainerWidget.h"
#include "VexaAmbient.h"
#include "VexaDisplayMeasurementBase.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace DisplayMeasurementBaseFacts {
constexpr int kColorimeterDeviceType = 11;
constexpr int kBasicDisplayWorkflowType = 3;
}

// The status panel's own listener: the instrument's presence, mode and
// calibration, nothing of a measurement.
class DeviceDisplayMeasurementBase::StatusFollower : public QuorvaneDevice::IDeviceControllerListener
{
public:
    explicit StatusFollower(DeviceStatusControlBase* status)
        : m_status(status)
    {
    }

    // Only the two end states change the status panel. For any step in between it goes on showing
    // what it showed last.
    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override
    {
        if (!m_status)
            return;
        if (step == QuorvaneDevice::NoDevice)
            m_status->showDeviceNotFound();
        else if (step == QuorvaneDevice::Ready)
            m_status->showDeviceFound(controller);
    }
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string&) override
    {
        if (m_status)
            m_status->modeChanged(controller);
    }
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller, int) override
    {
        if (m_status)
            m_status->calibrationStatusChanged(controller);
    }
    void measurementsReceived(QuorvaneDevice::DeviceController*, const std::vector<QuorvaneDevice::Measurement>&) override {}
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int) override {}
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}

private:
    // The page that placed the panel may delete it first.
    QPointer<DeviceStatusControlBase> m_status;
};

DeviceDisplayMeasurementBase::DeviceDisplayMeasurementBase(bool basicMode, bool isWhite,
                                                           DeviceStatusControlBase* statusWidget,
                                                           const std::string& deviceIdentifier)
    : QWidget(nullptr)
    , basicMode(basicMode)
    , isWhite(isWhite)
    , deviceIdentifier(deviceIdentifier)
    , statusWidget(statusWidget)
{
    ui.setupUi(this);
    // Hidden only after setupUi, which creates the form's widgets.
    ui.errMeasureWidget->hide();
}

// The controller holds plain listener pointers, so both the panel and its follower must be
// unregistered before their memory goes. The qualified call states what a destructor does anyway:
// overrides in derived classes no longer run at this point, so a derived class has to undo its own
// attachments in its own destructor.
DeviceDisplayMeasurementBase::~DeviceDisplayMeasurementBase()
{
    DeviceDisplayMeasurementBase::detachFromDevice();
    stopFollowingOnStatusPanel();
    if (m_focusConnection)
        disconnect(m_focusConnection);
}

DeviceDisplayMeasurementBase* DeviceDisplayMeasurementBase::create(DisplayPatchMeasureDelegate* delegate,
                                                                   int deviceType, eMeasureMode mode)
{
    const bool basic = WorkflowModel::getWorkflowType() == DisplayMeasurementBaseFacts::kBasicDisplayWorkflowType;
    // Without a delegate the measurement counts as not white.
    const bool white = delegate && delegate->isWhiteMeasurement();
    DeviceDisplayMeasurementBase* widget = nullptr;
    const bool colorimeter = deviceType == DisplayMeasurementBaseFacts::kColorimeterDeviceType;
    switch (mode) {
    case Ambient:
        // The cast gives both branches of the conditional a common type, since pointers to two
        // sibling classes do not convert to each other.
        widget = colorimeter ? static_cast<DeviceDisplayMeasurementBase*>(new Lumo3Ambient(basic, white))
                             : new VexaAmbient(basic, white);
        break;
    case SecondDisplay:
        widget = colorimeter ? static_cast<DeviceDisplayMeasurementBase*>(new Lumo3SecondDisplay(basic, white))
                             : new VexaSecondDisplay(basic, white);
        break;
    case PaperInBooth:
        widget = colorimeter ? static_cast<DeviceDisplayMeasurementBase*>(new Lumo3PaperInBooth(basic, white))
                             : new VexaPaperInBooth(basic, white);
        break;
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unknown eMeasureMode %1.").arg(int(mode)));
        // Leaves before the delegate is set, as no widget exists for an unknown mode.
        return nullptr;
    }
    widget->setMeasureDelegate(delegate);
    return widget;
}

// The delegate is borrowed and never deleted here, so it must outlive its use by the panel. Null
// is accepted and leaves the form's texts alone, as does an empty text.
void DeviceDisplayMeasurementBase::setMeasureDelegate(DisplayPatchMeasureDelegate* measureDelegate)
{
    delegate = measureDelegate;
    if (!delegate)
        return;
    if (!delegate->patchButtonText.isEmpty())
        ui.whitePatchButton->setText(delegate->patchButtonText);
    if (!delegate->instructionText.isEmpty())
        ui.secondDisplayMeasureInstructionsLabel->setText(delegate->instructionText);
}

void DeviceDisplayMeasurementBase::setCancelConnectionVisible(bool visible)
{
    ui.cancelDeviceConnectionButton->setVisible(visible);
}

QuorvaneDevice::DeviceController* DeviceDisplayMeasurementBase::controller() const
{
    // Looked up by identifier on each call instead of being stored, because the instrument can
    // come and go. The result may be null, and callers check it.
    return QuorvaneDevice::DeviceController::controllerForDevice(deviceIdentifier);
}

void DeviceDisplayMeasurementBase::resetMeasurement()
{
    ui.saveButton->setEnabled(measurementValid);
    ui.keepMeasurementButton->setEnabled(measurementValid);
    // Save needs both conditions: basic mode hides it whatever the delegate says, and outside
    // basic mode a delegate can still forbid it. With no delegate, basicMode alone decides.
    ui.saveButton->setVisible(!basicMode && (!delegate || delegate->saveAllowed));
    ui.deviceStackedWidget->show();
    lastMeasurement.reset();
    // Does nothing if the panel is still attached. After a keep, save or cancel it makes the panel
    // the listener again in place of the follower.
    attachToDevice();
}

// One table serves both directions, so each connection made on attaching is also undone on
// detaching. A button added here needs no second entry. The slots are virtual, so an override in a
// derived class is what the click runs.
void DeviceDisplayMeasurementBase::connectButtons(bool on)
{
    using Self = DeviceDisplayMeasurementBase;
    const struct {
        QPushButton* button;
        void (Self::*slot)();
    } wiring[] = {
        {ui.measureButton, &Self::onTakeMeasurement},
        {ui.saveButton, &Self::onSave},
        {ui.keepMeasurementButton, &Self::onKeepMeasurementClicked},
        {ui.cancelMeasurementButton, &Self::onCancel},
        {ui.cancelCalibrationButton, &Self::onCancel},
        {ui.cancelSingleAmbientButton, &Self::onCancel},
        {ui.cancelDeviceConnectionButton, &Self::onCancel},
        {ui.whitePatchButton, &Self::onWhitePatch},
    };
    for (const auto& wire : wiring) {
        if (on)
            connect(wire.button, &QPushButton::clicked, this, wire.slot);
        else
            disconnect(wire.button, &QPushButton::clicked, this, wire.slot);
    }
}

void DeviceDisplayMeasurementBase::attachToDevice()
{
    // Guards against wiring the buttons twice, which would run each slot twice per click.
    if (connected)
        return;
    // The follower leaves first, so the status panel is not driven by it and by the attached panel
    // at once.
    stopFollowingOnStatusPanel();
    if (QuorvaneDevice::DeviceController* found = controller())
        found->addListener(this);
    connectButtons(true);
    // Set even when no controller was found: it records that the buttons are wired, not that an
    // instrument is present.
    connected = true;
}

void DeviceDisplayMeasurementBase::detachFromDevice()
{
    if (!connected)
        return;
    if (QuorvaneDevice::DeviceController* found = controller())
        found->removeListener(this);
    connectButtons(false);
    connected = false;
}

void DeviceDisplayMeasurementBase::followOnStatusPanel()
{
    QuorvaneDevice::DeviceController* found = controller();
    // Call this after detachFromDevice; while the panel is still attached it returns without doing
    // anything.
    if (connected || !statusWidget || !found)
        return;
    // Created once and reused, since stopFollowingOnStatusPanel only unregisters the follower and
    // keeps the object.
    if (!statusFollower)
        statusFollower = std::make_unique<StatusFollower>(statusWidget);
    found->addListener(statusFollower.get());
}

void DeviceDisplayMeasurementBase::stopFollowingOnStatusPanel()
{
    if (!statusFollower)
        return;
    if (QuorvaneDevice::DeviceController* found = controller())
        found->removeListener(statusFollower.get());
}

void DeviceDisplayMeasurementBase::resetDeviceCalibration() {}

void DeviceDisplayMeasurementBase::calibrateDevice() {}

// Called from onFocusChanged after reattaching, so an override can pick up the instrument's state
// that went unheard in the meantime.
void DeviceDisplayMeasurementBase::restartDeviceSteps() {}

void DeviceDisplayMeasurementBase::setProjectorMode(bool) {}

void DeviceDisplayMeasurementBase::onDeviceReady(QuorvaneDevice::DeviceController* readyController)
{
    statusWidget->showDeviceFound(readyController);
    emit sgDeviceOnline(true);
}

void DeviceDisplayMeasurementBase::updatePictures() {}

void DeviceDisplayMeasurementBase::onDeviceOffline()
{
    statusWidget->showDeviceNotFound();
    ui.deviceStackedWidget->setCurrentWidget(ui.connectionPage);
    // An absent instrument also counts as uncalibrated, so listeners hear that before they hear
    // that it is offline.
    emit sgDeviceCalibrationChanged(false);
    emit sgDeviceOnline(false);
    QApplication::restoreOverrideCursor();
}

void DeviceDisplayMeasurementBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A repeated show event without a hide between must not connect a second time, or each focus
    // change would be handled twice.
    if (focusHooked)
        return;
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &DeviceDisplayMeasurementBase::onFocusChanged);
    focusHooked = true;
}

void DeviceDisplayMeasurementBase::hideEvent(QHideEvent* event)
{
    if (m_focusConnection)
        disconnect(m_focusConnection);
    // Lets the next show event connect again; a hidden panel does not react to focus changes.
    focusHooked = false;
    QWidget::hideEvent(event);
}

// Focus leaving to no widget while no window of the application is active
// means the user switched to another application; focus that merely drops
// inside an active application (a focused button disabled) is not a switch.
void DeviceDisplayMeasurementBase::onFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    if (!oldWidget && newWidget) {
        // Focus also arrives from no widget in ordinary use. Only a detach made by the branch
        // below is reversed here, so a panel that was detached by a keep, save or cancel stays
        // detached.
        if (!m_detachedWhileInactive)
            return;
        m_detachedWhileInactive = false;
        // Attach first, so that the panel is already listening when the steps restart.
        attachToDevice();
        restartDeviceSteps();
    } else if (oldWidget && !newWidget && !QApplication::activeWindow() && connected) {
        // The flag is set only when this branch really detached an attached panel, which is what
        // permits the automatic return.
        detachFromDevice();
        m_detachedWhileInactive = true;
    }
}

void DeviceDisplayMeasurementBase::onTakeMeasurement()
{
    // The earlier path belongs to the previous reading and must not be reported for the new one.
    lastSavedFile.clear();
    if (QuorvaneDevice::DeviceController* found = controller())
        found->measure();
}

void DeviceDisplayMeasurementBase::onKeepMeasurementClicked()
{
    // The value goes one way only: with a delegate set, sgMeasurementKept is not emitted.
    if (delegate)
        delegate->keepMeasurement(lastMeasurement);
    else
        emit sgMeasurementKept(lastMeasurement, isWhite);
    detachFromDevice();
    followOnStatusPanel();
}

void DeviceDisplayMeasurementBase::onSave()
{
    const QString folder = ambientMeasurementsFolder();
    const QString applicationName = EditionFacts::instance()->applicationName();
    bool accepted = false;
    const QString name = QInputDialog::getText(this, applicationName, tr("Save Measurement As:"), QLineEdit::Normal,
                                               QString(), &accepted);
    // Dismissing the dialog or leaving the name empty keeps the panel attached and the measurement
    // in place, so the user can save again.
    if (!accepted || name.isEmpty())
        return;
    // The folder has to end with a separator, as the name is appended directly: "data/" and "desk"
    // give "data/desk.cxf".
    const QString path = folder + name + QStringLiteral(".cxf");
    if (saveAmbientMeasurementAsCxf(lastMeasurement, path)) {
        lastSavedFile = path;
    } else {
        lastSavedFile.clear();
        QMessageBox::warning(QApplication::activeWindow(), applicationName, tr("Error saving %1").arg(path),
                             QMessageBox::Ok);
    }
    // Empty here means the write failed. The panel stays attached and no signal is sent, so
    // another attempt is possible.
    if (lastSavedFile.isEmpty())
        return;
    emit sgSavedMeasurements(lastSavedFile, isWhite);
    detachFromDevice();
    followOnStatusPanel();
}

void DeviceDisplayMeasurementBase::onCancel()
{
    emit sgCancelled(isWhite);
    detachFromDevice();
    followOnStatusPanel();
}

void DeviceDisplayMeasurementBase::onWhitePatch() {}

void DeviceDisplayMeasurementBase::onWhitePatchFinished(int) {}

QPixmap DeviceDisplayMeasurementBase::showScaledPicture(const QPixmap& picture, QLabel* label,
                                                        ReflectionContainerWidget* container)
{
    if (!label || !container)
        return QPixmap();
    QSize size = container->contentSize();
    // If either side is too small, both are replaced: a 300 x 400 container gives 350 x 200, not
    // 350 x 400. A 1000 x 500 picture then becomes 350 x 175, because the aspect ratio is kept.
    if (size.width() < 350 || size.height() < 200)
        size = QSize(350, 200);
    QPixmap scaled;
    // A null picture leaves the label as it is and returns a null pixmap, but the reflection is
    // still refreshed.
    if (!picture.isNull()) {
        scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        label->setPixmap(scaled);
    }
    container->refreshReflection();
    return scaled;
}

QDialog* DeviceDisplayMeasurementBase::createPatchWindow()
{
    // The panel is the parent, so the window is destroyed with it at the latest. The caller has to
    // show it.
    auto* window = new QDialog(this);
    window->resize(500, 500);
    auto* layout = new QVBoxLayout(window);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* patch = new QLabel(window);
    patch->setObjectName(QStringLiteral("label"));
    // The text is inserted into a style sheet as it stands, so patchColor must be a colour in
    // style sheet notation, such as rgb(255, 0, 0).
    const QString colour = delegate && !delegate->patchColor.isEmpty() ? delegate->patchColor
                                                                       : QStringLiteral("rgb(255, 255, 255)");
    patch->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour));
    layout->addWidget(patch);
    // The slot is virtual, so a derived panel learns of the window's end by overriding
    // onWhitePatchFinished, which is empty here.
    connect(window, &QDialog::finished, this, &DeviceDisplayMeasurementBase::onWhitePatchFinished);
    return window;
}
