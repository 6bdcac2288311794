#pragma once

#include "ScannerProfileTypes.h"

#include <string>
#include <vector>

namespace Quartzel::ScannerProfile {

// Builds an ICC input profile for a scanner from scanned patches and their
// reference colours and writes it whole to outputPath. The result carries
// StatusSuccess, StatusOverexposed (written, but the lightest reference patch
// was scanned at the scanner's top), or why nothing was written:
// StatusUnsupportedTarget for an unknown target code, StatusBadParameter for
// fewer than 24 patches, or a file status. The statistics are filled whenever
// the patches were accepted.
BuildResult buildScannerProfile(const std::vector<ScanPatch>& patches, const BuildParameters& parameters,
    const std::string& outputPath);

// Indices of the patches that describe the neutral axis: the grey ramp (the
// last 24 patches) of the IT8.7 targets, otherwise the patches whose
// reference is nearly neutral.
std::vector<size_t> neutralPatches(const std::vector<ScanPatch>& patches, int targetCode);

}
