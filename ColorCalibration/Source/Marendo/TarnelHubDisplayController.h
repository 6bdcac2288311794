#pragma once

// The controller of the edition maker's monitors, reached through the USB
// hub's I2C master: the Tarnel command set at the DDC/CI address 0x6E, with
// brightness, contrast and factory reset as standard VCP requests and the
// hub's framing, waits and reply layouts.

#include "TarnelDisplayController.h"

class TarnelHubDisplayController : public TarnelDisplayController
{
    Q_OBJECT

public:
    static const QString datFirmwareVersion1;
    static const QString datFirmwareVersion2;

    TarnelHubDisplayController();
    ~TarnelHubDisplayController() override;

    bool isMultipleConnectionSupported() override;
    bool getSerialNumber(QString& serialNumber) override;
    bool matchSerialNumber(const QString& serialNumber) override;
    bool firmwareVersion(unsigned char& major, unsigned char& minor) override;
    bool isFirmwareVersionSupported() override;
    bool sendInitializeColorState() override;
    bool sendApplyColorState() override;
    bool sendCloseColorState() override;
    bool isReadyToReceive() override;
    bool shouldUseAdjustBrightnessForChromaIssue() override;
    bool setUniformity(bool on) override;
    bool uniformityStart() override;
    bool uniformitySetGridSize(int rows, int columns) override;
    bool uniformitySave() override;
    bool sendCurrentPreset() override;
    bool sendFactoryReset() override;
    bool sendMccsBrightness(unsigned short value) override;
    bool receiveMccsBrightness(unsigned short& value) override;
    bool sendMccsContrast(unsigned short value) override;
    bool receiveMccsContrast(unsigned short& value) override;

    // Attempts of the colour-state apply command.
    static constexpr int ApplyAttempts = 10;
};
