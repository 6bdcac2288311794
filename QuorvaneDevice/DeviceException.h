#pragma once

#include <exception>
#include <string>

namespace QuorvaneDevice {

// The device layer's exception: where a check failed and why. Making one
// writes a line to the framework's log.
class DeviceException : public std::exception
{
public:
    DeviceException(int line, const std::string& function, const std::string& file, const std::string& message);
    ~DeviceException() override;

    const char* what() const noexcept override { return m_message.c_str(); }
    int line() const { return m_line; }
    const std::string& function() const { return m_function; }
    const std::string& file() const { return m_file; }
    const std::string& message() const { return m_message; }

private:
    int m_line;
    std::string m_function;
    std::string m_file;
    std::string m_message;
};

}

// Throws a DeviceException with the calling line, signature and file.
#define THROW_DEVICE_EXCEPTION(message) \
    throw QuorvaneDevice::DeviceException(__LINE__, __PRETTY_FUNCTION__, __FILE__, (message))
