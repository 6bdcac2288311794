#pragma once

#include "BuildMonitor.h"
#include "PrinterProfileTypes.h"

#include <string>
#include <vector>

// The colour table of a device link between two printers, each described by
// its measured chart: both printers are modelled as the profile builder
// models them, input colours are brought into the output gamut, and the
// output is separated with the output printer's black generation and ink
// limit. Plain inputs and outputs, no LittleCMS or engine objects.
namespace Quartzel::PrinterProfile {

// One side of the link: its chart and how its data is read.
struct LinkSide {
    DeviceSpace space = DeviceSpace::Cmyk;
    std::vector<Patch> patches;             // device values in builder units, absolute D50 L*a*b*
    std::vector<std::vector<double>> spectra; // reflectance per patch (380-730 nm, 10 nm), or empty
    // Above 0: the patches are a profile's own colours at every node of a
    // lattice of this many points per channel (first channel slowest), and
    // the side is modelled on that lattice as they are, without a fit.
    int latticePoints = 0;
    double smoothing = 50;   // 0-100, of the fit to a chart
    // The ink limits (percent) within which the input side prints, as its
    // profile keeps them: its gamut and its black lie within them. The
    // output side's are those of the settings.
    double totalInkLimit = 0; // 0 for none
    double blackInkLimit = 100;
    double saturation = 50;  // 0-100, perceptual mapping only
    double contrast = 50;    // 0-100, perceptual mapping only
};

// How the link maps colours into the output gamut.
enum class LinkMapping { Absolute = 0, Relative = 1, RelativeBlackPoint = 2, Perceptual = 3 };

// How the output inks are found. Preserved black follows the input's black
// (where it still reaches the colour), also beyond the output's black limit.
enum class LinkSeparation { BlackGeneration = 0, PreserveBlack = 1, SpectralMatch = 2 };

// Component codes of preserved colours.
enum LinkComponent { LinkCyan = 0, LinkYellow = 1, LinkMagenta = 2, LinkBlack = 3, LinkRed = 4, LinkGreen = 5,
    LinkBlue = 6 };

// What happens to the solid of a preserved colour.
enum class SolidMapping { ColorManaged = 1, ForceSolid = 2, PreserveText = 3 };

// A colour kept pure: a pure input prints with the component's colourants
// only (on an RGB side, black is the grey of equal channels).
struct PreservedComponent {
    int component = LinkCyan;
    double toneRange = 0;  // percent from the solid that blends into the solid mapping
    double colorRange = 0; // percent of other inks still blended towards the pure result
    SolidMapping solid = SolidMapping::ColorManaged;
};

struct LinkSettings {
    LinkMapping mapping = LinkMapping::Relative;
    LinkSeparation separation = LinkSeparation::BlackGeneration;
    // Black generation and limits of the output (its space is the output's);
    // the largest amount of its black curve limits black as the black ink
    // limit does.
    BuildParameters output;
    std::vector<PreservedComponent> preserved;
    int gridPoints = 17; // per input channel
};

// Node values of the link's colour table: for every node (first input
// channel slowest), the output channels 0-1.
struct LinkTable {
    int inputs = 0;
    int outputs = 0;
    int gridPoints = 0;
    std::vector<double> nodes;
};

// Points per channel of the lattice on which a side known by its profile
// alone is sampled (a printer of that many channels).
int profileLatticePoints(int channels);

// Renders the table. Returns StatusSuccess, StatusCancelled, or
// StatusBadParameter / StatusGamutNotSupported (with a message) when the
// settings or the charts cannot make a link. The monitor (may be null) gets
// progress 0-95 and is asked often whether to stop.
int renderDeviceLink(const LinkSide& input, const LinkSide& output, const LinkSettings& settings,
    BuildMonitor* monitor, LinkTable& table, std::string& message);

}
