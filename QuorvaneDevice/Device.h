#pragma once

#include "Receipt.h"
#include "Type.h"

#include <map>
#include <string>
#include <vector>

namespace QuorvaneDevice {

class Command;

// One instrument as the framework reports it. Every reader asks the
// framework again; missing values give the readers' defaults.
class Device : public Type
{
public:
    Device(QuvTypeRef device, bool owned);
    Device(const Device& other) = default;
    Device& operator=(const Device& other) = default;

    std::string serialNumber() const;
    std::string path() const;
    std::string mode() const;
    std::vector<std::string> modes() const;
    bool enabled() const;
    bool connected() const;
    bool available() const;
    bool softwareMeasurementAvailable() const;
    QuvCalibrationStatus calibrationStatus() const;
    QuvDeviceChangeFlags changesSinceLastUpdate() const;

    // Typed attribute readers: see the defaults for a missing value.
    std::string stringAttributeForKey(const std::string& key) const;
    int intAttributeForKey(std::string key) const;
    bool intAttributeForKey(std::string key, int& value) const;
    float floatAttributeForKey(std::string key) const;
    bool boolAttributeForKey(const std::string& key) const;
    std::string calibrationMatrix() const;
    // The string-valued attributes.
    std::map<std::string, std::string> attributes() const;
    // The number-valued entries of the "Features" dictionary.
    std::map<std::string, bool> features() const;

    Receipt sendCommand(const Command& command) const;

private:
    enum class ValueKind { None, Number, String, Other };
    QuvTypeRef attributeValue(QuvTypeRef device, const std::string& key, ValueKind& kind) const;
};

}
