// A whole hardware calibration (sRGB, D65, sRGB curve, 120 cd/m²) of a
// simulated edition monitor at time scale 0, against the same number of
// full-screen patches painted and measured by the simulated colorimeter
// without the library: what the library adds to the measuring itself.

#include "CalibrationHost.h"
#include "ColorCalibrator.h"

#include "QuorvaneDevice/Simulator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonObject>

#include <cstdlib>

namespace {

// Carries the patch count from the calibration benchmark to the plain measuring one, so both do
// the same number.
int g_patches = 0;

// Built on first use, which is in setUp, after main has created the QApplication.
CalibrationHost& host()
{
    static CalibrationHost instance;
    return instance;
}

bool setUp()
{
    quvsim::World& world = quvsim::World::instance();
    // The reset comes first so that the time scale, seed and devices set below apply to a fresh
    // world.
    world.reset();
    world.setTimeScale(0);
    world.setSeed(20210305);
    const QJsonObject entry{{QStringLiteral("model"), QStringLiteral("TG1640-4K")},
                            {QStringLiteral("serial"), QStringLiteral("T4K000123456")},
                            {QStringLiteral("screen"), 0}};
    if (!world.plugMonitor(entry) || !world.plug(QStringLiteral("Lumo3")))
        return false;
    // The key comes from display 0, so the monitor must already be plugged in.
    if (!host().connectInstrument(world.display(0)->correctionKey()))
        return false;
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    return calibrator->setCurrentDisplay(QStringLiteral("KQT TG1640-4K"), QStringLiteral("T4K000123456"))
           && calibrator->attach(&host());
}

bool calibrateToSrgb()
{
    ColorCalibrator* calibrator = ColorCalibrator::getInstance();
    calibrator->setCurrentPreset(ColorCalibrator::Calibration1);
    calibrator->sendCurrentPreset();
    calibrator->setColorSpace(ColorCalibrator::sRGB);
    calibrator->setWhitePointIlluminant(ColorCalibrator::D65);
    calibrator->setGammaSrgb();
    calibrator->setLuminance(120);
    calibrator->setContrastRatioNative();
    // The host is reset before the start, so that the completion read at the end belongs to this
    // run.
    host().reset();
    if (!calibrator->start() || !host().waitForCompletion(60000) || !host().waitForRunEnd(60000))
        return false;
    // Reached only once both waits have succeeded; a completion code of 1 counts as success.
    return host().completions.first() == 1;
}

void HardwareCalibrationRun(benchmark::State& state)
{
    for (auto _ : state) {
        if (!calibrateToSrgb()) {
            state.SkipWithError("the calibration did not succeed");
            return;
        }
    }
    g_patches = host().measured;
    state.counters["patches"] = g_patches;
}

void PatchesWithoutTheLibrary(benchmark::State& state)
{
    // The fallback of 114 applies when no calibration has set the count, for instance when a
    // filter leaves that benchmark out.
    const int patches = g_patches > 0 ? g_patches : 114;
    for (auto _ : state) {
        for (int i = 0; i < patches; ++i) {
            double Y = 0, x = 0, y = 0;
            // The modulo keeps each channel within 0 to 255 while the colours vary: patch 100 is
            // (100, 188, 20).
            if (!host().read(QColor(i % 256, (7 * i) % 256, (13 * i) % 256), Y, x, y)) {
                state.SkipWithError("the colorimeter did not answer");
                return;
            }
        }
    }
    state.counters["patches"] = patches;
}

}

// Registered first so that its patch count is there for the second benchmark. Real time is
// measured because a thread's CPU time would leave out waiting and work done on other threads.
BENCHMARK(HardwareCalibrationRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PatchesWithoutTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. A platform chosen by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!setUp()) {
        std::fprintf(stderr, "The simulated monitor or colorimeter did not come up.\n");
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
