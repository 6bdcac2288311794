#include "ColorMath.h"

#include <lcms2.h>

#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

constexpr double epsilon = 216.0 / 24389.0;
constexpr double kappa = 24389.0 / 27.0;
constexpr double degreesPerRadian = 57.29577951308232;

double labF(double t)
{
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

double labFInverse(double f)
{
    const double cube = f * f * f;
    return cube > epsilon ? cube : (116.0 * f - 16.0) / kappa;
}

// The cube root of t, except below L* 8 (t under epsilon), where it bends
// less: a * cbrt(t + shadowOffset) + b, joined to the cube root at epsilon
// with the same value and slope. The offset, about the darkest a print gets
// (t of L* 1.8), keeps the slope finite at black, so readings and colours
// near L* 0 are not blown up.
constexpr double shadowOffset = 0.002;

double shadowScale()
{
    return std::pow((epsilon + shadowOffset) / epsilon, 2.0 / 3.0);
}

double shadowShift()
{
    return std::cbrt(epsilon) - shadowScale() * std::cbrt(epsilon + shadowOffset);
}

double shadowCubeRoot(double t)
{
    return t >= epsilon ? std::cbrt(t) : shadowScale() * std::cbrt(t + shadowOffset) + shadowShift();
}

double shadowCubeRootInverse(double g)
{
    if (g >= std::cbrt(epsilon))
        return g * g * g;
    const double root = (g - shadowShift()) / shadowScale();
    return root * root * root - shadowOffset;
}

// L*a*b* built from other values of f for X, Y and Z: remap(f) for each.
Vec3 remapLabF(const Vec3& lab, double (*remap)(double))
{
    const double fy = (lab[0] + 16.0) / 116.0;
    const double gx = remap(fy + lab[1] / 500.0);
    const double gy = remap(fy);
    const double gz = remap(fy - lab[2] / 200.0);
    return {116.0 * gy - 16.0, 500.0 * (gx - gy), 200.0 * (gy - gz)};
}

}

Vec3 labToXyz(const Vec3& lab)
{
    const double fy = (lab[0] + 16.0) / 116.0;
    const double fx = fy + lab[1] / 500.0;
    const double fz = fy - lab[2] / 200.0;
    return {d50White[0] * labFInverse(fx), d50White[1] * labFInverse(fy), d50White[2] * labFInverse(fz)};
}

Vec3 labToCubeRootLab(const Vec3& lab)
{
    return remapLabF(lab, [](double f) { return shadowCubeRoot(labFInverse(f)); });
}

Vec3 cubeRootLabToLab(const Vec3& cubeRootLab)
{
    return remapLabF(cubeRootLab, [](double g) { return labF(shadowCubeRootInverse(g)); });
}

double labFSlope(double t)
{
    return t > epsilon ? 1.0 / (3.0 * std::cbrt(t * t)) : kappa / 116.0;
}

Vec3 xyzToLab(const Vec3& xyz)
{
    const double fx = labF(xyz[0] / d50White[0]);
    const double fy = labF(xyz[1] / d50White[1]);
    const double fz = labF(xyz[2] / d50White[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Vec3 absoluteToRelativeLab(const Vec3& lab, const Vec3& mediaWhiteXyz)
{
    Vec3 xyz = labToXyz(lab);
    for (int i = 0; i < 3; ++i)
        xyz[i] *= d50White[i] / mediaWhiteXyz[i];
    return xyzToLab(xyz);
}

Vec3 relativeToAbsoluteLab(const Vec3& lab, const Vec3& mediaWhiteXyz)
{
    Vec3 xyz = labToXyz(lab);
    for (int i = 0; i < 3; ++i)
        xyz[i] *= mediaWhiteXyz[i] / d50White[i];
    return xyzToLab(xyz);
}

double chroma(const Vec3& lab)
{
    return std::hypot(lab[1], lab[2]);
}

double hueAngle(const Vec3& lab)
{
    double hue = std::atan2(lab[2], lab[1]) * degreesPerRadian;
    return hue < 0 ? hue + 360.0 : hue;
}

Vec3 labFromLch(double lightness, double chromaValue, double hueDegrees)
{
    const double radians = hueDegrees / degreesPerRadian;
    return {lightness, chromaValue * std::cos(radians), chromaValue * std::sin(radians)};
}

double deltaE76(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double deltaE2000(const Vec3& a, const Vec3& b)
{
    const cmsCIELab first = {a[0], a[1], a[2]};
    const cmsCIELab second = {b[0], b[1], b[2]};
    return cmsCIE2000DeltaE(&first, &second, 1.0, 1.0, 1.0);
}

}
