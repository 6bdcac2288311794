#pragma once

#include "BrontlDDCCalibratorThread.h"

class Cncs_MarendoIF_mac;
class KeldorDDCWrapper;

// The worker of the DDC display controller: on its own thread it runs the
// library's adjustment of the monitor (or the vendor interface's, when that
// reports the monitor) and ends every run with sgFinished and the options'
// DDC-failed flag.
class KeldorDDCCalibratorThread : public BrontlDDCCalibratorThread
{
    Q_OBJECT
public:
    KeldorDDCCalibratorThread(DisplayProfileOptionsInfo* options, QMutex* mutex, QWaitCondition* waitCondition,
                              Cncs_MarendoIF_mac* vendorInterface);

    virtual void setParameters(KeldorDDCWrapper* wrapper, bool vendorMonitor, qint16 monitorIndex,
                               double targetLuminance, double whiteX, double whiteY);

    qint16 monitorIndex() const { return m_monitorIndex; }
    double targetLuminance() const { return m_targetLuminance; }
    double whiteX() const { return m_whiteX; }
    double whiteY() const { return m_whiteY; }

public slots:
    void onPerformDDCCalibration();

signals:
    void sgDeviceOffScreen();

private:
    KeldorDDCWrapper* m_wrapper = nullptr;
    Cncs_MarendoIF_mac* m_vendorInterface;
    bool m_vendorMonitor = false;
    qint16 m_monitorIndex = -1;
    double m_targetLuminance = 0.0;
    double m_whiteX = -1.0;
    double m_whiteY = -1.0;
};
