// Reading a 10,000-patch CGATS file: our reader against LittleCMS's own.
#include <CGATSFile.h>
#include <CGATSHeaderInfo.h>
#include <CGATSOptionsInfo.h>
#include <Patch.h>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {
// Ties the written file to its readers: it is the NUMBER_OF_SETS in the header, the size both load
// checks expect and the row bound when values are fetched.
const int patchCount = 10000;
// Set by main before the benchmarks run, as each of them opens this path.
QString g_path;

// CMYK targets with XYZ and L*a*b* measurements, the shape of printer characterization data.
QByteArray tenThousandPatchFile()
{
    // The twelve names fix the column order the row format below must follow: 0 and 1 are the id
    // and name, 2 to 11 the numbers, with LAB_B last.
    QByteArray text = "CGATS.17\nORIGINATOR \"bench\"\nMEASUREMENT_SOURCE \"MeasurementCondition=M0\tFilter=no\"\n"
                      "NUMBER_OF_FIELDS 12\nBEGIN_DATA_FORMAT\n"
                      "SAMPLE_ID SAMPLE_NAME CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\n"
                      "END_DATA_FORMAT\nNUMBER_OF_SETS " + QByteArray::number(patchCount) + "\nBEGIN_DATA\n";
    // Each ink cycles with its own period, so row i = 12 gets C 10, M 75, Y 50, K 0. The periods
    // 11, 7, 5 and 3 share no factor, so a CMYK target first repeats after 1155 rows.
    for (int i = 0; i < patchCount; ++i) {
        char line[200];
        std::snprintf(line, sizeof line, "%d\tP%d\t%.2f\t%.2f\t%.2f\t%.2f\t%.4f\t%.4f\t%.4f\t%.2f\t%.2f\t%.2f\n", i + 1,
                      i + 1, (i % 11) * 10.0, (i % 7) * 15.0, (i % 5) * 25.0, (i % 3) * 50.0, 0.2 + (i % 50) * 0.01,
                      0.25 + (i % 40) * 0.01, 0.3 + (i % 30) * 0.01, 20.0 + (i % 80), -40.0 + (i % 80), 40.0 - (i % 80));
        text += line;
    }
    return text + "END_DATA\n";
}

void BM_PalimorCgatsRead(benchmark::State& state)
{
    // Options, reader, header and list are made anew each round, so every load starts from an
    // empty list and their setup counts in the time.
    for (auto _ : state) {
        CGATSOptionsInfo options;
        std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(g_path, options));
        CGATSHeaderInfo header;
        QList<Quvx::Patch*> patches;
        if (file->loadPatches(g_path, header, patches) != CGATS_LOAD_SUCCESS || patches.size() != patchCount)
            state.SkipWithError("read failed");
        // The list holds plain pointers and would not free the patches itself; their deletion is
        // part of the measured round.
        qDeleteAll(patches);
    }
}
BENCHMARK(BM_PalimorCgatsRead)->Unit(benchmark::kMillisecond);

void BM_LittleCmsIT8Read(benchmark::State& state)
{
    // Encoded once outside the loop, so the conversion is not timed; the array must outlive the
    // pointer taken from it.
    const QByteArray path = QFile::encodeName(g_path);
    for (auto _ : state) {
        cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.constData());
        if (!it8 || cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS") != patchCount)
            state.SkipWithError("read failed");
        // Fetches a single number, LAB_B of the last row, so this benchmark times the load with
        // almost no value conversion.
        benchmark::DoNotOptimize(cmsIT8GetDataRowColDbl(it8, patchCount - 1, 11));
        cmsIT8Free(it8);
    }
}
BENCHMARK(BM_LittleCmsIT8Read)->Unit(benchmark::kMillisecond);

// The same, then every value as a number, as a caller of the table needs them.
void BM_LittleCmsIT8ReadValues(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(g_path);
    for (auto _ : state) {
        cmsHANDLE it8 = cmsIT8LoadFromFile(nullptr, path.constData());
        if (!it8)
            state.SkipWithError("read failed");
        double sum = 0.0;
        for (int row = 0; row < patchCount; ++row) {
            // Starts past the id and name columns: ten numbers a row, 100,000 a round.
            for (int column = 2; column < 12; ++column)
                sum += cmsIT8GetDataRowColDbl(it8, row, column);
        }
        // Using the sum keeps the compiler from dropping the reads that feed it.
        benchmark::DoNotOptimize(sum);
        cmsIT8Free(it8);
    }
}
BENCHMARK(BM_LittleCmsIT8ReadValues)->Unit(benchmark::kMillisecond);

// Prints each run and keeps its CPU time per iteration (the median when
// repeated) for the ratio; CPU time, because the build machines are loaded.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Single runs have no aggregate name. With repetitions the median is reported after
            // them and overwrites their entry, while mean and deviation are passed over.
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                times[QString::fromStdString(run.run_name.function_name)] = run.GetAdjustedCPUTime();
        }
    }
    // Keyed by the bare function name, without suffixes such as the repeat count. Values are in
    // each benchmark's own unit, so the milliseconds printed by main rely on the registrations.
    QMap<QString, double> times;
};
}

int main(int argc, char** argv)
{
    // Keep freed heap between rounds: otherwise re-faulting the pages given back
    // to the kernel after each round, not the reading, dominates both readers.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    QApplication app(argc, argv);
    // Deletes the folder when main returns, so it must live until the benchmarks have run.
    QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("tenThousandPatches.txt"));
    QFile file(g_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(tenThousandPatchFile()) < 0)
        return 1;
    // Flushes buffered data, so the readers find the complete file.
    file.close();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter has no entry and yields 0, which the checks below use to
    // skip its line and avoid dividing by zero.
    const double ours = reporter.times.value(QStringLiteral("BM_PalimorCgatsRead"));
    const double lcms = reporter.times.value(QStringLiteral("BM_LittleCmsIT8Read"));
    const double lcmsValues = reporter.times.value(QStringLiteral("BM_LittleCmsIT8ReadValues"));
    // With 20 ms for ours and 50 ms for LittleCMS the ratio is 2.50; above 1 means ours took less
    // CPU time.
    if (ours > 0 && lcms > 0)
        std::printf("CPU time: Palimor %.2f ms, LittleCMS %.2f ms, LittleCMS / Palimor = %.2f\n", ours, lcms, lcms / ours);
    if (ours > 0 && lcmsValues > 0)
        std::printf("LittleCMS with every value read %.2f ms, ratio %.2f\n", lcmsValues, lcmsValues / ours);
    return 0;
}
