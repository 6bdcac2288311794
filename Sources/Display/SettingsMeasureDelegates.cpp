/*
 * Accepts or rejects one reading by its own values alone, with no state kept between calls. A
 * luminance of exactly 10.0 is refused by both the white and the black check.
 */
#include "SettingsMeasureDelegates.h"

#include "YxyColorValue.h"

WhiteLuminanceMeasureDelegate::~WhiteLuminanceMeasureDelegate() = default;

bool WhiteLuminanceMeasureDelegate::isValidMeasurement(const Quvx::YxyColorValue& measured)
{
    return measured.Y() > 10.0;
}

WhitePatchMeasureDelegate::~WhitePatchMeasureDelegate() = default;

bool WhitePatchMeasureDelegate::isValidMeasurement(const Quvx::YxyColorValue& measured)
{
    return measured.x() > 0.0 && measured.y() > 0.0;
}

BlackLuminanceMeasureDelegate::~BlackLuminanceMeasureDelegate() = default;

bool BlackLuminanceMeasureDelegate::isValidMeasurement(const Quvx::YxyColorValue& measured)
{
    return measured.Y() < 10.0;
}
