#pragma once

#include "Color.h"
#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

#include <limits>

namespace Quartzel {

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

// White-point kinds of the matching parameters, as the interface numbers them.
enum MatchingWhiteIlluminant {
    MatchingWhiteNone = -1,   // native white, or none chosen
    MatchingWhiteCustom = 0,  // a chromaticity of its own
    MatchingWhiteD50 = 1,
    MatchingWhiteD55 = 2,
    MatchingWhiteD65 = 3,
    MatchingWhiteD75 = 4,
};

}

// The target of a hardware display calibration: primaries, white, tone
// response, luminance, black and the limits of the calibration matrix.
// Fields are public for the objects that calibrate from them; the set...
// operations check their values and throw Quartzel::Failure.
struct _QuvDisplayMatchingParams final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::DisplayMatchingParams;
    static Quartzel::RefPtr<_QuvDisplayMatchingParams> create();

    // The standard space the primaries come from; -1 once a primary was set
    // on its own. Native (6) keeps the display's own primaries: the ones held
    // then are the nominal Rec. 709 primaries, reported but not targeted.
    QuvStandardRGBColorSpace standardSpace = kQuvStandardRGB_sRGB;
    Quartzel::Chromaticity red{0.640, 0.330};
    Quartzel::Chromaticity green{0.300, 0.600};
    Quartzel::Chromaticity blue{0.150, 0.060};
    Quartzel::Chromaticity white{0.3127, 0.3290};
    int whiteIlluminant = Quartzel::MatchingWhiteD65;
    bool whiteNative = false;

    bool sRGBGamma = true;
    double gamma = 2.2;
    double luminosity = 120.0; // cd/m²
    double contrastRatio = 0.0;
    bool blackPointToMinimumNeutral = true; // native black; contrastRatio unused
    bool adjustBrightness = false;
    int preLutSteps = 1024;
    int postLutSteps = 1024;
    double minimumMatrixDiagonal = -std::numeric_limits<double>::infinity();
    double maximumMatrixDiagonal = std::numeric_limits<double>::infinity();
    double minimumMatrixNonDiagonal = -std::numeric_limits<double>::infinity();
    double maximumMatrixNonDiagonal = std::numeric_limits<double>::infinity();

    // Primaries and white of a standard RGB space (0-6).
    void setStandardSpace(QuvStandardRGBColorSpace space);
    // From an xy or Yxy colour.
    void setPrimary(Quartzel::Chromaticity& primary, const _QuvColor& color);
    void setWhite(const _QuvColor& color);
    // 1 D50, 2 D55, 3 D65, 4 D75.
    void setWhiteToStandard(int illuminant);
    void setWhiteNative(int native);
    void setGamma(double value);
    void setSRGBGamma();
    void setLuminosity(double luminance);
    void setContrastRatio(double ratio);
    void setBlackPointToMinimumNeutral();
    void setLutSteps(int& steps, int value);
    void setMatrixLimit(double& limit, double value);

private:
    _QuvDisplayMatchingParams() : RefCounted(Kind) {}
};

namespace Quartzel {
using DisplayMatchingParams = ::_QuvDisplayMatchingParams;
using DisplayMatchingParamsPtr = RefPtr<DisplayMatchingParams>;

// An xy colour of a chromaticity, for the getters.
ColorPtr chromaticityColor(const Chromaticity& chromaticity);
}
