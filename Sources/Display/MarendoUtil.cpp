/*
 * Saves, restores and loads data on a vendor monitor, which each operation looks up anew through
 * vendorMonitor. When there is none, saving and restoring succeed without doing anything to a
 * monitor, while loading LUTs returns false. Two settings records, picked by the before flag, are
 * kept in memory between calls, so a restore depends on an earlier save with the same flag.
 */
#include "MarendoUtil.h"

#include "DisplayProfileUtil.h"
#include "Logger.h"
#include "Utilities.h"

#include <QVector>

namespace {

constexpr int NoMonitor = -1;
// The point of the main screen at which the vendor monitor is looked for.
constexpr int ProbeOffset = 10;

}

MarendoUtil* MarendoUtil::getInstance()
{
    static MarendoUtil* instance = new MarendoUtil();
    return instance;
}

MarendoUtil::MarendoUtil()
    : m_vendor(Cncs_MarendoIF_mac::getInstance())
{
}

int MarendoUtil::vendorMonitor() const
{
    const QPoint corner = Utilities::getInstance()->mainScreenGeometry().topLeft();
    // Starting from -1 makes a query that writes nothing read as no monitor. A main screen whose
    // corner is (0, 0) is probed at (10, 10).
    qint16 monitor = NoMonitor;
    m_vendor->queryMonitor(&monitor, corner.x() + ProbeOffset, corner.y() + ProbeOffset);
    return monitor;
}

bool MarendoUtil::isVendorMonitor(int)
{
    return vendorMonitor() != NoMonitor;
}

bool MarendoUtil::setLutsFromProfile(int, const QString& profilePath, QString& errorText)
{
    errorText.clear();
    const int monitor = vendorMonitor();
    // The empty error text lets a caller tell a missing vendor monitor from a failed load.
    if (monitor == NoMonitor)
        return false;
    QVector<quint16> lut;
    if (!DisplayProfileUtil::extractDisplayLuts(profilePath, lut)) {
        errorText = tr("Failed to read the video LUTs of profile: %1").arg(profilePath);
        return false;
    }
    // The commit is tried only after the LUTs were set; a failure of either gives the same text.
    if (!m_vendor->setLuts(monitor, lut.constData()) || !m_vendor->commitLuts(monitor)) {
        errorText = tr("Failed to load the video LUTs into monitor: %1").arg(monitor);
        return false;
    }
    return true;
}

bool MarendoUtil::saveSettings(int displayIndex, bool before)
{
    const int monitor = vendorMonitor();
    if (monitor == NoMonitor) {
        Logger::displayInfo(QStringLiteral("Save Settings for a non-marendo pass through for monitor index: %1").arg(displayIndex));
        return true;
    }
    return m_vendor->saveSettings(monitor, &settings(before)) != 0;
}

bool MarendoUtil::restoreSettings(int displayIndex, bool before)
{
    const int monitor = vendorMonitor();
    if (monitor == NoMonitor) {
        Logger::displayInfo(QStringLiteral("Restore Settings for a non-marendo pass through for monitor index: %1").arg(displayIndex));
        return true;
    }
    return m_vendor->restoreSettings(monitor, &settings(before)) != 0;
}
