// Printer-profile builder on the FOGRA39L characterisation data (Debian's
// icc-profiles-free): build time of a Large CMYK profile, and the accuracy
// figures of the README as counters.
#include "BlackGenerationCurves.h"
#include "CgatsTestReader.h"
#include "PrinterProfileBuilder.h"
#include "ProfileProbe.h"
#include "SyntheticPrinter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

#include <unistd.h>

using namespace Quartzel::PrinterProfile;

namespace {

// Both limits are in percent; four full inks would add up to 400. The build parameters and the
// default arguments of the round trip and limit checks share them, so a changed value moves the
// build and its checks together.
constexpr double totalInkLimit = 300;
constexpr double blackLimit = 100;

// Reads the chart anew on each call and filters it by the two flags. With both false all patches
// come back, with one true either the held-out tenth or the other nine tenths; both true would
// leave nothing.
std::vector<Patch> fograPatches(bool heldOutOnly, bool withoutHeldOut)
{
    std::vector<Patch> patches;
    for (const CgatsTest::Sample& sample : CgatsTest::readSamples(CgatsTest::fogra39Path(), "CMYK_")) {
        // Samples 3, 13, 23 and so on are held out. The choice hangs on the id alone, so the
        // patches left out of one build are exactly those measured against it later.
        const bool heldOut = sample.id % 10 == 3;
        if ((heldOutOnly && !heldOut) || (withoutHeldOut && heldOut))
            continue;
        Patch patch;
        patch.device = sample.device;
        for (int k = 0; k < 3; ++k)
            patch.lab[k] = sample.lab[k];
        patches.push_back(patch);
    }
    return patches;
}

BuildParameters largeCmyk()
{
    BuildParameters parameters;
    parameters.space = DeviceSpace::Cmyk;
    parameters.aToBSize = TableSize::Large;
    parameters.bToASize = TableSize::Large;
    parameters.totalInkLimit = totalInkLimit;
    parameters.blackInkLimit = blackLimit;
    return parameters;
}

// The process id keeps two runs at the same time from overwriting each other's profiles. Within
// one run the names must differ, as they do for the full and partial profiles.
std::string temporaryPath(const char* name)
{
    return std::string("/tmp/") + name + "-" + std::to_string(::getpid()) + ".icc";
}

struct Statistics {
    double mean = 0, max = 0;
    int count = 0;
    void add(double value)
    {
        // A running mean that needs no stored values: 2, 4 and 9 give 2, then 3, then 5. The count
        // rises inside the division, so the first value divides by 1 and not by 0.
        mean += (value - mean) / ++count;
        // Starting from 0 works because colour differences are never negative.
        max = std::max(max, value);
    }
};

// Sends each patch's device values through the profile and compares the colour with the measured
// one. The intent is absolute because the measurements include the tint of the paper, which the
// relative intent would scale out.
Statistics fitErrors(const ProfileProbe& probe, const std::vector<Patch>& patches)
{
    Statistics statistics;
    for (const Patch& patch : patches)
        statistics.add(deltaE2000(probe.toLab(patch.device, INTENT_ABSOLUTE_COLORIMETRIC), {patch.lab[0], patch.lab[1], patch.lab[2]}));
    return statistics;
}

// In-gamut colours: what the printer makes from random device values within
// the ink limits, through the profile's colorimetric table.
Statistics roundTrip(const ProfileProbe& probe, double totalLimit = totalInkLimit, double black = blackLimit)
{
    // The fixed seed draws the same device values in every run, so a changed figure comes from the
    // profile and not from the sample.
    std::mt19937 random(17);
    Statistics statistics;
    for (int i = 0; i < 20000; ++i) {
        std::vector<double> device(4);
        double sum = 0;
        for (double& value : device) {
            // Dividing by 2^32 gives values from 0 to just under 100. The raw generator output is
            // fixed by the C++ standard, unlike that of its distributions.
            value = 100.0 * double(random()) / 4294967296.0;
            sum += value;
        }
        // The sum must lose the same black as the line below takes away, and before it does. With
        // a black limit of 90, a black of 50 becomes 45 and the sum drops by 5.
        sum -= device[3] * (1 - black / 100);
        device[3] *= black / 100;
        // Scaling all four inks keeps their proportions and can only lower black, so both limits
        // hold afterwards. Inks of 90, 80, 70 and 80 sum to 320; times 300/320 they become 84.375,
        // 75, 65.625 and 75.
        if (sum > totalLimit)
            for (double& value : device)
                value *= totalLimit / sum;
        // The first lookup only produces a colour the profile can reach. The error is taken after
        // going to device values and back, so it shows how well the two tables invert each other,
        // without gamut clipping.
        const auto lab = probe.toLab(device, INTENT_RELATIVE_COLORIMETRIC);
        const auto back = probe.toLab(probe.toDevice(lab, INTENT_RELATIVE_COLORIMETRIC), INTENT_RELATIVE_COLORIMETRIC);
        statistics.add(deltaE2000(lab, back));
    }
    return statistics;
}

double neutralCast(const ProfileProbe& probe)
{
    // Asking for L* 0 gives the darkest colour the profile returns for black. Greys below it could
    // only be clipped, and their error would say nothing about the cast.
    const double darkest = probe.toLab(probe.toDevice({0, 0, 0}, INTENT_RELATIVE_COLORIMETRIC), INTENT_RELATIVE_COLORIMETRIC)[0];
    double cast = 0;
    // If the darkest L* is 8.3, the steps run 9, 9.5, 10 and so on. Half steps from a whole number
    // are exact in binary, so the paper white at 100 is always included.
    for (double l = std::ceil(darkest); l <= 100; l += 0.5) {
        const auto back = probe.toLab(probe.toDevice({l, 0, 0}, INTENT_RELATIVE_COLORIMETRIC), INTENT_RELATIVE_COLORIMETRIC);
        // The figure is the larger of the two deviations and not the chroma: a* 0.3 with b* -0.4
        // counts as 0.4.
        cast = std::max({cast, std::fabs(back[1]), std::fabs(back[2])});
    }
    return cast;
}

// Looks up a 33 x 33 x 33 grid over the whole Lab encoding for perceptual, relative colorimetric
// and saturation, 107811 lookups in all. Most inputs lie far outside a printer's gamut, which is
// where clipped entries have to respect the limits too.
int inkLimitViolations(const ProfileProbe& probe, double totalLimit = totalInkLimit, double black = blackLimit)
{
    int violations = 0;
    for (int intent = 0; intent <= 2; ++intent)
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j)
                for (int k = 0; k < 33; ++k) {
                    const auto d = probe.toDevice({100.0 * i / 32, -128 + 255.0 * j / 32, -128 + 255.0 * k / 32}, intent);
                    // Ink exactly at a limit is allowed, and a colour breaking both limits counts
                    // once. Only four channels are read, so this fits CMYK profiles alone.
                    if (d[0] + d[1] + d[2] + d[3] > totalLimit || d[3] > black)
                        ++violations;
                }
    return violations;
}

void LargeCmykProfile(benchmark::State& state)
{
    const std::vector<Patch> patches = fograPatches(false, false);
    const std::string path = temporaryPath("bench-large");
    // The clock starts after the chart is read, so the processor time covers the builds alone.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        if (buildPrinterProfile(patches, largeCmyk(), path, nullptr) != StatusSuccess)
            state.SkipWithError("build failed");
    }
    // Processor time of all threads per build: what the build costs whatever
    // else the machine is doing.
    state.counters["cpuSecondsPerBuild"] = double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations());
    // Puts the wall-clock time in context. The standard library returns 0 here when it cannot tell
    // the number.
    state.counters["cores"] = std::thread::hardware_concurrency();
    std::remove(path.c_str());
}

// The loop also reads the chart, loads the profiles and measures them, so the time reported here
// is not a build time; LargeCmykProfile gives that.
void Fogra39Figures(benchmark::State& state)
{
    const std::string full = temporaryPath("bench-full"), partial = temporaryPath("bench-heldout");
    for (auto _ : state) {
        if (buildPrinterProfile(fograPatches(false, false), largeCmyk(), full, nullptr) != StatusSuccess
            || buildPrinterProfile(fograPatches(false, true), largeCmyk(), partial, nullptr) != StatusSuccess) {
            state.SkipWithError("build failed");
            // Without both files there is nothing to load below, so the loop ends here.
            break;
        }
        const ProfileProbe fullProfile(full), partialProfile(partial);
        const Statistics self = fitErrors(fullProfile, fograPatches(false, false));
        // These patches were left out of the partial build, so the error shows how the profile
        // predicts colours it has not seen. The full profile was fitted to them and would look too
        // good.
        const Statistics heldOut = fitErrors(partialProfile, fograPatches(true, false));
        const Statistics trip = roundTrip(fullProfile);
        state.counters["selfFitMean"] = self.mean;
        state.counters["selfFitMax"] = self.max;
        state.counters["heldOutMean"] = heldOut.mean;
        state.counters["heldOutMax"] = heldOut.max;
        state.counters["heldOutPatches"] = heldOut.count;
        state.counters["roundTripMean"] = trip.mean;
        state.counters["roundTripMax"] = trip.max;
        state.counters["neutralCast"] = neutralCast(fullProfile);
        state.counters["inkLimitViolations"] = inkLimitViolations(fullProfile);
    }
    std::remove(full.c_str());
    std::remove(partial.c_str());
}

// The program's advanced settings with a maximum black of 90 (preset 4 from
// black start 40, intelligent black, total ink 320): build time, and the
// limits and round trip of its tables.
void MaximumBlackProfile(benchmark::State& state)
{
    constexpr double maximumBlack = 90, total = 320;
    BuildParameters parameters = largeCmyk();
    parameters.totalInkLimit = total;
    BlackCurvePoints preset;
    // The black limit stays at the 100 of largeCmyk. The maximum of 90 comes in through this curve
    // alone, so the limit check below tests whether the tables follow the curve.
    presetBlackCurve(4, 40, maximumBlack, preset);
    for (size_t i = 0; i < preset.amounts.size(); ++i)
        parameters.black.curve.push_back({preset.amounts[i], preset.positions[i]});
    const std::vector<Patch> patches = fograPatches(false, false);
    const std::string path = temporaryPath("bench-maximum-black");
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        if (buildPrinterProfile(patches, parameters, path, nullptr) != StatusSuccess)
            state.SkipWithError("build failed");
    }
    state.counters["cpuSecondsPerBuild"] = double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations());
    const ProfileProbe probe(path);
    const Statistics trip = roundTrip(probe, total, maximumBlack);
    state.counters["roundTripMean"] = trip.mean;
    state.counters["roundTripMax"] = trip.max;
    // Black may exceed the curve's maximum by half a percent before it counts, while the total ink
    // gets no such margin.
    state.counters["inkLimitViolations"] = inkLimitViolations(probe, total, maximumBlack + 0.5);
    std::remove(path.c_str());
}

// Time from the cancel request to the build's return, stopping at 60 %.
void CancelLatency(benchmark::State& state)
{
    class StopAt : public BuildMonitor {
    public:
        void setProgress(int percent) override
        {
            if (percent >= 60 && !stop) {
                // The time is taken before the flag is set, so the latency includes all that
                // happens after the request. The check of the flag keeps the first time when later
                // calls report 61 or 70 percent.
                asked = std::chrono::steady_clock::now();
                stop = true;
            }
        }
        bool cancelRequested() const override { return stop; }
        std::atomic<bool> stop{false};
        std::chrono::steady_clock::time_point asked;
    };
    const std::vector<Patch> patches = fograPatches(false, false);
    double worst = 0;
    for (auto _ : state) {
        StopAt monitor;
        if (buildPrinterProfile(patches, largeCmyk(), temporaryPath("bench-cancel"), &monitor) != StatusCancelled)
            state.SkipWithError("not cancelled");
        // The slowest of the iterations is kept, since an average would hide a single long wait.
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - monitor.asked).count());
    }
    state.counters["latencySeconds"] = worst;
}

// Large tables of an eight-ink printer (the synthetic one of the tests: a
// 3^8 grid and 600 random patches), with its accuracy as counters.
void LargeCmykPlus4Profile(benchmark::State& state)
{
    const DeviceSpace space = DeviceSpace::CmykPlus4;
    const std::vector<Patch> patches = SyntheticPrinter::chart(space, {0, 0.5, 1}, 600, 0.0, 8);
    BuildParameters parameters;
    parameters.space = space;
    parameters.totalInkLimit = 320;
    parameters.aToBSize = TableSize::Large;
    parameters.bToASize = TableSize::Large;
    // One entry for each ink beyond CMYK; all four get the same curve.
    parameters.extraInks.resize(4);
    for (ExtraInkGeneration& ink : parameters.extraInks)
        ink.curve = {{0, 0}, {0, 20}, {1, 60}, {1, 100}};
    const std::string path = temporaryPath("bench-eight");
    for (auto _ : state) {
        if (buildPrinterProfile(patches, parameters, path, nullptr) != StatusSuccess)
            state.SkipWithError("build failed");
    }
    // Reads the file left by the last build, so it must come after the loop and before the file is
    // removed.
    const ProfileProbe probe(path);
    Statistics recovery;
    for (const std::vector<double>& device : SyntheticPrinter::randomDevices(space, 2000, 320, 3))
        recovery.add(deltaE2000(probe.toLab(device, INTENT_ABSOLUTE_COLORIMETRIC), SyntheticPrinter::colourOf(space, device)));
    state.counters["recoveryMean"] = recovery.mean;
    state.counters["recoveryMax"] = recovery.max;
    std::remove(path.c_str());
}

}

// UseRealTime reports the wall-clock time, because the processor time of the calling thread alone
// would miss work done in other threads. The fixed iteration counts keep the library from
// repeating such long runs until its own time target is met.
BENCHMARK(LargeCmykProfile)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(MaximumBlackProfile)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(Fogra39Figures)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(CancelLatency)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(LargeCmykPlus4Profile)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();
