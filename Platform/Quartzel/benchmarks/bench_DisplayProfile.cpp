// A large table display profile (27 + 343 patches measured on the simulated
// display, 33 x 33 x 33 tables) built and saved, saved again from its build,
// a matrix profile of the same patches built and saved, and, as the
// yardstick, a 33 x 33 x 33 device link of the built-in sRGB profile to
// L*a*b* made by LittleCMS.

#include "DisplayProfileTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace DisplayProfileTest;

// The folder is a macro supplied by the build.
const QString ProfilesDir = QStringLiteral(QUARTZEL_PROFILES_DIR);

QTemporaryDir& folder()
{
    // Created on first use and removed with the saved profiles at exit.
    static QTemporaryDir dir;
    return dir;
}

// Both lists of the large patch set, measured once.
const std::vector<MeasuredList>& largeSetMeasurements()
{
    // Initialised on the first call; later calls return the same lists, so all the profiles are
    // built from identical readings.
    static const std::vector<MeasuredList> lists = [] {
        quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
        Choices choices;
        setSize(choices, 2);
        choices.profileType = 0;
        Object object = makeObject(choices);
        Colorimeter colorimeter(display, 1);
        std::vector<MeasuredList> measured;
        for (int list = 0; list < 2; ++list) {
            measured.push_back(measureList(nextTargets(object.get()), colorimeter));
            // Set on the object before the next round asks it for targets.
            measured.back().setOn(object.get());
        }
        return measured;
    }();
    return lists;
}

// profileType: 0 tables, 1 matrix.
Object largeObject(int profileType)
{
    Choices choices;
    setSize(choices, 2);
    choices.profileType = profileType;
    Object object = makeObject(choices);
    // Set in the order in which they were measured.
    for (const MeasuredList& list : largeSetMeasurements())
        list.setOn(object.get());
    return object;
}

Object largeTableObject()
{
    return largeObject(0);
}

void buildAndSave(benchmark::State& state, int profileType)
{
    const QString path = folder().filePath(QStringLiteral("large.icc"));
    for (auto _ : state) {
        // Each iteration needs a fresh object so that the build starts from the bare measurements;
        // creating it is part of the measured time.
        Object object = largeObject(profileType);
        // Saving is attempted only after a successful build.
        if (QuvDiplayProfileObjectBuildProfile(object.get()) != KZR_SUCCESS
            || saveProfile(object.get(), path, QStringLiteral("Large")) != KZR_SUCCESS)
            state.SkipWithError("the profile was not built");
    }
}

void buildAndSaveLargeTable(benchmark::State& state)
{
    buildAndSave(state, 0);
}

void buildAndSaveLargeMatrix(benchmark::State& state)
{
    buildAndSave(state, 1);
}

void saveBuiltProfile(benchmark::State& state)
{
    const QString path = folder().filePath(QStringLiteral("saved.icc"));
    // Built once outside the loop, so only saving is timed.
    Object object = largeTableObject();
    if (QuvDiplayProfileObjectBuildProfile(object.get()) != KZR_SUCCESS)
        state.SkipWithError("the profile was not built");
    for (auto _ : state)
        if (saveProfile(object.get(), path, QStringLiteral("Saved")) != KZR_SUCCESS)
            state.SkipWithError("the profile was not saved");
}

void littleCmsDeviceLink(benchmark::State& state)
{
    const QByteArray srgbPath = (ProfilesDir + QStringLiteral("/sRGB-Profile.icc")).toLocal8Bit();
    for (auto _ : state) {
        cmsHPROFILE srgb = cmsOpenProfileFromFile(srgbPath.constData(), "r");
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        // The source is the sRGB profile and the destination L*a*b*, both 16-bit, so the link maps
        // RGB straight to L*a*b*.
        cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL,
                                                     cmsFLAGS_GRIDPOINTS(33));
        // Stays null when there is no transform, which the check below reports as an error.
        cmsHPROFILE link = transform ? cmsTransform2DeviceLink(transform, 4.3, cmsFLAGS_GRIDPOINTS(33)) : nullptr;
        cmsUInt32Number size = 0;
        // Called without a buffer, LittleCMS only reports the size needed; the second call below
        // fills a buffer of that size.
        if (!link || !cmsSaveProfileToMem(link, nullptr, &size))
            state.SkipWithError("LittleCMS made no device link");
        std::vector<char> bytes(size);
        if (link)
            cmsSaveProfileToMem(link, bytes.data(), &size);
        // Keeps the compiler from dropping the result as unused.
        benchmark::DoNotOptimize(bytes.data());
        if (link)
            cmsCloseProfile(link);
        // The handles are released in every iteration, and those that may be null are tested
        // first.
        if (transform)
            cmsDeleteTransform(transform);
        cmsCloseProfile(lab);
        if (srgb)
            cmsCloseProfile(srgb);
    }
}

}

// Fixed at three runs instead of letting the library choose the number; the times are wall clock
// times, as in the other benchmarks.
BENCHMARK(buildAndSaveLargeTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(buildAndSaveLargeMatrix)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(saveBuiltProfile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(littleCmsDeviceLink)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Must be set before the application object is created, since Qt chooses its platform plugin
    // there; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
