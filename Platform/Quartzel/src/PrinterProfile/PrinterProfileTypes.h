#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Plain inputs and outputs of the printer-profile builder. No LittleCMS or Qt
// types appear here: the engine's C interface translates its objects into these.
namespace Quartzel::PrinterProfile {

// Statuses the builder returns (the engine's status numbers).
enum Status : int {
    StatusSuccess = 0,
    StatusSpectralParamsMismatch = 16,   // spectra needed but not given
    StatusColorSpaceNotSupported = 19,
    StatusBadParameter = 27,
    StatusIccError = 30,
    StatusFileCreateError = 37,
    StatusFileWriteError = 39,
    StatusCancelled = 53,
    StatusQuestionableData = 79,          // profile written, but the data looks doubtful
    StatusPatchVariation = 127,           // identical patches measured too differently
    StatusGamutNotSupported = 128,        // the data spans no usable gamut
    StatusMissingWhitePatch = 129,
    StatusWhiteDarkerThanOthers = 130,
    StatusWhiteDarkerThanBlack = 131,
};

// A tag the caller adds to the profile as it stands: its signature and its
// whole data (type signature first). The engine passes the job's CxF3
// document this way, encoded by the CxF3 module that also reads it back.
struct RawTag {
    uint32_t signature = 0;
    std::vector<uint8_t> data;
};

// Device colour space of the printer; the number of channels follows from it.
enum class DeviceSpace { Rgb, Cmyk, CmykPlus1, CmykPlus2, CmykPlus3, CmykPlus4 };

int channelCount(DeviceSpace space);
int extraInkCount(DeviceSpace space);

// One measured patch: device values (RGB 0-255, CMYK(+N) 0-100 per channel) and
// the measured CIE L*a*b* (D50, 2 degree).
struct Patch {
    std::vector<double> device;
    double lab[3] = {0, 0, 0};
};

// Grid sizes of the tables; "None" is the coarsest grid that still makes a
// usable profile (a printer profile cannot do without its tables).
enum class TableSize { None = 1, Small = 2, Medium = 3, Large = 4 };

// A point of an ink curve: ink amount at a position along the tone axis
// (position 0 = paper white, 100 = the darkest neutral the printer makes).
struct CurvePoint {
    double amount = 0;
    double position = 0;
};

// Black generation. The black curve gives the black ink (0-100 %) on the
// neutral axis; black width says how far into colourful regions that black
// reaches; intelligent black keeps black within what still reaches the colour;
// maximum black uses as much black as reaches the colour.
struct BlackGeneration {
    int strength = 4;             // preset curve 0-8, -1 for none (minimum black)
    double blackStart = 30;       // inputs of the preset curve
    double maximumBlack = 100;
    std::vector<CurvePoint> curve; // when not empty, replaces the preset
    double blackWidth = 50;        // 0-100
    bool useMaximumBlack = false;
    bool intelligentBlack = true;
};

// Generation of one extra ink (CMYK+N). Amounts are 0-1 at positions 0-100 of
// the colour's saturation in the ink's hue.
struct ExtraInkGeneration {
    std::string name;
    std::vector<CurvePoint> curve;
    double neutralAmount = 50;  // 0-100: share of the ink in near-neutral colours
    double hueLikeness = 50;    // 0-100: how wide a hue range the ink serves
    bool preserveGamut = false; // hold the ink back where it would cost gamut
};

// How the perceptual table brings colours into the printer's gamut.
enum class PerceptualMapping { Compress, Clip };

struct BuildParameters {
    DeviceSpace space = DeviceSpace::Cmyk;
    int profileVersion = 4;  // 2, 4, or 5 (version 4 compatible with later readers)
    TableSize aToBSize = TableSize::Small;
    TableSize bToASize = TableSize::Small;
    int tableBitDepth = 16;  // 8 or 16
    double totalInkLimit = 400; // percent, CMYK(+N) only
    double blackInkLimit = 100; // percent, CMYK(+N) only
    BlackGeneration black;
    std::vector<ExtraInkGeneration> extraInks; // one per extra ink, in channel order
    double saturation = 50;      // 0-100, 50 leaves chroma alone
    double contrast = 50;        // 0-100, 50 leaves lightness alone
    double smoothness = 50;      // 0-100, how strongly the fit smooths the data
    double neutralizeGray = 0;   // 0-100, pulls near-neutral colours onto grey
    PerceptualMapping perceptualMapping = PerceptualMapping::Compress;
    std::string description;
    std::string copyright;
    std::vector<std::pair<std::string, std::string>> metadata; // 'meta' entries
    std::vector<RawTag> extraTags; // written unchanged after the profile's own tags
    unsigned threads = 0;     // 0 = one per core
};

// What a build reports besides its status.
struct BuildReport {
    int status = StatusSuccess;
    std::string message;       // why a build failed or the data is doubtful
    double meanFitError = 0;   // CIEDE2000 of the fit at the (merged) patches
    double maxFitError = 0;
    int patchCount = 0;        // after merging identical patches
};

}
