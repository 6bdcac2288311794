#pragma once

// The connection to an edition monitor through the I2C master of its USB hub:
// the bridge library is loaded at run time and ten of its functions resolved;
// every open and write sets the master to the scaler's address, every write
// goes to the address word 0x52 with the command's bytes from the third on.

#include "UsbBridgeDisplayConnection.h"

#include "Wirebridge.h"

#include <cstdint>

class DynamicLibrary;

class TarnelHubDisplayConnection : public UsbBridgeDisplayConnection
{
public:
    // The bridge's functions as its header declares them (resolved by name, never linked).
    using AvailableDevicesFunction = decltype(&::AvailableDevices);
    using InitFunction = decltype(&::Init);
    using OpenAndGetInfoFunction = decltype(&::OpenAndGetInfo);
    using DeinitFunction = decltype(&::Deinit);
    using GetfwVersionFunction = decltype(&::GetfwVersion);
    using SetBusSpeedFunction = decltype(&::SetBusSpeed);
    using OpenDeviceFunction = decltype(&::OpenDevice);
    using CloseDeviceFunction = decltype(&::CloseDevice);
    using ReadI2CFunction = decltype(&::ReadI2C);
    using WriteI2CFunction = decltype(&::WriteI2C);

    TarnelHubDisplayConnection();
    ~TarnelHubDisplayConnection() override;

    bool scan(std::vector<unsigned short>& indexes) override;
    bool open(unsigned short index, unsigned short& openedIndex) override;
    bool close() override;
    bool writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool verbose) override;
    bool writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description, int delay,
                               bool verbose) override;
    bool initLib(const std::wstring& path) override;
    void setSleepTime(int milliseconds) override;
    virtual QString supportLibraryPath();

    int sleepTime() const { return m_sleepTime; }

    // The hub master's settings for the scaler, and the address word of every write.
    static constexpr unsigned char ScalerAddress = 0x6E;
    static constexpr unsigned char BusValue = 1;
    static constexpr unsigned char BusSpeed = 1;
    static constexpr uint32_t WriteAddressWord = 0x52;

private:
    bool transfer(const std::vector<unsigned char>& bytes, const QString& description, int waitMs);
    int readFromBridge(unsigned char address, std::vector<unsigned char>& data) override;
    std::string senseError() override;

    DynamicLibrary* m_supportLibrary = nullptr;
    AvailableDevicesFunction m_availableDevices = nullptr;
    InitFunction m_init = nullptr;
    OpenAndGetInfoFunction m_openAndGetInfo = nullptr;
    DeinitFunction m_deinit = nullptr;
    GetfwVersionFunction m_getfwVersion = nullptr;
    SetBusSpeedFunction m_setBusSpeed = nullptr;
    OpenDeviceFunction m_openDevice = nullptr;
    CloseDeviceFunction m_closeDevice = nullptr;
    ReadI2CFunction m_readI2C = nullptr;
    WriteI2CFunction m_writeI2C = nullptr;
    int m_sleepTime = 2000;
};
