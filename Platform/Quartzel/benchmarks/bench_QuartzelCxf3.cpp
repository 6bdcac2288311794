// Reading a measurement document of 3,000 patches: CMYK targets, M0 and M2
// spectra (36 bands) with their locations, as the program's measurement files
// hold them; then the colours of one group as the program asks for them.

#include "Quartzel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Also the count that readAndGetMeasuredColors expects back from one group.
constexpr int PatchCount = 3000;

// Makes a colour that carries a "Location" user map, the form in which chart patches hold their
// position. The caller owns the colour; the map and all strings are released before returning.
QuvColorRef locatedColor(std::vector<double> values, QuvColorSpace space, int patch)
{
    QuvColorRef color = QuvColorCreate(values.data(), int(values.size()), space, nullptr, nullptr);
    QuvNameValueMapRef location = QuvNameValueMapCreate(nullptr);
    // Patches fill rows of 50, counted from 1 while patch counts from 0. Patch 123 gets row 3,
    // column 24, SampleID "124" and SampleName "P124"; 3,000 patches fill 60 rows of one page.
    const std::pair<const char*, std::string> entries[] = {
        {"Row", std::to_string(patch / 50 + 1)}, {"Column", std::to_string(patch % 50 + 1)}, {"Page", "1"},
        {"SampleID", std::to_string(patch + 1)}, {"SampleName", "P" + std::to_string(patch + 1)}};
    for (const auto& [key, value] : entries) {
        QuvUniStringRef name = QuvUniStringCreate(key);
        QuvUniStringRef text = QuvUniStringCreate(value.c_str());
        QuvNameValueMapAddValue(location, name, text, nullptr);
        QuvUniStringRelease(name);
        QuvUniStringRelease(text);
    }
    QuvUniStringRef mapName = QuvUniStringCreate("Location");
    QuvColorAddUserMap(color, mapName, location, nullptr);
    QuvUniStringRelease(mapName);
    QuvNameValueMapRelease(location);
    return color;
}

// A null id stores the colours as plain values, and any other id stores them as measured colours
// under that record. The colours stay the caller's to release.
void addGroup(QuvStreamHandle stream, const char* group, const char* id, const std::vector<QuvColorRef>& colors)
{
    QuvUniStringRef groupName = QuvUniStringCreate(group);
    if (id) {
        QuvUniStringRef record = QuvUniStringCreate(id);
        QuvCxf3AddMeasuredColors(stream, groupName, record, colors.data(), int(colors.size()), nullptr, nullptr);
        QuvUniStringRelease(record);
    } else {
        QuvCxf3AddColors(stream, groupName, colors.data(), int(colors.size()), nullptr, nullptr, nullptr);
    }
    QuvUniStringRelease(groupName);
}

// Kind 0 gives CMYK targets, and any other kind gives 36-band spectra. The values are computed,
// not random, so every run works on the same document. The caller must release each colour.
std::vector<QuvColorRef> patches(int kind)
{
    std::vector<QuvColorRef> colors;
    for (int patch = 0; patch < PatchCount; ++patch) {
        if (kind == 0) {
            // The remainder by 101 keeps each ink between 0 and 100 percent. Patch 20 gets 20, 39,
            // 58 and 75. All four inks depend only on patch modulo 101, so the combinations repeat
            // after 101 patches while the locations go on.
            colors.push_back(locatedColor({double(patch % 101), double(patch * 7 % 101), double(patch * 13 % 101),
                                           double(patch * 29 % 101)},
                                          kQuvColorSpace_CMYK, patch));
            continue;
        }
        std::vector<double> spectrum;
        // Values run from 0.05 to 0.9491, so no band is zero or reaches 1. Patch 10, band 2, kind
        // 1 gives 345 before scaling and 0.3605 after. Adding kind makes the M0 and M2 spectra
        // differ.
        for (int band = 0; band < 36; ++band)
            spectrum.push_back(0.05 + 0.9 * ((patch * 31 + band * 17 + kind) % 1000) / 1000.0);
        colors.push_back(locatedColor(spectrum, kQuvColorSpace_Spectral, patch));
    }
    return colors;
}

// Builds the document on the first call and returns the same string afterwards. Each benchmark
// calls it before its loop, so the building is not timed.
const std::string& measurementDocument()
{
    static const std::string document = [] {
        const QuvStreamHandle stream = QuvCxf3OpenStream(nullptr);
        const char* const groups[] = {"Target", "M0_Measurement", "M2_Measurement"};
        const char* const ids[] = {nullptr, "M0_Measurement_spec", "M2_Measurement_spec"};
        // kind indexes groups and ids and also selects the values in patches(), so the three must
        // stay in the same order. Only the target group has a null id.
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<QuvColorRef> colors = patches(kind);
            addGroup(stream, groups[kind], ids[kind], colors);
            for (QuvColorRef color : colors)
                QuvColorRelease(color);
        }
        char* text = nullptr;
        QuvCxf3WriteStream(stream, &text, nullptr, nullptr);
        // The text is copied before the engine's string is released. A null text becomes an empty
        // document.
        std::string result = text ? text : "";
        QuvUniCStringRelease(text);
        QuvCxf3CloseStream(stream, nullptr);
        return result;
    }();
    return document;
}

void readMeasurementDocument(benchmark::State& state)
{
    const std::string& document = measurementDocument();
    for (auto _ : state) {
        const QuvStreamHandle stream = QuvCxf3OpenStream(nullptr);
        // Starts at -1 so that a status left unset by the call does not pass as success.
        KZRStatus status = -1;
        if (!QuvCxf3ReadStream(stream, document.c_str(), &status) || status != KZR_SUCCESS)
            state.SkipWithError("the document did not read");
        // Each pass opens and closes its own stream, so every read starts from an empty one and
        // both calls are part of the measured time.
        QuvCxf3CloseStream(stream, nullptr);
    }
    state.counters["bytes"] = double(document.size());
    state.SetLabel(std::to_string(PatchCount) + " patches, 3 groups");
}

// Times reading the whole document plus fetching one of its three groups. The difference from
// readMeasurementDocument is roughly the cost of the fetch.
void readAndGetMeasuredColors(benchmark::State& state)
{
    const std::string& document = measurementDocument();
    QuvUniStringRef group = QuvUniStringCreate("M2_Measurement");
    for (auto _ : state) {
        const QuvStreamHandle stream = QuvCxf3OpenStream(nullptr);
        QuvCxf3ReadStream(stream, document.c_str(), nullptr);
        QuvColorRef* colors = nullptr;
        int count = 0;
        QuvCxf3GetColors(stream, group, &colors, &count, nullptr);
        // Every group holds one colour per patch, so any other count means that the read or the
        // lookup by group name went wrong.
        if (count != PatchCount)
            state.SkipWithError("the colours did not read");
        QuvCxf3CloseStream(stream, nullptr);
    }
    QuvUniStringRelease(group);
}

// The document is read into the stream once, before the loop, so only turning the stream back into
// text is timed. The text is released in every pass, which keeps memory from growing with the
// iterations.
void writeMeasurementDocument(benchmark::State& state)
{
    const std::string& document = measurementDocument();
    const QuvStreamHandle stream = QuvCxf3OpenStream(nullptr);
    QuvCxf3ReadStream(stream, document.c_str(), nullptr);
    for (auto _ : state) {
        char* text = nullptr;
        QuvCxf3WriteStream(stream, &text, nullptr, nullptr);
        benchmark::DoNotOptimize(text);
        QuvUniCStringRelease(text);
    }
    QuvCxf3CloseStream(stream, nullptr);
}

}

BENCHMARK(readMeasurementDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(readAndGetMeasuredColors)->Unit(benchmark::kMillisecond);
BENCHMARK(writeMeasurementDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
