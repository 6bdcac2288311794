#pragma once

// A connection through a Microchip USB-to-I2C bridge, driven by Microchip's
// bridge library, loaded at run time from the application tree's Frameworks
// folder (no Linux build of it exists: without it every open and scan
// fails). Bridges are found by USB vendor and product id and numbered in
// scan order; the first byte of a command is the I2C device address, a read
// sets the address's read bit, and the library's last error code decides a
// transfer's success.
// The 5K and 8K variants change ids, library and waits.

#include "CalibrationExport.h"
#include "DisplayConnection.h"

#include <QPair>
#include <QVector>

#include <cstdint>

class DynamicLibrary;

class CALIBRATION_EXPORT HarnbyMCDisplayConnection : public DisplayConnection
{
public:
    // The bridge library's functions as this connection calls them.
    using ScanDevicesWithIDFunction = unsigned int (*)(unsigned short, unsigned short, uint32_t*);
    using OpenDeviceFunction = int (*)(int, unsigned char);
    using OpenDeviceWithIDFunction = int (*)(unsigned short, unsigned short, int, unsigned char);
    using CloseDeviceFunction = unsigned int (*)(int);
    using WriteI2CFunction = unsigned int (*)(int, unsigned char, unsigned char*, unsigned int);
    using ReadI2CFunction = unsigned int (*)(int, unsigned char, unsigned char*, unsigned int);
    using GetLastErrorCodeFunction = unsigned char (*)(int);

    static constexpr unsigned short MicrochipVendorId = 0x04D8;

    HarnbyMCDisplayConnection();
    ~HarnbyMCDisplayConnection() override;

    bool scan(std::vector<unsigned short>& indexes) override;
    bool open(unsigned short index, unsigned short& openedIndex) override;
    bool open(const QString& serialNumber) override;
    bool isOpen() override;
    bool close() override;
    bool read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
              bool verbose) override;
    bool writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool verbose) override;
    bool writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description, int delay,
                               bool verbose) override;
    QString libraryPath() override;
    bool initLib(const std::wstring& path) override;
    bool loaded() override;
    bool shutDown() override;

    virtual void scanDevice(unsigned short productId, std::vector<unsigned short>& indexes);
    virtual void scanAllDevices(std::vector<unsigned short>& indexes);

    // (product id, device number within it) of each index of the last scan.
    const QVector<QPair<uint32_t, uint32_t>>& devices() const { return m_devices; }

protected:
    // The steps of scanDevice, open and read with the ids, speed selector and waits of a variant.
    void scanDeviceWith(unsigned short vendorId, unsigned short productId, std::vector<unsigned short>& indexes);
    bool openWith(unsigned short vendorId, unsigned char speed, unsigned short index, unsigned short& openedIndex,
                  const QString& openedLine, bool logSpeed);
    bool readAndWait(unsigned char address, std::vector<unsigned char>& data, const QString& description,
                     int waitMs);

private:
    // Writes the command and waits waitMs (command delay 0 when negative).
    bool writeAndWait(const std::vector<unsigned char>& bytes, const QString& description, int waitMs);
    void waitAfterTransfer(int waitMs);
    void failTransfer(const QString& text);
    void forgetLibrary();

    QVector<QPair<uint32_t, uint32_t>> m_devices;
    int m_handle = -1;
    DynamicLibrary* m_library = nullptr;
    ScanDevicesWithIDFunction m_scanDevicesWithID = nullptr;
    OpenDeviceFunction m_openDevice = nullptr;
    OpenDeviceWithIDFunction m_openDeviceWithID = nullptr;
    CloseDeviceFunction m_closeDevice = nullptr;
    WriteI2CFunction m_writeI2C = nullptr;
    ReadI2CFunction m_readI2C = nullptr;
    GetLastErrorCodeFunction m_getLastErrorCode = nullptr;
};
