#pragma once

#include <QString>
#include <QVector>

// Installs and activates ICC profiles on a display and loads video LUTs into
// it through the colour engine. A video LUT is 768 16-bit values: red, green
// and blue, 256 entries each. Display indexes are the engine's.
class DisplayProfileUtil
{
public:
    static constexpr int LutSize = 768;

    // Installs the built-in linear profile; a failure is logged.
    static bool setLinearLuts(int displayIndex);
    // Installs the profile, makes it the display's profile and loads its LUT.
    // An empty path does nothing and succeeds. A failure is described in
    // errorText (translated) and not logged. The linear profile is there for
    // measuring only: installing any other profile on the display removes
    // the copy of it that installing it left in the ICC folders.
    static bool installAndActivateProfile(const QString& profilePath, int displayIndex, QString& errorText);
    // The display goes back to having no profile of its own (it had none
    // before a run installed the linear profile); a failure is described in
    // errorText (translated) and not logged.
    static bool removeDisplayProfile(int displayIndex, QString& errorText);
    // Whether the profile is one installed for measuring only (the linear
    // profile, a profile of the program's temporary folder, or their copies).
    static bool isMeasuringProfile(const QString& profilePath);
    // Loads the LUT of a profile made by this program into the display.
    // Other makers' profiles, and files that cannot be opened, leave the
    // display alone and succeed.
    static bool loadLutsFromProfile(const QString& profilePath, int displayIndex);
    // The profile's LUT; on failure `lut` is left as it was.
    static bool extractLutData(const QString& profilePath, QVector<quint16>& lut);
    static bool extractDisplayLuts(const QString& profilePath, QVector<quint16>& lut);
    // The display's current LUT; empty when it cannot be read.
    static QVector<quint16> currentLuts(int displayIndex);
    // Refuses fewer than LutSize values without asking the engine.
    static bool setLuts(int displayIndex, const QVector<quint16>& lut);
};
