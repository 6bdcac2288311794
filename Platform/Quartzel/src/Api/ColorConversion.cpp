/*
 * Converts colours to the space, illuminant and observer of a definition. Spectra are first
 * integrated to XYZ with weights that the converter caches between calls; other colours are
 * converted from their coordinates against a reference white. The adapting route goes through XYZ
 * for both, scales to a white of Y 100 and then applies a chromatic adaptation. Density
 * definitions leave both routes at the start and need a spectrum. A converter changes its caches
 * while converting, so it must not be shared between threads without a lock.
 */
#include "ColorConversion.h"

#include "ColorimetryBridge.h"
#include "../Objects/Failure.h"
#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/ColorSpaceConversion.h"
#include "Colorimetry/Density.h"
#include "Colorimetry/DisplayMeasurement.h"

using namespace Colorimetry;

namespace Quartzel {

namespace {

// Densities are computed from the spectrum, so a colour without one is refused with the same error
// as a space that is no density.
ColorPtr densityOf(const Color& color, QuvColorSpace space)
{
    DensityKind kind;
    failUnless(color.isSpectral() && densityKindFromCode(space, kind), KZR_COLORSPACE_NOTSUPPORTED);
    std::vector<double> densities;
    check(computeDensity(kind, spectrumOf(color), densities));
    return makeColor(space, std::move(densities));
}

// A StandardRGB definition yields RGB whatever colour space it names.
QuvColorSpace targetSpace(const ColorSpaceDefinition& definition)
{
    return definition.kind == DefinitionKind::StandardRGB ? kQuvColorSpace_RGB : definition.colorSpace;
}

// The casts carry the numeric codes across unchanged, so QuvColorSpace and Colorimetry's
// ColorSpace have to keep the same numbers. One white serves both source and target, hence no
// adaptation takes place here.
std::vector<double> converted(QuvColorSpace from, const double* coordinates, int count, QuvColorSpace to,
                              const Triple& white)
{
    std::vector<double> result;
    check(convertColorSpace(static_cast<ColorSpace>(from), coordinates, count, static_cast<ColorSpace>(to), white,
                            result));
    return result;
}

std::vector<double> converted(QuvColorSpace from, const std::vector<double>& coordinates, QuvColorSpace to,
                              const Triple& white)
{
    return converted(from, coordinates.data(), static_cast<int>(coordinates.size()), to, white);
}

std::vector<double> convertedXyz(const Triple& xyz, QuvColorSpace to, const Triple& white)
{
    return converted(kQuvColorSpace_XYZ, xyz.data(), 3, to, white);
}

}

// The definition is held by reference and must outlive the converter. A density definition gets an
// empty white, since both conversion methods return before they would read it.
ColorConverter::ColorConverter(const ColorSpaceDefinition& definition)
    : definition_(definition)
    , resultDefinition_(makeRef<ColorSpaceDefinition>(definition.kind, definition.colorSpace, definition.illuminant,
                                                      definition.observer))
    , observer_(observerOf(definition.observer))
    , white_(definition.kind == DefinitionKind::Density ? Triple{} : whiteOf(definition))
{
}

// Holds one set of weights, keyed by grid and by the illuminant's address. Colours that alternate
// between two grids rebuild it each time, and an illuminant changed in place is not noticed. The
// returned reference shows new contents after the next rebuild.
const SpectralWeights& ColorConverter::reflectiveWeights(const SpectralGrid& grid, const Illuminant* illuminant)
{
    if (reflective_.grid() == grid && weightsIlluminant_ == illuminant)
        return reflective_;
    check(SpectralWeights::createReflective(grid, spectrumOf(illuminant), observer_, reflective_));
    // Recorded after the build has passed; set earlier, a failed build could leave old weights
    // marked as belonging to the new illuminant.
    weightsIlluminant_ = illuminant;
    return reflective_;
}

// Emitted light needs no illuminant, so the grid alone is the key.
const SpectralWeights& ColorConverter::emissiveWeights(const SpectralGrid& grid)
{
    if (!(emissive_.grid() == grid))
        check(SpectralWeights::createEmissive(grid, observer_, emissive_));
    return emissive_;
}

// Reflective spectra under the illuminant, emitted ones as absolute XYZ
// (relative to the colour's own white point when it has one).
ColorConverter::Tristimulus ColorConverter::tristimulusOfSpectrum(const Color& color, const Illuminant* illuminant)
{
    // Engine colours hold finite values only.
    const SpectralGrid grid = gridOf(color);
    failUnless(grid.isValid(), KZR_WRONG_NUM_SPECTRALS);
    const double* values = color.coordinates().data();
    if (color.isEmissive()) {
        const Triple xyz = emissiveWeights(grid).integrate(values);
        // The colour's own white comes first. Otherwise the white worked out in the constructor is
        // reused if the illuminant is the definition's, and computed anew for a foreign one such
        // as the source of convertAdapted.
        const Triple white = color.whitePoint() ? *color.whitePoint()
                             : illuminant == definition_.illuminant.get() ? white_
                                                                           : whiteOf(illuminant, definition_.observer);
        return {xyz, white};
    }
    // Sample and white come from the same weights, so they share one scale.
    const SpectralWeights& weights = reflectiveWeights(grid, illuminant);
    return {weights.integrate(values), weights.white()};
}

// The white a non-spectral colour refers to.
Triple ColorConverter::referenceWhite(const Color& color) const
{
    if (color.whitePoint())
        return *color.whitePoint();
    // A Plain definition overrides the definition a colour carries; for other kinds the colour's
    // own is asked first.
    if (definition_.kind == DefinitionKind::Plain)
        return white_;
    if (color.definition())
        return whiteOf(*color.definition());
    return whiteOf(nullptr, kQuvObserver_CIE1931_2deg);
}

// The result refers to the definition's illuminant and observer; XYZ and Yxy
// results of a conversion that kept the scale keep the emissive flag and white.
ColorPtr ColorConverter::finished(QuvColorSpace space, std::vector<double> coordinates, const Color& source,
                                  bool scaleKept) const
{
    ColorPtr result = makeColor(space, std::move(coordinates));
    if (scaleKept && (space == kQuvColorSpace_XYZ || space == kQuvColorSpace_Yxy)) {
        result->setEmissive(source.isEmissive());
        if (source.whitePoint())
            result->setWhitePoint(*source.whitePoint());
    }
    // Results of other kinds, such as StandardRGB, get no definition attached here.
    if (definition_.kind == DefinitionKind::Plain)
        result->setDefinition(resultDefinition_);
    return result;
}

ColorPtr ColorConverter::convert(const Color& color)
{
    if (definition_.kind == DefinitionKind::Density)
        return densityOf(color, definition_.colorSpace);
    const QuvColorSpace target = targetSpace(definition_);
    if (color.isSpectral()) {
        const Tristimulus tristimulus = tristimulusOfSpectrum(color, definition_.illuminant.get());
        return finished(target, convertedXyz(tristimulus.xyz, target, tristimulus.white),
                        color, true);
    }
    return finished(target, converted(color.colorSpace(), color.coordinates(), target, referenceWhite(color)), color,
                    true);
}

ColorPtr ColorConverter::convertAdapted(const Color& color, const Illuminant& source, AdaptationMethod method)
{
    if (definition_.kind == DefinitionKind::Density)
        return densityOf(color, definition_.colorSpace);
    Tristimulus seen;
    if (color.isSpectral()) {
        seen = tristimulusOfSpectrum(color, &source);
    } else {
        // A colour with its own white point keeps it, and the source illuminant is then not used
        // for the white.
        seen.white = color.whitePoint() ? *color.whitePoint() : whiteOf(&source, definition_.observer);
        const std::vector<double> xyz = converted(color.colorSpace(), color.coordinates(), kQuvColorSpace_XYZ, seen.white);
        seen.xyz = {xyz[0], xyz[1], xyz[2]};
    }
    // Guards the division below; a black white point cannot be scaled.
    failUnless(seen.white[1] > 0.0, KZR_WHITEPOINT_ERROR);
    // Brings the white to Y 100. With a measured white of Y 250 the scale is 0.4, so a sample of Y
    // 100 becomes 40.
    const double scale = 100.0 / seen.white[1];
    const Triple relative{seen.xyz[0] * scale, seen.xyz[1] * scale, seen.xyz[2] * scale};
    const Triple relativeWhite{seen.white[0] * scale, 100.0, seen.white[2] * scale};
    const Triple adapted = adaptationMatrix(method, relativeWhite, white_).apply(relative);
    const QuvColorSpace target = targetSpace(definition_);
    // The values have been rescaled and adapted, so the source's emissive flag and white point no
    // longer describe them and are not carried over.
    return finished(target, convertedXyz(adapted, target, white_), color, false);
}

ColorPtr convertColorToSpace(const Color& color, QuvColorSpace space)
{
    // No recalculation happens when the space already matches, spectra included.
    if (space == color.colorSpace())
        return color.copy();
    // Relies on the density codes being contiguous between these two.
    if (space >= kQuvColorSpace_DensityISOVisual && space <= kQuvColorSpace_DensityStatusI)
        return densityOf(color, space);
    const ColorSpaceDefinition* own = color.definition().get();
    const auto definition = makeRef<ColorSpaceDefinition>(
        DefinitionKind::Plain, space, own ? own->illuminant : IlluminantPtr(),
        own ? own->observer : kQuvObserver_CIE1931_2deg);
    // The converter only refers to the definition, which the local pointer keeps alive until the
    // conversion is done.
    return ColorConverter(*definition).convert(color);
}

// Works without a ColorConverter: the measured white takes the place of a definition's white.
ColorPtr convertDisplayMeasurement(const Color& color, const Triple& white, const Matrix3* adaptation)
{
    Triple lab;
    check(displayMeasurementToD50Lab(emittedXyzOf(color), white, adaptation, lab));
    return makeColor(kQuvColorSpace_Lab, lab);
}

}
