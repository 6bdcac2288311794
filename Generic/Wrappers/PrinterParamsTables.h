#pragma once

#include <Quartzel.h>

#include <QVector>

// The values the program passes to the engine's printer-profile parameters
// for its settings indices, and the way back.
namespace PrinterParamsTables {

// Printer colour-space index 0 RGB, 1 CMYK, 2-5 CMYK+1 to +4; 29 for others.
QuvColorSpace engineColorSpace(int index);
// -1 for a code that is no printer colour space.
int colorSpaceIndex(QuvColorSpace code);
// Extra inks of an engine colour space (1-4), 0 for others.
int extraInkCount(QuvColorSpace code);

// Table size index 0-3 ("None" to "Large") gives enum 1-4, others 5.
int tableSizeEnum(int index);
int tableSizeIndex(int sizeEnum);

// Chromatic adaptation index 0-3 gives code 2, 5, 3, 4; others -1.
int adaptationCode(int index);
int adaptationIndex(int code);

// Strength code of a black-curve index: the index on 0-8, else -1.
int strengthCode(int index);

// The preset curve of an extra ink: amounts (0-1) at positions (percent).
struct InkCurve
{
    QVector<double> amounts;
    QVector<double> positions;
};
InkCurve inkCurvePreset(int curve);
// The preset a curve was made from, or -1.
int inkCurveFromPoints(const double* amounts, const double* positions, int count);

}
