#pragma once

#include <exception>
#include <string>

namespace QuorvaneDevice {

// The device layer's exception: where it was thrown and why.
class DeviceException : public std::exception
{
public:
    DeviceException(const std::string& file, int line, const std::string& function, const std::string& message);

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    const std::string& function() const { return m_function; }
    const std::string& message() const { return m_message; }

private:
    std::string m_file;
    int m_line;
    std::string m_function;
    std::string m_message;
};

}

// Throws a DeviceException with the calling location.
#define THROW_DEVICE_EXCEPTION(message) throw QuorvaneDevice::DeviceException(__FILE__, __LINE__, __func__, (message))
