/*
 * Finds the main colours of a picture by clustering its pixels in L*a*b*. The picture is read,
 * brought to 8 bits and shrunk, then each pixel is converted to a Lab point, through LittleCMS or
 * through the ink model. Starting centres are drawn from those points, k-means refines them, and
 * the cluster centres are returned by size. The requested count is process-wide state kept apart
 * from this path: extractColors uses only the count it is passed.
 */
#include "ColorExtraction.h"

#include "../Icc/IccFile.h"
#include "../Icc/LcmsContext.h"
#include "../Objects/Failure.h"
#include "ImageCodecs.h"
#include "InkMixingModel.h"
#include "PictureProfiles.h"
#include "QuartzelImage.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>

namespace Quartzel {
namespace {

constexpr int LargestSampleSide = 200;
constexpr int Iterations = 30;

std::atomic<int> requestedCount{DefaultExtractionCount};

using LabPoint = std::array<double, 3>;

double distance2(const LabPoint& a, const LabPoint& b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

Raster sampledPicture(const std::string& path)
{
    Raster picture = toEightBitColour(readImageFile(path));
    // A picture of 4000 x 3000 has scale 20 and becomes 200 x 150. The lower bound of 1 is for
    // narrow ones: 10000 x 20 has scale 50, and 20 / 50 would be cut to 0. Smaller pictures are
    // not enlarged.
    const double scale = double(std::max(picture.width, picture.height)) / LargestSampleSide;
    if (scale > 1)
        picture = resized(picture, std::max(1, int(picture.width / scale)), std::max(1, int(picture.height / scale)));
    return picture;
}

// An embedded profile counts only if it opens and fits the picture's pixel model; otherwise a
// built-in one takes its place.
LcmsProfile pictureProfile(cmsContext context, const Raster& picture)
{
    if (!picture.iccProfile.empty()) {
        LcmsProfile embedded = openEmbeddedProfile(context, picture.iccProfile);
        if (embedded && profileFits(embedded.get(), picture.model))
            return embedded;
    }
    if (picture.model == PixelModel::Gray) {
        cmsToneCurve* srgbCurve = cmsBuildGamma(context, 2.2);
        LcmsProfile gray(cmsCreateGrayProfileTHR(context, cmsD50_xyY(), srgbCurve));
        cmsFreeToneCurve(srgbCurve);
        return gray;
    }
    return LcmsProfile(cmsCreate_sRGBProfileTHR(context));
}

std::vector<LabPoint> labsOf(const Raster& picture)
{
    const size_t pixels = size_t(picture.width) * size_t(picture.height);
    std::vector<LabPoint> labs(pixels);
    // Without a profile there is nothing for LittleCMS to convert CMYK from, so the ink model
    // computes each pixel, with the 8-bit samples scaled to 0-1.
    if (picture.model == PixelModel::Cmyk && picture.iccProfile.empty()) {
        const InkMixingModel model(isoPaperType1Inks());
        for (size_t p = 0; p < pixels; ++p) {
            double inks[4];
            for (size_t i = 0; i < 4; ++i)
                inks[i] = picture.samples[4 * p + i] / 255.0;
            const cmsCIELab lab = model.relativeLab(inks);
            labs[p] = {lab.L, lab.a, lab.b};
        }
        return labs;
    }
    // Declared before the profiles so that it is destroyed after them: they were opened in this
    // context.
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    const LcmsProfile source = pictureProfile(context->get(), picture);
    failUnless(source != nullptr, KZR_IMAGE_PROFILE_ERROR);
    const LcmsProfile lab(cmsCreateLab4ProfileTHR(context->get(), nullptr));
    cmsHTRANSFORM transform = cmsCreateTransformTHR(context->get(), source.get(), pixelFormatOf(picture), lab.get(),
                                                    TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    failUnless(transform != nullptr, KZR_ERROR_CREATING_TRANSFORM);
    // LittleCMS writes three doubles per pixel straight into the array of points, so LabPoint must
    // stay three packed doubles in L, a, b order.
    cmsDoTransform(transform, picture.samples.data(), labs.data(), cmsUInt32Number(pixels));
    cmsDeleteTransform(transform);
    return labs;
}

// k-means++: each next centre drawn with probability proportional to its
// squared distance from the centres so far.
std::vector<LabPoint> seedCentres(const std::vector<LabPoint>& points, int count, std::mt19937& random)
{
    // There must be at least one point: with none, size() - 1 would wrap.
    std::vector<LabPoint> centres{points[std::uniform_int_distribution<size_t>(0, points.size() - 1)(random)]};
    std::vector<double> nearest(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        nearest[i] = distance2(points[i], centres[0]);
    while (int(centres.size()) < count) {
        const double total = std::accumulate(nearest.begin(), nearest.end(), 0.0);
        // Every point now coincides with a centre, so the picture has fewer distinct colours than
        // asked and fewer centres are returned.
        if (total <= 0)
            break;
        double target = std::uniform_real_distribution<double>(0, total)(random);
        size_t chosen = 0;
        // Walks along the distances until the target is used up: with distances 0, 1, 3 and a
        // target of 2.5 it passes the first two and picks the third. The bound keeps rounding from
        // running past the last point.
        while (chosen + 1 < points.size() && (target -= nearest[chosen]) > 0)
            ++chosen;
        centres.push_back(points[chosen]);
        // Only the new centre can bring a point closer, so the earlier ones need no second look.
        for (size_t i = 0; i < points.size(); ++i)
            nearest[i] = std::min(nearest[i], distance2(points[i], centres.back()));
    }
    return centres;
}

struct Cluster {
    LabPoint centre;
    size_t members;
};

std::vector<Cluster> kMeans(const std::vector<LabPoint>& points, std::vector<LabPoint> centres)
{
    std::vector<size_t> owner(points.size(), 0);
    std::vector<size_t> members(centres.size(), 0);
    for (int iteration = 0; iteration < Iterations; ++iteration) {
        bool moved = false;
        for (size_t i = 0; i < points.size(); ++i) {
            size_t best = 0;
            for (size_t c = 1; c < centres.size(); ++c)
                if (distance2(points[i], centres[c]) < distance2(points[i], centres[best]))
                    best = c;
            // The first round always counts as a change, because the owners start at 0 without
            // having been assigned.
            moved = moved || best != owner[i] || iteration == 0;
            owner[i] = best;
        }
        std::vector<LabPoint> sums(centres.size(), {0, 0, 0});
        std::fill(members.begin(), members.end(), 0);
        for (size_t i = 0; i < points.size(); ++i) {
            for (size_t axis = 0; axis < 3; ++axis)
                sums[owner[i]][axis] += points[i][axis];
            ++members[owner[i]];
        }
        // A centre that lost all its points stays where it is, which also avoids a division by
        // zero.
        for (size_t c = 0; c < centres.size(); ++c)
            if (members[c])
                centres[c] = {sums[c][0] / members[c], sums[c][1] / members[c], sums[c][2] / members[c]};
        if (!moved)
            break;
    }
    std::vector<Cluster> clusters;
    for (size_t c = 0; c < centres.size(); ++c)
        if (members[c])
            clusters.push_back({centres[c], members[c]});
    // Stable, so clusters of equal size keep the order of their seeds and the result stays
    // repeatable.
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.members > b.members; });
    return clusters;
}

}

void setExtractionCount(int count) noexcept
{
    // Relaxed order is enough: the count stands alone and no other data is published with it.
    requestedCount.store(count, std::memory_order_relaxed);
}

int extractionCount() noexcept
{
    return requestedCount.load(std::memory_order_relaxed);
}

std::vector<cmsCIELab> extractColors(const std::string& path, int count)
{
    failUnless(count >= 1 && count <= LargestExtractionCount, KZR_BAD_PARAMETER);
    const std::vector<LabPoint> points = labsOf(sampledPicture(path));
    std::mt19937 random(20240101u);
    const std::vector<Cluster> clusters = kMeans(points, seedCentres(points, count, random));
    std::vector<cmsCIELab> colors;
    for (int i = 0; i < count; ++i) {
        // With 3 clusters and a count of 5 the indices run 0, 1, 2, 0, 1.
        const LabPoint& centre = clusters[size_t(i) % clusters.size()].centre;
        colors.push_back({centre[0], centre[1], centre[2]});
    }
    return colors;
}

}
