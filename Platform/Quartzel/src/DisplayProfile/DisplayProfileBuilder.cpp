/*
 * Builds a display profile from measured patches. makeDisplay fits the raw model, derives the
 * flare and the calibration from it and joins them into one calibrated display, which the later
 * steps query. The matrix part is computed first, because the lattices of the inverse table and
 * the folding of the ambient mapping both start from its colorants and curves. The ambient mapping
 * is then installed on the display, and after that a matrix profile folds it into its curves while
 * a table profile samples its tables. Calling these steps in another order would leave the mapping
 * out or read empty curves.
 */
#include "DisplayProfileBuilder.h"

#include "AmbientAdaptation.h"
#include "ColorMath.h"
#include "ParallelRunner.h"
#include "PatchSets.h"
#include "SampleSet.h"
#include "CubeRootLattice.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::DisplayProfile {

namespace {

constexpr int CurvePoints = 1024;
constexpr int FineCurvePoints = 4096;
constexpr int SmallTablePoints = 17;
constexpr int LargeTablePoints = 33;
// Grids of this many points per axis and more make the large tables.
constexpr int LargeGridPoints = 7;

// A flare of Y 0.5 over a display black of 0.2 counts as 0.3, and one darker than the black as 0.
// Adding the reading whole would count the black twice.
Vec3 flareOf(const std::optional<Flare>& flare, const RawDisplayModel& model)
{
    if (!flare)
        return {0, 0, 0};
    // Only what the room adds to the display's own black.
    return {std::max(0.0, flare->xyz[0] - model.black()[0]), std::max(0.0, flare->xyz[1] - model.black()[1]),
            std::max(0.0, flare->xyz[2] - model.black()[2])};
}

bool isTableProfile(const Settings& settings)
{
    return settings.profileType == 0;
}

// A negative result means no adaptation. A lux value measured with the flare wins over the one in
// the settings.
double ambientLuxOf(const std::optional<Flare>& flare, const Settings& settings)
{
    if (!settings.ambientAdaptation)
        return -1.0;
    return flare && flare->lux >= 0.0 ? flare->lux : settings.ambientLux;
}

// Colorants and curves of the matrix part, black folded into the curves:
// with k = M^-1 (K + F), curve'(d) = (f(vcgt(d)) + k) / (f(vcgt(1)) + k).
void buildMatrixPart(BuiltProfile& profile)
{
    const CalibratedDisplay& display = *profile.display;
    const RawDisplayModel& model = display.model();
    const Vec3 floor = {model.black()[0] + display.flare()[0], model.black()[1] + display.flare()[1],
                        model.black()[2] + display.flare()[2]};
    // Black and flare expressed as channel amounts. A floor whose colour lies outside the
    // primaries gives a negative amount, which is cut to 0 so that a curve cannot start below
    // zero.
    Vec3 offset = model.inversePrimaries().apply(floor);
    for (double& value : offset)
        value = std::max(0.0, value);
    const int points = profile.settings.gridPoints >= LargeGridPoints ? FineCurvePoints : CurvePoints;
    for (int c = 0; c < 3; ++c) {
        const auto& table = display.calibration().lut.channels[size_t(c)];
        // The divisor contains the offset too, so the curve ends at 1. With offset 0.002 and light
        // running from 0 to 1, the curve starts at 0.002 / 1.002, about 0.002.
        const double full = model.curve(c).value(lutValue(table, 1.0)) + offset[size_t(c)];
        std::vector<double>& curve = profile.curves[size_t(c)];
        curve.resize(size_t(points));
        for (int i = 0; i < points; ++i) {
            const double d = double(i) / (points - 1);
            curve[size_t(i)] = (model.curve(c).value(lutValue(table, d)) + offset[size_t(c)]) / full;
        }
        // The column takes back the factor the curve was divided by, so colorant times curve still
        // gives the channel's light plus its share of the floor. Dividing by the white's Y below
        // makes the values relative to white.
        Vec3 column = {model.primaries().m[size_t(c)] * full, model.primaries().m[size_t(3 + c)] * full,
                       model.primaries().m[size_t(6 + c)] * full};
        column = display.adaptation().apply(column);
        for (double& value : column)
            value /= display.white()[1];
        profile.colorants[size_t(c)] = column;
    }
}

// Input curves of the A2B table: each channel's light, normalised, so that
// the table holds what the channels fail to add up to and little else.
void buildInputCurves(BuiltProfile& profile)
{
    const CalibratedDisplay& display = *profile.display;
    for (int c = 0; c < 3; ++c) {
        const auto& table = display.calibration().lut.channels[size_t(c)];
        const auto lightAt = [&](double d) { return display.model().curve(c).value(lutValue(table, d)); };
        const double low = lightAt(0.0);
        const double high = lightAt(1.0);
        std::vector<double>& curve = profile.inputCurves[size_t(c)];
        curve.resize(FineCurvePoints);
        for (int i = 0; i < FineCurvePoints; ++i) {
            const double d = double(i) / (FineCurvePoints - 1);
            // A channel whose light does not rise gets a straight line, which avoids dividing by
            // zero.
            curve[size_t(i)] = high > low ? std::clamp((lightAt(d) - low) / (high - low), 0.0, 1.0) : d;
        }
        // The running maximum keeps the curve sorted, which the binary search in driveAtCoordinate
        // depends on.
        for (int i = 1; i < FineCurvePoints; ++i)
            curve[size_t(i)] = std::max(curve[size_t(i)], curve[size_t(i - 1)]);
    }
}

// The drive at which an input curve reaches a lattice coordinate.
double driveAtCoordinate(const std::vector<double>& curve, double coordinate)
{
    // Finds the first entry that reaches the coordinate and interpolates back from it. For a curve
    // 0, 0.25, 1 and coordinate 0.5, k is 2, f is 1/3 and the drive (1 + 1/3) / 2, about 0.667.
    const auto it = std::lower_bound(curve.begin(), curve.end(), coordinate);
    if (it == curve.begin())
        return 0.0;
    if (it == curve.end())
        return 1.0;
    const size_t k = size_t(it - curve.begin());
    const double before = curve[k - 1], after = curve[k];
    const double f = after > before ? (coordinate - before) / (after - before) : 0.0;
    return (double(k - 1) + f) / double(curve.size() - 1);
}

void buildTables(BuiltProfile& profile)
{
    const CalibratedDisplay& display = *profile.display;
    const int points = profile.settings.gridPoints >= LargeGridPoints ? LargeTablePoints : SmallTablePoints;
    profile.tablePoints = points;
    buildInputCurves(profile);
    // Nodes are evenly spaced after the input curves, not in drive, so the display must be asked
    // at the drives that the curves send to the nodes.
    std::array<std::vector<double>, 3> nodeDrives;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < points; ++i)
            nodeDrives[size_t(c)].push_back(driveAtCoordinate(profile.inputCurves[size_t(c)], double(i) / (points - 1)));
    const size_t forwardNodes = size_t(points) * size_t(points) * size_t(points);
    profile.aToB.assign(forwardNodes, Vec3{0, 0, 0});
    // The table has its full size beforehand and a node writes its own slot alone, so the order in
    // which nodes run does not affect the result.
    PrinterProfile::runParallel(forwardNodes, 0, [&](size_t node) {
        // With 17 points, node 307 is 1 x 289 + 1 x 17 + 1, so all three indices are 1.
        const size_t r = node / (size_t(points) * size_t(points));
        const size_t g = (node / size_t(points)) % size_t(points);
        const size_t b = node % size_t(points);
        profile.aToB[node] = display.pcsXyz({nodeDrives[0][r], nodeDrives[1][g], nodeDrives[2][b]});
    }, [] { return false; });
    std::vector<CubeRootLattice> lattices;
    // The curve's first entry is the channel's floor. The ICC writer rebuilds these lattices from
    // the same values, so the curves must not change after this point.
    for (int c = 0; c < 3; ++c)
        lattices.emplace_back(points, profile.curves[size_t(c)].front());
    const size_t nodes = size_t(points) * size_t(points) * size_t(points);
    profile.bToA.assign(nodes, Vec3{0, 0, 0});
    const std::array<Vec3, 3>& columns = profile.colorants;
    PrinterProfile::runParallel(nodes, 0, [&](size_t node) {
        const size_t index[3] = {node / (size_t(points) * size_t(points)), (node / size_t(points)) % size_t(points),
                                 node % size_t(points)};
        // The colour of a node is its channel amounts times the colorants, the reverse of the
        // matrix the writer puts ahead of the table. It has to use the same colorants.
        Vec3 xyz = {0, 0, 0};
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                xyz[size_t(k)] += columns[size_t(c)][size_t(k)] * lattices[size_t(c)].amount(int(index[c]));
        profile.bToA[node] = display.drivesForPcsLab(PrinterProfile::xyzToLab(xyz));
    }, [] { return false; });
}

// The appearance mapping in a matrix profile: its curves take the mapped
// greys, C curve'(d) = pcs(d, d, d) with C the colorant matrix, so greys come
// out as a table profile gives them and other colours follow channel by channel.
void foldAppearanceIntoCurves(BuiltProfile& profile)
{
    Colorimetry::Matrix3 colorants;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            colorants.m[size_t(3 * k + c)] = profile.colorants[size_t(c)][size_t(k)];
    Colorimetry::Matrix3 inverse;
    // Without an inverse the curves stay as they were, so the mapping is left out rather than the
    // build failing.
    if (!colorants.inverse(inverse))
        return;
    const size_t points = profile.curves[0].size();
    for (size_t i = 0; i < points; ++i) {
        const double d = double(i) / double(points - 1);
        const Vec3 amounts = inverse.apply(profile.display->pcsXyz({d, d, d}));
        for (int c = 0; c < 3; ++c) {
            std::vector<double>& curve = profile.curves[size_t(c)];
            // The lower bound is the entry before, so a mapped grey that dips cannot make the
            // curve fall. That entry is itself at most 1, which keeps the clamp's bounds in order.
            curve[i] = std::clamp(amounts[size_t(c)], i > 0 ? curve[i - 1] : 0.0, 1.0);
        }
    }
}

std::shared_ptr<CalibratedDisplay> makeDisplay(const SampleSet& samples, const std::optional<Flare>& flare,
                                               const Settings& settings)
{
    // The flare needs the model's black, and the calibration needs both. The residual is fitted
    // before the model is moved into the display, since the fit still reads it.
    RawDisplayModel model = RawDisplayModel::refined(samples, primaryFitFor(settings));
    const Vec3 seenFlare = flareOf(flare, model);
    Calibration calibration = calibrate(model, settings, seenFlare);
    // A matrix cannot carry the correction: its profile describes the model alone.
    ResidualCorrection residual = isTableProfile(settings) ? ResidualCorrection::fit(model, samples)
                                                           : ResidualCorrection();
    return std::make_shared<CalibratedDisplay>(std::move(model), std::move(calibration), seenFlare,
                                               std::move(residual), settings.chromaticAdaptation);
}

}

RawDisplayModel::PrimaryFit primaryFitFor(const Settings& settings)
{
    return isTableProfile(settings) ? RawDisplayModel::PrimaryFit::Tristimulus : RawDisplayModel::PrimaryFit::Perceptual;
}

// The display returned here has no ambient mapping; buildDisplayProfile alone installs one.
std::shared_ptr<const CalibratedDisplay> characteriseDisplay(const std::vector<Sample>& samples,
                                                             const std::optional<Flare>& flare,
                                                             const Settings& settings)
{
    return makeDisplay(SampleSet(samples), flare, settings);
}

BuiltProfile buildDisplayProfile(const std::vector<Sample>& samples, const std::optional<Flare>& flare,
                                 const Settings& settings)
{
    BuiltProfile profile;
    profile.settings = settings;
    // Held non-const here because the mapping is set later, while the profile shares the same
    // object as const and so sees the change.
    const std::shared_ptr<CalibratedDisplay> display = makeDisplay(SampleSet(samples), flare, settings);
    profile.display = display;
    buildMatrixPart(profile);
    const double lux = ambientLuxOf(flare, settings);
    bool mapped = false;
    if (lux >= 0.0) {
        auto ambient = std::make_shared<AmbientAdaptation>(nullptr, display->white(), lux);
        mapped = ambient->isValid();
        // The lambda holds a shared pointer, so the adaptation lives as long as the mapping does.
        // An adaptation that is not valid is not installed, and the curves are then not folded
        // either.
        if (mapped)
            display->setAppearanceMapping([ambient](const Vec3& xyz) { return ambient->apply(xyz); });
    }
    if (!isTableProfile(settings)) {
        if (mapped)
            foldAppearanceIntoCurves(profile);
        return profile;
    }
    buildTables(profile);
    return profile;
}

}
