// Colour maths on one million colours, ours (the module, and the engine's C
// interface on engine colours) beside the same work done with LittleCMS
// directly. Run by hand: build/benchmarks/bench_Colorimetry.

#include "Colorimetry/ChromaticAdaptation.h"
#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/ColorDifference.h"
#include "Colorimetry/Illuminant.h"
#include "Colorimetry/RgbConversions.h"
#include "Colorimetry/SpectralWeights.h"

#include "Quartzel.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <malloc.h>

#include <random>
#include <vector>

using namespace Colorimetry;

namespace {

// One benchmark iteration covers this many colours, in every variant, so the times can be compared
// directly.
constexpr int colourCount = 1000000;
constexpr int bandCount = 36;

const std::vector<cmsCIELab>& labColours()
{
    // Built on first use and then shared by all benchmarks that need it. The fixed seed gives our
    // code, LittleCMS and the engine the same colours.
    static const std::vector<cmsCIELab> colours = [] {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> lightness(0.0, 100.0), axis(-100.0, 100.0);
        // One colour more than the count, because the difference benchmarks pair colour i with i +
        // 1 and the last pair needs a partner.
        std::vector<cmsCIELab> result(colourCount + 1);
        for (cmsCIELab& lab : result)
            lab = {lightness(random), axis(random), axis(random)};
        return result;
    }();
    return colours;
}

const std::vector<double>& spectra()
{
    static const std::vector<double> values = [] {
        std::mt19937 random(2);
        std::uniform_real_distribution<double> factor(0.02, 0.95);
        // Samples lie colour after colour, so spectrum i starts at i * bandCount. The whole set is
        // 36 million doubles, or 288 MB.
        std::vector<double> result(static_cast<std::size_t>(colourCount) * bandCount);
        for (double& value : result)
            value = factor(random);
        return result;
    }();
    return values;
}

const std::vector<double>& rgbColours()
{
    static const std::vector<double> values = [] {
        std::mt19937 random(3);
        std::uniform_real_distribution<double> component(0.0, 255.0);
        std::vector<double> result(static_cast<std::size_t>(colourCount) * 3);
        for (double& value : result)
            value = component(random);
        return result;
    }();
    return values;
}

// Builds the reflective weights shared by our spectral benchmark and the LittleCMS one, so that
// the two differ only in the Lab step.
SpectralWeights d50Weights()
{
    Illuminant d50;
    Illuminant::createStandard(1, d50);
    SpectralWeights weights;
    // This grid must have bandCount bands: integrate reads that many samples from each spectrum's
    // start, and a longer grid would run into the next colour.
    SpectralWeights::createReflective(SpectralGrid::standard36(), d50.spectrum(), Observer::TwoDegree, weights);
    return weights;
}

void deltaE2000Ours(benchmark::State& state)
{
    const std::vector<cmsCIELab>& labs = labColours();
    // Each colour is compared with its successor, so a million pairs need no second data set.
    // DoNotOptimize keeps the compiler from dropping results that nothing reads.
    for (auto _ : state)
        for (int i = 0; i < colourCount; ++i)
            benchmark::DoNotOptimize(deltaE2000({labs[i].L, labs[i].a, labs[i].b},
                                                {labs[i + 1].L, labs[i + 1].a, labs[i + 1].b}, 1, 1, 1));
    // Counts colours rather than iterations, so the reported rate is in colours per second.
    state.SetItemsProcessed(state.iterations() * colourCount);
}

void deltaE2000LittleCms(benchmark::State& state)
{
    const std::vector<cmsCIELab>& labs = labColours();
    for (auto _ : state)
        for (int i = 0; i < colourCount; ++i)
            benchmark::DoNotOptimize(cmsCIE2000DeltaE(&labs[i], &labs[i + 1], 1, 1, 1));
    state.SetItemsProcessed(state.iterations() * colourCount);
}

void spectralToLabOurs(benchmark::State& state)
{
    const std::vector<double>& values = spectra();
    for (auto _ : state) {
        // Built inside the timed loop on purpose of measurement: its cost is included, but spread
        // over a million colours. The LittleCMS variant does the same.
        const SpectralWeights weights = d50Weights();
        for (int i = 0; i < colourCount; ++i)
            benchmark::DoNotOptimize(xyzToLab(weights.integrate(&values[i * bandCount]), weights.white()));
    }
    state.SetItemsProcessed(state.iterations() * colourCount);
}

// LittleCMS has no spectral integration: the same weighted sum, then its Lab.
void spectralToLabLittleCms(benchmark::State& state)
{
    const std::vector<double>& values = spectra();
    for (auto _ : state) {
        const SpectralWeights weights = d50Weights();
        // White and sample are both divided by 100, which leaves the ratios that Lab depends on
        // unchanged. The white's Y can be written as 1.0 because reflective weights scale it to
        // 100.
        const cmsCIEXYZ white{weights.white()[0] / 100.0, 1.0, weights.white()[2] / 100.0};
        for (int i = 0; i < colourCount; ++i) {
            const Triple xyz = weights.integrate(&values[i * bandCount]);
            const cmsCIEXYZ in{xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
            cmsCIELab lab;
            cmsXYZ2Lab(&white, &lab, &in);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(state.iterations() * colourCount);
}

void srgbToLabOurs(benchmark::State& state)
{
    const std::vector<double>& rgb = rgbColours();
    // Prepared before timing starts, as the LittleCMS transform is in its counterpart, so both
    // measure conversion and not setup.
    const Matrix3 toD50 = adaptationMatrix(AdaptationMethod::Bradford, srgbD65White, iccD50White);
    for (auto _ : state)
        for (int i = 0; i < colourCount; ++i) {
            // The conversion yields XYZ relative to D65, so it is adapted to D50 before Lab is
            // taken against the D50 white.
            const Triple xyz = srgbToXyz({rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]});
            benchmark::DoNotOptimize(xyzToLab(toD50.apply(xyz), iccD50White));
        }
    state.SetItemsProcessed(state.iterations() * colourCount);
}

void srgbToLabLittleCms(benchmark::State& state)
{
    const std::vector<double>& rgb = rgbColours();
    std::vector<double> scaled(rgb.size()), lab(rgb.size());
    // TYPE_RGB_DBL expects components from 0 to 1, so 255 becomes 1.0. Scaling beforehand keeps
    // this division out of the measured time.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        scaled[i] = rgb[i] / 255.0;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    // NOOPTIMIZE stops LittleCMS from replacing the transform's stages with a precomputed
    // shortcut, so the full calculation is measured.
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_DBL, labProfile, TYPE_Lab_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    for (auto _ : state) {
        // Converts the whole array in one call, whereas our variant makes its calls colour by
        // colour.
        cmsDoTransform(transform, scaled.data(), lab.data(), colourCount);
        benchmark::DoNotOptimize(lab.data());
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(labProfile);
    cmsCloseProfile(srgb);
    state.SetItemsProcessed(state.iterations() * colourCount);
}

// Through the engine interface: 10 000 engine colours, a hundred times over.
constexpr int handleCount = 10000;
// 1000000 / 10000 gives 100 rounds. The division must stay exact, since the engine benchmarks
// report colourCount items per iteration.
constexpr int handleRounds = colourCount / handleCount;

std::vector<QuvColorRef> labHandles()
{
    const std::vector<cmsCIELab>& labs = labColours();
    std::vector<QuvColorRef> handles;
    // Runs to handleCount inclusive, making 10001 handles, so that the last of the 10000 pairs has
    // a second colour.
    for (int i = 0; i <= handleCount; ++i) {
        const double values[3] = {labs[i].L, labs[i].a, labs[i].b};
        handles.push_back(QuvColorCreate(values, 3, kQuvColorSpace_Lab, nullptr, nullptr));
    }
    return handles;
}

// The caller owns the returned handles and passes them to releaseHandles; the vector itself does
// not release them.
std::vector<QuvColorRef> spectralHandles()
{
    const std::vector<double>& values = spectra();
    std::vector<QuvColorRef> handles;
    for (int i = 0; i < handleCount; ++i)
        handles.push_back(QuvColorCreate(&values[i * bandCount], bandCount, kQuvColorSpace_Spectral, nullptr, nullptr));
    return handles;
}

void releaseHandles(const std::vector<QuvColorRef>& handles)
{
    for (QuvColorRef handle : handles)
        QuvColorRelease(handle);
}

void deltaE2000Engine(benchmark::State& state)
{
    // The handles are created before the timed loop and released after it, so only the difference
    // calls are measured.
    const std::vector<QuvColorRef> handles = labHandles();
    KZRStatus status = KZR_SUCCESS;
    for (auto _ : state)
        for (int round = 0; round < handleRounds; ++round)
            for (int i = 0; i < handleCount; ++i)
                benchmark::DoNotOptimize(QuvCalculateDeltaE2000(handles[i], handles[i + 1], 1, 1, 1, &status));
    releaseHandles(handles);
    state.SetItemsProcessed(state.iterations() * colourCount);
}

void spectralToLabEngine(benchmark::State& state)
{
    const std::vector<QuvColorRef> handles = spectralHandles();
    QuvColorSpaceDefinitionRef lab = QuvCreateD502degLabColorSpaceDefinition();
    KZRStatus status = KZR_SUCCESS;
    for (auto _ : state)
        for (int round = 0; round < handleRounds; ++round)
            QuvReleaseChart(QuvConvertColorsWithColorSpaceDefinition(handles.data(), handleCount, lab, &status),
                            handleCount);
    QuvColorSpaceDefinitionRelease(lab);
    releaseHandles(handles);
    state.SetItemsProcessed(state.iterations() * colourCount);
}

}

// An iteration handles a million colours, so a reported millisecond corresponds to one nanosecond
// per colour. Variants of the same task are registered side by side to appear together in the
// output.
BENCHMARK(deltaE2000Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(deltaE2000LittleCms)->Unit(benchmark::kMillisecond);
BENCHMARK(deltaE2000Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(spectralToLabOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(spectralToLabLittleCms)->Unit(benchmark::kMillisecond);
BENCHMARK(spectralToLabEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(srgbToLabOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(srgbToLabLittleCms)->Unit(benchmark::kMillisecond);

// The engine benchmarks create and release 10 000 colours a round. Without a
// trim threshold glibc hands the freed heap back to the kernel after every
// round and the page faults of the next round, not the engine, dominate.
int main(int argc, char** argv)
{
    // Set before any benchmark runs, so that the first rounds already work with the larger
    // threshold of 256 MiB.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows from argv, so whatever is left is a mistyped or
    // unknown one and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
