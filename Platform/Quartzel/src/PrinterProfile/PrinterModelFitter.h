#pragma once

#include "LatticeFit.h"
#include "PrinterModel.h"

#include <functional>
#include <optional>

namespace Quartzel::PrinterProfile {

struct ModelFitSettings {
    int finalPoints = 17;      // lattice points per axis of the model
    int preliminaryPoints = 9; // lattice of the first fit that finds the shaping
    double smoothing = 1e-5;   // weight of the curvature against the squared error
    double twistWeight = 0;    // share of the mixed derivatives in the curvature
    double shapingMix = 0.8;   // 0 = uniform lattice, 1 = lattice following the colour change
};

// Fits a printer model to measured samples (device values 0-1, media-relative
// L*a*b*): a first fit on a uniform lattice finds where the colour changes
// fastest along each channel, which sets the shaping curves; then the final
// fit runs on the shaped lattice, coarse to fine.
class PrinterModelFitter {
public:
    using CancelCheck = std::function<bool()>;
    using ProgressReport = std::function<void(double fraction)>;

    PrinterModelFitter(const FitSamples& deviceSamples, const ModelFitSettings& settings);

    std::optional<PrinterModel> fit(const CancelCheck& cancelled, const ProgressReport& progress) const;

private:
    std::optional<std::vector<Vec3>> fitCoarseToFine(const FitSamples& samples, int finalPoints,
        const CancelCheck& cancelled) const;
    std::vector<ChannelShaping> shapingFrom(const PrinterModel& preliminary) const;
    FitSamples shapedSamples(const std::vector<ChannelShaping>& shaping) const;

    const FitSamples& m_samples;
    ModelFitSettings m_settings;
};

}
