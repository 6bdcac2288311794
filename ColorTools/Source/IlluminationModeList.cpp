/*
 * Turns a list of measurement conditions into display names, keeping list order and duplicates,
 * with a placeholder where the name table has no entry.
 */
#include "IlluminationModeList.h"

#include "MeasurementConditionNames.h"

#include <QObject>

namespace Quvx {

QString IlluminationModeList::toString(eIllumStringFormat format) const
{
    return toStringList(format).join(QLatin1Char('/'));
}

QStringList IlluminationModeList::toStringList(eIllumStringFormat format) const
{
    const QMap<int, QString>& names = MeasurementConditionNames::instance()->names(format);
    QStringList result;
    for (eIlluminationMode condition : *this)
        result << names.value(condition, QObject::tr("<error>"));
    return result;
}

}
