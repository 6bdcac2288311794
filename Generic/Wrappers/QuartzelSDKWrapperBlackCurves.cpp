/*
 * Gets black-generation curves from the engine and hands them on as lists of BlackCoordinate.
 * Preset curves are copied out of engine arrays, while sampleBlackCurve splits given points into
 * two plain arrays, has getBlackCurveInterpolation evaluate them and pairs the results up again.
 */
#include "QuartzelSDKWrapper.h"

#include "BlackCoordinate.h"
#include "Logger.h"

#include <vector>

namespace {

// An index outside 0 to 8 becomes -1 before it reaches the engine.
int strengthCode(int index)
{
    return index >= 0 && index <= 8 ? index : -1;
}

}

QList<BlackCoordinate> QuartzelSDKWrapper::getPresetBlackCurvePoints(double blackStart, int maximumBlack,
                                                                     int strengthIndex)
{
    double* k = nullptr;
    double* l = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    // The arrays stay the engine's.
    QuvBlackGenerationGetPresetBlackCurve(strengthCode(strengthIndex), &k, &l, &count, blackStart,
                                          double(maximumBlack), &status);
    QList<BlackCoordinate> points;
    // Each of these cases ends in a log entry and an empty list, so callers can test for
    // emptiness.
    if (status != KZR_SUCCESS || count == 0 || !k || !l) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Failed to obtain black curve points"));
        return points;
    }
    for (int i = 0; i < count; ++i)
        points.append(BlackCoordinate(k[i], l[i]));
    return points;
}

int QuartzelSDKWrapper::getBlackCurveInterpolation(const double* k, const double* l, int count,
                                                   const double* positions, double* values, int valueCount)
{
    return QuvBlackGenerationGetCurveInterpolation(k, l, count, positions, values, valueCount);
}

QList<BlackCoordinate> QuartzelSDKWrapper::sampleBlackCurve(const QList<BlackCoordinate>& points, int count)
{
    const int n = points.size();
    // x goes to k and y to l, the same split as in getPresetBlackCurvePoints.
    std::vector<double> k(static_cast<size_t>(n)), l(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        k[size_t(i)] = points.at(i).x();
        l[size_t(i)] = points.at(i).y();
    }
    // The count must not be negative, as it is cast to an unsigned size.
    std::vector<double> positions(static_cast<size_t>(count)), values(static_cast<size_t>(count), 0.0);
    for (int i = 0; i < count; ++i)
        positions[size_t(i)] = double(i / 2);
    // Integer division makes the pairs: a count of 202 covers 0 to 100, with i = 200 and 201 both
    // giving 100.
    getBlackCurveInterpolation(k.data(), l.data(), n, positions.data(), values.data(), count);
    QList<BlackCoordinate> curve;
    curve.reserve(count);
    for (int i = 0; i < count; ++i)
        curve.append(BlackCoordinate(values[size_t(i)], positions[size_t(i)]));
    return curve;
}
