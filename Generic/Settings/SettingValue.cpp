/*
 * Turns the loosely typed values that QSettings hands back into a text, list, number or switch.
 * Each reader fetches the QVariant once, looks at its stored type and returns the caller's
 * fallback when the conversion fails; nothing is written back.
 */
#include "SettingValue.h"

namespace SettingValue {

namespace {

bool isText(const QVariant& value)
{
    return value.userType() == QMetaType::QString || value.userType() == QMetaType::QByteArray;
}

}

QString readText(const QSettings& settings, const QString& key, const QString& fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    // An unquoted text with commas comes back from an ini file as a list.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.canConvert<QString>() ? value.toString() : fallback;
}

QStringList readTextList(const QSettings& settings, const QString& key, const QStringList& fallback)
{
    const QVariant value = settings.value(key);
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList();
    // QSettings writes a list of one entry to an ini file as a plain text, so it is wrapped again
    // here; an empty text gives a list with one empty entry.
    if (isText(value))
        return QStringList{value.toString()};
    return fallback;
}

int readInt(const QSettings& settings, const QString& key, int fallback)
{
    bool ok = false;
    const QVariant value = settings.value(key);
    // Ini numbers arrive as text: " 42 " gives 42, while "4.5" or an empty text leaves ok false.
    const int number = isText(value) ? value.toString().trimmed().toInt(&ok) : value.toInt(&ok);
    return ok ? number : fallback;
}

double readDouble(const QSettings& settings, const QString& key, double fallback)
{
    bool ok = false;
    const QVariant value = settings.value(key);
    const double number = isText(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    return ok ? number : fallback;
}

bool readBool(const QSettings& settings, const QString& key, bool fallback)
{
    const QVariant value = settings.value(key);
    if (value.userType() == QMetaType::Bool)
        return value.toBool();
    // A missing key becomes an empty text here and matches neither pair below.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

}
