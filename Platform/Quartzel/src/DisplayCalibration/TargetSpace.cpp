/*
 * Validates a requested target and turns it into the matrix from linear RGB to XYZ. What depends
 * on the request alone is tested by checkTarget. A native white or native primaries are known only
 * once the panel's primaries are, so targetSpace fills them in and tests the white against the
 * triangle again. The geometry helpers work on xy chromaticities.
 */
#include "TargetSpace.h"

#include "CalibrationMath.h"
#include "Colorimetry/Observer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quartzel::DisplayCalibration {

namespace TargetSpaceChecks {

// The locus from 380 to 700 nm, closed by the purple line.
const std::vector<Pair>& spectralLocus()
{
    // Built on first use and then shared: 65 points in 5 nm steps. The closing edge is not stored;
    // insideSpectralLocus adds it by pairing the first point with the last.
    static const std::vector<Pair> locus = [] {
        std::vector<Pair> points;
        for (double wavelength = 380.0; wavelength <= 700.0; wavelength += 5.0)
            points.push_back(chromaticity(Colorimetry::colorMatchingAt(Colorimetry::Observer::TwoDegree, wavelength)));
        return points;
    }();
    return locus;
}

double distanceToSegment(const Pair& point, const Pair& a, const Pair& b)
{
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double length = dx * dx + dy * dy;
    // t is the projection onto the segment, clamped to its ends; length holds the squared length.
    // When a and b coincide, t is 0 and the distance is the one to a.
    const double t = length > 0.0 ? std::clamp(((point[0] - a[0]) * dx + (point[1] - a[1]) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(point[0] - a[0] - t * dx, point[1] - a[1] - t * dy);
}

// Twice the signed area of the triangle, positive when the corners run counterclockwise.
double cross(const Pair& origin, const Pair& a, const Pair& b)
{
    return (a[0] - origin[0]) * (b[1] - origin[1]) - (a[1] - origin[1]) * (b[0] - origin[0]);
}

// Inside or on the triangle, with a small tolerance for whites on an edge.
bool insideTriangle(const std::array<Pair, 3>& corners, const Pair& point)
{
    const double area = cross(corners[0], corners[1], corners[2]);
    const double tolerance = 1e-9;
    for (int i = 0; i < 3; ++i) {
        // Dividing by the whole area gives a barycentric weight, so the corners may run either way
        // round. The area must not be zero.
        const double side = cross(corners[size_t(i)], corners[size_t((i + 1) % 3)], point) / area;
        if (side < -tolerance)
            return false;
    }
    return true;
}

}

bool insideSpectralLocus(const Pair& xy)
{
    // Standards put primaries on the locus itself (NTSC red at 0.67, 0.33).
    constexpr double OnTheLocus = 0.002;
    const std::vector<Pair>& locus = TargetSpaceChecks::spectralLocus();
    bool inside = false;
    double nearest = 1.0;
    // Even-odd crossing test, with j trailing i by one. The strict comparisons differ only for an
    // edge that spans the point's y, so a horizontal edge never reaches the division.
    for (size_t i = 0, j = locus.size() - 1; i < locus.size(); j = i++) {
        const Pair& a = locus[i];
        const Pair& b = locus[j];
        if ((a[1] > xy[1]) != (b[1] > xy[1]) && xy[0] < (b[0] - a[0]) * (xy[1] - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
        nearest = std::min(nearest, TargetSpaceChecks::distanceToSegment(xy, a, b));
    }
    return inside || nearest <= OnTheLocus;
}

void checkTarget(const Target& target)
{
    using namespace TargetSpaceChecks;
    // Zero means that no ratio is asked for. The negated comparison also refuses NaN.
    if (target.contrastRatio != 0.0 && !(target.contrastRatio > 1.0))
        throw Refusal{StatusOutOfRange, "A contrast ratio must be above 1."};
    if (!(target.luminance > 0.0))
        throw Refusal{StatusOutOfRange, "The target luminance must be positive."};
    if (!target.nativePrimaries) {
        for (const Pair& primary : target.primaries)
            if (!insideSpectralLocus(primary))
                throw Refusal{StatusOutOfRange, "A primary lies outside the spectral locus."};
        // This has to come before the triangle test, which divides by the same area. Rec. 709
        // primaries give about 0.224 here.
        if (std::fabs(cross(target.primaries[0], target.primaries[1], target.primaries[2])) < 1e-4)
            throw Refusal{StatusSingular, "The primaries lie on one line."};
        if (!target.nativeWhite && !insideTriangle(target.primaries, target.white))
            throw Refusal{StatusWhitePointError, "The white lies outside the primaries' triangle."};
    }
    if (!target.nativeWhite && !insideSpectralLocus(target.white))
        throw Refusal{StatusWhitePointError, "The white lies outside the spectral locus."};
}

TargetSpace targetSpace(const Target& target, const Matrix3& nativePrimaries)
{
    TargetSpace space;
    for (int c = 0; c < 3; ++c)
        space.primaries[size_t(c)] = target.nativePrimaries ? chromaticity(column(nativePrimaries, c)) : target.primaries[size_t(c)];
    space.white = target.nativeWhite ? chromaticity(nativePrimaries.apply({1, 1, 1})) : target.white;
    if (!TargetSpaceChecks::insideTriangle(space.primaries, space.white))
        throw Refusal{StatusWhitePointError, "The white lies outside the primaries' triangle."};
    // The weights are the amounts of the three primaries that add up to the white, so scaling the
    // columns by them makes RGB (1, 1, 1) give exactly that white.
    const Matrix3 primaries = fromColumns(unitXyz(space.primaries[0]), unitXyz(space.primaries[1]), unitXyz(space.primaries[2]));
    const Triple weights = invertible(primaries, "The target primaries").apply(unitXyz(space.white));
    space.rgbToXyz = primaries * Matrix3::diagonal(weights);
    return space;
}

}
