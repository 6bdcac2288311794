/*
 * Lists USB devices, opens one of them and sends control requests to it through libusb. A caller
 * lists first, because list() creates the libusb context that open() needs, then hands an entry
 * back to open(), which finds the device again by the entry's key. open() takes a lock file named
 * after the device's bus and port path before it opens the handle, and close() gives both up.
 * Outside list(), which answers true or false, libusb results leave as the bridge's own status
 * codes.
 */
#include "LibusbLayer.h"

#include <libusb.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace wirebridge {

namespace libusblayer {

// The string is built on first use and shared by every layer object; while it is empty,
// lockDevice() picks the folder itself.
std::string& lockFolder()
{
    static std::string folder;
    return folder;
}

int speedCode(int libusbSpeed)
{
    switch (libusbSpeed) {
    case LIBUSB_SPEED_LOW: return SpeedLow;
    case LIBUSB_SPEED_FULL: return SpeedFull;
    case LIBUSB_SPEED_HIGH: return SpeedHigh;
    case LIBUSB_SPEED_SUPER: return SpeedSuper;
    default: return SpeedOther;
    }
}

uint32_t statusOf(int libusbResult)
{
    // Transfers return the number of bytes moved, so a request that moved 5 of 8 bytes still gives
    // StatusSuccess.
    if (libusbResult >= 0)
        return StatusSuccess;
    switch (libusbResult) {
    case LIBUSB_ERROR_NO_DEVICE: return StatusNoDevice;
    case LIBUSB_ERROR_NOT_FOUND: return StatusNotFound;
    case LIBUSB_ERROR_PIPE: return StatusPipeStalled;
    case LIBUSB_ERROR_TIMEOUT: return StatusTimeout;
    case LIBUSB_ERROR_BUSY: return StatusBusy;
    case LIBUSB_ERROR_ACCESS: return StatusExclusiveAccess;
    default: return StatusError;
    }
}

uint64_t keyOf(libusb_device* device)
{
    // Bus 1 with address 5 gives 0x105. The address can change when a device is plugged in again,
    // so a key is good only for the current connection.
    return (uint64_t(libusb_get_bus_number(device)) << 8) | libusb_get_device_address(device);
}

}

uint32_t locationId(uint8_t bus, const uint8_t* ports, int portCount)
{
    uint32_t id = uint32_t(bus) << 24;
    // Each port takes four bits from bit 20 down, and six ports fill the 24 bits below the bus:
    // bus 1 with ports 2 and 3 gives 0x01230000. Deeper ports are left out.
    for (int i = 0; i < portCount && i < 6; ++i)
        id |= uint32_t(ports[i] & 0x0F) << (20 - 4 * i);
    return id;
}

LibusbLayer::LibusbLayer() = default;

LibusbLayer::~LibusbLayer()
{
    // libusb needs the handle closed before its context ends.
    close();
    if (m_context)
        libusb_exit(m_context);
}

void LibusbLayer::setLockFolder(const std::string& folder)
{
    libusblayer::lockFolder() = folder;
}

bool LibusbLayer::list(std::vector<UsbDeviceEntry>& devices)
{
    devices.clear();
    // One context serves the object for its whole life. A failed start leaves the flag clear, so
    // the next call tries again.
    if (!m_initialised) {
        if (libusb_init(&m_context) != 0) {
            m_context = nullptr;
            return false;
        }
        m_initialised = true;
    }
    libusb_device** all = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &all);
    if (count < 0)
        return false;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(all[i], &descriptor) != 0)
            continue;
        UsbDeviceEntry entry;
        entry.key = libusblayer::keyOf(all[i]);
        entry.vendorId = descriptor.idVendor;
        entry.productId = descriptor.idProduct;
        entry.deviceClass = descriptor.bDeviceClass;
        entry.deviceSubClass = descriptor.bDeviceSubClass;
        entry.speed = libusblayer::speedCode(libusb_get_device_speed(all[i]));
        uint8_t ports[8];
        const int portCount = libusb_get_port_numbers(all[i], ports, sizeof ports);
        // A failed port query counts as no ports, which leaves just the bus number in the
        // location.
        entry.location = locationId(libusb_get_bus_number(all[i]), ports, portCount < 0 ? 0 : portCount);
        devices.push_back(entry);
    }
    // The 1 also drops the list's reference on each device; the entries hold plain numbers, so
    // nothing points at a freed device.
    libusb_free_device_list(all, 1);
    return true;
}

bool LibusbLayer::lockDevice(uint8_t bus, const uint8_t* ports, int portCount)
{
    std::string folder = libusblayer::lockFolder();
    if (folder.empty()) {
        struct stat info{};
        folder = stat("/run/lock", &info) == 0 && S_ISDIR(info.st_mode) ? "/run/lock" : "/tmp";
    }
    // Bus 1 with ports 2 and 3 gives "wirebridge-1-2.3.lock". The port path stays the same across
    // a replug, unlike the device address.
    std::string path = folder + "/wirebridge-" + std::to_string(bus) + "-";
    for (int i = 0; i < portCount; ++i)
        path += (i ? "." : "") + std::to_string(ports[i]);
    path += ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // A lock file made by another user may refuse writing. flock also works on a read-only
    // descriptor, so reading is enough.
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB makes a held lock fail at once instead of waiting for its owner.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor has to stay open, since closing it would release the lock.
    m_lockFd = fd;
    return true;
}

uint32_t LibusbLayer::open(const UsbDeviceEntry& device)
{
    // flock conflicts between separate opens even within one process, so reopening the same device
    // would fail against its own old lock.
    close();
    if (!m_context)
        return StatusNotFound;
    libusb_device** all = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &all);
    if (count < 0)
        return libusblayer::statusOf(int(count));
    uint32_t status = StatusNoDevice;
    for (ssize_t i = 0; i < count; ++i) {
        if (libusblayer::keyOf(all[i]) != device.key)
            continue;
        uint8_t ports[8];
        const int portCount = libusb_get_port_numbers(all[i], ports, sizeof ports);
        if (!lockDevice(libusb_get_bus_number(all[i]), ports, portCount < 0 ? 0 : portCount)) {
            status = StatusExclusiveAccess;
            break;
        }
        status = libusblayer::statusOf(libusb_open(all[i], &m_handle));
        if (status != StatusSuccess) {
            m_handle = nullptr;
            // Here close() serves to release the lock taken just above.
            close();
        }
        break;
    }
    // An open handle keeps its own reference to the device, so the list can go.
    libusb_free_device_list(all, 1);
    return status;
}

void LibusbLayer::close()
{
    if (m_handle) {
        libusb_close(m_handle);
        m_handle = nullptr;
    }
    // The lock goes last, so whoever gets it next finds this handle already closed.
    if (m_lockFd >= 0) {
        flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

uint32_t LibusbLayer::control(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                              uint16_t length, unsigned timeoutMs)
{
    if (!m_handle)
        return StatusNotFound;
    return libusblayer::statusOf(libusb_control_transfer(m_handle, requestType, request, value, index, data, length, timeoutMs));
}

uint32_t LibusbLayer::speed(int& code)
{
    if (!m_handle)
        return StatusNotFound;
    code = libusblayer::speedCode(libusb_get_device_speed(libusb_get_device(m_handle)));
    return StatusSuccess;
}

uint32_t LibusbLayer::location(uint32_t& id)
{
    if (!m_handle)
        return StatusNotFound;
    libusb_device* device = libusb_get_device(m_handle);
    uint8_t ports[8];
    const int portCount = libusb_get_port_numbers(device, ports, sizeof ports);
    if (portCount < 0)
        return libusblayer::statusOf(portCount);
    id = locationId(libusb_get_bus_number(device), ports, portCount);
    return StatusSuccess;
}

}
