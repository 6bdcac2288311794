/*
 * Puts two kinds of printing device behind one interface from colorant values to media-relative
 * L*a*b*: one forwards to an ink-mixing model, the other runs a LittleCMS transform. That
 * transform is built once in the constructor, which also settles the channel count and input scale
 * lab() relies on.
 */
#include "DeviceModel.h"

#include "../Icc/ColorEncoding.h"
#include "../Objects/Failure.h"
#include "InkMixingModel.h"

#include <algorithm>

namespace Quartzel {
namespace {


}

int InkModelDevice::channels() const
{
    return model_.inkCount();
}

cmsCIELab InkModelDevice::lab(const double* device) const
{
    return model_.relativeLab(device);
}

ProfileDevice::ProfileDevice(cmsHPROFILE profile)
{
    const cmsColorSpaceSignature space = lcmsColorSpace(colorSpaceOf(profile));
    channels_ = int(cmsChannelsOf(space));
    failUnless(channels_ >= 1 && channels_ <= MaximumDeviceChannels, KZR_COLORSPACE_NOTSUPPORTED);
    // BYTES_SH(0) with FLOAT_SH(1) is how LittleCMS describes 8-byte doubles, as a size of 8 does
    // not fit the field.
    const cmsUInt32Number input = COLORSPACE_SH(cmsUInt32Number(_cmsLCMScolorSpace(space)))
        | CHANNELS_SH(cmsUInt32Number(channels_)) | BYTES_SH(0) | FLOAT_SH(1);
    // LittleCMS takes ink amounts as 0-100 in floating point, other device
    // values as 0-1.
    const int pixelType = _cmsLCMScolorSpace(space);
    const bool inks = pixelType == PT_CMY || pixelType == PT_CMYK || (pixelType >= PT_MCH5 && pixelType <= PT_MCH15);
    scale_ = inks ? 100.0 : 1.0;
    cmsContext context = cmsGetProfileContextID(profile);
    cmsHPROFILE lab = cmsCreateLab4ProfileTHR(context, nullptr);
    failUnless(lab != nullptr, KZR_ERROR_CREATING_MEMORY_PROFILE);
    transform_ = cmsCreateTransformTHR(context, profile, input, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                       cmsFLAGS_NOCACHE);
    // Closed before the check so that it is released on failure too; a finished transform no
    // longer needs its profiles.
    cmsCloseProfile(lab);
    failUnless(transform_ != nullptr, KZR_ERROR_CREATING_TRANSFORM);
}

ProfileDevice::~ProfileDevice()
{
    cmsDeleteTransform(transform_);
}

cmsCIELab ProfileDevice::lab(const double* device) const
{
    double scaled[MaximumDeviceChannels] = {};
    // Clamps before scaling: for an ink space 1.2 becomes 1 and then 100.
    for (int i = 0; i < channels_; ++i)
        scaled[i] = std::clamp(device[i], 0.0, 1.0) * scale_;
    cmsCIELab lab{};
    cmsDoTransform(transform_, scaled, &lab, 1);
    return lab;
}

}
