/*
 * Holds sampled spectra with their wavelength layout, checks them and reads them between samples.
 * A lookup turns a wavelength into a fractional band position, settles what happens outside the
 * range, and then interpolates linearly. Construction does not validate, so callers use check
 * before relying on the grid and the values matching.
 */
#include "Spectrum.h"

#include <algorithm>
#include <cmath>

namespace Colorimetry {

namespace {
constexpr double shortestWavelength = 100.0;
constexpr double longestWavelength = 2000.0;
constexpr int mostBands = 4096;
constexpr double wavelengthTolerance = 1e-9;
}

bool SpectralGrid::isValid() const
{
    // Interpolation needs two bands and division needs a positive interval. The finite checks
    // matter because the limits alone would not describe a usable layout.
    return count >= 2 && count <= mostBands && std::isfinite(first) && std::isfinite(interval)
           && interval > 0.0 && first >= shortestWavelength && last() <= longestWavelength;
}

bool SpectralGrid::operator==(const SpectralGrid& other) const
{
    // Compares with a tolerance so that grids whose start or step was computed slightly
    // differently still match.
    return count == other.count && std::fabs(first - other.first) < wavelengthTolerance
           && std::fabs(interval - other.interval) < wavelengthTolerance;
}

bool SpectralGrid::fromBandCount(int count, SpectralGrid& grid)
{
    if (count == 36)
        grid = standard36();
    else if (count == 31)
        grid = standard31();
    else
        return false;
    return true;
}

Spectrum::Spectrum(const SpectralGrid& grid, std::vector<double> values)
    : m_grid(grid)
    , m_values(std::move(values))
{
}

Spectrum Spectrum::fromTable(const Tables::SampledCurve& curve)
{
    return Spectrum({curve.first, curve.interval, curve.count},
                    std::vector<double>(curve.values, curve.values + curve.count));
}

Status Spectrum::check() const
{
    if (!m_grid.isValid() || static_cast<int>(m_values.size()) != m_grid.count)
        return WrongNumSpectrals;
    return allFinite(m_values.data(), m_grid.count) ? Success : BadValue;
}

double Spectrum::interpolate(double position) const
{
    // The position must not be negative, since it becomes an index; both callers ensure that.
    // Position 2.25 gives three quarters of sample 2 and one quarter of sample 3.
    const int lower = static_cast<int>(std::floor(position));
    // The last sample has no right-hand neighbour, so positions at or past it return the end
    // value.
    if (lower >= static_cast<int>(m_values.size()) - 1)
        return m_values.back();
    const double fraction = position - lower;
    return m_values[lower] + fraction * (m_values[lower + 1] - m_values[lower]);
}

double Spectrum::valueAt(double wavelength) const
{
    if (m_values.empty())
        return 0.0;
    const double position = (wavelength - m_grid.first) / m_grid.interval;
    // The tolerance accepts a wavelength meant to lie on an end sample but rounded just outside
    // it. The max below then lifts a slightly negative position to 0.
    if (position < -wavelengthTolerance || position > m_grid.count - 1 + wavelengthTolerance)
        return 0.0;
    return interpolate(std::max(position, 0.0));
}

double Spectrum::valueOrEdgeAt(double wavelength) const
{
    if (m_values.empty())
        return 0.0;
    const double position = (wavelength - m_grid.first) / m_grid.interval;
    if (position <= 0.0)
        return m_values.front();
    return interpolate(position);
}

Spectrum Spectrum::resampled(const SpectralGrid& grid) const
{
    // A negative count would become a huge size, so it yields an empty vector.
    std::vector<double> values(grid.count > 0 ? grid.count : 0);
    for (int band = 0; band < grid.count; ++band)
        values[band] = valueAt(grid.wavelength(band));
    return Spectrum(grid, std::move(values));
}

bool allFinite(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

double tableValueAt(const Tables::SampledCurve& curve, double wavelength)
{
    const double position = (wavelength - curve.first) / curve.interval;
    if (position < -wavelengthTolerance || position > curve.count - 1 + wavelengthTolerance)
        return 0.0;
    // Clamped at both ends because the tolerance above lets through positions just outside the
    // table.
    const int lower = std::min(static_cast<int>(std::floor(std::max(position, 0.0))), curve.count - 1);
    if (lower == curve.count - 1)
        return curve.values[lower];
    const double fraction = position - lower;
    return curve.values[lower] + fraction * (curve.values[lower + 1] - curve.values[lower]);
}

}
