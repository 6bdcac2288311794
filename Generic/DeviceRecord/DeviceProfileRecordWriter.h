#pragma once

#include <QDateTime>
#include <QStringList>
#include <QVariant>

class WholeFileSettings;

// Typed access to the native settings store of the device records; every
// operation acts on the store's current group. Owned by the record manager.
class DeviceProfileRecordWriter
{
public:
    DeviceProfileRecordWriter();
    virtual ~DeviceProfileRecordWriter();

    // Enters the group; whether it existed before.
    virtual bool beginGroup(const QString& name);
    virtual void endGroup();
    virtual QStringList childGroups();
    virtual void setValue(const QString& key, const QString& value);
    // Stored as ISO 8601 text.
    virtual void setValue(const QString& key, const QDateTime& value);
    // Stored as the text "1" or "0".
    virtual void setFlag(const QString& key, bool value);
    virtual void setValue(const QString& key, int value);
    virtual void setValue(const QString& key, double value);
    virtual void setValue(const QString& key, const QVariant& value);
    virtual void setValue(const QString& key, bool value);
    virtual void remove(const QString& key);
    virtual QString stringValue(const QString& key);
    virtual QDateTime dateTimeValue(const QString& key);
    virtual bool boolValue(const QString& key);
    virtual bool boolValue(const QString& key, bool defaultValue);
    virtual int intValue(const QString& key, int defaultValue);
    virtual double doubleValue(const QString& key);
    virtual bool hasNoChildGroups();
    virtual bool contains(const QString& key);
    virtual void sync();

private:
    WholeFileSettings* m_settings;
};
