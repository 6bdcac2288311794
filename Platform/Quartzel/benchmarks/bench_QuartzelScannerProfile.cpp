// Scanner profiles built through the C interface and written: the 24- and
// 140-patch reference charts read by a colorimetric scanner with noise, and
// the IT8.7 target (264 colours and a 24-step grey ramp) read by the scanner
// simulated from spectra.

#include "ScannerTestSupport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace ScannerTest;

// labs and rgbs run in parallel: entry i of both belongs to the same patch. code is handed to
// buildProfile along with them.
struct Scan {
    int code = 0;
    std::vector<Vec3> labs;
    std::vector<Vec3> rgbs;
};

Scan chartScan(const char* file, int code)
{
    Scan scan;
    scan.code = code;
    scan.labs = chartLabs(QStringLiteral(PALIMOR_SOURCE_DIR "/Resources/text/") + QLatin1String(file));
    const MixScanner scanner;
    // The fixed seed gives the same noise in every run. One generator serves all patches in turn,
    // so changing their order changes the noise each one gets.
    std::mt19937 random(1);
    for (const Vec3& lab : scan.labs)
        scan.rgbs.push_back(scanner.scan(lab, random));
    return scan;
}

Scan it8Scan()
{
    Scan scan;
    scan.code = 10;
    std::vector<SpectralScan::Spectrum> spectra = SpectralScan::it8Field();
    const std::vector<SpectralScan::Spectrum> ramp = SpectralScan::greyRamp();
    // The ramp follows the colour field in one list, 264 + 24 = 288 patches, so both go through
    // the same scanner.
    spectra.insert(spectra.end(), ramp.begin(), ramp.end());
    const SpectralScan::Scanner scanner;
    for (const SpectralScan::Spectrum& s : spectra) {
        Vec3 rgb = scanner.rgb(s);
        // Brings each channel to a whole number, so 127.6 becomes 128.
        for (double& v : rgb)
            v = std::round(v);
        scan.rgbs.push_back(rgb);
        scan.labs.push_back(SpectralScan::labOf(s));
    }
    return scan;
}

// which must be 0, 1 or 2, as the index is not checked. The first call prepares all three scans,
// and buildScannerProfile makes it before its loop, so that work is not timed.
const Scan& scanOf(int which)
{
    static const Scan scans[3] = {chartScan("swatchel24_spectral.cxf", 0), chartScan("swatchelSG_spectral.cxf", 1),
                                  it8Scan()};
    return scans[which];
}

void buildScannerProfile(benchmark::State& state)
{
    // Static, so one temporary folder serves all three arguments. Each pass overwrites the same
    // profile file in it.
    static QTemporaryDir dir;
    const Scan& scan = scanOf(int(state.range(0)));
    const QString path = dir.filePath(QStringLiteral("scanner.icc"));
    for (auto _ : state)
        if (buildProfile(scan.code, scan.labs, scan.rgbs, path) != KZR_SUCCESS)
            state.SkipWithError("the profile was not built");
    state.SetLabel(std::to_string(scan.labs.size()) + " patches");
}

}

// The arguments are indices into scanOf, not patch counts.
BENCHMARK(buildScannerProfile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
