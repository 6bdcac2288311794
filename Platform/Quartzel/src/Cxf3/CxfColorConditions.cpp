/*
 * Translates between the engine's integer codes, CxF3 enumeration texts and MeasurementKind.
 * Illumination, filter and device class share lookup helpers over tables whose index is the code,
 * while measurement types use explicit branches because their text also depends on whether the
 * values are spectral. Unknown input gives an empty string or no value, except that an unknown
 * measurement text becomes Derived.
 */
#include "CxfColorConditions.h"

#include <array>

namespace Quartzel::Cxf3 {
namespace {

// The code is checked as an int before the cast, since -1 would turn into a huge index. Null
// entries give an empty string, as for filter code 0.
template <size_t N>
std::string textAt(const std::array<const char*, N>& texts, int code)
{
    return code >= 0 && code < static_cast<int>(N) && texts[size_t(code)] ? texts[size_t(code)] : std::string();
}

// Null entries are skipped because comparing a string with a null pointer is undefined.
// "Filter_Custom" gives 4.
template <size_t N>
std::optional<int> codeOf(const std::array<const char*, N>& texts, const std::string& text)
{
    for (size_t i = 0; i < N; ++i) {
        if (texts[i] && text == texts[i])
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// The position is the engine code, so reordering entries changes the meaning of existing codes.
const std::array<const char*, 8> IlluminationTexts = {
    "M0_Incandescent", "M1_Daylight", "M2_UVExcluded", "M3_Polarized", "Flash", "LED", "Ambient", "Custom"};
const std::array<const char*, 6> FilterTexts = {
    nullptr, "Filter_None", "Filter_UVExcluded", "Filter_Partial", "Filter_Custom", "Filter_UVD65"};
const std::array<const char*, 3> DeviceClassTexts = {"DeviceClass_Other", "DeviceClass_Spot", "DeviceClass_Scanning"};

}

std::string illuminationText(int code)
{
    return textAt(IlluminationTexts, code);
}

std::optional<int> illuminationCode(const std::string& text)
{
    return codeOf(IlluminationTexts, text);
}

std::string filterText(int code)
{
    return textAt(FilterTexts, code);
}

std::optional<int> filterCode(const std::string& text)
{
    return codeOf(FilterTexts, text);
}

std::string deviceClassText(int code)
{
    return textAt(DeviceClassTexts, code);
}

std::optional<MeasurementKind> measurementKindOfCode(int code)
{
    switch (code) {
    case 0:
        return MeasurementKind::Derived;
    case 1:
        return MeasurementKind::Reflective;
    case 2:
        return MeasurementKind::Transmittance;
    case 3:
        return MeasurementKind::TotalTransmittance;
    case 4:
        return MeasurementKind::Emissive;
    case 5:
        return MeasurementKind::Custom;
    default:
        return std::nullopt;
    }
}

// Total transmittance and custom have only a Spectrum_ text, so the flag is ignored for them.
// Derived is written as reflectance and therefore reads back as Reflective.
std::string measurementTypeText(MeasurementKind kind, bool spectral)
{
    const std::string prefix = spectral ? "Spectrum_" : "Colorimetric_";
    switch (kind) {
    case MeasurementKind::Transmittance:
        return prefix + "Transmittance";
    case MeasurementKind::TotalTransmittance:
        return "Spectrum_TotalTransmittance";
    case MeasurementKind::Emissive:
        return prefix + "Emissive";
    case MeasurementKind::Custom:
        return "Spectrum_Custom";
    case MeasurementKind::Derived:
    case MeasurementKind::Reflective:
        break;
    }
    return prefix + "Reflectance";
}

// The spectral or colorimetric half of the text is not returned.
MeasurementKind measurementKindOfText(const std::string& text)
{
    if (text == "Spectrum_Reflectance" || text == "Colorimetric_Reflectance")
        return MeasurementKind::Reflective;
    if (text == "Spectrum_Transmittance" || text == "Colorimetric_Transmittance")
        return MeasurementKind::Transmittance;
    if (text == "Spectrum_TotalTransmittance")
        return MeasurementKind::TotalTransmittance;
    if (text == "Spectrum_Emissive" || text == "Colorimetric_Emissive")
        return MeasurementKind::Emissive;
    if (text == "Spectrum_Custom")
        return MeasurementKind::Custom;
    return MeasurementKind::Derived;
}

}
