#pragma once

#include <vector>

// Tables the facade generates for service work on a monitor: power-law ramps
// over count entries, i / (count - 1) raised to an exponent and scaled,
// truncated toward zero to 16 bits.
namespace GeneratedTables {

// Input tables: 65535 (i / (n - 1))^exponent.
std::vector<unsigned short> inputTable(unsigned int count, double exponent);
// Output tables: fullScale (i / (n - 1))^0.45.
std::vector<unsigned short> outputTable(unsigned int count, double fullScale);

}
