#pragma once

// A connection through a USB-to-I2C bridge whose library is loaded at run time
// from the application tree: the library's loading, the open handle, the checks
// before a transfer, the read and the failure lines are the same for every
// bridge; the bridge's functions and its write waits are each bridge's own.

#include "CalibrationExport.h"
#include "DisplayConnection.h"

#include <string>
#include <vector>

class DynamicLibrary;

class CALIBRATION_EXPORT UsbBridgeDisplayConnection : public DisplayConnection
{
public:
    bool isOpen() override;
    bool read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
              bool verbose) override;
    QString libraryPath() override;
    bool loaded() override;

    bool connectionNotOpen();
    std::string i2cError();

protected:
    // libraryFile below the application path, the bridge's name in the log, the
    // error line of a library that does not load.
    UsbBridgeDisplayConnection(const QString& libraryFile, const QString& bridgeName, const QString& loadFailure);

    // "<bridge> <function>(<address>) - <description>", the head of every transfer's lines.
    QString transferText(const QString& function, unsigned char address, const QString& description) const;
    // False, with an error line, for an empty command or a connection not ready.
    bool readyToSend(const std::vector<unsigned char>& bytes);
    void logBytes(const QString& text, const std::vector<unsigned char>& bytes);
    // True for a bridge result other than zero; otherwise the failure line.
    bool finishTransfer(int result, const QString& text);
    // Whole seconds only: a wait under 1000 ms waits nothing.
    static void waitWholeSeconds(int milliseconds);

    DynamicLibrary* m_library = nullptr;
    int m_handle = 0;

private:
    virtual int readFromBridge(unsigned char address, std::vector<unsigned char>& data) = 0;
    // The error of a loaded, open bridge.
    virtual std::string senseError() = 0;

    QString m_libraryFile;
    QString m_bridgeName;
    QString m_loadFailure;
    bool m_resolved = false;
};
