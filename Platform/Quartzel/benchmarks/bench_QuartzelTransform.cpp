// sRGB to L*a*b* for one million colours: through the engine's transform
// wrapper, and the same work done directly with LittleCMS.

#include "Quartzel.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <string>
#include <vector>

namespace {

constexpr int ColorCount = 1000000;
const std::string ProfilesDir = QUARTZEL_PROFILES_DIR;
// Built from ProfilesDir and therefore declared after it: constants in one source file are
// initialised in the order they are declared.
const std::string SourceProfile = ProfilesDir + "/sRGB-Profile.icc";
const std::string LabProfile = ProfilesDir + "/Lab-Profile.icm";

// One million RGB colours spread over the cube, 0-255.
const std::vector<double>& rgbValues()
{
    static const std::vector<double> values = [] {
        std::vector<double> result;
        result.reserve(3 * ColorCount);
        for (int i = 0; i < ColorCount; ++i) {
            // Remainders by 256 keep each channel in 0-255. Colour 100 is 188, 20, 84.
            // Neighbouring colours always differ, and the sequence repeats after 256 colours
            // because each channel depends only on i modulo 256.
            result.push_back((i * 7) % 256);
            result.push_back((i * 13) % 256);
            result.push_back((i * 29) % 256);
        }
        return result;
    }();
    return values;
}

// The input colours are made before the loop and released after it. The time therefore covers the
// transform, the result colour it allocates and the release of that result.
void wrapperTransformOnly(benchmark::State& state)
{
    QuvTransformRef transform =
        QuvTransformCreateHandleFromTwoProfiles(SourceProfile.c_str(), LabProfile.c_str(), 3, nullptr);
    std::vector<QuvColorRef> colors(ColorCount);
    for (int i = 0; i < ColorCount; ++i)
        colors[size_t(i)] = QuvColorCreate(&rgbValues()[size_t(3 * i)], 3, kQuvColorSpace_RGB, nullptr, nullptr);
    for (auto _ : state) {
        for (QuvColorRef color : colors) {
            KZRStatus status = 0;
            QuvColorRef lab = QuvTransformDoTransform(transform, color, &status);
            benchmark::DoNotOptimize(lab);
            QuvColorRelease(lab);
        }
    }
    for (QuvColorRef color : colors)
        QuvColorRelease(color);
    QuvTransformRelease(transform);
    state.SetItemsProcessed(state.iterations() * ColorCount);
}

// What a caller does per colour: make it, transform it, read the result.
void wrapperWholeCall(benchmark::State& state)
{
    QuvTransformRef transform =
        QuvTransformCreateHandleFromTwoProfiles(SourceProfile.c_str(), LabProfile.c_str(), 3, nullptr);
    // Fetched before the loop so that filling the shared list on first use is not timed.
    const std::vector<double>& rgb = rgbValues();
    for (auto _ : state) {
        double lab[3];
        for (int i = 0; i < ColorCount; ++i) {
            KZRStatus status = 0;
            QuvColorRef color = QuvColorCreate(&rgb[size_t(3 * i)], 3, kQuvColorSpace_RGB, nullptr, &status);
            QuvColorRef result = QuvTransformDoTransform(transform, color, &status);
            // Reading the coordinates completes the work of a real caller. Both colours are then
            // released in the same step, so a pass holds no more than two at a time.
            QuvColorGetCoordinates(result, lab, &status);
            benchmark::DoNotOptimize(lab);
            QuvColorRelease(result);
            QuvColorRelease(color);
        }
    }
    QuvTransformRelease(transform);
    state.SetItemsProcessed(state.iterations() * ColorCount);
}

// The caller owns the transform and must end it with cmsDeleteTransform. Both profiles can be
// closed at once, since a LittleCMS transform does not need them after it is created.
cmsHTRANSFORM littleCmsTransform()
{
    cmsHPROFILE source = cmsOpenProfileFromFile(SourceProfile.c_str(), "r");
    cmsHPROFILE lab = cmsOpenProfileFromFile(LabProfile.c_str(), "r");
    // The absolute colorimetric intent has the value 3, the number the wrapper benchmarks pass to
    // the engine. cmsFLAGS_NOCACHE turns off reuse of the last pixel's result, so every colour is
    // really computed.
    cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                                 INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(source);
    cmsCloseProfile(lab);
    return transform;
}

void littleCmsOneByOne(benchmark::State& state)
{
    cmsHTRANSFORM transform = littleCmsTransform();
    const std::vector<double>& rgb = rgbValues();
    for (auto _ : state) {
        double in[3], lab[3];
        for (int i = 0; i < ColorCount; ++i) {
            // LittleCMS takes floating-point RGB as 0 to 1, so 51 becomes 0.2. The division is
            // inside the loop and counts towards the time, unlike in littleCmsOneBatch.
            for (int c = 0; c < 3; ++c)
                in[c] = rgb[size_t(3 * i + c)] / 255.0;
            cmsDoTransform(transform, in, lab, 1);
            benchmark::DoNotOptimize(lab);
        }
    }
    cmsDeleteTransform(transform);
    state.SetItemsProcessed(state.iterations() * ColorCount);
}

void littleCmsOneBatch(benchmark::State& state)
{
    cmsHTRANSFORM transform = littleCmsTransform();
    // Works on a copy, because the shared list must stay in 0-255 for the other benchmarks.
    // Scaling it here leaves nothing but the transform in the loop.
    std::vector<double> in(rgbValues());
    for (double& value : in)
        value /= 255.0;
    // Three doubles per colour on both sides, so the output needs the same length as the input.
    std::vector<double> lab(in.size());
    for (auto _ : state) {
        // The last argument counts colours, not doubles. One call for all of them avoids the
        // per-call overhead that littleCmsOneByOne measures.
        cmsDoTransform(transform, in.data(), lab.data(), ColorCount);
        benchmark::DoNotOptimize(lab.data());
    }
    cmsDeleteTransform(transform);
    state.SetItemsProcessed(state.iterations() * ColorCount);
}

}

BENCHMARK(wrapperTransformOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(wrapperWholeCall)->Unit(benchmark::kMillisecond);
BENCHMARK(littleCmsOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(littleCmsOneBatch)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
