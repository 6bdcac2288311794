#pragma once

#include "../Objects/Color.h"

#include <lcms2.h>

#include <string>
#include <vector>

namespace Quartzel {

// The engine colour space of an ICC data colour space: RGB 5, CMYK 9, 5-8
// colours 13-16, gray 6, Lab 1, XYZ 0, anything else 29.
QuvColorSpace engineColorSpace(cmsUInt32Number signature) noexcept;

// Header signatures as plain numbers: a damaged header may hold values that no
// enumerator of LittleCMS names, which its enum types cannot carry.
inline cmsUInt32Number colorSpaceOf(cmsHPROFILE profile)
{
    return static_cast<cmsUInt32Number>(cmsGetColorSpace(profile));
}
inline cmsUInt32Number connectionSpaceOf(cmsHPROFILE profile)
{
    return static_cast<cmsUInt32Number>(cmsGetPCS(profile));
}
inline cmsUInt32Number deviceClassOf(cmsHPROFILE profile)
{
    return static_cast<cmsUInt32Number>(cmsGetDeviceClass(profile));
}
// A colour space for LittleCMS's own functions; its enum holds values below
// 2^31 only, the others (no ICC signature) become 0, a space it does not know.
inline cmsColorSpaceSignature lcmsColorSpace(cmsUInt32Number signature)
{
    return static_cast<cmsColorSpaceSignature>(signature < 0x80000000u ? signature : 0u);
}

// The four letters of an ICC signature ("mntr").
std::string signatureText(cmsUInt32Number signature);

// How colours of one ICC colour space pass through a LittleCMS transform as
// doubles: the LittleCMS format and the factor from LittleCMS values to
// engine values (RGB 0-255, CMYK 0-100, XYZ with Y = 100).
struct ColorEncoding {
    cmsUInt32Number signature = 0;
    QuvColorSpace engineSpace = kQuvColorSpace_None;
    int channels = 0;
    cmsUInt32Number format = 0;
    double scale = 1.0;

    // KZR_COLORSPACE_NOTSUPPORTED for spaces the engine does not transform.
    static ColorEncoding forSignature(cmsUInt32Number signature);
    bool isLab() const noexcept { return signature == cmsSigLabData; }
    bool isXYZ() const noexcept { return signature == cmsSigXYZData; }

    // A colour's coordinates as the transform's input: Lab, LCh, XYZ and Yxy
    // are converted to the encoding's connection space (D50); device colours
    // must be of the encoding's space (KZR_COLORSPACE_MISMATCH otherwise).
    void toTransformInput(const Color& color, double* values) const;
    // Transform output as a new engine colour.
    ColorPtr toColor(const double* values) const;
};

}
