/*
 * Reaches the 8K monitors' bridges by handing its own vendor id to the scan and open helpers of
 * the base class, and swaps the read for one with a fixed wait.
 */
#include "Harnby8kMCDisplayConnection.h"

Harnby8kMCDisplayConnection::Harnby8kMCDisplayConnection()
{
    setCommandDelay(ColorCalibrator::Short, 1000);
    setCommandDelay(ColorCalibrator::ExtraLong, 10000);
}

Harnby8kMCDisplayConnection::~Harnby8kMCDisplayConnection()
{
    close();
}

void Harnby8kMCDisplayConnection::scanAllDevices(std::vector<unsigned short>& indexes)
{
    scanDevice(ProductId, indexes);
}

// Overridden to put this class's vendor id into the scan; scanAllDevices passes through here.
void Harnby8kMCDisplayConnection::scanDevice(unsigned short productId, std::vector<unsigned short>& indexes)
{
    scanDeviceWith(VendorId, productId, indexes);
}

bool Harnby8kMCDisplayConnection::open(unsigned short index, unsigned short& openedIndex)
{
    return openWith(VendorId, 0, index, openedIndex,
                    QStringLiteral("Opened connection (at index %1). -----------------------------"), true);
}

// The verbose flag is unnamed because it has no effect on this read.
bool Harnby8kMCDisplayConnection::read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
                                       bool)
{
    return readAndWait(address, data, description, ReadWaitMs);
}
