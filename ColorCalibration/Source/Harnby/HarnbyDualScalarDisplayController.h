#pragma once

// Monitors with two scalers, one per half of the panel, and a front HDMI
// input behind an I2C multiplexer: the destination is chosen through the
// multiplexer's output register, LUTs, colour state, matrix and levels go
// back to the maker's base command set, and the uniformity values are split
// into a left and a right half, each marked with its scaler.

#include "Harnby4kDisplayController.h"

class UniformityGrid;

class HarnbyDualScalarDisplayController : public Harnby4kDisplayController
{
public:
    static const QString datMuxAddress;
    static const QString datMuxConfigurationRegister;
    static const QString datMuxOutputRegister;
    static const QString datMuxAllOutput;
    static const QString datScalarRight;
    static const QString datScalarLeft;
    static const QString datScalarFrontHDMI;

    HarnbyDualScalarDisplayController();
    ~HarnbyDualScalarDisplayController() override;

    bool open(const QString& serialNumber) override;
    bool open(int index) override;
    bool sendRedPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePreLUT(const std::vector<unsigned short>& lut) override;
    bool sendRedPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePostLUT(const std::vector<unsigned short>& lut) override;
    bool sendInitializeColorState() override;
    bool sendApplyColorState() override;
    bool sendCloseColorState() override;
    bool sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                         const std::vector<double>& outputOffsets) override;
    bool finishCalibration(IMeasureObserver* observer, unsigned int& resultCode) override;
    bool uniformityStart() override;
    bool uniformitySetGridSize(int rows, int columns) override;
    bool uniformitySetScaling(std::vector<unsigned short>& values) override;
    bool setDestination(ColorCalibrator::eScalarSelect scalar) override;
    bool shutDown() override;
    bool sendBrightness(unsigned short value) override;
    bool receiveBrightness(unsigned short& value) override;
    bool sendContrast(unsigned short value) override;
    bool receiveContrast(unsigned short& value) override;
    bool uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length, unsigned long number) override;

    // One half of the values, as the grid's reading of that scaler gives them, marked with the scaler.
    virtual bool sendScalarData(UniformityGrid& grid, ColorCalibrator::eScalarSelect scalar);

    ColorCalibrator::eScalarSelect selectedScalar() const { return m_scalar; }

private:
    // One three-byte frame to the multiplexer: its address, a register, a value.
    bool writeMultiplexer(unsigned char reg, unsigned char value, const QString& name);

    ColorCalibrator::eScalarSelect m_scalar = ColorCalibrator::Right;
};
