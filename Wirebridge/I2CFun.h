#pragma once

// The scaler's serial flash, programmed through its I2C-to-SPI bridge (slave
// 0x94) behind the hub's I2C master: one I2C request per register.

#include <cstdint>

// Control pipe of the scaler path (the no-data form prints only its failures).
bool VH_CtrlPipeOut(const uint8_t* packet, uint8_t* data);
bool VH_CtrlPipeIn(const uint8_t* packet, uint8_t* buffer);
bool VH_CtrlPipeNoDataOut(const uint8_t* packet);

bool MP_I2C_Read(uint8_t reg, uint8_t* value);
bool MP_I2C_Write(uint8_t reg, uint8_t value);
bool MP_I2C_SetSlaveAddr(uint8_t addressLength, uint8_t speedFlag);
bool MP_I2C_SetDataPort(uint16_t port);
bool MP_I2C_Wait(uint8_t reg, uint8_t mask, uint8_t value, int timeMs);
bool MP_EnterSPIMode();
bool MP_Set_DefaultValue();
bool MP_Disable_FlashHWProtect(uint32_t protect1, uint32_t protect2);
bool MP_Disable_FlashSWProtect();
bool MP_I2C_BlockErase(int16_t firstBlock, int16_t count);
bool MP_I2C_Initial(uint32_t protect1, uint32_t protect2, int16_t firstBlock, int16_t count);
bool MP_I2C_WriteInitalize(int pageLength);
bool MP_I2C_WriteSerialFlash(uint32_t address, const uint8_t* bytes, uint16_t length);
bool MP_I2C_Reset();
