#pragma once

#include "BlackGeneration.h"
#include "HeldColorList.h"
#include "ProfileParams.h"

#include <array>
#include <optional>

namespace Quartzel {

// A colour the link keeps pure (an ink, or a secondary) and how far.
struct PreservedColor {
    double toneRange = 0.0;  // percent
    double colorRange = 0.0; // percent
    int solidMapping = 0;
};

// Chart data of one side of the link: device targets and their measurements.
struct LinkChartData {
    HeldColorList targets;
    HeldColorList measured;
};

// The engine's device-link parameters. Creation takes the output (the
// destination profile's) colour space first, then the input's. The "target"
// setters describe the link's input side (the source profile: its chart data,
// smoothing and perceptual settings) and the "source" setters its output side. Fields are public for the readers
// and writers of stored parameters; the set... operations check their values
// and throw Quartzel::Failure.
struct LinkProfileParams final : ProfileParams {
    static constexpr ObjectKind Kind = ObjectKind::LinkParams;
    static constexpr int ComponentCount = 7; // COMPONENT_CYAN ... COMPONENT_BLUE
    // Both spaces must be printer spaces (RGB, CMYK, CMYK+1 to +4).
    static RefPtr<LinkProfileParams> create(QuvColorSpace destination, QuvColorSpace source);

    QuvColorSpace destinationColorSpace; // output
    QuvColorSpace sourceColorSpace;      // input
    int gamutMapping = 0; // 0-3
    double targetPerceptualSaturation = 50.0; // 0-100
    double targetPerceptualContrast = 50.0;
    double sourcePerceptualSaturation = 50.0;
    double sourcePerceptualContrast = 50.0;
    std::optional<double> inkLimit; // total ink, percent
    std::array<std::optional<PreservedColor>, ComponentCount> preservedColors; // by component code
    double sourceSmoothing = 0.0; // 0-100
    double targetSmoothing = 0.0;
    int tableDimensions = 33; // grid points per input channel
    int linkType = kQuvLinkType_BlackGenParameters;
    BlackGenerationPtr blackGeneration; // null when none
    LinkChartData sourceData; // output side
    LinkChartData targetData; // input side

    void setGamutMapping(int mapping);
    // Perceptual values and smoothing: 0-100.
    static void setPercentValue(double& field, double value);
    void setInkLimit(double totalInk);
    void setPreservedColor(int component, double toneRange, double colorRange, int solidMapping);
    void setTableDimensions(int gridPoints);
    void setLinkType(int type);
    // Deep copies; targets and measurements pair up one to one.
    static void setChartData(LinkChartData& side, const std::vector<Color*>& targets,
                             const std::vector<Color*>& measured);

private:
    LinkProfileParams(QuvColorSpace destination, QuvColorSpace source)
        : ProfileParams(Kind), destinationColorSpace(destination), sourceColorSpace(source)
    {
    }
};

}
