#pragma once

#include "BlackGenerationCurves.h"
#include "BuildMonitor.h"
#include "PrinterProfileTypes.h"

#include <string>
#include <vector>

namespace Quartzel::PrinterProfile {

// Builds an ICC output profile for a printer from measured patches and writes
// it whole to outputPath. Returns StatusSuccess, StatusQuestionableData (the
// profile is written but the data looks doubtful), StatusCancelled (nothing
// written) or the status of what is wrong with the data or the parameters.
// The monitor (may be null) receives progress 0-100 and is asked often
// whether to stop. Builds share no state: several may run at once.
int buildPrinterProfile(const std::vector<Patch>& patches, const BuildParameters& parameters,
    const std::string& outputPath, BuildMonitor* monitor, BuildReport* report = nullptr);

}
