#pragma once

// A connection that sends nothing: every command written to it is shown as a
// line of text ("0x6e 0x51 ... <cksum>") to an attached message observer.

#include "DisplayConnection.h"

class IMessageObserver;

class LoopbackConnection : public DisplayConnection
{
public:
    explicit LoopbackConnection(DisplayConnection* wrapped);
    ~LoopbackConnection() override;

    bool open(unsigned short index, unsigned short& openedIndex) override;
    bool close() override;
    bool read(unsigned char address, std::vector<unsigned char>& data, const QString& description,
              bool verbose) override;
    bool writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool verbose) override;
    QString libraryPath() override;
    bool initLib(const std::wstring& path) override;
    bool loaded() override;
    bool setCommandDelay(ColorCalibrator::eDelayTime kind, int milliseconds) override;
    bool commandDelay(ColorCalibrator::eDelayTime kind, int& milliseconds) override;
    void settleCommand(ColorCalibrator::eDelayTime kind) override;

    bool attach(IMessageObserver* observer);
    bool detach(IMessageObserver* observer);
    bool observerNotSet();

private:
    DisplayConnection* m_wrapped;
    IMessageObserver* m_observer = nullptr;
};
