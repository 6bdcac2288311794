/*
 * Builds and evaluates a 16-bit tone table that runs from 0 to 1. The density is integrated into a
 * running sum, normalised and sampled into the table; apply and slope then find the table interval
 * through the same quantised position, so the slope belongs to the segment apply uses.
 */
#include "ChannelShaping.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Quartzel::PrinterProfile {

namespace {

uint16_t toWord(double value)
{
    return uint16_t(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
}

// Position of x in the table: input quantised to 16 bits as the CMM does.
double tablePosition(double x)
{
    // 0.5 becomes the word 32768 and so position 2047.53, not 2047.5.
    const double word = double(int(std::clamp(x, 0.0, 1.0) * 65535.0 + 0.5));
    return word * (ChannelShaping::tableSize - 1) / 65535.0;
}

}

ChannelShaping::ChannelShaping()
    : m_table(tableSize)
{
    for (int i = 0; i < tableSize; ++i)
        m_table[size_t(i)] = toWord(double(i) / (tableSize - 1));
}

ChannelShaping ChannelShaping::fromDensity(const std::vector<double>& density, double mix)
{
    ChannelShaping shaping;
    const size_t samples = density.size();
    if (samples < 2)
        return shaping;
    const double mean = std::accumulate(density.begin(), density.end(), 0.0) / double(samples);
    // Written as a negation so that a NaN mean also falls back to the identity.
    if (!(mean > 0))
        return shaping;
    // Cumulative integral of the blended density over the sample intervals.
    std::vector<double> cumulative(samples, 0.0);
    for (size_t i = 1; i < samples; ++i) {
        const double d = 0.5 * (density[i - 1] + density[i]) / mean;
        // With mix below 1 each interval adds at least 1 - mix, so the curve keeps rising where
        // the density is zero. Densities 1, 1, 4 with mix 0.5 add 0.75 and 1.125, so input 0.5
        // maps to 0.75 / 1.875 = 0.4.
        cumulative[i] = cumulative[i - 1] + (1 - mix) + mix * std::max(d, 0.0);
    }
    const double total = cumulative.back();
    for (int i = 0; i < tableSize; ++i) {
        const double at = double(i) / (tableSize - 1) * double(samples - 1);
        // At the last entry at equals samples - 1; the limit keeps k + 1 inside the array.
        const size_t k = std::min(size_t(at), samples - 2);
        const double f = at - double(k);
        const double value = (cumulative[k] * (1 - f) + cumulative[k + 1] * f) / total;
        shaping.m_table[size_t(i)] = toWord(value);
    }
    shaping.m_table.front() = 0;
    shaping.m_table.back() = 65535;
    return shaping;
}

double ChannelShaping::apply(double x) const
{
    const double position = tablePosition(x);
    const int k = std::min(int(position), tableSize - 2);
    const double f = position - k;
    const double value = m_table[size_t(k)] * (1 - f) + m_table[size_t(k) + 1] * f;
    return value / 65535.0;
}

double ChannelShaping::slope(double x) const
{
    const double position = tablePosition(x);
    // At 1 this takes the last interval; on a table node, the interval to its right.
    const int k = std::min(int(position), tableSize - 2);
    return (double(m_table[size_t(k) + 1]) - double(m_table[size_t(k)])) / 65535.0 * (tableSize - 1);
}

}
