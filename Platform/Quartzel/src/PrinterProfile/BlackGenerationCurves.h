#pragma once

#include "MonotoneCurve.h"
#include "PrinterProfileTypes.h"

#include <vector>

namespace Quartzel::PrinterProfile {

// Black ink against the tone axis, as two parallel arrays (amount K in
// percent, position 0 = paper white to 100 = darkest neutral).
struct BlackCurvePoints {
    std::vector<double> amounts;
    std::vector<double> positions;
};

constexpr int presetBlackCurveCount = 9;

// The preset curve of a strength 0-8 for a black start and a maximum black
// (both percent). StatusBadParameter for a strength outside 0-8 or a value
// that is not a number.
int presetBlackCurve(int strength, double blackStart, double maximumBlack, BlackCurvePoints& curve);

// Amounts of the curve through (amounts[i], positions[i]) at the given
// positions, by shape-preserving interpolation; positions outside the points
// get the end amounts. Points may come in any order; of two points at the same
// position the later one counts.
int interpolateBlackCurve(const double* amounts, const double* positions, int count,
    const double* evaluatedPositions, double* amountsOut, int outCount);

// The interpolating curve of a set of points (same rules as above); the
// points must be valid (finite, at least one).
MonotoneCurve curveThroughPoints(const std::vector<CurvePoint>& points);

// The black curve a black generation asks for: its own points, else the
// preset of its strength; empty when it asks for none.
std::vector<CurvePoint> effectiveBlackCurve(const BlackGeneration& black);

// The most black (percent) the black generation asks for: the largest amount
// of its curve, 100 when it asks for no curve.
double largestBlack(const BlackGeneration& black);

}
