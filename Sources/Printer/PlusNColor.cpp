/*
 * Reads one ink from its text record; a number that cannot be parsed becomes 0 and does not reject
 * the record.
 */
#include "PlusNColor.h"

#include <QStringList>

namespace {
const int textPartCount = 9;

// A negative curve becomes 2 and one above 3 becomes 3: -1 gives 2, 7 gives 3.
int clampInkCurve(int curve)
{
    if (curve < 0)
        return 2;
    return curve > 3 ? 3 : curve;
}
}

PlusNColor PlusNColor::fromText(const QString& text)
{
    PlusNColor color;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != textPartCount)
        return color;
    color.name = parts.at(0);
    color.L = parts.at(1).toDouble();
    color.a = parts.at(2).toDouble();
    color.b = parts.at(3).toDouble();
    color.intelligentInk = parts.at(4).toInt() != 0;
    color.inkCurve = clampInkCurve(parts.at(5).toInt());
    color.neutralAmount = parts.at(6).toDouble();
    color.hueLikeness = parts.at(7).toDouble();
    color.channel = parts.at(8).toInt();
    return color;
}
