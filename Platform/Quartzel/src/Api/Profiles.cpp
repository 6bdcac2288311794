/*
 * Answers questions about ICC profiles through a C interface on top of lcms2. Some functions work
 * on a profile reference the caller holds, while others take a path, open the profile for that one
 * call and drop it again. The work runs inside apiCall, which carries a failed check to the
 * caller's status. New objects are handed over with leak, but the description and the metadata map
 * are cached in the Profile and lent out. The helpers at the top turn tags and transforms into
 * white points, luminances and ink colours.
 */
#include "ApiCall.h"
#include "../Icc/ColorEncoding.h"
#include "../Icc/MetaDictionary.h"
#include "../Icc/RawTags.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/Profile.h"
#include "Quartzel/QuartzelProfiles.h"

#include <lcms2_plugin.h>

#include <cmath>
#include <ctime>

using namespace Quartzel;

namespace {

ProfilePtr openProfile(QuvUniStringRef path)
{
    return Profile::open(checkedHandle(path)->utf8());
}

// The result points into memory lcms keeps with the profile, so it must not be freed and is valid
// only while the profile is open. The cast is unchecked: Tag has to be the type lcms uses for that
// signature.
template <class Tag>
const Tag* requiredTag(cmsHPROFILE profile, cmsTagSignature signature)
{
    const auto* tag = static_cast<const Tag*>(cmsReadTag(profile, signature));
    failUnless(tag != nullptr, KZR_ICC_MISS_TAG);
    return tag;
}

void storeIfGiven(int* target, int value)
{
    if (target)
        *target = value;
}

// Reads nine doubles row by row. A matrix without an inverse ends in KZR_SINGULAR.
cmsMAT3 invertedMatrix(const double* matrix)
{
    cmsMAT3 forward, inverse;
    for (int row = 0; row < 3; ++row)
        forward.v[row] = {{matrix[3 * row], matrix[3 * row + 1], matrix[3 * row + 2]}};
    failUnless(_cmsMAT3inverse(&forward, &inverse), KZR_SINGULAR);
    return inverse;
}

// The device's own white (before the profile's adaptation to D50), Y = 1.
cmsCIEXYZ nativeWhite(cmsHPROFILE profile)
{
    // A profile without a media white tag is taken to have D50 as its white.
    const auto* media = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag));
    cmsCIEXYZ white = media ? *media : *cmsD50_XYZ();
    // The tag's matrix leads from the device's white to D50, so its inverse leads back. Without
    // the tag the media white is used as it stands.
    if (const auto* chad = static_cast<const double*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag))) {
        const cmsMAT3 inverse = invertedMatrix(chad);
        cmsVEC3 adapted{{white.X, white.Y, white.Z}}, native;
        _cmsMAT3eval(&native, &inverse, &adapted);
        white = {native.n[0], native.n[1], native.n[2]};
    }
    // Y is the divisor of the scaling to Y = 1.
    failUnless(white.Y > 0, KZR_WHITEPOINT_ERROR);
    return {white.X / white.Y, 1.0, white.Z / white.Y};
}

// Relative luminance of the device's darkest and brightest colours.
std::pair<double, double> blackAndWhiteLuminance(cmsHPROFILE profile)
{
    const cmsUInt32Number space = colorSpaceOf(profile);
    // The device values below rely on 0 being darkest and 1 brightest, which holds for RGB and
    // grey but is reversed for ink spaces.
    failUnless(space == cmsSigRgbData || space == cmsSigGrayData, KZR_COLORSPACE_NOTSUPPORTED);
    const cmsUInt32Number format = space == cmsSigRgbData ? TYPE_RGB_DBL : TYPE_GRAY_DBL;
    cmsHPROFILE xyz = cmsCreateXYZProfileTHR(cmsGetProfileContextID(profile));
    failUnless(xyz != nullptr, KZR_ERROR_CREATING_MEMORY_PROFILE);
    // Black point compensation is not asked for, so device black keeps its own luminance and
    // doesn't get scaled towards zero.
    cmsHTRANSFORM transform = cmsCreateTransformTHR(cmsGetProfileContextID(profile), profile, format, xyz,
                                                    TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(xyz);
    failUnless(transform != nullptr, KZR_ERROR_CREATING_TRANSFORM);
    // A grey transform reads only the first value of each row.
    const double device[2][3] = {{0, 0, 0}, {1, 1, 1}};
    double result[2][3] = {};
    for (int i = 0; i < 2; ++i)
        cmsDoTransform(transform, device[i], result[i], 1);
    cmsDeleteTransform(transform);
    // Index 1 is Y in the XYZ result.
    return {result[0][1], result[1][1]};
}

cmsCIELab colorantLab(cmsHPROFILE profile, const cmsUInt16Number* pcs)
{
    cmsCIELab lab;
    // The same 16-bit numbers mean different colours depending on the connection space and
    // version. L* 100 is 0xFF00 in version 2 Lab but 0xFFFF in version 4, so reading 0xFF00 the
    // wrong way would give about 99.6.
    if (connectionSpaceOf(profile) == cmsSigXYZData) {
        cmsCIEXYZ xyz;
        cmsXYZEncoded2Float(&xyz, pcs);
        cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
    } else if (cmsGetEncodedICCversion(profile) >= 0x04000000) {
        cmsLabEncoded2Float(&lab, pcs);
    } else {
        cmsLabEncoded2FloatV2(&lab, pcs);
    }
    return lab;
}

}

QuvProfileRef QuvProfileFromPathCreate(QuvUniStringRef path, KZRStatus* status) noexcept
{
    // leak passes the reference to the caller, who gives it back through QuvProfileRelease.
    return apiCall(status, [&] { return openProfile(path).leak(); });
}

void QuvProfileRelease(QuvProfileRef profile) noexcept
{
    releaseHandle(profile);
}

QuvColorSpace QuvProfileGetColorSpace(QuvProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall<QuvColorSpace>(status, kQuvColorSpace_None, [&] {
        return engineColorSpace(colorSpaceOf(checkedHandle(profile)->handle()));
    });
}

QuvUniStringRef QuvProfileGetDeviceClass(QuvProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        // The class comes as its four-character ICC signature, such as mntr for a display, in a
        // new string the caller owns.
        return UniString::fromUtf8(signatureText(deviceClassOf(checkedHandle(profile)->handle()))).leak();
    });
}

uint32_t QuvProfileGetVersion(QuvProfileRef profile, KZRStatus* status) noexcept
{
    // The version is packed as in the profile header: 4.3 reads as 0x04300000.
    return apiCall(status, [&] { return uint32_t(cmsGetEncodedICCversion(checkedHandle(profile)->handle())); });
}

void QuvProfileGetCreationTime(int* year, int* month, int* day, int* hour, int* minute, int* second,
                               QuvUniStringRef path, KZRStatus* status) noexcept
{
    // Clearing the parts before anything can fail means a failed call leaves zeros and not old
    // values. Any of the pointers may be null.
    for (int* part : {year, month, day, hour, minute, second})
        storeIfGiven(part, 0);
    apiCall(status, [&] {
        ProfilePtr profile = openProfile(path);
        struct tm created {};
        failUnless(cmsGetHeaderCreationDateTime(profile->handle(), &created), KZR_BAD_HEADER_DATA);
        // struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
        storeIfGiven(year, created.tm_year + 1900);
        storeIfGiven(month, created.tm_mon + 1);
        storeIfGiven(day, created.tm_mday);
        storeIfGiven(hour, created.tm_hour);
        storeIfGiven(minute, created.tm_min);
        storeIfGiven(second, created.tm_sec);
    });
}

QuvUniStringRef QuvProfileGetDescription(QuvProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        Profile* source = checkedHandle(profile);
        // Read once and then served from the cache. The caller gets a borrowed pointer without a
        // reference of its own, so it must not outlive the profile. A missing description fails
        // before anything is cached.
        if (!source->description) {
            const std::optional<std::wstring> text = readProfileDescription(source->handle());
            failUnless(text.has_value(), KZR_ICC_MISS_TAG);
            source->description = UniString::fromWide(*text);
        }
        return source->description.get();
    });
}

QuvNameValueMapRef QuvProfileGetMetaDataMap(QuvProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        Profile* source = checkedHandle(profile);
        // Cached and lent out in the same way as the description.
        if (!source->metaData)
            source->metaData = readMetaDictionary(source->handle());
        return source->metaData.get();
    });
}

void QuvProfileGetWhiteXYZ(QuvUniStringRef path, double* whiteXYZ, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        requiredPointer(whiteXYZ);
        ProfilePtr profile = openProfile(path);
        // nativeWhite has Y = 1, so this luminance scales it to absolute values: 120 with a white
        // of 0.9505, 1, 1.089 gives 114.06, 120, 130.68. The array is written only after the
        // checks have passed.
        const double luminance = requiredTag<cmsCIEXYZ>(profile->handle(), cmsSigLuminanceTag)->Y;
        failUnless(std::isfinite(luminance) && luminance > 0, KZR_ERROR_READ_TAG);
        const cmsCIEXYZ white = nativeWhite(profile->handle());
        whiteXYZ[0] = white.X * luminance;
        whiteXYZ[1] = luminance;
        whiteXYZ[2] = white.Z * luminance;
    });
}

void QuvProfileGetChromaticAdaptation(QuvProfileRef profile, double* matrix, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        Profile* source = checkedHandle(profile);
        requiredPointer(matrix);
        const double* chad = requiredTag<double>(source->handle(), cmsSigChromaticAdaptationTag);
        // The nine values are copied row by row, so matrix needs room for all of them.
        std::copy(chad, chad + 9, matrix);
    });
}

bool QuvProfileGetContrastRatio(QuvUniStringRef path, double* ratio, KZRStatus* status) noexcept
{
    return apiCall(status, false, [&] {
        requiredPointer(ratio);
        ProfilePtr profile = openProfile(path);
        const auto [black, white] = blackAndWhiteLuminance(profile->handle());
        // A black of exactly zero has no finite ratio and is refused. Luminances of 0.001 and 1
        // give 1000; on failure the ratio is left unwritten.
        failUnless(std::isfinite(black) && std::isfinite(white) && black > 0 && white > black, KZR_MATH_ERROR);
        *ratio = white / black;
        return true;
    });
}

void QuvProfileGetExtraColorData(QuvProfileRef profile, int* channelCount, QuvColorRef** labs, int* count,
                                 KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        cmsHPROFILE source = checkedHandle(profile)->handle();
        requiredPointer(labs);
        requiredPointer(count);
        const QuvColorSpace space = engineColorSpace(colorSpaceOf(source));
        // The range test relies on the values from CMYKPlus1 to CMYKPlus4 following each other in
        // the enumeration.
        failUnless(space >= kQuvColorSpace_CMYKPlus1 && space <= kQuvColorSpace_CMYKPlus4, KZR_COLORSPACE_MISMATCH);
        const int channels = coordinateCount(space);
        // The lcms calls for named colour lists take a non-const pointer, though the list is only
        // read here.
        auto* colorants = const_cast<cmsNAMEDCOLORLIST*>(
            requiredTag<cmsNAMEDCOLORLIST>(source, cmsSigColorantTableTag));
        failUnless(cmsNamedColorCount(colorants) == cmsUInt32Number(channels), KZR_ERROR_GET_COLORANT_DATA);
        std::vector<ColorPtr> extraInks;
        // The first four colorants are the CMYK inks and are skipped; with 6 channels the loop
        // takes indices 4 and 5.
        for (int i = 4; i < channels; ++i) {
            cmsUInt16Number pcs[3] = {};
            failUnless(cmsNamedColorInfo(colorants, cmsUInt32Number(i), nullptr, nullptr, nullptr, pcs, nullptr),
                       KZR_ERROR_GET_COLORANT_DATA);
            const cmsCIELab lab = colorantLab(source, pcs);
            extraInks.push_back(Color::create(kQuvColorSpace_Lab, {lab.L, lab.a, lab.b}));
        }
        // Counted before the move, after which the vector's size can't be relied on.
        const int extraInkCount = static_cast<int>(extraInks.size());
        *labs = handOutColors(std::move(extraInks));
        *count = extraInkCount;
        // This is the total including CMYK, while count covers the extra inks alone.
        storeIfGiven(channelCount, channels);
    });
}

int QuvIsTagInProfile(QuvUniStringRef path, uint32_t signature, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        ProfilePtr profile = openProfile(path);
        // Looks only for the tag's entry and doesn't read its content. The signature is four
        // characters packed with the first one highest, so lumi is 0x6C756D69.
        return cmsIsTag(profile->handle(), static_cast<cmsTagSignature>(signature)) ? 1 : 0;
    });
}
