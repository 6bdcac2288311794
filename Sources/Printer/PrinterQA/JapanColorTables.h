#pragma once

#include "Patch.h"

#include <QVector>

// The Japan Color strip's CMYK values and reference sample numbers, the proof
// chart's reference numbers in both measuring orders, and the patch lists
// made from them. Wedge types: 11 and 12 the strip measured in pairs (1, 28,
// 2, 29 ...), 13 the strip in strip order, 14 the proof chart on the
// scanning table, 15 on the chart reader.

// 54 records of cyan, magenta, yellow and black (percent): for 11 and 12 in
// measuring order (one shared buffer, rewritten at every call), for 13 in
// strip order; null for any other type.
const double* japanColorStripCmykValues(int wedgeType);
// The 54 reference sample numbers: strip order for 13, measuring order for
// every other type.
QVector<int> japanColorStripPatchNumbers(int wedgeType);
// Reference sample number by 0-based chart-reader position (1679 entries, 0
// at the five empty positions).
const QVector<int>& japanColorProofChartReaderReferenceNumbers();
// Reference sample number by 0-based table position (1674 entries).
const QVector<int>& japanColorProofTableReferenceNumbers();

// Empties out and appends count patches with one CMYK target each, taken
// four values at a time from the table. Always true.
bool patchesFromCmykTable(const double* table, int count, Quvx::PatchList_t& out);
// Append the proof chart's 1674 patches in table order and its 1679 patches
// in chart-reader order (0/0/0/0 at the empty positions).
void japanColorProofTablePatches(Quvx::PatchList_t& out);
void japanColorProofReaderPatches(Quvx::PatchList_t& out);
// Names each patch with its reference sample number (strip types 11 to 13,
// proof types 14 and 15); other types leave the names alone.
void setJapanColorSampleNames(int wedgeType, Quvx::PatchList_t& patches);

namespace JapanColorTablesDetail {
// The patches of the proof chart read from a table resource: 1674, or 0 (and
// an error line in the log) when it cannot be read whole.
int proofChartPatchCount(const QString& resource);
}
