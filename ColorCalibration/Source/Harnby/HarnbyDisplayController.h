#pragma once

// The display maker's controller family: command packets with their checksum,
// the fault-tolerant write, long data in numbered blocks, opening a monitor by
// serial number or index, VCP brightness and contrast, the colour state,
// matrix, compressed LUTs and presets, and the uniformity commands.

#include "DisplayController.h"

#include <memory>

class DisplayCompression;

class HarnbyDisplayController : public DisplayController
{
    Q_OBJECT

public:
    enum eHarnbyOpcodes : int { opcPostGamma = 0x30, opcPreGamma = 0x34 };
    enum eHarnbySubOpCode : int {
        subOpcRedData = 0x10,
        subOpcGreenData = 0x11,
        subOpcBlueData = 0x12,
        subOpcRedSteep = 0x20,
        subOpcGreenSteep = 0x21,
        subOpcBlueSteep = 0x22
    };

    static const QString datSetPreset;
    static const QString datSetColorMatrix;
    static const QString datPreGamma;
    static const QString datPostGamma;
    static const QString datChannelRed;
    static const QString datChannelGreen;
    static const QString datChannelBlue;
    static const QString datDisableControls;
    static const QString datEnableControls;
    static const QString subOpcPreset1;
    static const QString subOpcPreset2;
    static const QString subOpcPreset3;
    static const QString subOpcUniformityPreset1;
    static const QString subOpcUniformityPreset2;
    static const QString subOpcUniformityPreset3;
    static const QString subOpc8kPreset1;
    static const QString subOpc8kPreset2;
    static const QString subOpc8kPreset3;
    static const QString subOpcCalTimePreset1;
    static const QString subOpcCalTimePreset2;
    static const QString subOpcCalTimePreset3;

    HarnbyDisplayController();
    ~HarnbyDisplayController() override;

    bool open(const QString& serialNumber) override;
    bool open(int index) override;
    bool isMultipleConnectionSupported() override;
    bool faultTolerantWrite(const std::vector<unsigned char>& bytes, const QString& description, bool withDelay,
                            bool logRetries) override;
    bool sendRedPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPreLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePreLUT(const std::vector<unsigned short>& lut) override;
    bool sendRedPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendGreenPostLUT(const std::vector<unsigned short>& lut) override;
    bool sendBluePostLUT(const std::vector<unsigned short>& lut) override;
    bool sendDisableControls() override;
    bool sendEnableControls() override;
    bool getSerialNumber(QString& serialNumber) override;
    bool sendInitializeColorState() override;
    bool sendApplyColorState() override;
    bool sendCloseColorState() override;
    bool isReadyToReceive() override;
    bool isReadyToTransmit(unsigned long& count) override;
    bool sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                         const std::vector<double>& outputOffsets) override;
    bool encodeMatrix(double value, unsigned short& code) override;
    bool finishCalibration(IMeasureObserver* observer, unsigned int& resultCode) override;
    bool setUniformity(bool on) override;
    bool getUniformity(bool& on) override;
    bool uniformityStart() override;
    bool uniformitySetGridSize(int rows, int columns) override;
    bool uniformitySetScaling(std::vector<unsigned short>& values) override;
    bool uniformitySave() override;
    bool sendCurrentPreset() override;
    bool sendFactoryScreen() override;
    bool testCompression(const std::vector<unsigned short>& lut, std::vector<unsigned char>& steep,
                         std::vector<unsigned char>& data) override;
    bool sendBrightness(unsigned short value) override;
    bool receiveBrightness(unsigned short& value) override;
    bool sendContrast(unsigned short value) override;
    bool receiveContrast(unsigned short& value) override;
    int clockSpeedI2C() override;
    bool setByteDelay(int delay) override;
    bool byteDelay(int& delay) override;
    int serialNumberLength() override;
    bool uniformitySendDataBlock(std::vector<unsigned short>::iterator first,
                                 std::vector<unsigned short>::iterator last, unsigned long block) override;

    virtual bool sendSTCompressedRedPreLUT(const std::vector<unsigned short>& lut);
    virtual bool sendSTCompressedGreenPreLUT(const std::vector<unsigned short>& lut);
    virtual bool sendSTCompressedBluePreLUT(const std::vector<unsigned short>& lut);
    virtual bool sendSTCompressedRedPostLUT(const std::vector<unsigned short>& lut);
    virtual bool sendSTCompressedGreenPostLUT(const std::vector<unsigned short>& lut);
    virtual bool sendSTCompressedBluePostLUT(const std::vector<unsigned short>& lut);
    virtual unsigned long getMaxUniformityDataLength();
    virtual bool sendVCPBrightness(unsigned short value);
    virtual bool receiveVCPBrightness(unsigned short& value);
    virtual bool sendVCPContrast(unsigned short value);
    virtual bool receiveVCPContrast(unsigned short& value);
    virtual unsigned short currentPresetCode() const;
    virtual unsigned short currentUniformityPresetCode() const;
    virtual bool useCompression();
    virtual bool uniformityAddDataCommand(std::vector<unsigned char>& block, unsigned long length, unsigned long number);

    static unsigned char checksum(std::vector<unsigned char>& bytes);
    bool sendData(std::vector<unsigned char>& data, eHarnbyOpcodes opcode, eHarnbySubOpCode subOpcode,
                  const QString& name);
    bool wakeUpCardReader(const QString& name);
    bool setLUT(const std::vector<unsigned short>& lut, eHarnbyOpcodes opcode, eHarnbySubOpCode dataSubOpcode,
                eHarnbySubOpCode steepSubOpcode, const QString& name);
    bool uniformityGridValidSize(int rows, int columns);

protected:
    // A packet: monitor and host address, length byte, the command bytes and a
    // zero checksum byte, which finishPacket fills.
    std::vector<unsigned char> packet(std::initializer_list<unsigned char> command);
    std::vector<unsigned char> packet(const std::vector<unsigned char>& command);
    static void finishPacket(std::vector<unsigned char>& bytes);
    // A reply of count zero bytes read from the monitor address; false when the read fails.
    bool readReply(std::vector<unsigned char>& reply, size_t count, const QString& name, bool dump = true);
    unsigned char byteOf(const QString& key) { return (unsigned char)(parameter(key) & 0xFF); }
    // The code of a calibration preset in the sub-opcode table (the first key's for any other preset).
    unsigned short presetCodeFor(ColorCalibrator::eDisplayPreset preset, const QString& key1, const QString& key2,
                                 const QString& key3) const;
    void failWith(const QString& location, const QString& text);
    // One level command (opcode, control code, value high and low byte).
    bool sendLevel(unsigned char opcode, unsigned char code, unsigned short value, const QString& name);
    // A level question and its reply: the value is the two bytes from valueByte on, high byte first.
    bool readLevel(unsigned char opcode, unsigned char code, unsigned short& value, size_t replyLength,
                   size_t valueByte, const QString& writeName, const QString& readName, const QString& valueName);
    // Logs a matrix and its packet, then writes the packet.
    bool writeMatrix(const std::vector<double>& logged, const std::vector<unsigned char>& bytes, bool wait);
    // The uniformity commands of the family, with the command byte and wait of each class.
    bool switchUniformity(unsigned char command, bool on, bool wait);
    bool readUniformity(unsigned char command, size_t stateByte, bool& on);
    bool startUniformity(bool wait);
    bool sendGridSize(unsigned char command, int rows, int columns, bool wait);
    bool saveUniformity(unsigned char command, bool wait);
    // Appends the checksum to a data block (header and values) and writes it.
    bool writeDataBlock(std::vector<unsigned char>& bytes, unsigned long length, unsigned long block);
    void fillDataHeader(std::vector<unsigned char>& block, unsigned long length, unsigned long number,
                        unsigned char command);

    std::unique_ptr<DisplayCompression> m_compressor;
};
