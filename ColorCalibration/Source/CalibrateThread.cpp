/*
 * Runs one monitor operation on a worker thread and reports how it ended. The run holds the mutex
 * throughout, giving it up only while measure waits for an answer; it passes the operation to
 * runOperation, then clears the observer's target and emits sgComplete with resultCode. Answers
 * arrive through proceed and cancel, which set flags and wake the wait; after a cancel, run stays
 * silent and the completion comes from canceled instead. The remaining methods serve the
 * operations with arithmetic on Yxy readings and with sending the tables and contrast kept in the
 * controller's state back to the monitor.
 */
#include "CalibrateThread.h"

#include "CalibrationClock.h"
#include "DisplayController.h"
#include "IMeasureObserver.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "MeasureException.h"
#include "SourceLocation.h"
#include "YxyColorValue.h"

#include <Quartzel/QuartzelDisplays.h>

#include <QMutexLocker>

#include <cmath>

CalibrateThread::CalibrateThread() = default;

CalibrateThread::~CalibrateThread()
{
    // The unified object was created from the parameters, so it is released before them, as in
    // releaseMatchingObjects.
    if (unifiedObject)
        QuvDisplayUnifiedObjectRefRelease(unifiedObject);
    if (matchingParams)
        QuvDisplayMatchingParamsRelease(matchingParams);
}

void CalibrateThread::run()
{
    QMutexLocker lock(&mutex);
    Logger* logger = Logger::getInstance();
    IMeasureObserver* observer = nullptr;
    if (!controller || !controller->observer(observer)) {
        operationEnded = true;
        logger->error(CAL_LOCATION, QStringLiteral("No measurement observers."));
        if (!canceledFlag) {
            logger->statusMessage(IMessageObserver::CAL_EMPTY);
            if (controller)
                controller->sendEnableControls();
            emit sgComplete(IMeasureObserver::INIT_CALIBRATION_FAILED);
        }
        return;
    }
    controller->inhibitClose(true);
    observer->setThread(this);
    runOperation(operation, observer);
    operationEnded = true;
    // The operation's patches are gone: a display still queued finds no target.
    observer->setTarget(nullptr);
    if (!canceledFlag) {
        logger->statusMessage(IMessageObserver::CAL_EMPTY);
        controller->sendEnableControls();
        emit sgComplete(resultCode);
    }
    controller->closeInhibited();
}

bool CalibrateThread::proceed()
{
    // This flag ends the loop in measure; the wake only shortens the wait, which also looks at the
    // flag by itself every few milliseconds.
    m_answered = true;
    waitCondition.wakeAll();
    return true;
}

void CalibrateThread::cancel(int code)
{
    // The code is stored before the flag is raised, so whoever sees the flag also finds the code
    // that belongs to it.
    resultCode = code;
    canceledFlag = true;
    m_answered = true;
    waitCondition.wakeAll();
}

// Asking has effects: each call on a canceled run enables the controls and emits sgComplete again.
// Code that only wants to know reads canceledFlag instead.
bool CalibrateThread::canceled()
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Entering CalibrateThread::canceled()"));
    if (!canceledFlag) {
        logger->message(QStringLiteral("Thread not canceled"));
        return false;
    }
    if (controller)
        controller->sendEnableControls();
    emit sgComplete(resultCode);
    logger->message(QStringLiteral("Thread Canceled."));
    logger->statusMessage(IMessageObserver::CAL_EMPTY);
    return true;
}

// A cancel stays in force until this is called; before that, measure refuses at once.
void CalibrateThread::resetStatus()
{
    resultCode = IMeasureObserver::CALIBRATION_SUCCESSFUL;
    canceledFlag = false;
}

// Reports even on a canceled run, unlike emptyAndComplete.
void CalibrateThread::complete(int code)
{
    if (controller)
        controller->sendEnableControls();
    emit sgComplete(code);
}

void CalibrateThread::emptyAndComplete(int code)
{
    if (canceledFlag)
        return;
    Logger::getInstance()->statusMessage(IMessageObserver::CAL_EMPTY);
    if (controller)
        controller->sendEnableControls();
    emit sgComplete(code);
}

void CalibrateThread::settle(int milliseconds)
{
    // Zero asks for the default of one second, not for no pause.
    CalibrationClock::sleep(milliseconds == 0 ? 1000 : milliseconds);
}

// An unweighted distance, so luminance dominates: Y of 100 against 101 with x apart by 0.01 gives
// about 1.00005.
double CalibrateThread::deltaYxy(CVAL::YxyColorValue* first, CVAL::YxyColorValue* second)
{
    const double dY = first->Y() - second->Y();
    const double dx = first->x() - second->x();
    const double dy = first->y() - second->y();
    return std::sqrt(dY * dY + dx * dx + dy * dy);
}

void CalibrateThread::averageYxy(CVAL::YxyColorValue* first, CVAL::YxyColorValue* second,
                                 CVAL::YxyColorValue* average)
{
    average->setY((first->Y() + second->Y()) / 2.0);
    average->setx((first->x() + second->x()) / 2.0);
    average->sety((first->y() + second->y()) / 2.0);
}

// Failures leave as a MeasureException, never as false. All three channels are read before the
// first is sent, so a table that cannot be read stops the method before it sends anything; a
// failed send can come after earlier channels went out.
bool CalibrateThread::sendPreLutFromState()
{
    std::vector<unsigned short> red;
    std::vector<unsigned short> green;
    std::vector<unsigned short> blue;
    if (!controller->stateRedPreLUT(red) || !controller->stateGreenPreLUT(green) || !controller->stateBluePreLUT(blue))
        throw MeasureException(IMeasureObserver::PRELUT_STATE_FAILED);
    if (!controller->sendRedPreLUT(red) || !controller->sendGreenPreLUT(green) || !controller->sendBluePreLUT(blue))
        throw MeasureException(IMeasureObserver::SEND_PRELUT_FAILED);
    return true;
}

bool CalibrateThread::sendPostLutFromState()
{
    std::vector<unsigned short> red;
    std::vector<unsigned short> green;
    std::vector<unsigned short> blue;
    if (!controller->stateRedPostLUT(red) || !controller->stateGreenPostLUT(green)
        || !controller->stateBluePostLUT(blue))
        throw MeasureException(IMeasureObserver::POSTLUT_STATE_FAILED);
    if (!controller->sendRedPostLUT(red) || !controller->sendGreenPostLUT(green)
        || !controller->sendBluePostLUT(blue))
        throw MeasureException(IMeasureObserver::SEND_POSTLUT_FAILED);
    return true;
}

// Returns false without sending anything when the state yields no optimum contrast; runConstrast
// stores one when it succeeds.
bool CalibrateThread::setOptimumContrast()
{
    double contrast = 0.0;
    if (!controller->stateOptimumContrast(contrast))
        return false;
    return controller->sendContrastAndVerify(contrast);
}

int CalibrateThread::quvIlluminant(ColorCalibrator::eCIEIlluminant illuminant)
{
    switch (illuminant) {
    case ColorCalibrator::D50: return 1;
    case ColorCalibrator::D55: return 2;
    case ColorCalibrator::D65: return 3;
    case ColorCalibrator::D75: return 4;
    }
    return -1;
}
