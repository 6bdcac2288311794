// Optical-brightener compensation of measured charts.

#include "ApiCall.h"
#include "OpticalBrightenerCorrection.h"
#include "../Objects/ColorArrays.h"
#include "Quartzel.h"

using namespace Quartzel;

// Finds from the grey pairs how much of the brightener glow the viewing booth shows, then moves
// each M2 measurement that far towards its M0. With M2 at 0.80, M0 at 0.90 and a share of 0.5, a
// value becomes 0.85.
QuvColorRef* QuvOpticalBrightenerSpectralValuesCreate(const QuvColorRef* m0, const QuvColorRef* m2, int measuredCount,
    int grayCount, const QuvColorRef* grayValues, int* resultCount, const int* grayStandardIndexes, int indexCount,
    KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(resultCount);
        const std::vector<Color*> uvIncluded = colorsFromArray(m0, measuredCount);
        const std::vector<Color*> uvExcluded = colorsFromArray(m2, measuredCount);
        // Two measured colours per grey patch, M0 and M2 in either order.
        const std::vector<Color*> grayList = colorsFromArray(grayValues, 2 * grayCount);
        // A null index array is accepted only with a count of zero. No grey is then consulted and
        // the share falls back to 1.0, which yields the M0 values.
        failUnless(indexCount >= 0 && (indexCount == 0 || grayStandardIndexes), KZR_BAD_PARAMETER);
        std::vector<GrayPatchMeasurements> grays;
        // Steps by pairs: four grey colours give pairs 0 and 1, from elements 0-1 and 2-3.
        for (size_t i = 0; i + 1 < grayList.size(); i += 2)
            grays.push_back(sortGrayPair(*grayList[i], *grayList[i + 1]));
        const std::vector<int> indices(grayStandardIndexes, grayStandardIndexes + indexCount);
        // Indexes outside the grey rows are skipped there, not reported as errors.
        const double share = boothGlowShare(grays, indices);
        std::vector<ColorPtr> corrected;
        corrected.reserve(uvExcluded.size());
        for (size_t i = 0; i < uvExcluded.size(); ++i)
            corrected.push_back(correctedMeasurement(*uvIncluded[i], *uvExcluded[i], share));
        *resultCount = int(corrected.size());
        return handOutColors(std::move(corrected));
    });
}

// Builds 18 grey patches per standard, one for each booth share from 0 to 1.7, so two standards
// give 36. Entry i of combined holds the spectra that belong to entry i of the returned targets.
QuvColorRef* QuvOpticalBrightenerValuesCreate(const QuvColorRef* m0, const QuvColorRef* m2, int patchCount,
    const QuvColorRef* targets, int grayStandardCount, const QuvColorRef* grayStandards, int* count,
    QuvColorRef** combined, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(count);
        requiredPointer(combined);
        const std::vector<GrayChartPatch> chart = grayChartPatches(colorsFromArray(targets, patchCount),
            colorsFromArray(m0, patchCount), colorsFromArray(m2, patchCount),
            colorsFromArray(grayStandards, grayStandardCount));
        std::vector<ColorPtr> grayTargets;
        std::vector<ColorPtr> spectra;
        for (const GrayChartPatch& patch : chart) {
            // 72 coordinates: the M2 spectrum, then the M0 spectrum.
            std::vector<double> both = patch.m2->coordinates();
            // Both lengths are checked because the joined list carries no divider: a reader can
            // find the M0 half only if the M2 half has the fixed length.
            failUnless(both.size() == size_t(DefaultSpectralCount)
                    && patch.m0->coordinates().size() == size_t(DefaultSpectralCount),
                KZR_WRONG_NUM_SPECTRALS);
            both.insert(both.end(), patch.m0->coordinates().begin(), patch.m0->coordinates().end());
            spectra.push_back(Color::create(kQuvColorSpace_Spectral, std::move(both)));
            grayTargets.push_back(patch.target);
        }
        *count = int(grayTargets.size());
        *combined = handOutColors(std::move(spectra));
        // The count is taken before this move, which may leave the vector empty.
        return handOutColors(std::move(grayTargets));
    });
}
