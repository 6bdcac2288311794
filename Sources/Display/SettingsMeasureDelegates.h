#pragma once

#include "DisplayPatchMeasureDelegate.h"

// The three single-patch measurements of the display settings page. Readings
// are judged by strict comparisons, so a coordinate that is not a number
// fails every test.

// The white luminance: Y above 10 cd/m2.
class WhiteLuminanceMeasureDelegate : public DisplayPatchMeasureDelegate
{
    Q_OBJECT
public:
    ~WhiteLuminanceMeasureDelegate() override;
    bool isLuminanceMeasurement() override { return true; }
    bool isWhiteMeasurement() override { return false; }
    bool isValidMeasurement(const Quvx::YxyColorValue& measured) override;
};

// The white point: x and y above 0.
class WhitePatchMeasureDelegate : public DisplayPatchMeasureDelegate
{
    Q_OBJECT
public:
    ~WhitePatchMeasureDelegate() override;
    bool isLuminanceMeasurement() override { return false; }
    bool isWhiteMeasurement() override { return true; }
    bool isValidMeasurement(const Quvx::YxyColorValue& measured) override;
};

// The black luminance: Y below 10 cd/m2.
class BlackLuminanceMeasureDelegate : public DisplayPatchMeasureDelegate
{
    Q_OBJECT
public:
    ~BlackLuminanceMeasureDelegate() override;
    bool isLuminanceMeasurement() override { return true; }
    bool isWhiteMeasurement() override { return false; }
    bool isValidMeasurement(const Quvx::YxyColorValue& measured) override;
};
