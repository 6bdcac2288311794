#pragma once

#include "IMeasureObserver.h"

namespace Quvx {
class RgbColorValue;
}

// The measurement handshake of the edition monitor controller: the
// calibration thread's requests to show and to measure a patch, and the end
// of the run, as signals on the GUI thread.
class ColorCalibratorMeasureObserver : public IMeasureObserver
{
    Q_OBJECT
public:
    ColorCalibratorMeasureObserver() = default;
    // The end of a run goes to the display log: a success as information, any other code as an error.
    static void logCompletion(int statusCode);

signals:
    void sgDisplayColor(Quvx::RgbColorValue& targetRgb);
    void sgMeasure();
    void sgCalibrationComplete(int statusCode);

public slots:
    void display() override;
    void measure() override;
    void complete(int statusCode) override;
};
