// Sampling a colorimeter aperture on a virtual display with a monitor's scaler
// in front of it (pipeline with matrix, LUTs and uniformity) against the same
// display without one: the per-pixel cost of the monitor.

#include "DisplayModel.h"

#include <benchmark/benchmark.h>

#include <QColor>

#include <memory>
#include <random>
#include <vector>

namespace {

// The pixels under a 7 mm aperture (about 27 pixels across at 96 dpi).
std::vector<QRgb> aperture()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, 255);
    std::vector<QRgb> pixels(27 * 27);
    for (QRgb& pixel : pixels)
        pixel = qRgb(value(random), value(random), value(random));
    return pixels;
}

std::shared_ptr<quvsim::MonitorOptics> calibratedMonitor()
{
    auto optics = std::make_shared<quvsim::MonitorOptics>();
    optics->pipeline = quvsim::ScalerPipeline::identity();
    optics->pipeline.matrix = {0.92, 0.05, 0.03, 0.02, 0.95, 0.03, 0.01, 0.04, 0.95};
    for (auto& post : optics->pipeline.post) {
        for (size_t k = 0; k < post.size(); ++k)
            post[k] = std::pow(k / 1023.0, 1.1) * 65535;
    }
    optics->uniformityOn = true;
    optics->uniformity.rows = 35;
    optics->uniformity.columns = 62;
    optics->uniformity.factors.assign(35 * 62 * 3, 0.95f);
    optics->cornerLoss = {{{{0.10, 0.06, 0.12, 0.07}}, {{0.09, 0.05, 0.11, 0.06}}, {{0.11, 0.07, 0.12, 0.08}}}};
    return optics;
}

void sampleAperture(benchmark::State& state, bool withMonitor)
{
    quvsim::DisplayModel display([] { return 1e9; });
    display.setTechnology(QStringLiteral("GB-LED"));
    if (withMonitor)
        display.setMonitorOptics(calibratedMonitor());
    const std::vector<QRgb> pixels = aperture();
    const QPointF position(0.3, 0.7);
    for (auto _ : state) {
        quvsim::LinearRgb sum;
        for (QRgb pixel : pixels) {
            const quvsim::LinearRgb light = display.linearLight(pixel, position);
            sum.red += light.red;
            sum.green += light.green;
            sum.blue += light.blue;
        }
        benchmark::DoNotOptimize(display.radiance(sum, position));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pixels.size()));
}

void BM_ApertureBarePanel(benchmark::State& state)
{
    sampleAperture(state, false);
}

void BM_ApertureWithMonitor(benchmark::State& state)
{
    sampleAperture(state, true);
}

}

BENCHMARK(BM_ApertureBarePanel);
BENCHMARK(BM_ApertureWithMonitor);
BENCHMARK_MAIN();
