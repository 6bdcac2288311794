#include "AmbientMonitorIntervalNames.h"

#include <QObject>

const QMap<int, QString>& ambientMonitorIntervalNames()
{
    // Made after start-up has installed the translations.
    static const QMap<int, QString> names{
        {2, QObject::tr("10 minutes")}, {3, QObject::tr("30 minutes")}, {4, QObject::tr("60 minutes")}};
    return names;
}
