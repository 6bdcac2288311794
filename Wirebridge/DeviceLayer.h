#pragma once

// The platform's USB access under the bridge: the system's USB devices in a
// stable order, exclusive open of one device and synchronous control requests
// on it. LibusbLayer reaches real hubs, SimLayer the simulated bus.

#include <cstdint>
#include <memory>
#include <vector>

namespace wirebridge {

// Statuses of the layer (0 is success).
constexpr uint32_t StatusSuccess = 0;
constexpr uint32_t StatusError = 0xE00002BC;
constexpr uint32_t StatusNoDevice = 0xE00002C0;
constexpr uint32_t StatusExclusiveAccess = 0xE00002C5;
constexpr uint32_t StatusBusy = 0xE00002D5;
constexpr uint32_t StatusNotFound = 0xE00002F0;
constexpr uint32_t StatusPipeStalled = 0xE000404F;
constexpr uint32_t StatusTimeout = 0xE0004051;

// Speed codes as the bridge reports them.
enum SpeedCode { SpeedOther = 0, SpeedLow = 1, SpeedFull = 2, SpeedHigh = 3, SpeedSuper = 4 };

struct UsbDeviceEntry {
    uint64_t key = 0; // names the device for open() while the list is current
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint8_t deviceClass = 0;
    uint8_t deviceSubClass = 0;
    bool classReadable = true;
    bool speedReadable = true;
    int speed = SpeedOther;
    uint32_t location = 0;
};

class DeviceLayer
{
public:
    virtual ~DeviceLayer() = default;
    // The system's USB devices in enumeration order; false when the list cannot be had.
    virtual bool list(std::vector<UsbDeviceEntry>& devices) = 0;
    // Opens one device exclusively; a device held elsewhere fails.
    virtual uint32_t open(const UsbDeviceEntry& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // One control request on the open device; timeoutMs 0 waits without limit.
    virtual uint32_t control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                             uint16_t length, unsigned timeoutMs) = 0;
    virtual uint32_t speed(int& code) = 0;
    virtual uint32_t location(uint32_t& id) = 0;
    // Factor of the bridge's fixed waits (resets, pauses, register polls).
    virtual double timeScale() const { return 1.0; }
};

// macOS-style location id: bus in bits 24-31, then one nibble per port.
uint32_t locationId(uint8_t bus, const uint8_t* ports, int portCount);

}
