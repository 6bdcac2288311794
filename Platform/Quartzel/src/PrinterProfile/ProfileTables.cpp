#include "ProfileTables.h"

#include "ParallelRunner.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

enum Intent { Perceptual = 0, Colorimetric = 1, Saturation = 2 };

// Out-of-gamut distance (CIE 1976) below which a colour counts as in gamut,
// and the distance at which the gamut tag reaches its maximum.
constexpr double gamutTolerance = 1.0;
constexpr double gamutFullScale = 5.0;
// Distance (CIE 1976) beyond the printer's reach from which a colorimetric
// node is extrapolated.
constexpr double extrapolationStart = 0.5;

Vec3 encodableLab(const Vec3& lab)
{
    return {std::clamp(lab[0], 0.0, 100.0), std::clamp(lab[1], -128.0, 127.0), std::clamp(lab[2], -128.0, 127.0)};
}

int sizeIndex(TableSize size)
{
    return std::clamp(int(size) - 1, 0, 3);
}

}

int aToBGridPoints(int channels, TableSize size)
{
    // None, Small, Medium, Large per channel count; larger grids would make
    // profiles of many megabytes for six inks and more.
    static const int points[6][4] = {
        {9, 17, 25, 33}, // 3 channels
        {5, 9, 13, 17},  // 4
        {5, 7, 9, 11},   // 5
        {4, 5, 7, 8},    // 6
        {3, 4, 5, 6},    // 7
        {3, 4, 5, 5},    // 8
    };
    return points[std::clamp(channels - 3, 0, 5)][sizeIndex(size)];
}

int bToAGridPoints(TableSize size)
{
    static const int points[4] = {9, 17, 25, 33};
    return points[sizeIndex(size)];
}

ProfileTableBuilder::ProfileTableBuilder(const PrinterModel& model, const GamutMapper& mapper,
    const InkSeparator& separator, const BuildParameters& parameters)
    : m_model(model)
    , m_mapper(mapper)
    , m_separator(separator)
    , m_parameters(parameters)
{
}

void ProfileTableBuilder::buildDeviceToPcs(ProfileTables& tables) const
{
    tables.aToBPoints = aToBGridPoints(m_model.channels(), m_parameters.aToBSize);
    const PrinterModel table = tables.aToBPoints == m_model.geometry().pointsPerAxis()
        ? m_model
        : m_model.resampled(tables.aToBPoints);
    for (int c = 0; c < m_model.channels(); ++c)
        tables.shaping.push_back(m_model.shaping(c));
    tables.colorimetricNodes.clear();
    tables.perceptualNodes.clear();
    for (const Vec3& node : table.nodes()) {
        tables.colorimetricNodes.push_back(encodableLab(node));
        tables.perceptualNodes.push_back(encodableLab(m_mapper.toPerceptualPcs(node)));
    }
}

// One row of nodes (fixed L* and a*, all b*), each node started from its
// neighbour's answer so that the row stays smooth.
void ProfileTableBuilder::separateRow(int intent, size_t row, const LabTableGrid& grid, ProfileTables& tables) const
{
    const int n = m_model.channels();
    const size_t points = size_t(grid.pointsPerAxis());
    DeviceLattice& lattice = intent == Perceptual ? tables.perceptual
        : intent == Colorimetric ? tables.colorimetric : tables.saturation;
    double previous[maxLatticeDimensions];
    bool havePrevious = false;
    for (size_t k = 0; k < points; ++k) {
        const size_t node = row * points + k;
        const Vec3 lab = grid.nodeLab(node);
        const Vec3 target = intent == Perceptual ? m_mapper.perceptual(lab)
            : intent == Colorimetric ? m_mapper.colorimetric(lab) : m_mapper.saturation(lab);
        double* device = lattice.values.data() + node * size_t(n);
        const double* start = havePrevious ? previous : nullptr;
        m_separator.separate(target, device, start);
        // Near the sampled boundary the printer's own nearest colour is
        // closer than the clip: the table then follows the true gamut edge.
        const double clipped = intent == Colorimetric ? deltaE76(lab, target) : 0.0;
        if (clipped > 0 && clipped <= GamutBoundary::clipMargin) {
            double nearest[maxLatticeDimensions];
            if (m_separator.separate(lab, nearest, start) < clipped)
                std::copy(nearest, nearest + n, device);
        }
        std::copy(device, device + n, previous);
        havePrevious = true;
        if (intent == Colorimetric) {
            Vec3 jacobian[maxLatticeDimensions];
            const Vec3 reached = m_model.evaluate(device, jacobian);
            const double distance = deltaE76(lab, reached);
            tables.outOfGamut[node] = std::clamp((distance - gamutTolerance) / (gamutFullScale - gamutTolerance), 0.0, 1.0);
            if (lattice.reach > 0 && distance > extrapolationStart && distance <= GamutBoundary::clipMargin)
                extrapolate(lab, reached, jacobian, lattice.reach, device);
        }
    }
}

// A node just beyond the gamut takes the colour inks its colour would need
// were the printer's response to go on as at the edge, up to reach beyond
// the device range: the table's cells across the edge then interpolate the
// colours inside it as the printer makes them, where the clipped node's inks
// would pull them towards the clip. The inks a node holds (its positive
// values) stay within the ink limit, so that nothing between nodes crosses
// it once the output curves clamp.
void ProfileTableBuilder::extrapolate(const Vec3& lab, const Vec3& reached, const Vec3* jacobian, double reach,
    double* device) const
{
    const int n = m_model.channels();
    double m[3][3];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m[r][c] = jacobian[c][size_t(r)];
    const auto determinant = [](const double (&a)[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
            + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double det = determinant(m);
    if (std::fabs(det) < 1e-9)
        return;
    const Vec3 residual = {lab[0] - reached[0], lab[1] - reached[1], lab[2] - reached[2]};
    double extended[3];
    double held = 0;
    for (int c = 3; c < n; ++c)
        held += device[c];
    double edge = 0, inks = 0;
    for (int c = 0; c < 3; ++c) {
        double replaced[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                replaced[r][k] = k == c ? residual[size_t(r)] : m[r][k];
        extended[c] = std::clamp(device[c] + determinant(replaced) / det, -reach, 1 + reach);
        edge += device[c];
        inks += std::max(0.0, extended[c]);
    }
    const double limit = totalInkLimit(n, m_parameters);
    const double room = std::max(limit - held, edge);
    const double scale = limit > 0 && inks > room ? room / inks : 1.0;
    for (int c = 0; c < 3; ++c)
        device[c] = extended[c] > 0 ? extended[c] * scale : extended[c];
}

bool ProfileTableBuilder::build(ProfileTables& tables, const CancelCheck& cancelled, const ProgressReport& progress) const
{
    buildDeviceToPcs(tables);
    tables.bToAPoints = bToAGridPoints(m_parameters.bToASize);
    const LabTableGrid grid(tables.bToAPoints, legacyLabTables(m_parameters));
    const int n = m_model.channels();
    // Eight-bit tables keep their steps for the device range.
    tables.colorimetric.reach = m_parameters.tableBitDepth == 8 ? 0.0 : colorimetricReach;
    for (DeviceLattice* lattice : {&tables.perceptual, &tables.colorimetric, &tables.saturation}) {
        lattice->channels = n;
        lattice->values.assign(grid.nodeCount() * size_t(n), 0.0);
    }
    tables.outOfGamut.assign(grid.nodeCount(), 0.0);
    const size_t rows = size_t(tables.bToAPoints) * size_t(tables.bToAPoints);
    std::atomic<size_t> done{0};
    return runParallel(3 * rows, m_parameters.threads, [&](size_t task) {
        separateRow(int(task / rows), task % rows, grid, tables);
        const size_t finished = ++done;
        if (progress && finished % 16 == 0)
            progress(double(finished) / double(3 * rows));
    }, cancelled);
}

}
