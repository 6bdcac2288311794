#pragma once

#include "MeasuredColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"

#include <QVector>

// A display patch: its RGB target and an emissive XYZ measurement.
inline Quvx::Patch measuredPatch(double r, double g, double b, double X, double Y, double Z)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(QVector<double>{r, g, b}));
    patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(X, Y, Z));
    return patch;
}
