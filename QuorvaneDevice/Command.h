#pragma once

#include "Receipt.h"
#include "Type.h"

#include <string>

namespace QuorvaneDevice {

// A device command; arguments are texts (value first, key second).
class Command : public Type
{
public:
    Command(QuvTypeRef command, bool owned);
    // A new framework command of that name (owning).
    explicit Command(const std::string& name);
    Command(const Command& other) = default;
    Command& operator=(const Command& other) = default;

    std::string name() const;
    std::string devicePath() const;
    Receipt receipt() const;

    void setArgumentForKey(const std::string& value, const std::string& key);
    void setIntArgumentForKey(int value, const std::string& key);
    void setFloatArgumentForKey(float value, const std::string& key);
    std::string argumentForKey(const std::string& key) const;
    // The argument read as a leading decimal number; 0.0 when absent.
    float floatAttributeForKey(const std::string& key) const;
};

}
