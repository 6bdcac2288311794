#pragma once

#include "ScannerModel.h"
#include "ScannerProfileTypes.h"

#include <array>
#include <vector>

namespace Quartzel::ScannerProfile {

// Fits the scanner model to the patches in three steps: channel curves from
// the neutral patches; a 3x3 matrix from linear RGB to XYZ, by least squares
// and then refined on the L*a*b* error (the "initial model"); a lattice that
// starts from the initial model and takes up what it leaves, by penalised
// least squares (the printer builder's lattice fit).
class ScannerModelFitter {
public:
    // Weight of the lattice's curvature against its squared error.
    static constexpr double defaultSmoothing = 5e-5;

    ScannerModelFitter(const std::vector<ScanPatch>& patches, const std::vector<size_t>& neutrals,
        double smoothing = defaultSmoothing);

    // The model; fills the initial model's errors and the curves' gamma.
    ScannerModel fit(ScanStatistics& statistics) const;

private:
    using Matrix = std::array<double, 9>;

    std::vector<Vec3> linearOf(const ChannelCurves& curves) const;
    Matrix leastSquaresMatrix(const std::vector<Vec3>& linear) const;
    Matrix refinedMatrix(Matrix matrix, const std::vector<Vec3>& linear) const;
    double labError(const Matrix& matrix, const std::vector<Vec3>& linear, std::vector<double>* residuals) const;

    const std::vector<ScanPatch>& m_patches;
    std::vector<size_t> m_neutrals;
    double m_smoothing;
};

}
