#pragma once

#include "../Cxf3/CxfDocument.h"
#include "../Cxf3/ProcessFileParams.h"
#include "../Objects/Color.h"
#include "../Objects/PrinterProfileParams.h"
#include "../Objects/Profile.h"
#include "PrinterProfileTypes.h"

#include <optional>
#include <string>
#include <vector>

// The data an existing printer profile was made from: the chart of its
// embedded CxF3 document, or, for a profile without one, a chart sampled from
// its A2B table. An optimisation rebuilds the profile from it together with
// new measurements.
namespace Quartzel {

struct PrinterReferenceData {
    std::vector<ColorPtr> targets;  // device colours of the printer space
    std::vector<ColorPtr> measured; // as stored: spectra or L*a*b*
    RefPtr<PrinterProfileParams> params;
    NameValueMapPtr attributes; // the document's attributes; null without a document
    std::optional<Cxf3::FileInformation> info; // the document's; none without a document
    std::string measuredGroup = "M2_Measurement"; // where the measurements were read
};

// Device colours on a grid over the profile's device space and their absolute
// D50 L*a*b* through its A2B table. KZR_COLORSPACE_NOTSUPPORTED for a profile
// that is not of a printer space, KZR_ICC_MISS_TAG without an A2B table.
void sampleAToB(const Profile& profile, std::vector<ColorPtr>& targets, std::vector<ColorPtr>& labs);

// The same as patches (device values in engine units) on a lattice of
// `levels` points per channel, first channel slowest.
std::vector<PrinterProfile::Patch> aToBLattice(const Profile& profile, int levels);

// Whether every patch is the profile's own colour of its device values (A2B,
// absolute colorimetric): a chart read from the profile's tables, which tells
// nothing the profile does not. False for a profile without an A2B table.
bool patchesAreAToBColours(const Profile& profile, const std::vector<PrinterProfile::Patch>& patches);

// The process-file parameters (may be null) choose the measured group of the
// embedded document: its selected group, by key or by name; without a
// selection the plain measurements.
PrinterReferenceData referenceDataOf(const Profile& profile, const Cxf3ProcessFileParams* processFileParams);

// The reference patches moved by what the new measurements show, with the
// new patches added. Each new patch's difference from the reference profile
// (its A2B, absolute colorimetric) is spread over the reference patches by
// inverse-distance weights in device space, so a printer that drifted is
// followed everywhere, most closely near the new patches. A new patch
// replaces a reference patch of the same device values.
std::vector<PrinterProfile::Patch> optimisedPatches(const Profile& reference,
    const std::vector<PrinterProfile::Patch>& referencePatches, const std::vector<PrinterProfile::Patch>& measured);

}
