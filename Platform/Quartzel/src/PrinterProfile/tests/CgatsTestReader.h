#pragma once

#include <string>
#include <vector>

// Minimal reader of CGATS measurement files (characterisation data such as
// FOGRA39L.ti3) for the tests and benchmarks of the profile builder.
namespace CgatsTest {

struct Sample {
    int id = 0;
    std::vector<double> device; // CMYK_C.. or RGB_R.., as in the file
    double lab[3] = {0, 0, 0};
};

// Reads the samples; device fields are those starting with the prefix
// ("CMYK_" or "RGB_"). Empty on any error.
std::vector<Sample> readSamples(const std::string& path, const std::string& devicePrefix);

// Where Debian's icc-profiles-free installs the FOGRA39 data set.
std::string fogra39Path();

}
