#pragma once

#include <QList>
#include <QSet>

// Patch subsets of the Japan Color control strips (wedge types 11 to 13) and
// proof wedges (14 on the scanning table, 15 on the chart reader). Sets hold
// 1-based measuring positions: a detail-table row r belongs to a set when
// r + 1 is in it. An empty set means the wedge type has no such subset.
namespace JapanColorWedges {
constexpr int ProofTableWedge = 14;
constexpr int ProofChartReaderWedge = 15;
constexpr int ProofPatchCount = 1674;
constexpr int StripPatchCount = 54;
}

// The ISO 12642-2 patches (1617) of a proof wedge.
QSet<int> japanColorPatchHash(int wedgeType);
// The grey-balance patches (7) of a proof wedge.
QSet<int> japanColorSpecialPatches(int wedgeType);
// The control-strip patches (72) of a proof wedge.
QSet<int> japanColorControlStripPatches(int wedgeType);
// The outer-gamut colours (248) of a proof wedge.
QSet<int> japanColorOuterGamutPatches(int wedgeType);
// The cyan, magenta and yellow primaries and their overprints (6) of a proof wedge.
QSet<int> japanColorPrimaryPatches(int wedgeType);
// The two paper patches: those of the chart reader for type 15, else the table's.
QSet<int> japanColorPaperPatches(int wedgeType);
// The table position (1 to 1674) of the proof patch at a 0-based position; -1 beyond.
int japanColorProofPatchIndex(int position);
// The measuring position (1 to 54) of the strip patch at a 0-based position; -1 beyond.
int japanColorStripPatchIndex(int position);
// The empty chart-reader positions of the proof wedge on the chart reader.
extern const QList<int> japanColorProofBlankPositions;
