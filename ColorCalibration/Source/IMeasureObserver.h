#pragma once

// The measurement handshake with the program: the calibration thread asks it
// to show a colour (display) and to measure it (measure); the program answers
// with done (the measured Yxy) or cancel (a result code), and learns the end
// of an operation through complete.

#include "CalibrationExport.h"

#include <QObject>
#include <QString>

namespace CVAL {
class RgbColorValue;
class YxyColorValue;
}
class CalibrateThread;

class CALIBRATION_EXPORT IMeasureObserver : public QObject
{
    Q_OBJECT

public:
    // Result codes of an operation; 1 is success.
    enum eResultCode : int {
        CALIBRATION_FAILED = 0,
        CALIBRATION_SUCCESSFUL = 1,
        INIT_CALIBRATION_FAILED = 2,
        INIT_COLORSPACE_FAILED = 3,
        INIT_COLOR_MATCHING_FAILED = 4,
        APPLY_COLORSPACE_FAILED = 5,
        CLOSE_COLORSPACE_FAILED = 6,
        SET_DEFAULT_LUMINANCE_FAILED = 7,
        SET_MAX_LUMINANCE_FAILED = 8,
        SET_LUMINANCE_FAILED = 9,
        SET_OPTIMUM_CONTRAST_FAILED = 10,
        CONTRAST_MEASUREMENT_FAILED = 11,
        MEASURE_PATCHES_FAILED = 12,
        SEND_MEASUREMENTS_FAILED = 13,
        BUILD_TRANSFORMS_FAILED = 14,
        COMPUTE_PRELUT_FAILED = 15,
        SEND_PRELUT_FAILED = 16,
        COMPUTE_MATRIX_FAILED = 17,
        SEND_MATRIX_FAILED = 18,
        COMPUTE_POSTLUT_FAILED = 19,
        SEND_POSTLUT_FAILED = 20,
        DEVICE_NOT_CONNECTED = 21,
        DEVICE_ERROR = 22,
        MEASUREMENT_FAILED = 23,
        GET_PATCHES_FAILED = 24,
        SET_PRESET_FAILED = 25,
        PREPARE_DISPLAY_FAILED = 26,
        RESTORE_CONTROLS_FAILED = 27,
        UNDEFINED_OPERATION = 28,
        INIT_UNIFORMITY_FAILED = 29,
        SET_UNIFORMITY_FAILED = 30,
        PRELUT_STATE_FAILED = 31,
        POSTLUT_STATE_FAILED = 32,
        MATRIX_STATE_FAILED = 33,
        MEASUREMENT_TIMEOUT = 34
    };

    IMeasureObserver();
    ~IMeasureObserver() override;

    // The text under which the program shows a result code, translated in the given context.
    static QString resultText(int code, const char* context = "IMeasureObserver");

    bool setTarget(CVAL::RgbColorValue* target);
    bool setMeasurement(CVAL::YxyColorValue* measurement);
    bool setThread(CalibrateThread* thread);
    // The thread of the last operation that asked this observer; null before the first.
    CalibrateThread* calibrationThread() const { return m_thread; }
    void setTargetNumber(unsigned long number);
    void setTargetCount(unsigned long count);

    virtual unsigned long targetNumber() const;
    virtual unsigned long targetCount() const;
    virtual bool target(CVAL::RgbColorValue& target) const;
    // Hands a measurement to the waiting calibration thread.
    virtual bool done(CVAL::YxyColorValue& measurement);
    virtual void cancel(unsigned int code);

public slots:
    virtual void display() = 0;
    virtual void measure() = 0;
    virtual void complete(int statusCode) = 0;

signals:
    void sgRefreshMonitor();

private:
    CVAL::RgbColorValue* m_target = nullptr;
    CVAL::YxyColorValue* m_measurement = nullptr;
    CalibrateThread* m_thread = nullptr;
    unsigned long m_targetNumber = 1;
    unsigned long m_targetCount = 1;
};
