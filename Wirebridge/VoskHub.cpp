/*
 * Finds a hub by its link speed, tracks whether it is open and sends status and I2C requests to
 * it. The speed searches walk device positions from a start index and stop at the first device
 * whose speed fits. OpenDevice, both MP_MultiOpenDevice variants and OpenBillboard record success
 * in m_bOpened, which a direct call to a single speed search does not do. The query and I2C
 * methods check that flag before they touch the device, and CloseDevice clears it.
 */
#include "VoskHub.h"

#include "GenFun.h"
#include "HubProxy.h"

namespace wirebridge {

// Returns a reference to the pointer itself, so callers can set the shared object as well as read
// it. It is null until someone does.
CVoskHub*& hub()
{
    static CVoskHub* object = nullptr;
    return object;
}

}

using namespace wirebridge;

namespace wirebridge::voskhub {

void logFound(bool superSpeed, uint32_t position)
{
    if (superSpeed) {
        consoleLog("MP_MultiOpenDevice got usb3.0 hub , device index=0n%d \n", int(position));
        return;
    }
    consoleLog("MP_MultiOpenDevice got usb2.0 hub , device index=0n%d \n", int(position));
    // Asked only after a USB 2.0 find, and about the device that is open at that moment.
    if (VH_IsCurrentBillboardDevice())
        consoleLog("Current device index %d is BillboardDevice \n", int(position));
}

}

bool CVoskHub::searchBySpeed(uint32_t& position, const char* logText, int wantedA, int wantedB, uint32_t limit)
{
    consoleLog("%s", logText);
    while (true) {
        // The position goes in by address and is used afterwards as the index of the opened
        // device, so the count goes on from there.
        if (!VH_Open(&position))
            return false;
        int code = SpeedOther;
        if (VH_Speed(&code) != StatusSuccess)
            return false;
        // On a match the device stays open and position names it. Passing the same speed twice
        // searches for just that one.
        if (code == wantedA || code == wantedB)
            return true;
        ++position;
        CloseDevice();
        // Tested after the step, so the start position is tried even if it is already at the
        // limit. With a limit of 30, position 29 is the last one reached by stepping.
        if (position >= limit)
            return false;
    }
}

bool CVoskHub::MP_MultiOpenDevice_USB3(uint32_t& position)
{
    return searchBySpeed(position, "---->CMpFlow::MP_MultiOpenDevice_USB3\n", SpeedSuper, SpeedSuper, 30);
}

bool CVoskHub::MP_MultiOpenDevice_USB2(uint32_t& position)
{
    // Both high speed and full speed count as USB 2.0 here.
    return searchBySpeed(position, "---->CMpFlow::MP_MultiOpenDevice_USB2\n", SpeedHigh, SpeedFull, 30);
}

bool CVoskHub::OpenDevice_USB3()
{
    uint32_t position = 0;
    return searchBySpeed(position, "---->CMpFlow::MP_OpenDevice_USB3\n", SpeedSuper, SpeedSuper, 20);
}

bool CVoskHub::OpenDevice_USB2()
{
    uint32_t position = 0;
    return searchBySpeed(position, "---->CMpFlow::MP_OpenDevice_USB2\n", SpeedHigh, SpeedFull, 20);
}

bool CVoskHub::OpenDevice()
{
    // SuperSpeed is tried first; the second search starts again at position 0.
    bool found = OpenDevice_USB3();
    if (!found)
        found = OpenDevice_USB2();
    m_bOpened = found;
    return found;
}

bool CVoskHub::MP_MultiOpenDevice(uint32_t& position)
{
    // Kept because a failed search moves m_dwIndex, and the second search has to begin where the
    // first did.
    const uint32_t start = position;
    m_dwIndex = start;
    m_bU2Mode = false;
    consoleLog("MP_MultiOpenDevice index=0n%d \n", int(m_dwIndex));
    if (MP_MultiOpenDevice_USB3(m_dwIndex)) {
        m_bOpened = true;
        voskhub::logFound(true, m_dwIndex);
        position = m_dwIndex;
        return true;
    }
    m_dwIndex = start;
    const bool found = MP_MultiOpenDevice_USB2(m_dwIndex);
    if (found) {
        voskhub::logFound(false, m_dwIndex);
    } else {
        consoleLog("Failed to find any Tarnel Hub device exist \n");
    }
    // Written on failure too, so the caller then gets the position where the USB 2.0 search
    // stopped.
    position = m_dwIndex;
    m_bU2Mode = true;
    m_bOpened = found;
    return found;
}

// Tries USB 2.0 first and SuperSpeed second, the reverse of MP_MultiOpenDevice. If neither search
// finds a hub, the caller's position keeps its value.
bool CVoskHub::MP_MultiOpenDevice2(uint32_t& position)
{
    const uint32_t start = position;
    m_bU2Mode = true;
    m_dwIndex = start;
    if (MP_MultiOpenDevice_USB2(m_dwIndex)) {
        voskhub::logFound(false, m_dwIndex);
        position = m_dwIndex;
        m_bOpened = true;
        return true;
    }
    m_bU2Mode = false;
    m_dwIndex = start;
    consoleLog("MP_MultiOpenDevice index=0n%d \n", int(m_dwIndex));
    const bool found = MP_MultiOpenDevice_USB3(m_dwIndex);
    if (found) {
        m_bOpened = true;
        voskhub::logFound(true, m_dwIndex);
        position = m_dwIndex;
    } else {
        consoleLog("Failed to find any Tarnel Hub device exist \n");
    }
    return found;
}

bool CVoskHub::OpenBillboard(uint32_t& position)
{
    m_dwIndex = position;
    // The search works on a copy, so a failure leaves both position and m_dwIndex at the requested
    // value.
    uint32_t found = position;
    const bool result = VH_OpenBillboardDevice(&found);
    m_bOpened = result;
    m_bIsBillboardDevice = true;
    if (result) {
        m_dwIndex = found;
        position = found;
    }
    return result;
}

bool CVoskHub::CloseDevice()
{
    // The command has to go out while the device is still open, hence before VH_Close.
    if (m_bOpened)
        VH_VdCmdEnable(false);
    VH_Close();
    m_bOpened = false;
    return true;
}

bool CVoskHub::IsBillboardDevice()
{
    return m_bOpened && VH_IsCurrentBillboardDevice();
}

bool CVoskHub::GetLocation(uint32_t* location)
{
    return m_bOpened && VH_GetLocation(location);
}

bool CVoskHub::GetSpeed(int32_t* code)
{
    if (!m_bOpened || !code)
        return false;
    // Read into a local first, so the caller's value stays unchanged on failure.
    int value = SpeedOther;
    if (VH_Speed(&value) != StatusSuccess)
        return false;
    *code = value;
    return true;
}

bool CVoskHub::GetBasicInfo(uint16_t* vendor, uint16_t* product, uint16_t* revision, uint32_t* firmware)
{
    if (!m_bOpened)
        return false;
    uint8_t record[16];
    if (VH_Status(record, sizeof record) != StatusSuccess)
        return false;
    // Byte order differs within the record: the revision has its high byte first, while the
    // firmware value starts with its lowest byte.
    const uint16_t revisionValue = uint16_t((record[10] << 8) | record[11]);
    const uint32_t firmwareValue = uint32_t(record[5]) | (uint32_t(record[6]) << 8) | (uint32_t(record[7]) << 16)
                                   | (uint32_t(record[8]) << 24);
    int code = SpeedOther;
    // A failed speed query does not fail the call. The product id then comes from bytes 2 and 3,
    // and the log reports an unknown speed.
    if (VH_Speed(&code) != StatusSuccess)
        code = SpeedOther;
    const uint16_t vendorValue = uint16_t((record[0] << 8) | record[1]);
    // A high-speed hub takes its product id from bytes 4 and 5, the other speeds from 2 and 3;
    // 0x12 and 0x34 give 0x1234.
    const uint16_t productValue =
        code == SpeedHigh ? uint16_t((record[4] << 8) | record[5]) : uint16_t((record[2] << 8) | record[3]);
    // Each output may be null, and none is written until the status record has been read.
    if (revision)
        *revision = revisionValue;
    if (firmware)
        *firmware = firmwareValue;
    if (vendor)
        *vendor = vendorValue;
    if (product)
        *product = productValue;
    const char* format = code == SpeedSuper  ? " Got SuperSpeed hub vid=%#x,pid=%#x \n"
                         : code == SpeedHigh ? " Got HighSpeed hub vid=%#x,pid=%#x \n"
                                             : " Got Unknown speed hub vid=%#x,pid=%#x \n";
    consoleLog(format, unsigned(vendorValue), unsigned(productValue));
    return true;
}

bool CVoskHub::USB2I2C_ConfigAddr(uint8_t address, uint8_t value, uint8_t speed)
{
    if (!m_bOpened)
        return false;
    m_MemAddrLen = value;
    // A vendor request to the device with no data stage: value and address fill wValue, and the
    // length is 0. Only the low three bits of speed are kept, under a set top bit, so speed 1 is
    // sent as 0x81.
    const uint8_t packet[8] = {0x40, 0xF6, value, address, uint8_t(0x80 | (speed & 7)), 0x80, 0x00, 0x00};
    return VH_CtlPipeNoDataOut(packet);
}

namespace wirebridge::voskhub {

// The setup packet of an I2C request: the address word in wValue and wIndex.
void i2cPacket(uint8_t (&packet)[8], uint8_t requestType, uint8_t request, uint32_t addressWord, uint16_t count)
{
    // Setup words go low byte first. Address word 0x12345678 becomes 78 56 34 12, so wValue is
    // 0x5678 and wIndex 0x1234; a count of 0x0102 becomes 02 01.
    packet[0] = requestType;
    packet[1] = request;
    for (int i = 0; i < 4; ++i)
        packet[2 + i] = uint8_t((addressWord >> (8 * i)) & 0xFF);
    packet[6] = uint8_t(count & 0xFF);
    packet[7] = uint8_t(count >> 8);
}

}

bool CVoskHub::USB2I2C_Write(uint32_t addressWord, uint8_t* data, uint16_t count)
{
    if (!m_bOpened)
        return false;
    consoleLog("Open vosk hub device for write success.\n");
    uint8_t packet[8];
    voskhub::i2cPacket(packet, 0x40, 0xC6, addressWord, count);
    // The count travels only inside the packet, so data must hold at least that many bytes.
    return VH_CtlPipeOut(packet, data);
}

bool CVoskHub::USB2I2C_Read(uint32_t addressWord, uint8_t* buffer, uint16_t count)
{
    if (!m_bOpened)
        return false;
    consoleLog("Open vosk hub device for read success.\n");
    uint8_t packet[8];
    // 0xC0 marks a vendor request from device to host, where the write uses 0x40; buffer needs
    // room for count bytes.
    voskhub::i2cPacket(packet, 0xC0, 0xD6, addressWord, count);
    return VH_CtlPipeIn(packet, buffer);
}

void CVoskHub::setStrLocation(const char* text)
{
    // A null text is stored as an empty string.
    m_pStrLocation = text ? text : "";
}
