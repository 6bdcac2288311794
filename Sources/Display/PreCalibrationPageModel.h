#pragma once

#include <QColor>

namespace Quvx {
class MeasuredColorValue;
}

// What the pre-calibration pages ask of their models.
class PreCalibrationPageModel
{
public:
    virtual ~PreCalibrationPageModel() = default;

    virtual bool isPageRequired() const = 0;
    virtual int displayIndex() const = 0;
    virtual QColor currentPatchColor() const = 0;
    // Stores the measurement of the current patch; true: measure the next.
    virtual bool addMeasurement(const Quvx::MeasuredColorValue& measured) = 0;
    // A visit starts.
    virtual void onPageShown() = 0;
};
