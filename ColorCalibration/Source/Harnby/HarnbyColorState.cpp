// The maker's commands that load a calibration: colour state, matrix with
// offsets, compressed LUTs, the preset and the end of a calibration run.

#include "DisplayCompression.h"
#include "HarnbyDisplayController.h"
#include "IMeasureObserver.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <cmath>

namespace harnbycolorstate {

// Formats numbers for log texts with six significant digits, so 0.123456789 appears as 0.123457.
QString generalNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// Matrix codes travel low byte first, so 0x3A00 is appended as 00 3A. Level commands use the
// opposite order, so this helper doesn't fit them.
void appendLittleEndian(std::vector<unsigned char>& bytes, unsigned short code)
{
    bytes.push_back((unsigned char)(code & 0xFF));
    bytes.push_back((unsigned char)(code >> 8));
}

}

bool HarnbyDisplayController::sendInitializeColorState()
{
    // The local colour state is opened after the monitor has taken the command; a failed write
    // leaves it as it was.
    if (!faultTolerantWrite(packet({byteOf(datCommand1), 0x60, 0x00}), QStringLiteral("sendInitializeColorState"), false, true))
        return false;
    openColorState();
    return true;
}

bool HarnbyDisplayController::sendApplyColorState()
{
    // Shares command 0x60 with sendInitializeColorState and differs in the last byte, 0xFF instead
    // of 0x00. As there, the local state changes after a successful write.
    if (!faultTolerantWrite(packet({byteOf(datCommand1), 0x60, 0xFF}), QStringLiteral("sendApplyColorState"), false, true))
        return false;
    closeColorState();
    return true;
}

bool HarnbyDisplayController::sendCloseColorState()
{
    // Ends the colour state with a command of its own, 0x66, instead of the apply form of 0x60.
    // Locally both end in closeColorState().
    if (!faultTolerantWrite(packet({byteOf(datCommand1), 0x66}), QStringLiteral("sendCloseColorState"), false, true))
        return false;
    closeColorState();
    return true;
}

// Checks the three sizes and encodes every value before anything is written, so a bad value can't
// leave the monitor with half a matrix.
bool HarnbyDisplayController::sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                                              const std::vector<double>& outputOffsets)
{
    Logger* logger = Logger::getInstance();
    if (matrix.size() != 9) {
        logger->error(CAL_LOCATION, QStringLiteral("Bad matrix size: expected %1, got %2.").arg(9).arg(matrix.size()));
        return false;
    }
    if (inputOffsets.size() != 3) {
        logger->error(CAL_LOCATION, QStringLiteral("Bad input offset size: expected %1, got %2.").arg(3).arg(inputOffsets.size()));
        return false;
    }
    if (outputOffsets.size() != 3) {
        logger->error(CAL_LOCATION, QStringLiteral("Bad output offset size: expected %1, got %2.").arg(3).arg(outputOffsets.size()));
        return false;
    }
    // The last two bytes give the payload length, low byte first: 9 + 3 + 3 values of two bytes
    // are 30, or 0x1E. With these four header bytes the command is 34 bytes long, and 38 as a
    // packet. Changing the number of values means changing this length too.
    std::vector<unsigned char> command{byteOf(datCommand1), byteOf(datSetColorMatrix), 0x1E, 0x00};
    // The array order is the order on the wire: matrix, input offsets, output offsets. The entries
    // refer to the caller's vectors and copy nothing.
    const struct {
        const std::vector<double>& values;
        const char* error;
    } groups[] = {{matrix, "Error encoding matrix value [%1] = %2. Matrix not sent."},
                  {inputOffsets, "Error encoding input offset [%1] = %2. Matrix not sent."},
                  {outputOffsets, "Error encoding output offset [%1] = %2. Matrix not sent."}};
    for (const auto& group : groups) {
        for (size_t i = 0; i < group.values.size(); ++i) {
            unsigned short code = 0;
            // encodeMatrix is virtual, so a class that overrides it changes the number format
            // while this layout stays the same.
            if (!encodeMatrix(group.values[i], code)) {
                logger->error(CAL_LOCATION, QString::fromLatin1(group.error).arg(i).arg(harnbycolorstate::generalNumber(group.values[i])));
                return false;
            }
            harnbycolorstate::appendLittleEndian(command, code);
        }
    }
    return writeMatrix(matrix, packet(command), false);
}

// Turns a value into a 14-bit two's complement code with ten fraction bits. On failure code is
// left untouched, and the caller must not send it.
bool HarnbyDisplayController::encodeMatrix(double value, unsigned short& code)
{
    const double magnitude = std::abs(value);
    // Written as a negated comparison so that NaN is refused as well. Below 8 the magnitude takes
    // at most 13 bits (8191), which leaves bit 13 for the sign.
    if (!(magnitude < 8.0)) {
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("Matrix value %1 out-of-range.").arg(harnbycolorstate::generalNumber(magnitude)));
        return false;
    }
    const int whole = int(magnitude);
    // The cast drops the rest and doesn't round: 0.3 * 1024 is 307.2 and becomes 307. For 1.5 the
    // whole part gives 1024 and the fraction 512, together 1536 or 0x0600.
    const int fraction = int((magnitude - whole) * 1024.0);
    unsigned short result = (unsigned short)((whole * 1024) | fraction);
    // Negation followed by the mask keeps 14 bits: -1.5 becomes 16384 - 1536 = 14848, or 0x3A00.
    if (value < 0)
        result = (unsigned short)((-int(result)) & 0x3FFF);
    code = result;
    return true;
}

bool HarnbyDisplayController::useCompression()
{
    return m_compressor != nullptr;
}

// Compresses one channel's table and sends the two results under the same opcode, told apart by
// their sub-opcodes. Without a compressor it fails, as there is no uncompressed path here.
bool HarnbyDisplayController::setLUT(const std::vector<unsigned short>& lut, eHarnbyOpcodes opcode,
                                     eHarnbySubOpCode dataSubOpcode, eHarnbySubOpCode steepSubOpcode, const QString& name)
{
    if (!useCompression())
        return false;
    Logger::getInstance()->message(Logger::LOG_COMPRESSION, name);
    std::vector<unsigned char> steep;
    std::vector<unsigned char> data;
    if (!m_compressor->getCompressedData(lut, steep, data))
        return false;
    // The steep part goes first, and the data part is sent when that has succeeded. An empty part
    // counts as sent, because sendData returns true for it. A failure in the data part leaves the
    // new steep part already written.
    if (!sendData(steep, opcode, steepSubOpcode, name + QStringLiteral(" LUT steep")))
        return false;
    return sendData(data, opcode, dataSubOpcode, name + QStringLiteral(" LUT data"));
}

// This and the five methods below choose the opcode for the stage (pre or post gamma) and the
// matching pair of sub-opcodes for the channel. Data and steep codes must name the same channel.
bool HarnbyDisplayController::sendSTCompressedRedPreLUT(const std::vector<unsigned short>& lut)
{
    return setLUT(lut, opcPreGamma, subOpcRedData, subOpcRedSteep, QStringLiteral("ST Red Input Gamma (PreLUT)"));
}

bool HarnbyDisplayController::sendSTCompressedGreenPreLUT(const std::vector<unsigned short>& lut)
{
    return setLUT(lut, opcPreGamma, subOpcGreenData, subOpcGreenSteep, QStringLiteral("ST Green Input Gamma (PreLUT)"));
}

bool HarnbyDisplayController::sendSTCompressedBluePreLUT(const std::vector<unsigned short>& lut)
{
    return setLUT(lut, opcPreGamma, subOpcBlueData, subOpcBlueSteep, QStringLiteral("ST Blue Input Gamma (PreLUT)"));
}

bool HarnbyDisplayController::sendSTCompressedRedPostLUT(const std::vector<unsigned short>& lut)
{
    return setLUT(lut, opcPostGamma, subOpcRedData, subOpcRedSteep, QStringLiteral("ST Red Output Gamma (PostLUT)"));
}

bool HarnbyDisplayController::sendSTCompressedGreenPostLUT(const std::vector<unsigned short>& lut)
{
    return setLUT(lut, opcPostGamma, subOpcGreenData, subOpcGreenSteep, QStringLiteral("ST Green Output Gamma (PostLUT)"));
}

bool HarnbyDisplayController::sendSTCompressedBluePostLUT(const std::vector<unsigned short>& lut)
{
    return setLUT(lut, opcPostGamma, subOpcBlueData, subOpcBlueSteep, QStringLiteral("ST Blue Output Gamma (PostLUT)"));
}

// The general LUT calls forward to the compressed ones. Both sets are virtual, so a derived class
// can replace the general call and leave the compressed one available.
bool HarnbyDisplayController::sendRedPreLUT(const std::vector<unsigned short>& lut) { return sendSTCompressedRedPreLUT(lut); }
bool HarnbyDisplayController::sendGreenPreLUT(const std::vector<unsigned short>& lut) { return sendSTCompressedGreenPreLUT(lut); }
bool HarnbyDisplayController::sendBluePreLUT(const std::vector<unsigned short>& lut) { return sendSTCompressedBluePreLUT(lut); }
bool HarnbyDisplayController::sendRedPostLUT(const std::vector<unsigned short>& lut) { return sendSTCompressedRedPostLUT(lut); }
bool HarnbyDisplayController::sendGreenPostLUT(const std::vector<unsigned short>& lut) { return sendSTCompressedGreenPostLUT(lut); }
bool HarnbyDisplayController::sendBluePostLUT(const std::vector<unsigned short>& lut) { return sendSTCompressedBluePostLUT(lut); }

// Runs the compression alone and sends nothing, so the result can be examined without a monitor.
// Without a compressor both outputs stay as the caller passed them.
bool HarnbyDisplayController::testCompression(const std::vector<unsigned short>& lut, std::vector<unsigned char>& steep,
                                              std::vector<unsigned char>& data)
{
    if (useCompression())
        return m_compressor->getCompressedData(lut, steep, data);
    Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("No Compressor."));
    return false;
}

bool HarnbyDisplayController::sendCurrentPreset()
{
    if (currentPreset() == ColorCalibrator::NoPreset) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("No preset selected."));
        return false;
    }
    // The low byte of the code is sent, while the log text shows the whole code.
    const unsigned short code = currentPresetCode();
    return faultTolerantWrite(packet({byteOf(datSetPreset), byteOf(datCommand0), 0x00, (unsigned char)(code & 0xFF)}),
                              QStringLiteral("sendCurrentPreset(%1)").arg(hex2arg(code)), false, true);
}

// Maps the preset to whichever of the three keys belongs to it, so the same choice serves several
// code tables. A preset outside the three gets the first key's code and a log message, not an
// error; callers that must refuse such a preset have to check first, as sendCurrentPreset does for
// NoPreset.
unsigned short HarnbyDisplayController::presetCodeFor(ColorCalibrator::eDisplayPreset preset, const QString& key1,
                                                      const QString& key2, const QString& key3) const
{
    const unsigned short fallback = subOpcode(key1);
    switch (preset) {
    case ColorCalibrator::Calibration1: return subOpcode(key1);
    case ColorCalibrator::Calibration2: return subOpcode(key2);
    case ColorCalibrator::Calibration3: return subOpcode(key3);
    default:
        Logger::getInstance()->message(
            QStringLiteral("Unknown display preset code %1. Using %2.").arg(int(preset)).arg(fallback));
        return fallback;
    }
}

unsigned short HarnbyDisplayController::currentPresetCode() const
{
    return presetCodeFor(currentPreset(), subOpcPreset1, subOpcPreset2, subOpcPreset3);
}

// Same choice as currentPresetCode but from the uniformity keys: with the constructor's codes,
// Calibration2 gives 0x7A here and 6 there.
unsigned short HarnbyDisplayController::currentUniformityPresetCode() const
{
    return presetCodeFor(currentPreset(), subOpcUniformityPreset1, subOpcUniformityPreset2, subOpcUniformityPreset3);
}

// A failed step turns the result false but doesn't stop the steps after it, so luminance is still
// attempted when applying the colour state has failed.
bool HarnbyDisplayController::finishCalibration(IMeasureObserver* observer, unsigned int& resultCode)
{
    bool result = true;
    if (!sendApplyColorState()) {
        m_thread.emptyAndComplete(IMeasureObserver::APPLY_COLORSPACE_FAILED);
        result = false;
    }
    // With native luminance the second operand isn't evaluated, so the luminance is left alone and
    // can't fail the run.
    if (!isNativeLuminance() && !m_thread.setDesiredLuminance(observer)) {
        resultCode = IMeasureObserver::SET_LUMINANCE_FAILED;
        result = false;
    }
    if (supportsCalibrationTime())
        setCalibrationDateAndTime();
    return result;
}
