#pragma once

#include "Colorimetry/Matrix3.h"

#include <memory>
#include <string>
#include <vector>

// A panel's uniformity correction. The reference cell's black, red, green,
// blue and white give the native channel matrix N; each cell's white gives
// its channel efficiencies a = N⁻¹(W − K) relative to a target mix t (the
// reference white's, or that of a chosen white). Factors f = s·t/a with s the
// smallest a/t over all cells and channels (or less, see build), so no factor
// exceeds 1; between
// cell centres they are bilinear, beyond them linearly extrapolated, and
// clamped to [0, 1].
namespace Quartzel::DisplayUniformity {

using Colorimetry::Matrix3;
using Colorimetry::Pair;
using Colorimetry::Triple;

// Statuses the correction refuses with (the engine's status numbers).
enum Status : int {
    StatusNotReady = 33,
    StatusBadValue = 46,
    StatusOutOfRange = 48,
    StatusSingular = 65,
    StatusInvalidData = 79,
    StatusDuplicate = 90,
    StatusMissingWhite = 129,
};

// Thrown to end a step with a status.
struct Refusal {
    Status status;
    std::string reason;
};

// One measured colour: the 8-bit RGB shown and the XYZ measured.
struct Patch {
    Triple rgb{};
    Triple xyz{};
};

// One measured cell: its centre (0-1 down and across) and its white.
struct Cell {
    double row = 0.0;
    double column = 0.0;
    Triple white{};
};

// What one uniformity run measured. Each change makes a new value, so a
// snapshot handed to readers stays as it was.
class UniformityMeasurements {
public:
    // Starts a run from the reference patches: red, green and blue at full
    // drive are needed, black is subtracted when present. The white is the
    // patches' own or, without one and when allowed, that of the grid's
    // middle cell (row and column count halved, rounded down), measured later
    // with the cells.
    static UniformityMeasurements fromReference(const std::vector<Patch>& patches, bool middleCellWhite = false);

    // The same run with one more cell: its white (or brightest grey) at a centre in [0, 1].
    UniformityMeasurements withCell(const std::vector<Patch>& patches, double row, double column) const;
    // The matrix the panel's channels were driven through when the patches
    // were shown (a calibration's); identity by default.
    UniformityMeasurements withPipelineMatrix(const Matrix3& matrix) const;

    const Matrix3& nativeMatrix() const { return m_native; }
    const Triple& black() const { return m_black; }
    // The reference patches' own white; without one the middle cell's (StatusMissingWhite while it was not measured).
    Triple referenceWhite() const;
    bool hasOwnWhite() const { return m_ownWhite; }
    const std::vector<Cell>& cells() const { return m_cells; }

private:
    UniformityMeasurements() = default;

    Matrix3 m_shown{};  // columns: red, green, blue as measured, black removed
    Matrix3 m_native{}; // the same through the inverse of the pipeline matrix
    Triple m_black{};
    Triple m_white{};
    bool m_ownWhite = false;
    std::vector<Cell> m_cells;
};

// The white the corrected panel shows everywhere: the reference white's, or a chosen chromaticity.
struct WhiteTarget {
    bool keepReference = true;
    Pair chromaticity{0.3127, 0.3290};
};

class UniformityModel {
public:
    // Refuses (StatusNotReady without cells, StatusInvalidData when the cells
    // do not form a full grid or a channel is not positive, StatusSingular).
    // keep (0-1]: the most of the reference white the correction leaves, the
    // headroom a calibration gave the backlight for it; s is taken down to it.
    static UniformityModel build(const UniformityMeasurements& measurements, const WhiteTarget& white,
                                 double keep = 1.0);

    // The factors at a panel position (row down, column across, 0-1).
    Triple factorsAt(double row, double column) const;
    // Luminance of the corrected white over the measured one, averaged over the cells.
    double luminanceScale() const { return m_luminanceScale; }
    // The factors at the cell centres, row by row.
    const std::vector<Triple>& cellFactors() const { return m_factors; }
    const std::vector<double>& rowCentres() const { return m_rows; }
    const std::vector<double>& columnCentres() const { return m_columns; }

private:
    UniformityModel() = default;

    std::vector<double> m_rows;
    std::vector<double> m_columns;
    std::vector<Triple> m_factors;
    double m_luminanceScale = 1.0;
};

// Chromaticity of a standard illuminant by the engine's code (1 D50, 2 D55, 3 D65, 4 D75).
Pair standardWhite(int illuminant);

}
