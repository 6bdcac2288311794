/*
 * Runs a hardware adjustment through the display controller: start checks the connection and
 * initialises DDC, beginCalibration wires the controller's signals and starts it, and the finish
 * and error slots unwire it again. Early failures and the controller's own end leave as
 * sgCalibrationDone, while an off-screen device or a measurement error leaves as sgDDCError with
 * no result code. m_connected tracks this signal wiring, not the link to the display. The
 * controller must be set before setCalibrationView and start, which both use the stored pointer.
 */
#include "DisplayDDCPageModel.h"

#include "BaseDisplayController.h"
#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"

#include <QApplication>
#include <QMessageBox>

DisplayDDCPageModel::DisplayDDCPageModel(DisplayProfileOptionsInfo* options)
    : QObject(nullptr)
    , m_options(options)
{
    // sgCalibrationDone carries this enum, and a queued connection can only deliver an argument
    // type that Qt knows by name. The function-local static registers it once, however many models
    // are made.
    static const int registered = qRegisterMetaType<eCalibrationResult>("eCalibrationResult");
    Q_UNUSED(registered)
}

void DisplayDDCPageModel::setCalibrationView(BaseDeviceView* view)
{
    // With no controller yet the view is dropped, not remembered, so a controller set later does
    // not receive it.
    if (m_controller)
        m_controller->setPrecalMessageReceiver(view);
}

void DisplayDDCPageModel::fail(eCalibrationResult result)
{
    // The flag is set before the signal, so a directly connected slot that reads the options
    // already sees the failure.
    m_options->setDdcFailed(true);
    emit sgCalibrationDone(result, 0);
}

void DisplayDDCPageModel::start()
{
    // Cleared first, so that a run failing one of the checks below does not leave isInitialized
    // reporting the success of an earlier run.
    m_initialized = false;
    if (!m_controller) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Display DDC Controller is not initialized"));
        fail(CalibrationNoController);
        return;
    }
    int connectionStatus = 0;
    if (!m_controller->checkConnection(connectionStatus)) {
        fail(CalibrationConnectionFailed);
        return;
    }
    if (!m_controller->initializeDDC()) {
        Logger::displayError(LOG_LOCATION, QStringLiteral("DDC initialization failed."));
        fail(CalibrationNoController);
        return;
    }
    m_initialized = true;
    beginCalibration();
}

void DisplayDDCPageModel::beginCalibration()
{
    if (!m_initialized || !m_controller) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("Either DDC initialization failed or failed to initialize controller."));
        if (m_initialized)
            disconnectController();
        fail(CalibrationNoController);
        return;
    }
    // Wiring comes before startCalibration, so signals the controller sends from inside that call
    // are already received.
    connectController();
    const bool contrast = m_controller->isUsingContrastAdjustment();
    emit sgIsAppleDisplay(false, contrast);
    emit sgDisplayHasInternalLUTs(false);
    // For an Apple display the page gets sgIsAppleDisplay twice, first false and then true, with
    // the same contrast value, followed by a full white patch.
    if (m_options->appleDisplay()) {
        emit sgIsAppleDisplay(true, contrast);
        emit sgDisplayPatchForDDC(255, 255, 255);
    }
    m_controller->startCalibration();
}

void DisplayDDCPageModel::connectController()
{
    // A second round of connects would run each slot twice, giving two sgCalibrationDone for one
    // finish.
    if (m_connected || !m_controller)
        return;
    BaseDisplayController* controller = m_controller;
    connect(controller, &BaseDisplayController::sgDeviceOffScreen, this, &DisplayDDCPageModel::onDeviceOffScreen);
    connect(controller, qOverload<bool>(&BaseDisplayController::sgFinished), this,
            qOverload<bool>(&DisplayDDCPageModel::onFinishDDC));
    connect(controller, qOverload<bool, int>(&BaseDisplayController::sgFinished), this,
            qOverload<bool, int>(&DisplayDDCPageModel::onFinishDDC));
    connect(controller, &BaseDisplayController::sgMeasurementError, this, &DisplayDDCPageModel::onMeasurementError);
    connect(controller, &BaseDisplayController::sgDisplayPatchForDDC, this, &DisplayDDCPageModel::sgDisplayPatchForDDC);
    connect(controller, &BaseDisplayController::sgDisplayColor, this, &DisplayDDCPageModel::sgDisplayColor);
    m_connected = true;
}

void DisplayDDCPageModel::disconnectController()
{
    if (!m_connected)
        return;
    // The null signal and slot drop all connections from the controller to this object, the
    // forwarded signals included; other receivers of the controller keep theirs.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_connected = false;
}

bool DisplayDDCPageModel::cancel()
{
    if (!m_connected || !m_controller)
        return false;
    // Unwired before cancelCalibration, so a finish signal emitted while stopping does not reach
    // onFinishDDC and report a result for a run the user has left. The failed flag therefore has
    // to be set here.
    disconnectController();
    Logger::displayInfo(QStringLiteral("Automatic display control canceled by the user."));
    m_controller->cancelCalibration();
    m_options->setDdcFailed(true);
    return true;
}

void DisplayDDCPageModel::onDisplayPatchForDDC(int red, int green, int blue)
{
    emit sgDisplayPatchForDDC(red, green, blue);
}

void DisplayDDCPageModel::onFinishDDC(bool ddcFailed)
{
    // The short form counts as status 0: onFinishDDC(true) ends as
    // sgCalibrationDone(CalibrationFailed, 0).
    onFinishDDC(ddcFailed, 0);
}

void DisplayDDCPageModel::onFinishDDC(bool ddcFailed, int statusCode)
{
    if (m_initialized)
        disconnectController();
    m_options->setDdcFailed(ddcFailed);
    emit sgCalibrationDone(ddcFailed ? CalibrationFailed : CalibrationSucceeded, statusCode);
}

void DisplayDDCPageModel::onDeviceOffScreen()
{
    if (m_initialized)
        disconnectController();
    emit sgDDCError();
}

void DisplayDDCPageModel::onMeasurementError(int errorCode)
{
    // Must come before the message box: exec runs a nested event loop, in which further controller
    // signals could open a second box over the first.
    if (m_initialized)
        disconnectController();
    emit sgDDCError();
    QMessageBox box(QMessageBox::Warning, Customization::getInstance()->applicationName(),
                    tr("The device encountered an error while taking measurements. Please try again."),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
    Logger::displayError(
        LOG_LOCATION,
        QStringLiteral("The device encountered an error while taking measurements. Error code: %1").arg(errorCode));
}
