// The operations' dispatcher, the measurement handshake and the opening and
// closing of the monitor's colour state around a calibration.

#include "CalException.h"
#include "CalibrateThread.h"
#include "CalibrationClock.h"
#include "CalibrationPatch.h"
#include "DisplayController.h"
#include "IMeasureObserver.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "SourceLocation.h"

namespace threadoperations {

// Settling time of the display on a new colour before it is measured.
constexpr int SettleMs = 1000;
// A wake that came before the wait began is found within this time.
constexpr unsigned long AnswerPollMs = 20;

}

void CalibrateThread::runOperation(int selected, IMeasureObserver* observer)
{
    switch (selected) {
    case OPERATION_CALIBRATE:
        runCalibration(observer);
        break;
    case OPERATION_LUMINANCE:
        runLuminance(observer);
        break;
    case OPERATION_CONTRAST:
        runConstrast(observer);
        break;
    case OPERATION_SEND_CALIBRATION:
        runSendCalibration(observer);
        break;
    default:
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Undefined thread operation %1.").arg(selected));
        resultCode = IMeasureObserver::UNDEFINED_OPERATION;
    }
}

bool CalibrateThread::measure(IMeasureObserver* observer, CVAL::CalibrationPatch& patch)
{
    // A canceled run shows nothing more: the patch may be gone before the display would read it.
    if (canceledFlag) {
        canceled();
        return false;
    }
    observer->setTarget(&patch.target);
    observer->setMeasurement(&patch.measurement);
    m_answered = false;
    emit sgDisplay();
    CalibrationClock::sleep(threadoperations::SettleMs);
    if (canceled())
        return false;
    emit sgMeasure();
    // run holds the mutex; waiting releases it until the observer's answer.
    while (!m_answered)
        waitCondition.wait(&mutex, threadoperations::AnswerPollMs);
    return !canceled();
}

bool CalibrateThread::measureAndValidate(IMeasureObserver* observer, CVAL::CalibrationPatch& patch)
{
    return measure(observer, patch);
}

void CalibrateThread::calibrationOpen()
{
    Logger* logger = Logger::getInstance();
    if (canceledFlag)
        throw CalException(QStringLiteral("Canceled before preset."));
    if (!controller->isHybridMode())
        logger->message(QStringLiteral("Hybrid Mode Not Supported"));
    if (canceledFlag)
        throw CalException(QStringLiteral("Canceled before disable."));
    logger->statusMessage(IMessageObserver::CAL_DISABLE_OSD);
    if (!controller->sendDisableControls()) {
        emit sgComplete(IMeasureObserver::PREPARE_DISPLAY_FAILED);
        return;
    }
    if (canceledFlag)
        throw CalException(QStringLiteral("Canceled before init pipeline."));
    logger->statusMessage(IMessageObserver::CAL_INIT_PIPELINE);
    if (!controller->sendInitializeColorState()) {
        if (canceledFlag)
            return;
        logger->statusMessage(IMessageObserver::CAL_EMPTY);
        controller->sendEnableControls();
        emit sgComplete(IMeasureObserver::INIT_COLORSPACE_FAILED);
        return;
    }
    if (canceledFlag)
        throw CalException(QStringLiteral("Canceled before uniformity."));
    logger->statusMessage(IMessageObserver::CAL_SET_UNIFORMITY);
    if (!controller->sendUniformity()) {
        controller->sendEnableControls();
        emit sgComplete(IMeasureObserver::SET_UNIFORMITY_FAILED);
    }
}

void CalibrateThread::calibrationClose()
{
    if (controller->isColorStateOpen() && !controller->sendCloseColorState()) {
        if (!canceledFlag) {
            Logger::getInstance()->statusMessage(IMessageObserver::CAL_EMPTY);
            controller->sendEnableControls();
            emit sgComplete(IMeasureObserver::CLOSE_COLORSPACE_FAILED);
        }
        return;
    }
    if (!controller->sendEnableControls())
        emit sgComplete(IMeasureObserver::RESTORE_CONTROLS_FAILED);
}
