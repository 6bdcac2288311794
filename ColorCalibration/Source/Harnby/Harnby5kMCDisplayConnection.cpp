/*
 * Adapts the Microchip bridge connection to the 5K monitors by overriding the delays, the library
 * path and the scanned product id; opening, reading and writing stay with the base class.
 */
#include "Harnby5kMCDisplayConnection.h"

#include "Util.h"

namespace microchip5kconnection {

const QString MICROCHIP_LIBRARY = QStringLiteral("/../Frameworks/libUSB_I2C_ext.so");

}

Harnby5kMCDisplayConnection::Harnby5kMCDisplayConnection()
{
    // Runs after the base constructor, so these replace its values; a delay class not named here
    // keeps the base setting.
    setCommandDelay(ColorCalibrator::Short, 700);
    setCommandDelay(ColorCalibrator::Medium, 200);
    setCommandDelay(ColorCalibrator::ExtraLong, 15000);
}

Harnby5kMCDisplayConnection::~Harnby5kMCDisplayConnection() = default;

QString Harnby5kMCDisplayConnection::libraryPath()
{
    return Util::appPath() + microchip5kconnection::MICROCHIP_LIBRARY;
}

bool Harnby5kMCDisplayConnection::initLib(const std::wstring& path)
{
    return HarnbyMCDisplayConnection::initLib(path);
}

void Harnby5kMCDisplayConnection::scanAllDevices(std::vector<unsigned short>& indexes)
{
    scanDevice(ProductId, indexes);
}
