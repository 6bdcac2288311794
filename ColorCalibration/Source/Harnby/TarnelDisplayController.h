#pragma once

// Monitors whose scaler speaks the Tarnel command set: presets, on-screen
// controls, colour state, the colour matrix as matrix minus identity, the
// firmware version, the ready query, the gamma LUT upload, the uniformity
// values packed 12 bits a component, and the calibration time.

#include "Harnby4kDisplayController.h"

class TarnelDisplayController : public Harnby4kDisplayController
{
    Q_OBJECT

public:
    static const QString datFirmwareVersion1;
    static const QString datFirmwareVersion2;

    TarnelDisplayController();
    ~TarnelDisplayController() override;

    using HarnbyDisplayController::open;
    bool open(int index) override;
    bool useCoefficientScaling() override;
    bool sendRedPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePreLUT(const std::vector<unsigned short>& lut) override;
    bool sendRedPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePostLUT(const std::vector<unsigned short>& lut) override;
    bool sendDisableControls() override;
    bool sendEnableControls() override;
    bool firmwareVersion(unsigned char& major, unsigned char& minor) override;
    bool isFirmwareVersionSupported() override;
    void setFirmwareVersionSupported(bool supported) override;
    bool sendInitializeColorState() override;
    bool sendApplyColorState() override;
    bool sendCloseColorState() override;
    bool isReadyToReceive() override;
    bool sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                         const std::vector<double>& outputOffsets) override;
    bool encodeMatrix(double value, unsigned short& code) override;
    bool shouldUseAdjustBrightnessForChromaIssue() override;
    bool setUniformity(bool on) override;
    bool getUniformity(bool& on) override;
    bool uniformityDeviceGridSize(unsigned long& rows, unsigned long& columns) override;
    bool uniformityComputeScaling(std::vector<unsigned short>& values) override;
    bool uniformitySetScaling(std::vector<unsigned short>& values) override;
    bool uniformitySave() override;
    bool sendCurrentPreset() override;
    bool setCalibrationDateAndTime() override;
    bool getCalibrationDateAndTime(QDateTime* dateTime, ColorCalibrator::eDisplayPreset preset) override;
    unsigned long deviceGridRows() override;
    unsigned long deviceGridColumns() override;
    bool uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length, unsigned long number) override;
    bool receiveMccsBrightness(unsigned short& value) override;
    bool receiveMccsContrast(unsigned short& value) override;

    virtual bool sendGamma(int opcode, int channel, const std::vector<unsigned short>& lut, const QString& name);
    virtual bool sendGammaCommand(int opcode, int channel, unsigned long offset, const std::vector<unsigned char>& data,
                                  const QString& name, unsigned long length, unsigned char& status);
    virtual bool sendGammaCommand(int opcode, int channel, unsigned long offset, const std::vector<unsigned short>& data,
                                  const QString& name, unsigned long length, unsigned char& status);
    virtual bool sendSwitchBusToMaster();
    virtual bool uniformityScaleValues(std::vector<unsigned short>& values);
    virtual void setMatrixCoefficients();

    unsigned short getPresetCode(ColorCalibrator::eDisplayPreset preset) const;
    bool sendGetReadyToReceiveStatus(unsigned char& status);
    bool sendPreLUT(const std::vector<unsigned short>& lut);
    bool interpolateLUTValue(int count, int start, int end, std::vector<unsigned short>& values);
    bool verifyGammaDataChecksum(unsigned char expected);

    // The images the scaler takes: the pre-LUT of 197 bytes, a post-LUT of 2182.
    static std::vector<unsigned char> preLutImage(const std::vector<unsigned short>& lut);
    static std::vector<unsigned char> postLutImage(const std::vector<unsigned short>& lut);
    // A LUT the uploads can take: 1024 entries.
    static bool lutSizeValid(const std::vector<unsigned short>& lut, const QString& name);

protected:
    // The firmware query, with the settle before the request and before the reply.
    bool queryFirmware(int settleMs, unsigned char& major, unsigned char& minor);
    bool sendImage(int opcode, int channel, const std::vector<unsigned char>& image, const QString& name);
    // Scales the values to 12 bits and packs them five bytes a point, point by point
    // from the first; or from the last, taken from the interpolated grid.
    bool packUniformityValues(std::vector<unsigned short>& values, bool interpolatedReversed, const QString& location);
    // The scaler's protocol parameters, with the monitor address of the class.
    void enterScalerParameters(unsigned short monitorAddress);

private:
    bool m_firmwareVersionSupported = false;
};
