#include "ColorConversion.h"

#include "ColorimetryBridge.h"
#include "../Objects/Failure.h"
#include "Colorimetry/ColorSpaceConversion.h"
#include "Colorimetry/Density.h"
#include "Colorimetry/DisplayMeasurement.h"
#include "Colorimetry/SpectralColorimetry.h"

using namespace Colorimetry;

namespace Quartzel {

namespace {

// A colour as tristimulus values with the white they refer to.
struct Tristimulus {
    Triple xyz;
    Triple white;
};

// Reflective spectra under the illuminant, emitted ones as absolute XYZ
// (relative to the colour's own white point when it has one).
Tristimulus tristimulusOfSpectrum(const Color& color, const Illuminant* illuminant, QuvObserverType observer)
{
    Tristimulus result;
    if (color.isEmissive()) {
        check(emissiveXyz(spectrumOf(color), observerOf(observer), result.xyz));
        result.white = color.whitePoint() ? *color.whitePoint() : whiteOf(illuminant, observer);
    } else {
        check(reflectiveXyz(spectrumOf(color), spectrumOf(illuminant), observerOf(observer), result.xyz,
                            result.white));
    }
    return result;
}

// The white a non-spectral colour refers to when converted with a definition.
Triple referenceWhite(const Color& color, const ColorSpaceDefinition& definition)
{
    if (color.whitePoint())
        return *color.whitePoint();
    if (definition.kind == DefinitionKind::Plain)
        return whiteOf(definition);
    if (color.definition())
        return whiteOf(*color.definition());
    return whiteOf(nullptr, kQuvObserver_CIE1931_2deg);
}

ColorPtr densityOf(const Color& color, QuvColorSpace space)
{
    DensityKind kind;
    failUnless(color.isSpectral() && densityKindFromCode(space, kind), KZR_COLORSPACE_NOTSUPPORTED);
    std::vector<double> densities;
    check(computeDensity(kind, spectrumOf(color), densities));
    return makeColor(space, std::move(densities));
}

// The result refers to the definition's illuminant and observer; XYZ and Yxy
// results of a conversion that kept the scale keep the emissive flag and white.
ColorPtr finishedColor(QuvColorSpace space, std::vector<double> coordinates, const Color& source,
                       const ColorSpaceDefinition& definition, bool scaleKept)
{
    ColorPtr result = makeColor(space, std::move(coordinates));
    if (scaleKept && (space == kQuvColorSpace_XYZ || space == kQuvColorSpace_Yxy)) {
        result->setEmissive(source.isEmissive());
        if (source.whitePoint())
            result->setWhitePoint(*source.whitePoint());
    }
    if (definition.kind == DefinitionKind::Plain)
        result->setDefinition(makeRef<ColorSpaceDefinition>(definition.kind, definition.colorSpace,
                                                            definition.illuminant, definition.observer));
    return result;
}

QuvColorSpace targetSpace(const ColorSpaceDefinition& definition)
{
    return definition.kind == DefinitionKind::StandardRGB ? kQuvColorSpace_RGB : definition.colorSpace;
}

std::vector<double> converted(QuvColorSpace from, const std::vector<double>& coordinates, QuvColorSpace to,
                              const Triple& white)
{
    std::vector<double> result;
    check(convertColorSpace(static_cast<ColorSpace>(from), coordinates, static_cast<ColorSpace>(to), white, result));
    return result;
}

std::vector<double> asVector(const Triple& v)
{
    return {v[0], v[1], v[2]};
}

}

ColorPtr convertColor(const Color& color, const ColorSpaceDefinition& definition)
{
    if (definition.kind == DefinitionKind::Density)
        return densityOf(color, definition.colorSpace);
    const QuvColorSpace target = targetSpace(definition);
    if (color.isSpectral()) {
        const Tristimulus tristimulus =
            tristimulusOfSpectrum(color, definition.illuminant.get(), definition.observer);
        return finishedColor(target, converted(kQuvColorSpace_XYZ, asVector(tristimulus.xyz), target, tristimulus.white),
                             color, definition, true);
    }
    return finishedColor(target,
                         converted(color.colorSpace(), color.coordinates(), target, referenceWhite(color, definition)),
                         color, definition, true);
}

ColorPtr convertColorToSpace(const Color& color, QuvColorSpace space)
{
    if (space == color.colorSpace())
        return color.copy();
    if (space >= kQuvColorSpace_DensityISOVisual && space <= kQuvColorSpace_DensityStatusI)
        return densityOf(color, space);
    const ColorSpaceDefinition* own = color.definition().get();
    const auto definition = makeRef<ColorSpaceDefinition>(
        DefinitionKind::Plain, space, own ? own->illuminant : IlluminantPtr(),
        own ? own->observer : kQuvObserver_CIE1931_2deg);
    return convertColor(color, *definition);
}

ColorPtr convertColorAdapted(const Color& color, const Illuminant& source, const ColorSpaceDefinition& definition,
                             AdaptationMethod method)
{
    if (definition.kind == DefinitionKind::Density)
        return densityOf(color, definition.colorSpace);
    Tristimulus seen;
    if (color.isSpectral()) {
        seen = tristimulusOfSpectrum(color, &source, definition.observer);
    } else {
        seen.white = color.whitePoint() ? *color.whitePoint() : whiteOf(&source, definition.observer);
        const std::vector<double> xyz = converted(color.colorSpace(), color.coordinates(), kQuvColorSpace_XYZ, seen.white);
        seen.xyz = {xyz[0], xyz[1], xyz[2]};
    }
    failUnless(seen.white[1] > 0.0, KZR_WHITEPOINT_ERROR);
    const double scale = 100.0 / seen.white[1];
    const Triple relative{seen.xyz[0] * scale, seen.xyz[1] * scale, seen.xyz[2] * scale};
    const Triple relativeWhite{seen.white[0] * scale, 100.0, seen.white[2] * scale};
    const Triple destinationWhite = whiteOf(definition);
    const Triple adapted = adaptationMatrix(method, relativeWhite, destinationWhite).apply(relative);
    const QuvColorSpace target = targetSpace(definition);
    return finishedColor(target, converted(kQuvColorSpace_XYZ, asVector(adapted), target, destinationWhite), color,
                         definition, false);
}

ColorPtr convertDisplayMeasurement(const Color& color, const Triple& white, const Matrix3* adaptation)
{
    Triple lab;
    check(displayMeasurementToD50Lab(emittedXyzOf(color), white, adaptation, lab));
    return makeColor(kQuvColorSpace_Lab, lab);
}

}
