#pragma once

#include <QList>
#include <QMap>
#include <QString>

// Names of the measurement conditions (-1 not set, 0 M0, 1 M1, 2 M2,
// 3 custom, 4 ambient, 5 emissive) in three kinds: 1 labels, 2 short codes,
// 3 bracketed names. Each kind is filled, translated, at its first request.
class MeasurementConditionNames
{
public:
    enum Kind { Labels = 1, ShortCodes = 2, Bracketed = 3 };

    // The shared instance, made by the first caller and never freed.
    static MeasurementConditionNames* instance();

    // Condition to name; an empty map for any other kind.
    const QMap<int, QString>& names(int kind);
    // The condition whose name of that kind is the text; -1 for none.
    int codeForName(const QString& name, int kind);
    // The selectable conditions: M0, M1, M2, ambient, emissive.
    const QList<int>& conditions() const;
    // Condition to the colour engine's measurement illumination (0, 1, 2).
    const QMap<int, int>& engineIlluminations();
    // The same table, under the name the CxF3 documents use.
    const QMap<int, int>& illuminationTable() { return engineIlluminations(); }

private:
    MeasurementConditionNames() = default;

    QMap<int, QMap<int, QString>> m_tables;
    QMap<int, int> m_engineIlluminations;
};
