/*
 * Declares the device layer that talks to the simulated bus and keeps one open device at a time.
 */
#pragma once

#include "DeviceLayer.h"

namespace wirebridge {

// The simulated USB bus of the device framework's simulated world.
class SimLayer : public DeviceLayer
{
public:
    bool list(std::vector<UsbDeviceEntry>& devices) override;
    uint32_t open(const UsbDeviceEntry& device) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    uint32_t control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                     uint16_t length, unsigned timeoutMs) override;
    uint32_t speed(int& code) override;
    uint32_t location(uint32_t& id) override;
    double timeScale() const override;

private:
    bool m_open = false;
    // Means something only while m_open is true; close() leaves the old id in place.
    uint64_t m_id = 0;
};

}
