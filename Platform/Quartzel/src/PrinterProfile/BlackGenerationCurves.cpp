#include "BlackGenerationCurves.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Quartzel::PrinterProfile {

namespace {

// The preset family. Every curve is zero from paper white up to the black
// start, then rises to the maximum black at the darkest neutral as
// K = maximumBlack * t^gamma, t running from 0 at the black start to 1 there.
// Strength 0 ("min") has gamma 3: black stays out of all but the shadows,
// close to under-colour removal. Each step to strength 7 ("max") lowers gamma
// geometrically to 0.7: black enters as soon as the black start is passed and
// replaces most of the grey component (heavy grey-component replacement).
// Strength 8 is the straight line, the usual start of a hand-made curve.
// The curve is given by nine points: (0, 0), (0, start), six points inside the
// rise at t = 1/7 .. 6/7, and (maximum, 100).
double presetGamma(int strength)
{
    if (strength == 8)
        return 1.0;
    return 3.0 * std::pow(0.7 / 3.0, strength / 7.0);
}

constexpr int presetInteriorPoints = 6;

bool isNumber(double value)
{
    return std::isfinite(value);
}

}

int presetBlackCurve(int strength, double blackStart, double maximumBlack, BlackCurvePoints& curve)
{
    if (strength < 0 || strength >= presetBlackCurveCount || !isNumber(blackStart) || !isNumber(maximumBlack))
        return StatusBadParameter;
    const double start = std::clamp(blackStart, 0.0, 95.0);
    const double maximum = std::clamp(maximumBlack, 0.0, 100.0);
    const double gamma = presetGamma(strength);
    curve.amounts = {0.0, 0.0};
    curve.positions = {0.0, start};
    for (int j = 1; j <= presetInteriorPoints; ++j) {
        const double t = double(j) / (presetInteriorPoints + 1);
        curve.amounts.push_back(maximum * std::pow(t, gamma));
        curve.positions.push_back(start + t * (100.0 - start));
    }
    curve.amounts.push_back(maximum);
    curve.positions.push_back(100.0);
    return StatusSuccess;
}

MonotoneCurve curveThroughPoints(const std::vector<CurvePoint>& points)
{
    std::map<double, double> byPosition;
    for (const CurvePoint& point : points)
        byPosition[point.position] = point.amount;
    std::vector<double> positions, amounts;
    for (const auto& [position, amount] : byPosition) {
        positions.push_back(position);
        amounts.push_back(amount);
    }
    return MonotoneCurve(std::move(positions), std::move(amounts));
}

int interpolateBlackCurve(const double* amounts, const double* positions, int count,
    const double* evaluatedPositions, double* amountsOut, int outCount)
{
    if (count < 1 || outCount < 0 || !amounts || !positions)
        return StatusBadParameter;
    if (outCount > 0 && (!evaluatedPositions || !amountsOut))
        return StatusBadParameter;
    std::vector<CurvePoint> points;
    for (int i = 0; i < count; ++i) {
        if (!isNumber(amounts[i]) || !isNumber(positions[i]))
            return StatusBadParameter;
        points.push_back({amounts[i], positions[i]});
    }
    const MonotoneCurve curve = curveThroughPoints(points);
    for (int i = 0; i < outCount; ++i)
        amountsOut[i] = curve(evaluatedPositions[i]);
    return StatusSuccess;
}

std::vector<CurvePoint> effectiveBlackCurve(const BlackGeneration& black)
{
    if (!black.curve.empty())
        return black.curve;
    BlackCurvePoints preset;
    if (presetBlackCurve(black.strength, black.blackStart, black.maximumBlack, preset) != StatusSuccess)
        return {};
    std::vector<CurvePoint> points;
    for (size_t i = 0; i < preset.amounts.size(); ++i)
        points.push_back({preset.amounts[i], preset.positions[i]});
    return points;
}

double largestBlack(const BlackGeneration& black)
{
    const std::vector<CurvePoint> curve = effectiveBlackCurve(black);
    if (curve.empty())
        return 100;
    double largest = 0;
    for (const CurvePoint& point : curve)
        if (isNumber(point.amount))
            largest = std::max(largest, std::min(point.amount, 100.0));
    return largest;
}

}
