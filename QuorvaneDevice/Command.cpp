/*
 * Wraps a framework command: a caller makes one by name or wraps an existing reference, sets its
 * arguments and hands it to Device::sendCommand. The int and float setters turn their value into
 * text and go through setArgumentForKey, so the framework receives only texts. Nothing is cached
 * here, so the readers ask the framework on every call.
 */
#include "Command.h"

#include "DeviceException.h"
#include "FrameworkText.h"

#include <cstdio>
#include <cstdlib>

namespace QuorvaneDevice {

namespace {

const size_t numberTextSize = 1024;

}

Command::Command(QuvTypeRef command, bool owned)
    : Type(command, owned)
{
}

Command::Command(const std::string& name)
    : Type(QuvDeviceCommandCreate(frameworkText(name)), true)
{
}

std::string Command::name() const
{
    return textOf(QuvDeviceCommandGetCommandName(HELD_REFERENCE()));
}

std::string Command::devicePath() const
{
    return textOf(QuvDeviceCommandGetDevicePath(HELD_REFERENCE()));
}

Receipt Command::receipt() const
{
    QuvTypeRef receipt = QuvDeviceCommandGetReceipt(HELD_REFERENCE());
    if (!receipt)
        THROW_DEVICE_EXCEPTION("NULL value");
    // False marks the reference as borrowed, unlike the command made by name above.
    return Receipt(receipt, false);
}

void Command::setArgumentForKey(const std::string& value, const std::string& key)
{
    // The framework call takes the key first, the reverse of this method's own parameters.
    QuvDeviceCommandSetArgument(HELD_REFERENCE(), frameworkText(key), frameworkText(value));
}

void Command::setIntArgumentForKey(int value, const std::string& key)
{
    HELD_REFERENCE();
    char text[numberTextSize] = {};
    std::snprintf(text, sizeof text, "%d", value);
    setArgumentForKey(text, key);
}

void Command::setFloatArgumentForKey(float value, const std::string& key)
{
    HELD_REFERENCE();
    char text[numberTextSize] = {};
    // The format writes six decimals: 0.5 becomes 0.500000, and 0.0000001 becomes 0.000000.
    std::snprintf(text, sizeof text, "%f", value);
    setArgumentForKey(text, key);
}

std::string Command::argumentForKey(const std::string& key) const
{
    return textOf(QuvDeviceCommandGetArgument(HELD_REFERENCE(), frameworkText(key)));
}

float Command::floatAttributeForKey(const std::string& key) const
{
    QuvTypeRef argument = QuvDeviceCommandGetArgument(HELD_REFERENCE(), frameworkText(key));
    // Text such as 12.5abc gives 12.5. Text with no leading number gives 0.0, the same as an
    // absent argument.
    return argument ? static_cast<float>(std::atof(textOf(argument).c_str())) : 0.0f;
}

}
