#pragma once

#include "CieTables.h"
#include "ColorimetryStatus.h"

#include <vector>

namespace Colorimetry {

// Wavelength layout of sampled spectral data, in nm.
struct SpectralGrid {
    double first = 380.0;
    double interval = 10.0;
    int count = 36;

    double last() const { return first + interval * (count - 1); }
    double wavelength(int band) const { return first + interval * band; }
    // At least two bands, a positive step, every wavelength between 100 and 2000 nm.
    bool isValid() const;
    bool operator==(const SpectralGrid& other) const;

    static SpectralGrid standard36() { return {380.0, 10.0, 36}; }
    static SpectralGrid standard31() { return {400.0, 10.0, 31}; }
    // The layout implied by a bare band count: 36 from 380 nm, 31 from 400 nm.
    static bool fromBandCount(int count, SpectralGrid& grid);
};

// A spectral power distribution or factor curve sampled on a grid.
class Spectrum {
public:
    Spectrum() = default;
    Spectrum(const SpectralGrid& grid, std::vector<double> values);
    static Spectrum fromTable(const Tables::SampledCurve& curve);

    const SpectralGrid& grid() const { return m_grid; }
    const std::vector<double>& values() const { return m_values; }
    // A valid grid whose count matches the values, and only finite values.
    bool isValid() const { return check() == Success; }
    // WrongNumSpectrals for a bad grid or a count that differs from the
    // values, BadValue for a value that is not finite.
    Status check() const;

    // Linear between samples, zero outside the sampled range.
    double valueAt(double wavelength) const;
    // Linear between samples, the end values beyond them.
    double valueOrEdgeAt(double wavelength) const;
    // The curve sampled on another grid, zero outside its own range.
    Spectrum resampled(const SpectralGrid& grid) const;

private:
    double interpolate(double position) const;

    SpectralGrid m_grid{380.0, 10.0, 0};
    std::vector<double> m_values;
};

bool allFinite(const double* values, int count);

// Linear interpolation in a table, zero outside it.
double tableValueAt(const Tables::SampledCurve& curve, double wavelength);

}
