// ISO 5-3 spectral products for reflection density, 340-830 nm in 10 nm
// steps, linear, 100 at the peak.
// Source: ISO 5-3 (Status A, E, M, T, ISO visual, Type 1 and Type 2 printing
// density); numbers keyed from the tables carried by Debian's
// python3-colormath package (BSD licence). No Status I table is held.

#include "CieTables.h"

namespace Colorimetry::Tables {

// Status A, blue filter
static const double statusABlueValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    4, 65.92, 100, 81.66, 41.69, 10.96, 0.79, 0.04,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusABlue = { 340, 10, 50, statusABlueValues };

// Status A, green filter
static const double statusAGreenValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0.04, 6.64, 60.53, 100, 80.54, 44.06, 16.63, 4.06,
    0.58, 0.04, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusAGreen = { 340, 10, 50, statusAGreenValues };

// Status A, red filter
static const double statusARedValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0.37, 43.45, 100, 74.3, 40.18, 19.32,
    7.94, 3.56, 1.46, 0.6, 0.24, 0.09, 0.04, 0.01,
    0.01, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusARed = { 340, 10, 50, statusARedValues };

// Status M, blue filter
static const double statusMBlueValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0.13,
    12.91, 42.85, 74.3, 100, 90.16, 55.34, 22.03, 5.53,
    0.98, 0.07, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusMBlue = { 340, 10, 50, statusMBlueValues };

// Status M, green filter
static const double statusMGreenValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0.01, 0.16, 1.43,
    6.37, 18.71, 42.27, 74.47, 100, 98.86, 65.77, 28.71,
    8.22, 1.49, 0.17, 0.01, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusMGreen = { 340, 10, 50, statusMGreenValues };

// Status M, red filter
static const double statusMRedValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0.13, 30.13, 100, 79.25,
    37.84, 17.86, 7.5, 3.1, 1.26, 0.49, 0.19, 0.07,
    0.03, 0.01, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusMRed = { 340, 10, 50, statusMRedValues };

// Status T, blue filter
static const double statusTBlueValues[] = {
    0, 0.01, 0.02, 0.1, 0.3, 1.5, 6, 16.98,
    39.99, 59.98, 82.04, 93.97, 100, 97.05, 84.92, 65.01,
    39.99, 17.99, 5, 0.2, 0.04, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusTBlue = { 340, 10, 50, statusTBlueValues };

// Status T, green filter
static const double statusTGreenValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 1, 5,
    27.99, 68.08, 92.04, 100, 87.9, 66.07, 41.98, 21.98,
    8.99, 2.5, 0.7, 0.09, 0.01, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusTGreen = { 340, 10, 50, statusTGreenValues };

// Status T, red filter
static const double statusTRedValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0.06,
    0.45, 29.99, 100, 84.92, 54.95, 25, 10, 5,
    1.5, 0.5, 0.3, 0.15, 0.05, 0.01, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusTRed = { 340, 10, 50, statusTRedValues };

// Status E, blue filter
static const double statusEBlueValues[] = {
    0, 0, 0, 0.01, 0.27, 2.7, 13, 29.99,
    59.98, 82.04, 100, 90.99, 76.03, 46.99, 17.99, 6,
    0.8, 0.05, 0.01, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusEBlue = { 340, 10, 50, statusEBlueValues };

// Status E, green filter
static const double statusEGreenValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0.01, 1, 5,
    27.99, 68.08, 92.04, 100, 87.9, 66.07, 41.98, 21.98,
    8.99, 2.5, 0.7, 0.09, 0.01, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusEGreen = { 340, 10, 50, statusEGreenValues };

// Status E, red filter
static const double statusERedValues[] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0.01, 0.06,
    0.45, 29.99, 100, 84.92, 54.95, 25, 10, 5,
    1.5, 0.5, 0.3, 0.15, 0.05, 0.01, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve statusERed = { 340, 10, 50, statusERedValues };

// ISO visual density
static const double isoVisualDensityValues[] = {
    0, 0, 0, 0, 0, 0, 0.01, 0.02,
    0.08, 0.28, 0.65, 1.23, 2.22, 3.82, 6.58, 10.99,
    18.88, 32.58, 50.35, 66.83, 80.35, 90.57, 97.5, 100,
    97.5, 90.36, 79.8, 67.14, 53.83, 39.17, 27.1, 17.3,
    10.3, 5.61, 3.09, 1.54, 0.8, 0.42, 0.22, 0.11,
    0.05, 0.03, 0.01, 0.01, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve isoVisualDensity = { 340, 10, 50, isoVisualDensityValues };

// ISO Type 1 printing density
static const double isoType1DensityValues[] = {
    0, 0, 0.01, 0.04, 0.72, 28.84, 100, 28.84,
    0.72, 0.04, 0.01, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve isoType1Density = { 340, 10, 50, isoType1DensityValues };

// ISO Type 2 printing density
static const double isoType2DensityValues[] = {
    0.01, 0.51, 19.05, 38.28, 57.54, 70.96, 82.41, 90.36,
    97.27, 100, 97.72, 89.33, 73.11, 55.34, 38.19, 22.44,
    9.84, 2.52, 0.64, 0.16, 0.01, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0,
};
const SampledCurve isoType2Density = { 340, 10, 50, isoType2DensityValues };

}
