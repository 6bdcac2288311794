#pragma once

// The maker's 4K monitors with an MStar scaler: MCCS brightness and contrast,
// a colour state opened with an identity matrix and two gamma initialisations,
// the 24-byte MStar matrix, LUTs in uncompressed chunks of 16 values with a
// data checksum, and the calibration date and time of each preset.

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
    bool sendRedPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePreLUT(const std::vector<unsigned short>& lut) override;
    bool sendRedPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePostLUT(const std::vector<unsigned short>& lut) override;
    bool sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                         const std::vector<double>& outputOffsets) override;
    bool setCalibrationDateAndTime() override;
    bool getCalibrationDateAndTime(QDateTime* dateTime, ColorCalibrator::eDisplayPreset preset) override;
    bool sendBrightness(unsigned short value) override;
    bool receiveBrightness(unsigned short& value) override;
    bool sendContrast(unsigned short value) override;
    bool receiveContrast(unsigned short& value) override;

    virtual bool sendMStarUncompressedGamma(eLut lut, eGammaChannel channel, const std::vector<unsigned short>& values,
                                            const QString& name);
    // One chunk of at most getMaxLutSize() values; throws CalException when the run was cancelled.
    virtual bool sendMStarUncompressedGammaCommand(int opcode, int channel, unsigned long offset,
                                                   const std::vector<unsigned short>& chunk, const QString& name,
                                                   unsigned long packet, unsigned char& dataChecksum);
    virtual bool receiveUncompressedGammaChecksum(unsigned char& checksum);
    virtual bool verifyUncompressedGammaDataChecksum(unsigned char expected);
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
    virtual bool encodePreLUT(unsigned short value, unsigned short& code);
    virtual bool encodePostLUT(unsigned short value, unsigned short& code);
    virtual unsigned long getMaxLutSize();
    virtual int gammaOpcode(eLut lut);

    // The 14-bit code of a 16-bit LUT value and the scaled value behind it.
    bool encodeLUT(unsigned short value, double& scaled, unsigned short& code);
    int channelSubCode(eGammaChannel channel);
    // The preset code of a calibration time; NoPreset stands for the current preset.
    unsigned short getPresetCodeForCalTime(ColorCalibrator::eDisplayPreset preset) const;

protected:
    // The MStar command entries of the protocol table (matrix, gamma, channels, controls).
    void enterMStarParameters();
    // Stores the present date and time under a preset code.
    bool storeCalibrationTime(unsigned short code, bool wait);
    // Writes a calibration-time request and parses the reply's day, month, year, hour and minute.
    bool readCalibrationTime(const std::vector<unsigned char>& request, bool wait, QDateTime* dateTime);
};
