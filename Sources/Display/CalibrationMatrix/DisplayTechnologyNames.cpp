/*
 * Turns correction-set numbers into translated technology names, and set names into those numbers.
 * Both functions share one numbering from 1 to 25, so a change to one has to be matched in the
 * other.
 */
#include "DisplayTechnologyNames.h"

#include "OptionTable.h"

#include <QObject>

QMap<int, QString> displayTechnologyNames()
{
    static QMap<int, QString> cache;
    return OptionTable::firstUse(cache, [](QMap<int, QString>& table) {
        // Number 20 has no closing parenthesis: the text is also its translation key.
        const char* const names[] = {
            QT_TRANSLATE_NOOP("QObject", "Custom"),
            QT_TRANSLATE_NOOP("QObject", "CRT"),
            QT_TRANSLATE_NOOP("QObject", "CCFL"),
            QT_TRANSLATE_NOOP("QObject", "CCFL Type2"),
            QT_TRANSLATE_NOOP("QObject", "CCFL Type3"),
            QT_TRANSLATE_NOOP("QObject", "Wide Gamut CCFL"),
            QT_TRANSLATE_NOOP("QObject", "Wide Gamut CCFL Type2"),
            QT_TRANSLATE_NOOP("QObject", "Wide Gamut CCFL Type3"),
            QT_TRANSLATE_NOOP("QObject", "White LED"),
            QT_TRANSLATE_NOOP("QObject", "White LED Type2"),
            QT_TRANSLATE_NOOP("QObject", "White LED Type3"),
            QT_TRANSLATE_NOOP("QObject", "RGB LED"),
            QT_TRANSLATE_NOOP("QObject", "RGB LED Type2"),
            QT_TRANSLATE_NOOP("QObject", "RGB LED Type3"),
            QT_TRANSLATE_NOOP("QObject", "OLED"),
            QT_TRANSLATE_NOOP("QObject", "AMOLED"),
            QT_TRANSLATE_NOOP("QObject", "Plasma"),
            QT_TRANSLATE_NOOP("QObject", "GB-LED"),
            QT_TRANSLATE_NOOP("QObject", "Projector (RGB Filter Wheel)"),
            QT_TRANSLATE_NOOP("QObject", "Projector (RGBW Filter Wheel"),
            QT_TRANSLATE_NOOP("QObject", "Projector (RGBCMY Filter Wheel)"),
            QT_TRANSLATE_NOOP("QObject", "Projector"),
            QT_TRANSLATE_NOOP("QObject", "Generic"),
            QT_TRANSLATE_NOOP("QObject", "PFS Phosphor"),
            QT_TRANSLATE_NOOP("QObject", "Custom"),
        };
        // The position in the array is the number: "Custom" gets 1, "White LED" as the ninth text
        // gets 9. A text added in the middle would shift all later numbers. The macro above only
        // marks the texts for translation; tr() here does the lookup.
        int number = 1;
        for (const char* name : names)
            table.insert(number++, QObject::tr(name));
    });
}

int cmfIndexFromName(const QString& name)
{
    const bool genericCmf = name == QLatin1String("__Generic CMF__");
    for (int number = 1; number <= 23; ++number) {
        // Number 23 belongs to "__Generic CMF__", so "Generic Type 23" moves up to 24. The match
        // is exact: "Generic Type 09" falls through to 0.
        if (name == QStringLiteral("Generic Type %1").arg(number))
            return number <= 22 ? number : 24;
    }
    if (name == QLatin1String("JTF3928"))
        return 25;
    return genericCmf ? 23 : 0;
}
