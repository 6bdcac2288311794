/*
 * Converts a picture file to another ICC profile, puts a profile into a picture file or takes one
 * out. The three operations load their inputs into memory, check them and write the output as
 * their last step, so a failed check leaves the output file alone. Profiles and pictures are
 * matched by colour model: gray, RGB or CMYK. The pixel format and fit helpers are also what the
 * print preview uses to set up its transforms.
 */
#include "PictureProfiles.h"

#include "../Icc/ColorEncoding.h"
#include "../Icc/IccFile.h"
#include "../Icc/LcmsContext.h"
#include "../Objects/Failure.h"
#include "../Objects/Profile.h"
#include "ImageCodecs.h"

namespace Quartzel {
namespace {

PixelModel modelOfProfile(cmsHPROFILE profile)
{
    switch (colorSpaceOf(profile)) {
    case cmsSigGrayData:
        return PixelModel::Gray;
    case cmsSigRgbData:
        return PixelModel::Rgb;
    case cmsSigCmykData:
        return PixelModel::Cmyk;
    default:
        fail(KZR_COLORSPACE_NOTSUPPORTED);
    }
}

}

cmsUInt32Number pixelFormatOf(const Raster& raster)
{
    // Indexed by the value of the enumerator, so the order must follow PixelModel: gray, RGB,
    // CMYK.
    static const cmsUInt32Number spaces[] = {PT_GRAY, PT_RGB, PT_CMYK};
    // Alpha goes into the extra-channel field and not into the colour count: 8-bit RGB with alpha
    // is three channels, one extra, one byte per sample.
    return COLORSPACE_SH(spaces[int(raster.model)]) | CHANNELS_SH(cmsUInt32Number(raster.channels()))
        | EXTRA_SH(raster.alpha ? 1u : 0u) | BYTES_SH(cmsUInt32Number(raster.bytesPerSample()));
}

// A profile in any other space, such as L*a*b*, fits no model and gives false.
bool profileFits(cmsHPROFILE profile, PixelModel model)
{
    const cmsUInt32Number space = colorSpaceOf(profile);
    return (model == PixelModel::Gray && space == cmsSigGrayData) || (model == PixelModel::Rgb && space == cmsSigRgbData)
        || (model == PixelModel::Cmyk && space == cmsSigCmykData);
}

void transformPicture(const std::string& picture, const std::string& profilePath, const std::string& output)
{
    const Raster source = readImageFile(picture);
    failUnless(source.bitsPerSample == 8, KZR_STATUS_16BIT_IMAGE);
    failUnless(!source.iccProfile.empty(), KZR_STATUS_NO_EMBEDDED_PROFILE);
    const ProfilePtr destination = Profile::open(profilePath);
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    // Declared after the context, so it is closed before the context is released.
    LcmsProfile embedded = openEmbeddedProfile(context->get(), source.iccProfile);
    failUnless(embedded && profileFits(embedded.get(), source.model), KZR_IMAGE_PROFILE_ERROR);

    // The copy keeps size, depth and alpha. The model must change before the samples are allocated
    // because rowBytes depends on it: an 8-bit row of 100 RGB pixels takes 300 bytes, in CMYK 400.
    Raster result = source;
    result.model = modelOfProfile(destination->handle());
    result.samples.assign(result.rowBytes() * size_t(result.height), 0);
    result.iccProfile = readWholeFile(profilePath);
    // Little CMS leaves extra channels untouched unless told to copy them; without
    // cmsFLAGS_COPY_ALPHA the result's alpha would stay at the zeros assigned above.
    cmsHTRANSFORM transform = cmsCreateTransformTHR(context->get(), embedded.get(), pixelFormatOf(source),
                                                    destination->handle(), pixelFormatOf(result), INTENT_PERCEPTUAL,
                                                    cmsFLAGS_COPY_ALPHA);
    failUnless(transform != nullptr, KZR_ERROR_CREATING_TRANSFORM);
    for (int row = 0; row < source.height; ++row)
        cmsDoTransform(transform, source.samples.data() + size_t(row) * source.rowBytes(),
                       result.samples.data() + size_t(row) * result.rowBytes(), cmsUInt32Number(source.width));
    cmsDeleteTransform(transform);
    writeImageFile(output, result, formatForFileName(output));
}

void embedPictureProfile(const std::string& picture, const std::string& profilePath, const std::string& output)
{
    const std::vector<std::uint8_t> icc = readWholeFile(profilePath);
    const std::unique_ptr<LcmsContext> context = LcmsContext::create();
    const LcmsProfile profile = openProfileFromMemory(context->get(), icc);
    const std::vector<std::uint8_t> bytes = readWholeFile(picture);
    // The picture is decoded just to learn its colour model; embedProfile works on the bytes of
    // the file, not on the decoded samples.
    failUnless(profileFits(profile.get(), decodeImage(bytes).model), KZR_COLORSPACE_MISMATCH);
    writeFileAtomically(output, embedProfile(bytes, icc));
}

void extractPictureProfile(const std::string& picture, const std::string& profilePath)
{
    const Raster raster = readImageFile(picture);
    failUnless(!raster.iccProfile.empty(), KZR_STATUS_NO_EMBEDDED_PROFILE);
    writeFileAtomically(profilePath, raster.iccProfile);
}

}
