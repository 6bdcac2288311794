/*
 * Brings a hub into ROM code, writes a firmware image to its flash and starts it. The queries read
 * the open hub's status record, while a reset closes the hub and then has to find it again by
 * position. UpdateHubFw ties the steps together: ROM code, erase, write in chunks, read back,
 * compare, reset. The first two bytes of the image's configuration block are held back until the
 * compare has passed, so a run that stops during writing does not leave them in flash.
 */
#include "VoskFun.h"

#include "GenFun.h"
#include "HubProxy.h"
#include "VoskFwInfo.h"
#include "VoskHub.h"
#include "Wirebridge.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace wirebridge;

namespace wirebridge::voskfun {

constexpr uint32_t ChunkSize = 4096;
constexpr int PauseMs = 128;

bool readRecord(uint8_t (&record)[32])
{
    return VH_Status(record, sizeof record) == StatusSuccess;
}

uint8_t advance(uint8_t percentage, uint32_t chunk, uint32_t size)
{
    // Writing and reading back add about 40 points each. With 8192 bytes the value goes 10, 30,
    // 50, 70, 90; the cast drops fractions, so three equal chunks go 10, 23, 36, 49.
    return uint8_t(double(percentage) + double(chunk) / double(size) * 40.0);
}

}

bool VoskFun_IsRomCode()
{
    uint8_t record[32];
    // False can also mean that the record could not be read.
    return voskfun::readRecord(record) && !(record[15] & 0x02);
}

uint8_t VoskFun_GetResetMode()
{
    uint8_t record[32];
    return voskfun::readRecord(record) ? record[13] : 0;
}

uint16_t VoskFun_GetFwVer()
{
    uint8_t record[32];
    // High byte first: 0x12 and 0x34 give 0x1234. A failed read gives 0.
    return voskfun::readRecord(record) ? uint16_t((record[10] << 8) | record[11]) : 0;
}

bool VoskFun_ResetDevEx(uint8_t mode)
{
    // A mode not listed below sends no reset and counts as success, but the hub is closed all the
    // same.
    uint32_t status = StatusSuccess;
    if (mode == 0)
        status = VH_HubReset();
    else if (mode == 0x21)
        status = VH_HubResetRom();
    else if (mode == 0x22)
        status = VH_HubResetCode(1, 1);
    VH_Close();
    return status == StatusSuccess;
}

bool VoskFun_ResetDev(uint8_t mode)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            bridgeWait(voskfun::PauseMs);
        if (VoskFun_ResetDevEx(mode))
            return true;
    }
    return false;
}

bool VoskFun_ResetAndWait(uint32_t position, uint8_t mode)
{
    // The mode must be read now, since the reset closes the hub.
    const uint8_t resetMode = mode == 0x21 ? VoskFun_GetResetMode() : 0;
    if (!VoskFun_ResetDev(mode))
        return false;
    const int waitMs = mode == 0x21 && resetMode == 1 ? 1000 : 2000;
    for (int attempt = 0; attempt < 20; ++attempt) {
        bridgeWait(waitMs);
        // Each attempt starts from the requested position again, whatever the last search left in
        // the variable.
        uint32_t found = position;
        if (VH_Open(&found))
            return true;
    }
    return false;
}

bool VoskFun_OpenRomDevice(uint32_t position)
{
    if (VoskFun_IsRomCode())
        return true;
    // The second check matters because a hub that came back after the reset may still not be
    // running ROM code.
    return VoskFun_ResetAndWait(position, 0x21) && VoskFun_IsRomCode();
}

bool VoskFun_MultiOpenRomDevice(uint32_t location, int startIndex)
{
    for (int index = startIndex;; ++index) {
        int found = index;
        if (!OpenMultiDevice(&found))
            return false;
        uint32_t id = 0;
        // Goes by location rather than index, and an id of 0 never matches. The loop ends when no
        // further device opens.
        if (GetLocationID(&id) && id == location)
            return VoskFun_OpenRomDevice(uint32_t(found));
    }
}

bool VoskFun_EraseFlash()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool erased = VH_EraseFlash(0) == StatusSuccess;
        // The pause also follows a successful erase, so the caller's next flash access comes at
        // least 128 ms later.
        bridgeWait(voskfun::PauseMs);
        if (erased)
            return true;
    }
    return false;
}

long Flash_GetVendorConfigAddr(const uint8_t* image, uint32_t size)
{
    if (!image || size < 256)
        return -1;
    const long signature = FwFindSignature(image, long(size));
    // A 1024-byte image with its signature at 768 gives 752. A signature at offset 0 leaves no
    // room for the block and gives -1.
    return signature >= 16 ? signature - 16 : -1;
}

uint32_t CVoskHub::UpdateHubFw(uint8_t* image, uint32_t size, FwProgressCallback callback, void* context)
{
    if (!callback)
        return FwStatusNoCallback;
    // An empty image would only erase the hub's flash.
    if (!image || size == 0) {
        consoleLog("Wrong Fw file");
        return FwStatusImageRefused;
    }
    if (!VoskFun_OpenRomDevice(m_dwIndex)) {
        consoleLog("Fail To Open Rom Device\nPlease Load Driver firstly\nThen replugin usb hub device\n");
        return FwStatusNoRomCode;
    }
    const long block = Flash_GetVendorConfigAddr(image, size);
    const bool hasBlock = block >= 0 && image[block] == 0x55 && image[block + 1] == 0xAA;
    uint8_t marker[2] = {0, 0};
    if (hasBlock) {
        marker[0] = image[block];
        marker[1] = image[block + 1];
        // The caller's image is changed here so that the write and the compare both see 0xFF, the
        // erased state of flash, which can be programmed later without another erase.
        image[block] = 0xFF;
        image[block + 1] = 0xFF;
        uint8_t zeros[2] = {0, 0};
        VH_WriteFlash(uint32_t(block), zeros, 2);
    }
    if (!VoskFun_EraseFlash()) {
        consoleLog("Fail to Erase Flash\n");
        return FwStatusEraseFailed;
    }
    uint8_t percentage = 10;
    callback(context, percentage);
    for (uint32_t offset = 0; offset < size; offset += voskfun::ChunkSize) {
        const uint32_t chunk = std::min(voskfun::ChunkSize, size - offset);
        if (VH_WriteFlash(offset, image + offset, uint16_t(chunk)) != StatusSuccess) {
            consoleLog("Fail to Write Flash\n");
            return FwStatusWriteFailed;
        }
        percentage = voskfun::advance(percentage, chunk, size);
        callback(context, percentage);
    }
    consoleLog("Write Flash done. \n");
    std::vector<uint8_t> readBack(size);
    for (uint32_t offset = 0; offset < size; offset += voskfun::ChunkSize) {
        const uint32_t chunk = std::min(voskfun::ChunkSize, size - offset);
        if (VH_ReadFlash(offset, readBack.data() + offset, uint16_t(chunk)) != StatusSuccess) {
            consoleLog("Fail to Read Flash\n");
            return FwStatusHubFailed;
        }
        percentage = voskfun::advance(percentage, chunk, size);
        callback(context, percentage);
    }
    consoleLog("Verify Flash...\n");
    // This has to come before the marker is put back, because the flash still holds 0xFF at those
    // two bytes.
    if (std::memcmp(readBack.data(), image, size) != 0) {
        consoleLog("Fail to verify flash\n");
        return FwStatusHubFailed;
    }
    percentage = uint8_t(percentage + 10);
    if (hasBlock) {
        image[block] = marker[0];
        image[block + 1] = marker[1];
        VH_WriteFlash(uint32_t(block), marker, 2);
    }
    consoleLog("Reset to Flash Code...\n");
    if (!VoskFun_ResetAndWait(m_dwIndex, 0x22)) {
        consoleLog("Fail to Reset to Flash Code\n");
        return FwStatusHubFailed;
    }
    // The last report waits until the hub has been opened again after its reset.
    callback(context, percentage);
    return FwStatusDone;
}
