// The relief of the 3-D uniformity view: cell grids, heights, the bicubic
// surface refinement, the surface colours and the colour scale. No drawing.
#include "DisplayUniformityResult3DView.h"

#include "DisplayUniformityResultsModel.h"

#include <algorithm>
#include <cmath>

namespace UniformityRelief {

// The bicubic interpolation matrix on the unit square: coefficients from
// the values, t-, u- and mixed derivatives at the four corners.
const int bicubicMatrix[16][16] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {-3, 3, 0, 0, -2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, -2, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, -3, 3, 0, 0, -2, -1, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 2, -2, 0, 0, 1, 1, 0, 0},
    {-3, 0, 3, 0, 0, 0, 0, 0, -2, 0, -1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, -3, 0, 3, 0, 0, 0, 0, 0, -2, 0, -1, 0},
    {9, -9, -9, 9, 6, 3, -6, -3, 6, -6, 3, -3, 4, 2, 2, 1},
    {-6, 6, 6, -6, -3, -3, 3, 3, -4, 4, -2, 2, -2, -2, -1, -1},
    {2, 0, -2, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 2, 0, -2, 0, 0, 0, 0, 0, 1, 0, 1, 0},
    {-6, 6, 6, -6, -4, -2, 4, 2, -3, 3, -3, 3, -2, -1, -2, -1},
    {4, -4, -4, 4, 2, 2, -2, -2, 2, -2, 2, -2, 1, 1, 1, 1},
};

// The two nodes of the cell holding output index k, and the fraction in it.
void cellOf(int k, int nodes, int subdivisions, int& first, double& fraction)
{
    // With 40 subdivisions each cell spans 41 output steps, so index 50 lies in cell 1 at 9/41.
    const int step = subdivisions + 1;
    const int cell = k / step;
    // The last output index sits on the final node, where no further cell begins. It is counted to
    // the last cell with fraction 1: for 3 nodes and 40 subdivisions, index 82 gives first = 1 and
    // fraction 41/41. This keeps first + 1 a valid node.
    first = cell >= nodes - 1 ? nodes - 2 : cell;
    fraction = double(k - step * first) / step;
}

SurfaceGrid zeros(int rows, int columns)
{
    return SurfaceGrid(rows, QVector<double>(columns, 0.0));
}

}

// Slopes along each row per node step: one-sided at both ends, central in between. A row of 0, 3,
// 10 gives 3, 5, 7. The column count is taken from the first row, so all rows must be equally
// long; fewer than two columns give an empty grid.
SurfaceGrid DisplayUniformityResult3DView::columnDifferences(const SurfaceGrid& grid)
{
    const int rows = grid.size();
    const int columns = rows ? grid[0].size() : 0;
    if (columns < 2)
        return {};
    SurfaceGrid out = UniformityRelief::zeros(rows, columns);
    for (int i = 0; i < rows; ++i) {
        out[i][0] = grid[i][1] - grid[i][0];
        out[i][columns - 1] = grid[i][columns - 1] - grid[i][columns - 2];
        for (int j = 1; j < columns - 1; ++j)
            out[i][j] = (grid[i][j + 1] - grid[i][j - 1]) / 2.0;
    }
    return out;
}

// The same scheme down the columns. The row count is checked before grid[0] is read, so an empty
// grid is accepted and returns empty.
SurfaceGrid DisplayUniformityResult3DView::rowDifferences(const SurfaceGrid& grid)
{
    const int rows = grid.size();
    if (rows < 2)
        return {};
    const int columns = grid[0].size();
    SurfaceGrid out = UniformityRelief::zeros(rows, columns);
    for (int j = 0; j < columns; ++j) {
        out[0][j] = grid[1][j] - grid[0][j];
        out[rows - 1][j] = grid[rows - 1][j] - grid[rows - 2][j];
        for (int i = 1; i < rows - 1; ++i)
            out[i][j] = (grid[i + 1][j] - grid[i - 1][j]) / 2.0;
    }
    return out;
}

// Differences the column slopes along the rows. A grid too narrow for column slopes yields an
// empty intermediate, which rowDifferences passes on as empty.
SurfaceGrid DisplayUniformityResult3DView::crossDifferences(const SurfaceGrid& grid)
{
    return rowDifferences(columnDifferences(grid));
}

// Multiplies the matrix by the 16 corner values and drops the fraction of each sum. The first
// matrix row picks values[0] alone, so a corner height of 12.7 enters the patch as 12.
void DisplayUniformityResult3DView::bicubicCoefficients(const double values[16], double coefficients[16])
{
    for (int k = 0; k < 16; ++k) {
        double sum = 0.0;
        for (int l = 0; l < 16; ++l)
            sum += UniformityRelief::bicubicMatrix[k][l] * values[l];
        coefficients[k] = std::trunc(sum);
    }
}

// A 3 x 3 grid with 40 subdivisions becomes 83 x 83 points. Grids below 2 x 2 have no cell to
// interpolate in and return empty, which drawSurface takes as nothing to draw.
SurfaceGrid DisplayUniformityResult3DView::refineSurface(const SurfaceGrid& grid, int subdivisions)
{
    const int rows = grid.size();
    const int columns = rows ? grid[0].size() : 0;
    if (rows < 2 || columns < 2 || subdivisions < 0)
        return {};
    const int outRows = rows + subdivisions * (rows - 1);
    const int outColumns = columns + subdivisions * (columns - 1);
    SurfaceGrid out = UniformityRelief::zeros(outRows, outColumns);
    const SurfaceGrid fx = columnDifferences(grid);
    const SurfaceGrid fy = rowDifferences(grid);
    const SurfaceGrid fxy = crossDifferences(grid);
    // The order is fixed by the matrix columns: values, t-slopes (along columns), u-slopes (along
    // rows), mixed. Swapping two entries would bend the surface the wrong way.
    const SurfaceGrid* sources[4] = {&grid, &fx, &fy, &fxy};
    for (int I = 0; I < outRows; ++I) {
        int r0 = 0;
        double u = 0.0;
        UniformityRelief::cellOf(I, rows, subdivisions, r0, u);
        for (int J = 0; J < outColumns; ++J) {
            int c0 = 0;
            double t = 0.0;
            UniformityRelief::cellOf(J, columns, subdivisions, c0, t);
            double values[16];
            for (int s = 0; s < 4; ++s) {
                const SurfaceGrid& g = *sources[s];
                // Corner order is (t, u) = (0,0), (1,0), (0,1), (1,1); t moves to the next column
                // and u to the next row.
                values[4 * s] = g[r0][c0];
                values[4 * s + 1] = g[r0][c0 + 1];
                values[4 * s + 2] = g[r0 + 1][c0];
                values[4 * s + 3] = g[r0 + 1][c0 + 1];
            }
            double a[16];
            bicubicCoefficients(values, a);
            double sum = 0.0;
            double uPower = 1.0;
            for (int j = 0; j < 4; ++j) {
                double tPower = 1.0;
                for (int i = 0; i < 4; ++i) {
                    // Sums a[i + 4j] t^i u^j with running powers. At t = u = 0 only a[0] is left.
                    sum += a[i + 4 * j] * tPower * uPower;
                    tPower *= t;
                }
                uPower *= u;
            }
            out[I][J] = sum;
        }
    }
    return out;
}

// Turns a results type code into the slot shared by m_types, m_ramps and thresholdRefs. Other
// codes give -1, which callers must catch before indexing.
int DisplayUniformityResult3DView::typeIndex(int code) const
{
    switch (code) {
    case 0:
        return 0;
    case 6:
        return 1;
    case 8:
        return 2;
    default:
        return -1;
    }
}

const DisplayUniformityResult3DView::TypeSurface* DisplayUniformityResult3DView::typeSurface(int code) const
{
    const int type = typeIndex(code);
    return type < 0 ? nullptr : &m_types[type];
}

// Keeps the addresses, so the doubles must stay alive while the view can paint. A null pointer
// counts as a threshold of 0.
void DisplayUniformityResult3DView::setThresholdRefs(const double* luminance, const double* colorTemperature,
                                                     const double* deltaUV)
{
    thresholdRefs[0] = luminance;
    thresholdRefs[1] = colorTemperature;
    thresholdRefs[2] = deltaUV;
}

// Clears only the measured values; heights, refined surfaces, centre values and ranges stay until
// updateSurfaces runs. Integer halving gives centre 1 for n = 3 and 2 for n = 4.
void DisplayUniformityResult3DView::setGridSize(int n)
{
    gridRows = gridColumns = n;
    for (TypeSurface& type : m_types)
        type.measured = UniformityRelief::zeros(n, n);
    centreRow = n / 2;
    centreColumn = n / 2;
}

// Takes the slot from typeIndex, not the results type code. False means there is no model or the
// model has no value for this cell at the current grey level.
bool DisplayUniformityResult3DView::cellValue(int type, int cell, double& out) const
{
    if (!m_model)
        return false;
    switch (type) {
    case 0:
        return m_model->luminance(cell, greyLevel, out);
    case 1:
        return m_model->colorTemperature(cell, greyLevel, out);
    default:
        return m_model->deltaUV(cell, greyLevel, out);
    }
}

// Cells are numbered row by row, so the centre of a 3 x 3 grid is cell 4. The centre value and
// range are set only once every cell has been read; a type that was never completely read keeps
// its negative start range and is drawn flat.
void DisplayUniformityResult3DView::fillGrid(int type)
{
    TypeSurface& surface = m_types[type];
    surface.measured = UniformityRelief::zeros(gridRows, gridColumns);
    for (int i = 0; i < gridRows; ++i) {
        for (int j = 0; j < gridColumns; ++j) {
            double value = 0.0;
            if (!cellValue(type, i * gridColumns + j, value))
                return;
            surface.measured[i][j] = value;
        }
    }
    surface.centreValue = surface.measured[centreRow][centreColumn];
    // The start value lies below any absolute deviation, so the first cell replaces it. Values 96,
    // 100 and 103 around a centre of 100 give a range of 4; equal values give 0.
    surface.range = -2147483648.0;
    for (const QVector<double>& row : surface.measured) {
        for (double value : row)
            surface.range = std::max(surface.range, std::abs(value - surface.centreValue));
    }
}

// Prepares all three types at once, so switching resultsType needs only a repaint. A new grey
// level, subdivision count or model content needs another call.
void DisplayUniformityResult3DView::updateSurfaces()
{
    if (gridRows < 1 || gridColumns < 1)
        return;
    for (int type = 0; type < 3; ++type)
        fillGrid(type);
    const double halfLength = 0.5 * lAxisLength;
    for (TypeSurface& surface : m_types) {
        surface.heights = UniformityRelief::zeros(gridRows, gridColumns);
        // A grid without spread (or never filled) lies flat.
        if (surface.range > 0.0) {
            // Scales so that the largest deviation reaches half the axis. With range 4, centre 100
            // and an axis of 100, a value of 96 becomes -50 and 103 becomes 37.5.
            for (int i = 0; i < gridRows; ++i) {
                for (int j = 0; j < gridColumns; ++j)
                    surface.heights[i][j] = (surface.measured[i][j] - surface.centreValue) / surface.range * halfLength;
            }
        }
        surface.refined = refineSurface(surface.heights, subdivisions);
    }
}

// Converts the threshold with the same scale as the heights: threshold 2, range 4 and axis 100
// give 25. Returning the full extent makes surfaceColor use the middle colour everywhere.
double DisplayUniformityResult3DView::thresholdHeight() const
{
    const int type = typeIndex(resultsType);
    const double extent = std::trunc(lAxisLength * 0.5);
    if (type < 0)
        return extent;
    const double range = m_types[type].range;
    const double threshold = thresholdRefs[type] ? *thresholdRefs[type] : 0.0;
    // Without spread every height lies within the threshold.
    if (!(range > 0.0))
        return extent;
    return lAxisLength * 0.5 * threshold / range;
}

// Heights within the threshold get the ramp's middle colour; beyond it the colour runs towards the
// first entry for negative heights and the last for positive ones. An unknown type falls back to
// the first ramp.
QColor DisplayUniformityResult3DView::surfaceColor(double height) const
{
    const int type = std::max(typeIndex(resultsType), 0);
    const QVector<QColor>& ramp = m_ramps[type];
    const int count = ramp.size();
    const int middle = (count - 1) / 2;
    const double extent = std::trunc(lAxisLength * 0.5);
    const double d = thresholdHeight();
    double p = middle;
    // The first test also keeps the divisor extent - d positive. With extent 50 and d = 25, a
    // height of 37.5 gives f = 0.5, which in a ramp of 9 is p = 6.5, halfway between entries 6 and
    // 7; -37.5 gives p = 1.5.
    if (!(d >= extent) && !(std::abs(height) < d)) {
        const double f = height >= 0.0 ? (height - d) / (extent - d) : (height + d) / (extent - d);
        if (f < 0.0)
            p = (middle - 1) * (f + 1.0);
        else if (f > 0.0)
            p = middle + 1 + f * (middle - 1);
    }
    // The refined surface can overshoot the extent between nodes, so p may leave the ramp. Values
    // between -1 and 0 truncate to 0 and get a negative weight, which is why mix clamps each
    // channel.
    const int k = int(std::trunc(p));
    if (k < 0)
        return ramp.first();
    if (k >= count - 1)
        return ramp.last();
    const double w = p - k;
    auto mix = [w](int a, int b) { return std::clamp(int(std::trunc(a * (1.0 - w) + b * w)), 0, 255); };
    return QColor(mix(ramp[k].red(), ramp[k + 1].red()), mix(ramp[k].green(), ramp[k + 1].green()),
                  mix(ramp[k].blue(), ramp[k + 1].blue()), 255);
}

// Leaves 20 pixels free above and below. For a height of 440 the ticks run from y = 420 at the
// bottom to 20 at the top; range 4 around centre 100 labels them 96, 98, 100, 102, 104.
DisplayUniformityResult3DView::ColorScale DisplayUniformityResult3DView::colorScale(int height) const
{
    ColorScale scale;
    const double L = lAxisLength;
    const double H = height - 40;
    const double H2 = std::trunc(H) * 0.5;
    const TypeSurface* surface = typeSurface(resultsType);
    // Without spread, all five labels show the centre value.
    const double range = surface && surface->range > 0.0 ? surface->range : 0.0;
    const double centre = surface ? surface->centreValue : 0.0;
    for (double v : {-L / 2, -L / 4, 0.0, L / 4, L / 2}) {
        scale.tickY.append(20 + H2 - (v / (L / 2)) * H2);
        scale.tickLabels.append(QString::number((v / (L / 2)) * range + centre, 'g', 6));
    }
    const double d = thresholdHeight();
    // A threshold wider than the range would put the marks off the scale, so they stop just past
    // its ends. With height 440, axis 100 and d = 25 they stand at 120 and 320.
    scale.upperMarkY = std::max(19.9999, 20 + H2 - (d / (L / 2)) * H2);
    scale.lowerMarkY = std::min(height - 20 + 0.0001, 20 + H2 + (d / (L / 2)) * H2);
    return scale;
}
