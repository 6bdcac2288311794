#pragma once

// The maker's 4K monitors with an MStar scaler: MCCS brightness and contrast,
// a colour state opened with an identity matrix and two gamma initialisations,
// and the 24-byte MStar matrix.

#include "HarnbyDisplayController.h"

class Harnby4kDisplayController : public HarnbyDisplayController
{
    Q_OBJECT

public:
    enum eGammaOpcode : int { opcPreLUT = 0x36, opcPostLUT = 0x35 };
    enum eGammaChannel : int { channelRed = 0, channelGreen = 1, channelBlue = 2 };

    Harnby4kDisplayController();
    ~Harnby4kDisplayController() override;

    bool sendInitializeColorState() override;
    bool sendApplyColorState() override;
    bool sendCloseColorState() override;
    bool sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                         const std::vector<double>& outputOffsets) override;
    bool sendBrightness(unsigned short value) override;
    bool receiveBrightness(unsigned short& value) override;
    bool sendContrast(unsigned short value) override;
    bool receiveContrast(unsigned short& value) override;

    virtual bool sendMccsBrightness(unsigned short value);
    virtual bool receiveMccsBrightness(unsigned short& value);
    virtual bool sendMccsContrast(unsigned short value);
    virtual bool receiveMccsContrast(unsigned short& value);
    virtual bool sendInitializeMStarColorState();
    virtual bool sendInitializeMStarGamma(eGammaOpcode opcode);
    virtual bool sendApplyMStarColorState();
    virtual bool sendCloseMStarColorState();
    virtual bool sendMStarColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                                      const std::vector<double>& outputOffsets);
};
