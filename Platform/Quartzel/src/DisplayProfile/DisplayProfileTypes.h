#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Plain inputs and outputs of the display-profile builder. No LittleCMS or Qt
// types appear here: the engine's C interface translates its objects into
// these. Failures are thrown as Quartzel::Failure with the engine's statuses.
namespace Quartzel::DisplayProfile {

using Vec3 = std::array<double, 3>;

// One measured patch: the 8-bit RGB drive (0-255, painted under a linear video
// LUT) and the absolute XYZ the display emitted (cd/m²).
struct Sample {
    Vec3 rgb{};
    Vec3 xyz{};
};

// Flare: the mean XYZ measured off a black screen at the viewing distance,
// and the room illuminance (lux; negative when unknown).
struct Flare {
    Vec3 xyz{};
    double lux = -1.0;
};

// The tone response the calibration aims at, as a share of the luminance
// between the calibrated black and white.
struct ToneTarget {
    enum class Kind {
        Power,      // d^gamma
        Parametric, // ICC parametric curve type 3: (a d + b)^gamma for d >= d0, else c d
        SRGB,       // IEC 61966-2-1
        Native,     // the display's own grey response
    };
    Kind kind = Kind::Power;
    double gamma = 2.2;
    std::array<double, 4> parameters{1.0, 0.0, 0.0, 0.0}; // a, b, c, d0

    bool operator==(const ToneTarget& other) const
    {
        return kind == other.kind && gamma == other.gamma && parameters == other.parameters;
    }
};

// Everything a display profile is built for.
struct Settings {
    // Patch set: the number of patches of the first list and the points per
    // axis of the grid of the second.
    int initialPatches = 11;
    int gridPoints = 4;

    // Target white: the display's own, or a chromaticity.
    bool nativeWhite = false;
    double whiteX = 0.3127;
    double whiteY = 0.3290;

    // Target luminance (cd/m², the white as measured, black included). Only
    // aimed at with hitTargetLuminance; otherwise the brightest white of the
    // target chromaticity.
    bool hitTargetLuminance = false;
    bool nativeLuminance = false;
    double targetLuminance = 120.0;

    // Black: a black luminance (cd/m²) when above 0, else a contrast ratio when
    // above 0, else the display's own black.
    double blackLuminance = 0.0;
    double contrastRatio = 0.0;

    ToneTarget tone;

    // Calibrated in the display's own look-up tables: the video LUT stays linear
    // and the profile only characterises.
    bool hardwareCalibrated = false;

    // Ambient adaptation (CIECAM02) for the room illuminance in lux; a
    // negative illuminance turns it off.
    bool ambientAdaptation = false;
    double ambientLux = -1.0;

    int profileVersion = 4;      // 2 (2.4), 4 (4.3) or 5 (4.4)
    int chromaticAdaptation = 2; // 2 Bradford, 3 Sharp, 4 CMCCAT2000, 5 CAT02
    int profileType = 1;         // 0 tables, 1 matrix, 2 matrix (IccMAX compatible)
    int displayType = 1;         // 1 display, 0 projector
    std::vector<std::pair<std::string, std::string>> metadata; // 'meta' entries, in order
    bool writeMakeAndModel = false;
    std::array<std::uint32_t, 4> makeAndModel{}; // manufacturer, model, serial number, date

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

// The video LUT a profile ships ('vcgt'): 256 entries per channel, 0-65535.
struct VideoLut {
    std::array<std::vector<std::uint16_t>, 3> channels;
};

// A tag written unchanged after the profile's own, its data starting with
// the type signature (the measurements' CxF3 document travels this way).
struct RawTag {
    std::uint32_t signature = 0;
    std::vector<std::uint8_t> data;
};

}
