// Colour differences of two Lab colours.

#include "ApiCall.h"
#include "../Objects/Color.h"
#include "Colorimetry/ColorDifference.h"
#include "Quartzel/QuartzelColorimetry.h"

#include <cmath>
#include <initializer_list>

using namespace Quartzel;

namespace {

// A failed difference reads -1: a real one is never negative.
constexpr double failedDifference = -1.0;

// A colour in another space is refused, not converted. The check also guarantees the three
// coordinates read below.
Colorimetry::Triple labOf(QuvColorRef color)
{
    const Color* lab = checkedHandle(color);
    failUnless(lab->colorSpace() == kQuvColorSpace_Lab, KZR_COLORSPACE_MISMATCH);
    const std::vector<double>& values = lab->coordinates();
    return {values[0], values[1], values[2]};
}

// The weights are divisors in the difference formulas, so zero would give an infinite or undefined
// result. NaN and infinity are refused too.
void checkWeights(std::initializer_list<double> weights)
{
    for (double weight : weights)
        failUnless(std::isfinite(weight) && weight > 0.0, KZR_BAD_PARAMETER);
}

}

double QuvCalculateDeltaE(QuvColorRef lab1, QuvColorRef lab2, KZRStatus* status) noexcept
{
    // The plain Lab distance has no weights to check.
    return apiCall(status, failedDifference, [&] { return Colorimetry::deltaE76(labOf(lab1), labOf(lab2)); });
}

double QuvCalculateDeltaE94WithLch(QuvColorRef lab1, QuvColorRef lab2, double kL, double kC, double kH,
                                   KZRStatus* status) noexcept
{
    return apiCall(status, failedDifference, [&] {
        // Weights are checked before the colours, so a bad weight is the error reported when both
        // are wrong.
        checkWeights({kL, kC, kH});
        return Colorimetry::deltaE94(labOf(lab1), labOf(lab2), kL, kC, kH);
    });
}

double QuvCalculateDeltaECMC(QuvColorRef lab1, QuvColorRef lab2, double lightness, double chroma,
                             KZRStatus* status) noexcept
{
    return apiCall(status, failedDifference, [&] {
        checkWeights({lightness, chroma});
        // The CMC formula is not symmetric: its tolerances come from one of the two colours, so
        // swapping them can change the result.
        return Colorimetry::deltaECmc(labOf(lab1), labOf(lab2), lightness, chroma);
    });
}

double QuvCalculateDeltaE2000(QuvColorRef lab1, QuvColorRef lab2, double kL, double kC, double kH,
                              KZRStatus* status) noexcept
{
    return apiCall(status, failedDifference, [&] {
        checkWeights({kL, kC, kH});
        // With all three weights at 1 this is CIEDE2000 under its reference conditions.
        return Colorimetry::deltaE2000(labOf(lab1), labOf(lab2), kL, kC, kH);
    });
}
