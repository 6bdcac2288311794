/*
 * Turns checked (black, position) points into an interpolated curve that gives the black amount at
 * a grey position. preset() passes its points through fromPoints(), so both ways of making a curve
 * meet the same checks before the constructor builds the interpolator.
 */
#include "BlackCurve.h"

#include "../Objects/Failure.h"
#include "BlackGenerationCurves.h"

#include <algorithm>
#include <cmath>

namespace Quartzel {

BlackCurve::BlackCurve(std::vector<Point> points) : points_(std::move(points))
{
    std::vector<PrinterProfile::CurvePoint> curvePoints;
    // Reads points_, because the points argument has already been moved from.
    for (const Point& point : points_)
        curvePoints.push_back({point.black, point.position});
    curve_ = std::make_shared<const PrinterProfile::MonotoneCurve>(PrinterProfile::curveThroughPoints(curvePoints));
}

BlackCurve BlackCurve::fromPoints(const double* black, const double* position, int count)
{
    failUnless(black && position && count >= 2, KZR_BAD_PARAMETER);
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        failUnless(std::isfinite(black[i]) && std::isfinite(position[i]), KZR_BAD_PARAMETER);
        points.push_back({black[i], position[i]});
    }
    return BlackCurve(std::move(points));
}

BlackCurve BlackCurve::preset(int strength, double blackStart, double maximumBlack)
{
    PrinterProfile::BlackCurvePoints curve;
    failUnless(PrinterProfile::presetBlackCurve(strength, blackStart, maximumBlack, curve) == PrinterProfile::StatusSuccess,
               KZR_BAD_PARAMETER);
    return fromPoints(curve.amounts.data(), curve.positions.data(), int(curve.amounts.size()));
}

double BlackCurve::blackAt(double position) const
{
    return (*curve_)(position);
}

double BlackCurve::maximumBlack() const
{
    // Looking at the points alone is enough, since a shape-preserving cubic does not rise above
    // its neighbouring points. A curve with only negative amounts reports 0.
    double maximum = 0;
    for (const Point& point : points_)
        maximum = std::max(maximum, point.black);
    return maximum;
}

}
