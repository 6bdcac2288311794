#pragma once

#include "Cncs_MarendoIF.h"

#include <QObject>
#include <QString>

// Keeps the settings and video LUTs of a Marendo monitor around a display
// calibration: the settings from before it and those from after it, saved
// and restored through the vendor interface. The monitor is the one at the
// top-left corner of the main screen. A display that is no Marendo monitor
// passes through: saving and restoring only log and succeed.
class MarendoUtil : public QObject
{
    Q_OBJECT
public:
    // The instance, made on first use and never deleted.
    static MarendoUtil* getInstance();

    bool isVendorMonitor(int displayIndex);
    // Loads the profile's video LUT into the monitor. errorText is emptied
    // first; without a vendor monitor nothing is loaded and no text is given.
    bool setLutsFromProfile(int displayIndex, const QString& profilePath, QString& errorText);
    // The display index only names the display in the log.
    bool saveSettings(int displayIndex, bool before);
    bool restoreSettings(int displayIndex, bool before);

private:
    MarendoUtil();
    // The vendor monitor's number, -1 for none.
    int vendorMonitor() const;
    Cncs_MarendoSettings& settings(bool before) { return before ? m_beforeSettings : m_afterSettings; }

    Cncs_MarendoIF_mac* m_vendor;
    Cncs_MarendoSettings m_beforeSettings;
    Cncs_MarendoSettings m_afterSettings;
};
