/*
 * Builds the translated names once, on the first call, so a later change of language does not
 * alter them.
 */
#include "AmbientMonitorModeNames.h"

#include <QCoreApplication>

const QMap<int, QString>& ambientMonitorModeNames()
{
    static const QMap<int, QString> names{
        {0, QCoreApplication::translate("AmbientMonitorModeNames", "Off")},
        {1, QCoreApplication::translate("AmbientMonitorModeNames", "On (automatic)")},
        {2, QCoreApplication::translate("AmbientMonitorModeNames", "On (user notify)")}};
    return names;
}
