/*
 * Passes typed values to and from the user's settings store, which is named by the edition's
 * organisation and application. Keys are relative to the group entered last, so each beginGroup
 * needs its endGroup. The setters fix the stored form: dates become ISO text, flags "1" or "0",
 * and other values are handed on as they are.
 */
#include "DeviceProfileRecordWriter.h"

#include "EditionFacts.h"

#include "WholeFileSettings.h"

DeviceProfileRecordWriter::DeviceProfileRecordWriter()
    : m_settings(new WholeFileSettings(QSettings::NativeFormat, QSettings::UserScope,
                               EditionFacts::instance()->organizationName(),
                               EditionFacts::instance()->applicationName()))
{
}

DeviceProfileRecordWriter::~DeviceProfileRecordWriter()
{
    delete m_settings;
}

bool DeviceProfileRecordWriter::beginGroup(const QString& name)
{
    // This has to be asked before entering: afterwards childGroups would list the children of the
    // new group. Only one level is compared, so a path such as "Devices/Displays" would count as
    // not existing.
    const bool existed = m_settings->childGroups().contains(name, Qt::CaseSensitive);
    m_settings->beginGroup(name);
    return existed;
}

void DeviceProfileRecordWriter::endGroup()
{
    m_settings->endGroup();
}

QStringList DeviceProfileRecordWriter::childGroups()
{
    return m_settings->childGroups();
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QDateTime& value)
{
    // Qt::ISODate has no milliseconds: 10:15:30.250 is stored as 10:15:30.
    m_settings->setValue(key, value.toString(Qt::ISODate));
}

void DeviceProfileRecordWriter::setFlag(const QString& key, bool value)
{
    // boolValue can read this text back, since QVariant turns "0" into false and "1" into true.
    setValue(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void DeviceProfileRecordWriter::setValue(const QString& key, int value)
{
    m_settings->setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, double value)
{
    m_settings->setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, bool value)
{
    m_settings->setValue(key, value);
}

void DeviceProfileRecordWriter::remove(const QString& key)
{
    m_settings->remove(key);
}

QString DeviceProfileRecordWriter::stringValue(const QString& key)
{
    return m_settings->value(key, QString()).toString();
}

QDateTime DeviceProfileRecordWriter::dateTimeValue(const QString& key)
{
    // A missing key gives an empty string and with it an invalid QDateTime.
    return QDateTime::fromString(stringValue(key), Qt::ISODate);
}

bool DeviceProfileRecordWriter::boolValue(const QString& key)
{
    return boolValue(key, false);
}

bool DeviceProfileRecordWriter::boolValue(const QString& key, bool defaultValue)
{
    return m_settings->value(key, defaultValue).toBool();
}

int DeviceProfileRecordWriter::intValue(const QString& key, int defaultValue)
{
    // The default covers a missing key only; stored text that is not a number gives 0.
    return m_settings->value(key, defaultValue).toInt();
}

double DeviceProfileRecordWriter::doubleValue(const QString& key)
{
    return m_settings->value(key, 0.0).toDouble();
}

bool DeviceProfileRecordWriter::hasNoChildGroups()
{
    // Looks at subgroups alone: a group holding nothing but keys also gives true.
    return m_settings->childGroups().isEmpty();
}

bool DeviceProfileRecordWriter::contains(const QString& key)
{
    return m_settings->contains(key);
}

void DeviceProfileRecordWriter::sync()
{
    m_settings->sync();
}
