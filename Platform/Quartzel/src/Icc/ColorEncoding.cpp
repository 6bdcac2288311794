/*
 * Translates between engine colours and the doubles that LittleCMS transforms read and write.
 * forSignature fixes the format and scale for one ICC colour space; toTransformInput then divides
 * device coordinates by that scale and toColor multiplies the results by it. Connection colours go
 * in by another route: pcsLab and pcsXYZ convert them among Lab, LCh, XYZ and Yxy and already
 * return LittleCMS units, so the scale is not applied to them again.
 */
#include "ColorEncoding.h"

#include "../Objects/Failure.h"

#include <cmath>

namespace Quartzel {
namespace {

constexpr double XYZScale = 100.0;
constexpr double RGBScale = 255.0;

// ICC has two signature families for the same channel counts, and both are accepted. 0 means that
// the signature is not a space of 5 to 8 colours.
int extraColorChannels(cmsUInt32Number signature) noexcept
{
    switch (signature) {
    case cmsSigMCH5Data:
    case cmsSig5colorData:
        return 5;
    case cmsSigMCH6Data:
    case cmsSig6colorData:
        return 6;
    case cmsSigMCH7Data:
    case cmsSig7colorData:
        return 7;
    case cmsSigMCH8Data:
    case cmsSig8colorData:
        return 8;
    default:
        return 0;
    }
}

// Returns XYZ with Y = 1 for white, where engine colours use 100. Spaces not named in the switch
// are read as Lab, so callers must rule out device colours first, as toTransformInput does with
// isConnectionColor.
cmsCIEXYZ pcsXYZ(const Color& color)
{
    const std::vector<double>& v = color.coordinates();
    cmsCIEXYZ xyz{};
    switch (color.colorSpace()) {
    case kQuvColorSpace_XYZ:
        xyz = {v[0] / XYZScale, v[1] / XYZScale, v[2] / XYZScale};
        break;
    case kQuvColorSpace_Yxy: {
        // The engine stores Y first, LittleCMS last. The conversion divides by y, hence the check
        // that follows.
        const cmsCIExyY xyY{v[1], v[2], v[0] / XYZScale};
        failUnless(xyY.y > 0, KZR_MATH_ERROR);
        cmsxyY2XYZ(&xyz, &xyY);
        break;
    }
    default: {
        cmsCIELab lab{v[0], v[1], v[2]};
        if (color.colorSpace() == kQuvColorSpace_LCh) {
            const cmsCIELCh lch{v[0], v[1], v[2]};
            cmsLCh2Lab(&lab, &lch);
        }
        cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
    }
    }
    return xyz;
}

cmsCIELab pcsLab(const Color& color)
{
    const std::vector<double>& v = color.coordinates();
    cmsCIELab lab{v.size() > 0 ? v[0] : 0, v.size() > 1 ? v[1] : 0, v.size() > 2 ? v[2] : 0};
    if (color.colorSpace() == kQuvColorSpace_LCh) {
        const cmsCIELCh lch{v[0], v[1], v[2]};
        cmsLCh2Lab(&lab, &lch);
    } else if (color.colorSpace() != kQuvColorSpace_Lab) {
        const cmsCIEXYZ xyz = pcsXYZ(color);
        cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
    }
    return lab;
}

bool isConnectionColor(QuvColorSpace space) noexcept
{
    return space == kQuvColorSpace_Lab || space == kQuvColorSpace_LCh || space == kQuvColorSpace_XYZ
        || space == kQuvColorSpace_Yxy;
}

}

QuvColorSpace engineColorSpace(cmsUInt32Number signature) noexcept
{
    switch (signature) {
    case cmsSigXYZData:
        return kQuvColorSpace_XYZ;
    case cmsSigLabData:
        return kQuvColorSpace_Lab;
    case cmsSigRgbData:
        return kQuvColorSpace_RGB;
    case cmsSigGrayData:
        return kQuvColorSpace_Gray;
    case cmsSigCmykData:
        return kQuvColorSpace_CMYK;
    default:
        break;
    }
    const int channels = extraColorChannels(signature);
    // Relies on the four CMYKPlus values being consecutive: 7 channels give CMYKPlus1 + 2, which
    // is CMYKPlus3.
    return channels ? kQuvColorSpace_CMYKPlus1 + (channels - 5) : kQuvColorSpace_None;
}

std::string signatureText(cmsUInt32Number signature)
{
    std::string text(4, ' ');
    // Takes the highest byte first: 0x6D6E7472 gives "mntr".
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = static_cast<char>((signature >> (24 - 8 * i)) & 0xFF);
    return text;
}

ColorEncoding ColorEncoding::forSignature(cmsUInt32Number signature)
{
    ColorEncoding encoding;
    encoding.signature = signature;
    encoding.engineSpace = engineColorSpace(signature);
    // Must precede the cast below, since a damaged header can hold a number that the LittleCMS
    // enum cannot carry.
    failUnless(encoding.engineSpace != kQuvColorSpace_None, KZR_COLORSPACE_NOTSUPPORTED);
    encoding.channels = coordinateCount(encoding.engineSpace);
    // Known to LittleCMS from here on.
    const auto known = static_cast<cmsColorSpaceSignature>(signature);
    const cmsUInt32Number pixelType = static_cast<cmsUInt32Number>(_cmsLCMScolorSpace(known));
    // In a LittleCMS format, a byte count of 0 together with the float flag means 8-byte doubles.
    encoding.format = COLORSPACE_SH(pixelType) | CHANNELS_SH(encoding.channels) | BYTES_SH(0) | FLOAT_SH(1);
    // Lab, CMYK and the spaces with extra inks keep the scale of 1, because LittleCMS doubles
    // already use L* 0-100 and ink 0-100 there.
    if (signature == cmsSigXYZData)
        encoding.scale = XYZScale;
    else if (signature == cmsSigRgbData || signature == cmsSigGrayData)
        encoding.scale = RGBScale;
    return encoding;
}

void ColorEncoding::toTransformInput(const Color& color, double* values) const
{
    if (isLab() || isXYZ()) {
        failUnless(isConnectionColor(color.colorSpace()), KZR_COLORSPACE_MISMATCH);
        if (isLab()) {
            const cmsCIELab lab = pcsLab(color);
            values[0] = lab.L, values[1] = lab.a, values[2] = lab.b;
        } else {
            const cmsCIEXYZ xyz = pcsXYZ(color);
            values[0] = xyz.X, values[1] = xyz.Y, values[2] = xyz.Z;
        }
        return;
    }
    // An exact match is needed because the loop below reads as many coordinates as the encoding
    // has channels. RGB 51 becomes 51 / 255 = 0.2.
    failUnless(color.colorSpace() == engineSpace, KZR_COLORSPACE_MISMATCH);
    const std::vector<double>& coordinates = color.coordinates();
    for (int i = 0; i < channels; ++i)
        values[i] = coordinates[size_t(i)] / scale;
}

ColorPtr ColorEncoding::toColor(const double* values) const
{
    std::vector<double> coordinates(static_cast<size_t>(channels));
    for (int i = 0; i < channels; ++i) {
        // A transform can yield NaN or infinity; stopping here keeps them out of engine colours.
        failUnless(std::isfinite(values[i]), KZR_BAD_TRANSFORM_APPLY);
        coordinates[size_t(i)] = values[i] * scale;
    }
    return Color::create(engineSpace, std::move(coordinates));
}

}
