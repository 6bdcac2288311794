#pragma once

// The transport between a display controller and the scaler of one monitor:
// opening it, I2C reads and writes of byte strings, a retry count, four
// command delays and the settle wait.

#include "ColorCalibrator.h"
#include "DisplayIdentification.h"

#include <QString>

#include <string>
#include <vector>

class DisplayConnection
{
public:
    // The index reported by an open that found nothing.
    static constexpr unsigned short NOT_AN_INDEX = 9999;

    DisplayConnection();
    virtual ~DisplayConnection();

    virtual bool scan(std::vector<unsigned short>& indexes);
    virtual bool open(unsigned short index, unsigned short& openedIndex) = 0;
    virtual bool open(const QString& serialNumber);
    virtual bool isOpen();
    virtual bool close() = 0;
    virtual void inhibitClose(bool inhibit);
    virtual void closeInhibited();
    virtual bool reset();
    virtual bool isReadyToTransmit(unsigned long& count);
    virtual bool read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
                      bool verbose) = 0;
    virtual bool writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool verbose) = 0;
    virtual bool writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description, int delay,
                                       bool verbose);
    virtual QString libraryPath() = 0;
    virtual bool initLib(const std::wstring& path) = 0;
    virtual bool loaded() = 0;
    virtual bool shutDown();
    virtual void setRetryCount(unsigned long count);
    virtual unsigned long retryCount();
    virtual void settle(unsigned int milliseconds);
    virtual bool setCommandDelay(ColorCalibrator::eDelayTime kind, int milliseconds);
    virtual bool commandDelay(ColorCalibrator::eDelayTime kind, int& milliseconds);
    virtual void settleCommand(ColorCalibrator::eDelayTime kind);
    virtual void setSleepTime(int milliseconds);
    virtual bool setClockSpeedI2C(int kiloHertz);
    virtual bool setLatencyTimer(int milliseconds);

    // Makes no connection from an identifier: connections come with their controller.
    static DisplayConnection* factory(const QString& identifier);
    static QString hex2arg(unsigned int value);

private:
    unsigned long m_retryCount = 0;
    int m_delays[4] = {100, 250, 1000, 4000};
};
