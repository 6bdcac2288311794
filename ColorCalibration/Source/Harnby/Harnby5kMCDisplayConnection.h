#pragma once

#include "HarnbyMCDisplayConnection.h"

// The 5K monitors' bridges: their own library and product id, shorter command delays.
class CALIBRATION_EXPORT Harnby5kMCDisplayConnection : public HarnbyMCDisplayConnection
{
public:
    static constexpr unsigned short ProductId = 0x0B24;

    Harnby5kMCDisplayConnection();
    ~Harnby5kMCDisplayConnection() override;

    QString libraryPath() override;
    bool initLib(const std::wstring& path) override;
    void scanAllDevices(std::vector<unsigned short>& indexes) override;
};
