/*
 * Wraps ink limits, black generation and ink generation as handles for C callers. The two
 * generation objects follow one pattern: Create fills a Settings value, with readCurve copying the
 * caller's paired arrays, and moves it into a new object, whose getters then read those settings
 * back. Curves come out through writeCurve, so a caller asks for the number of points first,
 * allocates two buffers of that size and then fetches the points. No setters are offered here, so
 * a different setting means creating another object.
 */
#include "ApiCall.h"
#include "../Objects/BlackGeneration.h"
#include "../Objects/InkGeneration.h"
#include "../Objects/InkLimit.h"
#include "Quartzel/QuartzelPrinterProfiles.h"

#include <algorithm>
#include <vector>

using namespace Quartzel;

namespace {

// count points of two caller arrays; count -1 or 0 gives no points.
void readCurve(const double* first, const double* second, int count, std::vector<double>& firstValues,
               std::vector<double>& secondValues)
{
    // Both -1 and 0 stand for no curve, while -2 and below are refused.
    failUnless(count >= -1, KZR_BAD_PARAMETER);
    // Returns before the pointer checks, so null arrays are accepted when there are no points.
    if (count <= 0)
        return;
    requiredPointer(first);
    requiredPointer(second);
    // The values are copied, so the caller may free or reuse its arrays after the call.
    firstValues.assign(first, first + count);
    secondValues.assign(second, second + count);
}

// Copies a held curve into caller buffers of `count` places.
void writeCurve(const std::vector<double>& first, const std::vector<double>& second, double* firstOut,
                double* secondOut, int count)
{
    // An object without a curve counts as success: the buffers are left untouched and may even be
    // null.
    if (first.empty())
        return;
    requiredPointer(firstOut);
    requiredPointer(secondOut);
    // count is the capacity of each buffer, not the number of points wanted. For a curve of 5
    // points, 4 fails before anything is written, and 8 succeeds with the last 3 places unchanged.
    // Testing the first vector alone relies on both having the same length, which readCurve gives
    // them.
    failUnless(count >= static_cast<int>(first.size()), KZR_BUFFER_TOO_SMALL);
    std::copy(first.begin(), first.end(), firstOut);
    std::copy(second.begin(), second.end(), secondOut);
}

}

QuvInkLimitRef QuvInkLimitCreate(QuvColorSpace colorSpace, int percent, KZRStatus* status) noexcept
{
    // The caller owns the returned reference and ends it with QuvInkLimitRelease.
    return apiCall(status, [&] { return InkLimit::create(colorSpace, percent).leak(); });
}

int QuvInkLimitGetInkValue(QuvInkLimitRef inkLimit, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(inkLimit)->percent; });
}

void QuvInkLimitRelease(QuvInkLimitRef inkLimit) noexcept
{
    releaseHandle(inkLimit);
}

QuvBlackGenerationRef QuvBlackGenerationCreate(bool useMaximumBlack, bool intelligentBlack, const double* black,
                                               const double* lightness, int count, int strength, double blackWidth,
                                               KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        BlackGeneration::Settings settings;
        settings.useMaximumBlack = useMaximumBlack;
        settings.intelligentBlack = intelligentBlack;
        // A bad count or null array fails here, before the object is created, so there is nothing
        // to release.
        readCurve(black, lightness, count, settings.black, settings.lightness);
        settings.strength = strength;
        settings.blackWidth = blackWidth;
        return BlackGeneration::create(std::move(settings)).leak();
    });
}

int QuvBlackGenerationGetBlackType(QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    // Asks the object's blackType() instead of reading a settings field, and casts the result to
    // int for the C interface.
    return apiCall(status, [&] { return static_cast<int>(checkedHandle(blackGeneration)->blackType()); });
}

bool QuvBlackGenerationGetUseMaximumBlack(QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(blackGeneration)->settings.useMaximumBlack; });
}

bool QuvBlackGenerationGetIsIntelligentBlackEnabled(QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(blackGeneration)->settings.intelligentBlack; });
}

double QuvBlackGenerationGetBlackWidth(QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(blackGeneration)->settings.blackWidth; });
}

int QuvBlackGenerationGetCurveType(QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    // The curve type reported is the strength number passed to QuvBlackGenerationCreate; it is not
    // worked out from the curve points.
    return apiCall(status, [&] { return checkedHandle(blackGeneration)->settings.strength; });
}

int QuvBlackGenerationGetCurveNumberOfPoints(QuvBlackGenerationRef blackGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(blackGeneration)->curvePointCount(); });
}

void QuvBlackGenerationGetCurvePoints(QuvBlackGenerationRef blackGeneration, double* black, double* lightness,
                                      int count, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        // Taken by reference, so the object has to stay alive until writeCurve has finished
        // copying.
        const BlackGeneration::Settings& settings = checkedHandle(blackGeneration)->settings;
        writeCurve(settings.black, settings.lightness, black, lightness, count);
    });
}

void QuvBlackGenerationRelease(QuvBlackGenerationRef blackGeneration) noexcept
{
    releaseHandle(blackGeneration);
}

// status stands before neutralAmount and hueLikeness here, unlike the other functions, where it
// comes last. Keep this order when changing the signature, as callers pass these arguments by
// position.
QuvInkGenerationRef QuvInkGenerationCreate(bool intelligentInk, const double* amounts, const double* positions,
                                           int count, KZRStatus* status, double neutralAmount,
                                           double hueLikeness) noexcept
{
    return apiCall(status, [&] {
        InkGeneration::Settings settings;
        settings.intelligentInk = intelligentInk;
        readCurve(amounts, positions, count, settings.amounts, settings.positions);
        settings.neutralAmount = neutralAmount;
        settings.hueLikeness = hueLikeness;
        return InkGeneration::create(std::move(settings)).leak();
    });
}

double QuvInkGenerationGetNeutralAmount(QuvInkGenerationRef inkGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(inkGeneration)->settings.neutralAmount; });
}

double QuvInkGenerationGetHueLikeness(QuvInkGenerationRef inkGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(inkGeneration)->settings.hueLikeness; });
}

bool QuvInkGenerationGetPreserveGamut(QuvInkGenerationRef inkGeneration, KZRStatus* status) noexcept
{
    // Returns the intelligentInk flag given at creation; the gamut getter has no field of its own.
    return apiCall(status, [&] { return checkedHandle(inkGeneration)->settings.intelligentInk; });
}

int QuvInkGenerationGetCurveNumberOfPoints(QuvInkGenerationRef inkGeneration, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(inkGeneration)->curvePointCount(); });
}

void QuvInkGenerationGetCurvePoints(QuvInkGenerationRef inkGeneration, double* amounts, double* positions, int count,
                                    KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const InkGeneration::Settings& settings = checkedHandle(inkGeneration)->settings;
        // The same rules apply as for the black curve: count is a capacity, and amounts and
        // positions each need room for the whole curve.
        writeCurve(settings.amounts, settings.positions, amounts, positions, count);
    });
}

void QuvInkGenerationRelease(QuvInkGenerationRef inkGeneration) noexcept
{
    releaseHandle(inkGeneration);
}
