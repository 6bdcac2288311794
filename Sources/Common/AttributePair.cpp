/*
 * Turns one name=value text into two fields and reports malformed text by log and return value.
 */
#include "AttributePair.h"

#include "Logger.h"

#include <QStringList>

bool AttributePair::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('='));
    // "a=" passes with an empty value, since split() keeps empty parts; "a=b=c" gives three parts
    // and is refused.
    if (parts.size() != 2) {
        Logger::mainLog()->error(QStringLiteral("Sources/Common/AttributePair.cpp:38"),
                                 QStringLiteral("Error parsing attribute '%1'.").arg(text));
        return false;
    }
    name = parts[0];
    value = parts[1];
    return true;
}
