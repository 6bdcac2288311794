// Averaging and measurement queries on patch lists of a chart's size.

#include "LabColorValue.h"
#include "PatchVec.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"

#include <benchmark/benchmark.h>

using namespace Quvx;

namespace {

// A measured chart: RGB targets, every tenth patch white, M0 and M2 spectra with their Lab.
QList<Patch> measuredChart(int count, double factor)
{
    QList<Patch> patches;
    patches.reserve(count);
    for (int i = 0; i < count; ++i) {
        Patch patch;
        patch.index = i;
        // Patches 0, 10, 20 and so on are white, 300 of them in a chart of 3000. The others run
        // from 1 to 249, so none reaches 255 by accident: patch 257 gets level 7.
        const double level = i % 10 == 0 ? 255.0 : double(i % 250);
        patch.addTargetColor(new RgbColorValue(level, level, level));
        for (eIlluminationMode condition : {ILLUMINATION_M0, ILLUMINATION_M2}) {
            auto* measured = new MeasuredColorValue(condition, nullptr);
            measured->addColorValue(new SpectralColorValue(QVector<double>(36, factor), KOVA));
            measured->addColorValue(new LabColorValue(100.0 * factor, 1.0, -1.0));
            patch.setMeasuredColor(measured);
        }
        patches << patch;
    }
    return patches;
}

void averageOfThreeFiles(benchmark::State& state)
{
    const int count = int(state.range(0));
    // The charts are built once, outside the timed loop. The mean of their factors is (0.2 + 0.4 +
    // 0.6) / 3 = 0.4.
    const QList<QList<Patch>> files{measuredChart(count, 0.2), measuredChart(count, 0.4), measuredChart(count, 0.6)};
    for (auto _ : state) {
        // A new empty list each round keeps the sums of one iteration from running into the next.
        QList<Patch> sum;
        PatchVec average(sum);
        QString errorText;
        // Taken by value because the outer list is const. QList shares its data implicitly, so the
        // copy itself costs little until something modifies it.
        for (QList<Patch> file : files) {
            average.hasEqualTargets(file, kQuvColorSpace_RGB, 0.1);
            average.sumMeasurements(file, errorText);
        }
        average.divideMeasurements(files.size());
        benchmark::DoNotOptimize(sum);
    }
    // Counts patches over all the files: 3 x 3000 = 9000 per iteration.
    state.SetItemsProcessed(state.iterations() * count * files.size());
}

void averageWhitePoint(benchmark::State& state)
{
    QList<Patch> chart = measuredChart(int(state.range(0)), 0.8);
    for (auto _ : state) {
        // A fresh patch each round, so no result carries over from the one before.
        Patch white;
        benchmark::DoNotOptimize(PatchVec(chart).averageWhitePoint(white, kQuvColorSpace_RGB));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void measurementQueries(benchmark::State& state)
{
    QList<Patch> chart = measuredChart(int(state.range(0)), 0.5);
    // Both query objects are made before the loop, which keeps their construction out of the
    // measured time.
    const ByFirstColorSpace print(ColorValue::printMeasurementColorSpaces());
    const ByFirstColorSpace display(ColorValue::displayMeasurementColorSpaces());
    for (auto _ : state) {
        PatchVec list(chart);
        IlluminationModeList conditions;
        benchmark::DoNotOptimize(list.hasMeasuredColor(print));
        benchmark::DoNotOptimize(list.hasIncompleteMeasuredColor(display));
        benchmark::DoNotOptimize(list.hasAtLeastOneMeasuredColor(display));
        benchmark::DoNotOptimize(list.hasMeasuredColor(print, ILLUMINATION_M2));
        benchmark::DoNotOptimize(list.hasMeasurementConditions({ILLUMINATION_M0, ILLUMINATION_M2}));
        benchmark::DoNotOptimize(list.getMeasurementConditions(conditions));
        benchmark::DoNotOptimize(list.hasTargetColor(kQuvColorSpace_RGB));
    }
    // One item is one patch put through the whole group of seven queries, not a single query.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void copyOfAList(benchmark::State& state)
{
    QList<Patch> chart = measuredChart(int(state.range(0)), 0.5);
    for (auto _ : state) {
        // The destination starts empty each round, and its destruction at the end of the loop body
        // is timed along with the copy.
        QList<Patch> copy;
        PatchVec(copy).copyPatches(chart);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}

// The argument is the number of patches per chart, read back through state.range(0).
BENCHMARK(averageOfThreeFiles)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(averageWhitePoint)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(measurementQueries)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(copyOfAList)->Arg(3000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
