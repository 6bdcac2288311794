/*
 * Predicts the colour of a halftone print from its ink coverages. Nominal coverages first pass
 * through each ink's coverage curve, then the inks are mixed per X, Y and Z channel as ratios to
 * the paper, and the result is scaled by the paper's XYZ. Without measured overprints the inks
 * multiply like filters over the paper; with them, a table entry for every ink combination is
 * averaged by area. Both ways mix values raised to 1/n, n being the Yule-Nielsen factor, and
 * raised() brings the result back.
 */
#include "InkMixingModel.h"

#include "../Objects/Failure.h"

#include <algorithm>
#include <cmath>

namespace Quartzel {
namespace {

constexpr double SurfaceShare = 1.0 / 3.0;
constexpr double LargestFactor = 1.5;
constexpr double SmallestFactor = 1e-6;

std::array<double, 3> channels(const cmsCIEXYZ& xyz)
{
    return {xyz.X, xyz.Y, xyz.Z};
}

bool isFinite(const cmsCIELab& lab)
{
    return std::isfinite(lab.L) && std::isfinite(lab.a) && std::isfinite(lab.b);
}

// CIE L*a*b* of XYZ relative to D50, with cbrt (the profile tables call this
// millions of times).
cmsCIELab d50Lab(const cmsCIEXYZ& xyz)
{
    const cmsCIEXYZ* white = cmsD50_XYZ();
    auto f = [](double t) {
        // This is (24/116)^3, about 0.008856, where the cube root and the straight line meet; at t
        // = 0 the line gives 16/116, hence L* = 0.
        constexpr double limit = 24.0 / 116.0 * 24.0 / 116.0 * 24.0 / 116.0;
        return t > limit ? std::cbrt(t) : 841.0 / 108.0 * t + 16.0 / 116.0;
    };
    const double fx = f(xyz.X / white->X), fy = f(xyz.Y / white->Y), fz = f(xyz.Z / white->Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

cmsCIEXYZ toXYZ(const cmsCIELab& lab)
{
    cmsCIEXYZ xyz;
    cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
    return xyz;
}

}

const InkSet& isoPaperType1Inks()
{
    static const InkSet inks{{95, 0, -2}, {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}}};
    return inks;
}

InkMixingModel::InkMixingModel(InkSet inks, double yuleNielsen) : inks_(std::move(inks)), yuleNielsen_(yuleNielsen)
{
    failUnless(!inks_.inks.empty() && inks_.inks.size() <= MostInks, KZR_BAD_PARAMETER);
    failUnless(yuleNielsen_ >= 1.0 && std::isfinite(yuleNielsen_), KZR_BAD_PARAMETER);
    // Every ink is divided by the paper's XYZ, so a paper with no lightness cannot be used.
    failUnless(isFinite(inks_.paper) && inks_.paper.L > 0, KZR_BAD_VALUE);
    paper_ = toXYZ(inks_.paper);
    const std::array<double, 3> paper = channels(paper_);
    std::vector<std::array<double, 3>> ratios;
    double darkest = 1.0;
    for (const cmsCIELab& ink : inks_.inks) {
        failUnless(isFinite(ink), KZR_BAD_VALUE);
        const std::array<double, 3> solid = channels(toXYZ(ink));
        std::array<double, 3> ratio{};
        for (int c = 0; c < 3; ++c) {
            ratio[c] = std::max(solid[c] / paper[c], 0.0);
            darkest = std::min(darkest, ratio[c]);
        }
        ratios.push_back(ratio);
    }
    // The surface share depends on the darkest channel of all inks, so the filter factors need a
    // second pass. As darkest is at most 1, the share is at most 1/3 and the division by 1 -
    // surface_ is sound.
    surface_ = SurfaceShare * darkest;
    for (const std::array<double, 3>& ratio : ratios) {
        std::array<double, 3> factor{};
        for (int c = 0; c < 3; ++c) {
            // Takes the surface share out before the root: with surface_ 0.01 and n = 2, a ratio
            // of 0.208 gives 0.2 filtered and a factor of about 0.447. A solid brighter than the
            // paper in a channel may exceed 1, up to the cap.
            const double filtered = (ratio[c] - surface_) / (1.0 - surface_);
            factor[c] = std::clamp(std::pow(std::max(filtered, 0.0), 1.0 / yuleNielsen_), SmallestFactor, LargestFactor);
        }
        factors_.push_back(factor);
    }
    coverageCurves_.resize(inks_.inks.size());
}

void InkMixingModel::setCoverageCurve(int ink, std::vector<std::pair<double, double>> curve)
{
    failUnless(ink >= 0 && ink < inkCount(), KZR_BAD_PARAMETER);
    for (const auto& [nominal, effective] : curve)
        failUnless(std::isfinite(nominal) && std::isfinite(effective), KZR_BAD_VALUE);
    // effectiveCoverage() does a binary search and needs the points in order; the check above
    // keeps out NaN, which would break the sorting.
    std::sort(curve.begin(), curve.end());
    coverageCurves_[size_t(ink)] = std::move(curve);
}

double InkMixingModel::effectiveCoverage(int ink, double nominal) const
{
    const double coverage = std::clamp(nominal, 0.0, 1.0);
    const std::vector<std::pair<double, double>>& curve = coverageCurves_[size_t(ink)];
    // An ink with no curve, or a single point, prints its nominal coverage.
    if (curve.size() < 2)
        return coverage;
    if (coverage <= curve.front().first)
        return curve.front().second;
    if (coverage >= curve.back().first)
        return curve.back().second;
    // Finds the first point whose nominal value is not below the coverage, so after lies strictly
    // above before and the division cannot be by zero, even with duplicate points. The end checks
    // above keep both inside the curve. With (0, 0), (0.5, 0.64) and (1, 1), coverage 0.25 gives t
    // = 0.5 and 0.32.
    const auto after = std::upper_bound(curve.begin(), curve.end(), std::make_pair(coverage, -1e300));
    const auto before = after - 1;
    const double t = (coverage - before->first) / (after->first - before->first);
    return before->second + t * (after->second - before->second);
}

std::array<double, 3> InkMixingModel::productMix(const double* effective) const
{
    std::array<double, 3> mix{1.0, 1.0, 1.0};
    for (int i = 0; i < inkCount(); ++i) {
        const double a = effective[i];
        if (a <= 0)
            continue;
        // Area average of bare paper (1) and solid ink, in the 1/n domain: half coverage with
        // factor 0.447 leaves about 0.72 of the channel.
        for (size_t c = 0; c < 3; ++c)
            mix[c] *= 1.0 - a + a * factors_[size_t(i)][c];
    }
    // The surface share is added after the power, so however many inks overlap, no channel falls
    // below surface_.
    for (double& channel : mix)
        channel = surface_ + (1.0 - surface_) * raised(channel);
    return mix;
}

std::array<double, 3> InkMixingModel::neugebauerMix(const double* effective) const
{
    double weights[256]; // every entry below 2^inks is written before it is read
    weights[0] = 1.0;
    for (int i = 0; i < inkCount(); ++i) {
        const size_t bit = size_t(1) << i;
        // Each ink splits every earlier weight into a part with it and a part without it. The part
        // with it must be taken first, before the old weight is scaled down. Coverages 0.5 and
        // 0.25 give 0.375 for paper, 0.375 for the first ink, 0.125 for the second and 0.125 for
        // both.
        for (size_t set = 0; set < bit; ++set) {
            weights[set | bit] = weights[set] * effective[i];
            weights[set] *= 1.0 - effective[i];
        }
    }
    std::array<double, 3> mix{0.0, 0.0, 0.0};
    for (size_t set = 0; set < overprints_.size(); ++set)
        for (size_t c = 0; c < 3; ++c)
            mix[c] += weights[set] * overprints_[set][c];
    for (double& channel : mix)
        channel = raised(channel);
    return mix;
}

void InkMixingModel::setMeasuredOverprints(const std::vector<std::pair<unsigned, cmsCIEXYZ>>& overprints)
{
    // Keeps the table within the 256 weights neugebauerMix() holds.
    failUnless(inkCount() <= 8, KZR_BAD_PARAMETER);
    const size_t sets = size_t(1) << inkCount();
    // Starts with the product estimate for every combination, so unmeasured sets still have a
    // value. The work happens in a local table, so a rejected overprint leaves the model as it
    // was.
    std::vector<std::array<double, 3>> table(sets);
    std::vector<double> solid(static_cast<size_t>(inkCount()));
    for (size_t set = 0; set < sets; ++set) {
        for (int i = 0; i < inkCount(); ++i)
            solid[size_t(i)] = (set >> i) & 1 ? 1.0 : 0.0;
        table[set] = productMix(solid.data());
    }
    const std::array<double, 3> paper = channels(paper_);
    for (const auto& [set, xyz] : overprints) {
        failUnless(set < sets, KZR_BAD_PARAMETER);
        const std::array<double, 3> measured = channels(xyz);
        // Stored relative to the paper, like the estimates; if a set is listed twice, the last one
        // stays.
        for (size_t c = 0; c < 3; ++c)
            table[set][c] = std::max(measured[c] / paper[c], 0.0);
    }
    // Estimates and measurements are both plain ratios here; the root is taken once so that
    // neugebauerMix() can average them directly.
    for (auto& entry : table)
        for (double& channel : entry)
            channel = std::pow(channel, 1.0 / yuleNielsen_);
    overprints_ = std::move(table);
}

cmsCIEXYZ InkMixingModel::xyz(const double* coverages) const
{
    double effective[MostInks];
    for (int i = 0; i < inkCount(); ++i)
        effective[i] = effectiveCoverage(i, coverages[i]);
    const std::array<double, 3> mix = overprints_.empty() ? productMix(effective) : neugebauerMix(effective);
    const std::array<double, 3> paper = channels(paper_);
    return {paper[0] * mix[0], paper[1] * mix[1], paper[2] * mix[2]};
}

// mix^n, without pow() for the whole and half factors the fit uses.
double InkMixingModel::raised(double mix) const
{
    // Tests whether n is a multiple of 0.5, up to 8. For n = 2.5, doubled is 5: the odd half gives
    // sqrt(mix), then two multiplications by mix follow.
    const double doubled = 2 * yuleNielsen_;
    if (doubled != std::floor(doubled) || doubled > 16)
        return std::pow(mix, yuleNielsen_);
    double result = (int(doubled) & 1) ? std::sqrt(mix) : 1.0;
    for (int i = 0; i < int(doubled) / 2; ++i)
        result *= mix;
    return result;
}

cmsCIELab InkMixingModel::absoluteLab(const double* coverages) const
{
    return d50Lab(xyz(coverages));
}

cmsCIELab InkMixingModel::relativeLab(const double* coverages) const
{
    // Scaling XYZ by D50 over paper makes unprinted paper come out as L*a*b* (100, 0, 0), whereas
    // absoluteLab() keeps the paper's own colour, as the chart measurements do.
    const cmsCIEXYZ print = xyz(coverages);
    const cmsCIEXYZ* d50 = cmsD50_XYZ();
    return d50Lab({print.X * d50->X / paper_.X, print.Y * d50->Y / paper_.Y, print.Z * d50->Z / paper_.Z});
}

}
