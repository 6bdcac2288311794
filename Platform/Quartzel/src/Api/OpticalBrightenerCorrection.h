#pragma once

#include "../Objects/Color.h"

#include <vector>

// Optical-brightener compensation. A paper's brighteners glow under the UV
// of the light; M0 (UV included) and M2 (UV excluded) measurements bound
// what the eye sees in a viewing booth. The booth is modelled as M2 plus a
// share k of the brightener's glow:
//
//     seen = M2 + k * (M0 - M2)
//
// k comes from the grey chart: each of its rows looks like its grey
// standard when the booth shows the row's share of the glow, so the row the
// user matches to the standard in the booth gives that share. A grey from
// elsewhere is taken as neutral in the booth: the share that brings its a*,
// b* closest to zero (least squares, a line in the a*b* plane). Several
// matched standards give the mean of their shares, weighted by their glow;
// none gives k = 1 (the booth's UV as M0's). k is kept within 0 to 2.
namespace Quartzel {

struct GrayPatchMeasurements {
    ColorPtr m0;
    ColorPtr m2;
};

// Each grey patch comes as two measured colours in unknown order; the one
// with more glow (more blue for spectra, the lower b* for L*a*b*) is M0.
GrayPatchMeasurements sortGrayPair(Color& first, Color& second);

// The share k of the glow the booth shows (see above), from the matched
// greys of the standards N8, N6.5, N5 and N3.5 in this order. For a whole
// grey chart (one column of grayChartShares.size() rows per standard) each
// index is a row of its own column and gives that row's share; otherwise it
// is an index into the greys, taken as neutral in the booth. The greys that
// glow more count more. Indices outside them (the program's -1 for "not
// chosen") are passed over.
double boothGlowShare(const std::vector<GrayPatchMeasurements>& grays, const std::vector<int>& standardIndices);

// The grey chart a user matches against neutral grey standards in the booth:
// for every standard, one grey per share in grayChartShares, the colour that
// looks like the standard when the booth shows that share of the glow. Each
// grey is read off a plane through the measured chart patches nearest to the
// standard's L*a*b* in the booth (weighted by inverse squared distance), its
// device values and its M0 and M2 spectra alike.
struct GrayChartPatch {
    ColorPtr target;
    ColorPtr m0;
    ColorPtr m2;
};
extern const std::vector<double> grayChartShares;
std::vector<GrayChartPatch> grayChartPatches(const std::vector<Color*>& targets, const std::vector<Color*>& m0,
    const std::vector<Color*>& m2, const std::vector<Color*>& standards);

// M2 + k (M0 - M2), in M2's colour space and sampling. KZR_COLORSPACE_MISMATCH
// or KZR_NUM_COORDS_MISMATCH when M0 and M2 do not match.
ColorPtr correctedMeasurement(const Color& m0, const Color& m2, double share);

}
