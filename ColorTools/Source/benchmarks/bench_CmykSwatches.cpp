// Screen colours of CMYK patches: a chart's worth of swatches painted through
// the CMYK profile, one cached transform for all of them.

#include "AppLayout.h"
#include "CmykColorValue.h"
#include "RgbColorValue.h"
#include "TestEnvironment.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Quvx;

namespace {

// The inks of a chart: steps of 10 % over the four channels, in turn.
QVector<double> inksOf(int index)
{
    return {double(index % 11 * 10), double(index / 11 % 11 * 10), double(index / 121 % 11 * 10),
            double(index / 1331 % 11 * 10)};
}

// Fresh values each round, as a newly opened chart's patches: each computes
// its colour on the screen once.
void swatchColours(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<CmykColorValue>> swatches;
        swatches.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            swatches.push_back(std::make_unique<CmykColorValue>(inksOf(i)));
        state.ResumeTiming();
        for (auto& swatch : swatches)
            benchmark::DoNotOptimize(swatch->displayRGB(0));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The same inks converted to sRGB, as the wedge pictures are.
void srgbColours(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<CmykColorValue>> swatches;
    for (int i = 0; i < count; ++i)
        swatches.push_back(std::make_unique<CmykColorValue>(inksOf(i)));
    RgbColorValue rgb;
    for (auto _ : state) {
        for (auto& swatch : swatches)
            benchmark::DoNotOptimize(swatch->convertToSrgb(rgb));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}

BENCHMARK(swatchColours)->Arg(1617)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(srgbColours)->Arg(1617)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // A fresh home: the staged built-in profiles, not a user's copies.
    if (!PalimorTest::prepareEnvironment())
        return EXIT_FAILURE;
    QApplication app(argc, argv);
    PalimorTest::installEdition();
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
