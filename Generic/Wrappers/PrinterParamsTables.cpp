/*
 * Translates between the indexes of printer settings and the engine's codes, and between ink curve
 * presets and their points. Pairs of functions work in opposite directions over the same ranges.
 * Input without a match gives -1 or a fallback value instead of an error.
 */
#include "PrinterParamsTables.h"

#include <cmath>

namespace PrinterParamsTables {

namespace {

// The position in the array is the index, so the order must stay: index 2 gives code 13, and 13
// gives index 2.
const QuvColorSpace printerSpaces[] = {QuvColorSpace(5), QuvColorSpace(9), QuvColorSpace(13),
                                       QuvColorSpace(14), QuvColorSpace(15), QuvColorSpace(16)};
const int adaptationCodes[] = {2, 5, 3, 4};
constexpr QuvColorSpace noColorSpace = QuvColorSpace(29);

bool near(double value, double expected, double tolerance)
{
    return std::fabs(value - expected) <= tolerance;
}

}

QuvColorSpace engineColorSpace(int index)
{
    return index >= 0 && index <= 5 ? printerSpaces[index] : noColorSpace;
}

int colorSpaceIndex(QuvColorSpace code)
{
    for (int index = 0; index <= 5; ++index) {
        if (printerSpaces[index] == code)
            return index;
    }
    return -1;
}

int extraInkCount(QuvColorSpace code)
{
    // Codes 13 to 16 give 1 to 4, so 15 gives 3; other codes give 0.
    return code >= 13 && code <= 16 ? int(code) - 12 : 0;
}

int tableSizeEnum(int index)
{
    // Indexes 0 to 3 become 1 to 4 and others become 5, which tableSizeIndex() answers with -1.
    return index >= 0 && index <= 3 ? index + 1 : 5;
}

int tableSizeIndex(int sizeEnum)
{
    return sizeEnum >= 1 && sizeEnum <= 4 ? sizeEnum - 1 : -1;
}

int adaptationCode(int index)
{
    return index >= 0 && index <= 3 ? adaptationCodes[index] : -1;
}

int adaptationIndex(int code)
{
    for (int index = 0; index <= 3; ++index) {
        if (adaptationCodes[index] == code)
            return index;
    }
    return -1;
}

int strengthCode(int index)
{
    return index >= 0 && index <= 8 ? index : -1;
}

InkCurve inkCurvePreset(int curve)
{
    // Each preset lists amounts first, then positions. Curve 2 and unknown numbers share the
    // default.
    switch (curve) {
    case 0: return {{0, 0, 1, 1}, {0, 24, 64, 100}};
    case 1: return {{0, 0, 1, 1}, {0, 11, 56, 100}};
    case 3: return {{0.5, 1, 1}, {0, 56, 100}};
    case 4: return {{1, 1}, {0, 100}};
    default: return {{0, 1, 1}, {0, 56, 100}};
    }
}

int inkCurveFromPoints(const double* amounts, const double* positions, int count)
{
    constexpr double positionTolerance = 0.01;
    constexpr double amountTolerance = 0.0001;
    // Presets 0 and 1 have equal amounts, so their positions tell them apart: 0, 11.005, 56, 100
    // is preset 1.
    if (count == 4 && near(positions[0], 0, positionTolerance)) {
        if (near(positions[1], 11, positionTolerance) && near(positions[2], 56, positionTolerance)
            && near(positions[3], 100, positionTolerance))
            return 1;
        if (near(positions[1], 24, positionTolerance) && near(positions[2], 64, positionTolerance)
            && near(positions[3], 100, positionTolerance))
            return 0;
    }
    // Presets 2 and 3 have equal positions, so here the amounts decide: a first amount of 0.5 is
    // preset 3, 0 is preset 2.
    if (count == 3) {
        if (near(amounts[0], 0.5, amountTolerance) && near(amounts[1], 1, amountTolerance)
            && near(amounts[2], 1, amountTolerance))
            return 3;
        if (near(amounts[0], 0, amountTolerance) && near(amounts[1], 1, amountTolerance)
            && near(amounts[2], 1, amountTolerance))
            return 2;
    }
    if (count == 2 && near(positions[0], 0, positionTolerance) && near(positions[1], 100, positionTolerance))
        return 4;
    return -1;
}

}
