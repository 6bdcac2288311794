#pragma once

// The calibration worker: every display controller holds one and starts it for
// one operation at a time. It asks the program to show and measure colours
// through the controller's measure observer and reports the result code of
// each operation through sgComplete.

#include "ColorCalibrator.h"
#include "ObserverThread.h"

#include <Quartzel/QuartzelTypes.h>

#include <QList>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <vector>

class DisplayController;
class IMeasureObserver;
namespace CVAL {
class CalibrationPatch;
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

    // The measurement handshake: show the patch's target, measure it, wait for
    // the answer; true when a value arrived and no cancel is pending.
    bool measure(IMeasureObserver* observer, CVAL::CalibrationPatch& patch);
    bool measureAndValidate(IMeasureObserver* observer, CVAL::CalibrationPatch& patch);
    // Preparing and restoring the monitor around operations 1 and 4.
    void calibrationOpen();
    void calibrationClose();

    // Operation 1 and its steps.
    void runCalibration(IMeasureObserver* observer);
    bool initMatchingObjects();
    void releaseMatchingObjects();
    bool initMatchingParameters();
    static int quvColorSpace(ColorCalibrator::eDisplayColorSpace type);
    bool setWhitePoint(KZRStatus& status);
    bool reportColorSpaceParameters();
    bool getTargetPatches(QList<CVAL::CalibrationPatch>& patches);
    bool setMeasuredPatches(QList<CVAL::CalibrationPatch>& patches, double value);
    bool buildColorTransform(QList<CVAL::CalibrationPatch>& patches);

    // Luminance and contrast searches (operations 2 and 3).
    bool runLuminance(IMeasureObserver* observer);
    bool trimLuminance(IMeasureObserver* observer, CVAL::CalibrationPatch& white, double& brightness);
    bool setDesiredLuminance(IMeasureObserver* observer);
    bool setLuminanceForChromaticityChanges(IMeasureObserver* observer, double* brightness);
    bool runConstrast(IMeasureObserver* observer, int& code);
    bool runConstrast(IMeasureObserver* observer);
    bool findMaxContrast(IMeasureObserver* observer, double red, double green, double blue, int& maximum,
                         int& contrast, int& code);
    bool initialContrastWorks(IMeasureObserver* observer, CVAL::CalibrationPatch& reference,
                              CVAL::CalibrationPatch& test, int level);
    bool desiredLuminance(double& luminance);
    bool achievedLuminance(double& luminance);
    bool setOptimumContrast();

    // Results to the monitor and the stored calibration (operation 4).
    void setMatrixAndLutsAndFinishCalibration(IMeasureObserver* observer);
    bool getPreLUT(std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                   std::vector<unsigned short>& blue);
    bool getColorMatrix(std::vector<double>& matrix);
    bool getPostLUT(std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                    std::vector<unsigned short>& blue);
    bool runSendCalibration(IMeasureObserver* observer);
    bool sendPreLutFromState();
    bool sendPostLutFromState();
    bool testWhitePointGetPostLUT(std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                                  std::vector<unsigned short>& blue);

    // The engine's standard-illuminant code: D50 1, D55 2, D65 3, D75 4, else -1.
    static int quvIlluminant(ColorCalibrator::eCIEIlluminant illuminant);

    bool isCanceledFlagSet() const { return canceledFlag; }
    int currentResultCode() const { return resultCode; }

    DisplayController* controller = nullptr;
    std::atomic<int> operation{0};
    // Set once the operation has run; the thread is then only leaving run().
    std::atomic<bool> operationEnded{true};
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
    // The tables of the engine, encoded for the monitor.
    bool getLuts(bool input, std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                 std::vector<unsigned short>& blue);
    // A white measured between uploads for the log; a failure is only logged.
    void measureWhite(IMeasureObserver* observer, const QString& before, const QString& after);
    void failOnCancel(int code);
    // An operation given up: colour state closed, preset reloaded, the code
    // reported unless a cancel is pending (which is reported instead).
    void abandonOperation(int code);

    // An answer (done or cancel) arrived since the last measurement request.
    std::atomic<bool> m_answered{false};
};
