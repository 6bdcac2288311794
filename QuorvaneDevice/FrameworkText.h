#pragma once

#include <QuorvaneDevice/QuorvaneDevice.h>

#include <string>

namespace QuorvaneDevice {

// The text of a framework string; empty for none.
inline std::string textOf(QuvTypeRef string)
{
    const char* text = QuvStringGetCString(string);
    return text ? std::string(text) : std::string();
}

// A text handed to the framework: a constant string, never released.
inline QuvTypeRef frameworkText(const std::string& text)
{
    return QuvConstStringCreateWithCString(text.c_str());
}

// The name under which an observer registers: none for the empty text.
inline QuvTypeRef deviceNameOrNone(const std::string& name)
{
    return name.empty() ? nullptr : frameworkText(name);
}

}
