#pragma once

#include "QuorvaneDevice/Simulator.h"

#include <QHash>

#include <array>
#include <functional>

namespace quvsim {

// The scaler's I2C-to-SPI bridge (slave 0x94): a register file that erases,
// checks and programs the scaler's serial flash, with the scaler's paged
// registers behind 0xF4/0xF5. Busy bits stay set for a few polls.
class SpiFlashBridge : public I2cSlave
{
public:
    static constexpr int FlashSize = 2 * 1024 * 1024;

    // note receives trace events ("erase", "program", "reboot", ...).
    explicit SpiFlashBridge(std::function<void(const QString&, const QJsonObject&)> note);

    bool i2cWrite(const QByteArray& subAddress, const QByteArray& data) override;
    bool i2cRead(const QByteArray& subAddress, int count, QByteArray* answer) override;

    QByteArray flash(int address, int count) const;
    int reboots() const { return m_reboots; }
    quint8 statusRegister() const { return m_status; }
    int pagedRegister(int page, int offset) const { return m_paged.value((page << 8) | offset, 0); }

private:
    void writeRegister(quint8 reg, quint8 value);
    quint8 readRegister(quint8 reg);
    quint32 address() const;
    void eraseBlock(int block);
    void checkErased();
    void programPage();

    std::function<void(const QString&, const QJsonObject&)> m_note;
    std::array<quint8, 256> m_registers{};
    QHash<int, quint8> m_paged;
    QByteArray m_flash;
    QByteArray m_page;
    bool m_spiMode = false;
    bool m_pageSelect = false;
    int m_pagedPage = 0;
    int m_pagedOffset = 0;
    int m_busyPolls = 0;
    int m_programPolls = 0;
    int m_checkPolls = 0;
    quint8 m_status = 0x1C;
    int m_reboots = 0;
};

}
