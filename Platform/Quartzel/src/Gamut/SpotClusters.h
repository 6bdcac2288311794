#pragma once

#include "../Objects/Color.h"

#include <lcms2.h>

#include <string>
#include <vector>

namespace Quartzel {

// Patches per spot colour for the patch-count options 0-3: the spot colour
// alone, 5, 17 or 25. KZR_BAD_PARAMETER for other options.
int clusterSize(int option);

// The L*a*b* offsets of a cluster from its spot colour, the spot colour
// itself first: 5 adds four neighbours around it at constant lightness; 17
// adds eight around it and four each above and below; 25 adds a second ring
// of eight at twice the distance. Neighbours lie 4 CIELAB units away.
std::vector<cmsCIELab> clusterOffsets(int option);

// Device colours of the correction patches around each spot colour: each
// colour of each cluster goes through the L*a*b* profile and the device
// profile (ICC absolute colorimetric). Every colour carries its "Location"
// map: "Page" 1, "Row" the spot colour's index, "Column" the patch's index
// in its cluster (both from 0), "SampleID" a running number from 1 and
// "SampleName" "Spot <row+1>-<column+1>".
// Profile opening statuses; KZR_COLORSPACE_MISMATCH when the L*a*b*
// profile is not one; KZR_COLORSPACE_NOTSUPPORTED for a device profile that
// is not RGB, CMYK or CMYK with 1-4 extra inks.
std::vector<ColorPtr> spotClusters(const std::string& deviceProfilePath, const std::string& labProfilePath,
                                   const std::vector<cmsCIELab>& spots, int option);

}
