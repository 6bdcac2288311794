/*
 * Supplies the names of calibration standards from two tables that share the same keys, and a
 * separate table of library codes. The tables are filled once and only read afterwards.
 */
#include "CalibrationStandardNames.h"

#include <QObject>

// Made on the first call and never deleted, so the pointer stays valid until the process ends.
CalibrationStandardNames* CalibrationStandardNames::instance()
{
    static CalibrationStandardNames* names = new CalibrationStandardNames();
    return names;
}

// The texts are translated here, once, so a translator has to be installed before the first
// instance() call; a later language change does not reach them.
CalibrationStandardNames::CalibrationStandardNames()
{
    m_longNames = {{0, QObject::tr("Unknown")},
                   {1, QObject::tr("KOVA - Quorvane")},
                   {2, QObject::tr("PELD - Velmont")},
                   {3, QObject::tr("VORQ - Quorvane Legacy")},
                   {4, QObject::tr("NIST - NIST")},
                   {5, QObject::tr("Reference - External standard")}};
    m_shortNames = {{0, QObject::tr("unknown")}, {1, QObject::tr("KOVA")}, {2, QObject::tr("PELD")},
                    {3, QObject::tr("VORQ")},    {4, QObject::tr("NIST")}, {5, QObject::tr("Reference")}};
}

QMap<int, QString> CalibrationStandardNames::names(int style) const
{
    switch (style) {
    case LongNames:
        return m_longNames;
    case ShortNames:
    case ShortNamesToo:
        return m_shortNames;
    default:
        return {};
    }
}

// An entry already present under the standard is overwritten; for an unlisted standard, names
// stays as it was.
bool CalibrationStandardNames::addLongName(int standard, QMap<int, QString>& names) const
{
    const auto found = m_longNames.constFind(standard);
    if (found == m_longNames.constEnd())
        return false;
    names.insert(standard, found.value());
    return true;
}

const QMap<int, int>& calibrationStandardCodes()
{
    static const QMap<int, int> codes{{0, -1}, {1, 2}, {2, 1}, {3, 0}, {4, -1}, {5, -1}};
    return codes;
}
