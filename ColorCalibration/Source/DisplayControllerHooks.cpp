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

constexpr int WatchFloorMs = 5000;

}

bool DisplayController::attach(IMeasureObserver* observer)
{
    if (!observer)
        return false;
    if (observer == m_observer)
        return true;
    if (m_observer)
        detach(m_observer);
    m_observer = observer;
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

void DisplayController::startThread(int operation)
{
    m_thread.operation = operation;
    m_thread.start(QThread::InheritPriority);
}

bool DisplayController::start()
{
    if (colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    startThread(CalibrateThread::OPERATION_CALIBRATE);
    return true;
}

bool DisplayController::startLuminanceCalibration(double luminance)
{
    m_thread.targetLuminance = luminance;
    startThread(CalibrateThread::OPERATION_LUMINANCE);
    return true;
}

bool DisplayController::contrastCalibration()
{
    startThread(CalibrateThread::OPERATION_CONTRAST);
    return true;
}

bool DisplayController::startSendCalibration()
{
    if (!stateIsCalibrationLoaded())
        return false;
    startThread(CalibrateThread::OPERATION_SEND_CALIBRATION);
    return true;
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
    if (m_lutProgressTotal <= 0)
        return false;
    fraction = float(m_lutProgressDone) / float(m_lutProgressTotal);
    return true;
}

void DisplayController::onEnableMonitor(bool enable)
{
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("DisplayController::onEnableMonitor(%1)").arg(enable ? 1 : 0));
    try {
        if (!m_monitorTimer)
            throw CalException(QStringLiteral("No monitor."));
        if (enable) {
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
    m_monitorTimer->start(CalibrationClock::watchInterval(MonitorIntervalMs, controllerhooks::WatchFloorMs));
}
