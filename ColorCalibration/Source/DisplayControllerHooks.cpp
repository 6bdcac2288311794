// Where the controller meets its calibration thread: the measure observer and
// its connections, starting the operations, LUT sizes and progress, and the
// watch that cancels a run when no measurement came back in time.

#include "CalException.h"
#include "CalibrationClock.h"
#include "DisplayController.h"
#include "IMeasureObserver.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QTimer>

namespace controllerhooks {

// Five seconds, handed to watchInterval both when the watch starts and at each refresh, so the two
// places must keep using the same value.
constexpr int WatchFloorMs = 5000;

}

// Makes the observer the receiver of the run's three signals. Attaching the current observer again
// changes nothing, which avoids doubled connections, and a different one first goes through
// detach, which stops a run still in progress.
bool DisplayController::attach(IMeasureObserver* observer)
{
    if (!observer)
        return false;
    if (observer == m_observer)
        return true;
    if (m_observer)
        detach(m_observer);
    m_observer = observer;
    // With Qt's default connection type, a signal emitted in the run's thread is queued when the
    // observer lives in another thread, so its slots then run in the observer's own thread.
    const bool connected = connect(&m_thread, &CalibrateThread::sgDisplay, observer, &IMeasureObserver::display)
                           && connect(&m_thread, &CalibrateThread::sgMeasure, observer, &IMeasureObserver::measure)
                           && connect(&m_thread, &CalibrateThread::sgComplete, observer, &IMeasureObserver::complete);
    if (!connected) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("connect failed."));
        return false;
    }
    return true;
}

bool DisplayController::detach(IMeasureObserver*)
{
    if (!m_observer)
        return false;
    // A run never outlives the observer it reports to.
    stopThread();
    // The pointer is kept in a local because the member is cleared before the disconnects that
    // still need it.
    IMeasureObserver* observer = m_observer;
    m_observer = nullptr;
    const bool disconnected =
        disconnect(&m_thread, &CalibrateThread::sgDisplay, observer, &IMeasureObserver::display)
        && disconnect(&m_thread, &CalibrateThread::sgMeasure, observer, &IMeasureObserver::measure)
        && disconnect(&m_thread, &CalibrateThread::sgComplete, observer, &IMeasureObserver::complete);
    if (!disconnected) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("disconnect failed."));
        return false;
    }
    return true;
}

bool DisplayController::observer(IMeasureObserver*& observer)
{
    observer = m_observer;
    return m_observer != nullptr;
}

bool DisplayController::measure(CVAL::RgbColorValue&, CVAL::YxyColorValue*)
{
    return notYetImplemented(CAL_LOCATION);
}

// Shared entry of the operations. A refused start returns before prepare is called, so it cannot
// alter the settings of the run in progress.
bool DisplayController::startThread(int operation, const std::function<void()>& prepare)
{
    if (m_thread.isRunning()) {
        if (!m_thread.operationEnded) {
            Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Operation %1 refused: operation %2 is still running.")
                                                           .arg(operation)
                                                           .arg(int(m_thread.operation)));
            return false;
        }
        // The last operation has reported its end and is only leaving its thread.
        m_thread.wait();
    }
    if (prepare)
        prepare();
    // Flag and operation are set before start, because the new thread may read them at once.
    m_thread.operationEnded = false;
    m_thread.operation = operation;
    m_thread.start(QThread::InheritPriority);
    return true;
}

// Blocks the caller until the thread has finished; returns at once when none is running.
void DisplayController::stopThread()
{
    if (!m_thread.isRunning())
        return;
    // A run that has ended or was already cancelled, for example by the measurement timeout, gets
    // no second cancel with a different reason.
    if (!m_thread.operationEnded && !m_thread.canceledFlag)
        m_thread.cancel(IMeasureObserver::CALIBRATION_FAILED);
    m_thread.wait();
}

bool DisplayController::start()
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    return startThread(CalibrateThread::OPERATION_CALIBRATE, [this] { m_thread.resetStatus(); });
}

bool DisplayController::startLuminanceCalibration(double luminance)
{
    // Capturing luminance by reference is fine here because startThread calls prepare before it
    // returns, never from the new thread.
    return startThread(CalibrateThread::OPERATION_LUMINANCE, [&] { m_thread.targetLuminance = luminance; });
}

bool DisplayController::contrastCalibration()
{
    return startThread(CalibrateThread::OPERATION_CONTRAST);
}

bool DisplayController::startSendCalibration()
{
    if (!stateIsCalibrationLoaded())
        return false;
    return startThread(CalibrateThread::OPERATION_SEND_CALIBRATION);
}

bool DisplayController::finalizeCalibration()
{
    return true;
}

bool DisplayController::checkCanceled()
{
    return m_thread.canceledFlag;
}

bool DisplayController::sendStatePreLut()
{
    // Called directly, so this runs in the caller's thread and its result comes back at once,
    // without going through startThread.
    return m_thread.sendPreLutFromState();
}

bool DisplayController::sendStatePostLut()
{
    return m_thread.sendPostLutFromState();
}

bool DisplayController::setOptimumContrast()
{
    return m_thread.setOptimumContrast();
}

unsigned int DisplayController::lutCount(eLut) const
{
    return 1024;
}

bool DisplayController::lutProgress(float& fraction)
{
    // Without a positive total there is no progress to report, the division is avoided and
    // fraction stays untouched.
    if (m_lutProgressTotal <= 0)
        return false;
    // Both counts are converted first, since an integer division would give 0 until the end; 256
    // of 1024 gives 0.25.
    fraction = float(m_lutProgressDone) / float(m_lutProgressTotal);
    return true;
}

// Switches the measurement watch on or off. Each refused step throws to the single catch at the
// end, so callers learn of a failure only from the log.
void DisplayController::onEnableMonitor(bool enable)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("DisplayController::onEnableMonitor(%1)").arg(enable ? 1 : 0));
    try {
        if (!m_monitorTimer)
            throw CalException(QStringLiteral("No monitor."));
        if (enable) {
            // A second connect would make every refresh signal call the slot twice.
            if (m_monitorEnabled)
                throw CalException(QStringLiteral("Warning: Monitor already enabled."));
            if (!m_observer)
                throw CalException(QStringLiteral("No measurement observer."));
            m_monitorEnabled = bool(connect(m_observer, &IMeasureObserver::sgRefreshMonitor, this,
                                            &DisplayController::onRefreshMonitor));
            if (!m_monitorEnabled)
                throw CalException(QStringLiteral("Error connecting monitor to controller."));
            logger->message(QStringLiteral("start monitor..."));
            m_monitorTimer->start(CalibrationClock::watchInterval(MonitorIntervalMs, controllerhooks::WatchFloorMs));
            return;
        }
        if (!m_monitorEnabled)
            throw CalException(QStringLiteral("Warning: Monitor already disabled."));
        logger->message(QStringLiteral("stop monitor."));
        m_monitorTimer->stop();
        if (!m_observer)
            throw CalException(QStringLiteral("No measurement observer."));
        disconnect(m_observer, &IMeasureObserver::sgRefreshMonitor, this, &DisplayController::onRefreshMonitor);
        m_monitorEnabled = false;
    } catch (const CalException& e) {
        logger->error(CAL_LOCATION, e.message());
    }
}

void DisplayController::onMonitorTimeout()
{
    Logger::getInstance()->error(
        CAL_LOCATION, QStringLiteral("DisplayController::onMonitorTimeout() ****************************************"));
    // The watch is stopped before the run is cancelled, so it cannot fire again for the same run.
    // Errors in stopping are caught and logged inside onEnableMonitor, so the cancel is still
    // reached.
    onEnableMonitor(false);
    m_thread.cancel(IMeasureObserver::MEASUREMENT_TIMEOUT);
}

void DisplayController::onRefreshMonitor()
{
    Logger::getInstance()->message(
        QStringLiteral("DisplayController::onRefreshMonitor() >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>"));
    if (!m_monitorTimer) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("No monitor."));
        return;
    }
    // Starting a running QTimer restarts its countdown, so the timeout comes only when a full
    // interval passes without a refresh.
    m_monitorTimer->start(CalibrationClock::watchInterval(MonitorIntervalMs, controllerhooks::WatchFloorMs));
}
