/*
 * Surrounds spot colours with small clouds of L*a*b* points and converts the points to device
 * colours. spotClusters builds the offsets once, adds them to one spot after another and sends the
 * sums through a single LabToDevice transform that lives for the whole call. The order of the
 * offsets fixes a patch's column and the length of the result so far its sample number, so
 * reordering either changes the chart.
 */
#include "SpotClusters.h"

#include "../Icc/ColorEncoding.h"
#include "GamutShared.h"
#include "../Objects/Failure.h"
#include "../Objects/NameValueMap.h"
#include "../Objects/Profile.h"

#include <algorithm>
#include <cmath>

namespace Quartzel {
namespace {

constexpr double Step = 4.0;

// Appends count points evenly spaced on a circle in the a*b* plane, all at one lightness offset.
// turn is the starting angle in radians: count 4, radius 4 and turn 0 give (4, 0), (0, 4), (-4, 0)
// and (0, -4), up to rounding.
void addRing(std::vector<cmsCIELab>& offsets, int count, double radius, double lightness, double turn)
{
    for (int i = 0; i < count; ++i) {
        const double angle = turn + 2 * Pi * i / count;
        offsets.push_back({lightness, radius * std::cos(angle), radius * std::sin(angle)});
    }
}

NameValueMapPtr location(int row, int column, int sampleId)
{
    NameValueMapPtr map = NameValueMap::create();
    map->set("Row", std::to_string(row));
    map->set("Column", std::to_string(column));
    map->set("Page", "1");
    map->set("SampleID", std::to_string(sampleId));
    map->set("SampleName", "Spot " + std::to_string(row + 1) + "-" + std::to_string(column + 1));
    return map;
}

class LabToDevice {
public:
    // Both colour spaces are checked before the transform exists. The destructor does not run when
    // a constructor throws, so a failure here must leave nothing to free.
    LabToDevice(const Profile& lab, const Profile& device)
        : encoding_(ColorEncoding::forSignature(colorSpaceOf(device.handle())))
    {
        failUnless(cmsGetColorSpace(lab.handle()) == cmsSigLabData, KZR_COLORSPACE_MISMATCH);
        failUnless(isPrinterSpace(encoding_.engineSpace), KZR_COLORSPACE_NOTSUPPORTED);
        cmsHPROFILE chain[2] = {lab.handle(), device.handle()};
        transform_ = cmsCreateMultiprofileTransformTHR(cmsGetProfileContextID(device.handle()), chain, 2,
                                                       TYPE_Lab_DBL, encoding_.format,
                                                       INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        failUnless(transform_ != nullptr, KZR_ERROR_CREATING_TRANSFORM);
    }
    ~LabToDevice() { cmsDeleteTransform(transform_); }
    LabToDevice(const LabToDevice&) = delete;
    LabToDevice& operator=(const LabToDevice&) = delete;

    ColorPtr device(const cmsCIELab& lab) const
    {
        double values[16] = {};
        cmsDoTransform(transform_, &lab, values, 1);
        // Unbounded (matrix-shaper) profiles give values beyond the device's
        // range for colours outside its gamut.
        const double largest = encoding_.engineSpace == kQuvColorSpace_RGB ? 1.0 : 100.0;
        // Works in LittleCMS units, so it has to come before toColor scales: an RGB value of 1.2
        // becomes 1.0 and then 255. A NaN passes through the clamp and is rejected by toColor.
        for (int i = 0; i < encoding_.channels; ++i)
            values[i] = std::clamp(values[i], 0.0, largest);
        return encoding_.toColor(values);
    }

private:
    ColorEncoding encoding_;
    cmsHTRANSFORM transform_ = nullptr;
};

}

int clusterSize(int option)
{
    static const int sizes[] = {1, 5, 17, 25};
    failUnless(option >= 0 && option <= 3, KZR_BAD_PARAMETER);
    return sizes[option];
}

// The total must agree with clusterSize: 1 + 8 + 4 + 4 = 17, and the outer ring of 8 makes 25.
std::vector<cmsCIELab> clusterOffsets(int option)
{
    std::vector<cmsCIELab> offsets{{0, 0, 0}};
    const int size = clusterSize(option);
    if (size == 5)
        addRing(offsets, 4, Step, 0, 0);
    if (size >= 17) {
        addRing(offsets, 8, Step, 0, 0);
        // Turned by half the 45 degree spacing, so the outer points fall between the inner ones.
        // Inserted here, the ring moves the lighter and darker points from columns 9-16 to 17-24.
        if (size == 25)
            addRing(offsets, 8, 2 * Step, 0, Pi / 8);
        addRing(offsets, 4, Step, Step, Pi / 4);
        addRing(offsets, 4, Step, -Step, Pi / 4);
    }
    return offsets;
}

std::vector<ColorPtr> spotClusters(const std::string& deviceProfilePath, const std::string& labProfilePath,
                                   const std::vector<cmsCIELab>& spots, int option)
{
    // Comes first so that a wrong option fails before a profile is opened.
    const std::vector<cmsCIELab> offsets = clusterOffsets(option);
    const ProfilePtr device = Profile::open(deviceProfilePath);
    const ProfilePtr lab = Profile::open(labProfilePath);
    const LabToDevice transform(*lab, *device);
    std::vector<ColorPtr> colors;
    for (size_t row = 0; row < spots.size(); ++row)
        for (size_t column = 0; column < offsets.size(); ++column) {
            const cmsCIELab& spot = spots[row];
            const cmsCIELab& offset = offsets[column];
            ColorPtr color = transform.device({spot.L + offset.L, spot.a + offset.a, spot.b + offset.b});
            // The size is read before the push, which makes the number start at 1: with 5 patches
            // per spot, row 2 and column 3 give SampleID 2 * 5 + 3 + 1 = 14.
            color->addUserMap(L"Location", *location(int(row), int(column), int(colors.size()) + 1));
            colors.push_back(std::move(color));
        }
    return colors;
}

}
