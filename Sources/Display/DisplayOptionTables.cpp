/*
 * Holds the code-to-name tables for patch-set size and gamma type, each handed to
 * OptionTable::firstUse with a static cache and a filler, and the range check for gamma codes.
 */
#include "DisplayOptionTables.h"

#include "OptionTable.h"

#include <QObject>

QMap<int, QString> patchSetSizeNames()
{
    static QMap<int, QString> cache;
    return OptionTable::firstUse(cache, [](QMap<int, QString>& table) {
        table.insert(0, QObject::tr("Small"));
        table.insert(1, QObject::tr("Medium"));
        table.insert(2, QObject::tr("Large"));
    });
}

QMap<int, QString> gammaTypeNames()
{
    static QMap<int, QString> cache;
    return OptionTable::firstUse(cache, [](QMap<int, QString>& table) {
        table.insert(0, QObject::tr("Standard (default)"));
        table.insert(1, QObject::tr("Custom"));
        table.insert(2, QObject::tr("sRGB"));
    });
}

int gammaTypeToEngine(int type)
{
    // The unsigned cast turns negatives into huge numbers, so one comparison checks both ends: 2
    // stays 2, while 3 and -5 give -1.
    return static_cast<unsigned int>(type) < 3u ? type : -1;
}

int gammaTypeFromEngine(int type)
{
    return gammaTypeToEngine(type);
}
