// The exported functions: thin calls on the one hub object.

#include "GenFun.h"
#include "HubProxy.h"
#include "VoskHub.h"
#include "Wirebridge.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using namespace wirebridge;

namespace wirebridge::api {

// Reads status, speed and location of the open device and makes the description.
bool describe(CVoskHub& object, const char* prefix, char* description, int size, int* superSpeed)
{
    // The first two calls aren't checked, so these starting values stand for whatever they leave
    // unset. Only the location can make the device part fail.
    uint16_t vendor = 0;
    uint16_t product = 0;
    uint16_t revision = 0;
    uint32_t firmware = 0;
    object.GetBasicInfo(&vendor, &product, &revision, &firmware);
    int32_t speed = SpeedHigh;
    object.GetSpeed(&speed);
    // Set before the later failure exits, so the caller can get the speed flag even when the
    // function returns false.
    if (superSpeed)
        *superSpeed = speed == SpeedSuper ? 1 : 0;
    uint32_t location = 0;
    if (!object.GetLocation(&location))
        return false;
    // A longer text is cut to 159 characters plus the terminator.
    char text[160];
    std::snprintf(text, sizeof text, "%s - USB\\VID_%04X&PID_%04X&Rev_%04x - Location %#x", prefix, unsigned(vendor),
                  unsigned(product), unsigned(revision), unsigned(location));
    // The hub object gets the text even if the caller passed no buffer.
    object.setStrLocation(text);
    // A caller without a buffer gets no description.
    if (!description || size <= 0)
        return false;
    // strncpy doesn't terminate a text that fills the space, hence the explicit zero. A size of 10
    // yields at most 9 characters.
    std::strncpy(description, text, size_t(size) - 1);
    description[size - 1] = 0;
    return true;
}

// Logs the function's line; the hub object when a hub is open, else null
// (with "     Invalid Handle." when the object exists).
CVoskHub* openHub(const char* line)
{
    // The line is passed as an argument, not as the format, so a percent sign in it is harmless.
    consoleLog("%s", line);
    // Null can mean no object or no open hub; callers that must tell them apart ask hub() again.
    CVoskHub* object = hub();
    if (object && !object->opened()) {
        consoleLog("     Invalid Handle.");
        return nullptr;
    }
    return object;
}

}

extern "C" {

// Returns 1 only when this call creates the object. A repeated call returns 0 and leaves the
// existing object and its open device alone.
WIREBRIDGE_EXPORT int Init(void)
{
    if (hub()) {
        consoleLog(" USB2I2C framework has been inited before.");
        return 0;
    }
    // The nothrow form turns a failed allocation into a null pointer, which is reported as 0.
    hub() = new (std::nothrow) CVoskHub;
    if (!hub())
        return 0;
    consoleLog("Init USB2I2C framework success.");
    return 1;
}

WIREBRIDGE_EXPORT void Deinit(void)
{
    if (!hub())
        return;
    // The device is closed while its object still exists. Clearing the pointer after the delete
    // lets Init create a new object and makes a second Deinit do nothing.
    hub()->CloseDevice();
    delete hub();
    hub() = nullptr;
    consoleLog("Deinit USB2I2C framework success.");
}

// Counts by opening: each pass tries positions until an open fails, closing every device before
// the next try. Any device the caller had open is closed and stays closed. The result is the count
// of the second pass alone; the first pass's count is only logged, and only when above zero.
WIREBRIDGE_EXPORT uint32_t AvailableDevices(void)
{
    CVoskHub* object = hub();
    if (!object)
        return 0;
    object->CloseDevice();
    uint32_t superSpeedCount = 0;
    for (uint32_t position = 0; object->MP_MultiOpenDevice_USB3(position); ++position) {
        ++superSpeedCount;
        object->CloseDevice();
    }
    object->CloseDevice();
    uint32_t highSpeedCount = 0;
    for (uint32_t position = 0; object->MP_MultiOpenDevice_USB2(position); ++position) {
        ++highSpeedCount;
        object->CloseDevice();
    }
    object->CloseDevice();
    if (superSpeedCount > 0)
        consoleLog("Get Usb3.0 Hub Devices=%d \n", int(superSpeedCount));
    consoleLog("Get Available Devices=%d \n", int(highSpeedCount));
    return highSpeedCount;
}

// The previous device is closed before the attempt, so a failed open doesn't return to it. The
// position found isn't reported back; OpenMultiDevice does that.
WIREBRIDGE_EXPORT int OpenDevice(int index)
{
    CVoskHub* object = hub();
    if (!object)
        return 0;
    object->CloseDevice();
    uint32_t position = uint32_t(index);
    return object->MP_MultiOpenDevice(position) ? 1 : 0;
}

// An index from 1000 up selects billboard devices: 1002 searches from billboard position 2. The
// index written back has no such offset, so add 1000 again before using it for another billboard
// search. It is written back after a failed open too.
WIREBRIDGE_EXPORT int OpenMultiDevice(int* index)
{
    CVoskHub* object = hub();
    if (!object || !index)
        return 0;
    object->CloseDevice();
    bool opened = false;
    uint32_t position = 0;
    if (*index < 1000) {
        position = uint32_t(*index);
        opened = object->MP_MultiOpenDevice(position);
    } else {
        position = uint32_t(*index - 1000);
        opened = object->OpenBillboard(position);
    }
    *index = int(position);
    return opened ? 1 : 0;
}

WIREBRIDGE_EXPORT int IsBillboard(void)
{
    return hub() && hub()->IsBillboardDevice() ? 1 : 0;
}

WIREBRIDGE_EXPORT int RetrieveDeviceInfo(char* description, int size, int* superSpeed)
{
    CVoskHub* object = hub();
    if (!object)
        return 0;
    return api::describe(*object, "Hub", description, size, superSpeed) ? 1 : 0;
}

WIREBRIDGE_EXPORT int OpenAndGetInfo(char* description, int size, int* index, int* superSpeed)
{
    CVoskHub* object = hub();
    if (!object || !index)
        return 0;
    // Comes after the argument checks, so a call with a null index leaves the open device alone.
    CloseDevice();
    // Kept because the index is overwritten before the description is made. The prefix shows the
    // number as given, so 1002 reads "Hub 1002". On failure the index goes back to the given
    // value, less 1000 for a billboard.
    const int given = *index;
    bool opened = false;
    uint32_t position = 0;
    if (given < 1000) {
        position = uint32_t(given);
        opened = object->MP_MultiOpenDevice2(position);
    } else {
        position = uint32_t(given - 1000);
        opened = object->OpenBillboard(position);
    }
    *index = opened ? int(position) : (given < 1000 ? given : given - 1000);
    if (!opened)
        return 0;
    const std::string prefix = "Hub " + std::to_string(given);
    // A failure here, such as a missing description buffer, returns 0 but leaves the device open
    // and the index updated.
    return api::describe(*object, prefix.c_str(), description, size, superSpeed) ? 1 : 0;
}

// Returns 0 without a hub object; otherwise the object's own result decides.
WIREBRIDGE_EXPORT int CloseDevice(void)
{
    return hub() && hub()->CloseDevice() ? 1 : 0;
}

WIREBRIDGE_EXPORT int SetBusSpeed(unsigned char address, unsigned char value, unsigned char speed)
{
    // Logged before any check, so the printed pointer may be null.
    consoleLog("SetBusSpeed g_hub= 0x%p, addr=0x%x,Value=0x%x,S=0x%x \n", static_cast<void*>(hub()), unsigned(address),
               unsigned(value), unsigned(speed));
    CVoskHub* object = hub();
    if (!object)
        return 0;
    if (!object->opened()) {
        consoleLog("     Invalid Handle on set_BusSpeed function .");
        return 0;
    }
    return object->USB2I2C_ConfigAddr(address, value, speed) ? 1 : 0;
}

// 0 stands for every failure, so a device reporting version 0 looks the same; the log tells them
// apart.
WIREBRIDGE_EXPORT uint32_t GetfwVersion(void)
{
    CVoskHub* object = hub();
    if (!object || !object->opened()) {
        consoleLog(" Device has not been opened before Get Firmware Version Function.");
        return 0;
    }
    uint32_t firmware = 0;
    // Only the firmware version is wanted, so the three other outputs are passed as null.
    if (!object->GetBasicInfo(nullptr, nullptr, nullptr, &firmware)) {
        consoleLog(" Hub GetBasicInfo fail.\n");
        return 0;
    }
    return firmware;
}

// A null buffer is accepted only with count 0. The count is one byte wide, so one call reads at
// most 255 bytes, while WriteI2C takes up to 65535.
WIREBRIDGE_EXPORT int ReadI2C(uint32_t addressWord, unsigned char* buffer, unsigned char count)
{
    CVoskHub* object = api::openHub("Read 7306 USB2I2C function ... \n");
    if (!object || (!buffer && count > 0))
        return 0;
    return object->USB2I2C_Read(addressWord, buffer, count) ? 1 : 0;
}

WIREBRIDGE_EXPORT int WriteI2C(uint32_t addressWord, unsigned char* data, unsigned short count)
{
    CVoskHub* object = api::openHub("Write 7306 I2C function... \n");
    if (!object || (!data && count > 0))
        return 0;
    return object->USB2I2C_Write(addressWord, data, count) ? 1 : 0;
}

// Only a missing hub object is handled here; the rest is left to the object's GetLocation.
WIREBRIDGE_EXPORT int GetLocationID(uint32_t* location)
{
    consoleLog("GetLocationID function... \n");
    if (!hub())
        return 0;
    return hub()->GetLocation(location) ? 1 : 0;
}

WIREBRIDGE_EXPORT uint32_t UpdateHubFw(unsigned char* image, uint32_t size, FwUpdateProgress progress, void* context)
{
    CVoskHub* object = api::openHub("Update Hub Firmware function... \n");
    // openHub returns null in two cases, and hub() separates them: an existing object means that
    // no hub is open.
    if (!object)
        return hub() ? FwStatusNoHubOpen : FwStatusNoHubObject;
    return object->UpdateHubFw(image, size, progress, context);
}

// Runs the whole update before returning, and progress is called on the calling thread between
// pages, so a slow callback delays the programming.
WIREBRIDGE_EXPORT uint32_t UpdateScalarFw(unsigned char* image, uint32_t size, uint32_t protect1, uint32_t protect2,
                                          char userCode, int16_t firstBlock, int16_t blockCount,
                                          FwUpdateProgress progress, void* context)
{
    CVoskHub* object = api::openHub("Update Scalar function... \n");
    if (!object)
        return hub() ? FwStatusNoHubOpen : FwStatusNoHubObject;
    return object->UpdateScalarFw(image, size, protect1, protect2, userCode, firstBlock, blockCount, progress, context);
}

}
