/*
 * Finds the temperature of the black body whose colour lies nearest a given chromaticity in CIE
 * 1960 u, v. The search runs in mired (1e6 / kelvin): a scan over a table of locus points picks
 * the nearest whole mired, and a golden-section search then refines between its neighbours. XYZ
 * input is first reduced to x, y and takes the same path. The table is filled from planckianUv on
 * first use and kept until the program ends.
 */
#include "ColorTemperature.h"
#include "ColorimetryConstants.h"

#include "GoldenSection.h"
#include "Observer.h"

#include <cmath>
#include <vector>

namespace Colorimetry {

namespace {

// Search range in reciprocal megakelvin: 1 000 000 K down to 1000 K.
constexpr int lowestMired = 1;
constexpr int highestMired = 1000;
constexpr double largestDistanceFromLocus = 0.05;

double distanceSquared(const Pair& a, const Pair& b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

// The locus at every whole mired, made once.
const std::vector<Pair>& locusTable()
{
    // The index is the mired value itself. Element 0 stays zero and is no locus point, so scans
    // must start at lowestMired.
    static const std::vector<Pair> table = [] {
        std::vector<Pair> points(highestMired + 1);
        for (int mired = lowestMired; mired <= highestMired; ++mired)
            points[mired] = planckianUv(1.0e6 / mired);
        return points;
    }();
    return table;
}

int nearestTableMired(const Pair& uv)
{
    const std::vector<Pair>& table = locusTable();
    int best = lowestMired;
    // The strict comparison keeps the lower mired, the hotter body, when two entries are equally
    // near.
    for (int mired = lowestMired + 1; mired <= highestMired; ++mired)
        if (distanceSquared(uv, table[mired]) < distanceSquared(uv, table[best]))
            best = mired;
    return best;
}

// The nearest locus point between two mired values.
double refineMired(const Pair& uv, double low, double high)
{
    return goldenSectionMinimum([&uv](double mired) { return distanceSquared(uv, planckianUv(1.0e6 / mired)); },
                                low, high, 1e-7);
}

}

Pair planckianUv(double kelvin)
{
    Triple xyz{0.0, 0.0, 0.0};
    for (double wavelength = observerFirstWavelength; wavelength <= observerLastWavelength + 1e-9;
         wavelength += observerTableInterval) {
        const double metres = wavelength * 1e-9;
        // Constant factors of Planck's law are left out because they cancel in the u, v ratios
        // below. Dividing by 560 keeps the fifth power between about 0.1 and 7.
        const double exitance = 1.0 / (std::pow(wavelength / 560.0, 5.0)
                                       * std::expm1(radiationConstant / (metres * kelvin)));
        const Triple cmf = colorMatchingAt(Observer::TwoDegree, wavelength);
        for (int k = 0; k < 3; ++k)
            xyz[k] += exitance * cmf[k];
    }
    const double d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    return {4.0 * xyz[0] / d, 6.0 * xyz[1] / d};
}

Status correlatedColorTemperature(const Pair& xy, double& kelvin)
{
    const double d = -2.0 * xy[0] + 12.0 * xy[1] + 3.0;
    // Both coordinates enter d with a nonzero factor, so this one test catches a NaN or infinity
    // in either.
    if (!std::isfinite(d))
        return BadValue;
    if (!(xy[1] > 0.0) || !(d > 0.0))
        return BadParameter;
    // For x = 0.3457, y = 0.3585, d is about 6.611, which gives u = 0.2092 and v = 0.3254.
    const Pair uv{4.0 * xy[0] / d, 6.0 * xy[1] / d};
    const int nearest = nearestTableMired(uv);
    // The bracket is one mired to each side, cut at the ends of the table: nearest 200 (5000 K)
    // searches 199 to 201, about 5025 K to 4975 K.
    const double mired = refineMired(uv, std::max<double>(nearest - 1, lowestMired),
                                     std::min<double>(nearest + 1, highestMired));
    kelvin = 1.0e6 / mired;
    // The search returns the middle of its last bracket and so stops just short of a limit. The
    // 1e-6 margin, wider than its 1e-7 tolerance, still recognises that as the end of the range.
    const bool atRangeEnd = mired <= lowestMired + 1e-6 || mired >= highestMired - 1e-6;
    const bool farFromLocus = distanceSquared(uv, planckianUv(kelvin)) > largestDistanceFromLocus * largestDistanceFromLocus;
    return atRangeEnd || farFromLocus ? OutOfRange : Success;
}

Status correlatedColorTemperatureFromXyz(const Triple& xyz, double& kelvin)
{
    if (!isFinite(xyz))
        return BadValue;
    const double sum = xyz[0] + xyz[1] + xyz[2];
    // The sum is the divisor for x and y, so black has no chromaticity and ends here.
    if (!(sum > 0.0))
        return MathError;
    return correlatedColorTemperature({xyz[0] / sum, xyz[1] / sum}, kelvin);
}

}
