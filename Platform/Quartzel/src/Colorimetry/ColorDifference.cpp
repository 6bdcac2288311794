/*
 * Computes four colour differences between two Lab colours, from the plain distance to formulas
 * that weight lightness, chroma and hue separately. CIE 94 and CMC take their weights from lab1
 * alone, so swapping the colours can change the result; CIEDE2000 takes them from the means of
 * both. The helpers deal with what hue angles bring along: the wrap at 360 degrees and neutrals,
 * which have no hue.
 */
#include "ColorDifference.h"
#include "ColorimetryConstants.h"

#include <algorithm>
#include <cmath>

namespace Colorimetry {

namespace {

constexpr double toRadians = pi / 180.0;
constexpr double toDegrees = 180.0 / pi;
constexpr double twentyFiveToTheSeventh = 6103515625.0;

double square(double v)
{
    return v * v;
}

double seventhPower(double v)
{
    const double v2 = v * v;
    return v2 * v2 * v2 * v;
}

double chromaOf(const Triple& lab)
{
    return std::hypot(lab[1], lab[2]);
}

// Hue in degrees, 0 to 360; 0 for a neutral.
double hueDegrees(double a, double b)
{
    // With signed zeros atan2 can return 180 degrees for a neutral; the test pins it to 0, which
    // meanHue relies on.
    if (a == 0.0 && b == 0.0)
        return 0.0;
    const double hue = std::atan2(b, a) * toDegrees;
    return hue < 0.0 ? hue + 360.0 : hue;
}

// Square of the metric hue difference: Δa² + Δb² - ΔC², never negative.
double hueDifferenceSquared(const Triple& lab1, const Triple& lab2, double deltaChroma)
{
    // Rounding can push the difference slightly below zero when the hues agree, hence the clamp.
    return std::max(0.0, square(lab1[1] - lab2[1]) + square(lab1[2] - lab2[2]) - square(deltaChroma));
}

double cmcHueFactor(double hue)
{
    if (hue >= 164.0 && hue <= 345.0)
        return 0.56 + std::fabs(0.2 * std::cos((hue + 168.0) * toRadians));
    return 0.36 + std::fabs(0.4 * std::cos((hue + 35.0) * toRadians));
}

// CIEDE2000 quantities of one colour after the a* rescaling.
struct PrimedColor {
    double chroma;
    double hue;
};

PrimedColor primed(const Triple& lab, double g)
{
    // Only a* is stretched. The factor g runs from 0.5 near the neutral axis down towards 0 at
    // high chroma.
    const double a = (1.0 + g) * lab[1];
    return {std::hypot(a, lab[2]), hueDegrees(a, lab[2])};
}

double hueAngleDifference(const PrimedColor& c1, const PrimedColor& c2)
{
    if (c1.chroma * c2.chroma == 0.0)
        return 0.0;
    double difference = c2.hue - c1.hue;
    // Takes the shorter way round the circle: from 350 to 10 the raw -340 becomes +20.
    if (difference > 180.0)
        difference -= 360.0;
    else if (difference < -180.0)
        difference += 360.0;
    return difference;
}

double meanHue(const PrimedColor& c1, const PrimedColor& c2)
{
    const double sum = c1.hue + c2.hue;
    // A neutral has hue 0, so the sum is simply the hue of the other colour.
    if (c1.chroma * c2.chroma == 0.0)
        return sum;
    if (std::fabs(c1.hue - c2.hue) <= 180.0)
        return sum / 2.0;
    // The hues lie across the 0 degree line: 350 and 20 sum to 370 and give 5, while 10 and 340
    // sum to 350 and give 355.
    return sum < 360.0 ? (sum + 360.0) / 2.0 : (sum - 360.0) / 2.0;
}

}

double deltaE76(const Triple& lab1, const Triple& lab2)
{
    return std::sqrt(square(lab1[0] - lab2[0]) + square(lab1[1] - lab2[1]) + square(lab1[2] - lab2[2]));
}

double deltaE94(const Triple& lab1, const Triple& lab2, double kL, double kC, double kH)
{
    const double chroma1 = chromaOf(lab1);
    const double deltaChroma = chroma1 - chromaOf(lab2);
    // Tolerance grows with the standard's chroma: at 50, sc is 3.25 and sh is 1.75.
    const double sc = 1.0 + 0.045 * chroma1;
    const double sh = 1.0 + 0.015 * chroma1;
    return std::sqrt(square((lab1[0] - lab2[0]) / kL) + square(deltaChroma / (kC * sc))
                     + hueDifferenceSquared(lab1, lab2, deltaChroma) / square(kH * sh));
}

double deltaECmc(const Triple& lab1, const Triple& lab2, double lightness, double chroma)
{
    const double l1 = lab1[0];
    const double chroma1 = chromaOf(lab1);
    const double deltaChroma = chroma1 - chromaOf(lab2);
    // The curve gives about 0.511 at L* = 16, so the constant for darker standards joins it almost
    // without a step.
    const double sl = l1 < 16.0 ? 0.511 : 0.040975 * l1 / (1.0 + 0.01765 * l1);
    const double sc = 0.0638 * chroma1 / (1.0 + 0.0131 * chroma1) + 0.638;
    const double c4 = square(square(chroma1));
    // f is 0 for a neutral and nears 1 at high chroma, so the hue factor, meaningless for a grey,
    // fades out and sh falls back to sc.
    const double f = std::sqrt(c4 / (c4 + 1900.0));
    const double sh = sc * (f * cmcHueFactor(hueDegrees(lab1[1], lab1[2])) + 1.0 - f);
    return std::sqrt(square((l1 - lab2[0]) / (lightness * sl)) + square(deltaChroma / (chroma * sc))
                     + hueDifferenceSquared(lab1, lab2, deltaChroma) / square(sh));
}

double deltaE2000(const Triple& lab1, const Triple& lab2, double kL, double kC, double kH)
{
    const double meanChroma = (chromaOf(lab1) + chromaOf(lab2)) / 2.0;
    const double c7 = seventhPower(meanChroma);
    // g has to come from the unscaled chromas, since it defines the scaling that primed applies.
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + twentyFiveToTheSeventh)));
    const PrimedColor p1 = primed(lab1, g), p2 = primed(lab2, g);

    const double deltaL = lab2[0] - lab1[0];
    const double deltaC = p2.chroma - p1.chroma;
    // Unlike the squared form used above, this keeps its sign, which the rotation term needs.
    const double deltaH =
        2.0 * std::sqrt(p1.chroma * p2.chroma) * std::sin(hueAngleDifference(p1, p2) * toRadians / 2.0);

    const double meanL = (lab1[0] + lab2[0]) / 2.0;
    const double meanC = (p1.chroma + p2.chroma) / 2.0;
    const double hue = meanHue(p1, p2);
    const double t = 1.0 - 0.17 * std::cos((hue - 30.0) * toRadians) + 0.24 * std::cos(2.0 * hue * toRadians)
                     + 0.32 * std::cos((3.0 * hue + 6.0) * toRadians)
                     - 0.20 * std::cos((4.0 * hue - 63.0) * toRadians);
    // A bell curve centred on hue 275, so rt couples chroma and hue noticeably only in the blues.
    const double rotation = 30.0 * std::exp(-square((hue - 275.0) / 25.0));
    const double meanC7 = seventhPower(meanC);
    const double rc = 2.0 * std::sqrt(meanC7 / (meanC7 + twentyFiveToTheSeventh));
    const double sl = 1.0 + 0.015 * square(meanL - 50.0) / std::sqrt(20.0 + square(meanL - 50.0));
    const double sc = 1.0 + 0.045 * meanC;
    const double sh = 1.0 + 0.015 * meanC * t;
    const double rt = -std::sin(2.0 * rotation * toRadians) * rc;

    const double termL = deltaL / (kL * sl), termC = deltaC / (kC * sc), termH = deltaH / (kH * sh);
    // The rt product can be negative, so the sum is clamped before the root.
    return std::sqrt(std::max(0.0, termL * termL + termC * termC + termH * termH + rt * termC * termH));
}

}
