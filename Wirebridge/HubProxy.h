#pragma once

// The device layer of the bridge: finds hubs and billboard devices among the
// system's USB devices by enumeration position, holds the one open device and
// sends the hub's vendor requests to it.

#include "DeviceLayer.h"

#include <cstdint>
#include <memory>

namespace wirebridge {

// The process-wide layer: the one chosen by the settings file ("usb") on first
// use, or the one a test injected (null: choose again).
DeviceLayer& deviceLayer();
void setDeviceLayer(std::unique_ptr<DeviceLayer> layer);

// Blocks for a fixed wait of the bridge, scaled by the layer's time scale.
void bridgeWait(int milliseconds);

// Vendor id of the hubs.
constexpr uint16_t HubVendorId = 0x0BDA;

bool isTarnelHub(const UsbDeviceEntry& device);
bool isTarnelBillboard(const UsbDeviceEntry& device);

}

bool VH_Open(uint32_t* position);
bool VH_OpenBillboardDevice(uint32_t* position);
void VH_Close();
uint32_t VH_Speed(int* code);
bool VH_GetLocation(uint32_t* location);
bool VH_IsCurrentBillboardDevice();
bool IsExistDevice();

uint32_t Proxy_SendVendorCmd(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                             uint8_t* data);
uint32_t Proxy_SendVendorCmd2(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                              uint8_t* data);

// Requests described by an 8-byte setup packet.
bool VH_CtlPipeOut(const uint8_t* packet, uint8_t* data);
bool VH_CtlPipeIn(const uint8_t* packet, uint8_t* buffer);
bool VH_CtlPipeNoDataOut(const uint8_t* packet);

// The hub's vendor requests; each returns the platform status (0 for success).
uint32_t VH_VdCmdEnable(bool enable);
uint32_t VH_Status(uint8_t* buffer, uint16_t count);
uint32_t VH_HubReset();
uint32_t VH_HubResetRom();
uint32_t VH_HubResetCode(uint8_t a, uint8_t b);
uint32_t VH_EraseFlash(uint32_t address);
uint32_t VH_WriteFlash(uint32_t address, uint8_t* data, uint16_t count);
uint32_t VH_ReadFlash(uint32_t address, uint8_t* buffer, uint16_t count);
uint32_t VH_ReadMem(uint32_t address, uint8_t* buffer, uint16_t count);
uint32_t VH_WriteMem(uint32_t address, uint8_t* data, uint16_t count);
