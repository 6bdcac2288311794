#pragma once

#include <QMap>
#include <QString>

class QAbstractItemModel;
class StandardCriteria;
class ThresholdProxyModel;

// The statistics of a quality standard over the measurement detail table
// (column 2 the colour difference of the current formula, column 3 its hue
// difference): each line's value, tolerance text and outcome, and the
// marking of the patches with the highest colour differences. The data
// analysis page shows what these compute.
namespace DataAnalysisStatistics {

// Statistic numbers with a computation of their own.
constexpr int LowerPartAverage = 6;
constexpr int UpperPartAverage = 7;
constexpr int Position95 = 13;
constexpr int Position90 = 14;
constexpr int StandardDeviation = 22;
constexpr int LowerPartDeviation = 23;
constexpr int UpperPartDeviation = 24;
// Told to the Japan Color mapper once a statistic is done.
constexpr int NoStatistic = 99;

// How the current standard is judged.
struct Setting
{
    StandardCriteria* criteria = nullptr;
    // A printer QA run against a Japan Color strip or proof wedge.
    bool japanColorMode = false;
    // A printer QA run against a Japan Color proof wedge.
    bool japanColorProofMode = false;
    int deltaEType = 5;
};

// The value left-aligned in 12 characters with two decimals.
QString formatValue(double value);
// The value with two decimals, padded by the width of its whole part, then the count: "4.50        (8)".
QString formatValueWithCount(int count, double value);
// The largest value of the column other than the excluded-row marker (0 when
// none is larger); count receives the number of such values.
double maxColumnValue(const QAbstractItemModel* model, int column, int& count);

// Computes the statistic over the rows its tolerance's filters select from
// the model, stores it as the tolerance's measured value and returns the
// value text; "-" when the standard has no such statistic.
QString computeStatistic(const Setting& setting, int statistic, QAbstractItemModel* model);

// "-error-" for a statistic the standard lacks, "-" for one without values,
// otherwise the tolerance ("3") or, in Japan Color mode, with its limit ("3 (< 3.5)").
QString toleranceText(const Setting& setting, int statistic);

enum class PassMark { None, Passed, Failed };
// The icon of the statistic's test; None shows "-".
PassMark passMark(const StandardCriteria* criteria, int statistic);
// A statistic without a tolerance with values never fails.
bool linePasses(const StandardCriteria* criteria, int statistic);

// One row of the results panel.
struct LineResult
{
    // The line's own row (or the row of the line it belongs to) is shown.
    bool shown = false;
    QString name;
    QString value;
    // Empty for the lines without a tolerance (8 to 10).
    QString toleranceText;
    PassMark mark = PassMark::None;
    bool tested = false;
};

struct StatisticsResult
{
    // By line number; lines 1 to 15 and 17. A hidden line keeps only `shown`.
    QMap<int, LineResult> lines;
    bool allPassed = true;
    // The maximum hue difference panel of line 15: changed only in Japan Color proof mode.
    bool maxDeltaHPanelChanged = false;
    bool maxDeltaHPanelVisible = false;
    // The heading of line 17.
    QString averageDeltaHHeading;
};

// Computes every line of the layout (line number -> statistic number) in
// the panel's order and folds the tests into one result.
StatisticsResult computeLines(const Setting& setting, const QMap<int, int>& layout, QAbstractItemModel* model);

// Clears the marked flag of every row's annotation (column 0); colours stay.
void clearAnnotations(QAbstractItemModel* model);

enum class Highlight { Marked, TiesAtSplit };
// Marks the rows with the highest tenth of the colour differences, the
// largest red and the others yellow, through the proxy. When ties at the
// split value would mark more than a tenth, nothing is marked.
Highlight highlightHighestDeltaE(ThresholdProxyModel& proxy, QAbstractItemModel* model);

// The text of the warning shown instead of the marking of tied rows.
QString tiesWarningText();

} // namespace DataAnalysisStatistics
