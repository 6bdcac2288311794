// Illuminants and viewing environments.

#include "ApiCall.h"
#include "ColorimetryBridge.h"
#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/ColorTemperature.h"
#include "Quartzel/QuartzelColorimetry.h"

#include <cmath>

using namespace Quartzel;

namespace {

// The factory is passed in as a pointer so that daylight and tungsten share the status check. The
// source is used only after that check has passed.
IlluminantPtr illuminantFrom(Colorimetry::Status (*create)(double, Colorimetry::Illuminant&), double kelvin)
{
    Colorimetry::Illuminant source;
    check(create(kelvin, source));
    return makeIlluminant(source);
}

// A whole number of samples from start to end.
Colorimetry::SpectralGrid gridFromRange(double start, double end, double interval)
{
    // The comparisons refuse a zero or negative interval and an empty or reversed range, so the
    // division below gives a positive step count.
    failUnless(std::isfinite(start) && std::isfinite(end) && std::isfinite(interval) && interval > 0.0 && end > start,
               KZR_SPECTRAL_PARAMS_MISMATCH);
    // 380 to 780 by 5 gives 80 steps and so 81 samples, as both ends count. By 7 it gives 57.14
    // steps and is refused.
    const double steps = (end - start) / interval;
    // The tolerance is there because intervals such as 0.1 have no exact binary form, so a whole
    // step count may come out slightly off.
    failUnless(std::fabs(steps - std::round(steps)) < 1e-6, KZR_SPECTRAL_PARAMS_MISMATCH);
    const Colorimetry::SpectralGrid grid{start, interval, static_cast<int>(std::round(steps)) + 1};
    failUnless(grid.isValid(), KZR_SPECTRAL_PARAMS_MISMATCH);
    return grid;
}

}

QuvIlluminantRef QuvIlluminantCreateForStandard(QuvIlluminantType type, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        Colorimetry::Illuminant source;
        check(Colorimetry::Illuminant::createStandard(type, source));
        return makeIlluminant(source).leak();
    });
}

QuvIlluminantRef QuvIlluminantCreateForDaylight(double kelvin, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return illuminantFrom(&Colorimetry::Illuminant::createViewingDaylight, kelvin).leak(); });
}

QuvIlluminantRef QuvIlluminantCreateForTungsten(double kelvin, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return illuminantFrom(&Colorimetry::Illuminant::createPlanckian, kelvin).leak(); });
}

QuvIlluminantRef QuvIlluminantCreateForCustom(QuvColorRef spectrum, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        Colorimetry::Illuminant source;
        // The spectrum is extracted from the caller's colour first; a status other than success
        // from the factory ends the call before an object is made.
        check(Colorimetry::Illuminant::createCustom(spectrumOf(*checkedHandle(spectrum)), source));
        return makeIlluminant(source).leak();
    });
}

void QuvIlluminantSetName(QuvIlluminantRef illuminant, QuvUniStringRef name, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        Illuminant* target = checkedHandle(illuminant);
        // The illuminant holds its own reference to the name, so the caller may release its string
        // afterwards. Setting a name again replaces the earlier one.
        target->name = UniStringPtr::retained(checkedHandle(name));
    });
}

QuvUniStringRef QuvIlluminantGetName(QuvIlluminantRef illuminant, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const Illuminant* source = checkedHandle(illuminant);
        // An illuminant without a name is reported as KZR_NOT_PRESENT, not as an empty string.
        failUnless(bool(source->name), KZR_NOT_PRESENT);
        // The string is lent: get() leaves ownership with the illuminant, where leak() elsewhere
        // in this file hands it over. Renaming or releasing the illuminant may end its life.
        return source->name.get();
    });
}

QuvIlluminantType QuvIlluminantGetType(QuvIlluminantRef illuminant, KZRStatus* status) noexcept
{
    // The failure answer is given explicitly as -1, so that a failed call does not look like type
    // 0.
    return apiCall<QuvIlluminantType>(status, -1, [&] { return checkedHandle(illuminant)->type; });
}

double QuvIlluminantGetCCT(QuvIlluminantRef illuminant, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const Illuminant* source = checkedHandle(illuminant);
        // A stored temperature above zero is answered as it is. Otherwise it is worked out from
        // the white under the 2 degree observer, and the result is not stored, so each such call
        // computes it again.
        if (source->cct > 0.0)
            return source->cct;
        double kelvin = 0.0;
        check(Colorimetry::correlatedColorTemperatureFromXyz(whiteOf(source, kQuvObserver_CIE1931_2deg), kelvin));
        return kelvin;
    });
}

QuvColorRef QuvIlluminantGetIlluminantCurve(QuvIlluminantRef illuminant, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return makeSpectralColor(spectrumOf(checkedHandle(illuminant))).leak(); });
}

QuvColorRef QuvComputeIlluminantCurve(QuvIlluminantRef illuminant, double start, double end, double interval,
                                      KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const Colorimetry::Spectrum curve = spectrumOf(checkedHandle(illuminant));
        // The range is validated before resampling, and the illuminant's own curve keeps its grid.
        // The caller gets a new colour to release.
        return makeSpectralColor(curve.resampled(gridFromRange(start, end, interval))).leak();
    });
}

QuvColorRef QuvComputeIlluminantXYZ(QuvIlluminantRef illuminant, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        return makeColor(kQuvColorSpace_XYZ, whiteOf(checkedHandle(illuminant), kQuvObserver_CIE1931_2deg)).leak();
    });
}

QuvColorRef QuvComputeIlluminantYxy(QuvIlluminantRef illuminant, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const Colorimetry::Triple white = whiteOf(checkedHandle(illuminant), kQuvObserver_CIE1931_2deg);
        // The illuminant is its own white here, so the same triple is passed both as the colour
        // and as the white.
        return makeColor(kQuvColorSpace_Yxy, Colorimetry::xyzToYxy(white, white)).leak();
    });
}

void QuvIlluminantRelease(QuvIlluminantRef illuminant) noexcept
{
    releaseHandle(illuminant);
}

QuvViewingEnvironmentRef QuvViewingEnvironmentCreateWithIlluminant(QuvIlluminantRef illuminant,
                                                                   KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        // The environment gets a copy, so renaming or releasing the caller's illuminant afterwards
        // does not affect it.
        return makeRef<ViewingEnvironment>(copyIlluminant(*checkedHandle(illuminant))).leak();
    });
}

QuvIlluminantRef QuvViewingEnvironmentCreateIlluminantCopy(QuvViewingEnvironmentRef environment,
                                                           KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const ViewingEnvironment* source = checkedHandle(environment);
        failUnless(bool(source->illuminant), KZR_OBJECT_NOT_INITIALIZED);
        // Each call makes a fresh copy for the caller to release; changing that copy leaves the
        // environment as it was.
        return copyIlluminant(*source->illuminant).leak();
    });
}

void QuvViewingEnvironmentRelease(QuvViewingEnvironmentRef environment) noexcept
{
    releaseHandle(environment);
}
