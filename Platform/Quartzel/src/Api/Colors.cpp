/*
 * Gives callers outside the engine handles to colours: it makes, copies, reads, changes and
 * releases them. Handles and required pointers are checked inside apiCall, which reports through
 * the status, and the work is then done by the Color object. Create and copy give up their smart
 * pointer with leak(), so the caller owns a reference and ends it with QuvColorRelease. Coordinate
 * arrays cross without a length, so the caller asks for the number of coordinates first.
 */
#include "ApiCall.h"
#include "../Objects/ColorArrays.h"
#include "Quartzel/QuartzelColors.h"

#include <cmath>

using namespace Quartzel;

QuvColorRef QuvColorCreate(const double* coordinates, int count, QuvColorSpace colorSpace,
                           QuvColorSpaceDefinitionRef definition, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        // An empty or negative count is refused before the array is touched; the code depends on
        // the space, as spectra have samples and not coordinates.
        failUnless(count > 0, colorSpace == kQuvColorSpace_Spectral ? KZR_WRONG_NUM_SPECTRALS : KZR_NUM_COORDS_MISMATCH);
        requiredPointer(coordinates);
        ColorPtr color = Color::create(colorSpace, std::vector<double>(coordinates, coordinates + count));
        // The definition is optional. If its handle is refused, the smart pointer frees the new
        // colour.
        if (definition)
            color->setDefinition(ColorSpaceDefinitionPtr::retained(checkedHandle(definition)));
        return color.leak();
    });
}

QuvColorRef QuvColorCopy(QuvColorRef color, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(color)->copy().leak(); });
}

void QuvColorRelease(QuvColorRef color) noexcept
{
    releaseHandle(color);
}

QuvColorSpace QuvColorGetColorSpace(QuvColorRef color, KZRStatus* status) noexcept
{
    // The failure value is spelled out, so that a failed call answers None and not whatever space
    // has code 0.
    return apiCall<QuvColorSpace>(status, kQuvColorSpace_None, [&] { return checkedHandle(color)->colorSpace(); });
}

int QuvColorGetNumberOfCoordinates(QuvColorRef color, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return static_cast<int>(checkedHandle(color)->coordinates().size()); });
}

// The buffer must have room for as many doubles as QuvColorGetNumberOfCoordinates answers.
void QuvColorGetCoordinates(QuvColorRef color, double* buffer, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const std::vector<double>& values = checkedHandle(color)->coordinates();
        std::copy(values.begin(), values.end(), requiredPointer(buffer));
    });
}

void QuvColorSetCoordinates(QuvColorRef color, const double* values, KZRStatus* status) noexcept
{
    apiCall(status, [&] { checkedHandle(color)->setCoordinates(requiredPointer(values)); });
}

void QuvColorGetSpectralParams(QuvColorRef color, double* start, double* end, double* interval,
                               KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const Color* spectrum = checkedHandle(color);
        // All pointers and the space are checked before the first write, so a failed call leaves
        // the three outputs untouched.
        requiredPointer(start);
        requiredPointer(end);
        requiredPointer(interval);
        failUnless(spectrum->isSpectral(), KZR_COLORSPACE_MISMATCH);
        const SpectralRange& range = spectrum->spectralRange();
        *start = range.start;
        *end = range.end(spectrum->coordinates().size());
        *interval = range.interval;
    });
}

void QuvColorSetEmmisive(QuvColorRef color, int emissive, KZRStatus* status) noexcept
{
    apiCall(status, [&] { checkedHandle(color)->setEmissive(emissive != 0); });
}

void QuvColorSetWhitePoint(QuvColorRef color, const double* whiteXYZ, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        Color* target = checkedHandle(color);
        requiredPointer(whiteXYZ);
        // All three values are tested before the colour changes; one NaN or infinity leaves the
        // old white point.
        for (int i = 0; i < 3; ++i)
            failUnless(std::isfinite(whiteXYZ[i]), KZR_WHITEPOINT_ERROR);
        target->setWhitePoint({whiteXYZ[0], whiteXYZ[1], whiteXYZ[2]});
    });
}

void QuvColorAddUserMap(QuvColorRef color, QuvUniStringRef name, QuvNameValueMapRef map, KZRStatus* status) noexcept
{
    apiCall(status, [&] { checkedHandle(color)->addUserMap(checkedHandle(name)->wide(), *checkedHandle(map)); });
}

QuvNameValueMapRef QuvColorGetUserMap(QuvColorRef color, QuvUniStringRef name, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        NameValueMapPtr map = checkedHandle(color)->userMap(checkedHandle(name)->wide());
        // A name without a map is reported as KZR_NOT_PRESENT, not as a successful null.
        failUnless(bool(map), KZR_NOT_PRESENT);
        return map.leak();
    });
}

// Has no status: false means a null count or an unknown space, and count is then left unwritten.
bool QuvColorSpaceCoordinateCount(QuvColorSpace colorSpace, int* count) noexcept
{
    if (!count || !isKnownColorSpace(colorSpace))
        return false;
    *count = coordinateCount(colorSpace);
    return true;
}

void QuvReleaseChart(QuvColorRef* colors, int count) noexcept
{
    releaseColorArray(colors, count);
}
