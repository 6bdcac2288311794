// Colour-space definitions and conversions of colours.

#include "ApiCall.h"
#include "ColorConversion.h"
#include "ColorimetryBridge.h"
#include "../Objects/ColorArrays.h"
#include "Colorimetry/ColorSpaceConversion.h"
#include "Colorimetry/SpectralColorimetry.h"
#include "Quartzel/QuartzelColorimetry.h"

#include <algorithm>
#include <optional>

using namespace Quartzel;

namespace {

// Shared by the creators below that take no arguments; they differ only in kind, space and
// illuminant, and all get the CIE 1931 2 degree observer. They have no status parameter, so
// nullptr is given to apiQuiet as the answer for a failure, and a caller has to test the handle.
QuvColorSpaceDefinitionRef createDefinition(DefinitionKind kind, QuvColorSpace space, QuvIlluminantType illuminant)
{
    return apiQuiet<QuvColorSpaceDefinitionRef>(nullptr, [&] {
        Colorimetry::Illuminant standard;
        // The status is checked before makeIlluminant takes name, spectrum and temperature out of
        // standard.
        check(Colorimetry::Illuminant::createStandard(illuminant, standard));
        // leak() gives up the smart pointer's hold, so the reference passes to the caller, who
        // ends it with QuvColorSpaceDefinitionRelease.
        return makeRef<ColorSpaceDefinition>(kind, space, makeIlluminant(standard), kQuvObserver_CIE1931_2deg).leak();
    });
}

// Fixes the density kind and D50, which leaves the space constant as the only choice of the
// density creators.
QuvColorSpaceDefinitionRef createDensityDefinition(QuvColorSpace space)
{
    return createDefinition(DefinitionKind::Density, space, kQuvIlluminant_D50);
}

// Spaces a definition of illuminant and observer can name.
bool isRelativeSpace(QuvColorSpace space)
{
    // Being convertible is not enough: RGB, HSV, HLS and Ycb are turned down as well, because an
    // illuminant and an observer alone do not fix the primaries and tone curve such values depend
    // on.
    return Colorimetry::isConvertibleColorSpace(space) && space != kQuvColorSpace_RGB && space != kQuvColorSpace_HSV
           && space != kQuvColorSpace_HLS && space != kQuvColorSpace_Ycb;
}

Colorimetry::AdaptationMethod adaptationOf(int code)
{
    // Bradford is just a starting value for the out parameter. An unknown code ends the call with
    // KZR_BAD_PARAMETER and does not fall back to Bradford.
    Colorimetry::AdaptationMethod method = Colorimetry::AdaptationMethod::Bradford;
    failUnless(Colorimetry::adaptationMethodFromCode(code, method), KZR_BAD_PARAMETER);
    return method;
}

// An optional 3 x 3 matrix, row by row.
std::optional<Colorimetry::Matrix3> matrixFrom(const double* values)
{
    // Null is a legal choice meaning no matrix, and the empty optional keeps it distinct from a
    // matrix of zeros.
    if (!values)
        return std::nullopt;
    Colorimetry::Matrix3 matrix;
    // Reads exactly nine doubles, so the caller's array must be that long; values[3] is the first
    // entry of the second row.
    std::copy(values, values + 9, matrix.m.begin());
    // A single NaN or infinity would spread into the colours computed with the matrix, so it is
    // refused once here.
    failUnless(Colorimetry::isFinite(matrix), KZR_BAD_VALUE);
    return matrix;
}

}

// The only fixed definition of kind StandardRGB, and the only one on D65; the others take D50.
QuvColorSpaceDefinitionRef QuvCreate_sRGB_ColorSpaceDefinition(void) noexcept
{
    return createDefinition(DefinitionKind::StandardRGB, kQuvColorSpace_RGB, kQuvIlluminant_D65);
}

QuvColorSpaceDefinitionRef QuvCreateD502degLabColorSpaceDefinition(void) noexcept
{
    return createDefinition(DefinitionKind::Plain, kQuvColorSpace_Lab, kQuvIlluminant_D50);
}

QuvColorSpaceDefinitionRef QuvCreateD502degXYZColorSpaceDefinition(void) noexcept
{
    return createDefinition(DefinitionKind::Plain, kQuvColorSpace_XYZ, kQuvIlluminant_D50);
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Visual_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityISOVisual);
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Type1_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityISOType1);
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Type2_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityISOType2);
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_A_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityStatusA);
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_M_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityStatusM);
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_T_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityStatusT);
}

QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_E_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityStatusE);
}

// No Status I spectral product is held: conversions with it answer
// KZR_COLORSPACE_NOTSUPPORTED.
QuvColorSpaceDefinitionRef QuvCreate_ISO_Density_Status_I_ColorSpaceDefinition(void) noexcept
{
    return createDensityDefinition(kQuvColorSpace_DensityStatusI);
}

// Builds a plain definition from parts the caller chooses. Space, illuminant and observer are
// checked in that order before the definition is made, so a refused argument leaves nothing to
// release.
QuvColorSpaceDefinitionRef QuvCreateColorSpaceWithSpaceIllumAndObserver(QuvColorSpace colorSpace,
                                                                       QuvIlluminantRef illuminant,
                                                                       QuvObserverType observer,
                                                                       KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        failUnless(isRelativeSpace(colorSpace), KZR_COLORSPACE_NOTSUPPORTED);
        IlluminantPtr source = IlluminantPtr::retained(checkedHandle(illuminant));
        // Called for its check alone; the result is dropped. The definition stores the engine's
        // own code, which whiteOf translates again when a white is needed.
        observerOf(observer);
        return makeRef<ColorSpaceDefinition>(DefinitionKind::Plain, colorSpace, std::move(source), observer).leak();
    });
}

// Changes the definition in place, so other holders of the same handle see the new illuminant too.
// Both handles are checked before the assignment, and a refused one leaves the earlier illuminant
// standing.
void QuvSetColorSpaceDefinitionIlluminant(QuvColorSpaceDefinitionRef definition, QuvIlluminantRef illuminant,
                                          KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ColorSpaceDefinition* target = checkedHandle(definition);
        target->illuminant = IlluminantPtr::retained(checkedHandle(illuminant));
    });
}

void QuvSetColorSpaceDefinitionObserverCurve(QuvColorSpaceDefinitionRef definition, QuvObserverType observer,
                                             KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        ColorSpaceDefinition* target = checkedHandle(definition);
        // Checked before the store, so that a bad code cannot be kept and surface only in a later
        // conversion.
        observerOf(observer);
        target->observer = observer;
    });
}

void QuvColorSpaceDefinitionRelease(QuvColorSpaceDefinitionRef definition) noexcept
{
    releaseHandle(definition);
}

QuvColorRef QuvConvertColor(QuvColorRef color, QuvColorSpace colorSpace, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return convertColorToSpace(*checkedHandle(color), colorSpace).leak(); });
}

// Sets up a converter for a single colour. For many colours with one definition, the array form
// below sets it up once.
QuvColorRef QuvConvertColorWithColorSpaceDefinition(QuvColorRef color, QuvColorSpaceDefinitionRef definition,
                                                    KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const Color& source = *checkedHandle(color);
        return ColorConverter(*checkedHandle(definition)).convert(source).leak();
    });
}

// Converts in input order, so result i belongs to colors[i]. One converter serves the whole array,
// and the definition is checked before the colours are.
QuvColorRef* QuvConvertColorsWithColorSpaceDefinition(const QuvColorRef* colors, int count,
                                                      QuvColorSpaceDefinitionRef definition,
                                                      KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        ColorConverter converter(*checkedHandle(definition));
        const std::vector<Color*> sources = colorsFromArray(colors, count);
        // The new colours stay in smart pointers until the last one is converted. If a conversion
        // fails halfway, those already made are freed and the caller gets no partial array.
        std::vector<ColorPtr> results;
        results.reserve(sources.size());
        for (Color* color : sources)
            results.push_back(converter.convert(*color));
        return handOutColors(std::move(results));
    });
}

// Works like the form above, but the caller also names the illuminant the colours are taken to be
// under and the method that adapts them to the definition. Illuminant, definition and method are
// checked before the array is read.
QuvColorRef* QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(
    const QuvColorRef* colors, int count, QuvIlluminantRef sourceIlluminant, QuvColorSpaceDefinitionRef definition,
    int chromaticAdaptation, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const Quartzel::Illuminant& source = *checkedHandle(sourceIlluminant);
        ColorConverter converter(*checkedHandle(definition));
        const Colorimetry::AdaptationMethod method = adaptationOf(chromaticAdaptation);
        const std::vector<Color*> sources = colorsFromArray(colors, count);
        std::vector<ColorPtr> results;
        results.reserve(sources.size());
        for (Color* color : sources)
            results.push_back(converter.convertAdapted(*color, source, method));
        return handOutColors(std::move(results));
    });
}

// Converts readings of a display relative to its own white. That white may be an XYZ, Yxy or
// spectral colour; emittedXyzOf refuses other spaces with KZR_COLORSPACE_MISMATCH. It is worked
// out once, before the loop, so all colours share the same reference.
QuvColorRef* QuvConvertDisplayMeasurmentsToD50Lab(const QuvColorRef* colors, int count, QuvColorRef white,
                                                 const double* adaptationMatrix, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const Colorimetry::Triple measuredWhite = emittedXyzOf(*checkedHandle(white));
        const std::optional<Colorimetry::Matrix3> matrix = matrixFrom(adaptationMatrix);
        const std::vector<Color*> sources = colorsFromArray(colors, count);
        std::vector<ColorPtr> results;
        results.reserve(sources.size());
        // The pointer refers to the optional above, which outlives the loop; null tells the
        // conversion that the caller gave no matrix.
        for (Color* color : sources)
            results.push_back(convertDisplayMeasurement(*color, measuredWhite, matrix ? &*matrix : nullptr));
        return handOutColors(std::move(results));
    });
}

// The number of samples is count; the unnamed integer is ignored. The result is an XYZ colour for
// the 2 degree observer, whichever measurement type is given.
QuvColorRef QuvConvertSpectralToXyz(const double* values, int, QuvMeasurementType measurementType, int count,
                                    KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        failUnless(measurementType == kQuvMeasurement_Reflective || measurementType == kQuvMeasurement_Emissive,
                   KZR_BAD_PARAMETER);
        Colorimetry::SpectralGrid grid;
        // The band count is settled before values is read, since it decides how many doubles are
        // copied below. A count without a known layout, zero or negative ones included, must not
        // reach the vector.
        failUnless(Colorimetry::SpectralGrid::fromBandCount(count, grid), KZR_WRONG_NUM_SPECTRALS);
        requiredPointer(values);
        const Colorimetry::Spectrum spectrum(grid, std::vector<double>(values, values + count));
        const bool emissive = measurementType == kQuvMeasurement_Emissive;
        Colorimetry::Triple xyz, white;
        // Emitted light is summed as it is, while a reflectance needs a light source:
        // spectrumOf(nullptr) picks the illuminant overload and gives D50. The white that comes
        // back with the reflective result is not used.
        if (emissive)
            check(Colorimetry::emissiveXyz(spectrum, Colorimetry::Observer::TwoDegree, xyz));
        else
            check(Colorimetry::reflectiveXyz(spectrum, spectrumOf(nullptr), Colorimetry::Observer::TwoDegree, xyz,
                                             white));
        ColorPtr result = makeColor(kQuvColorSpace_XYZ, xyz);
        // The tristimulus values alone do not tell light from surface, so the result carries the
        // flag along.
        result->setEmissive(emissive);
        return result.leak();
    });
}
