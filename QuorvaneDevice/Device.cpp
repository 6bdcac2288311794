/*
 * Reads an instrument's state and attributes from the framework and sends commands to it. The
 * typed readers share attributeValue, which fetches a value and classifies it, and each reader
 * then converts the kinds it supports and falls back to its own default for the rest. Nothing is
 * cached, so two calls in a row can give different answers. Only sendCommand turns a null result
 * from the framework into an exception here.
 */
#include "Device.h"

#include "Command.h"
#include "DeviceException.h"
#include "FrameworkText.h"

#include <cstdlib>

namespace QuorvaneDevice {

Device::Device(QuvTypeRef device, bool owned)
    : Type(device, owned)
{
}

std::string Device::serialNumber() const
{
    return textOf(QuvDeviceGetSerialNumber(HELD_REFERENCE()));
}

std::string Device::path() const
{
    return textOf(QuvDeviceGetPath(HELD_REFERENCE()));
}

std::string Device::mode() const
{
    return textOf(QuvDeviceGetMode(HELD_REFERENCE()));
}

std::vector<std::string> Device::modes() const
{
    QuvTypeRef names = QuvDeviceGetModes(HELD_REFERENCE());
    std::vector<std::string> result;
    // A null list counts as empty, so the caller gets no modes instead of an exception.
    const QuvIndex count = names ? QuvArrayGetCount(names) : 0;
    for (QuvIndex index = 0; index < count; ++index)
        result.push_back(textOf(QuvArrayGetValueAtIndex(names, index)));
    return result;
}

bool Device::enabled() const
{
    return QuvDeviceGetEnabled(HELD_REFERENCE()) != 0;
}

bool Device::connected() const
{
    return QuvDeviceGetConnected(HELD_REFERENCE()) != 0;
}

bool Device::available() const
{
    return QuvDeviceGetAvailable(HELD_REFERENCE()) != 0;
}

bool Device::softwareMeasurementAvailable() const
{
    return QuvDeviceGetSoftwareMeasureAvailable(HELD_REFERENCE()) != 0;
}

QuvCalibrationStatus Device::calibrationStatus() const
{
    return QuvDeviceGetCalibrationStatus(HELD_REFERENCE());
}

QuvDeviceChangeFlags Device::changesSinceLastUpdate() const
{
    return QuvDeviceGetChanges(HELD_REFERENCE());
}

// Fetches one attribute and reports its framework type in kind, which is set on every normal
// return. The type must be known before a conversion, as the number and string calls each expect
// their own type. None means a null value, while Other means that a value exists but is neither
// number nor string.
QuvTypeRef Device::attributeValue(QuvTypeRef device, const std::string& key, ValueKind& kind) const
{
    QuvTypeRef value = QuvDeviceGetAttributeForKey(device, frameworkText(key));
    if (!value)
        kind = ValueKind::None;
    else if (QuvGetTypeID(value) == QuvNumberGetTypeID())
        kind = ValueKind::Number;
    else if (QuvGetTypeID(value) == QuvStringGetTypeID())
        kind = ValueKind::String;
    else
        kind = ValueKind::Other;
    return value;
}

std::string Device::stringAttributeForKey(const std::string& key) const
{
    ValueKind kind;
    QuvTypeRef value = attributeValue(HELD_REFERENCE(), key, kind);
    // A number is not turned into text: it gives an empty string, just as a missing value does.
    return kind == ValueKind::String ? textOf(value) : std::string();
}

int Device::intAttributeForKey(std::string key) const
{
    ValueKind kind;
    QuvTypeRef value = attributeValue(HELD_REFERENCE(), key, kind);
    if (kind == ValueKind::Number)
        return QuvNumberGetInteger(value);
    // This asks the framework for the attribute a second time. Text converts by its leading
    // digits: 42abc gives 42, and abc gives 0.
    if (kind == ValueKind::String)
        return std::atoi(stringAttributeForKey(key).c_str());
    // Missing values and those of another type give -1, which a caller cannot tell from a stored
    // -1. The overload below separates the missing case.
    return -1;
}

// The result tells whether the attribute exists, not whether it was converted. A value that is
// neither number nor string returns true and leaves -1 in value.
bool Device::intAttributeForKey(std::string key, int& value) const
{
    value = -1;
    ValueKind kind;
    QuvTypeRef found = attributeValue(HELD_REFERENCE(), key, kind);
    if (kind == ValueKind::None)
        return false;
    if (kind == ValueKind::Number)
        value = QuvNumberGetInteger(found);
    else if (kind == ValueKind::String)
        value = std::atoi(textOf(found).c_str());
    return true;
}

float Device::floatAttributeForKey(std::string key) const
{
    ValueKind kind;
    QuvTypeRef value = attributeValue(HELD_REFERENCE(), key, kind);
    if (kind == ValueKind::Number)
        return static_cast<float>(QuvNumberGetFloat(value));
    // Text is read up to the first character that does not fit a number: 2.5mm gives 2.5, and text
    // without a leading number gives 0.0, not the -1.0 below.
    if (kind == ValueKind::String)
        return static_cast<float>(std::atof(textOf(value).c_str()));
    return -1.0f;
}

bool Device::boolAttributeForKey(const std::string& key) const
{
    ValueKind kind;
    QuvTypeRef value = attributeValue(HELD_REFERENCE(), key, kind);
    switch (kind) {
    case ValueKind::None:
        // A missing attribute reads as true, so a caller that needs to know whether it exists must
        // ask another reader.
        return true;
    case ValueKind::Number:
        return QuvNumberGetBoolean(value) != 0;
    case ValueKind::String:
        return QuvStringGetBoolValue(value) != 0;
    // This is reached for values that are neither number nor string, which read as false although
    // a missing one reads as true.
    default:
        return false;
    }
}

std::string Device::calibrationMatrix() const
{
    return stringAttributeForKey("CalibrationMatrixToken");
}

std::map<std::string, std::string> Device::attributes() const
{
    std::map<std::string, std::string> result;
    QuvTypeRef dictionary = QuvDeviceGetAttributes(HELD_REFERENCE());
    const QuvIndex count = dictionary ? QuvDictionaryGetCount(dictionary) : 0;
    for (QuvIndex index = 0; index < count; ++index) {
        QuvTypeRef key = QuvDictionaryGetKeyAtIndex(dictionary, index);
        QuvTypeRef value = QuvDictionaryGetObjectForKey(dictionary, key);
        // Numbers, nested dictionaries and other types are left out, so an absent key here does
        // not prove that the device lacks the attribute.
        if (value && QuvGetTypeID(value) == QuvStringGetTypeID())
            result[textOf(key)] = textOf(value);
    }
    return result;
}

std::map<std::string, bool> Device::features() const
{
    std::map<std::string, bool> result;
    QuvTypeRef dictionary = QuvDeviceGetAttributes(HELD_REFERENCE());
    if (!dictionary)
        return result;
    QuvTypeRef features = QuvDictionaryGetObjectForKey(dictionary, frameworkText("Features"));
    // The nested value is checked to be a dictionary before the dictionary calls below use it.
    // Otherwise the map stays empty.
    if (!features || QuvGetTypeID(features) != QuvDictionaryGetTypeID())
        return result;
    const QuvIndex count = QuvDictionaryGetCount(features);
    for (QuvIndex index = 0; index < count; ++index) {
        QuvTypeRef key = QuvDictionaryGetKeyAtIndex(features, index);
        QuvTypeRef value = QuvDictionaryGetObjectForKey(features, key);
        // Any number the framework reads as nonzero truth becomes true. Entries of other types are
        // left out and not recorded as false, so absent and false differ.
        if (value && QuvGetTypeID(value) == QuvNumberGetTypeID())
            result[textOf(key)] = QuvNumberGetBoolean(value) != 0;
    }
    return result;
}

Receipt Device::sendCommand(const Command& command) const
{
    // The device's own reference is taken before the command is checked, and both come before
    // anything is sent.
    QuvTypeRef device = HELD_REFERENCE();
    if (!command.typeRef())
        THROW_DEVICE_EXCEPTION("NULL QuvTypeRef");
    QuvTypeRef receipt = QuvDeviceSendCommand(device, command.typeRef());
    // A null receipt is the one sign of failure looked at here. The command's outcome arrives
    // separately as a CommandResponse.
    if (!receipt)
        THROW_DEVICE_EXCEPTION("NULL value");
    return Receipt(receipt, false);
}

}
