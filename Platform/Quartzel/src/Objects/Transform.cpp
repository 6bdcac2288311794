/*
 * Links a chain of ICC profiles into one LittleCMS transform and runs single colours through it.
 * The data spaces at both ends of the chain come first, since they pick the encodings that give
 * LittleCMS its buffer formats and later convert colours on the way in and out. The object owns
 * the LittleCMS context together with the transform made in it.
 */
#include "Transform.h"

#include "Failure.h"

using namespace Quartzel;

namespace {

constexpr int MaximumChannels = 16;

// The data spaces at both ends of a profile chain, following the way
// LittleCMS links profiles: a device profile after the connection space is
// used as output, a device link always from its data to its PCS side.
std::pair<cmsUInt32Number, cmsUInt32Number> chainEnds(const std::vector<cmsHPROFILE>& profiles)
{
    const cmsUInt32Number input = colorSpaceOf(profiles.front());
    cmsUInt32Number current = input;
    for (cmsHPROFILE profile : profiles) {
        // An RGB profile followed by a CMYK one goes RGB, then its connection space, say Lab, then
        // CMYK, so the ends are RGB and CMYK.
        const bool fromDevice = current != cmsSigXYZData && current != cmsSigLabData;
        const cmsUInt32Number profileClass = deviceClassOf(profile);
        failUnless(profileClass != cmsSigNamedColorClass, KZR_COLORSPACE_NOTSUPPORTED);
        current = (fromDevice || profileClass == cmsSigLinkClass) ? connectionSpaceOf(profile) : colorSpaceOf(profile);
    }
    return {input, current};
}

}

_QuvTransform::_QuvTransform(std::unique_ptr<LcmsContext> context, cmsHTRANSFORM transform, ColorEncoding input,
                             ColorEncoding output)
    : RefCounted(Kind), context_(std::move(context)), transform_(transform), input_(input), output_(output)
{
}

_QuvTransform::~_QuvTransform()
{
    // The body runs before members are destroyed, so context_ is still alive while the transform
    // made in it is deleted.
    cmsDeleteTransform(transform_);
}

TransformPtr _QuvTransform::create(std::unique_ptr<LcmsContext> context, const std::vector<cmsHPROFILE>& profiles,
                                   int intent)
{
    // chainEnds reads the first profile, so an empty chain has to be refused before it.
    failUnless(!profiles.empty() && profiles.size() <= 255, KZR_BAD_PARAMETER);
    failUnless(intent >= INTENT_PERCEPTUAL && intent <= INTENT_ABSOLUTE_COLORIMETRIC, KZR_BAD_PARAMETER);
    const auto [inputSpace, outputSpace] = chainEnds(profiles);
    const ColorEncoding input = ColorEncoding::forSignature(inputSpace);
    const ColorEncoding output = ColorEncoding::forSignature(outputSpace);

    std::vector<cmsHPROFILE> chain = profiles;
    std::vector<cmsBool> blackPointCompensation(profiles.size(), FALSE);
    std::vector<cmsUInt32Number> intents(profiles.size(), static_cast<cmsUInt32Number>(intent));
    // 1.0 means full adaptation to the illuminant, which LittleCMS considers only for the absolute
    // intent.
    std::vector<cmsFloat64Number> adaptation(profiles.size(), 1.0);
    cmsHTRANSFORM transform = cmsCreateExtendedTransform(
        context->get(), static_cast<cmsUInt32Number>(chain.size()), chain.data(), blackPointCompensation.data(),
        intents.data(), adaptation.data(), nullptr, 0, input.format, output.format, cmsFLAGS_NOCACHE);
    failUnless(transform != nullptr, KZR_ERROR_CREATING_TRANSFORM);
    // The context is handed over only here; on an earlier failure the parameter still owns and
    // frees it.
    return TransformPtr::adopt(new _QuvTransform(std::move(context), transform, input, output));
}

ColorPtr _QuvTransform::apply(const Color& color) const
{
    double in[MaximumChannels] = {};
    double out[MaximumChannels] = {};
    input_.toTransformInput(color, in);
    cmsDoTransform(transform_, in, out, 1);
    return output_.toColor(out);
}
