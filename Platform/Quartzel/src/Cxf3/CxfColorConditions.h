#pragma once

#include <optional>
#include <string>

// A CxF3 ColorSpecification: how the colour values that name it were measured
// (measurement type, geometry, wavelength range, device and its illumination
// and filter, calibration standard). A measurement record of the engine is the
// ColorSpecification whose id is the measurement id. Fields left empty are
// derived from the values when the document is written.
namespace Quartzel::Cxf3 {

enum class MeasurementKind {
    Derived, // from the values: emissive or reflective
    Reflective,
    Transmittance,
    TotalTransmittance,
    Emissive,
    Custom,
};

struct Geometry {
    // Element of GeometryChoice: "SingleAngle", "SphereGeometry", "EmissiveMode",
    // "UnknownGeometry"; empty when derived.
    std::string element;
    std::string text; // content of the last three
    std::string configuration = "Annular";
    double illuminationAngle = 45.0;
    double measurementAngle = 0.0;
};

struct WavelengthRange {
    int start = 380;
    int increment = 10;
};

struct TristimulusSpec {
    std::string illuminant = "D50";
    std::string observer = "2_Degree";
    std::string method = "unknown";
};

struct ColorSpecification {
    std::string id;
    MeasurementKind kind = MeasurementKind::Derived;
    Geometry geometry;
    std::optional<WavelengthRange> wavelengthRange;
    // A WavelengthRange read that is no whole number of nanometres (or out of
    // range), as the document states it; its spectra are not read.
    std::string unusableWavelengthRange;
    std::string luminanceUnits;
    std::string calibrationStandard;
    std::string manufacturer;
    std::string model;
    std::string serialNumber;
    // Enumeration texts of the CxF3 Device element; empty when not known.
    std::string deviceClass;
    std::string deviceFilter;
    std::string deviceIllumination;
    std::optional<TristimulusSpec> tristimulus;
};

// Engine codes of the measurement record calls and their CxF3 texts.
// Illumination: 0 M0, 1 M1, 2 M2, 3 M3, 4 Flash, 5 LED, 6 Ambient, 7 Custom.
std::string illuminationText(int code);
std::optional<int> illuminationCode(const std::string& text);
// Filter: 1 none (M0), 2 UV excluded (M2), 3 partial, 4 custom, 5 UV D65 (M1).
std::string filterText(int code);
std::optional<int> filterCode(const std::string& text);
// Device class: 0 other, 1 spot, 2 scanning.
std::string deviceClassText(int code);
// Measurement type: 1 reflective, 2 transmittance, 3 total transmittance,
// 4 emissive, 5 custom; 0 derived from the values.
std::optional<MeasurementKind> measurementKindOfCode(int code);

// MeasurementType text of a kind for spectral or colorimetric values, and back.
std::string measurementTypeText(MeasurementKind kind, bool spectral);
MeasurementKind measurementKindOfText(const std::string& text);

}
