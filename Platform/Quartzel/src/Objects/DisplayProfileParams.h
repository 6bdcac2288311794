#pragma once

#include "Color.h"
#include "NameValueMap.h"
#include "ProfileParams.h"
#include "UniString.h"

#include <array>
#include <cstdint>

namespace Quartzel {

// How the white point of a display profile is given.
enum class DisplayWhitePointType {
    CIEIlluminant = 0,            // whitePointIlluminant: 0 D50, 1 D55, 2 D65, 3 D75
    Native = 1,                   // the display's own white
    Yxy = 3,                      // whiteYxy
    Upvp = 4,                     // whiteYupvp
    DaylightTemperature = 5,      // daylightTemperature
    Measured = 6,                 // measuredWhite
    YxyFromMeasurementSource = 7, // whiteYxy, measured by a source the caller names
};

// How the tone response of a display profile is given.
enum class DisplayGammaType {
    Value = 0,       // gamma
    CustomCurve = 1, // gamma with the parameters a, b, c, d of customGammaCurve
    SRGB = 2,        // the sRGB curve
};

// Target luminance kinds: 0 standard, 1 custom, 2 native, 3 measured,
// 4 same as the white, 5 from a measurement source.
enum class DisplayLuminanceType { Standard = 0, Custom, Native, Measured, SameAsWhite, FromMeasurement };

// A named measurement: a Yxy or spectral colour.
struct NamedMeasurement {
    UniStringPtr name;
    ColorPtr color;
};

// The engine's display-profile parameters: what a display or projector
// profile is built for. Fields are public for the readers and writers of
// stored parameters; the set... operations keep related fields in step and
// throw Quartzel::Failure for values the interface refuses.
struct DisplayProfileParams final : ProfileParams {
    static constexpr ObjectKind Kind = ObjectKind::DisplayParams;
    static RefPtr<DisplayProfileParams> create();

    double contrastRatio = -1.0; // 0 native, -1 the engine's default
    double blackLuminance = 0.0; // cd/m²
    int iterativeGridPoints = 0; // 0: the engine chooses
    int initialPatchSet = 0;     // 0: the engine chooses
    NameValueMapPtr dictTagMap;  // the profile's 'meta' dictionary; null when none
    bool writeMmodTag = false;
    std::array<std::uint32_t, 4> mmodTagInfo{}; // manufacturer, model, serial number, manufacture date
    int chromaticAdaptation = kQuvChromaticAdaptation_Bradford;
    int profileType = 1; // 0 table based, 1 matrix based, 2 matrix based for IccMAX
    int displayType = 1; // 1 display, 0 projector
    // Shared with whoever set it: callers keep adding attributes to the map
    // they handed over. Null when none were set.
    NameValueMapPtr customAttributes;
    bool useCIECAM02 = false;
    bool hitTargetLuminosity = false;
    bool hasInternalLUTs = false;
    bool applyLinearVideoLuts = false;
    double ambient = -1.0; // lux; negative: none

    DisplayLuminanceType luminanceType = DisplayLuminanceType::Standard;
    double targetLuminosity = 120.0; // cd/m²
    NamedMeasurement measuredLuminance;
    double measuredLuminanceValue = 0.0; // cd/m²

    DisplayGammaType gammaType = DisplayGammaType::Value;
    double gamma = 2.2;
    std::array<double, 4> customGammaCurve{1.0, 0.0, 0.0, 0.0}; // a, b, c, d
    bool nativeGamma = false; // keep the display's own tone response

    DisplayWhitePointType whitePointType = DisplayWhitePointType::CIEIlluminant;
    int whitePointIlluminant = 2;       // D65
    double daylightTemperature = 6504.0; // kelvin
    std::array<double, 3> whiteYxy{1.0, 0.3127, 0.3290};
    std::array<double, 3> whiteYupvp{1.0, 0.1978, 0.4683};
    NamedMeasurement measuredWhite;

    void setContrastRatio(double ratio);
    void setBlackLuminance(double luminance);
    void setIterativeGridPoints(int points);
    void setInitialPatchSet(int patches);
    void setLuminanceType(int type);
    void setTargetLuminosity(double luminance);
    // Luminance type Measured; the colour is copied.
    void setMeasuredLuminance(UniStringPtr name, const Color& color, double luminance);

    void setGammaValue(double value);
    void setCustomGamma(double value, const std::array<double, 4>& curve);
    void setSRGBGamma();
    void setNativeGamma();

    void setNativeWhitePoint();
    void setWhitePointIlluminant(int illuminant);
    void setWhitePointDaylightTemperature(double kelvin);
    // type is DisplayWhitePointType::Yxy or YxyFromMeasurementSource (3 or 7).
    void setWhiteYxy(double Y, double x, double y, int type);
    void setWhiteYupvp(double Y, double up, double vp);
    // White type Measured; the colour is copied.
    void setMeasuredWhitePoint(UniStringPtr name, const Color& color);

private:
    DisplayProfileParams() : ProfileParams(Kind) {}
};

}
