/*
 * Judges measured statistics against their bounds and links each line's filters into a chain over
 * the source table. Each Tolerance class has its own passes(): raw value against limit, rounded
 * value against tolerance, or value rounded to the limit's precision. Deleting the criteria
 * deletes the tolerances, which delete their filters.
 */
#include "StandardCriteria.h"

#include "Logger.h"

#include <QSortFilterProxyModel>

#include <cmath>

namespace StandardCriteriaDetail {

// x + 0.5 truncated toward zero: the nearest whole number, halves up.
double roundHalfUp(double x)
{
    return std::trunc(x + 0.5);
}

} // namespace StandardCriteriaDetail

Tolerance::Tolerance(const QString& name)
    : name(name)
{
}

Tolerance::Tolerance(const QString& name, double tolerance, double limit)
    : name(name)
    , tolerance(tolerance)
    , limit(limit)
    , hasValues(true)
{
}

Tolerance::~Tolerance()
{
    qDeleteAll(filters);
}

void Tolerance::setSourceModel(QAbstractItemModel* source)
{
    QAbstractItemModel* below = source;
    for (QSortFilterProxyModel* filter : filters) {
        filter->setSourceModel(below);
        below = filter;
    }
    chainEnd = below;
}

bool Tolerance::passes() const
{
    return limit >= measuredValue;
}

bool DeltaETolerance::passes() const
{
    if (std::isnan(measuredValue))
        return false;
    return tolerance >= StandardCriteriaDetail::roundHalfUp(measuredValue);
}

bool JapanDeltaETolerance::passes() const
{
    if (std::isnan(measuredValue) || std::isnan(limit))
        return false;
    // Limit 3.5 gives 35 against 30, so tenths count: 3.54 becomes 35 and passes. Limit 3.0 gives
    // 30 twice, so whole numbers count: 3.4 becomes 3 and passes.
    const double tenths = std::trunc(10.0 * limit);
    const double wholeTimesTen = std::trunc(limit) * 10.0;
    if (tenths == wholeTimesTen)
        return limit >= StandardCriteriaDetail::roundHalfUp(measuredValue);
    return StandardCriteriaDetail::roundHalfUp(10.0 * measuredValue) <= tenths;
}

StandardCriteria::~StandardCriteria()
{
    qDeleteAll(tolerances);
}

// DeltaETolerance::passes() reads this value; the other two judge by the limit.
void StandardCriteria::setTolerance(int statistic, double value)
{
    const auto it = tolerances.find(statistic);
    if (it == tolerances.end()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("StandardCriteria::setTolerance(): unknown tolerance %1.").arg(statistic));
        return;
    }
    it.value()->tolerance = value;
}
