/*
 * Computes the L*a*b* colours a device profile can produce by sending a set of device samples
 * through one Little CMS transform. The sampler collects the samples in a flat array, channel
 * after channel, first from the faces of the device cube and then, above three channels, from a
 * grid through it. Channel count and colour space are checked first, because the resolution tables
 * have entries for 3 to 8 channels and no bounds check of their own.
 */
#include "DeviceSampling.h"

#include "../Icc/ColorEncoding.h"
#include "../Objects/Failure.h"

#include <cmath>

namespace Quartzel {
namespace {

constexpr int MostChannels = 8;

// Grid points per face side (3-8 channels) and through the inside (4-8
// channels): about 60 000 face samples and up to 15 000 inside samples.
int faceResolution(int channels)
{
    // CMYK, for example, has 6 channel pairs with 4 corners each, so 49 points per side give 6 * 4
    // * 49 * 49 = 57624 samples.
    static const int resolution[] = {65, 49, 27, 16, 9, 6};
    return resolution[channels - 3];
}

int insideResolution(int channels)
{
    static const int resolution[] = {11, 7, 5, 4, 3};
    return resolution[channels - 4];
}

bool isInkSpace(int pixelType)
{
    return pixelType == PT_CMY || pixelType == PT_CMYK || (pixelType >= PT_MCH5 && pixelType <= PT_MCH15);
}

class Sampler {
public:
    explicit Sampler(int channels, double scale) : channels_(channels), scale_(scale) {}

    void addFaces(int resolution)
    {
        // The channels that stay fixed on a face are each at 0 or full, so corner counts through
        // their combinations as a bit mask. Edges shared by faces are sampled repeatedly.
        const int others = channels_ - 2;
        for (int first = 0; first < channels_; ++first)
            for (int second = first + 1; second < channels_; ++second)
                for (int corner = 0; corner < (1 << others); ++corner)
                    addFace(first, second, corner, resolution);
    }

    void addInside(int resolution)
    {
        std::vector<int> index(size_t(channels_), 0);
        for (;;) {
            for (int c = 0; c < channels_; ++c)
                values_.push_back(scale_ * index[size_t(c)] / (resolution - 1));
            int c = 0;
            // Counts like an odometer: a channel that reaches the resolution returns to 0 and
            // carries into the next one. When the carry runs past the last channel, all
            // combinations have been stored.
            while (c < channels_ && ++index[size_t(c)] == resolution)
                index[size_t(c++)] = 0;
            if (c == channels_)
                return;
        }
    }

    const std::vector<double>& values() const noexcept { return values_; }

private:
    void addFace(int first, int second, int corner, int resolution)
    {
        for (int i = 0; i < resolution; ++i)
            for (int j = 0; j < resolution; ++j) {
                // Advances for the fixed channels alone. With four channels, first 0, second 2 and
                // corner 2 (binary 10), channel 1 takes bit 0 and stays at 0, while channel 3
                // takes bit 1 and is full.
                int bit = 0;
                for (int c = 0; c < channels_; ++c) {
                    double value;
                    if (c == first)
                        value = double(i) / (resolution - 1);
                    else if (c == second)
                        value = double(j) / (resolution - 1);
                    else
                        value = (corner >> bit++) & 1;
                    values_.push_back(scale_ * value);
                }
            }
    }

    int channels_;
    double scale_;
    std::vector<double> values_;
};

}

std::vector<cmsCIELab> sampleDeviceGamut(cmsHPROFILE profile)
{
    const cmsColorSpaceSignature space = lcmsColorSpace(colorSpaceOf(profile));
    const int channels = int(cmsChannelsOf(space));
    const int pixelType = _cmsLCMScolorSpace(space);
    // L*a*b* and XYZ have three channels and would pass the channel count, so they are excluded by
    // name.
    const bool deviceSpace = space != cmsSigLabData && space != cmsSigXYZData && pixelType != PT_ANY;
    failUnless(deviceSpace && channels >= 3 && channels <= MostChannels, KZR_COLORSPACE_NOTSUPPORTED);

    // Little CMS takes floating-point ink values as 0 to 100 and other device values such as RGB
    // as 0 to 1.
    Sampler sampler(channels, isInkSpace(pixelType) ? 100.0 : 1.0);
    sampler.addFaces(faceResolution(channels));
    // A three-channel device maps its cube one to one: the faces make the
    // whole boundary. With more channels the boundary may come from inside.
    if (channels > 3)
        sampler.addInside(insideResolution(channels));

    cmsContext context = cmsGetProfileContextID(profile);
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context, nullptr);
    failUnless(lab != nullptr, KZR_ERROR_CREATING_MEMORY_PROFILE);
    // A byte count of 0 together with the float flag means 8-byte doubles, matching the sampler's
    // array.
    const cmsUInt32Number input = COLORSPACE_SH(cmsUInt32Number(pixelType)) | CHANNELS_SH(cmsUInt32Number(channels))
        | BYTES_SH(0) | FLOAT_SH(1);
    cmsHTRANSFORM transform = cmsCreateTransformTHR(context, profile, input, lab, TYPE_Lab_DBL,
                                                    INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    failUnless(transform != nullptr, KZR_ERROR_CREATING_TRANSFORM);
    const std::vector<double>& device = sampler.values();
    std::vector<cmsCIELab> samples(device.size() / size_t(channels));
    cmsDoTransform(transform, device.data(), samples.data(), cmsUInt32Number(samples.size()));
    cmsDeleteTransform(transform);
    // Non-finite results are dropped because the mesh code turns lightness and hue into integer
    // cell numbers. If nothing remains, chromaMaximaMesh fails with KZR_MATH_ERROR.
    std::vector<cmsCIELab> finite;
    finite.reserve(samples.size());
    for (const cmsCIELab& sample : samples)
        if (std::isfinite(sample.L) && std::isfinite(sample.a) && std::isfinite(sample.b))
            finite.push_back(sample);
    return finite;
}

}
