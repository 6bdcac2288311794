#pragma once

#include <QJsonObject>
#include <QString>

namespace QuartzelDisplay {

struct XOutput;

// The path of the profile last installed on each display, kept in
// $XDG_CONFIG_HOME/quartzel/display-profiles.json. Displays are told apart by
// their EDID, else by their output name.
class DisplayProfileRecords
{
public:
    static QString displayKey(const XOutput& output);
    static QString installedPath(const QString& displayKey);
    static bool setInstalledPath(const QString& displayKey, const QString& profilePath);
    static QString filePath();

private:
    static QJsonObject load();
};

}
