#pragma once

#include "Raster.h"

#include <lcms2.h>

#include <string>

namespace Quartzel {

// The LittleCMS pixel format of a raster's samples (8 or 16 bits, alpha as
// an extra channel).
cmsUInt32Number pixelFormatOf(const Raster& raster);

// Converts a picture from its embedded profile into the profile (perceptual
// intent) and writes it, with that profile embedded, in the format its name
// asks for (PNG, JPEG, else TIFF). KZR_STATUS_16BIT_IMAGE for 16-bit
// pictures, KZR_STATUS_NO_EMBEDDED_PROFILE without an embedded profile,
// KZR_IMAGE_PROFILE_ERROR when the embedded profile is unusable or does not
// fit the picture, KZR_COLORSPACE_NOTSUPPORTED for a profile that is not
// gray, RGB or CMYK.
void transformPicture(const std::string& picture, const std::string& profilePath, const std::string& output);

// Writes the picture file again with the profile embedded (any profile it
// had is replaced). KZR_NOT_VALID_ICC for a profile that is none,
// KZR_COLORSPACE_MISMATCH when it does not fit the picture's colours.
void embedPictureProfile(const std::string& picture, const std::string& profilePath, const std::string& output);

// Writes the picture's embedded profile to a file;
// KZR_STATUS_NO_EMBEDDED_PROFILE when it has none.
void extractPictureProfile(const std::string& picture, const std::string& profilePath);

// Whether the ICC data colour space fits the picture's channels.
bool profileFits(cmsHPROFILE profile, PixelModel model);

}
