/*
 * Translates between the engine's reference-counted objects and the plain values of the colour
 * science module. Spectral colours and illuminants go in through gridOf and spectrumOf, whites are
 * derived from those spectra by whiteOf, and results come back as new engine objects through the
 * make functions. A module status passes through check, which turns anything but Success into a
 * failure that ends the call. The one piece of shared state is the D50 spectrum, built on first
 * use and then only read.
 */
#include "ColorimetryBridge.h"

#include "../Objects/ColorSpaces.h"
#include "../Objects/Failure.h"
#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/SpectralColorimetry.h"
#include "Colorimetry/SpectralWeights.h"

using namespace Colorimetry;

namespace Quartzel {

namespace {

const Spectrum& d50Spectrum()
{
    static const Spectrum spectrum = [] {
        Colorimetry::Illuminant d50;
        Colorimetry::Illuminant::createStandard(kQuvIlluminant_D50, d50);
        return d50.spectrum();
    }();
    return spectrum;
}

}

void check(Status status)
{
    // The number is cast without a table, so a status added to the module must have the same value
    // in KZRStatus.
    if (status != Success)
        fail(static_cast<KZRStatus>(status));
}

Observer observerOf(QuvObserverType observer)
{
    // The starting value is not a default: an unknown code fails on the next line.
    Observer result = Observer::TwoDegree;
    failUnless(observerFromCode(observer, result), KZR_BAD_PARAMETER);
    return result;
}

SpectralGrid gridOf(const Color& color)
{
    failUnless(color.isSpectral(), KZR_COLORSPACE_MISMATCH);
    const SpectralRange& range = color.spectralRange();
    // The sample count is not stored in the range, so it comes from the coordinates. The 31-sample
    // case needs its own grid because 400 to 700 nm in 30 steps of 10 nm does not begin where the
    // default range says.
    const int count = static_cast<int>(color.coordinates().size());
    // 31 samples on the default range are the 400-700 nm layout of instruments.
    if (count == 31 && range.start == DefaultSpectralStart && range.interval == DefaultSpectralInterval)
        return SpectralGrid::standard31();
    return {range.start, range.interval, count};
}

Spectrum spectrumOf(const Color& color)
{
    return Spectrum(gridOf(color), color.coordinates());
}

Spectrum spectrumOf(const Illuminant* illuminant)
{
    // No illuminant means D50, returned as a copy of the shared spectrum.
    if (!illuminant)
        return d50Spectrum();
    return Spectrum({illuminant->spectrumStart, illuminant->spectrumInterval, static_cast<int>(illuminant->spectrum.size())},
                    illuminant->spectrum);
}

// Builds reflective weights on the 36-band grid, whatever the sampling of the illuminant, and
// takes the white that belongs to them.
Triple whiteOf(const Illuminant* illuminant, QuvObserverType observer)
{
    SpectralWeights weights;
    check(SpectralWeights::createReflective(SpectralGrid::standard36(), spectrumOf(illuminant), observerOf(observer),
                                            weights));
    return weights.white();
}

Triple whiteOf(const ColorSpaceDefinition& definition)
{
    return whiteOf(definition.illuminant.get(), definition.observer);
}

IlluminantPtr makeIlluminant(const Colorimetry::Illuminant& source)
{
    // The type is cast by number, so both enumerations have to agree in their values.
    IlluminantPtr illuminant = makeRef<Illuminant>(static_cast<QuvIlluminantType>(source.type()));
    illuminant->name = UniString::fromUtf8(source.name());
    const Spectrum& spectrum = source.spectrum();
    illuminant->spectrumStart = spectrum.grid().first;
    illuminant->spectrumInterval = spectrum.grid().interval;
    illuminant->spectrum = spectrum.values();
    // Other temperatures are worked out when asked for.
    illuminant->cct = source.nominalTemperature();
    return illuminant;
}

// Copies field by field: a field added to Illuminant has to be added here too, or copies lose it.
IlluminantPtr copyIlluminant(const Illuminant& illuminant)
{
    IlluminantPtr copy = makeRef<Illuminant>(illuminant.type);
    copy->name = illuminant.name;
    copy->cct = illuminant.cct;
    copy->spectrumStart = illuminant.spectrumStart;
    copy->spectrumInterval = illuminant.spectrumInterval;
    copy->spectrum = illuminant.spectrum;
    return copy;
}

ColorPtr makeColor(QuvColorSpace space, std::vector<double> coordinates)
{
    return Color::create(space, std::move(coordinates));
}

ColorPtr makeColor(QuvColorSpace space, const Triple& coordinates)
{
    return Color::create(space, {coordinates[0], coordinates[1], coordinates[2]});
}

// Only start and interval are kept; gridOf gets the count back from the number of values.
ColorPtr makeSpectralColor(const Spectrum& spectrum)
{
    return Color::createSpectral(spectrum.values(), {spectrum.grid().first, spectrum.grid().interval});
}

// XYZ passes unchanged and Yxy is converted. A spectrum is summed as emitted light whether or not
// the colour is flagged emissive.
Triple emittedXyzOf(const Color& color)
{
    const std::vector<double>& values = color.coordinates();
    switch (color.colorSpace()) {
    case kQuvColorSpace_XYZ: return {values[0], values[1], values[2]};
    case kQuvColorSpace_Yxy: {
        Triple xyz;
        check(yxyToXyz({values[0], values[1], values[2]}, xyz));
        return xyz;
    }
    case kQuvColorSpace_Spectral: {
        Triple xyz;
        check(emissiveXyz(spectrumOf(color), Observer::TwoDegree, xyz));
        return xyz;
    }
    default: fail(KZR_COLORSPACE_MISMATCH);
    }
}

}
