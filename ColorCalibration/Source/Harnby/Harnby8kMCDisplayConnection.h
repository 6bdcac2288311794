#pragma once

#include "HarnbyMCDisplayConnection.h"

// The 8K monitors' bridges: another vendor and product id, the lowest I2C
// speed, and a short fixed wait after each read.
class CALIBRATION_EXPORT Harnby8kMCDisplayConnection : public HarnbyMCDisplayConnection
{
public:
    static constexpr unsigned short VendorId = 0x0424;
    static constexpr unsigned short ProductId = 0x274C;
    static constexpr int ReadWaitMs = 100;

    Harnby8kMCDisplayConnection();
    ~Harnby8kMCDisplayConnection() override;

    using HarnbyMCDisplayConnection::open;
    bool open(unsigned short index, unsigned short& openedIndex) override;
    bool read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
              bool verbose) override;
    void scanDevice(unsigned short productId, std::vector<unsigned short>& indexes) override;
    void scanAllDevices(std::vector<unsigned short>& indexes) override;
};
