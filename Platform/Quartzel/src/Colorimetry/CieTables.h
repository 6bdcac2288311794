#pragma once

// Published colorimetric and densitometric tables, each with its source named
// in the file that holds its numbers.

namespace Colorimetry::Tables {

// Values sampled at first, first + interval, ... (count values).
struct SampledCurve {
    double first;
    double interval;
    int count;
    const double* values;

    double last() const { return first + interval * (count - 1); }
};

// CieObserverTables.cpp: 360-830 nm, 5 nm.
extern const SampledCurve cie1931X, cie1931Y, cie1931Z;
extern const SampledCurve cie1964X, cie1964Y, cie1964Z;

// CieIlluminantTables.cpp.
extern const SampledCurve daylightS0, daylightS1, daylightS2;
extern const SampledCurve illuminantD65;
extern const SampledCurve* const fluorescentIlluminants[12]; // F1 .. F12

// CieTestSampleTables.cpp: TCS01 .. TCS08, 360-830 nm, 5 nm.
extern const SampledCurve* const testColorSamples[8];

// DensityTables.cpp: 340-830 nm, 10 nm.
extern const SampledCurve statusABlue, statusAGreen, statusARed;
extern const SampledCurve statusMBlue, statusMGreen, statusMRed;
extern const SampledCurve statusTBlue, statusTGreen, statusTRed;
extern const SampledCurve statusEBlue, statusEGreen, statusERed;
extern const SampledCurve isoVisualDensity, isoType1Density, isoType2Density;

}
