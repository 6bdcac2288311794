/*
 * Supplies the strip and proof chart data in the order in which each wedge type is measured. The
 * strip comes from a constant table that is reordered on request. The proof chart is read from a
 * resource once, on first use, and spread into one array for the table and one for the chart
 * reader, which the reference numbers and patch lists are then taken from. Patch lists and sample
 * names match only when both are made for the same wedge type.
 */
#include "JapanColorTables.h"

#include "CmykColorValue.h"
#include "JapanColorWedges.h"
#include "Logger.h"
#include "WedgeTables.h"

#include <array>

namespace JapanColorTablesDetail {

constexpr int stripCount = JapanColorWedges::StripPatchCount;
constexpr int proofCount = JapanColorWedges::ProofPatchCount;
// The 1674 proof patches plus the five empty positions.
constexpr int readerCount = 1679;

// Strip order: cyan, magenta, yellow, black and the reference sample number.
const double stripTable[stripCount][5] = {
    {100, 0, 0, 0, 73},   {70, 0, 0, 0, 55},    {40, 0, 0, 0, 37},     {20, 0, 0, 0, 19},    {0, 100, 0, 0, 9},
    {0, 70, 0, 0, 7},     {0, 40, 0, 0, 5},     {0, 20, 0, 0, 3},      {0, 0, 100, 0, 649},  {0, 0, 70, 0, 487},
    {0, 0, 40, 0, 325},   {0, 0, 20, 0, 163},   {85, 20, 0, 0, 66},    {10, 30, 30, 0, 256}, {3, 40, 40, 3, 1465},
    {55, 85, 10, 0, 134}, {10, 85, 55, 0, 422}, {85, 55, 10, 0, 150},  {85, 10, 55, 0, 470}, {40, 40, 40, 0, 365},
    {20, 20, 20, 0, 183}, {0, 0, 0, 10, 1362},  {0, 0, 0, 20, 1360},   {0, 0, 0, 30, 1358},  {0, 0, 0, 40, 946},
    {0, 0, 0, 70, 1354},  {0, 0, 0, 100, 1260}, {0, 100, 100, 0, 657}, {0, 70, 70, 0, 493},  {0, 40, 40, 0, 329},
    {0, 20, 20, 0, 165},  {100, 0, 100, 0, 721}, {70, 0, 70, 0, 541},  {40, 0, 40, 0, 361},  {20, 0, 20, 0, 181},
    {100, 100, 0, 0, 81}, {70, 70, 0, 0, 61},   {40, 40, 0, 0, 41},    {20, 20, 0, 0, 21},   {55, 10, 85, 0, 614},
    {10, 55, 85, 0, 582}, {20, 55, 70, 0, 510}, {40, 70, 20, 40, 984}, {70, 20, 40, 40, 1012}, {40, 70, 0, 60, 1084},
    {70, 40, 0, 60, 1088}, {70, 70, 70, 0, 547}, {100, 100, 100, 0, 729}, {8, 6, 6, 0, 1653}, {15, 11, 11, 0, 1654},
    {23, 18, 17, 0, 1655}, {32, 25, 25, 0, 1656}, {60, 52, 52, 0, 1657}, {0, 0, 0, 0, 1}};

// The strip patch (0-based) at 0-based measuring position k: 1, 28, 2, 29 ...
int stripPatchAtMeasuringPosition(int k)
{
    // Even positions walk the first half (0 to 26), odd ones the second half (27 to 53): k = 0, 1,
    // 2, 3 gives 0, 27, 1, 28, and k = 53 gives 27 + 26 = 53.
    return k % 2 == 0 ? k / 2 : 27 + k / 2;
}

// Flattens the first four columns of stripTable, leaving out the sample number. Built once, so the
// pointer handed out for type 13 stays valid and its values do not change.
const std::array<double, stripCount * 4>& stripCmykInStripOrder()
{
    static const std::array<double, stripCount * 4> table = [] {
        std::array<double, stripCount * 4> values{};
        for (int p = 0; p < stripCount; ++p)
            for (int c = 0; c < 4; ++c)
                values[std::size_t(p * 4 + c)] = stripTable[p][c];
        return values;
    }();
    return table;
}

// The 1-based chart-reader position of a 1-based chart index.
int readerPosition(int chartIndex)
{
    int position = chartIndex;
    // The blanks must be in ascending order, because each test uses the position already shifted
    // by the earlier ones. Index 1538 becomes 1539 and stops; 1539 becomes 1540, which is itself
    // blank, and so 1541; 1674 passes all five and becomes 1679.
    for (int blank : japanColorProofBlankPositions) {
        if (position >= blank)
            ++position;
    }
    return position;
}

struct ProofChart
{
    // By 0-based chart index.
    QVector<int> samples;
    // Four values for each patch in one run: patch n starts at 4 * n. The other two CMYK arrays
    // are laid out the same way by position.
    QVector<double> cmyk;
    // By 0-based position.
    QVector<int> readerSamples;
    QVector<int> tableSamples;
    QVector<double> readerCmyk;
    QVector<double> tableCmyk;
};

// Reads the chart and sorts each patch into both measuring orders. If either column does not have
// exactly 1674 entries, every array of the result is empty, so callers can loop over it without a
// separate check.
ProofChart readProofChart(const QString& resource)
{
    ProofChart made;
    const WedgeTables::CmykTable cmyk = WedgeTables::cmykTable(resource);
    made.samples = WedgeTables::intColumn(resource, QStringLiteral("REFERENCE"));
    if (cmyk.size() != proofCount || made.samples.size() != proofCount) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("The Japan Color proof table %1 could not be read: the proof chart has no patches.")
                .arg(resource));
        made.samples.clear();
        return made;
    }
    // Zeros first: the loop below writes 1674 of the 1679 reader entries, and the five that no
    // patch maps to must stay 0.
    made.readerSamples.fill(0, readerCount);
    made.readerCmyk.fill(0.0, readerCount * 4);
    made.tableSamples.fill(0, proofCount);
    made.tableCmyk.fill(0.0, proofCount * 4);
    for (int n = 0; n < proofCount; ++n) {
        const int reader = readerPosition(n + 1) - 1;
        // Both position functions count from 1, hence the - 1. Chart patch n = 0 goes to reader
        // entry 0 but to table entry 1620.
        const int table = japanColorProofPatchIndex(n) - 1;
        made.readerSamples[reader] = made.samples.at(n);
        made.tableSamples[table] = made.samples.at(n);
        for (int c = 0; c < 4; ++c) {
            made.cmyk << cmyk.at(n).at(c);
            made.readerCmyk[reader * 4 + c] = cmyk.at(n).at(c);
            made.tableCmyk[table * 4 + c] = cmyk.at(n).at(c);
        }
    }
    return made;
}

// The first call reads the resource and the result is kept for the rest of the run, a failed read
// included.
const ProofChart& proofChart()
{
    static const ProofChart chart = readProofChart(QString::fromLatin1(WedgeTables::JapanColorProofResource));
    return chart;
}

// Reads the given resource anew at each call, apart from the chart kept by proofChart.
int proofChartPatchCount(const QString& resource)
{
    return readProofChart(resource).samples.size();
}

// Adds to what out already holds; table must have at least 4 * count values.
void appendCmykPatches(const double* table, int count, Quvx::PatchList_t& out)
{
    for (int i = 0; i < count; ++i) {
        Quvx::Patch patch;
        patch.addTargetColor(new Quvx::CmykColorValue(table + 4 * i, 4));
        out.append(patch);
    }
}

}

const double* japanColorStripCmykValues(int wedgeType)
{
    using namespace JapanColorTablesDetail;
    if (wedgeType == 13)
        return stripCmykInStripOrder().data();
    if (wedgeType != 11 && wedgeType != 12)
        return nullptr;
    static std::array<double, stripCount * 4> measuringOrder{};
    // Gives the rows with sample numbers 73, 657, 55, 493 and so on. The buffer is static because
    // the caller receives a bare pointer into it.
    for (int k = 0; k < stripCount; ++k)
        for (int c = 0; c < 4; ++c)
            measuringOrder[std::size_t(k * 4 + c)] = stripTable[stripPatchAtMeasuringPosition(k)][c];
    return measuringOrder.data();
}

QVector<int> japanColorStripPatchNumbers(int wedgeType)
{
    using namespace JapanColorTablesDetail;
    QVector<int> numbers;
    // Uses the same reordering as japanColorStripCmykValues, so entry i names the patch whose four
    // values start at 4 * i.
    for (int i = 0; i < stripCount; ++i)
        numbers << int(stripTable[wedgeType == 13 ? i : stripPatchAtMeasuringPosition(i)][4]);
    return numbers;
}

const QVector<int>& japanColorProofChartReaderReferenceNumbers()
{
    return JapanColorTablesDetail::proofChart().readerSamples;
}

const QVector<int>& japanColorProofTableReferenceNumbers()
{
    return JapanColorTablesDetail::proofChart().tableSamples;
}

bool patchesFromCmykTable(const double* table, int count, Quvx::PatchList_t& out)
{
    out.clear();
    // A null table, as japanColorStripCmykValues returns for types other than 11 to 13, leaves out
    // empty.
    if (table)
        JapanColorTablesDetail::appendCmykPatches(table, count, out);
    return true;
}

// Does not empty out first, unlike patchesFromCmykTable. After a failed read the count is 0 and
// nothing is added.
void japanColorProofTablePatches(Quvx::PatchList_t& out)
{
    const JapanColorTablesDetail::ProofChart& chart = JapanColorTablesDetail::proofChart();
    JapanColorTablesDetail::appendCmykPatches(chart.tableCmyk.constData(), chart.tableSamples.size(), out);
}

// The empty positions get patches as well, so that a patch's index in a list that started empty
// equals its 0-based reader position.
void japanColorProofReaderPatches(Quvx::PatchList_t& out)
{
    const JapanColorTablesDetail::ProofChart& chart = JapanColorTablesDetail::proofChart();
    JapanColorTablesDetail::appendCmykPatches(chart.readerCmyk.constData(), chart.readerSamples.size(), out);
}

void setJapanColorSampleNames(int wedgeType, Quvx::PatchList_t& patches)
{
    QVector<int> numbers;
    if (wedgeType >= 11 && wedgeType <= 13)
        numbers = japanColorStripPatchNumbers(wedgeType);
    else if (wedgeType == 14)
        numbers = japanColorProofTableReferenceNumbers();
    else if (wedgeType == 15)
        numbers = japanColorProofChartReaderReferenceNumbers();
    // The shorter length wins, so a partial list is named as far as it goes. For other wedge types
    // numbers is empty and the loop does not run.
    const int count = qMin(patches.size(), numbers.size());
    for (int i = 0; i < count; ++i)
        patches[i].location.sampleName = QString::number(numbers.at(i));
}
