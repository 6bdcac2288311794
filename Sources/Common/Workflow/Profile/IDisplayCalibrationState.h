#pragma once

#include <QString>

// The display whose hardware-calibration state is saved next to a new profile.
class IDisplayCalibrationState
{
public:
    virtual ~IDisplayCalibrationState() = default;

    // Native white point, target colour space and luminance: nothing to save.
    virtual bool isNativeCalibration() = 0;
    virtual bool isSaveCalibrationSupported() = 0;
    virtual bool setCalibrationPath(const QString& folder) = 0;
    virtual bool saveCalibrationState(const QString& profilePath) = 0;
};
