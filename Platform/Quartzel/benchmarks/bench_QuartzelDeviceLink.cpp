// Device-link builds between the simulator's two presses: the engine's link
// (both presses modelled from their charts, gamut mapping, separation with
// the output's black generation) for the Medium and Large table sizes of a
// CMYK output and with the input's black preserved, and LittleCMS's
// cmsTransform2DeviceLink of the same two profiles at the same table size,
// for the ratio.

#include "LinkTestSupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace LinkTest;

struct Presses {
    QTemporaryDir folder;
    Colorimeter meter;
    Chart chartA;
    Chart chartB;
    QString profileA;
    QString profileB;
    bool ready = false;

    Presses()
    {
        chartA = pressChart(Press{QStringLiteral("A")}, meter);
        chartB = pressChart(Press{QStringLiteral("B")}, meter);
        profileA = folder.filePath("pressA.icc");
        profileB = folder.filePath("pressB.icc");
        ready = buildPrinterProfile(chartA, kQuvColorSpace_CMYK, 320, profileA) == KZR_SUCCESS
                && buildPrinterProfile(chartB, kQuvColorSpace_CMYK, 280, profileB) == KZR_SUCCESS;
    }
};

Presses& presses()
{
    static Presses shared;
    return shared;
}

// state.range(0): grid points per input channel (17 Medium, 25 Large);
// state.range(1): the link type (black generation of the output, or the
// input's black preserved).
void engineLink(benchmark::State& state)
{
    Presses& p = presses();
    if (!p.ready) {
        state.SkipWithError("press profiles could not be built");
        return;
    }
    LinkRequest request;
    request.input = &p.chartA;
    request.output = &p.chartB;
    request.inputProfile = p.profileA;
    request.outputProfile = p.profileB;
    request.grid = int(state.range(0));
    request.type = int(state.range(1));
    const QString path = p.folder.filePath("engine.icc");
    for (auto _ : state) {
        const LinkParams params = linkParams(request);
        const Map names = linkNames(p.profileA, p.profileB);
        KZRStatus status = -1;
        QuvLinkProfileRef link = QuvLinkProfileCreateAdv(params.get(), text(path).get(), names.get(), nullptr, &status);
        QuvLinkProfileRelease(link);
        if (status != KZR_SUCCESS) {
            state.SkipWithError("link build failed");
            return;
        }
    }
}

void littleCmsLink(benchmark::State& state)
{
    Presses& p = presses();
    if (!p.ready) {
        state.SkipWithError("press profiles could not be built");
        return;
    }
    const cmsUInt32Number grid = cmsUInt32Number(state.range(0));
    const std::string path = QFile::encodeName(p.folder.filePath("lcms.icc")).toStdString();
    for (auto _ : state) {
        cmsHPROFILE a = cmsOpenProfileFromFile(QFile::encodeName(p.profileA).constData(), "r");
        cmsHPROFILE b = cmsOpenProfileFromFile(QFile::encodeName(p.profileB).constData(), "r");
        cmsHPROFILE pair[] = {a, b};
        cmsHTRANSFORM transform = cmsCreateMultiprofileTransform(pair, 2, TYPE_CMYK_16, TYPE_CMYK_16,
                                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_GRIDPOINTS(grid));
        cmsHPROFILE link = cmsTransform2DeviceLink(transform, 4.3, cmsFLAGS_GRIDPOINTS(grid));
        cmsSaveProfileToFile(link, path.c_str());
        cmsCloseProfile(link);
        cmsDeleteTransform(transform);
        cmsCloseProfile(a);
        cmsCloseProfile(b);
    }
}

}

BENCHMARK(engineLink)
    ->Args({17, kQuvLinkType_BlackGenParameters})
    ->Args({25, kQuvLinkType_BlackGenParameters})
    ->Args({17, kQuvLinkType_PreserveBlackChannel})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(littleCmsLink)->Arg(17)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
