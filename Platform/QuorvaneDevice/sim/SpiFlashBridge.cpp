/*
 * Emulates a chip whose registers, written and read over I2C, give access to a flash memory held
 * in a byte array. A write stores its value in the register file, and certain values or value
 * changes also start an erase, a page program, an erased check or a reboot. These act on the array
 * at once, then leave poll counters that make the next status reads report busy. Address, command
 * and page data must therefore be written before the register that starts the operation.
 */
#include "SpiFlashBridge.h"

#include <QJsonObject>

#include <algorithm>

namespace quvsim {

namespace spibridge {
constexpr quint8 RegControl = 0x60;
constexpr quint8 RegCommand = 0x61;
constexpr quint8 RegAddressHigh = 0x64;
constexpr quint8 RegMode = 0x6F;
constexpr quint8 RegPageData = 0x70;
constexpr quint8 RegCheckEnd = 0x72;
constexpr quint8 RegCheckResult = 0x75;
constexpr quint8 RegReboot = 0xEE;
constexpr quint8 RegPagedIndex = 0xF4;
constexpr quint8 RegPagedData = 0xF5;
constexpr int BlockSize = 0x10000;
}

using namespace spibridge;

// The flash starts as all 0xFF, the erased state, so a first page can be programmed without an
// erase.
SpiFlashBridge::SpiFlashBridge(std::function<void(const QString&, const QJsonObject&)> note)
    : m_note(std::move(note)), m_flash(FlashSize, char(0xFF))
{
}

bool SpiFlashBridge::i2cWrite(const QByteArray& subAddress, const QByteArray& data)
{
    if (subAddress.size() != 1 || data.isEmpty())
        return false;
    const quint8 reg = quint8(subAddress.at(0));
    // Page data collects in a buffer over as many writes as the host needs, until programPage()
    // takes it.
    if (reg == RegPageData) {
        m_page.append(data);
        return true;
    }
    writeRegister(reg, quint8(data.at(0)));
    return true;
}

bool SpiFlashBridge::i2cRead(const QByteArray& subAddress, int count, QByteArray* answer)
{
    if (subAddress.size() != 1 || count < 1)
        return false;
    // One byte is returned whatever the count, and reading a status register uses up one busy
    // poll.
    answer->clear();
    answer->append(char(readRegister(quint8(subAddress.at(0)))));
    return true;
}

QByteArray SpiFlashBridge::flash(int address, int count) const
{
    if (address < 0 || count < 0 || address + count > m_flash.size())
        return QByteArray();
    return m_flash.mid(address, count);
}

// The high byte comes first: 0x01, 0x20, 0x00 give 0x012000.
quint32 SpiFlashBridge::address() const
{
    return (quint32(m_registers[RegAddressHigh]) << 16) | (quint32(m_registers[RegAddressHigh + 1]) << 8)
           | m_registers[RegAddressHigh + 2];
}

void SpiFlashBridge::writeRegister(quint8 reg, quint8 value)
{
    // The old value is kept because erase and status write start on a change, such as 0xB8 to
    // 0xB9, not on the value alone.
    const quint8 previous = m_registers[reg];
    m_registers[reg] = value;
    switch (reg) {
    case RegMode:
        if (value == 0x80) {
            m_spiMode = true;
        } else if (value == 0xA0) {
            programPage();
        } else if (value & 0x04) {
            checkErased();
        }
        break;
    case RegControl:
        if (previous == 0xB8 && value == 0xB9 && m_registers[RegCommand] == 0xD8 && m_spiMode) {
            eraseBlock(m_registers[RegAddressHigh]);
        } else if (previous == 0x68 && value == 0x69 && m_registers[RegCommand] == 0x01 && m_spiMode) {
            m_status = m_registers[RegAddressHigh];
            m_busyPolls = 1;
            m_note(QStringLiteral("spiStatusWrite"), {{QStringLiteral("status"), int(m_status)}});
        }
        break;
    case RegReboot:
        if (value == 0x02) {
            ++m_reboots;
            // Erase, program and status write are ignored from here until 0x80 is written to the
            // mode register again.
            m_spiMode = false;
            m_note(QStringLiteral("scalerReboot"), {});
        }
        break;
    case RegPagedIndex:
        // 0x9F makes the next data write choose the page; other values set the offset. Page 2 with
        // offset 0x10 gives key 0x210.
        if (value == 0x9F)
            m_pageSelect = true;
        else
            m_pagedOffset = value;
        break;
    case RegPagedData:
        if (m_pageSelect) {
            m_pagedPage = value;
            m_pageSelect = false;
        } else {
            m_paged.insert((m_pagedPage << 8) | m_pagedOffset, value);
        }
        break;
    default:
        break;
    }
}

quint8 SpiFlashBridge::readRegister(quint8 reg)
{
    switch (reg) {
    case RegMode: {
        quint8 value = m_spiMode ? 0x90 : 0x00;
        if (m_programPolls > 0) {
            value |= 0x20;
            --m_programPolls;
        }
        if (m_checkPolls > 0) {
            value |= 0x04;
            --m_checkPolls;
        }
        return value;
    }
    case RegControl: {
        // The stored start bit is masked out, or a finished erase would read as busy forever.
        // After an erase two reads show bit 0 set, the third shows it clear.
        quint8 value = m_registers[RegControl] & 0xFE;
        if (m_busyPolls > 0) {
            value |= 0x01;
            --m_busyPolls;
        }
        return value;
    }
    case RegPagedData:
        return m_paged.value((m_pagedPage << 8) | m_pagedOffset, 0);
    default:
        return m_registers[reg];
    }
}

void SpiFlashBridge::eraseBlock(int block)
{
    const int start = block * BlockSize;
    if (start + BlockSize <= m_flash.size())
        std::fill(m_flash.begin() + start, m_flash.begin() + start + BlockSize, char(0xFF));
    m_busyPolls = 2;
    m_note(QStringLiteral("spiErase"), {{QStringLiteral("block"), block}});
}

void SpiFlashBridge::checkErased()
{
    const int start = int(m_registers[RegCheckEnd]) * BlockSize;
    // The end offset is inclusive, hence the + 1: 0x02, 0xFF, 0xFF checks 0x20000 up to, but not
    // including, 0x30000.
    const int end = start + ((int(m_registers[RegCheckEnd + 1]) << 8) | m_registers[RegCheckEnd + 2]) + 1;
    bool erased = start >= 0 && end <= m_flash.size();
    for (int i = start; erased && i < end; ++i)
        erased = quint8(m_flash.at(i)) == 0xFF;
    m_registers[RegCheckResult] = erased ? 0xDE : 0x00;
    m_checkPolls = 1;
}

void SpiFlashBridge::programPage()
{
    const quint32 start = address();
    if (m_spiMode && start + quint32(m_page.size()) <= quint32(m_flash.size())) {
        // NOR flash: programming only clears bits.
        for (int i = 0; i < m_page.size(); ++i)
            m_flash[int(start) + i] = char(quint8(m_flash.at(int(start) + i)) & quint8(m_page.at(i)));
        m_note(QStringLiteral("spiProgram"), {{QStringLiteral("address"), double(start)}, {QStringLiteral("bytes"), m_page.size()}});
    }
    // The buffer is emptied even when nothing was programmed, so old bytes can't lead the next
    // page.
    m_page.clear();
    m_programPolls = 1;
}

}
