#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

// Plain inputs and outputs of the scanner-profile builder. No LittleCMS or Qt
// types appear here: the engine's C interface translates its objects into these.
namespace Quartzel::ScannerProfile {

using Vec3 = std::array<double, 3>;

// Statuses the builder returns (the engine's status numbers).
enum Status : int {
    StatusSuccess = 0,
    StatusBadParameter = 27,
    StatusIccError = 30,
    StatusFileCreateError = 37,
    StatusFileWriteError = 39,
    StatusUnsupportedTarget = 70,
    StatusOverexposed = 79, // profile written, but the lightest patch reached the scanner's top
};

// Target codes: 0 the 24-patch reference chart, 1 the 140-patch one, 7 and 10
// the IT8.7 targets (their last 24 patches are the grey ramp), 11 the HCT
// targets (patches paired by row and column).
bool isKnownTargetCode(int code);
bool targetHasGreyRamp(int code);

// One patch: the scanned RGB (0-255 per channel) and the reference CIE
// L*a*b* (D50, 2 degree).
struct ScanPatch {
    Vec3 rgb{};
    Vec3 lab{};
};

// Scanned levels at or beyond these say only that the true value lies beyond.
constexpr double clippedLowLevel = 0.5;
constexpr double clippedHighLevel = 254.5;

inline bool clippedLow(const Vec3& rgb)
{
    return rgb[0] <= clippedLowLevel || rgb[1] <= clippedLowLevel || rgb[2] <= clippedLowLevel;
}

inline bool clippedHigh(const Vec3& rgb)
{
    return rgb[0] >= clippedHighLevel || rgb[1] >= clippedHighLevel || rgb[2] >= clippedHighLevel;
}

struct BuildParameters {
    int targetCode = 10;
    int profileVersion = 4; // 2, 4 or 5 (5 is written as version 4)
    std::string description;
    std::string copyright;
    std::vector<std::pair<std::string, std::string>> metadata; // 'meta' entries
};

// What the scan looks like, for the program's quality rules.
struct ScanStatistics {
    double highlightClipPercent = 0; // patches with a channel at 254.5 or above
    double shadowClipPercent = 0;    // patches with a channel at 0.5 or below
    double neutralRampBumps = 0;     // ramp steps, in reference L* order, whose scan goes the wrong way
    double initialDeltaE = 0;        // mean CIE 1976 of the curves-and-matrix model
    double maximumInitialDeltaE = 0;
    double averageGamma = 0;         // mean log-log slope of the channel curves, 10 % to 90 %
};

// How well the profile reproduces the reference at the patches.
struct FitStatistics {
    double averageDeltaEAll = 0;   // CIE 1976
    double averageDeltaECmc = 0;   // CMC 2:1
    double averageDeltaEInGamut = 0;
    double averageDeltaECmcInGamut = 0;
    int inGamut = 0;
    int outOfGamut = 0;
};

struct BuildResult {
    int status = StatusSuccess;
    std::string message;
    ScanStatistics scan;
    FitStatistics fit;
};

}
