/*
 * Builds 16-bit power-law ramps; the input and output tables differ only in the exponent and full
 * scale handed to powerRamp.
 */
#include "GeneratedTables.h"

#include <cmath>

namespace GeneratedTables {

namespace {

std::vector<unsigned short> powerRamp(unsigned int count, double exponent, double fullScale)
{
    std::vector<unsigned short> table(count);
    for (unsigned int i = 0; i < count; ++i) {
        // A single entry has no span to divide by, so it takes x = 0.
        const double x = count > 1 ? double(i) / double(count - 1) : 0.0;
        table[i] = (unsigned short)(long long)(fullScale * std::pow(x, exponent));
    }
    return table;
}

}

std::vector<unsigned short> inputTable(unsigned int count, double exponent)
{
    return powerRamp(count, exponent, 65535.0);
}

std::vector<unsigned short> outputTable(unsigned int count, double fullScale)
{
    return powerRamp(count, 0.45, fullScale);
}

}
