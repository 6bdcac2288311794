#pragma once

#include "ScannerModel.h"
#include "ScannerProfileTypes.h"

#include <lcms2.h>

#include <string>
#include <vector>

namespace Quartzel::ScannerProfile {

// Writes the scanner model as an ICC input profile (RGB to L*a*b*): A2B0 of
// the channel curves, the 17^3 lattice and identity output curves, D50 media
// white, description, copyright and 'meta'. Version 2 profiles are 2.4 with
// the legacy L*a*b* encoding, the others 4.3. The file is written whole.
class ScannerIccWriter {
public:
    static constexpr int curveEntries = 4096;

    ScannerIccWriter(cmsContext context, const BuildParameters& parameters);

    int write(const ScannerModel& model, const std::string& path, std::string& message) const;
    std::vector<unsigned char> serialise(const ScannerModel& model) const;

private:
    cmsPipeline* aToB(const ScannerModel& model) const;

    cmsContext m_context;
    const BuildParameters& m_parameters;
};

}
