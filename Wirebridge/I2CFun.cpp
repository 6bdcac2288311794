/*
 * Erases and programs a serial flash by writing bridge registers one at a time through vendor
 * requests to the open hub. UpdateScalarFw drives the order: slave address, SPI mode, protection
 * off, block erase, pages, an optional user-code mark, then reset. Each step is a list of register
 * writes, often followed by polling a status bit with MP_I2C_Wait. A poll that runs out counts as
 * success, so a true result from it doesn't prove that the bit changed.
 */
#include "I2CFun.h"

#include "GenFun.h"
#include "HubProxy.h"
#include "VoskHub.h"
#include "Wirebridge.h"

#include <algorithm>
#include <cerrno>
#include <vector>

using namespace wirebridge;

namespace wirebridge::i2cfun {

constexpr uint8_t BridgeAddress = 0x94;
constexpr uint32_t PageLength = 256;
constexpr uint32_t UserCodeMark = 0x1FF8FE;

uint32_t send(const uint8_t* packet, uint8_t* data, bool withData)
{
    const uint16_t value = uint16_t(packet[2] | (packet[3] << 8));
    const uint16_t index = uint16_t(packet[4] | (packet[5] << 8));
    const uint16_t length = withData ? uint16_t(packet[6] | (packet[7] << 8)) : 0;
    return Proxy_SendVendorCmd(packet[0], packet[1], value, index, length, withData ? data : nullptr);
}

// Writes go out in list order, which matters because later registers act on earlier ones. The call
// stands before "&& ok" so that the remaining writes still run after one fails.
bool writeAll(std::initializer_list<std::pair<uint8_t, uint8_t>> writes)
{
    bool ok = true;
    for (const auto& write : writes)
        ok = MP_I2C_Write(write.first, write.second) && ok;
    return ok;
}

// A block is 64 KB and its number is the top address byte: block 3 covers 0x030000 to 0x03FFFF.
// The erase counts as good only if register 0x75 reads 0xDE afterwards.
bool eraseAndCheck(uint8_t block)
{
    // The last write differs from 0xB8 only in bit 0, the bit polled next. It must come after the
    // address and 0x61 are in place.
    writeAll({{0x64, block}, {0x65, 0}, {0x66, 0}, {0x60, 0xB8}, {0x61, 0xD8}, {0x60, 0xB9}});
    if (!MP_I2C_Wait(0x60, 0x01, 0x00, 5000))
        return false;
    // Sets the start and end address of the range to check, from block:0000 to block:FFFF.
    writeAll({{0x64, block}, {0x65, 0}, {0x66, 0}, {0x72, block}, {0x73, 0xFF}, {0x74, 0xFF}});
    uint8_t mode = 0;
    if (!MP_I2C_Read(0x6F, &mode))
        return false;
    MP_I2C_Write(0x6F, uint8_t(mode | 0x04));
    // The result is ignored because the comparison of register 0x75 below decides.
    MP_I2C_Wait(0x6F, 0x04, 0x00, 5000);
    uint8_t result = 0;
    if (MP_I2C_Read(0x75, &result) && result == 0xDE)
        return true;
    bridgeWait(1);
    return false;
}

}

bool VH_CtrlPipeOut(const uint8_t* packet, uint8_t* data)
{
    return packet && i2cfun::send(packet, data, true) == StatusSuccess;
}

bool VH_CtrlPipeIn(const uint8_t* packet, uint8_t* buffer)
{
    return packet && i2cfun::send(packet, buffer, true) == StatusSuccess;
}

bool VH_CtrlPipeNoDataOut(const uint8_t* packet)
{
    if (packet && i2cfun::send(packet, nullptr, false) == StatusSuccess)
        return true;
    printOut("Error Code : %d", errno);
    return false;
}

bool MP_I2C_Read(uint8_t reg, uint8_t* value)
{
    const uint8_t packet[8] = {0xC0, 0xD6, reg, 0x00, 0x00, 0x00, 0x01, 0x00};
    return value && VH_CtrlPipeIn(packet, value);
}

bool MP_I2C_Write(uint8_t reg, uint8_t value)
{
    const uint8_t packet[8] = {0x40, 0xC6, reg, 0x00, 0x00, 0x00, 0x01, 0x00};
    return VH_CtrlPipeOut(packet, &value);
}

// Both bytes of the value are used: length 1 gives 0x9401, and fast mode puts 0x83 in the index
// (0x81 otherwise).
bool MP_I2C_SetSlaveAddr(uint8_t addressLength, uint8_t fastMode)
{
    const uint8_t speed = fastMode ? 3 : 1;
    const uint8_t packet[8] = {0x40, 0xF6, addressLength, i2cfun::BridgeAddress, uint8_t(0x80 | speed), 0x00, 0x00, 0x00};
    return VH_CtrlPipeNoDataOut(packet);
}

bool MP_I2C_SetDataPort(uint16_t port)
{
    const uint8_t packet[8] = {0x40, 0xE6, uint8_t(port & 0xFF), uint8_t(port >> 8), 0x00, 0x00, 0x00, 0x00};
    return VH_CtrlPipeNoDataOut(packet);
}

// The value must lie within the mask or it can never match. 5000 ms means 500 polls with 10 ms
// between them, plus the time of the reads; below 10 ms nothing is polled and the result is true.
bool MP_I2C_Wait(uint8_t reg, uint8_t mask, uint8_t value, int timeMs)
{
    for (int poll = 0; poll < timeMs / 10; ++poll) {
        uint8_t byte = 0;
        if (!MP_I2C_Read(reg, &byte))
            return false;
        if ((byte & mask) == value)
            return true;
        bridgeWait(10);
    }
    // A wait that runs out lets the sequence go on; only a failed read stops it.
    return true;
}

bool MP_EnterSPIMode()
{
    bool written = false;
    // Up to five attempts, with 2 ms after each failed one.
    for (int attempt = 0; attempt < 5 && !written; ++attempt) {
        written = MP_I2C_Write(0x6F, 0x80);
        if (!written)
            bridgeWait(2);
    }
    const bool ready = written && MP_I2C_Wait(0x6F, 0x80, 0x80, 5000);
    i2cfun::writeAll({{0xF4, 0x9F}, {0xF5, 0x06}, {0xF4, 0xA0}, {0xF5, 0x74}});
    return ready;
}

bool MP_Set_DefaultValue()
{
    return i2cfun::writeAll({{0x6A, 0x03}, {0x6B, 0x0B}, {0x6C, 0x00}, {0x62, 0x06}, {0x63, 0x50}, {0xED, 0x88}, {0xEE, 0x04}});
}

// Register 0xF4 is written before each access to 0xF5, so the pairs must stay in order. A protect
// word is split in two: 0x1234 puts 0x12 in 0xF5 and then 0x34 in 0xF4. Only the final list
// decides the result.
bool MP_Disable_FlashHWProtect(uint32_t protect1, uint32_t protect2)
{
    i2cfun::writeAll({{0xF4, 0x9F}, {0xF5, uint8_t(protect2 >> 8)}, {0xF4, uint8_t(protect2)}});
    uint8_t value = 0;
    if (MP_I2C_Read(0xF5, &value))
        i2cfun::writeAll({{0xF4, 0xAB}, {0xF5, uint8_t((value & 0xF8) | 0x01)}});
    return i2cfun::writeAll({{0xF4, 0x9F}, {0xF5, uint8_t(protect1 >> 8)}, {0xF4, uint8_t(protect1)}, {0xF5, 0x01}});
}

bool MP_Disable_FlashSWProtect()
{
    i2cfun::writeAll({{0x60, 0x68}, {0x61, 0x01}, {0x64, 0x00}, {0x60, 0x69}});
    return MP_I2C_Wait(0x60, 0x01, 0x00, 5000);
}

bool MP_I2C_BlockErase(int16_t firstBlock, int16_t count)
{
    bool ok = true;
    // The int counter can't wrap at the int16_t limit. A failed block doesn't stop the others, but
    // makes the result false.
    for (int b = firstBlock; b < firstBlock + count; ++b)
        ok = i2cfun::eraseAndCheck(uint8_t(b)) && ok;
    // Block 31 holds the user-code mark at 0x1FF8FE, so it is erased too when the range starts
    // above it: first block 32 with count 2 erases 32, 33 and 31.
    if (firstBlock >= 32)
        ok = i2cfun::eraseAndCheck(31) && ok;
    return ok;
}

bool MP_I2C_Initial(uint32_t protect1, uint32_t protect2, int16_t firstBlock, int16_t count)
{
    if (!MP_EnterSPIMode())
        return false;
    // The results of these three steps are ignored; SPI mode and the erase decide.
    MP_Set_DefaultValue();
    MP_Disable_FlashHWProtect(protect1, protect2);
    MP_Disable_FlashSWProtect();
    return MP_I2C_BlockErase(firstBlock, count);
}

bool MP_I2C_WriteInitalize(int pageLength)
{
    return i2cfun::writeAll({{0x6D, 0x02}, {0x71, uint8_t(pageLength - 1)}});
}

// The bytes must not be null and the target must already be erased. Address 0x1FF8FE is sent as
// 0x1F, 0xF8, 0xFE.
bool MP_I2C_WriteSerialFlash(uint32_t address, const uint8_t* bytes, uint16_t length)
{
    i2cfun::writeAll({{0x64, uint8_t(address >> 16)}, {0x65, uint8_t(address >> 8)}, {0x66, uint8_t(address)}});
    if (!MP_I2C_Wait(0x6F, 0x10, 0x10, 5000))
        return false;
    // Copied because the control pipe takes a non-const pointer.
    std::vector<uint8_t> page(bytes, bytes + length);
    const uint8_t packet[8] = {0x40, 0xC6, 0x70, 0x00, 0x00, 0x00, uint8_t(length & 0xFF), uint8_t(length >> 8)};
    if (!VH_CtrlPipeOut(packet, page.data()))
        return false;
    // Written once the data is in; bit 0x20 is then polled until it clears.
    MP_I2C_Write(0x6F, 0xA0);
    return MP_I2C_Wait(0x6F, 0x20, 0x00, 2000);
}

bool MP_I2C_Reset()
{
    i2cfun::writeAll({{0x60, 0x68}, {0x61, 0x01}, {0x64, 0xFF}, {0x60, 0x69}});
    if (!MP_I2C_Wait(0x60, 0x01, 0x00, 2000))
        return false;
    MP_I2C_Write(0xEE, 0x02);
    return true;
}

uint32_t CVoskHub::UpdateScalarFw(uint8_t* image, uint32_t size, uint32_t protect1, uint32_t protect2, char userCode,
                                  int16_t firstBlock, int16_t blockCount, FwProgressCallback callback, void* context)
{
    if (size == 0 || !image) {
        consoleLog("Wrong Fw file");
        return FwStatusImageRefused;
    }
    // User code must carry 0xAA, 0x55 at 0xF8FE. The size is tested first, which keeps both reads
    // inside the image.
    if (userCode && (size <= 0x10000 || image[0xF8FE] != 0xAA || image[0xF8FF] != 0x55))
        return FwStatusImageRefused;
    if (!MP_I2C_SetSlaveAddr(1, 1)) {
        consoleLog("Fail To I2C SetSlaveAddr\n");
        return FwStatusNoRomCode;
    }
    if (!MP_I2C_Initial(protect1, protect2, firstBlock, blockCount)) {
        consoleLog("Fail To I2C Initial\n");
        return FwStatusSpiSetupFailed;
    }
    bridgeWait(10);
    uint8_t percentage = 20;
    if (callback)
        callback(context, percentage);
    MP_I2C_WriteInitalize(int(i2cfun::PageLength));
    // User code starts at its first block, for example 32 * 0x10000 = 0x200000; otherwise writing
    // starts at address 0.
    const uint32_t base = userCode ? uint32_t(firstBlock) * 0x10000u : 0;
    for (uint32_t offset = 0; offset < size; offset += i2cfun::PageLength) {
        // The last page may be short: 1000 bytes go out as 256, 256, 256 and 232.
        const uint32_t length = std::min(i2cfun::PageLength, size - offset);
        if (!MP_I2C_WriteSerialFlash(base + offset, image + offset, uint16_t(length))) {
            consoleLog("Fail To I2C WriteSerialFlash\n");
            return FwStatusPageWriteFailed;
        }
        // Pages fill the range from 20 to 100: 512 of 1024 bytes gives 60. The 64-bit product
        // avoids overflow for large images.
        percentage = uint8_t(uint64_t(offset + length) * 80 / size + 20);
        if (callback)
            callback(context, percentage);
    }
    // The mark comes last, so an update that fails on a page returns before writing it.
    if (userCode) {
        const uint8_t mark[2] = {0xAA, 0x55};
        if (!MP_I2C_WriteSerialFlash(i2cfun::UserCodeMark, mark, 2)) {
            consoleLog("Failed to I2C WriteSerialFlash for Scalar UserCode \n");
            return FwStatusUserCodeFailed;
        }
    }
    bridgeWait(40);
    MP_I2C_Reset();
    if (callback)
        callback(context, 100);
    return FwStatusDone;
}
