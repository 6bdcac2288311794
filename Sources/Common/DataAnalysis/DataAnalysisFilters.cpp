/*
 * Decides, row by row, which rows of the measurement table pass each proxy filter. Two filters
 * work without the patch: one reads the colour difference cell, the other the row's position. The
 * others fetch the patch's target through cmykTarget(), drop the row unless it has four
 * coordinates, and then judge the colour by a text key or by numeric limits. A key is built by the
 * same function when a colour is stored and when it is looked up, so a change of scale or format
 * has to reach both sides.
 */
#include "DataAnalysisFilters.h"

#include "ColorValue.h"
#include "DetailTableRoles.h"
#include "Logger.h"

#include <QDebug>

#include <cmath>

namespace DataAnalysisFiltersDetail {

// The four target coordinates of the row's patch in column 0; false when the
// patch has no target (logged under the filter's name) or another count.
bool cmykTarget(const QAbstractItemModel* source, int row, const QModelIndex& parent, const char* filterName,
                QVector<double>& out)
{
    const QModelIndex index = source->index(row, 0, parent);
    const Quvx::Patch patch = index.data(DetailTable::PatchRole).value<Quvx::Patch>();
    Quvx::ColorValue* target = nullptr;
    if (!patch.targetColor(target) || !target) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("%1::filterAcceptsRow(): Error getting target color (sourceRow=%2).")
                                     .arg(QLatin1String(filterName))
                                     .arg(row));
        return false;
    }
    out = target->coordinates();
    // A target with another number of coordinates fails without a log entry and still leaves its
    // values in out, so callers use out only after true.
    return out.size() == 4;
}

qint64 truncatedTimes(double value, double factor)
{
    // Cuts towards zero and does not round: 39.999 times 100 is 3999.9 and becomes 3999.
    return static_cast<qint64>(std::trunc(value * factor));
}

} // namespace DataAnalysisFiltersDetail

bool ThresholdProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, DetailTable::DeltaEColumn, sourceParent);
    bool ok = false;
    // A cell without a number counts as 0.0. With a threshold of 3 such a row is dropped when
    // acceptAbove is true and kept when it is false.
    double value = index.data(Qt::DisplayRole).toDouble(&ok);
    if (!ok)
        value = 0.0;
    if (std::isnan(value))
        return false;
    return acceptAbove ? value >= threshold : value < threshold;
}

TargetSetProxyModel::TargetSetProxyModel(int colorSpace)
    : colorSpace(colorSpace)
    , coordinateCount(Quvx::ColorValue::colorSpaceCoordinateCount(static_cast<QuvColorSpace>(colorSpace)))
{
}

QString TargetSetProxyModel::targetKey(const std::vector<double>& coordinates)
{
    // Each number ends with a blank, which keeps neighbours apart: 1 and 23 give "100 2300 ".
    QString key;
    for (double v : coordinates)
        key += QStringLiteral("%1 ").arg(DataAnalysisFiltersDetail::truncatedTimes(v, 100.0));
    return key;
}

bool TargetSetProxyModel::addColorValue(const std::vector<double>& coordinates)
{
    // The map serves as a set, so a repeated colour leaves one entry. A list without exactly four
    // coordinates is stored too but matches no row, since looked-up keys have four fields.
    targetKeys.insert(targetKey(coordinates), true);
    return true;
}

bool TargetSetProxyModel::addColorValue(double c, double m, double y, double k)
{
    if (coordinateCount != 4) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("TargetSetProxyModel::addColorValue(): Colorspace %1 does not use four coordinates.")
                .arg(colorSpace));
        return false;
    }
    return addColorValue(std::vector<double>{c, m, y, k});
}

bool TargetSetProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    QVector<double> target;
    if (!DataAnalysisFiltersDetail::cmykTarget(sourceModel(), sourceRow, sourceParent, "Iso12642ProxyModel", target))
        return false;
    return targetKeys.contains(targetKey(std::vector<double>(target.begin(), target.end())));
}

IndexMaskProxyModel::IndexMaskProxyModel(const QSet<int>& mask)
    : mask(mask)
{
}

bool IndexMaskProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // The mask counts from 1: the entry 1 keeps source row 0.
    return mask.isEmpty() || mask.contains(sourceRow + 1);
}

bool GraysProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    QVector<double> target;
    if (!DataAnalysisFiltersDetail::cmykTarget(sourceModel(), sourceRow, sourceParent, "GraysProxyModel", target))
        return false;
    const qint64 c = DataAnalysisFiltersDetail::truncatedTimes(target[0], 1000.0);
    const qint64 m = DataAnalysisFiltersDetail::truncatedTimes(target[1], 1000.0);
    const qint64 y = DataAnalysisFiltersDetail::truncatedTimes(target[2], 1000.0);
    const qint64 k = DataAnalysisFiltersDetail::truncatedTimes(target[3], 1000.0);
    // Equality covers all four inks, so 100 100 100 100 passes here. The next test works in
    // thousandths: 0 0 0 50 passes, 0 0 0 100 gives 100000 and fails.
    if (c == m && m == y && y == k)
        return true;
    return c == 0 && m == 0 && y == 0 && k < 100000;
}

bool ColoredGraysProxyModel::isColoredGray(const QVector<double>& cmyk)
{
    if (cmyk.size() != 4)
        return false;
    const double c = cmyk[0];
    const double m = cmyk[1];
    const double y = cmyk[2];
    const double k = cmyk[3];
    // For 50 40 40 the cyan limit is 1.5 * 40 + 0.05 = 60.05, so it passes; 70 40 40 does not. The
    // 0.05 keeps a cyan of exactly one and a half times magenta inside.
    return k < 0.5 && std::abs(m - y) < 0.5 && m > 0.0 && c > m && c <= 1.5 * m + 0.05 && c < 99.5;
}

bool ColoredGraysProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    QVector<double> target;
    if (!DataAnalysisFiltersDetail::cmykTarget(sourceModel(), sourceRow, sourceParent, "ColoredGraysProxyModel", target))
        return false;
    return isColoredGray(target);
}

QString AllPatchProxyModel::patchSetKey(const QVector<double>& cmyk)
{
    // value() yields 0 for a missing coordinate. A solid cyan gives "c10000m0y0k0".
    return QStringLiteral("c%1m%2y%3k%4")
        .arg(DataAnalysisFiltersDetail::truncatedTimes(cmyk.value(0), 100.0))
        .arg(DataAnalysisFiltersDetail::truncatedTimes(cmyk.value(1), 100.0))
        .arg(DataAnalysisFiltersDetail::truncatedTimes(cmyk.value(2), 100.0))
        .arg(DataAnalysisFiltersDetail::truncatedTimes(cmyk.value(3), 100.0));
}

bool AllPatchProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    QVector<double> target;
    if (!DataAnalysisFiltersDetail::cmykTarget(sourceModel(), sourceRow, sourceParent, "Iso12642ProxyModel", target))
        return false;
    // The lookup only decides about the trace; the row is accepted either way.
    if (!patchSetKeys.contains(patchSetKey(target)))
        qDebug().noquote() << "not in patch set" << sourceRow << target[0] << target[1] << target[2] << target[3];
    return true;
}
