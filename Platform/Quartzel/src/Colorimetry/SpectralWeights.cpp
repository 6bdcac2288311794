/*
 * Precomputes per-band weights that reduce a spectral integration to three weighted sums. Both
 * factories walk the observer's wavelength range, let accumulate share each product between
 * neighbouring bands, then scale the totals, which also sets the white. They build into a local
 * object and move it out on success, so a failed call leaves the result unchanged.
 */
#include "SpectralWeights.h"

#include <algorithm>
#include <cmath>

namespace Colorimetry {

namespace {

constexpr double luminousEfficacy = 683.0;

// Emitted spectra may hold narrow lines: they are integrated at their own step
// when it is finer than the observer tables'.
double emissiveIntegrationStep(const SpectralGrid& grid)
{
    return std::min(observerTableInterval, grid.interval);
}

int integrationPoints(double step)
{
    // The small tolerance keeps a quotient that rounds just below a whole number from losing the
    // last point. From 360 to 830 nm at 5 nm this gives 95 points.
    return static_cast<int>(std::floor((observerLastWavelength - observerFirstWavelength) / step + 1e-9)) + 1;
}

}

void SpectralWeights::accumulate(double wavelength, const Triple& product, bool extendEnds)
{
    const double position = (wavelength - m_grid.first) / m_grid.interval;
    const double lastPosition = m_grid.count - 1;
    if (position < -1e-9 || position > lastPosition + 1e-9) {
        if (!extendEnds)
            return;
        // Reflective weights credit wavelengths beyond the grid to the nearest end band, so no
        // illuminant power is lost.
        const int band = position < 0.0 ? 0 : m_grid.count - 1;
        for (int k = 0; k < 3; ++k)
            m_weights[band * 3 + k] += product[k];
        return;
    }
    const double clamped = std::clamp(position, 0.0, lastPosition);
    // Capped so that lower + 1 is still a band: at the last sample the fraction becomes 1 and the
    // whole product goes there. With bands at 380 and 390 nm, 385 nm gives each of them half.
    const int lower = std::min(static_cast<int>(std::floor(clamped)), m_grid.count - 2);
    const double fraction = clamped - lower;
    for (int k = 0; k < 3; ++k) {
        m_weights[lower * 3 + k] += (1.0 - fraction) * product[k];
        m_weights[(lower + 1) * 3 + k] += fraction * product[k];
    }
}

void SpectralWeights::scale(double factor)
{
    for (double& weight : m_weights)
        weight *= factor;
    // Integrating a spectrum of ones sums the weights, so this must follow the scaling.
    m_white = integrate(std::vector<double>(m_grid.count, 1.0).data());
}

Status SpectralWeights::createReflective(const SpectralGrid& grid, const Spectrum& illuminant, Observer observer,
                                         SpectralWeights& result)
{
    if (!grid.isValid())
        return SpectralParamsMismatch;
    if (!illuminant.isValid())
        return WrongIlluminant;
    SpectralWeights weights;
    weights.m_grid = grid;
    weights.m_weights.assign(grid.count * 3, 0.0);
    // The CIE summation at the tables' 5 nm.
    const double step = observerTableInterval;
    const int points = integrationPoints(step);
    double luminance = 0.0;
    for (int i = 0; i < points; ++i) {
        const double wavelength = observerFirstWavelength + i * step;
        const double power = illuminant.valueAt(wavelength) * step;
        const Triple cmf = colorMatchingAt(observer, wavelength);
        weights.accumulate(wavelength, {power * cmf[0], power * cmf[1], power * cmf[2]}, true);
        luminance += power * cmf[1];
    }
    // Written as a negated comparison so that NaN is refused too, before it becomes a divisor.
    if (!(luminance > 0.0) || !std::isfinite(luminance))
        return WrongIlluminant;
    weights.scale(100.0 / luminance);
    result = std::move(weights);
    return Success;
}

Status SpectralWeights::createEmissive(const SpectralGrid& grid, Observer observer, SpectralWeights& result)
{
    if (!grid.isValid())
        return SpectralParamsMismatch;
    SpectralWeights weights;
    weights.m_grid = grid;
    weights.m_weights.assign(grid.count * 3, 0.0);
    const double step = emissiveIntegrationStep(grid);
    const int points = integrationPoints(step);
    for (int i = 0; i < points; ++i) {
        const double wavelength = observerFirstWavelength + i * step;
        const Triple cmf = colorMatchingAt(observer, wavelength);
        weights.accumulate(wavelength, {cmf[0] * step, cmf[1] * step, cmf[2] * step}, false);
    }
    weights.scale(luminousEfficacy);
    // A grid entirely outside the observer's range collects no weight and would turn every
    // spectrum into zero.
    if (!(weights.m_white[1] > 0.0))
        return SpectralParamsMismatch;
    result = std::move(weights);
    return Success;
}

}
