/*
 * Runs one monitor adjustment under the shared mutex and reports the outcome by signals. The
 * vendor interface is tried first when it applies; if it does not settle the result, the wrapper
 * checks, discovers and then precalibrates the monitor, each step depending on the one before. The
 * result codes of that path then decide the options' failed flag.
 */
#include "KeldorDDCCalibratorThread.h"

#include "Cncs_MarendoIF.h"
#include "DisplayProfileOptionsInfo.h"
#include "KeldorDDCWrapper.h"
#include "Logger.h"

#include <QMutex>

KeldorDDCCalibratorThread::KeldorDDCCalibratorThread(DisplayProfileOptionsInfo* options, QMutex* mutex,
                                                     QWaitCondition* waitCondition,
                                                     Cncs_MarendoIF_mac* vendorInterface)
    : BrontlDDCCalibratorThread(options, mutex, waitCondition)
    , m_vendorInterface(vendorInterface)
{
}

// Belongs before the run, as these writes take no lock. With the default values there is neither a
// vendor monitor nor a wrapper, and the run ends as failed.
void KeldorDDCCalibratorThread::setParameters(KeldorDDCWrapper* wrapper, bool vendorMonitor, qint16 monitorIndex,
                                              double targetLuminance, double whiteX, double whiteY)
{
    m_wrapper = wrapper;
    m_vendorMonitor = vendorMonitor;
    m_monitorIndex = monitorIndex;
    m_targetLuminance = targetLuminance;
    m_whiteX = whiteX;
    m_whiteY = whiteY;
}

void KeldorDDCCalibratorThread::onPerformDDCCalibration()
{
    Logger::displayInfo(QStringLiteral("Starting KeldorDDCCalibratorThread::onPerformDDCCalibration() Thread"));
    sharedMutex()->lock();
    // Both results are reset so that codes from an earlier run cannot be judged again.
    setCalibrationResult(0);
    setDiscoveryResult(0);
    bool judged = false;
    if (m_vendorInterface && m_vendorMonitor) {
        if (m_vendorInterface->calibrate(this, m_monitorIndex, m_targetLuminance, m_whiteX, m_whiteY)) {
            setCalibrationResult(1);
            judged = true;
        } else if (calibrationResult() == 1) {
            judged = true;
        }
    }
    if (!judged) {
        if (m_wrapper) {
            const QPoint point = KeldorDDCWrapper::displayPoint(m_monitorIndex);
            const int check = m_wrapper->checkMonitor(point.x(), point.y());
            Logger::displayInfo(
                QStringLiteral("DDC measurement thread: keldorDDCCheckMonitor returned %1.").arg(check));
            if (check == 1) {
                setDiscoveryResult(m_wrapper->discoverMonitor(point.x(), point.y(), m_whiteX, m_whiteY));
                if (discoveryResult() == 1)
                    setCalibrationResult(m_wrapper->doPrecalibration(point.x(), point.y(), m_targetLuminance,
                                                                     m_whiteX, m_whiteY));
                else if (discoveryResult() == 7)
                    emit sgDeviceOffScreen();
            }
        }
        // After discovery code 7 the calibration result is still 0, so the off-screen signal has
        // gone out and the failed flag is set as well.
        const int result = calibrationResult();
        if (result == 1 || result == 8 || result == 9 || result == 10)
            options()->setDdcFailed(false);
        else if (result == 7)
            emit sgDeviceOffScreen();
        else
            options()->setDdcFailed(true);
    }
    // Released before the signal, so a slot that runs directly can take the mutex itself.
    sharedMutex()->unlock();
    emit sgFinished(options()->ddcFailed());
}
