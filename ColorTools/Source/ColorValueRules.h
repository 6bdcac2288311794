#pragma once

#include "Patch.h"

#include <QList>
#include <QString>
#include <QVector>

namespace Quvx {

// What makes a colour value one the program writes and reads back: finite
// coordinates within the range of its colour space (device channels 0-100 %,
// RGB 0-255, each with room for rounding; L* 0-200, a* b* within +-500;
// measured quantities from just below zero, for instrument noise, up to
// their largest plausible size). The document loaders refuse other values.
// Empty when the value is usable, else what is wrong, for a message
// ("a CMYK value of -1 (allowed: 0 to 100)").
QString colorValueProblem(QuvColorSpace colorSpace, const QVector<double>& coordinates);
// The first unusable target or measured value of the patches, naming the
// patch; empty when every value is usable.
QString patchValuesProblem(const QList<Patch>& patches);

}
