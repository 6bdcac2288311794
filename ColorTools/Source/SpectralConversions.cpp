// Colorimetry of spectral values: XYZ, Lab, densities, sRGB, screen colour,
// illuminance and colour temperature, all computed by the colour engine.

#include "SpectralColorValue.h"

#include "ColorToolsLog.h"
#include "DensityColorValue.h"
#include "EngineHandles.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "OptionNames.h"
#include "RgbColorValue.h"
#include "EngineConversions.h"
#include "XYZColorValue.h"

namespace Quvx {

namespace {

// Also the default count of SpectralRange; the two have to agree, because createStandardColor()
// windows to that default range and passes this count to the engine.
const int standardBandCount = 36;
const QString convertToText = QStringLiteral("SpectralColorValue::convertTo(): ");

// The end needs no test of its own, as SpectralRange derives it from the other three.
bool isStandardRange(const SpectralRange& range)
{
    return int(range.count) == standardBandCount && range.start == 380.0 && range.interval == 10.0;
}

// Ties a density colour space to the engine function that creates its definition; the name serves
// only the error message.
struct DensityDefinition {
    QuvColorSpace colorSpace;
    QuvColorSpaceDefinitionRef (*create)();
    const char* name;
};

// A density space without a row here is refused by the density conversion, so supporting another
// one means adding it to this table.
const DensityDefinition densityDefinitions[] = {
    {kQuvColorSpace_DensityISOVisual, QuvCreate_ISO_Density_Visual_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Visual_ColorSpaceDefinition"},
    {kQuvColorSpace_DensityISOType1, QuvCreate_ISO_Density_Type1_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Type1_ColorSpaceDefinition"},
    {kQuvColorSpace_DensityISOType2, QuvCreate_ISO_Density_Type2_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Type2_ColorSpaceDefinition"},
    {kQuvColorSpace_DensityStatusA, QuvCreate_ISO_Density_Status_A_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Status_A_ColorSpaceDefinition"},
    {kQuvColorSpace_DensityStatusM, QuvCreate_ISO_Density_Status_M_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Status_M_ColorSpaceDefinition"},
    {kQuvColorSpace_DensityStatusT, QuvCreate_ISO_Density_Status_T_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Status_T_ColorSpaceDefinition"},
    {kQuvColorSpace_DensityStatusE, QuvCreate_ISO_Density_Status_E_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Status_E_ColorSpaceDefinition"},
    {kQuvColorSpace_DensityStatusI, QuvCreate_ISO_Density_Status_I_ColorSpaceDefinition,
     "QuvCreate_ISO_Density_Status_I_ColorSpaceDefinition"},
};

// The result points into the static table and must not be freed; null means the space is not a
// listed density.
const DensityDefinition* densityDefinitionOf(QuvColorSpace colorSpace)
{
    for (const DensityDefinition& definition : densityDefinitions) {
        if (definition.colorSpace == colorSpace)
            return &definition;
    }
    return nullptr;
}

// Truncates before clamping, without rounding: 254.9 gives 254, -3.0 gives 0 and 300.0 gives 255.
int channel(double value)
{
    return qBound(0, static_cast<int>(value), 255);
}

}

// The caller owns the returned colour, which is why the callers wrap it in an EngineColor at once.
// A spectrum already in the standard range is passed on unchanged; others are cut or padded first.
// The size test sends an empty value with the default range to coordinates(), which logs and
// refuses it.
_QuvColor* SpectralColorValue::createStandardColor() const
{
    QVector<double> bands;
    if (isStandardRange(m_range) && coordinates().size() == standardBandCount)
        bands = coordinates();
    else if (!coordinates(SpectralRange(), bands))
        return nullptr;
    KZRStatus status = KZR_SUCCESS;
    _QuvColor* color = QuvColorCreate(bands.constData(), standardBandCount, kQuvColorSpace_Spectral, nullptr, &status);
    if (!color || status != KZR_SUCCESS) {
        // A colour that came back together with an error status would leak otherwise, as the
        // caller only gets null.
        QuvColorRelease(color);
        logError(LOG_LOCATION, convertToText + QStringLiteral("QuvColorCreate() failed."));
        return nullptr;
    }
    return color;
}

// Unlike the illuminant overloads, this one passes the coordinates with their own band count, not
// windowed to the standard range. A failure leaves xyz untouched.
bool SpectralColorValue::convertTo(XYZColorValue& xyz, QuvMeasurementType type) const
{
    KZRStatus status = KZR_SUCCESS;
    const EngineColor converted(
        QuvConvertSpectralToXyz(coordinates().constData(), 0, type, coordinates().size(), &status));
    if (!converted || status != KZR_SUCCESS) {
        logError(LOG_LOCATION,
                 QStringLiteral("SpectralColorValue::convertTo(): QuvConvertSpectralToXyz failed: %1").arg(status));
        return false;
    }
    xyz = converted.get();
    return true;
}

// Common part of the XYZ and Lab conversions under a standard illuminant: it builds a definition
// of the target space from illuminant and observer and has the engine convert the standard colour
// into it. The target name appears only in the log.
_QuvColor* SpectralColorValue::convertUnderStandardIlluminant(QuvColorSpace target, QuvIlluminantType illuminant,
                                                              QuvObserverType observer, const char* targetName) const
{
    // Starts as a failure, so that a missing colour, which skips the whole block, is logged with
    // an error code instead of success.
    KZRStatus status = KZR_INVALID_HANDLE;
    const EngineColor color(createStandardColor());
    if (color) {
        status = KZR_SUCCESS;
        // Light measured from a display is absolute, on the scale of its
        // emissive XYZ, not a reflectance under the illuminant.
        if (isEmissive())
            QuvColorSetEmmisive(color.get(), 1, &status);
        const EngineIlluminant source(QuvIlluminantCreateForStandard(illuminant, &status));
        // Definition and conversion run only while the status is good, so neither is handed the
        // result of a failed step.
        const EngineDefinition definition(
            status == KZR_SUCCESS ? QuvCreateColorSpaceWithSpaceIllumAndObserver(target, source.get(), observer, &status)
                                  : nullptr);
        EngineColor converted(status == KZR_SUCCESS
                                  ? QuvConvertColorWithColorSpaceDefinition(color.get(), definition.get(), &status)
                                  : nullptr);
        if (converted && status == KZR_SUCCESS)
            return converted.take();
    }
    logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::convertTo(%1) failed. Error=%2")
                               .arg(QLatin1String(targetName))
                               .arg(status));
    return nullptr;
}

bool SpectralColorValue::convertTo(XYZColorValue& xyz, QuvIlluminantType illuminant, QuvObserverType observer) const
{
    const EngineColor converted(convertUnderStandardIlluminant(kQuvColorSpace_XYZ, illuminant, observer, "XYZ"));
    if (!converted)
        return false;
    xyz = converted.get();
    return true;
}

// The Lab value is assigned only after a successful conversion, so a failure leaves both its
// coordinates and its illuminant and observer as they were.
bool SpectralColorValue::convertTo(LabColorValue& lab, QuvIlluminantType illuminant, QuvObserverType observer) const
{
    const EngineColor converted(convertUnderStandardIlluminant(kQuvColorSpace_Lab, illuminant, observer, "Lab"));
    if (!converted)
        return false;
    lab = converted.get();
    // The Lab value refers to the white it was computed for.
    lab.setIlluminantAndObserver(illuminant, observer);
    return true;
}

bool SpectralColorValue::convertTo(LabColorValue& lab, const LightingInfo& lighting,
                                   ChromaticAdaptationType adaptation) const
{
    // Supplies the definition and light source handles used below, so it has to stay in scope
    // until the conversion is done. Preparing it first means that unusable lighting ends the call
    // before an engine colour is created.
    ViewingConversion conversion;
    if (!conversion.prepare(lighting, convertToText))
        return false;
    const EngineColor color(createStandardColor());
    if (!color)
        return false;
    KZRStatus status = KZR_SUCCESS;
    const EngineColor converted(convertOneColor(color.get(), conversion.definition.get(), conversion.source.get(),
                                                chromaticAdaptationFromIndex(adaptation), status));
    if (!converted) {
        logError(LOG_LOCATION, convertToText
                                   + QStringLiteral("QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation() failed."));
        return false;
    }
    lab = converted.get();
    return true;
}

// The argument is input as well as output: its colour space selects the kind of density to
// compute. The same spectrum therefore yields Status T or Status A values depending on what the
// caller passes in.
bool SpectralColorValue::convertTo(DensityColorValue& density) const
{
    const DensityDefinition* kind = densityDefinitionOf(density.colorSpace());
    if (!kind) {
        logError(LOG_LOCATION, convertToText + QStringLiteral("Invalid density color space"));
        return false;
    }
    const EngineDefinition definition(kind->create());
    if (!definition) {
        logError(LOG_LOCATION, convertToText + QLatin1String(kind->name) + QStringLiteral("() failed."));
        return false;
    }
    const EngineColor color(createStandardColor());
    if (!color)
        return false;
    KZRStatus status = KZR_SUCCESS;
    // No light source and adaptation 0 are passed here, in contrast to the Lab conversion for a
    // given lighting.
    const EngineColor converted(convertOneColor(color.get(), definition.get(), nullptr, 0, status));
    if (!converted) {
        logError(LOG_LOCATION, convertToText + QStringLiteral("QuvConvertColorsWithColorSpaceDefinition() failed."));
        return false;
    }
    density = converted.get();
    return true;
}

bool SpectralColorValue::convertToSrgb(RgbColorValue& rgb)
{
    const EngineColor color(createStandardColor());
    const EngineDefinition srgb(QuvCreate_sRGB_ColorSpaceDefinition());
    // Either handle may be missing; the error code set here skips the conversion and shows up in
    // the log message.
    KZRStatus status = color && srgb ? KZR_SUCCESS : KZR_INVALID_HANDLE;
    const EngineColor converted(status == KZR_SUCCESS
                                    ? QuvConvertColorWithColorSpaceDefinition(color.get(), srgb.get(), &status)
                                    : nullptr);
    if (!converted || status != KZR_SUCCESS) {
        logError(LOG_LOCATION,
                 QStringLiteral("SpectralColorValue::convertTo(sRGB): QuvConvertSpectralToSrgb() failed. Error=%1.")
                     .arg(status));
        return false;
    }
    rgb = converted.get();
    return true;
}

// Chooses the path by display method: 0 goes through Lab and the display profile, the emissive
// methods through absolute XYZ. The output is written in every case, so a caller that has to tell
// a real white from a failure needs the return value.
bool SpectralColorValue::setDisplayRGB(int display, QColor& colour)
{
    bool converted = false;
    if (m_displayMethod == 0) {
        converted = convertToDisplayRGB(display, colour);
    } else if (isEmissive()) {
        // Shown as the display's own XYZ readings are: against its white.
        XYZColorValue xyz;
        // The short circuit keeps an unfilled XYZ value from being turned into a screen colour.
        converted = convertEmissiveTo(xyz) && xyz.setDisplayRGB(display, colour);
    } else {
        logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::setDisplayRGB(): unsupported method."));
    }
    // A screen never keeps a stale colour for a spectrum.
    if (!converted)
        colour = QColor(255, 255, 255, 255);
    return converted;
}

// A default Lab value supplies the illuminant and observer, so the spectrum is converted for the
// very white that Lab value starts with, and its displayRGB() then does the display step.
bool SpectralColorValue::convertToDisplayRGB(int display, QColor& colour)
{
    LabColorValue lab;
    if (!convertTo(lab, lab.illuminant(), lab.observer()))
        return false;
    colour = lab.displayRGB(display);
    return true;
}

bool SpectralColorValue::convertToSRGB(QColor& colour)
{
    const EngineDefinition srgb(QuvCreate_sRGB_ColorSpaceDefinition());
    KZRStatus status = KZR_SUCCESS;
    EngineColor converted;
    // Emitted light is converted straight to sRGB. The other branch passes D65 as light source
    // together with a chromatic adaptation, as a reflectance has no light of its own.
    if (m_displayMethod == 1 || m_displayMethod == 2) {
        converted = EngineColor(QuvConvertColorWithColorSpaceDefinition(quvUpdate(), srgb.get(), &status));
        if (!converted || status != KZR_SUCCESS) {
            logError(LOG_LOCATION, QStringLiteral("spectral to sRGB convert failed."));
            return false;
        }
    } else {
        const EngineIlluminant d65(QuvIlluminantCreateForStandard(kQuvIlluminant_D65, &status));
        // convertOneColor() takes the status by reference, so the message below reports the
        // engine's code.
        converted = EngineColor(convertOneColor(quvUpdate(), srgb.get(), d65.get(), chromaticAdaptationFromIndex(0), status));
        if (!converted) {
            logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::convertToSRGB(); Error calling "
                                                  "QuvConvertColorsWithColorSpaceDefinitionAndChromaticAdaptation(). "
                                                  "ErrorCode [%1]")
                                       .arg(status));
            return false;
        }
    }
    // Reading the result through RgbColorValue gives channels on the 0-255 scale. The clamp in
    // channel() is needed because setRgb() accepts only 0 to 255, and a colour outside the sRGB
    // gamut could exceed that.
    RgbColorValue rgb;
    rgb = converted.get();
    colour.setRgb(channel(rgb.R()), channel(rgb.G()), channel(rgb.B()), 255);
    return true;
}

// Passes the bands as stored, without windowing to the standard range. The return value alone does
// not show a failure; only the log does.
double SpectralColorValue::lux()
{
    KZRStatus status = KZR_SUCCESS;
    const double value = QuvGetLUXFromEmissiveSpectral31Or36(coordinates().constData(), 1, coordinates().size(), &status);
    if (status != KZR_SUCCESS)
        logError(LOG_LOCATION,
                 QStringLiteral("SpectralColorValue::lux. Failed to convert spectral to LUX. ErrorCode [%1]").arg(status));
    return value;
}

bool SpectralColorValue::colorTemperature(double& cct)
{
    KZRStatus status = KZR_SUCCESS;
    // Written before the status is checked, so after a false return cct no longer holds the
    // caller's earlier value and should not be used.
    cct = QuvGetColorTempFromSpectralEmissive(quvUpdate(), &status);
    if (status != KZR_SUCCESS) {
        logError(LOG_LOCATION, QStringLiteral("SpectralColorValue::colorTemperature. Failed to convert spectral to "
                                              "colorTemperature. ErrorCode [%1]")
                                   .arg(status));
        return false;
    }
    return true;
}

// Takes the measured white as an engine colour beside the spectrum and leaves the matrix and the
// Lab result to displayMeasurementToD50(). A band count other than 31 or 36 is logged but does not
// end the call; the return value is that function's verdict.
bool SpectralColorValue::convertToD50(LabColorValue& lab, XYZColorValue& white, QVector<double>& matrix)
{
    const int count = coordinates().size();
    if (count != 31 && count != standardBandCount)
        logError(LOG_LOCATION, QStringLiteral("This spectral has %1 coordinates. Conversion to Lab D50 is only "
                                              "supported for emissive spectrals of 31 or 36 coordinates.")
                                   .arg(count));
    return displayMeasurementToD50(quvUpdate(), white.quvUpdate(), matrix, lab);
}

// Treats the spectrum as emitted light whatever its display method is. The flag goes on a
// temporary engine colour, so the spectrum itself stays unmarked. A failed engine conversion is
// not logged here, so callers have to act on the return value.
bool SpectralColorValue::convertEmissiveTo(XYZColorValue& xyz)
{
    const EngineColor color(createStandardColor());
    if (!color)
        return false;
    KZRStatus status = KZR_SUCCESS;
    // Has to come before the conversion, which reads the colour with this flag; if setting it
    // fails, no conversion is tried.
    QuvColorSetEmmisive(color.get(), 1, &status);
    const EngineDefinition definition(QuvCreateD502degXYZColorSpaceDefinition());
    const EngineColor converted(status == KZR_SUCCESS && definition
                                    ? QuvConvertColorWithColorSpaceDefinition(color.get(), definition.get(), &status)
                                    : nullptr);
    if (!converted || status != KZR_SUCCESS)
        return false;
    xyz = converted.get();
    return true;
}

}
