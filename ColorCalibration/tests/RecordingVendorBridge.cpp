// Stand-ins for the vendor bridge libraries that have no Linux build, with
// their functions' names: built as TI's library (VENDOR_TI) or Microchip's
// (VENDOR_MICROCHIP), each also without one function. They record every
// call and answer as a test sets them ("bridgeSet"), so the connections'
// call sequences can be checked.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

namespace recordingvendorbridge {

struct State {
    std::map<std::string, int> settings;
    std::vector<unsigned char> reply;
    std::string log;
    int scanCalls = 0;
};

State& state()
{
    static State current;
    return current;
}

int setting(const std::string& key, int fallback)
{
    const auto it = state().settings.find(key);
    return it == state().settings.end() ? fallback : it->second;
}

void record(const std::string& line)
{
    state().log += line;
    state().log += '\n';
}

std::string hex(unsigned int value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string bytes(const unsigned char* data, unsigned int count)
{
    std::string text;
    for (unsigned int i = 0; i < count; ++i)
        text += (i ? " " : "") + hex(data[i], 2);
    return text;
}

// Fills a read buffer from the reply a test set, zeros after it.
unsigned int fill(unsigned char* buffer, unsigned int count)
{
    const std::vector<unsigned char>& reply = state().reply;
    for (unsigned int i = 0; i < count; ++i)
        buffer[i] = i < reply.size() ? reply[i] : 0;
    return count;
}

}

using namespace recordingvendorbridge;

BRIDGE_EXPORT void bridgeReset()
{
    state() = State();
}

BRIDGE_EXPORT void bridgeSet(const char* key, int value)
{
    state().settings[key] = value;
}

BRIDGE_EXPORT void bridgeReply(const unsigned char* data, int count)
{
    state().reply.assign(data, data + count);
}

BRIDGE_EXPORT int bridgeLog(char* buffer, int size)
{
    std::snprintf(buffer, size_t(size), "%s", state().log.c_str());
    return int(state().log.size());
}

#ifdef VENDOR_TI

// Settings: "devices" (bridges present), "openMask" (bit i: index i opens),
// "write", "read", "close" (results, 1 by default).

BRIDGE_EXPORT int AvailableDevices()
{
    record("AvailableDevices");
    return setting("devices", 1);
}

BRIDGE_EXPORT int OpenDevice(int index)
{
    record("OpenDevice " + std::to_string(index));
    return index >= 0 && index < 31 && (setting("openMask", 1) >> index & 1) ? 100 + index : 0;
}

BRIDGE_EXPORT int CloseDevice(int handle)
{
    record("CloseDevice " + std::to_string(handle));
    return setting("close", 1);
}

BRIDGE_EXPORT int ReadI2C(unsigned char address, unsigned char* buffer, unsigned char count)
{
    record("ReadI2C " + hex(address, 2) + " " + std::to_string(count));
    fill(buffer, count);
    return setting("read", 1);
}

#ifndef VENDOR_WITHOUT_FUNCTION
BRIDGE_EXPORT int WriteI2C(unsigned char address, unsigned char* payload, unsigned short count)
{
    record("WriteI2C " + hex(address, 2) + " [" + bytes(payload, count) + "] " + std::to_string(count));
    return setting("write", 1);
}
#endif

#endif

#ifdef VENDOR_MICROCHIP

// Settings: "pid<XXXX>" (devices of a product id; an id without it never
// answers), "scanFailures" (calls that fail before the others answer),
// "handle" (of an open, 7 by default; -1 fails), "error" (the last error
// code), "close" (result), "read" (bytes read; the count asked by default).

BRIDGE_EXPORT unsigned int ScanDevicesWithID(unsigned short vendor, unsigned short product, uint32_t* count)
{
    record("ScanDevicesWithID " + hex(vendor, 4) + " " + hex(product, 4));
    if (++state().scanCalls <= setting("scanFailures", 0))
        return 0;
    const int devices = setting("pid" + hex(product, 4), -1);
    if (devices < 0)
        return 0;
    *count = uint32_t(devices);
    return 1;
}

BRIDGE_EXPORT int OpenDevice(int index, unsigned char speed)
{
    record("OpenDevice " + std::to_string(index) + " " + std::to_string(speed));
    return -1;
}

BRIDGE_EXPORT int OpenDeviceWithID(unsigned short vendor, unsigned short product, int number, unsigned char speed)
{
    record("OpenDeviceWithID " + hex(vendor, 4) + " " + hex(product, 4) + " " + std::to_string(number) + " "
           + std::to_string(speed));
    return setting("handle", 7);
}

BRIDGE_EXPORT unsigned int CloseDevice(int handle)
{
    record("CloseDevice " + std::to_string(handle));
    return unsigned(setting("close", 1));
}

BRIDGE_EXPORT unsigned int WriteI2C(int handle, unsigned char address, unsigned char* payload, unsigned int count)
{
    record("WriteI2C " + std::to_string(handle) + " " + hex(address, 2) + " [" + bytes(payload, count) + "]");
    return count;
}

BRIDGE_EXPORT unsigned int ReadI2C(int handle, unsigned char address, unsigned char* buffer, unsigned int count)
{
    record("ReadI2C " + std::to_string(handle) + " " + hex(address, 2) + " " + std::to_string(count));
    fill(buffer, count);
    return unsigned(setting("read", int(count)));
}

#ifndef VENDOR_WITHOUT_FUNCTION
BRIDGE_EXPORT unsigned char GetLastErrorCode(int handle)
{
    record("GetLastErrorCode " + std::to_string(handle));
    return (unsigned char)setting("error", 0);
}
#endif

#endif
