/*
 * Turns fixed lists of proof chart indices into sets of measuring positions for the two proof
 * wedge types. A chart index goes through tablePosition for the scanning table or
 * chartReaderPosition for the chart reader, both one-to-one, so each set has as many entries as
 * its list. Sets that a function keeps are built at its first call and returned by value. The
 * chart lists are themselves built at program start, so these functions must not be called from
 * another file's static initialiser, where the lists may not exist yet.
 */
#include "JapanColorWedges.h"

#include <QVector>

namespace JapanColorWedgeTables {

// Chart indices of the proof chart's subsets.
const QVector<int> controlStrip = {
    15, 16, 20, 104, 124, 199, 247, 260, 279, 386, 479, 525, 527, 530, 551, 562, 576, 641, 648, 662, 667, 692,
    718, 719, 721, 733, 759, 760, 761, 762, 818, 829, 857, 858, 859, 860, 863, 879, 901, 906, 956, 960, 961, 971,
    991, 1040, 1053, 1074, 1093, 1097, 1116, 1191, 1192, 1236, 1247, 1282, 1398, 1409, 1417, 1428, 1457, 1472,
    1476, 1478, 1484, 1515, 1653, 1654, 1655, 1656, 1657, 1658};
// These indices are also in controlStrip, as are those of primaries and paper, so one position can
// belong to several subsets.
const QVector<int> greyBalance = {667, 1653, 1654, 1655, 1656, 1657, 1658};
const QVector<int> primaries = {20, 718, 760, 761, 762, 956};
const QVector<int> paper = {648, 857};
// The table's outer-gamut colours; the chart reader reads 1566 in place of 1567.
const QVector<int> outerGamut = {
    2, 14, 15, 16, 20, 31, 45, 62, 66, 70, 71, 74, 80, 100, 103, 111, 114, 117, 129, 130, 134, 137, 140, 148, 160,
    172, 174, 180, 192, 198, 200, 230, 263, 272, 274, 279, 292, 306, 326, 327, 334, 340, 342, 356, 368, 371, 379,
    384, 394, 395, 400, 413, 414, 415, 424, 430, 440, 441, 442, 443, 452, 453, 454, 458, 466, 468, 475, 480, 491,
    495, 499, 505, 508, 517, 523, 525, 526, 530, 546, 551, 554, 567, 569, 573, 575, 576, 578, 583, 599, 601, 602,
    607, 608, 614, 620, 622, 629, 636, 648, 655, 666, 675, 691, 692, 701, 704, 705, 707, 712, 717, 718, 719, 727,
    728, 730, 735, 745, 760, 761, 762, 778, 793, 809, 810, 811, 814, 818, 829, 832, 857, 858, 859, 860, 863, 865,
    877, 884, 885, 887, 889, 892, 902, 905, 906, 915, 916, 920, 941, 942, 956, 970, 971, 972, 976, 991, 996, 999,
    1001, 1013, 1015, 1016, 1017, 1018, 1022, 1040, 1041, 1042, 1061, 1071, 1074, 1075, 1079, 1085, 1087, 1089,
    1091, 1093, 1095, 1101, 1107, 1110, 1116, 1124, 1130, 1133, 1137, 1143, 1146, 1152, 1174, 1181, 1189, 1190,
    1191, 1203, 1219, 1233, 1236, 1237, 1251, 1260, 1272, 1273, 1274, 1287, 1288, 1299, 1306, 1307, 1309, 1310,
    1323, 1328, 1330, 1373, 1396, 1398, 1409, 1417, 1428, 1431, 1435, 1447, 1451, 1458, 1466, 1476, 1484, 1487,
    1488, 1495, 1497, 1502, 1507, 1510, 1512, 1521, 1532, 1549, 1560, 1567, 1568, 1592, 1596, 1604, 1668, 1670,
    1672};

// The table measures the chart's 31 rows of 54 from the last row to the first.
int tablePosition(int chartIndex)
{
    // Chart indices run down columns of 31: q % 31 is the row, q / 31 the column. Index 1 is row
    // 0, column 0 and gives 30 * 54 + 1 = 1621; index 31 is the last row and gives 1; index 32
    // starts the next column and gives 1622.
    const int q = chartIndex - 1;
    return (30 - q % 31) * 54 + q / 31 + 1;
}

// The chart reader skips an empty position before every 35th patch from 1505.
int chartReaderPosition(int chartIndex)
{
    int position = chartIndex;
    // Compares the shifted position, not the index, so the blanks must be ascending. Index 1504
    // stays, 1505 becomes 1506, and 1539 skips two blanks to 1541. JapanColorTables.cpp has the
    // same calculation in readerPosition; the two must agree, or sets and patch lists drift apart.
    for (int blank : japanColorProofBlankPositions) {
        if (position >= blank)
            ++position;
    }
    return position;
}

// Treats every type other than 15 as the table, so callers have to sort out foreign wedge types
// first, as proofSubset does.
QSet<int> positions(const QVector<int>& chartIndices, int wedgeType)
{
    QSet<int> set;
    for (int index : chartIndices) {
        if (wedgeType == JapanColorWedges::ProofChartReaderWedge)
            set.insert(chartReaderPosition(index));
        else
            set.insert(tablePosition(index));
    }
    return set;
}

QSet<int> proofSubset(const QVector<int>& chartIndices, int wedgeType)
{
    if (wedgeType != JapanColorWedges::ProofTableWedge && wedgeType != JapanColorWedges::ProofChartReaderWedge)
        return {};
    return positions(chartIndices, wedgeType);
}

// The chart's first 1617 indices. On the reader the last of them passes four blanks and lies at
// 1621.
QVector<int> isoPatches()
{
    QVector<int> indices;
    for (int n = 1; n <= 1617; ++n)
        indices << n;
    return indices;
}

} // namespace JapanColorWedgeTables

// Reader positions, not chart indices, in ascending order as both position calculations need. A
// change here also has to fit readerCount in JapanColorTables.cpp.
const QList<int> japanColorProofBlankPositions = {1505, 1540, 1575, 1610, 1645};

QSet<int> japanColorPatchHash(int wedgeType)
{
    static const QSet<int> table = JapanColorWedgeTables::positions(JapanColorWedgeTables::isoPatches(), 14);
    static const QSet<int> chartReader = JapanColorWedgeTables::positions(JapanColorWedgeTables::isoPatches(), 15);
    if (wedgeType == JapanColorWedges::ProofTableWedge)
        return table;
    if (wedgeType == JapanColorWedges::ProofChartReaderWedge)
        return chartReader;
    return {};
}

// Keeps the chart reader's set; the table's is worked out at each call through proofSubset, which
// also returns the empty set for other types. On the reader index 667 stays 667, while 1653 moves
// past five blanks to 1658.
QSet<int> japanColorSpecialPatches(int wedgeType)
{
    static const QSet<int> chartReader = JapanColorWedgeTables::positions(JapanColorWedgeTables::greyBalance, 15);
    if (wedgeType == JapanColorWedges::ProofChartReaderWedge)
        return chartReader;
    return JapanColorWedgeTables::proofSubset(JapanColorWedgeTables::greyBalance, wedgeType);
}

QSet<int> japanColorControlStripPatches(int wedgeType)
{
    static const QSet<int> chartReader = JapanColorWedgeTables::positions(JapanColorWedgeTables::controlStrip, 15);
    if (wedgeType == JapanColorWedges::ProofChartReaderWedge)
        return chartReader;
    return JapanColorWedgeTables::proofSubset(JapanColorWedgeTables::controlStrip, wedgeType);
}

QSet<int> japanColorOuterGamutPatches(int wedgeType)
{
    static const QSet<int> chartReader = [] {
        QVector<int> indices = JapanColorWedgeTables::outerGamut;
        // Works on a copy, so the table's list keeps 1567. That entry must stay in outerGamut,
        // since replace needs a valid index. Index 1566 then lies at reader position 1568.
        indices.replace(indices.indexOf(1567), 1566);
        return JapanColorWedgeTables::positions(indices, JapanColorWedges::ProofChartReaderWedge);
    }();
    if (wedgeType == JapanColorWedges::ProofChartReaderWedge)
        return chartReader;
    return JapanColorWedgeTables::proofSubset(JapanColorWedgeTables::outerGamut, wedgeType);
}

// All six indices lie below the first blank, so their reader positions equal the indices; on the
// table index 20 becomes 11 * 54 + 1 = 595.
QSet<int> japanColorPrimaryPatches(int wedgeType)
{
    static const QSet<int> table = JapanColorWedgeTables::positions(JapanColorWedgeTables::primaries, 14);
    static const QSet<int> chartReader = JapanColorWedgeTables::positions(JapanColorWedgeTables::primaries, 15);
    if (wedgeType == JapanColorWedges::ProofTableWedge)
        return table;
    if (wedgeType == JapanColorWedges::ProofChartReaderWedge)
        return chartReader;
    return {};
}

// Unlike the other subsets this one is not empty for foreign types: anything but 15 gets the table
// positions 183 and 622.
QSet<int> japanColorPaperPatches(int wedgeType)
{
    static const QSet<int> table = JapanColorWedgeTables::positions(JapanColorWedgeTables::paper, 14);
    static const QSet<int> chartReader = JapanColorWedgeTables::positions(JapanColorWedgeTables::paper, 15);
    return wedgeType == JapanColorWedges::ProofChartReaderWedge ? chartReader : table;
}

// Takes a 0-based chart position but returns a 1-based table position, so 0 gives 1621; subtract 1
// before using the result as an array index.
int japanColorProofPatchIndex(int position)
{
    if (position < 0 || position >= JapanColorWedges::ProofPatchCount)
        return -1;
    return JapanColorWedgeTables::tablePosition(position + 1);
}

int japanColorStripPatchIndex(int position)
{
    if (position < 0 || position >= JapanColorWedges::StripPatchCount)
        return -1;
    const int patch = position + 1;
    // The first 27 patches take the odd positions and the rest the even ones: patch 1 gives 1, 27
    // gives 53, 28 gives 2 and 54 gives 54.
    return patch <= 27 ? 2 * patch - 1 : 2 * (patch - 27);
}
