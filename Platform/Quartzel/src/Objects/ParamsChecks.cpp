/*
 * Holds the value checks that the parameter setters share. Simple checks are built from
 * finiteValue and codeInRange, and the choice of helper decides the status: a bad code answers
 * KZR_BAD_PARAMETER, a measured value outside its range KZR_OUT_OF_RANGE. All but
 * isPrinterColorSpace report by throwing.
 */
#include "ParamsChecks.h"

#include "Failure.h"

#include <cmath>

namespace Quartzel {

double finiteValue(double value)
{
    failUnless(std::isfinite(value), KZR_BAD_VALUE);
    return value;
}

double valueInRange(double value, double lowest, double highest)
{
    // Without this step NaN would fail the comparison below and answer KZR_OUT_OF_RANGE.
    finiteValue(value);
    failUnless(value >= lowest && value <= highest, KZR_OUT_OF_RANGE);
    return value;
}

int codeInRange(int code, int lowest, int highest)
{
    failUnless(code >= lowest && code <= highest, KZR_BAD_PARAMETER);
    return code;
}

bool flagValue(int flag)
{
    return codeInRange(flag, 0, 1) == 1;
}

int checkedProfileVersion(int version)
{
    failUnless(version == 2 || version == 4 || version == 5, KZR_INVALID_VERSION);
    return version;
}

int checkedEmbeddedProfileVersion(int version)
{
    return version == -1 ? version : checkedProfileVersion(version);
}

int checkedChromaticAdaptation(int code)
{
    return codeInRange(code, kQuvChromaticAdaptation_Bradford, kQuvChromaticAdaptation_CAT02);
}

bool isPrinterColorSpace(QuvColorSpace colorSpace) noexcept
{
    // The range test relies on the CMYKPlus1 to CMYKPlus4 codes being consecutive.
    return colorSpace == kQuvColorSpace_RGB || colorSpace == kQuvColorSpace_CMYK
        || (colorSpace >= kQuvColorSpace_CMYKPlus1 && colorSpace <= kQuvColorSpace_CMYKPlus4);
}

QuvColorSpace checkedPrinterColorSpace(QuvColorSpace colorSpace)
{
    failUnless(isPrinterColorSpace(colorSpace) || colorSpace == kQuvColorSpace_None, KZR_COLORSPACE_NOTSUPPORTED);
    return colorSpace;
}

void checkCurvePoints(const std::vector<double>& first, const std::vector<double>& second, double firstHighest,
                      double secondHighest)
{
    // Equal lengths let one index serve both arrays below. Two empty arrays pass.
    failUnless(first.size() == second.size(), KZR_BAD_PARAMETER);
    for (size_t i = 0; i < first.size(); ++i) {
        valueInRange(first[i], 0.0, firstHighest);
        valueInRange(second[i], 0.0, secondHighest);
    }
}

void checkChromaticity(double x, double y, KZRStatus failure)
{
    finiteValue(x);
    finiteValue(y);
    // The sum may reach 1 exactly: 0.75 and 0.25 pass, 0.75 and 0.5 do not.
    failUnless(x > 0.0 && y > 0.0 && x + y <= 1.0, failure);
}

}
