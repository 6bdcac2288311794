/*
 * Turns measurements of a panel's cells into per-channel factors that bring its cells to a common
 * white. A run starts with fromReference(), gains cells through withCell() and may be given the
 * pipeline matrix before or after them; each step returns a changed copy. UniformityModel::build()
 * then expresses the cell whites in channel amounts, compares them with the target white and
 * scales down to the weakest channel found. factorsAt() interpolates the result over the panel.
 * Input that cannot be used ends a step with a thrown Refusal, leaving earlier values as they
 * were.
 */
#include "UniformityModel.h"

#include "Colorimetry/Illuminant.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayUniformity {

namespace {

// Drives may be fractional: 254.5 and above counts as full, 0.5 and below as none, so 254 is
// neither.
constexpr double FullDrive = 254.5;
constexpr double NoDrive = 0.5;
// The duplicate check, the grid lines and the lookup share this tolerance. With different ones a
// cell could pass as new and still fall on another cell's place in the grid.
constexpr double PositionTolerance = 1e-6;

[[noreturn]] void refuse(Status status, const std::string& reason)
{
    throw Refusal{status, reason};
}

bool on(double drive) { return drive >= FullDrive; }
bool off(double drive) { return drive <= NoDrive; }

void checkMeasured(const Triple& xyz)
{
    if (!Colorimetry::isFinite(xyz))
        refuse(StatusBadValue, "a measured colour is not a number");
}

Triple minus(const Triple& a, const Triple& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Matrix3 fromColumns(const Triple& red, const Triple& green, const Triple& blue)
{
    Matrix3 m;
    for (int row = 0; row < 3; ++row) {
        m.m[size_t(3 * row)] = red[size_t(row)];
        m.m[size_t(3 * row + 1)] = green[size_t(row)];
        m.m[size_t(3 * row + 2)] = blue[size_t(row)];
    }
    return m;
}

// The distinct values of a list, sorted, those closer than the tolerance taken as one.
std::vector<double> centresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::vector<double> centres;
    for (double value : values)
        if (centres.empty() || value - centres.back() > PositionTolerance)
            centres.push_back(value);
    return centres;
}

// Returns the size of the list when nothing matches. build() looks up the very values the centres
// were made from, so there a match exists.
size_t indexOf(const std::vector<double>& centres, double value)
{
    for (size_t i = 0; i < centres.size(); ++i)
        if (std::fabs(centres[i] - value) <= PositionTolerance)
            return i;
    return centres.size();
}

// The segment of a position among sorted centres and its weight there; outside
// the centres the outermost segment, with a weight below 0 or above 1.
void locate(const std::vector<double>& centres, double position, size_t& segment, double& weight)
{
    segment = 0;
    weight = 0.0;
    if (centres.size() < 2)
        return;
    // Stops at the last segment, so positions past the end keep it. With centres 1/6, 1/2 and 5/6,
    // position 0 gives segment 0 and weight -0.5, position 1 gives segment 1 and weight 1.5. A
    // position on a centre ends the segment before it, with weight 1.
    while (segment + 2 < centres.size() && position > centres[segment + 1])
        ++segment;
    weight = (position - centres[segment]) / (centres[segment + 1] - centres[segment]);
}

}

// Sorts the patches by drive into five kinds and averages each kind. Greys, partial ramps and
// mixtures match no kind and are passed over, but their colours must still be finite.
UniformityMeasurements UniformityMeasurements::fromReference(const std::vector<Patch>& patches, bool middleCellWhite)
{
    // Averages of black, red, green, blue and white.
    Triple sums[5] = {};
    int counts[5] = {};
    for (const Patch& patch : patches) {
        checkMeasured(patch.xyz);
        const Triple& d = patch.rgb;
        int kind = -1;
        if (off(d[0]) && off(d[1]) && off(d[2]))
            kind = 0;
        else if (on(d[0]) && on(d[1]) && on(d[2]))
            kind = 4;
        else
            for (int c = 0; c < 3; ++c)
                if (on(d[size_t(c)]) && off(d[size_t((c + 1) % 3)]) && off(d[size_t((c + 2) % 3)]))
                    kind = c + 1;
        if (kind < 0)
            continue;
        for (int i = 0; i < 3; ++i)
            sums[kind][size_t(i)] += patch.xyz[size_t(i)];
        ++counts[kind];
    }
    if (counts[4] == 0 && !middleCellWhite)
        refuse(StatusMissingWhite, "the reference patches hold no white");
    for (int kind = 1; kind <= 3; ++kind)
        if (counts[kind] == 0)
            refuse(StatusInvalidData, "the reference patches lack a primary at full drive");
    // A kind without patches keeps a mean of zero, so a missing black takes nothing off the other
    // colours.
    Triple means[5] = {};
    for (int kind = 0; kind < 5; ++kind)
        for (int i = 0; i < 3 && counts[kind] > 0; ++i)
            means[kind][size_t(i)] = sums[kind][size_t(i)] / counts[kind];
    UniformityMeasurements result;
    result.m_black = means[0];
    result.m_white = means[4];
    result.m_ownWhite = counts[4] > 0;
    if (result.m_ownWhite && !(minus(result.m_white, result.m_black)[1] > 0.0))
        refuse(StatusBadValue, "the reference white is not brighter than black");
    result.m_shown = fromColumns(minus(means[1], means[0]), minus(means[2], means[0]), minus(means[3], means[0]));
    // The inverse is only a test here: dependent primaries are refused at the start of the run and
    // not after the cells were measured.
    Matrix3 inverse;
    if (!result.m_shown.inverse(inverse))
        refuse(StatusSingular, "the reference primaries are not independent");
    result.m_native = result.m_shown;
    return result;
}

UniformityMeasurements UniformityMeasurements::withCell(const std::vector<Patch>& patches, double row, double column) const
{
    // Written as a negated range so that a centre that is not a number is refused too.
    if (!(row >= 0.0 && row <= 1.0 && column >= 0.0 && column <= 1.0))
        refuse(StatusOutOfRange, "a cell centre lies outside the panel");
    for (const Cell& cell : m_cells)
        if (std::fabs(cell.row - row) <= PositionTolerance && std::fabs(cell.column - column) <= PositionTolerance)
            refuse(StatusDuplicate, "the cell was measured already");
    const Patch* white = nullptr;
    for (const Patch& patch : patches) {
        checkMeasured(patch.xyz);
        const Triple& d = patch.rgb;
        // The three drives must be exactly equal, but need not be full. Of several neutral patches
        // the one with the highest drive wins, and the first of equals.
        const bool neutral = d[0] == d[1] && d[1] == d[2] && d[0] > NoDrive;
        if (neutral && (!white || d[0] > white->rgb[0]))
            white = &patch;
    }
    if (!white)
        refuse(StatusMissingWhite, "the cell holds no white");
    if (!(white->xyz[1] > 0.0))
        refuse(StatusBadValue, "the cell's white has no luminance");
    UniformityMeasurements result = *this;
    result.m_cells.push_back({row, column, white->xyz});
    return result;
}

// Without a white of its own the run looks for the middle among the cells measured so far, so the
// answer can change while cells are still being added. Of three row centres the second is taken,
// of four the third.
Triple UniformityMeasurements::referenceWhite() const
{
    if (m_ownWhite)
        return m_white;
    std::vector<double> rows, columns;
    for (const Cell& cell : m_cells) {
        rows.push_back(cell.row);
        columns.push_back(cell.column);
    }
    const std::vector<double> rowCentres = centresOf(rows);
    const std::vector<double> columnCentres = centresOf(columns);
    if (!rowCentres.empty() && !columnCentres.empty()) {
        const double row = rowCentres[rowCentres.size() / 2];
        const double column = columnCentres[columnCentres.size() / 2];
        for (const Cell& cell : m_cells) {
            if (std::fabs(cell.row - row) <= PositionTolerance && std::fabs(cell.column - column) <= PositionTolerance) {
                if (!(minus(cell.white, m_black)[1] > 0.0))
                    refuse(StatusBadValue, "the reference white is not brighter than black");
                return cell.white;
            }
        }
    }
    refuse(StatusMissingWhite, "the middle cell was not measured");
}

// Starts from the primaries as shown, so a second call replaces the first matrix instead of adding
// to it. The cells keep their measured XYZ, which is why the matrix may come before or after them.
UniformityMeasurements UniformityMeasurements::withPipelineMatrix(const Matrix3& matrix) const
{
    Matrix3 inverse;
    if (!matrix.inverse(inverse))
        refuse(StatusSingular, "the pipeline matrix is singular");
    UniformityMeasurements result = *this;
    // Shown primaries are the native ones through the matrix: shown = native * M.
    result.m_native = m_shown * inverse;
    return result;
}

// Amounts and target both go through the inverse native matrix, so their ratio is a channel's
// efficiency. A keep of 1 or more, or not above 0, leaves the smallest ratio as found.
UniformityModel UniformityModel::build(const UniformityMeasurements& measurements, const WhiteTarget& white, double keep)
{
    const std::vector<Cell>& cells = measurements.cells();
    if (cells.empty())
        refuse(StatusNotReady, "no cell was measured");
    Matrix3 toChannels;
    if (!measurements.nativeMatrix().inverse(toChannels))
        refuse(StatusSingular, "the native primaries are not independent");
    // A chosen chromaticity becomes XYZ with Y = 1: 0.3127, 0.3290 gives about 0.950, 1, 1.089.
    Triple target = white.keepReference ? minus(measurements.referenceWhite(), measurements.black())
                                        : Triple{white.chromaticity[0] / white.chromaticity[1], 1.0,
                                                 (1.0 - white.chromaticity[0] - white.chromaticity[1]) / white.chromaticity[1]};
    target = toChannels.apply(target);
    // The target is divided by below. An amount of zero or less means the white cannot be mixed
    // from the three primaries.
    for (double channel : target)
        if (!(channel > 0.0))
            refuse(StatusInvalidData, "the white lies outside the panel's primaries");

    UniformityModel model;
    std::vector<double> rows, columns;
    for (const Cell& cell : cells) {
        rows.push_back(cell.row);
        columns.push_back(cell.column);
    }
    model.m_rows = centresOf(rows);
    model.m_columns = centresOf(columns);
    // withCell() refuses duplicates, so equal counts mean that each crossing of a row and a column
    // holds one cell. Three cells on two rows and two columns fail with 3 against 4.
    if (cells.size() != model.m_rows.size() * model.m_columns.size())
        refuse(StatusInvalidData, "the cells do not form a full grid");

    // Channel amounts of each cell's white over the target's.
    std::vector<Triple> ratios(cells.size());
    std::vector<Triple> amounts(cells.size());
    double smallest = HUGE_VAL;
    for (const Cell& cell : cells) {
        // Cells may have been measured in any order; here they are placed row by row, the order
        // factorsAt() reads.
        const size_t index = indexOf(model.m_rows, cell.row) * model.m_columns.size() + indexOf(model.m_columns, cell.column);
        amounts[index] = toChannels.apply(minus(cell.white, measurements.black()));
        for (size_t c = 0; c < 3; ++c) {
            if (!(amounts[index][c] > 0.0))
                refuse(StatusInvalidData, "a cell's white lacks a channel");
            ratios[index][c] = amounts[index][c] / target[c];
            smallest = std::min(smallest, ratios[index][c]);
        }
    }
    // Every cell is corrected to smallest times the reference white.
    if (keep > 0.0 && keep < 1.0)
        smallest = std::min(smallest, keep);
    model.m_factors.resize(cells.size());
    double scaleSum = 0.0;
    const Matrix3& native = measurements.nativeMatrix();
    for (size_t i = 0; i < cells.size(); ++i) {
        Triple corrected{};
        for (size_t c = 0; c < 3; ++c) {
            // Ratios of 0.9 and 1 with 0.9 the smallest give factors of 1 and 0.9: the weakest
            // channel stays full and the others come down to it.
            model.m_factors[i][c] = std::min(1.0, smallest / ratios[i][c]);
            corrected[c] = amounts[i][c] * model.m_factors[i][c];
        }
        // Both luminances are free of black, since the amounts were taken after removing it.
        scaleSum += native.apply(corrected)[1] / native.apply(amounts[i])[1];
    }
    model.m_luminanceScale = scaleSum / double(cells.size());
    return model;
}

Triple UniformityModel::factorsAt(double row, double column) const
{
    size_t r = 0, c = 0;
    double wr = 0.0, wc = 0.0;
    locate(m_rows, row, r, wr);
    locate(m_columns, column, c, wc);
    const size_t columns = m_columns.size();
    // With a single row or column both ends of the segment are the same cell, which keeps the
    // index within the factors.
    const size_t r1 = m_rows.size() > 1 ? r + 1 : r;
    const size_t c1 = columns > 1 ? c + 1 : c;
    Triple result{};
    for (size_t k = 0; k < 3; ++k) {
        const double top = (1.0 - wc) * m_factors[r * columns + c][k] + wc * m_factors[r * columns + c1][k];
        const double bottom = (1.0 - wc) * m_factors[r1 * columns + c][k] + wc * m_factors[r1 * columns + c1][k];
        // Weights outside 0-1 carry the edge slope on, so the result can leave the range a factor
        // may have.
        result[k] = std::clamp((1.0 - wr) * top + wr * bottom, 0.0, 1.0);
    }
    return result;
}

// The range is tested first, so other codes do not reach the colorimetry library.
Pair standardWhite(int illuminant)
{
    Colorimetry::Illuminant light;
    Triple white{};
    if (illuminant < 1 || illuminant > 4 || Colorimetry::Illuminant::createStandard(illuminant, light) != Colorimetry::Success
        || light.whitePoint(Colorimetry::Observer::TwoDegree, white) != Colorimetry::Success)
        refuse(StatusOutOfRange, "no such standard illuminant");
    const double sum = white[0] + white[1] + white[2];
    return {white[0] / sum, white[1] / sum};
}

}
