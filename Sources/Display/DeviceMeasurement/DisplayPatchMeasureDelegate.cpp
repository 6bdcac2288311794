/*
 * Passes a kept measurement on by reference through a signal, so a directly connected slot works
 * on the caller's object.
 */
#include "DisplayPatchMeasureDelegate.h"

DisplayPatchMeasureDelegate::DisplayPatchMeasureDelegate()
    : QObject(nullptr)
{
}

DisplayPatchMeasureDelegate::~DisplayPatchMeasureDelegate() = default;

void DisplayPatchMeasureDelegate::keepMeasurement(Quvx::MeasuredColorValue& measured)
{
    emit sgKeepMeasurement(measured);
}
