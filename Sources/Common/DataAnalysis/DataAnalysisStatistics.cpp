/*
 * Turns the difference columns of a measurement detail table into the value texts, tolerance texts
 * and pass marks of a quality standard, and marks the rows with the highest differences.
 * computeLines walks a layout of line numbers and calls computeStatistic, which narrows the table
 * through the filters of the standard's Tolerance object, stores the measured value in that object
 * and returns its text. The tolerance text and the mark are then taken from the same object, so
 * the computation has to come first. The threshold filters are shared state as well: they keep the
 * threshold of their last use, and refilterAll opens them again before rows are ranked.
 */
#include "DataAnalysisStatistics.h"

#include "DataAnalysisFilters.h"
#include "DeltaEDataMappers.h"
#include "DetailDataMapper.h"
#include "DetailTableRoles.h"
#include "Logger.h"
#include "MeasurementDetailModel.h"
#include "StandardCriteria.h"

#include <QColor>
#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace DataAnalysisStatistics {
namespace Detail {

constexpr int DeltaEColumn = 2;
constexpr int DeltaHColumn = 3;

// The context is fixed because these are free functions without a tr of their own. The text is the
// lookup key, so rewording a literal here also needs its entry under DataAnalysisView changed.
QString tr(const char* text)
{
    return QCoreApplication::translate("DataAnalysisView", text);
}

// Replaces every full stop in the text, so it suits number text alone and not names or sentences.
QString withLocalePoint(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// Null both for missing criteria and for a statistic the standard lacks; callers test for it. The
// criteria are const but the tolerance is not, which lets computeStatistic restack its filters and
// store its result.
Tolerance* toleranceOf(const StandardCriteria* criteria, int statistic)
{
    return criteria ? criteria->tolerances.value(statistic, nullptr) : nullptr;
}

double meanOf(QAbstractItemModel* model, int column, int* count)
{
    MeanDataMapper mean(false, 1);
    return mean.calculate(model, column, count);
}

// Takes two passes over the column: the deviation mapper needs the mean set before it calculates.
// The row count is not wanted from either pass, hence the null pointers.
double deviationOf(QAbstractItemModel* model, int column)
{
    StandardDeviationDataMapper deviation(false, 1);
    deviation.mean = meanOf(model, column, nullptr);
    return deviation.calculate(model, column, nullptr);
}

// The value in the sorted row, 0 when the row does not exist.
double sortedValue(QAbstractItemModel* model, int row)
{
    if (row < 0 || row >= model->rowCount())
        return 0.0;
    return model->index(row, DeltaEColumn).data(Qt::DisplayRole).toDouble();
}

// Every row with a non-negative difference, sorted ascending by the
// differences the table gives now. A sort by the column already sorted by
// keeps the order it made before (the values may have changed since), and a
// filter given a new table while it let no row through has lost its sort
// column: the order is given up first, then made again.
void refilterAll(ThresholdProxyModel* proxy)
{
    proxy->threshold = 0.0;
    proxy->acceptAbove = true;
    proxy->invalidateFilter();
    proxy->sort(-1);
    proxy->sort(DeltaEColumn, Qt::AscendingOrder);
}

// Does nothing when no mapper exists, so callers need not ask for the mode first.
void tellJapanColorMapper(int statistic)
{
    if (JapanColorDataMapper* mapper = JapanColorDataMapper::instance())
        mapper->reset(statistic);
}

} // namespace Detail

using namespace Detail;

QString formatValue(double value)
{
    return withLocalePoint(QStringLiteral("%1").arg(value, -12, 'f', 2, QLatin1Char(' ')));
}

QString formatValueWithCount(int count, double value)
{
    // The general format is used just to measure the whole part. For 4.5 it gives "4.5", a whole
    // part of 1 and a width of -12 (negative means left-aligned); for 12.5 the width is -11, one
    // space less for one more digit.
    const QString general = QString::number(value, 'g', 6);
    const int point = general.indexOf(QLatin1Char('.'));
    const int wholeLength = point < 0 ? general.size() : point;
    const QString padded = QStringLiteral("%1").arg(value, wholeLength - 13, 'f', 2, QLatin1Char(' '));
    return withLocalePoint(QStringLiteral("%1 (%2)").arg(padded).arg(count));
}

double maxColumnValue(const QAbstractItemModel* model, int column, int& count)
{
    count = 0;
    double largest = 0.0;
    const int rows = model ? model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const double v = model->index(row, column).data(Qt::DisplayRole).toDouble();
        // Excluded rows carry an exact marker value, so they are left out of both the maximum and
        // the count: 1.2, marker, 3.4 gives 3.4 with a count of 2.
        if (v == DetailDataMapper::ExcludedRow)
            continue;
        ++count;
        if (v > largest)
            largest = v;
    }
    return largest;
}

QString computeStatistic(const Setting& setting, int statistic, QAbstractItemModel* model)
{
    Tolerance* tolerance = toleranceOf(setting.criteria, statistic);
    if (!tolerance)
        return QStringLiteral("-");

    tolerance->setSourceModel(model);
    QAbstractItemModel* filtered = tolerance->filteredModel();
    // The mapper is told the statistic and its rows before any value is read below, and is set
    // back to NoStatistic once the value is stored.
    if (setting.japanColorMode) {
        if (JapanColorDataMapper* mapper = JapanColorDataMapper::instance()) {
            mapper->reset(statistic);
            mapper->setSelection(filtered, setting.deltaEType);
        }
    }

    double value = 0.0;
    int count = 0;
    switch (statistic) {
    case LowerPartAverage:
    case UpperPartAverage:
    case LowerPartDeviation:
    case UpperPartDeviation: {
        auto* part = qobject_cast<ThresholdProxyModel*>(filtered);
        if (!part) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("%1: internal error.").arg(statistic));
            return QStringLiteral("-");
        }
        // An earlier run may have left its own threshold in this filter; without opening it, the
        // row count and the split would come from a subset.
        refilterAll(part);
        const int rows = part->rowCount();
        // Rounds nine tenths of the rows to the nearest whole number. With 20 rows the split is
        // 18; the averages step back to row 17, while the deviations keep row 18.
        int split = static_cast<int>(rows * 0.9 + 0.5);
        if (statistic == LowerPartAverage || statistic == UpperPartAverage)
            split -= 1;
        // The split value has to be read while the filter still lets the full sorted list through,
        // before acceptAbove changes and the filter is run again. With no rows it is 0.
        part->threshold = sortedValue(part, split);
        part->acceptAbove = (statistic == UpperPartAverage || statistic == UpperPartDeviation);
        part->invalidateFilter();
        if (statistic == LowerPartAverage || statistic == UpperPartAverage) {
            value = meanOf(part, DeltaEColumn, &count);
        } else {
            value = deviationOf(part, DeltaEColumn);
            count = part->rowCount();
        }
        break;
    }
    case Position95:
    case Position90: {
        ThresholdProxyModel* extra = nullptr;
        if (statistic == Position95) {
            // The ranking needs a threshold filter at the end of the chain. Position95 appends a
            // temporary one and restacks, whereas Position90 relies on the standard's own last
            // filter being of that type.
            extra = new ThresholdProxyModel;
            tolerance->filters.append(extra);
            tolerance->setSourceModel(model);
        }
        auto* ranked = qobject_cast<ThresholdProxyModel*>(tolerance->filteredModel());
        if (!ranked) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("%1: internal error.").arg(statistic));
            return QStringLiteral("-");
        }
        refilterAll(ranked);
        const double fraction = statistic == Position95 ? 0.95 : 0.9;
        // The zero-based row of the percentile: 20 rows give 20 * 0.95 + 0.5 - 1.0 = 18.5, so row
        // 18, the 19th smallest value; for 0.9 it is row 17. An empty list gives -0.5, which the
        // cast cuts to 0, and sortedValue then returns 0.
        const int position = static_cast<int>(ranked->rowCount() * fraction + 0.5 - 1.0);
        value = sortedValue(ranked, position);
        // For the two positions the number in brackets is this row index, not a number of rows.
        count = position;
        if (extra) {
            // The list holds a plain pointer, so the filter leaves the list and the chain before
            // it is deleted.
            tolerance->filters.removeOne(extra);
            // Restack the chain so that it no longer ends at the removed filter.
            tolerance->setSourceModel(model);
            delete extra;
        }
        break;
    }
    case StandardDeviation:
        value = deviationOf(filtered, DeltaEColumn);
        count = filtered ? filtered->rowCount() : 0;
        break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 15:
        value = maxColumnValue(filtered, DeltaEColumn, count);
        break;
    case 19:
    case 20:
    case 21:
        value = maxColumnValue(filtered, DeltaHColumn, count);
        break;
    case 16:
    case 17:
    case 18:
        value = meanOf(filtered, DeltaHColumn, &count);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
        value = meanOf(filtered, DeltaEColumn, &count);
        break;
    default:
        // The standard has a tolerance for this number but there is no computation for it; its
        // measured value stays as it was.
        tellJapanColorMapper(NoStatistic);
        return QStringLiteral("-");
    }

    tolerance->measuredValue = value;
    tellJapanColorMapper(NoStatistic);
    return formatValueWithCount(count, value);
}

// A tolerance of 0 is not checked, as the written report has it: the line
// shows "-" for its tolerance and mark and passes.
static bool judged(const Tolerance* tolerance)
{
    return tolerance && tolerance->hasValues && tolerance->tolerance != 0.0;
}

QString toleranceText(const Setting& setting, int statistic)
{
    const Tolerance* tolerance = toleranceOf(setting.criteria, statistic);
    if (!tolerance)
        return tr("-error-");
    if (!judged(tolerance))
        return QStringLiteral("-");
    const QString bound = QString::number(tolerance->tolerance, 'g', 6);
    if (!setting.japanColorMode)
        return withLocalePoint(bound);
    return withLocalePoint(QStringLiteral("%1 (< %2)").arg(bound).arg(QString::number(tolerance->limit, 'g', 6)));
}

PassMark passMark(const StandardCriteria* criteria, int statistic)
{
    const Tolerance* tolerance = toleranceOf(criteria, statistic);
    if (!judged(tolerance))
        return PassMark::None;
    return tolerance->passes() ? PassMark::Passed : PassMark::Failed;
}

bool linePasses(const StandardCriteria* criteria, int statistic)
{
    return passMark(criteria, statistic) != PassMark::Failed;
}

StatisticsResult computeLines(const Setting& setting, const QMap<int, int>& layout, QAbstractItemModel* model)
{
    StatisticsResult result;
    // Fills one line whether or not its statistic exists. For a partner line with statistic 0 and
    // no such tolerance, the name is "<undefined>", the value "-" and the tolerance text
    // "-error-", and the line does not fail the result.
    const auto fill = [&](int line) {
        const int statistic = layout.value(line, 0);
        LineResult& out = result.lines[line];
        out.shown = true;
        const Tolerance* tolerance = toleranceOf(setting.criteria, statistic);
        out.name = tolerance ? tolerance->name : QStringLiteral("<undefined>");
        out.value = computeStatistic(setting, statistic, model);
        // These lines show a value alone: they stay untested and cannot change allPassed.
        if (line >= 8 && line <= 10)
            return;
        out.tested = true;
        out.toleranceText = toleranceText(setting, statistic);
        out.mark = passMark(setting.criteria, statistic);
        // Once false, the result stays false; later lines are still computed and shown.
        if (result.allPassed)
            result.allPassed = linePasses(setting.criteria, statistic);
    };

    static const int order[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17};
    for (int line : order) {
        const int statistic = layout.value(line, 0);
        // Partners are filled with the line that owns their row.
        if (line == 6 || line == 10 || line == 17)
            continue;
        bool shown = statistic != 0;
        if (line == 11 && setting.japanColorProofMode)
            shown = shown && setting.deltaEType == 6;
        if (line == 15 && setting.japanColorProofMode) {
            result.maxDeltaHPanelChanged = true;
            result.maxDeltaHPanelVisible = statistic != 0 && setting.deltaEType == 6;
        }
        if (!shown) {
            result.lines[line].shown = false;
            // A hidden owner hides its partner too, even if the layout gives the partner a
            // statistic.
            const int partner = line == 5 ? 6 : line == 9 ? 10 : line == 15 ? 17 : 0;
            if (partner)
                result.lines[partner].shown = false;
            continue;
        }
        fill(line);
        if (line == 5) {
            fill(6);
        } else if (line == 9) {
            fill(10);
        } else if (line == 15) {
            result.averageDeltaHHeading = (setting.deltaEType == 7 ? tr("Average %1Ch results") : tr("Average %1H results"))
                                              .arg(QStringLiteral("\u2206"));
            fill(17);
        }
    }
    return result;
}

// highlightHighestDeltaE sets marks but does not remove old ones, so this has to run before a new
// marking. Rows without an annotation are passed over.
void clearAnnotations(QAbstractItemModel* model)
{
    const int rows = model ? model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (auto* annotation = model->index(row, 0).data(DetailTable::AnnotationRole).value<AnnotationData*>())
            annotation->marked = false;
    }
}

Highlight highlightHighestDeltaE(ThresholdProxyModel& proxy, QAbstractItemModel* model)
{
    proxy.setSourceModel(model);
    refilterAll(&proxy);
    const int rows = proxy.rowCount();
    // With 20 rows the split is row 18, so rows 18 and 19 are the top tenth. The proxy is left
    // narrowed to the rows at or above the split value.
    const int split = static_cast<int>(rows * 0.9 + 0.5);
    proxy.threshold = sortedValue(&proxy, split);
    proxy.acceptAbove = true;
    proxy.invalidateFilter();
    const int marked = proxy.rowCount();

    // The order is ascending, so the last remaining row has the largest difference. With no rows
    // the index is invalid, which is logged, and nothing gets marked.
    const QModelIndex last = proxy.index(marked - 1, 0);
    AnnotationData* largest = nullptr;
    if (last.isValid())
        largest = last.data(DetailTable::AnnotationRole).value<AnnotationData*>();
    else
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Model index not valid for row %1.").arg(marked));

    // Rows equal to the split value also pass the filter. If rows 17 and 18 of 20 are equal, at
    // least 3 rows remain where 20 - 18 = 2 are expected. The test comes before any annotation is
    // touched, so existing marks stay as they are.
    if (rows - split < marked)
        return Highlight::TiesAtSplit;

    for (int row = 0; row < marked - 1; ++row) {
        if (auto* annotation = proxy.index(row, 0).data(DetailTable::AnnotationRole).value<AnnotationData*>()) {
            annotation->marked = true;
            annotation->color = Qt::yellow;
        }
    }
    if (largest) {
        largest->marked = true;
        largest->color = Qt::red;
    }
    return Highlight::Marked;
}

QString tiesWarningText()
{
    return tr("The highest 10% of DeltaE values\nselected more than 10% of the data set measurements.\n\n"
              "DeltaE highlighting is therefore disabled for this analysis.\n\n"
              "This can occur if the datasets contain multiple measurements\n"
              "with the same DeltaE value (e.g., if all DeltaE values equal 0.00).");
}

} // namespace DataAnalysisStatistics
