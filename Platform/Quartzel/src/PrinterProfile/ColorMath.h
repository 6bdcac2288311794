#pragma once

#include <array>
#include <cstddef>

namespace Quartzel::PrinterProfile {

using Vec3 = std::array<double, 3>;

// D50 white of the profile connection space (Y = 1).
constexpr Vec3 d50White = {0.9642, 1.0, 0.8249};

Vec3 labToXyz(const Vec3& lab);
Vec3 xyzToLab(const Vec3& xyz);
// Slope of the function f(t) of L*a*b* (t: X, Y or Z over the white's).
double labFSlope(double t);

// Media-relative colorimetry: XYZ scaled per component so that the media
// white becomes the D50 white (and back).
Vec3 absoluteToRelativeLab(const Vec3& lab, const Vec3& mediaWhiteXyz);
Vec3 relativeToAbsoluteLab(const Vec3& lab, const Vec3& mediaWhiteXyz);

// L*a*b* without its straight part below L* 8: the same values above it, and
// below it a cube-root-like scale on which printed shadows change as smoothly
// with ink as the lighter colours do. The inverse takes any value back, also
// those of negative XYZ.
Vec3 labToCubeRootLab(const Vec3& lab);
Vec3 cubeRootLabToLab(const Vec3& cubeRootLab);

double chroma(const Vec3& lab);
double hueAngle(const Vec3& lab); // degrees 0-360
Vec3 labFromLch(double lightness, double chroma, double hueDegrees);

double deltaE76(const Vec3& a, const Vec3& b);
double deltaE2000(const Vec3& a, const Vec3& b);

}
