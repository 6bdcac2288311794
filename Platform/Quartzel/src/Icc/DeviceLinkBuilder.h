#pragma once

#include "../Objects/NameValueMap.h"
#include "../Objects/ProgressControl.h"

#include <lcms2.h>

#include <optional>
#include <string>
#include <vector>

namespace Quartzel {

// How a device link is written.
struct DeviceLinkOptions {
    cmsUInt32Number intent = INTENT_RELATIVE_COLORIMETRIC; // the header's rendering intent
    int profileVersion = 4;            // ICC version code 2, 4 or 5
};

// The node values of the link's colour table: for every node (first input
// channel slowest), the output channels 0-1.
struct DeviceLinkTable {
    int gridPoints = 0;
    std::vector<double> nodes;
};

// What the link connects and where it goes.
struct DeviceLinkRequest {
    std::string sourceProfile;
    std::string destinationProfile;
    std::string outputPath;
    std::string description;
    const NameValueMap* metaData = nullptr;
    DeviceLinkOptions options;
    DeviceLinkTable table;
};

// The colour spaces a link connects, as the profiles give them.
struct DeviceLinkSpaces {
    QuvColorSpace source = kQuvColorSpace_None;
    QuvColorSpace destination = kQuvColorSpace_None;
};

// The engine colour space of a device profile's data space, or None.
QuvColorSpace deviceSpaceOfSignature(cmsUInt32Number signature);

// The data spaces of the two profiles of the request, without building.
DeviceLinkSpaces deviceLinkSpaces(const DeviceLinkRequest& request);

// Writes the request's table as an ICC device link (identity curves around
// the table, the profile sequence of the two profiles, the meta data), whole,
// at the output path. Throws Failure; a stop asked through the progress
// control ends it with KZR_STATUS_CANCELLED and writes nothing.
void buildDeviceLink(const DeviceLinkRequest& request, ProgressControl* progress);

}
