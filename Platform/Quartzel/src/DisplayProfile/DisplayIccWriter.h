#pragma once

#include "DisplayProfileBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes a built display profile as ICC (LittleCMS): the version of the
// parameters (2: 2.4, 4: 4.3, 5: 4.4), 'desc', 'cprt', 'wtpt' (D50), 'chad'
// (always, identity for a D50 white), 'lumi' (the white's absolute XYZ),
// 'vcgt', the 'meta' dictionary as given, 'mmod' when asked for, the matrix
// and curve tags, for table profiles A2B0/A2B1 and B2A0/B2A1, the raw tags
// given (the CxF3 document) and the profile ID. The connection space is XYZ,
// also for tables: L*a*b* tables cannot hold the greens of wide-gamut panels.
namespace Quartzel::DisplayProfile {

// KZR_ICC_ERROR when LittleCMS refuses a tag.
std::vector<std::uint8_t> serialiseDisplayProfile(const BuiltProfile& profile, const std::string& description,
                                                  const std::vector<RawTag>& extraTags);

}
