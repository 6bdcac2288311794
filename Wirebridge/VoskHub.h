/*
 * Declares the class that the exported functions work through, with its state kept in plain
 * members that start closed and at index 0. The searches take the position by reference, so it is
 * both where a search starts and where it ended. An open must succeed before the bus can be
 * configured, and the bus is configured before I2C transfers. The accessor at the end hands out
 * the pointer itself, so it can be set and cleared in place.
 */
#pragma once

// The bridge's one process-wide hub object: the state of the one hub that can
// be open at a time, its speed searches, status decoding and the I2C requests.

#include <cstdint>
#include <string>

// Takes the same parameters as FwUpdateProgress in the exported header, so a change to one has to
// be made to both.
typedef void (*FwProgressCallback)(void* context, uint8_t percentage);

class CVoskHub
{
public:
    CVoskHub() = default;
    // Copying is off because a second object would carry its own opened flag and index for the
    // same hub.
    CVoskHub(const CVoskHub&) = delete;
    CVoskHub& operator=(const CVoskHub&) = delete;

    bool MP_MultiOpenDevice(uint32_t& position);
    bool MP_MultiOpenDevice2(uint32_t& position);
    bool MP_MultiOpenDevice_USB3(uint32_t& position);
    bool MP_MultiOpenDevice_USB2(uint32_t& position);
    bool OpenDevice();
    bool OpenDevice_USB3();
    bool OpenDevice_USB2();
    bool OpenBillboard(uint32_t& position);
    bool CloseDevice();
    bool IsBillboardDevice();
    bool GetLocation(uint32_t* location);
    bool GetSpeed(int32_t* code);
    bool GetBasicInfo(uint16_t* vendor, uint16_t* product, uint16_t* revision, uint32_t* firmware);
    bool USB2I2C_ConfigAddr(uint8_t address, uint8_t value, uint8_t speed);
    bool USB2I2C_Write(uint32_t addressWord, uint8_t* data, uint16_t count);
    bool USB2I2C_Read(uint32_t addressWord, uint8_t* buffer, uint16_t count);
    void setStrLocation(const char* text);
    uint32_t UpdateHubFw(uint8_t* image, uint32_t size, FwProgressCallback callback, void* context);
    uint32_t UpdateScalarFw(uint8_t* image, uint32_t size, uint32_t protect1, uint32_t protect2, char userCode,
                            int16_t firstBlock, int16_t blockCount, FwProgressCallback callback, void* context);

    bool u2Mode() const { return m_bU2Mode; }
    void setU2Mode(bool on) { m_bU2Mode = on; }
    bool opened() const { return m_bOpened; }
    void setOpened(bool on) { m_bOpened = on; }
    bool isBillboard() const { return m_bIsBillboardDevice; }
    void setIsBillboard(bool on) { m_bIsBillboardDevice = on; }
    uint32_t index() const { return m_dwIndex; }
    void setIndex(uint32_t index) { m_dwIndex = index; }
    uint8_t memAddrLen() const { return m_MemAddrLen; }
    const std::string& strLocation() const { return m_pStrLocation; }

private:
    bool searchBySpeed(uint32_t& position, const char* logText, int wantedA, int wantedB, uint32_t limit);

    bool m_bU2Mode = false;
    bool m_bOpened = false;
    bool m_bIsBillboardDevice = false;
    uint32_t m_dwIndex = 0;
    uint8_t m_MemAddrLen = 0;
    std::string m_pStrLocation;
};

namespace wirebridge {
// The process-wide hub object; null until Init.
CVoskHub*& hub();
}
