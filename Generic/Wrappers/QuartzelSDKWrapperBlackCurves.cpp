#include "QuartzelSDKWrapper.h"

#include "BlackCoordinate.h"
#include "Logger.h"

namespace {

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
