#pragma once

#include <lcms2.h>

#include <vector>

namespace Quartzel {

// L*a*b* colours (D50, ICC absolute colorimetric) of device colours spread
// over the whole device space of a profile: a dense grid on every
// two-dimensional face of the device cube (where all channels but two are
// 0 or 100 %), where the boundary of a gamut lies, plus for devices of four
// channels or more a coarse grid through the inside. KZR_COLORSPACE_NOTSUPPORTED for profiles whose data
// space is not a device space of three channels or more (gray, L*a*b*, XYZ).
std::vector<cmsCIELab> sampleDeviceGamut(cmsHPROFILE profile);

}
