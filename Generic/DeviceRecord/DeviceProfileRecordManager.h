#pragma once

#include "DeviceProfileRecord.h"
#include "DisplayInfo.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

class DeviceProfileRecordWriter;

// Per-device records in the native settings store, group "Devices", then
// "Displays" or "Printers", then the device name. Every operation leaves the
// store at its top level. GUI thread only.
class DeviceProfileRecordManager : public QObject
{
    Q_OBJECT
public:
    // Made on first use together with its writer; never freed.
    static DeviceProfileRecordManager* instance();
    ~DeviceProfileRecordManager() override;

    // The display options: correction name and the three monitor controls.
    virtual void writeDisplayOptions(const QString& displayName, const QString& calibrationMatrix, bool brightness,
                                     bool contrast, bool rgbGains);
    virtual void setDisplayValue(const QString& key, const QVariant& value, const QString& displayName);
    // The device's record; the empty record (kind -1) when there is none.
    virtual DeviceProfileRecord deviceRecord(int kind, const QString& deviceName);
    virtual QStringList displayProfileFilenames();
    virtual QStringList recordedDisplayNames();
    // Marks the listed displays connected ("1") and every other recorded one not ("0").
    virtual void setConnectedDisplays(const DisplayInfoList& displays);
    void sync();

private:
    DeviceProfileRecordManager();
    // Enters "Devices", the kind's group and the device's group; whether the
    // device's group existed. Returns the number of groups entered through depth.
    bool enterDeviceGroup(int kind, const QString& deviceName, int& depth);
    void leaveGroups(int depth);
    void readOptions(DeviceProfileRecord& record);
    void setConnectedFlag(const QString& displayName, bool connected);

    DeviceProfileRecordWriter* m_writer;
};
