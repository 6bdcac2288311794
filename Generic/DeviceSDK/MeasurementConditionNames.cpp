/*
 * Fills the translated name tables one kind at a time and keeps them in one shared object, so a
 * kind's texts stay in the language that was in force at its first request. codeForName() searches
 * the same tables, so the text it is given has to match that translation exactly.
 */
#include "MeasurementConditionNames.h"

#include <QObject>

namespace {

QMap<int, QString> tableOf(int kind)
{
    switch (kind) {
    case MeasurementConditionNames::Labels:
        return {{-1, QObject::tr("?")},
                {0, QObject::tr("M0 (UV Included)")},
                {1, QObject::tr("M1 (D50)")},
                {2, QObject::tr("M2 (UV Excluded)")},
                {3, QObject::tr("Custom")},
                {4, QObject::tr("Ambient Measurements")},
                {5, QObject::tr("Emissive Measurements")}};
    case MeasurementConditionNames::ShortCodes:
        return {{-1, QObject::tr("?")}, {0, QObject::tr("M0")},  {1, QObject::tr("M1")}, {2, QObject::tr("M2")},
                {3, QObject::tr("Cus")}, {4, QObject::tr("Amb")}, {5, QObject::tr("Esv")}};
    // Conditions 4 and 5 have no bracketed name, so iterating this kind gives five entries where
    // the other two give seven.
    case MeasurementConditionNames::Bracketed:
        return {{-1, QObject::tr("Unknown")},
                {0, QObject::tr("UV included [M0]")},
                {1, QObject::tr("[M1]")},
                {2, QObject::tr("UV excluded [M2]")},
                {3, QObject::tr("Custom")}};
    default:
        return {};
    }
}

}

MeasurementConditionNames* MeasurementConditionNames::instance()
{
    static MeasurementConditionNames* names = new MeasurementConditionNames();
    return names;
}

const QMap<int, QString>& MeasurementConditionNames::names(int kind)
{
    auto table = m_tables.find(kind);
    if (table == m_tables.end())
        table = m_tables.insert(kind, tableOf(kind));
    return table.value();
}

int MeasurementConditionNames::codeForName(const QString& name, int kind)
{
    const QMap<int, QString>& table = names(kind);
    // The keys run in ascending order, so if two translations were equal the lower condition would
    // win.
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        if (entry.value() == name)
            return entry.key();
    }
    return -1;
}

const QList<int>& MeasurementConditionNames::conditions() const
{
    static const QList<int> list = {0, 1, 2, 4, 5};
    return list;
}

const QMap<int, int>& MeasurementConditionNames::engineIlluminations()
{
    // Conditions 3, 4 and 5 have no entry. QMap::value() would answer 0 for them, the same as for
    // M0, so a caller has to test with contains() or pass its own default.
    if (m_engineIlluminations.isEmpty())
        m_engineIlluminations = {{0, 0}, {1, 1}, {2, 2}};
    return m_engineIlluminations;
}
