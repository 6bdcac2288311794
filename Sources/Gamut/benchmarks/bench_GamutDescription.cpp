// Building the drawable solid of a display profile's gamut, and the depth
// ordering the view runs before every pass over its faces.
#include "GamutBoundary.h"
#include "GamutDescription.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

namespace {

const QString profilePath = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");

// Making one of these runs the whole extraction, so it is the entire workload of extractBoundary.
// The destructor frees the arrays with delete[], which in that benchmark falls inside the loop
// too.
struct Arrays
{
    float* vertices = nullptr;
    int* faces = nullptr;
    int vertexCount = -1;
    int faceCount = -1;
    Arrays() { GamutBoundary::extractFromProfile(profilePath, vertices, faces, vertexCount, faceCount); }
    ~Arrays()
    {
        delete[] vertices;
        delete[] faces;
    }
};

void extractBoundary(benchmark::State& state)
{
    for (auto _ : state) {
        Arrays arrays;
        benchmark::DoNotOptimize(arrays.faceCount);
    }
}
BENCHMARK(extractBoundary)->Unit(benchmark::kMillisecond);

void buildDescription(benchmark::State& state)
{
    // Extracted before the loop, so the time covers construction alone. The arrays must outlive
    // each gamut, which borrows them and does not free them.
    const Arrays arrays;
    for (auto _ : state) {
        GamutDescription gamut(arrays.vertices, arrays.vertexCount, arrays.faces, arrays.faceCount);
        benchmark::DoNotOptimize(gamut.vertexNormals);
    }
    state.counters["faces"] = arrays.faceCount;
}
BENCHMARK(buildDescription)->Unit(benchmark::kMillisecond);

void sortFacesByDepth(benchmark::State& state)
{
    const Arrays arrays;
    GamutDescription gamut(arrays.vertices, arrays.vertexCount, arrays.faces, arrays.faceCount);
    // A turn about the a* axis, as the view's tilt gives.
    float matrix[16] = {1, 0, 0, 0, 0, 0.766f, 0.643f, 0, 0, -0.643f, 0.766f, 0, 0, -10, 0, 1};
    for (auto _ : state) {
        // Element 6 is the weight of b* in the eye z. Changing its sign on each pass reverses the
        // tilt and so changes the order; with a fixed matrix, passes after the first would sort
        // records already in order.
        matrix[6] = -matrix[6];
        gamut.sortFacesByDepth(matrix);
        benchmark::DoNotOptimize(gamut.maxDepth);
    }
}
BENCHMARK(sortFacesByDepth)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
