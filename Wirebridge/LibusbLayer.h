#pragma once

#include "DeviceLayer.h"

#include <string>

struct libusb_context;
struct libusb_device_handle;

namespace wirebridge {

// Real hubs through libusb-1.0. Exclusive use is a per-device flock on a lock
// file in the system lock folder; no interface is claimed and the kernel's hub
// driver stays bound (vendor requests to the device need neither).
class LibusbLayer : public DeviceLayer
{
public:
    LibusbLayer();
    ~LibusbLayer() override;

    bool list(std::vector<UsbDeviceEntry>& devices) override;
    uint32_t open(const UsbDeviceEntry& device) override;
    void close() override;
    bool isOpen() const override { return m_handle != nullptr; }
    uint32_t control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                     uint16_t length, unsigned timeoutMs) override;
    uint32_t speed(int& code) override;
    uint32_t location(uint32_t& id) override;

    // Lock folder override for tests.
    static void setLockFolder(const std::string& folder);

private:
    bool lockDevice(uint8_t bus, const uint8_t* ports, int portCount);

    libusb_context* m_context = nullptr;
    bool m_initialised = false;
    libusb_device_handle* m_handle = nullptr;
    int m_lockFd = -1;
};

}
