#pragma once

#include "../Icc/LcmsContext.h"
#include "Separator.h"

#include <string>

namespace Quartzel {

class InkMixingModel;

struct PrinterProfileOptions {
    std::wstring description;
    // The black generation and ink limit of the B2A tables.
    SeparationSettings separation;
};

// An ICC v4 output profile ("prtr", PCS L*a*b*) of an ink-mixing model with
// 4 to 8 inks:
// - A2B0/1/2: the model sampled on a grid per ink (17 points for CMYK down
//   to 5 for eight inks), media-relative;
// - B2A0/1/2: the model's separation (Separator) on a L*a*b* grid; the
//   process inks only, extra inks stay at zero;
// - wtpt: the paper; clrt: the inks' L*a*b* values as given, in channel
//   order; desc.
// The same tables serve all three intents (the tags of intents 1 and 2 are
// links to those of intent 0).
LcmsProfile makePrinterProfile(const InkMixingModel& model, const PrinterProfileOptions& options);

// The ink names written into the colorant table, by channel.
std::string inkName(int channel);

}
