#pragma once

// The calibration worker: every display controller holds one and starts it for
// one operation at a time. It asks the program to show and measure colours
// through the controller's measure observer and reports the result code of
// each operation through sgComplete.

#include "ColorCalibrator.h"
#include "ObserverThread.h"

#include <Quartzel/QuartzelTypes.h>

#include <QMutex>
#include <QWaitCondition>

#include <atomic>

class DisplayController;
class IMeasureObserver;
namespace CVAL {
class YxyColorValue;
}

class CalibrateThread : public ObserverThread
{
    Q_OBJECT

public:
    enum eThreadOperation : int {
        OPERATION_CALIBRATE = 1,
        OPERATION_LUMINANCE = 2,
        OPERATION_CONTRAST = 3,
        OPERATION_SEND_CALIBRATION = 4
    };

    CalibrateThread();
    ~CalibrateThread() override;

    // Wakes the run waiting for a measurement; always true.
    bool proceed();
    // Stores the result code, marks the run canceled and wakes it.
    void cancel(int code);
    // The pending cancel, reported with its completion each time it is asked.
    bool canceled();
    void resetStatus();
    void complete(int code);
    // Reports the completion with the code unless the run was canceled.
    void emptyAndComplete(int code);
    void settle(int milliseconds);
    double deltaYxy(CVAL::YxyColorValue* first, CVAL::YxyColorValue* second);
    void averageYxy(CVAL::YxyColorValue* first, CVAL::YxyColorValue* second, CVAL::YxyColorValue* average);

    bool sendPreLutFromState();
    bool sendPostLutFromState();
    bool setOptimumContrast();
    bool setDesiredLuminance(IMeasureObserver* observer);

    // The engine's standard-illuminant code: D50 1, D55 2, D65 3, D75 4, else -1.
    static int quvIlluminant(ColorCalibrator::eCIEIlluminant illuminant);

    bool isCanceledFlagSet() const { return canceledFlag; }
    int currentResultCode() const { return resultCode; }

    DisplayController* controller = nullptr;
    std::atomic<int> operation{0};
    std::atomic<bool> canceledFlag{false};
    std::atomic<int> resultCode{1};
    QMutex mutex;
    QWaitCondition waitCondition;
    QuvDisplayUnifiedObjectRef unifiedObject = nullptr;
    QuvDisplayMatchingParamsRef matchingParams = nullptr;
    double targetLuminance = 0.0;
    double reachedLuminance = 0.0;
    bool luminanceKnown = false;
    double engineBrightness = 100.0;

signals:
    void sgDisplay();
    void sgMeasure();
    void sgComplete(int code);
    void sgEnableMonitor(bool enable);

protected:
    void run() override;

private:
    void runOperation(int selected, IMeasureObserver* observer);

    // An answer (done or cancel) arrived since the last measurement request.
    std::atomic<bool> m_answered{false};
};
