#pragma once

// A connection through a USB-to-I2C bridge built on the TI TUSB3410, driven
// by TI's bridge library, loaded at run time from the application tree's
// Frameworks folder (no Linux build of it exists: without it every open and
// scan fails). The first byte of a command is the I2C device address; the
// rest goes out unchanged. Every write waits a whole second.

#include "CalibrationExport.h"
#include "UsbBridgeDisplayConnection.h"

#include <array>
#include <cstdint>

class DynamicLibrary;

class CALIBRATION_EXPORT TI3410DisplayConnection : public UsbBridgeDisplayConnection
{
public:
    // The bridge library's functions as this connection calls them.
    using AvailableDevicesFunction = int (*)();
    using OpenDeviceFunction = int (*)(int);
    using WriteI2CFunction = int (*)(unsigned char, unsigned char*, unsigned short);
    using ReadI2CFunction = int (*)(unsigned char, unsigned char*, unsigned char);
    using CloseDeviceFunction = int (*)(int);

    // The bridge's I2C sense record: byte 2 the sense key, 12 zero, 13 the I2C error.
    using SenseRecord = std::array<unsigned char, 32>;

    TI3410DisplayConnection();
    ~TI3410DisplayConnection() override;

    bool scan(std::vector<unsigned short>& indexes) override;
    bool open(unsigned short index, unsigned short& openedIndex) override;
    bool close() override;
    bool writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool verbose) override;
    bool writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description, int delay,
                               bool verbose) override;
    bool initLib(const std::wstring& path) override;

protected:
    // No function of the bridge library fills the sense record; a bridge that
    // delivers one hands it over here.
    void setSenseRecord(const SenseRecord& record) { m_sense = record; }

private:
    // Checks, logs and hands the command to the bridge; the bridge's result, or
    // false in `sent` when nothing reached it.
    int transfer(const std::vector<unsigned char>& bytes, const QString& description, bool verbose, QString& text,
                 bool& sent);
    int readFromBridge(unsigned char address, std::vector<unsigned char>& data) override;
    std::string senseError() override;

    AvailableDevicesFunction m_availableDevices = nullptr;
    OpenDeviceFunction m_openDevice = nullptr;
    WriteI2CFunction m_writeI2C = nullptr;
    ReadI2CFunction m_readI2C = nullptr;
    CloseDeviceFunction m_closeDevice = nullptr;
    SenseRecord m_sense{};
};
