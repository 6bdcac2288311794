#pragma once

#include "LatticeFit.h"
#include "ScannerModel.h"
#include "ScannerProfileTypes.h"

#include <array>
#include <vector>

namespace Quartzel::ScannerProfile {

// Fits the scanner model to the patches in three steps: channel curves from
// the neutral patches; a 3x3 matrix from linear RGB to XYZ by least squares,
// then matrix and curves together on the L*a*b* error of all patches (the
// "initial model"), the curves with or without a toe as cross-validation
// picks; a lattice that starts from the initial model and takes up what it
// leaves, by penalised least squares (the printer builder's lattice fit), its
// smoothing chosen by cross-validation so that it follows the data, not their
// noise. A patch with a channel at either end of the scanner's range says
// only that its value lies beyond, so it shapes neither the curves, the
// matrix nor the lattice (unless too few patches are left).
class ScannerModelFitter {
public:
    ScannerModelFitter(const std::vector<ScanPatch>& patches, const std::vector<size_t>& neutrals);

    // The model; fills the initial model's errors and the curves' gamma.
    ScannerModel fit(ScanStatistics& statistics) const;

private:
    using Matrix = std::array<double, 9>;

    std::vector<Vec3> linearOf(const ChannelCurves& curves) const;
    Matrix leastSquaresMatrix(const std::vector<Vec3>& linear) const;
    static std::array<ChannelCurves::Shape, 3> shapesOf(const std::vector<double>& parameters,
        const ChannelCurves& curves);
    double residuals(const std::vector<double>& parameters, const ChannelCurves& curves,
        const std::vector<size_t>& subset, std::vector<double>& out, std::vector<double>* jacobian) const;
    std::vector<double> fitted(std::vector<double> parameters, const std::vector<size_t>& free,
        const ChannelCurves& curves, const std::vector<size_t>& subset) const;
    void refine(ChannelCurves& curves, Matrix& matrix) const;
    double crossValidatedSmoothing(const PrinterProfile::FitSamples& samples) const;
    std::vector<Vec3> latticeCorrection(const PrinterProfile::FitSamples& samples, double smoothing,
        const PrinterProfile::LatticeGeometry& geometry) const;

    const std::vector<ScanPatch>& m_patches;
    std::vector<size_t> m_neutrals;
    std::vector<size_t> m_measured; // the patches that shape the model
    std::vector<double> m_weights; // neutrals count more
};

}
