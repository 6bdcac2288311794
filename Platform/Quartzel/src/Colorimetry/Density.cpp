/*
 * Computes reflection densities from a spectrum of reflectance factors. The density kind selects
 * one or three spectral product tables, and each table yields one weighted mean reflectance and
 * its negative base-10 logarithm. The caller's vector is replaced only once every density has been
 * computed, so a failed call leaves it as it was.
 */
#include "Density.h"

#include <algorithm>
#include <cmath>

namespace Colorimetry {

namespace {

constexpr double smallestWeightedReflectance = 1e-5;

// Spectral products in output order (blue, green, red for the Status densities).
std::vector<const Tables::SampledCurve*> spectralProducts(DensityKind kind)
{
    using namespace Tables;
    switch (kind) {
    case DensityKind::IsoVisual: return {&isoVisualDensity};
    case DensityKind::IsoType1: return {&isoType1Density};
    case DensityKind::IsoType2: return {&isoType2Density};
    case DensityKind::StatusA: return {&statusABlue, &statusAGreen, &statusARed};
    case DensityKind::StatusM: return {&statusMBlue, &statusMGreen, &statusMRed};
    case DensityKind::StatusT: return {&statusTBlue, &statusTGreen, &statusTRed};
    case DensityKind::StatusE: return {&statusEBlue, &statusEGreen, &statusERed};
    case DensityKind::StatusI: break;
    }
    return {};
}

double densityOf(const Tables::SampledCurve& product, const Spectrum& reflectance)
{
    double weighted = 0.0, total = 0.0;
    for (int i = 0; i < product.count; ++i) {
        const double weight = product.values[i];
        if (weight == 0.0)
            continue;
        weighted += weight * reflectance.valueOrEdgeAt(product.first + i * product.interval);
        total += weight;
    }
    // Dividing by the summed weights makes the scale of the table irrelevant: a flat reflectance
    // of 0.1 gives density 1 with any product. The floor also keeps zero and negative means out of
    // the logarithm.
    return -std::log10(std::max(weighted / total, smallestWeightedReflectance));
}

}

bool densityKindFromCode(int code, DensityKind& kind)
{
    // The range test relies on the enum codes running from 21 to 28 without a gap. On failure kind
    // is left unchanged.
    if (code < static_cast<int>(DensityKind::IsoVisual) || code > static_cast<int>(DensityKind::StatusI))
        return false;
    kind = static_cast<DensityKind>(code);
    return true;
}

int densityChannelCount(DensityKind kind)
{
    return kind == DensityKind::IsoVisual || kind == DensityKind::IsoType1 || kind == DensityKind::IsoType2 ? 1 : 3;
}

Status computeDensity(DensityKind kind, const Spectrum& reflectance, std::vector<double>& densities)
{
    if (const Status status = reflectance.check(); status != Success)
        return status;
    const std::vector<const Tables::SampledCurve*> products = spectralProducts(kind);
    if (products.empty())
        return ColorSpaceNotSupported;
    std::vector<double> result;
    for (const Tables::SampledCurve* product : products)
        result.push_back(densityOf(*product, reflectance));
    densities = std::move(result);
    return Success;
}

}
