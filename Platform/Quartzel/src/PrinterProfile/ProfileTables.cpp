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

// The lightness nodes of a table: evenly spaced, but the one at or below the
// printer's black (in the table's connection space) moves up to it, so that
// the tones above the black are interpolated from the black itself, and the
// next one to where the greys between them, interpolated from the nodes'
// inks, come closest to the printer's own: just above its black a printer's
// greys change their inks fastest.
std::vector<double> ProfileTableBuilder::lightnessNodes(int intent, int points) const
{
    std::vector<double> nodes = LabTableGrid::evenLightnesses(points);
    const Vec3 relativeBlack = {m_mapper.boundary().blackPoint()[0], 0, 0};
    const double black = intent == Colorimetric ? relativeBlack[0] : m_mapper.toPerceptualPcs(relativeBlack)[0];
    const size_t k = size_t(std::max(0.0, black) / (100.0 / (points - 1)));
    if (k + 2 >= size_t(points))
        return nodes;
    nodes[k] = std::max(0.0, black);
    // The greys from the black to the node after next, as the table separates them.
    constexpr int samples = 48;
    const int n = m_model.channels();
    std::vector<double> lightness(samples + 1);
    std::vector<double> devices(size_t((samples + 1) * n));
    std::vector<Vec3> colours(samples + 1);
    for (int i = 0; i <= samples; ++i) {
        lightness[size_t(i)] = nodes[k] + (nodes[k + 2] - nodes[k]) * i / samples;
        const Vec3 grey = {lightness[size_t(i)], 0, 0};
        const Vec3 target = intent == Perceptual ? m_mapper.perceptual(grey)
            : intent == Colorimetric ? m_mapper.colorimetric(grey) : m_mapper.saturation(grey);
        double* device = devices.data() + i * n;
        m_separator.separate(target, device, i > 0 ? device - n : nullptr);
        colours[size_t(i)] = m_model.evaluate(device);
    }
    // The largest difference between a grey and its interpolation with the
    // middle node at a sample.
    const auto largestError = [&](int middle) {
        double largest = 0;
        for (int i = 1; i < samples; ++i) {
            const int from = i <= middle ? 0 : middle;
            const int to = i <= middle ? middle : samples;
            const double t = (lightness[size_t(i)] - lightness[size_t(from)]) / (lightness[size_t(to)] - lightness[size_t(from)]);
            double blend[maxLatticeDimensions];
            for (int c = 0; c < n; ++c)
                blend[c] = (1 - t) * devices[size_t(from * n + c)] + t * devices[size_t(to * n + c)];
            largest = std::max(largest, deltaE76(m_model.evaluate(blend), colours[size_t(i)]));
        }
        return largest;
    };
    int best = samples / 2;
    double bestError = largestError(best);
    for (int middle = 1; middle < samples; ++middle) {
        const double error = largestError(middle);
        if (error < bestError) {
            bestError = error;
            best = middle;
        }
    }
    nodes[k + 1] = lightness[size_t(best)];
    return nodes;
}

// Colorimetric device values of a colour from its clip (target). Near the
// sampled boundary the printer's own nearest colour is closer than the clip:
// the table then follows the true gamut edge. A neutral keeps its clip, the
// printer's darkest neutral.
void ProfileTableBuilder::separateColorimetric(const Vec3& lab, double* device, const double* start) const
{
    const Vec3 target = m_mapper.colorimetric(lab);
    m_separator.separate(target, device, start);
    const double clipped = chroma(lab) > GamutBoundary::neutralChroma ? deltaE76(lab, target) : 0.0;
    if (clipped > 0 && clipped <= GamutBoundary::clipMargin) {
        double nearest[maxLatticeDimensions];
        if (m_separator.separate(lab, nearest, start) < clipped)
            std::copy(nearest, nearest + m_model.channels(), device);
    }
}

double ProfileTableBuilder::outOfGamut(double distance)
{
    return std::clamp((distance - gamutTolerance) / (gamutFullScale - gamutTolerance), 0.0, 1.0);
}

// One row of nodes (fixed L* and a*, all b*), each node started from its
// neighbour's answer so that the row stays smooth.
void ProfileTableBuilder::separateRow(int intent, size_t row, const LabTableGrid& grid, ProfileTables& tables) const
{
    const int n = m_model.channels();
    const size_t points = size_t(grid.pointsPerAxis());
    DeviceLattice& lattice = intent == Perceptual ? tables.perceptual
        : intent == Colorimetric ? tables.colorimetric : tables.saturation;
    // The gamut tag keeps evenly spaced lightness nodes: the colorimetric
    // nodes give its values where they sit on them.
    const size_t layer = row / points;
    const bool onGamutNodes = lattice.lightnesses.empty()
        || std::fabs(lattice.lightnesses[layer] - 100.0 * double(layer) / double(points - 1)) < 1e-9;
    double previous[maxLatticeDimensions];
    bool havePrevious = false;
    for (size_t k = 0; k < points; ++k) {
        const size_t node = row * points + k;
        const Vec3 lab = grid.nodeLab(node);
        double* device = lattice.values.data() + node * size_t(n);
        const double* start = havePrevious ? previous : nullptr;
        if (intent == Colorimetric)
            separateColorimetric(lab, device, start);
        else
            m_separator.separate(intent == Perceptual ? m_mapper.perceptual(lab) : m_mapper.saturation(lab), device, start);
        std::copy(device, device + n, previous);
        havePrevious = true;
        if (intent == Colorimetric) {
            Vec3 jacobian[maxLatticeDimensions];
            const Vec3 reached = m_model.evaluate(device, jacobian);
            const double distance = deltaE76(lab, reached);
            if (onGamutNodes)
                tables.outOfGamut[node] = outOfGamut(distance);
            const bool neutral = chroma(lab) <= GamutBoundary::neutralChroma;
            if (lattice.reach > 0 && !neutral && distance > extrapolationStart && distance <= GamutBoundary::clipMargin)
                extrapolate(lab, reached, jacobian, lattice.reach, device);
        }
    }
}

// A row of the gamut tag where its lightness is not one of the colorimetric
// table's.
void ProfileTableBuilder::gamutRow(size_t row, const LabTableGrid& grid, ProfileTables& tables) const
{
    const size_t points = size_t(grid.pointsPerAxis());
    double device[maxLatticeDimensions], previous[maxLatticeDimensions];
    for (size_t k = 0; k < points; ++k) {
        const size_t node = row * points + k;
        const Vec3 lab = grid.nodeLab(node);
        separateColorimetric(lab, device, k > 0 ? previous : nullptr);
        std::copy(device, device + m_model.channels(), previous);
        tables.outOfGamut[node] = outOfGamut(deltaE76(lab, m_model.evaluate(device)));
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
    const int n = m_model.channels();
    const bool legacy = legacyLabTables(m_parameters);
    DeviceLattice* lattices[3] = {&tables.perceptual, &tables.colorimetric, &tables.saturation};
    std::vector<LabTableGrid> grids;
    for (int intent = 0; intent < 3; ++intent) {
        lattices[intent]->lightnesses = lightnessNodes(intent, tables.bToAPoints);
        grids.emplace_back(tables.bToAPoints, legacy, lattices[intent]->lightnesses);
    }
    // Eight-bit tables keep their steps for the device range.
    tables.colorimetric.reach = m_parameters.tableBitDepth == 8 ? 0.0 : colorimetricReach;
    for (DeviceLattice* lattice : lattices) {
        lattice->channels = n;
        lattice->values.assign(grids[0].nodeCount() * size_t(n), 0.0);
    }
    tables.outOfGamut.assign(grids[0].nodeCount(), 0.0);
    const size_t points = size_t(tables.bToAPoints);
    const size_t rows = points * points;
    // The gamut tag's layers whose lightness the colorimetric table moved.
    const LabTableGrid gamutGrid(tables.bToAPoints, legacy);
    std::vector<size_t> gamutRows;
    const std::vector<double> even = LabTableGrid::evenLightnesses(tables.bToAPoints);
    for (size_t layer = 0; layer < points && !tables.colorimetric.lightnesses.empty(); ++layer)
        if (std::fabs(tables.colorimetric.lightnesses[layer] - even[layer]) >= 1e-9)
            for (size_t a = 0; a < points; ++a)
                gamutRows.push_back(layer * points + a);
    const size_t tasks = 3 * rows + gamutRows.size();
    std::atomic<size_t> done{0};
    return runParallel(tasks, m_parameters.threads, [&](size_t task) {
        if (task < 3 * rows)
            separateRow(int(task / rows), task % rows, grids[task / rows], tables);
        else
            gamutRow(gamutRows[task - 3 * rows], gamutGrid, tables);
        const size_t finished = ++done;
        if (progress && finished % 16 == 0)
            progress(double(finished) / double(tasks));
    }, cancelled);
}

}
