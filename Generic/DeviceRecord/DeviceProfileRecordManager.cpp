/*
 * Keeps settings for each device in nested groups, all reached through one writer. The writer's
 * current group is shared state: each operation starts from the top level and must leave as many
 * groups as it entered, or the next one would read and write below the wrong group. Reading a
 * record goes through enterDeviceGroup, readOptions and leaveGroups, with the depth handed from
 * the first to the last. Writing goes through setDisplayValue or setConnectedFlag, which enter and
 * leave three groups for a single value.
 */
#include "DeviceProfileRecordManager.h"

#include "EditionFacts.h"
#include "DeviceProfileRecordWriter.h"
#include "Logger.h"

namespace {

// These strings are the names used in the store. After a change to one of them, values saved under
// the old name are no longer found.
const char* const devicesGroup = "Devices";
const char* const displaysGroup = "Displays";
const char* const printersGroup = "Printers";
const char* const connectedKey = "DisplayConnected";
const char* const calibrationMatrixKey = "CalibrationMatrix";
const char* const brightnessKey = "Brightness";
const char* const contrastKey = "Contrast";
const char* const rgbGainsKey = "RGBGains";
const char* const profileFilenameKey = "ProfileFilename";

}

DeviceProfileRecordManager* DeviceProfileRecordManager::instance()
{
    static DeviceProfileRecordManager* manager = new DeviceProfileRecordManager();
    return manager;
}

DeviceProfileRecordManager::DeviceProfileRecordManager()
    : m_writer(new DeviceProfileRecordWriter())
{
}

DeviceProfileRecordManager::~DeviceProfileRecordManager()
{
    delete m_writer;
}

void DeviceProfileRecordManager::writeDisplayOptions(const QString& displayName, const QString& calibrationMatrix,
                                                     bool brightness, bool contrast, bool rgbGains)
{
    setDisplayValue(QLatin1String(calibrationMatrixKey), calibrationMatrix, displayName);
    setDisplayValue(QLatin1String(brightnessKey), brightness, displayName);
    setDisplayValue(QLatin1String(contrastKey), contrast, displayName);
    setDisplayValue(QLatin1String(rgbGainsKey), rgbGains, displayName);
}

void DeviceProfileRecordManager::setDisplayValue(const QString& key, const QVariant& value, const QString& displayName)
{
    m_writer->beginGroup(QLatin1String(devicesGroup));
    m_writer->beginGroup(QLatin1String(displaysGroup));
    m_writer->beginGroup(displayName);
    // The QVariant overload lets a boolean option keep its type, unlike the connected flag, which
    // setFlag stores as text.
    m_writer->setValue(key, value);
    leaveGroups(3);
}

DeviceProfileRecord DeviceProfileRecordManager::deviceRecord(int kind, const QString& deviceName)
{
    DeviceProfileRecord record;
    int depth = 0;
    // A record is filled only if the device's group existed. Otherwise it goes back with kind -1,
    // yet groups were entered all the same: depth is 3 for an unknown device and 1 for an
    // unsupported kind, and leaveGroups undoes exactly that many.
    if (enterDeviceGroup(kind, deviceName, depth)) {
        record.kind = kind;
        record.deviceName = deviceName;
        readOptions(record);
    }
    leaveGroups(depth);
    return record;
}

bool DeviceProfileRecordManager::enterDeviceGroup(int kind, const QString& deviceName, int& depth)
{
    depth = 0;
    m_writer->beginGroup(QLatin1String(devicesGroup));
    // Depth is raised after each group entered, so it is right at every return.
    ++depth;
    if (kind == DeviceKindDisplay || kind == DeviceKindProjector) {
        m_writer->beginGroup(QLatin1String(displaysGroup));
    } else if (kind == DeviceKindPrinter) {
        m_writer->beginGroup(QLatin1String(printersGroup));
    } else {
        Logger::displayError(QStringLiteral("Generic/DeviceRecord/DeviceProfileRecordManager:162"),
                             QStringLiteral("Unsupported device type: %1").arg(kind));
        return false;
    }
    ++depth;
    // Entering a group writes nothing: a missing one stays missing.
    const bool existed = m_writer->beginGroup(deviceName);
    ++depth;
    return existed;
}

void DeviceProfileRecordManager::leaveGroups(int depth)
{
    for (int i = 0; i < depth; ++i)
        m_writer->endGroup();
}

void DeviceProfileRecordManager::readOptions(DeviceProfileRecord& record)
{
    // Without tray support these three stay at 0, even if the store holds values for them.
    if (EditionFacts::instance()->supportsTrayApplication()) {
        record.reminder = m_writer->intValue(QStringLiteral("Reminder"), 0);
        record.ambientMonitoringMode = m_writer->intValue(QStringLiteral("AmbientMonitoringMode"), 0);
        record.performAmbientLightPeriod = m_writer->intValue(QStringLiteral("PerformAmbientLightPeriod"), 0);
    }
    record.calibrationMatrix = m_writer->stringValue(QLatin1String(calibrationMatrixKey));
    // The defaults for missing keys match those of a fresh DeviceProfileRecord.
    record.brightness = m_writer->boolValue(QLatin1String(brightnessKey), true);
    record.contrast = m_writer->boolValue(QLatin1String(contrastKey), true);
    record.rgbGains = m_writer->boolValue(QLatin1String(rgbGainsKey), false);
}

QStringList DeviceProfileRecordManager::displayProfileFilenames()
{
    QStringList fileNames;
    m_writer->beginGroup(QLatin1String(devicesGroup));
    m_writer->beginGroup(QLatin1String(displaysGroup));
    // childGroups lists the groups below the current one, so the names are taken before the loop
    // enters any of them.
    const QStringList displays = m_writer->childGroups();
    for (const QString& display : displays) {
        m_writer->beginGroup(display);
        // A display without a stored profile adds an empty string, so the list has one entry for
        // each recorded display.
        fileNames << m_writer->stringValue(QLatin1String(profileFilenameKey));
        m_writer->endGroup();
    }
    leaveGroups(2);
    return fileNames;
}

QStringList DeviceProfileRecordManager::recordedDisplayNames()
{
    m_writer->beginGroup(QLatin1String(devicesGroup));
    m_writer->beginGroup(QLatin1String(displaysGroup));
    const QStringList names = m_writer->childGroups();
    leaveGroups(2);
    return names;
}

void DeviceProfileRecordManager::setConnectedDisplays(const DisplayInfoList& displays)
{
    QStringList connected;
    for (const DisplayInfo& display : displays) {
        // Setting the flag also creates the group of a display not recorded before.
        setConnectedFlag(display.name, true);
        connected << display.name;
    }
    // With A and B attached and A and C on record, the first loop sets A and B to "1", the names
    // read here are A, B and C, and only C is set to "0". Names that differ in case count as
    // different displays.
    const QStringList recorded = recordedDisplayNames();
    for (const QString& name : recorded) {
        if (!connected.contains(name, Qt::CaseSensitive))
            setConnectedFlag(name, false);
    }
}

void DeviceProfileRecordManager::setConnectedFlag(const QString& displayName, bool connected)
{
    m_writer->beginGroup(QLatin1String(devicesGroup));
    m_writer->beginGroup(QLatin1String(displaysGroup));
    m_writer->beginGroup(displayName);
    m_writer->setFlag(QLatin1String(connectedKey), connected);
    leaveGroups(3);
}

void DeviceProfileRecordManager::sync()
{
    m_writer->sync();
}
