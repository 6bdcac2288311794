/*
 * Routes the hub's vendor requests to the one open USB device through a replaceable device layer,
 * created on first use. Opening walks the layer's device list by position, remembers the matching
 * entry and then sends the command-enable request. The VH_ calls after that build setup fields and
 * pass through the Proxy_ functions, which return StatusNotFound while no device is open. The
 * layer and the remembered entry are process-wide state with no locking here, so callers must
 * serialize their use.
 */
#include "HubProxy.h"

#include "GenFun.h"
#include "LibusbLayer.h"
#include "SimLayer.h"

#include "QuorvaneDevice/DeviceDriver.h"

#include <QJsonObject>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace wirebridge {

namespace hubproxy {

std::unique_ptr<DeviceLayer>& layerSlot()
{
    static std::unique_ptr<DeviceLayer> layer;
    return layer;
}

// The open device's entry (what the billboard test needs of it).
UsbDeviceEntry& openEntry()
{
    // The entry outlives the device: closing doesn't clear it, so test isOpen() before relying on
    // it.
    static UsbDeviceEntry entry;
    return entry;
}

constexpr unsigned RequestTimeoutMs = 10000;

// Positions count every listed device, not just the accepted ones. With a keyboard, hub A and hub
// B listed, start 0 opens hub A and writes back 1, and a search from 2 finds hub B. A null
// position starts at 0, and on failure the caller's position stays as it was.
bool openByPosition(uint32_t* position, bool (*accepts)(const UsbDeviceEntry&))
{
    const uint32_t start = position ? *position : 0;
    DeviceLayer& layer = deviceLayer();
    std::vector<UsbDeviceEntry> devices;
    if (!layer.list(devices))
        return false;
    uint16_t counter = 0;
    for (const UsbDeviceEntry& device : devices) {
        if (counter >= start && accepts(device)) {
            // The first match decides: if it can't be opened, the search ends instead of trying
            // later devices.
            if (layer.open(device) != StatusSuccess)
                return false;
            openEntry() = device;
            // Has to follow the open, since requests without an open device are turned away. Its
            // status is ignored, so the open still succeeds if this request fails.
            VH_VdCmdEnable(true);
            if (position)
                *position = counter;
            return true;
        }
        ++counter;
    }
    return false;
}

bool isHubOrBillboard(const UsbDeviceEntry& device)
{
    return isTarnelHub(device) || isTarnelBillboard(device);
}

}

DeviceLayer& deviceLayer()
{
    std::unique_ptr<DeviceLayer>& layer = hubproxy::layerSlot();
    if (!layer) {
        if (quvdev::layerUsesSimulator(quvdev::readFrameworkSettings(), QStringLiteral("usb")))
            layer = std::make_unique<SimLayer>();
        else
            layer = std::make_unique<LibusbLayer>();
    }
    return *layer;
}

// The old layer is closed while it still owns its device, then destroyed by the assignment.
// References obtained earlier from deviceLayer() dangle afterwards.
void setDeviceLayer(std::unique_ptr<DeviceLayer> layer)
{
    if (hubproxy::layerSlot())
        hubproxy::layerSlot()->close();
    hubproxy::layerSlot() = std::move(layer);
}

void bridgeWait(int milliseconds)
{
    const double scale = deviceLayer().timeScale();
    if (milliseconds <= 0 || scale <= 0)
        return;
    // Microseconds keep fractions of a millisecond: 1 ms at scale 0.5 sleeps 500 microseconds. A
    // scale of 0 skips waits altogether.
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(milliseconds * scale * 1000.0)));
}

// Class 9 is the USB hub class. Both class and speed must have been readable, and full speed is
// excluded because that case belongs to the billboard fallback.
bool isTarnelHub(const UsbDeviceEntry& device)
{
    return device.vendorId == HubVendorId && device.classReadable && device.deviceClass == 9
           && device.deviceSubClass == 0 && device.speedReadable
           && (device.speed == SpeedHigh || device.speed == SpeedSuper);
}

bool isTarnelBillboard(const UsbDeviceEntry& device)
{
    if (device.vendorId != HubVendorId)
        return false;
    // Class 0x11 is the USB billboard class. A readable class settles the answer, so the speed
    // fallback isn't reached.
    if (device.classReadable)
        return device.deviceClass == 0x11 && device.deviceSubClass == 0;
    // Without class information a full-speed device that reads as a hub counts.
    return device.speedReadable && device.deviceClass == 9 && device.deviceSubClass == 0 && device.speed == SpeedFull;
}

}

using namespace wirebridge;

bool VH_Open(uint32_t* position)
{
    return hubproxy::openByPosition(position, hubproxy::isHubOrBillboard);
}

bool VH_OpenBillboardDevice(uint32_t* position)
{
    return hubproxy::openByPosition(position, isTarnelBillboard);
}

void VH_Close()
{
    deviceLayer().close();
}

uint32_t VH_Speed(int* code)
{
    if (!code)
        return 4;
    if (!deviceLayer().isOpen())
        return 29;
    return deviceLayer().speed(*code);
}

bool VH_GetLocation(uint32_t* location)
{
    if (!location || !deviceLayer().isOpen())
        return false;
    return deviceLayer().location(*location) == StatusSuccess;
}

// The open test comes first because the remembered entry may belong to a device closed since.
bool VH_IsCurrentBillboardDevice()
{
    return deviceLayer().isOpen() && isTarnelBillboard(hubproxy::openEntry());
}

// Only lists devices and opens none, so a device already open stays open.
bool IsExistDevice()
{
    std::vector<UsbDeviceEntry> devices;
    if (!deviceLayer().list(devices))
        return false;
    for (const UsbDeviceEntry& device : devices) {
        if (hubproxy::isHubOrBillboard(device))
            return true;
    }
    return false;
}

uint32_t Proxy_SendVendorCmd(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                             uint8_t* data)
{
    if (!deviceLayer().isOpen())
        return StatusNotFound;
    return deviceLayer().control(requestType, request, value, index, data, length, 0);
}

// Differs from Proxy_SendVendorCmd only in the timeout argument: 10000 ms here, 0 there.
uint32_t Proxy_SendVendorCmd2(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint16_t length,
                              uint8_t* data)
{
    if (!deviceLayer().isOpen())
        return StatusNotFound;
    return deviceLayer().control(requestType, request, value, index, data, length, hubproxy::RequestTimeoutMs);
}

namespace wirebridge::hubproxy {

// Decodes the little-endian setup packet: bytes 2 to 3 are the value, 4 to 5 the index, 6 to 7 the
// length. Bytes 0x34, 0x12 give 0x1234. Without data the length is sent as 0, whatever bytes 6 and
// 7 hold. The data buffer must hold the packet's length.
uint32_t sendPacket(const uint8_t* packet, uint8_t* data, bool withData)
{
    if (!packet)
        return StatusError;
    const uint16_t value = uint16_t(packet[2] | (packet[3] << 8));
    const uint16_t index = uint16_t(packet[4] | (packet[5] << 8));
    const uint16_t length = withData ? uint16_t(packet[6] | (packet[7] << 8)) : 0;
    return Proxy_SendVendorCmd(packet[0], packet[1], value, index, length, withData ? data : nullptr);
}

}

bool VH_CtlPipeOut(const uint8_t* packet, uint8_t* data)
{
    return hubproxy::sendPacket(packet, data, true) == StatusSuccess;
}

// Same path as VH_CtlPipeOut; the direction comes from the top bit of packet[0], not from the
// function chosen.
bool VH_CtlPipeIn(const uint8_t* packet, uint8_t* buffer)
{
    return hubproxy::sendPacket(packet, buffer, true) == StatusSuccess;
}

bool VH_CtlPipeNoDataOut(const uint8_t* packet)
{
    printOut(" --><-- VH_CtlPipeNoDataOut \n");
    const uint32_t status = hubproxy::sendPacket(packet, nullptr, false);
    // A null packet also ends in an error status, but has no bytes to print.
    if (status != StatusSuccess && packet) {
        printOut("VH_CtlPipeNoDataOut failed,ret=0x%x, packet={0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x,0x%02x}\n",
                 status, packet[0], packet[1], packet[2], packet[3], packet[4], packet[5], packet[6], packet[7]);
    }
    return status == StatusSuccess;
}

// Request type 0x40 is a vendor request to the device and 0xC0 one from it; the requests below
// follow the same pattern.
uint32_t VH_VdCmdEnable(bool enable)
{
    return Proxy_SendVendorCmd(0x40, 0x02, enable ? 1 : 0, HubVendorId, 0, nullptr);
}

uint32_t VH_Status(uint8_t* buffer, uint16_t count)
{
    if (!buffer)
        return StatusError;
    // Cleared first, so a request refused for want of an open device leaves zeros rather than old
    // bytes. The buffer must hold count bytes.
    std::memset(buffer, 0, count);
    return Proxy_SendVendorCmd(0xC0, 0x09, 0, 0, count, buffer);
}

uint32_t VH_HubReset()
{
    return Proxy_SendVendorCmd(0x40, 0x01, 0, 0, 0, nullptr);
}

uint32_t VH_HubResetRom()
{
    return Proxy_SendVendorCmd(0x40, 0x00, 0, 0, 0, nullptr);
}

uint32_t VH_HubResetCode(uint8_t a, uint8_t b)
{
    // The first argument is the low byte: 0x12 and 0x34 are sent as 0x3412.
    return Proxy_SendVendorCmd(0x40, 0xE9, uint16_t(a | (b << 8)), 0, 0, nullptr);
}

// Flash addresses are split over two 16-bit fields, low half in the value and high half in the
// index: 0x012345 becomes 0x2345 and 0x0001. Reading and writing flash split them the same way.
uint32_t VH_EraseFlash(uint32_t address)
{
    return Proxy_SendVendorCmd(0x40, 0xE8, uint16_t(address & 0xFFFF), uint16_t(address >> 16), 0, nullptr);
}

uint32_t VH_WriteFlash(uint32_t address, uint8_t* data, uint16_t count)
{
    return Proxy_SendVendorCmd(0x40, 0xC8, uint16_t(address & 0xFFFF), uint16_t(address >> 16), count, data);
}

uint32_t VH_ReadFlash(uint32_t address, uint8_t* buffer, uint16_t count)
{
    return Proxy_SendVendorCmd(0xC0, 0xD8, uint16_t(address & 0xFFFF), uint16_t(address >> 16), count, buffer);
}

// Memory addresses, unlike flash ones, travel in the index alone, so only the low 16 bits are
// used.
uint32_t VH_ReadMem(uint32_t address, uint8_t* buffer, uint16_t count)
{
    return Proxy_SendVendorCmd(0xC0, 0x0D, 0, uint16_t(address & 0xFFFF), count, buffer);
}

uint32_t VH_WriteMem(uint32_t address, uint8_t* data, uint16_t count)
{
    return Proxy_SendVendorCmd(0x40, 0x0E, 0, uint16_t(address & 0xFFFF), count, data);
}
