#include "DeviceException.h"

namespace QuorvaneDevice {

DeviceException::DeviceException(const std::string& file, int line, const std::string& function,
                                 const std::string& message)
    : m_file(file)
    , m_line(line)
    , m_function(function)
    , m_message(message)
{
}

}
