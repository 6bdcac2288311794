#pragma once

#include <lcms2.h>

#include <string>
#include <vector>

namespace Quartzel {

constexpr int DefaultExtractionCount = 12;
constexpr int LargestExtractionCount = 1024;

// How many colours extractColors finds; process-wide, safe from any thread.
void setExtractionCount(int count) noexcept;
int extractionCount() noexcept;

// Representative L*a*b* colours of a picture (D50, relative colorimetric
// through its embedded profile; sRGB for RGB and gray pictures without one,
// the engine's ISO 12647-2 ink model for CMYK ones): k-means clustering of
// the picture's colours (on a copy of at most 200 x 200 pixels), seeded with
// k-means++ from a fixed seed so the answer is repeatable. The centres come
// largest cluster first; a picture with fewer distinct colours than asked
// repeats them from the start. KZR_BAD_PARAMETER for a count out of
// 1-LargestExtractionCount, picture reading statuses otherwise.
std::vector<cmsCIELab> extractColors(const std::string& path, int count);

}
