// A bridge library that records every call the hub connection makes and
// answers as a test tells it: how many hubs there are, from which index an
// open succeeds, what writes and reads answer. Built once with all ten
// functions and once without CloseDevice.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// C linkage keeps the plain function names, so a loader can find them by name; default visibility
// exports them even when the build hides symbols.
#define BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

namespace recordingbridge {

// All that the bridge remembers between calls. Its defaults describe one hub, opens accepted from
// index 0 and transfers that succeed.
struct State {
    bool initialised = false;
    uint32_t hubs = 1;
    int openFrom = 0;
    int writeResult = 1;
    int readResult = 1;
    std::vector<unsigned char> reply;
    std::string log;
};

// Created on first use and kept until the library is unloaded, so the test's control functions and
// the bridge functions work on the same object.
State& state()
{
    static State current;
    return current;
}

// The attribute lets the compiler check the arguments against the format, which is parameter 1,
// with the values starting at 2.
void record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void record(const char* format, ...)
{
    // Longer lines are cut at 1023 characters; a payload byte takes up to three, so a write of
    // somewhat over 300 bytes still fits.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    state().log += line;
    state().log += '\n';
}

std::string hex(const unsigned char* data, int count)
{
    std::string text;
    // Room for a space, two digits and the terminating zero.
    char byte[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", data[i]);
        text += byte;
    }
    return text;
}

}

BRIDGE_EXPORT void recordingBridgeReset(uint32_t hubs, int openFrom, int writeResult, int readResult)
{
    recordingbridge::State& state = recordingbridge::state();
    // Also drops the log, the reply and the initialised flag, so hubs are reported only after a
    // new Init.
    state = recordingbridge::State();
    state.hubs = hubs;
    state.openFrom = openFrom;
    state.writeResult = writeResult;
    state.readResult = readResult;
}

BRIDGE_EXPORT void recordingBridgeReply(const unsigned char* bytes, int count)
{
    // The reply stays until it is replaced or reset, and each read starts again at its first byte.
    recordingbridge::state().reply.assign(bytes, bytes + count);
}

BRIDGE_EXPORT int recordingBridgeLog(char* buffer, int size)
{
    const std::string& log = recordingbridge::state().log;
    // Cuts the text to the buffer but returns the full length, so a caller can tell that something
    // is missing.
    std::snprintf(buffer, size_t(size), "%s", log.c_str());
    return int(log.size());
}

BRIDGE_EXPORT int Init(void)
{
    recordingbridge::record("Init");
    // A second Init without a Deinit between them answers 0, and the call is still logged.
    if (recordingbridge::state().initialised)
        return 0;
    recordingbridge::state().initialised = true;
    return 1;
}

BRIDGE_EXPORT void Deinit(void)
{
    recordingbridge::record("Deinit");
    recordingbridge::state().initialised = false;
}

BRIDGE_EXPORT uint32_t AvailableDevices(void)
{
    recordingbridge::record("AvailableDevices");
    return recordingbridge::state().initialised ? recordingbridge::state().hubs : 0;
}

BRIDGE_EXPORT int OpenDevice(int index)
{
    recordingbridge::record("OpenDevice(%d)", index);
    const recordingbridge::State& state = recordingbridge::state();
    // The index has a lower bound only: with openFrom 2, indexes 0 and 1 are refused and 2 or
    // above opens, whatever the number of hubs, as long as there is one.
    return state.initialised && state.hubs > 0 && index >= state.openFrom ? 1 : 0;
}

BRIDGE_EXPORT int OpenAndGetInfo(char*, int, int*, int*)
{
    recordingbridge::record("OpenAndGetInfo");
    return 0;
}

#ifndef RECORDING_BRIDGE_WITHOUT_CLOSE
BRIDGE_EXPORT int CloseDevice(void)
{
    recordingbridge::record("CloseDevice");
    return 1;
}
#endif

BRIDGE_EXPORT int SetBusSpeed(unsigned char address, unsigned char value, unsigned char speed)
{
    recordingbridge::record("SetBusSpeed(%02X,%d,%d)", address, value, speed);
    return 1;
}

BRIDGE_EXPORT uint32_t GetfwVersion(void)
{
    recordingbridge::record("GetfwVersion");
    return 0;
}

BRIDGE_EXPORT int ReadI2C(uint32_t addressWord, unsigned char* buffer, unsigned char count)
{
    recordingbridge::record("ReadI2C(%02X,%d)", unsigned(addressWord), count);
    const std::vector<unsigned char>& reply = recordingbridge::state().reply;
    // The buffer is filled even when readResult stands for a failure; bytes past the reply become
    // 0.
    for (int i = 0; i < count; ++i)
        buffer[i] = size_t(i) < reply.size() ? reply[size_t(i)] : 0;
    return recordingbridge::state().readResult;
}

BRIDGE_EXPORT int WriteI2C(uint32_t addressWord, unsigned char* data, unsigned short count)
{
    recordingbridge::record("WriteI2C(%02X,[%s],%d)", unsigned(addressWord), recordingbridge::hex(data, count).c_str(),
                            count);
    return recordingbridge::state().writeResult;
}
