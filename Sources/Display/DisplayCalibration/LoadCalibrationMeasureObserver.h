#pragma once

#include "IMeasureObserver.h"

// Attached while a stored calibration is sent to the monitor: the send
// measures nothing, its end is handed on as sgSendComplete.
class LoadCalibrationMeasureObserver : public IMeasureObserver
{
    Q_OBJECT
public:
    LoadCalibrationMeasureObserver() = default;

signals:
    void sgSendComplete(int statusCode);

public slots:
    void display() override;
    void measure() override;
    void complete(int statusCode) override;
};
