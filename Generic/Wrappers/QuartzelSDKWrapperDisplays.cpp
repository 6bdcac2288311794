/*
 * Lists the displays known to the engine, describes them, and checks whether displays match a
 * profile. getDisplayList() fetches the engine's list, has describeDisplay() copy each entry into
 * a DisplayInfo, and then releases the list. Displays without a name are numbered from a counter
 * kept in the wrapper, which restarts with each listing. displayCount() performs a full listing,
 * with its logging and counter reset.
 */
#include "QuartzelSDKWrapper.h"

#include "DeviceMatrixSelector.h"
#include "DeviceProfileRecordManager.h"
#include "EngineString.h"
#include "Logger.h"
#include "QuartzelUtilities.h"

#include <QVector>

namespace {

const char* const iMac4kHardwareId = "iMac 4k";
const char* const macBookProHardwareId = "MacBookPro";
const char* const builtInPanelName = "Color LCD";

}

QList<DisplayInfo> QuartzelSDKWrapper::getDisplayList()
{
    QList<DisplayInfo> displays;
    // Without this restart the numbers would keep climbing from one listing to the next.
    m_displayNameCounter = 0;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvDisplayInfoRef* list = QuvGetDisplayList(&count, &status, 1);
    // Clone mode is logged as an error, yet the list is still used; another status besides success
    // gives an empty result.
    const bool cloneMode = status == KZR_STATUS_CLONE_MODE;
    if (list && count > 0 && (status == KZR_SUCCESS || cloneMode)) {
        if (cloneMode)
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("KZR_CLONE_MODE_ERROR while getting display list: %1").arg(status));
        for (int i = 0; i < count; ++i)
            displays.append(describeDisplay(list[i]));
    } else {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Error in getting display list: %1").arg(status));
    }
    if (list)
        QuvDisplayInfoListRelease(list, count);
    return displays;
}

QString QuartzelSDKWrapper::displayText(QuvUniStringRef text)
{
    QString result = fromUniString(text);
    // Both texts of a display draw on the same counter, so a first display lacking name and device
    // name becomes "Display 1" and "Display 2".
    if (result.isEmpty())
        result = QObject::tr("Display %1").arg(++m_displayNameCounter);
    return result;
}

DisplayInfo QuartzelSDKWrapper::describeDisplay(QuvDisplayInfoRef display)
{
    DisplayInfo info;
    info.name = displayText(QuvDisplayInfoGetDisplayName(display));
    info.deviceName = displayText(QuvDisplayInfoGetDeviceName(display));
    info.hardwareId = fromUniString(QuvDisplayInfoGetDisplayHardwareId(display));
    info.displayId = QuvDisplayInfoGetDisplayId(display);
    info.isPrimary = QuvDisplayInfoGetIsPrimary(display);
    info.isAppleDisplay = QuvDisplayInfoGetIsAppleDisplay(display);
    const DeviceProfileRecord record = DeviceProfileRecordManager::instance()->deviceRecord(DeviceKindDisplay, info.name);
    // The hardware id must be final before the technology type is looked up with it. If both
    // overrides apply, the second one wins.
    if (QuvDisplayInfoGetIsiMac4kOrAbove(display))
        info.hardwareId = QLatin1String(iMac4kHardwareId);
    if (info.name == QLatin1String(builtInPanelName) && QuvIs2016OrLaterMacbookPro())
        info.hardwareId = QLatin1String(macBookProHardwareId);
    if (m_deviceMatrixSelector) {
        info.technologyType = m_deviceMatrixSelector->technologyType(record, info.hardwareId);
        Logger::displayInfo(
            QStringLiteral("Display technology type (from calibration matrix) for display name: [%1] Technology Type: [%2]")
                .arg(info.name, info.technologyType));
    }
    info.manufacturerId = EngineString(QuvDisplayInfoGetManufacturerId(display)).text();
    // This getter returns a copy, which has to be released once its text is taken; the strings
    // from the other getters are not released here.
    QuvUniStringRef serial = QuvDisplayInfoGetSerialNumberCopy(display);
    info.serialNumber = EngineString(serial).text();
    QuvUniStringRelease(serial);
    info.refreshRate = QuvDisplayInfoGetFrequency(display);
    Logger::displayInfo(QStringLiteral("Display refresh rate for display name: [%1] Refresh Rate: [%2]")
                            .arg(info.name)
                            .arg(info.refreshRate));
    return info;
}

int QuartzelSDKWrapper::displayCount()
{
    return getDisplayList().size();
}

bool QuartzelSDKWrapper::matchDisplaysToProfile(const QString& first, const QStringList& names, const QString& second)
{
    QVector<QuvUniStringRef> strings;
    bool made = true;
    for (const QString& name : names) {
        strings.append(QuvUniStringCreate(name.toUtf8().constData()));
        // One string that could not be created is enough to skip the engine call.
        made = made && strings.last();
    }
    QuvUniStringRef firstString = QuvUniStringCreate(first.toUtf8().constData());
    QuvUniStringRef secondString = QuvUniStringCreate(second.toUtf8().constData());
    bool matched = false;
    if (made && firstString && secondString) {
        KZRStatus status = KZR_SUCCESS;
        QuvDisplayProfileMatchDisplaysRef match =
            QuvDisplayProfileMatchDisplaysCreate(firstString, strings.data(), strings.size(), secondString, &status);
        // The match object is not inspected: the status alone decides the answer.
        QuvDisplayProfileMatchDisplaysRelease(match);
        matched = status == KZR_SUCCESS;
    }
    // Reached on success and failure alike, so strings made before a failed one are released too.
    for (QuvUniStringRef string : strings)
        QuvUniStringRelease(string);
    QuvUniStringRelease(firstString);
    QuvUniStringRelease(secondString);
    return matched;
}
