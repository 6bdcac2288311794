#pragma once

#include "Quartzel/QuartzelTypes.h"

#include <vector>

// Checks of the values that parameter objects accept. Each returns the value
// when it passes and otherwise throws Quartzel::Failure with the status the
// interface answers; the same checks serve the setters and any reader that
// fills parameters from a file.
namespace Quartzel {

// KZR_BAD_VALUE for NaN and infinities.
double finiteValue(double value);
// KZR_BAD_VALUE when not finite, KZR_OUT_OF_RANGE outside [lowest, highest].
double valueInRange(double value, double lowest, double highest);
// KZR_BAD_PARAMETER for a code outside [lowest, highest].
int codeInRange(int code, int lowest, int highest);
// KZR_BAD_PARAMETER for anything but 0 and 1.
bool flagValue(int flag);

// ICC version codes: 2 (v2), 4 (v4), 5 (v4, IccMAX compatible); else
// KZR_INVALID_VERSION.
int checkedProfileVersion(int version);
// The same codes, or -1 for none.
int checkedEmbeddedProfileVersion(int version);
// Chromatic adaptation codes 2 Bradford, 3 Sharp, 4 CMCCAT2000, 5 CIECAT02;
// else KZR_BAD_PARAMETER.
int checkedChromaticAdaptation(int code);

// The device spaces a printer profile is made for: RGB, CMYK, CMYK+1 to +4.
bool isPrinterColorSpace(QuvColorSpace colorSpace) noexcept;
// A printer space, or kQuvColorSpace_None for "not chosen yet";
// KZR_COLORSPACE_NOTSUPPORTED otherwise.
QuvColorSpace checkedPrinterColorSpace(QuvColorSpace colorSpace);

// Curve points as two arrays of one length, the first in [0, firstHighest],
// the second in [0, secondHighest].
void checkCurvePoints(const std::vector<double>& first, const std::vector<double>& second, double firstHighest,
                      double secondHighest);

// A chromaticity x, y of a real colour: both above 0, x + y at most 1 (the
// long-wave end of the spectrum locus);
// otherwise `failure` (KZR_BAD_VALUE when not finite).
void checkChromaticity(double x, double y, KZRStatus failure);

}
