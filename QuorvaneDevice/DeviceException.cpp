/*
 * Stores where and why a check failed, and logs the place as soon as the exception is made, even
 * if a handler later swallows it.
 */
#include "DeviceException.h"

#include <QuorvaneDevice/QuorvaneDevice.h>

namespace QuorvaneDevice {

DeviceException::DeviceException(int line, const std::string& function, const std::string& file,
                                 const std::string& message)
    : m_line(line)
    , m_function(function)
    , m_file(file)
    , m_message(message)
{
    // The message is not in this line; handlers get it from what().
    QuvLogWithLevel(QuvLogGetLevel(), "DeviceException in '%s' at line %d in function '%s'\n", m_file.c_str(), m_line,
                    m_function.c_str());
}

DeviceException::~DeviceException() = default;

}
