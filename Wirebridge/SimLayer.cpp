/*
 * Offers the device layer on top of the simulated USB bus instead of real hardware. The bus is one
 * shared instance that holds the devices; this object remembers just the id it opened and whether
 * it is open. open() stores the key of a listed entry as that id, and the later calls pass it back
 * to the bus with each request. Calls made while closed answer StatusNotFound without reaching the
 * bus.
 */
#include "SimLayer.h"

#include "QuorvaneDevice/Simulator.h"

namespace wirebridge {

namespace simlayer {

uint32_t statusOf(quvsim::UsbStatus status)
{
    switch (status) {
    case quvsim::UsbStatus::Ok: return StatusSuccess;
    case quvsim::UsbStatus::NoDevice: return StatusNoDevice;
    case quvsim::UsbStatus::Stall: return StatusPipeStalled;
    case quvsim::UsbStatus::Busy: return StatusExclusiveAccess;
    case quvsim::UsbStatus::Timeout: return StatusTimeout;
    }
    // Reached only by a value outside the cases above; with no default label, a compiler can warn
    // about a new enumerator.
    return StatusError;
}

}

bool SimLayer::list(std::vector<UsbDeviceEntry>& devices)
{
    devices.clear();
    for (const quvsim::UsbDeviceInfo& info : quvsim::UsbBus::instance().devices()) {
        UsbDeviceEntry entry;
        // The bus id serves as the key, so open() can hand it straight back.
        entry.key = info.id;
        entry.vendorId = info.vendorId;
        entry.productId = info.productId;
        entry.deviceClass = info.deviceClass;
        entry.deviceSubClass = info.deviceSubClass;
        entry.speed = info.speed;
        entry.location = info.location;
        devices.push_back(entry);
    }
    return true;
}

uint32_t SimLayer::open(const UsbDeviceEntry& device)
{
    close();
    const uint32_t status = simlayer::statusOf(quvsim::UsbBus::instance().open(device.key));
    // After a failed open the layer stays closed, because close() has already cleared m_open.
    if (status == StatusSuccess) {
        m_open = true;
        m_id = device.key;
    }
    return status;
}

void SimLayer::close()
{
    if (m_open)
        quvsim::UsbBus::instance().close(m_id);
    m_open = false;
}

uint32_t SimLayer::control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                           uint16_t length, unsigned)
{
    if (!m_open)
        return StatusNotFound;
    quvsim::UsbSetup setup;
    setup.requestType = requestType;
    setup.request = request;
    setup.value = value;
    setup.index = index;
    // Without a buffer the length is forced to 0, so the setup never promises bytes that have
    // nowhere to go.
    setup.length = data ? length : 0;
    return simlayer::statusOf(quvsim::UsbBus::instance().control(m_id, setup, data));
}

uint32_t SimLayer::speed(int& code)
{
    quvsim::UsbDeviceInfo info;
    if (!m_open)
        return StatusNotFound;
    // The device is looked up afresh each time, so one that has left the bus gives StatusNoDevice
    // although m_open is still set.
    if (!quvsim::UsbBus::instance().deviceInfo(m_id, &info))
        return StatusNoDevice;
    code = info.speed;
    return StatusSuccess;
}

uint32_t SimLayer::location(uint32_t& id)
{
    quvsim::UsbDeviceInfo info;
    if (!m_open)
        return StatusNotFound;
    if (!quvsim::UsbBus::instance().deviceInfo(m_id, &info))
        return StatusNoDevice;
    id = info.location;
    return StatusSuccess;
}

double SimLayer::timeScale() const
{
    return quvsim::UsbBus::instance().timeScale();
}

}
