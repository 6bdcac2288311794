#pragma once

#include <QMap>
#include <QSet>

class StandardCriteria;

// The built-in quality standards: their tolerances, the filters each line
// is computed over, and the line layout of the results panel (line number
// -> statistic number).
namespace QualityStandards {

using LineLayout = QMap<int, int>;

// Control-wedge types that choose a set.
constexpr int JapanColorProofWedgeA = 14;
constexpr int JapanColorProofWedgeB = 15;

// Formula numbers of the Japan Color rules.
constexpr int JapanColorDeltaE76 = 6;
constexpr int JapanColorDeltaE2000 = 7;

// The patch numbers (counted from 1) of the sections of a Japan Color proof wedge.
struct JapanColorWedgeSections
{
    QSet<int> paper;
    QSet<int> iso12642;
    QSet<int> outerGamut;
    QSet<int> controlStrip;
    QSet<int> primaries;
    QSet<int> grayBalance;
};

// IDEAlliance for a standard below 4, ISO 12647-7 otherwise.
void buildPrintCriteria(int standard, StandardCriteria& criteria, LineLayout& lines);
void buildDisplayQualityCriteria(StandardCriteria& criteria, LineLayout& lines);
void buildJapanColor54Criteria(StandardCriteria& criteria, LineLayout& lines);
void buildJapanColorCriteria(const JapanColorWedgeSections& sections, StandardCriteria& criteria, LineLayout& lines);

// Re-tunes a Japan Color set for the formula: the proof-wedge lines when
// proofWedge holds, the strip set's average otherwise. Statistics the set
// does not hold are skipped.
void applyJapanColorTolerances(StandardCriteria& criteria, bool proofWedge, int deltaEType);

} // namespace QualityStandards
