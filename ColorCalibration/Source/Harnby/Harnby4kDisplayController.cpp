/*
 * Fills the protocol table for the MStar 4K displays and builds their level, colour-state and
 * matrix commands from it. The general calls such as sendBrightness forward to virtual MCCS and
 * MStar methods, so a derived class can replace either layer. Opening a colour state sends an
 * identity matrix and then both gamma initialisations, applying it writes one command and waits,
 * and closing it sends nothing.
 */
#include "Harnby4kDisplayController.h"

#include "DisplayConnection.h"
#include "Logger.h"
#include "SourceLocation.h"

Harnby4kDisplayController::Harnby4kDisplayController()
{
    setParameter(datMonitorAddress, 0x37);
    enterMStarParameters();
    setSubOpcode(subOpcCalTimePreset1, 1);
    setSubOpcode(subOpcCalTimePreset2, 2);
    setSubOpcode(subOpcCalTimePreset3, 3);
    // Read commands start off. sendMStarUncompressedGamma fetches the scaler's checksum only when
    // readCommandsEnabled() holds, and otherwise goes by the result of the write.
    enableReadCommands(false);
}

Harnby4kDisplayController::~Harnby4kDisplayController() = default;

// Kept apart from the constructor because Harnby5kDisplayController calls it again, after its base
// constructors have run, to put these entries back.
void Harnby4kDisplayController::enterMStarParameters()
{
    setParameter(datSetColorMatrix, 0x18);
    // The two gamma entries must differ: the chunk writer compares its opcode with them to choose
    // the encoder, testing the pre-gamma entry first.
    setParameter(datPreGamma, 0x32);
    setParameter(datPostGamma, 0x30);
    setParameter(datChannelRed, 0x00);
    setParameter(datChannelGreen, 0x01);
    setParameter(datChannelBlue, 0x02);
    setParameter(datDisableControls, 0xB0);
    setParameter(datEnableControls, 0xB1);
}

bool Harnby4kDisplayController::sendMccsBrightness(unsigned short value)
{
    return sendLevel(byteOf(datCommand0), byteOf(datBrightness), value, QStringLiteral("sendMccsBrightness(%1)").arg(value));
}

bool Harnby4kDisplayController::sendMccsContrast(unsigned short value)
{
    return sendLevel(byteOf(datCommand0), byteOf(datContrast), value, QStringLiteral("sendMccsContrast(%1)").arg(value));
}

// Level requests go out under datCommand1, level writes under datCommand0. The last text keeps its
// %1 open because the value is not known until the reply arrives.
bool Harnby4kDisplayController::receiveMccsBrightness(unsigned short& value)
{
    return readLevel(byteOf(datCommand1), byteOf(datBrightness), value, 10, 2, QStringLiteral("receiveMccsBrightness WRITE"),
                     QStringLiteral("receiveMccsBrightness READ"), QStringLiteral("receiveMccsBrightness(%1)"));
}

bool Harnby4kDisplayController::receiveMccsContrast(unsigned short& value)
{
    return readLevel(byteOf(datCommand1), byteOf(datContrast), value, 10, 2, QStringLiteral("receiveMccsContrast WRITE"),
                     QStringLiteral("receiveMccsContrast READ"), QStringLiteral("receiveMccsContrast(%1)"));
}

bool Harnby4kDisplayController::sendBrightness(unsigned short value) { return sendMccsBrightness(value); }
bool Harnby4kDisplayController::receiveBrightness(unsigned short& value) { return receiveMccsBrightness(value); }
bool Harnby4kDisplayController::sendContrast(unsigned short value) { return sendMccsContrast(value); }
bool Harnby4kDisplayController::receiveContrast(unsigned short& value) { return receiveMccsContrast(value); }

bool Harnby4kDisplayController::sendInitializeColorState() { return sendInitializeMStarColorState(); }
bool Harnby4kDisplayController::sendApplyColorState() { return sendApplyMStarColorState(); }
bool Harnby4kDisplayController::sendCloseColorState() { return sendCloseMStarColorState(); }

bool Harnby4kDisplayController::sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>& inputOffsets,
                                                const std::vector<double>& outputOffsets)
{
    return sendMStarColorMatrix(matrix, inputOffsets, outputOffsets);
}

// The && chain stops at the first failure, so neither gamma is initialised unless the identity
// matrix was sent. The matrix goes through the virtual sendColorMatrix, so an override there takes
// part too.
bool Harnby4kDisplayController::sendInitializeMStarColorState()
{
    const std::vector<double> identity{1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    const std::vector<double> zeros(3, 0.0);
    return sendColorMatrix(identity, zeros, zeros) && sendInitializeMStarGamma(opcPreLUT)
           && sendInitializeMStarGamma(opcPostLUT);
}

bool Harnby4kDisplayController::sendInitializeMStarGamma(eGammaOpcode opcode)
{
    return faultTolerantWrite(packet({byteOf(datCommand0), (unsigned char)(opcode & 0xFF)}),
                              opcode == opcPreLUT ? QStringLiteral("sendInitializeMStarGamma(PreLUT)")
                                                  : QStringLiteral("sendInitializeMStarGamma(PostLUT)"),
                              false, true);
}

// The wait follows a successful write and is skipped without a connection; the result depends on
// the write alone.
bool Harnby4kDisplayController::sendApplyMStarColorState()
{
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x02}), QStringLiteral("sendApplyColorState"), false, true))
        return false;
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::ExtraLong);
    return true;
}

bool Harnby4kDisplayController::sendCloseMStarColorState()
{
    return true;
}

// Takes exactly nine coefficients and ignores both offset vectors, so offsets given by a caller
// have no effect on the display.
bool Harnby4kDisplayController::sendMStarColorMatrix(const std::vector<double>& matrix, const std::vector<double>&,
                                                     const std::vector<double>&)
{
    Logger* logger = Logger::getInstance();
    if (matrix.size() != 9) {
        logger->error(CAL_LOCATION, QStringLiteral("Bad matrix size: expected %1, got %2.").arg(9).arg(matrix.size()));
        return false;
    }
    std::vector<unsigned char> command{byteOf(datCommand0), byteOf(datSetColorMatrix)};
    // A bad coefficient sets this flag instead of returning at once, so the log names each one
    // that failed; nothing is sent if there was any.
    bool refused = false;
    for (size_t i = 0; i < matrix.size(); ++i) {
        unsigned short code = 0;
        if (!encodeMatrix(matrix[i], code)) {
            logger->error(CAL_LOCATION, QStringLiteral("Error encoding matrix value [%1] = %2. Matrix not sent.")
                                            .arg(i)
                                            .arg(QString::number(matrix[i], 'g', 6)));
            refused = true;
            continue;
        }
        // High byte first: a code of 0x0600 goes out as 06 00.
        command.push_back((unsigned char)(code >> 8));
        command.push_back((unsigned char)(code & 0xFF));
    }
    if (refused)
        return false;
    return writeMatrix(matrix, packet(command), false);
}
