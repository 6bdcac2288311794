#pragma once

// The maker's 5K monitors: two scalers behind the multiplexer as on the
// dual-scaler monitors, but the 4K command set for levels, colour state,
// matrix and LUTs, a matrix coefficient of ten fraction bits below 4, one
// monitor per connection and a pin exchange that hands the bus to the host.

#include "HarnbyDualScalarDisplayController.h"

class Harnby5kDisplayController : public HarnbyDualScalarDisplayController
{
public:
    Harnby5kDisplayController();
    ~Harnby5kDisplayController() override;

    bool open(const QString& serialNumber) override;
    bool open(int index) override;
    bool isMultipleConnectionSupported() override;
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
    bool encodeMatrix(double value, unsigned short& code) override;
    bool setUniformity(bool on) override;
    bool testPreEncode(double value, unsigned short& code) override;
    bool testPostEncode(double value, unsigned short& code) override;
    bool testMatrixEncode(double value, unsigned short& code) override;
    bool sendBrightness(unsigned short value) override;
    bool receiveBrightness(unsigned short& value) override;
    bool sendContrast(unsigned short value) override;
    bool receiveContrast(unsigned short& value) override;

    virtual bool sendSwitchBusToMaster();

    // The I2C address of the device whose pins hand the bus over.
    static constexpr unsigned char PinDeviceAddress = 0x01;

private:
    bool readPinValue(unsigned char& value);
};
