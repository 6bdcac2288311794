#pragma once

// The bridge library's exported functions: I2C through the I2C master of the
// monitor's USB hub, and the hub's and the scaler's firmware. Integers and
// byte buffers only; the caller owns every buffer. Functions answer 1 for
// success and 0 for failure unless said otherwise.

#include <stdint.h>

#if defined(WIREBRIDGE_BUILDING)
#define WIREBRIDGE_EXPORT __attribute__((visibility("default")))
#else
#define WIREBRIDGE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Firmware statuses.
enum {
    FwStatusDone = 0,
    FwStatusHubFailed = 1,
    FwStatusNoHubObject = 10,
    FwStatusNoHubOpen = 11,
    FwStatusNoRomCode = 41511,
    FwStatusSpiSetupFailed = 41512,
    FwStatusPageWriteFailed = 41513,
    FwStatusUserCodeFailed = 41519,
    FwStatusImageRefused = 41521,
    FwStatusWriteFailed = 41524,
    FwStatusEraseFailed = 41525,
    FwStatusNoCallback = 41526
};

// A hub firmware image read by FwInit; the pointers point into the record's own copy.
typedef struct FwImageInfo {
    uint8_t valid;
    uint8_t* image;
    uint8_t* signature;
    uint8_t* detailInfo;
    uint8_t* containerId;
    int32_t imageSize;
    int32_t detailInfoLength;
    int32_t containerIdLength;
    uint8_t* signature2;
    uint8_t* signature4;
    uint8_t* signature6;
    uint8_t* signatureBefore7;
    char detail1[64];
    char detail2[64];
    char detail3[64];
    char containerIdText[40];
} FwImageInfo;

typedef void (*FwUpdateProgress)(void* context, uint8_t percentage);

WIREBRIDGE_EXPORT int Init(void);
WIREBRIDGE_EXPORT void Deinit(void);
WIREBRIDGE_EXPORT uint32_t AvailableDevices(void);
WIREBRIDGE_EXPORT int OpenDevice(int index);
WIREBRIDGE_EXPORT int OpenMultiDevice(int* index);
WIREBRIDGE_EXPORT int IsBillboard(void);
WIREBRIDGE_EXPORT int RetrieveDeviceInfo(char* description, int size, int* superSpeed);
WIREBRIDGE_EXPORT int OpenAndGetInfo(char* description, int size, int* index, int* superSpeed);
WIREBRIDGE_EXPORT int CloseDevice(void);
WIREBRIDGE_EXPORT int SetBusSpeed(unsigned char address, unsigned char value, unsigned char speed);
WIREBRIDGE_EXPORT uint32_t GetfwVersion(void);
WIREBRIDGE_EXPORT int ReadI2C(uint32_t addressWord, unsigned char* buffer, unsigned char count);
WIREBRIDGE_EXPORT int WriteI2C(uint32_t addressWord, unsigned char* data, unsigned short count);
WIREBRIDGE_EXPORT int GetLocationID(uint32_t* location);
WIREBRIDGE_EXPORT uint32_t UpdateHubFw(unsigned char* image, uint32_t size, FwUpdateProgress progress, void* context);
WIREBRIDGE_EXPORT uint32_t UpdateScalarFw(unsigned char* image, uint32_t size, uint32_t protect1, uint32_t protect2,
                                          char userCode, int16_t firstBlock, int16_t blockCount,
                                          FwUpdateProgress progress, void* context);
WIREBRIDGE_EXPORT int FwReset(FwImageInfo* info);
WIREBRIDGE_EXPORT int FwInit(FwImageInfo* info, bool requireSignature, const char* path);

#ifdef __cplusplus
}
#endif
