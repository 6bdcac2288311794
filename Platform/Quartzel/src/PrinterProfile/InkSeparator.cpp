#include "InkSeparator.h"

#include "BlackGenerationCurves.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

namespace {

constexpr int blackLevels = 11;
constexpr int solverIterations = 30;
constexpr int limitRefinements = 8;
constexpr int seedGridRgb = 33;
constexpr int seedGridColourInks = 17;
// Chroma below which extra inks stop following their hue.
constexpr double extraInkNeutralChroma = 10.0;

// Limits stay this far (1 = 100 %) inside the asked ones, so that rounding in
// the tables and in the colour management module never crosses them.
constexpr double limitMargin = 0.0005;

double hueDistance(double first, double second)
{
    const double d = std::fabs(first - second);
    return std::min(d, 360.0 - d);
}

}

double totalInkLimit(int channels, const BuildParameters& parameters)
{
    if (channels < 4 || parameters.totalInkLimit >= 100.0 * channels)
        return 0;
    return parameters.totalInkLimit / 100 - limitMargin;
}

double blackInkLimit(const BuildParameters& parameters)
{
    const double limit = std::clamp(parameters.blackInkLimit, 0.0, 100.0) / 100;
    return limit < 1 ? std::max(0.0, limit - limitMargin) : 1.0;
}

void channelLimits(int channels, const BuildParameters& parameters, double* upper)
{
    std::fill(upper, upper + channels, 1.0);
    if (channels >= 4)
        upper[3] = blackInkLimit(parameters);
}

struct InkSeparator::ExtraInk {
    int channel;
    double hue;
    MonotoneCurve curve;
    double neutralShare;
    double hueWindow;
    bool preserveGamut;
};

InkSeparator::InkSeparator(const PrinterModel& model, const GamutBoundary& boundary, const BuildParameters& parameters)
    : m_model(model)
    , m_boundary(boundary)
    , m_channels(model.channels())
    , m_totalLimit(totalInkLimit(m_channels, parameters))
    , m_blackLimit(blackInkLimit(parameters))
    , m_solver(model, m_totalLimit)
    , m_blackWidth(std::clamp(parameters.black.blackWidth, 0.0, 100.0))
    , m_useMaximumBlack(parameters.black.useMaximumBlack)
    , m_intelligentBlack(parameters.black.intelligentBlack)
{
    const std::vector<CurvePoint> curve = effectiveBlackCurve(parameters.black);
    if (!curve.empty())
        m_blackCurve = curveThroughPoints(curve);
    for (int e = 0; e + 4 < m_channels && e < int(parameters.extraInks.size()); ++e) {
        const ExtraInkGeneration& generation = parameters.extraInks[size_t(e)];
        std::vector<double> solid(size_t(m_channels), 0.0);
        solid[size_t(e + 4)] = 1;
        std::vector<CurvePoint> points = generation.curve;
        if (points.empty())
            points = {{0, 0}, {1, 56}, {1, 100}};
        m_extraInks.push_back({e + 4, hueAngle(model.evaluate(solid.data())), curveThroughPoints(points),
            std::clamp(generation.neutralAmount, 0.0, 100.0) / 100,
            20 + 0.6 * std::clamp(generation.hueLikeness, 0.0, 100.0), generation.preserveGamut});
    }
    buildSeeds();
}

InkSeparator::~InkSeparator() = default;

void InkSeparator::buildSeeds()
{
    const int n = m_channels;
    const int grid = n == 3 ? seedGridRgb : seedGridColourInks;
    const int levels = n == 3 ? 1 : blackLevels;
    const double blackCap = m_totalLimit > 0 ? std::min(m_blackLimit, m_totalLimit) : m_blackLimit;
    const bool free[maxLatticeDimensions] = {true, true, true, false, false, false, false, false};
    const double upper[maxLatticeDimensions] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (int level = 0; level < levels; ++level) {
        auto index = std::make_unique<SeedIndex>(n);
        double device[maxLatticeDimensions] = {0};
        if (n > 3)
            device[3] = blackCap * level / (levels - 1);
        for (int i = 0; i < grid * grid * grid; ++i) {
            device[0] = double(i / (grid * grid)) / (grid - 1);
            device[1] = double((i / grid) % grid) / (grid - 1);
            device[2] = double(i % grid) / (grid - 1);
            m_solver.project(device, free, upper);
            index->add(m_model.evaluate(device), device);
        }
        index->finish();
        m_seeds.push_back(std::move(index));
    }
}

const double* InkSeparator::seedFor(const Vec3& target, double black) const
{
    if (m_seeds.size() == 1)
        return m_seeds.front()->nearest(target);
    const double blackCap = m_totalLimit > 0 ? std::min(m_blackLimit, m_totalLimit) : m_blackLimit;
    const double position = blackCap > 0 ? black / blackCap : 0;
    const int level = std::clamp(int(std::lround(position * (blackLevels - 1))), 0, blackLevels - 1);
    return m_seeds[size_t(level)]->nearest(target);
}

double InkSeparator::separate(const Vec3& target, double* device, const double* start) const
{
    // The media white is the paper itself: no ink, even where the printer's
    // response is too flat to tell.
    if (deltaE76(target, {100, 0, 0}) < 1e-6) {
        std::fill(device, device + m_channels, m_channels == 3 ? 1.0 : 0.0);
        return m_solver.error(target, device);
    }
    if (m_channels == 3)
        return separateRgb(target, device, start);
    return separateWithBlack(target, device, start);
}

double InkSeparator::separateRgb(const Vec3& target, double* device, const double* start) const
{
    const bool free[3] = {true, true, true};
    const double upper[3] = {1, 1, 1};
    const double* candidates[2] = {start, m_seeds.front()->nearest(target)};
    double best = 1e300;
    double trial[3];
    for (const double* candidate : candidates) {
        if (!candidate)
            continue;
        std::copy(candidate, candidate + 3, trial);
        const double residual = m_solver.solve(target, trial, free, upper, solverIterations);
        if (residual < best) {
            best = residual;
            std::copy(trial, trial + 3, device);
        }
        if (best <= reachTolerance)
            break;
    }
    return best;
}

// Solves cyan, magenta and yellow for a fixed black (and fixed extra inks),
// from the better of the device's current values and the given start; when
// that does not reach the colour and the search is thorough, from the other
// start and from a seed too.
double InkSeparator::solveColourInks(const Vec3& target, double* device, const double* start, double black, bool thorough) const
{
    const int n = m_channels;
    const bool free[maxLatticeDimensions] = {true, true, true, false, false, false, false, false};
    const double upper[maxLatticeDimensions] = {1, 1, 1, 1, 1, 1, 1, 1};
    device[3] = black;
    double candidates[3][maxLatticeDimensions];
    int count = 0;
    auto addCandidate = [&](const double* colourInks) {
        std::copy(device, device + n, candidates[count]);
        std::copy(colourInks, colourInks + 3, candidates[count]);
        m_solver.project(candidates[count], free, upper);
        ++count;
    };
    addCandidate(device);
    if (start) {
        addCandidate(start);
        if (m_solver.error(target, candidates[1]) < m_solver.error(target, candidates[0]))
            std::swap(candidates[0], candidates[1]);
    }
    double best = 1e300;
    double result[maxLatticeDimensions];
    for (int k = 0; k < 3; ++k) {
        if (k == count) {
            const double* seed = seedFor(target, black);
            if (!seed || !thorough)
                break;
            addCandidate(seed);
        }
        const double residual = m_solver.solve(target, candidates[k], free, upper, solverIterations);
        if (residual < best) {
            best = residual;
            std::copy(candidates[k], candidates[k] + n, result);
        }
        if (best <= reachTolerance || !thorough)
            break;
    }
    std::copy(result, result + n, device);
    return best;
}

// Narrows the boundary of the reachable blacks between a black that reaches
// the colour (device holds its solution) and one that does not; device ends
// with the solution at the returned black.
double InkSeparator::refineLimit(const Vec3& target, double* device, double feasibleBlack, double infeasibleBlack) const
{
    const int n = m_channels;
    double trial[maxLatticeDimensions];
    for (int step = 0; step < limitRefinements; ++step) {
        const double middle = 0.5 * (feasibleBlack + infeasibleBlack);
        std::copy(device, device + n, trial);
        if (solveColourInks(target, trial, nullptr, middle, false) <= reachTolerance) {
            feasibleBlack = middle;
            std::copy(trial, trial + n, device);
        } else {
            infeasibleBlack = middle;
        }
    }
    device[3] = feasibleBlack;
    return feasibleBlack;
}

// The least black that reaches the colour (device ends with its solution).
// When no black reaches it, unreachable is set and device ends with the
// closest the printer comes.
double InkSeparator::findMinimumBlack(const Vec3& target, double* device, const double* start, double blackCap,
    double& unreachable) const
{
    unreachable = 0;
    if (solveColourInks(target, device, start, 0, true) <= reachTolerance)
        return 0;
    // The closest point with black free: when it reaches the colour its black
    // does, and the least black lies between none and it.
    const double residual = closestReachable(target, device, blackCap);
    if (residual > reachTolerance) {
        unreachable = residual;
        return device[3];
    }
    return refineLimit(target, device, device[3], 0);
}

// For colours that no black reaches: the device values closest to the colour
// with black free as well, from the best of a few starts along the black axis.
double InkSeparator::closestReachable(const Vec3& target, double* device, double blackCap) const
{
    const int n = m_channels;
    bool free[maxLatticeDimensions] = {true, true, true, true, false, false, false, false};
    double upper[maxLatticeDimensions] = {1, 1, 1, blackCap, 1, 1, 1, 1};
    const int starts = 3;
    double best = 1e300;
    double trial[maxLatticeDimensions], result[maxLatticeDimensions];
    for (int s = 0; s < starts; ++s) {
        std::copy(device, device + n, trial);
        const double black = blackCap * s / (starts - 1);
        if (const double* seed = seedFor(target, black))
            std::copy(seed, seed + 3, trial);
        trial[3] = black;
        const double residual = m_solver.solve(target, trial, free, upper, solverIterations);
        if (residual < best) {
            best = residual;
            std::copy(trial, trial + n, result);
        }
    }
    std::copy(result, result + n, device);
    return best;
}

// The black the black generation asks for: the black curve's amount at the
// colour's place on the tone axis (or as much as the printer allows with
// maximum black), fading towards the least black needed as the colour moves
// away from grey, the faster the narrower the black width.
double InkSeparator::wantedBlack(const Vec3& target, double minimumBlack, double blackCap) const
{
    const double black = m_boundary.blackPoint()[0];
    const double position = std::clamp(100 * (100 - target[0]) / std::max(1.0, 100 - black), 0.0, 100.0);
    double wanted = 0;
    if (m_useMaximumBlack)
        wanted = blackCap;
    else if (m_blackCurve)
        wanted = std::clamp((*m_blackCurve)(position) / 100, 0.0, 1.0);
    double weight = 1;
    if (m_blackWidth < 100) {
        const double width = std::max(1.0, 0.6 * m_blackWidth);
        const double x = chroma(target) / width;
        weight = std::exp(-x * x);
    }
    return std::min(blackCap, minimumBlack + weight * std::max(0.0, wanted - minimumBlack));
}

// Extra inks from their ink generation: the curve's amount at the colour's
// saturation (its chroma against the gamut's at that lightness and hue),
// weighted by how close the colour's hue is to the ink's; near grey the hue
// means nothing and the neutral share takes over. most receives what the
// hue weight alone would allow (for inks that preserve the gamut).
void InkSeparator::planExtraInks(const Vec3& target, double* planned, double* most) const
{
    const double c = chroma(target);
    const double hue = hueAngle(target);
    const double saturation = std::clamp(100 * c / std::max(1.0, m_boundary.maxChroma(target[0], hue)), 0.0, 100.0);
    const double colourfulness = std::clamp(c / extraInkNeutralChroma, 0.0, 1.0);
    double sum = 0;
    for (const ExtraInk& ink : m_extraInks) {
        double hueWeight = std::clamp(1 - hueDistance(hue, ink.hue) / ink.hueWindow, 0.0, 1.0);
        hueWeight = hueWeight * hueWeight * (3 - 2 * hueWeight);
        const double weight = colourfulness * hueWeight + (1 - colourfulness) * ink.neutralShare;
        planned[ink.channel] = std::clamp(ink.curve(saturation) * weight, 0.0, 1.0);
        most[ink.channel] = ink.preserveGamut ? std::max(planned[ink.channel], weight) : planned[ink.channel];
        sum += planned[ink.channel];
    }
    // Extra inks leave at least one full ink's room under the total limit.
    const double room = m_totalLimit > 0 ? std::max(0.0, m_totalLimit - 1) : 1e9;
    if (sum > room)
        for (const ExtraInk& ink : m_extraInks) {
            planned[ink.channel] *= room / sum;
            most[ink.channel] = std::min(most[ink.channel], room);
        }
}

// Device values with the extra inks scaled by share between the planned
// amounts (0 = none, 1 = planned) or, beyond 1, towards the most allowed.
double InkSeparator::separateWithShare(const Vec3& target, double* device, const double* start, const double* planned,
    const double* most, double share) const
{
    const int n = m_channels;
    std::fill(device, device + n, 0.0);
    for (int c = 4; c < n; ++c)
        device[c] = share <= 1 ? share * planned[c] : planned[c] + (share - 1) * (most[c] - planned[c]);
    return separateWithExtras(target, device, start);
}

double InkSeparator::separateWithBlack(const Vec3& target, double* device, const double* start) const
{
    const int n = m_channels;
    double planned[maxLatticeDimensions] = {0}, most[maxLatticeDimensions] = {0};
    planExtraInks(target, planned, most);
    double residual = separateWithShare(target, device, start, planned, most, 1);
    if (residual <= reachTolerance || m_extraInks.empty())
        return residual;
    // The planned extra inks miss the colour. Less of them may reach it (the
    // largest share that does is kept); inks that preserve the gamut may
    // reach it with more.
    double best[maxLatticeDimensions];
    std::copy(device, device + n, best);
    double bestResidual = residual;
    auto consider = [&](double share) {
        double trial[maxLatticeDimensions];
        const double r = separateWithShare(target, trial, start, planned, most, share);
        if (r < bestResidual || (r <= reachTolerance && bestResidual <= reachTolerance)) {
            bestResidual = r;
            std::copy(trial, trial + n, best);
        }
        return r <= reachTolerance;
    };
    if (consider(0)) {
        double low = 0, high = 1;
        for (int step = 0; step < 5; ++step) {
            const double middle = 0.5 * (low + high);
            double trial[maxLatticeDimensions];
            if (separateWithShare(target, trial, start, planned, most, middle) <= reachTolerance) {
                low = middle;
                std::copy(trial, trial + n, best);
                bestResidual = m_solver.error(target, best);
            } else {
                high = middle;
            }
        }
    } else {
        consider(2);
    }
    std::copy(best, best + n, device);
    return bestResidual;
}

// Black and the colour inks for fixed extra inks (already in device).
double InkSeparator::separateWithExtras(const Vec3& target, double* device, const double* start) const
{
    const int n = m_channels;
    double extraSum = 0;
    for (int c = 4; c < n; ++c)
        extraSum += device[c];
    const double blackCap = std::max(0.0, m_totalLimit > 0 ? std::min(m_blackLimit, m_totalLimit - extraSum) : m_blackLimit);

    double atMinimum[maxLatticeDimensions];
    std::copy(device, device + n, atMinimum);
    double unreachable = 0;
    const double minimum = findMinimumBlack(target, atMinimum, start, blackCap, unreachable);
    if (unreachable > 0) {
        std::copy(atMinimum, atMinimum + n, device);
        return unreachable;
    }
    const double wanted = wantedBlack(target, minimum, blackCap);
    double trial[maxLatticeDimensions];
    std::copy(atMinimum, atMinimum + n, trial);
    double residual = wanted > minimum ? solveColourInks(target, trial, start, wanted, true)
                                       : m_solver.error(target, trial);
    if (residual > reachTolerance && (m_intelligentBlack || m_useMaximumBlack)) {
        // More black than reaches the colour: keep to the most that does.
        std::copy(atMinimum, atMinimum + n, trial);
        refineLimit(target, trial, minimum, wanted);
        residual = m_solver.error(target, trial);
    }
    std::copy(trial, trial + n, device);
    return residual;
}

}
