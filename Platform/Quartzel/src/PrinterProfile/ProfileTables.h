#pragma once

#include "GamutMapper.h"
#include "InkSeparator.h"
#include "LabTableGrid.h"
#include "PrinterModel.h"

#include <functional>
#include <vector>

namespace Quartzel::PrinterProfile {

// How the colorimetric table stores values beyond the device range: 0 and 1
// at these 16-bit codes, which fall on whole entries of the output curves
// (entries 17 codes apart) that clamp them, so that both stay exact.
constexpr int extendedZeroCode = 16388;
constexpr int extendedOneCode = 49147;
constexpr double colorimetricReach = double(extendedZeroCode) / (extendedOneCode - extendedZeroCode);

// Device values at the nodes of a connection-space lattice: 0-1, or from
// -reach to 1 + reach where the table's output curves clamp them to 0-1.
struct DeviceLattice {
    int channels = 0;
    double reach = 0;
    std::vector<double> values; // node after node, channels each
    std::vector<double> lightnesses; // of the lightness nodes (LabTableGrid), empty when even
};

// Node values of every table of a printer profile.
struct ProfileTables {
    // Device to connection space: media-relative (A2B1) and perceptual
    // (A2B0, A2B2) node colours on the shaped device lattice.
    std::vector<ChannelShaping> shaping;
    int aToBPoints = 0;
    std::vector<Vec3> colorimetricNodes;
    std::vector<Vec3> perceptualNodes;
    // Connection space to device (B2A0, B2A1, B2A2) and the gamut tag.
    int bToAPoints = 0;
    DeviceLattice perceptual;
    DeviceLattice colorimetric;
    DeviceLattice saturation;
    std::vector<double> outOfGamut; // 0 in gamut, up to 1 far outside, on evenly spaced lightness nodes
};

// Fills the tables from the model, its gamut and the separation.
class ProfileTableBuilder {
public:
    using CancelCheck = std::function<bool()>;
    using ProgressReport = std::function<void(double fraction)>;

    ProfileTableBuilder(const PrinterModel& model, const GamutMapper& mapper, const InkSeparator& separator,
        const BuildParameters& parameters);

    // False when cancelled.
    bool build(ProfileTables& tables, const CancelCheck& cancelled, const ProgressReport& progress) const;

private:
    void buildDeviceToPcs(ProfileTables& tables) const;
    std::vector<double> lightnessNodes(int intent, int points) const;
    void separateColorimetric(const Vec3& lab, double* device, const double* start) const;
    static double outOfGamut(double distance);
    void separateRow(int intent, size_t row, const LabTableGrid& grid, ProfileTables& tables) const;
    void gamutRow(size_t row, const LabTableGrid& grid, ProfileTables& tables) const;
    void extrapolate(const Vec3& lab, const Vec3& reached, const Vec3* jacobian, double reach, double* device) const;

    const PrinterModel& m_model;
    const GamutMapper& m_mapper;
    const InkSeparator& m_separator;
    const BuildParameters& m_parameters;
};

int aToBGridPoints(int channels, TableSize size);
int bToAGridPoints(TableSize size);

}
