#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

// Typed reads of a settings key. A missing key, or a value that is not of the
// key's type (a text where a number belongs, "maybe" for a switch), reads as
// the default instead of a converted guess.
namespace SettingValue {

QString readText(const QSettings& settings, const QString& key, const QString& fallback = QString());
QStringList readTextList(const QSettings& settings, const QString& key, const QStringList& fallback = {});
int readInt(const QSettings& settings, const QString& key, int fallback);
double readDouble(const QSettings& settings, const QString& key, double fallback);
bool readBool(const QSettings& settings, const QString& key, bool fallback);

}
