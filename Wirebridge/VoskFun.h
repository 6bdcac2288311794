#pragma once

// Hub firmware: ROM code and resets, the flash erase and the vendor
// configuration block of an image.

#include <cstdint>

bool VoskFun_IsRomCode();
uint8_t VoskFun_GetResetMode();
uint16_t VoskFun_GetFwVer();
bool VoskFun_ResetDevEx(uint8_t mode);
bool VoskFun_ResetDev(uint8_t mode);
bool VoskFun_ResetAndWait(uint32_t position, uint8_t mode);
bool VoskFun_OpenRomDevice(uint32_t position);
bool VoskFun_MultiOpenRomDevice(uint32_t location, int startIndex);
bool VoskFun_EraseFlash();
// Offset of the vendor configuration block (16 bytes before the image
// signature), or -1.
long Flash_GetVendorConfigAddr(const uint8_t* image, uint32_t size);
