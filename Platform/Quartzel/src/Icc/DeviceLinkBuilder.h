#pragma once

#include "../Objects/NameValueMap.h"
#include "../Objects/ProgressControl.h"

#include <lcms2.h>

#include <optional>
#include <string>

namespace Quartzel {

// How a device link between two device profiles is rendered.
struct DeviceLinkOptions {
    cmsUInt32Number intent = INTENT_RELATIVE_COLORIMETRIC;
    bool blackPointCompensation = false;
    bool preserveBlack = false;        // CMYK to CMYK only: K passes unchanged
    int gridPoints = 33;               // per input channel
    std::optional<double> inkLimit;    // total ink of the output, percent
    int profileVersion = 4;            // ICC version code 2, 4 or 5
};

// What the link connects and where it goes.
struct DeviceLinkRequest {
    std::string sourceProfile;
    std::string destinationProfile;
    std::string outputPath;
    std::string description;
    const NameValueMap* metaData = nullptr;
    DeviceLinkOptions options;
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

// Samples the source-to-destination transform on a grid and writes it as an
// ICC device link, whole, at the output path. Throws Failure; a stop asked
// through the progress control ends it with KZR_STATUS_CANCELLED and writes
// nothing.
void buildDeviceLink(const DeviceLinkRequest& request, ProgressControl* progress);

}
