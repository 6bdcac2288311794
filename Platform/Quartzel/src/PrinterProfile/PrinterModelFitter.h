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
// fit runs on the shaped lattice, coarse to fine. An RGB printer's driver
// may separate into its inks by rules that change where two channels are
// equal (black from the least of the colour inks: its greys lie on a crease
// of its colours); when the fit misses the chart's greys by more than its
// other patches, it is fitted again bending across those planes (LatticeFit)
// on one shaping curve for all channels.
class PrinterModelFitter {
public:
    using CancelCheck = std::function<bool()>;
    using ProgressReport = std::function<void(double fraction)>;

    PrinterModelFitter(const FitSamples& deviceSamples, const ModelFitSettings& settings);

    std::optional<PrinterModel> fit(const CancelCheck& cancelled, const ProgressReport& progress) const;

private:
    std::optional<std::vector<Vec3>> fitCoarseToFine(const FitSamples& samples, int finalPoints, bool bend,
        const CancelCheck& cancelled) const;
    std::vector<std::vector<double>> densitiesFrom(const PrinterModel& preliminary) const;
    std::vector<ChannelShaping> shapingOf(const std::vector<std::vector<double>>& densities) const;
    bool missesTheGreys(const PrinterModel& model) const;
    FitSamples shapedSamples(const std::vector<ChannelShaping>& shaping) const;

    const FitSamples& m_samples;
    ModelFitSettings m_settings;
};

}
