/*
 * Drives a Tarnel scaler by building short command packets from a table of opcodes and sending
 * them over m_connection. The constructor fills that table and the matrix limits, which must
 * happen before a command is built, since byteOf and the preset codes read from it. A colour
 * matrix is reduced by the identity, encoded as nine two-byte codes and sent as one packet.
 * Queries write a request, read a reply of fixed length and pick single bytes out of it; failures
 * come back as false.
 */
#include "TarnelDisplayController.h"

#include "CalException.h"
#include "DisplayConnection.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <cmath>

const QString TarnelDisplayController::datFirmwareVersion1 = QStringLiteral("datFirmwareVersion1");
const QString TarnelDisplayController::datFirmwareVersion2 = QStringLiteral("datFirmwareVersion2");

TarnelDisplayController::TarnelDisplayController()
{
    // Support is off until setFirmwareVersionSupported turns it on; reading the version does not
    // change the flag.
    m_firmwareVersionSupported = false;
    enterScalerParameters(0x37);
    setMatrixCoefficients();
}

// The monitor address is the one entry left to the caller; the other opcodes and the three preset
// codes are fixed here. The senders look them up by name, so a changed value reaches every packet
// that uses it.
void TarnelDisplayController::enterScalerParameters(unsigned short monitorAddress)
{
    setParameter(datMonitorAddress, monitorAddress);
    setParameter(datSetPreset, 0x22);
    setParameter(datSetColorMatrix, 0x20);
    setParameter(datDisableControls, 0x55);
    setParameter(datEnableControls, 0x56);
    setParameter(datPreGamma, 0x34);
    setParameter(datPostGamma, 0x30);
    setParameter(datFirmwareVersion1, 0xF1);
    setParameter(datFirmwareVersion2, 0x00);
    setParameter(datChannelRed, 0x10);
    setParameter(datChannelGreen, 0x11);
    setParameter(datChannelBlue, 0x12);
    setSubOpcode(subOpcPreset1, 1);
    setSubOpcode(subOpcPreset2, 2);
    setSubOpcode(subOpcPreset3, 3);
}

TarnelDisplayController::~TarnelDisplayController() = default;

void TarnelDisplayController::setMatrixCoefficients()
{
    setMinMatrixCoefficient(-0.9995);
    setMinMatrixDiagonalCoefficient(-1.9995);
    // The upper diagonal limit is 1.0 higher because sendColorMatrix takes 1.0 off the diagonal:
    // 1.9995 is encoded as 0.9995, the same as the largest value elsewhere.
    setMaxMatrixCoefficient(0.9995);
    setMaxMatrixDiagonalCoefficient(1.9995);
}

bool TarnelDisplayController::useCoefficientScaling() { return true; }
bool TarnelDisplayController::shouldUseAdjustBrightnessForChromaIssue() { return true; }
bool TarnelDisplayController::isFirmwareVersionSupported() { return m_firmwareVersionSupported; }
void TarnelDisplayController::setFirmwareVersionSupported(bool supported) { m_firmwareVersionSupported = supported; }
// Reports success without sending anything.
bool TarnelDisplayController::sendSwitchBusToMaster() { return true; }

bool TarnelDisplayController::open(int index)
{
    if (!m_connection)
        return false;
    // The connection reports the index it opened here; this method drops it and passes on the
    // success flag alone.
    unsigned short opened = DisplayConnection::NOT_AN_INDEX;
    return m_connection->open((unsigned short)index, opened);
}

unsigned short TarnelDisplayController::getPresetCode(ColorCalibrator::eDisplayPreset preset) const
{
    return presetCodeFor(preset, subOpcPreset1, subOpcPreset2, subOpcPreset3);
}

bool TarnelDisplayController::sendCurrentPreset()
{
    // Checked before the code is looked up, so no packet is built without a preset.
    if (currentPreset() == ColorCalibrator::NoPreset) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("No preset selected."));
        return false;
    }
    const unsigned short code = currentPresetCode();
    return faultTolerantWrite(packet({byteOf(datCommand0), byteOf(datSetPreset), (unsigned char)(code & 0xFF)}),
                              QStringLiteral("Tarnel sendCurrentPreset(%1)").arg(hex2arg(code)), false, true);
}

bool TarnelDisplayController::sendEnableControls()
{
    return faultTolerantWrite(packet({byteOf(datCommand0), byteOf(datEnableControls)}),
                              QStringLiteral("sendEnableControls"), false, true);
}

bool TarnelDisplayController::sendDisableControls()
{
    return faultTolerantWrite(packet({byteOf(datCommand0), byteOf(datDisableControls)}),
                              QStringLiteral("sendDisableControls"), false, true);
}

bool TarnelDisplayController::sendInitializeColorState()
{
    // Shares command 0x60 with sendApplyColorState; the last byte, 0x00 here and 0xFF there, tells
    // the two apart.
    return faultTolerantWrite(packet({byteOf(datCommand0), 0x60, 0x00}), QStringLiteral("Tarnel sendInitializeColorState"),
                              false, true);
}

bool TarnelDisplayController::sendApplyColorState()
{
    const bool written = faultTolerantWrite(packet({byteOf(datCommand0), 0x60, 0xFF}),
                                            QStringLiteral("Tarnel sendApplyColorState"), m_delayedWrites, true);
    // The long settle takes place whether or not the write succeeded, and the write's result is
    // returned after it.
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::ExtraLong);
    return written;
}

bool TarnelDisplayController::sendCloseColorState()
{
    // The local colour state is closed after the monitor took the command; if the write fails it
    // stays open.
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x66}), QStringLiteral("Tarnel sendCloseColorState"), false, true))
        return false;
    closeColorState();
    return true;
}

// Uses the matrix alone; the other two vectors are accepted for the signature and ignored. The
// nine values are encoded before anything is written, so one bad value means that no part of the
// matrix is sent.
bool TarnelDisplayController::sendColorMatrix(const std::vector<double>& matrix, const std::vector<double>&,
                                              const std::vector<double>&)
{
    Logger* logger = Logger::getInstance();
    if (matrix.size() != 9) {
        logger->error(CAL_LOCATION, QStringLiteral("Bad matrix size: expected %1, got %2.").arg(9).arg(matrix.size()));
        return false;
    }
    // The scaler takes the matrix minus the identity.
    std::vector<double> adjusted = matrix;
    // Indexes 0, 4 and 8 are the diagonal of the 3 by 3 matrix. An identity matrix becomes nine
    // zeros, and a diagonal value of 0.95 becomes -0.05.
    adjusted[0] -= 1.0;
    adjusted[4] -= 1.0;
    adjusted[8] -= 1.0;
    std::vector<unsigned char> command{byteOf(datCommand0), byteOf(datSetColorMatrix), 0x12};
    for (size_t i = 0; i < adjusted.size(); ++i) {
        unsigned short code = 0;
        if (!encodeMatrix(adjusted[i], code)) {
            logger->error(CAL_LOCATION, QStringLiteral("Error encoding matrix value [%1] = %2. Matrix not sent.")
                                            .arg(i)
                                            .arg(QString::number(adjusted[i], 'g', 6)));
            return false;
        }
        // Low byte first; the nine codes add 18 bytes to the three already there.
        command.push_back((unsigned char)(code & 0xFF));
        command.push_back((unsigned char)(code >> 8));
    }
    // The matrix handed on with the packet is the reduced one, matching the codes inside it.
    return writeMatrix(adjusted, packet(command), m_delayedWrites);
}

// Packs a value into 16 bits: the upper eleven hold the fraction in steps of 1/2048 and bit 0
// marks a negative value. 0.5 gives 1024, shifted to 0x8000. -0.25 is first raised to 0.75, giving
// 1536, shifted to 0xC000 and marked as 0xC001.
bool TarnelDisplayController::encodeMatrix(double value, unsigned short& code)
{
    // Not a number has no code; the others wrap outside (-1, 1).
    if (!std::isfinite(value)) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("Matrix value %1 out-of-range.").arg(value));
        return false;
    }
    const bool negative = value < 0;
    const double x = negative ? value + 1.0 : value;
    // Truncation is toward zero, so 0.95 gives 1945, not 1946. The remainder keeps large inputs
    // within the range of the integer cast and leaves the code unchanged, as just the low eleven
    // bits survive the shift and mask.
    const long long t = (long long)std::fmod(std::trunc(x * 2048.0), 65536.0);
    // The cast to unsigned comes before the shift so that a negative t wraps: -1.5 leaves t at
    // -1024, which ends as 0x8001.
    code = (unsigned short)(((unsigned long long)(t) << 5) & 0xFFFF) | (negative ? 1 : 0);
    Logger::getInstance()->message(QStringLiteral("Scaled matrix coefficient value %1 to 0x%2 (twos complement).")
                                       .arg(QString::number(value, 'g', 6))
                                       .arg(code, 2, 16, QLatin1Char(' ')));
    return true;
}

bool TarnelDisplayController::firmwareVersion(unsigned char& major, unsigned char& minor)
{
    // The pause applies twice, before the request and before the reply, so a query over an open
    // connection spends at least two seconds settling.
    return queryFirmware(1000, major, minor);
}

bool TarnelDisplayController::queryFirmware(int settleMs, unsigned char& major, unsigned char& minor)
{
    Logger* logger = Logger::getInstance();
    const std::vector<unsigned char> request = packet({byteOf(datFirmwareVersion1), byteOf(datFirmwareVersion2)});
    std::vector<unsigned char> reply;
    try {
        // Both settles are skipped without a connection; the write and read results then decide
        // the outcome.
        if (m_connection)
            m_connection->settle(unsigned(settleMs));
        if (!faultTolerantWrite(request, QStringLiteral("Tarnel firmwareVersion"), false, true))
            throw CalException(QStringLiteral("WRITE firmwareVersion failed."));
        if (m_connection)
            m_connection->settle(unsigned(settleMs));
        if (!readReply(reply, 12, QStringLiteral("Tarnel firmwareVersion")))
            throw CalException(QStringLiteral("READ firmwareVersion reply failed."));
        // The exact length is checked before bytes 5, 8 and 9 are read by index.
        if (reply.size() != 12)
            throw CalException(QStringLiteral("Bad Tarnel firmwareVersion reply: expected %1 bytes, got %2.").arg(12).arg(reply.size()));
        if (reply[5] != byteOf(datFirmwareVersion2))
            throw CalException(QStringLiteral("Bad Tarnel firmwareVersion reply: expected opcode %1, got %2.")
                                   .arg(parameter(datFirmwareVersion1))
                                   .arg(reply[2]));
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
    logger->message(QStringLiteral("firmware version reply: "));
    // Set after all checks have passed, so a failed query leaves the caller's values as they were.
    major = reply[8];
    minor = reply[9];
    logger->message(QStringLiteral("major:%1 minor:%2").arg(major).arg(minor));
    for (size_t i = 0; i < reply.size(); ++i)
        logger->message(QStringLiteral(": [%1] %2").arg(i).arg(hex2arg(reply[i])));
    return true;
}

bool TarnelDisplayController::receiveMccsBrightness(unsigned short& value)
{
    // Brightness and contrast share readLevel with the same two numbers, 11 and 8; they differ in
    // the opcode and the log names.
    return readLevel(byteOf(datCommand1), byteOf(datBrightness), value, 11, 8, QStringLiteral("Tarnel receiveMccsBrightness WRITE"),
                       QStringLiteral("Tarnel receiveMccsBrightness READ"), QStringLiteral("Tarnel receiveMccsBrightness(%1)"));
}

bool TarnelDisplayController::receiveMccsContrast(unsigned short& value)
{
    return readLevel(byteOf(datCommand1), byteOf(datContrast), value, 11, 8, QStringLiteral("Tarnel receiveMccsContrast WRITE"),
                       QStringLiteral("Tarnel receiveMccsContrast READ"), QStringLiteral("Tarnel receiveMccsContrast(%1)"));
}

bool TarnelDisplayController::isReadyToReceive()
{
    // The qualified call uses DisplayController's own version of the write, bypassing any
    // override.
    if (!DisplayController::faultTolerantWrite(packet({byteOf(datCommand1), 0x50}), QStringLiteral("isReadyToReceive"),
                                               false, true))
        return false;
    if (m_connection)
        m_connection->settle(1);
    std::vector<unsigned char> reply;
    if (!readReply(reply, 12, QStringLiteral("isReadyToReceive"), false))
        return false;
    // A value other than 1 means not ready, and so does a failed write or read above.
    return reply[7] == 1;
}

bool TarnelDisplayController::sendGetReadyToReceiveStatus(unsigned char& status)
{
    const std::vector<unsigned char> request = packet({byteOf(datCommand1), 0x50});
    const QString name = QStringLiteral("Tarnel sendGetReadyToReceiveStatus");
    try {
        // Without a connection the result is false and the method fails as for a write error. With
        // one, m_delayedWrites chooses between the delayed and the plain literal write.
        const bool written = m_connection && (m_delayedWrites ? m_connection->writeLiteralWithDelay(request, name, 1, false)
                                                              : m_connection->writeLiteral(request, name, true));
        if (!written)
            throw CalException(QStringLiteral("Failed to WRITE Tarnel sendGetReadyToReceiveStatus command"));
        std::vector<unsigned char> reply;
        if (!readReply(reply, 12, QStringLiteral("sendGetReadyToReceiveStatus")))
            throw CalException(QStringLiteral("Failed to READ Tarnel sendGetReadyToReceiveStatus reply"));
        if (reply.size() < 12)
            throw CalException(QStringLiteral("Tarnel bad reply: expected %1, got %2.").arg(12).arg(reply.size()));
        // Not being ready is treated as a failure: the caller gets false, as for a transfer error,
        // and status is left unset.
        if (reply[9] != 1)
            throw CalException(QStringLiteral("Tarnel sendGetReadyToReceiveStatus: not ready yet."));
        status = reply[5];
        return true;
    } catch (const CalException& e) {
        failWith(CAL_LOCATION, e.message());
        return false;
    }
}
