/*
 * Builds the monitor's commands as byte packets and sends them through the inherited write and
 * read helpers. Queries write a request, let the display settle, and then pick fixed positions out
 * of the reply. The colour state is opened by sendInitializeColorState and closed by a successful
 * apply or close command, so its bookkeeping follows only writes that succeeded. The uniformity
 * methods hand their work to inherited helpers, passing on m_delayedWrites.
 */
#include "TarnelHubDisplayController.h"

#include "CalException.h"
#include "DisplayConnection.h"
#include "Logger.h"
#include "SourceLocation.h"

const QString TarnelHubDisplayController::datFirmwareVersion1 = QStringLiteral("datFirmwareVersion1");
const QString TarnelHubDisplayController::datFirmwareVersion2 = QStringLiteral("datFirmwareVersion2");

TarnelHubDisplayController::TarnelHubDisplayController()
{
    enterScalerParameters(0x6E);
    enableReadCommands(false);
    // Naming the class fixes which version runs, independent of any override.
    TarnelDisplayController::setMatrixCoefficients();
}

TarnelHubDisplayController::~TarnelHubDisplayController() = default;

bool TarnelHubDisplayController::isMultipleConnectionSupported() { return true; }
bool TarnelHubDisplayController::isFirmwareVersionSupported() { return true; }
bool TarnelHubDisplayController::shouldUseAdjustBrightnessForChromaIssue() { return true; }

bool TarnelHubDisplayController::sendMccsBrightness(unsigned short value)
{
    // Brightness and contrast share sendLevel; only the control's byte and the log text differ.
    return sendLevel(byteOf(datVCPSet), byteOf(datBrightness), value, QStringLiteral("sendMccsBrightness(%1)").arg(value));
}

bool TarnelHubDisplayController::sendMccsContrast(unsigned short value)
{
    return sendLevel(byteOf(datVCPSet), byteOf(datContrast), value, QStringLiteral("sendMccsContrast(%1)").arg(value));
}

bool TarnelHubDisplayController::receiveMccsBrightness(unsigned short& value)
{
    return readLevel(byteOf(datVCPGet), byteOf(datBrightness), value, 20, 8,
                     QStringLiteral("TarnelHub receiveMccsBrightness WRITE"), QStringLiteral("Tarnel receiveMccsBrightness READ"),
                     QStringLiteral("Tarnel receiveMccsBrightness(%1)"));
}

bool TarnelHubDisplayController::receiveMccsContrast(unsigned short& value)
{
    return readLevel(byteOf(datVCPGet), byteOf(datContrast), value, 11, 8,
                     QStringLiteral("TarnelHub receiveMccsContrast WRITE"), QStringLiteral("Tarnel receiveMccsContrast READ"),
                     QStringLiteral("Tarnel receiveMccsContrast(%1)"));
}

bool TarnelHubDisplayController::sendFactoryReset()
{
    return faultTolerantWrite(packet({0x03, 0x04, 0x00, 0x01}), QStringLiteral("factory reset"), false, true);
}

bool TarnelHubDisplayController::firmwareVersion(unsigned char& major, unsigned char& minor)
{
    return queryFirmware(100, major, minor);
}

bool TarnelHubDisplayController::sendCurrentPreset()
{
    // Checked first, because without a chosen preset there is no code worth sending.
    if (currentPreset() == ColorCalibrator::NoPreset) {
        Logger::getInstance()->error(CAL_LOCATION, QStringLiteral("No preset selected."));
        return false;
    }
    const unsigned short code = currentPresetCode();
    // Eight bytes: the checksum in byte 6 and a zero after it.
    std::vector<unsigned char> bytes = packet({byteOf(datCommand0), byteOf(datSetPreset), (unsigned char)(code & 0xFF)});
    // The size byte changes after packet() has built the command, so the checksum must be computed
    // anew. A base value of 0x80 would give 0x84 here.
    bytes[2] = (unsigned char)((parameter(datPacketSizeBaseValue) + 4) & 0xFF);
    // Cleared so that the old checksum cannot enter the new one.
    bytes.back() = 0;
    bytes.back() = checksum(bytes);
    // Appended after the checksum is computed, so this zero is not covered by it.
    bytes.push_back(0x00);
    return faultTolerantWrite(bytes, QStringLiteral("sendCurrentPreset(%1)").arg(hex2arg(code)), false, true);
}

bool TarnelHubDisplayController::sendInitializeColorState()
{
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x60, 0x00}), QStringLiteral("sendInitializeColorState"), false, true))
        return false;
    // Gives the monitor 100 ms to act on the command before the state counts as open; without a
    // connection object the pause is skipped.
    if (m_connection)
        m_connection->settle(100);
    openColorState();
    return true;
}

bool TarnelHubDisplayController::sendApplyColorState()
{
    // The same command as in sendInitializeColorState, with 0xFF in place of 0x00 as its last
    // value.
    const std::vector<unsigned char> bytes = packet({byteOf(datCommand0), 0x60, 0xFF});
    for (int attempt = 0; attempt < ApplyAttempts; ++attempt) {
        const bool written = faultTolerantWrite(bytes, QStringLiteral("sendApplyColorState"), false, true);
        // The pause follows failed attempts too, so a repeated command does not come immediately
        // after the last.
        if (m_connection)
            m_connection->settle(100);
        if (written) {
            // Reached only after a successful write; if every attempt fails, the colour state is
            // not closed here.
            closeColorState();
            return true;
        }
        // Logged twice because the general line reaches the message observers and the default
        // file, but not the connection log.
        Logger::getInstance()->message(QStringLiteral("retry ------------------------"));
        Logger::getInstance()->message(Logger::LOG_CONNECTION, QStringLiteral("retry ------------------------"));
    }
    return false;
}

bool TarnelHubDisplayController::sendCloseColorState()
{
    if (!faultTolerantWrite(packet({byteOf(datCommand0), 0x66}), QStringLiteral("sendCloseColorState"), false, true))
        return false;
    // A failed write returns above, so the state is not marked closed unless the command went out.
    closeColorState();
    return true;
}

bool TarnelHubDisplayController::isReadyToReceive()
{
    const std::vector<unsigned char> bytes = packet({byteOf(datCommand1), 0x50});
    // Calls the DisplayController version directly, passing by any override further down the
    // hierarchy.
    if (!DisplayController::faultTolerantWrite(bytes, QStringLiteral("isReadyToReceive"), true, false))
        return false;
    if (m_connection)
        m_connection->settle(100);
    std::vector<unsigned char> reply;
    if (!readReply(reply, 11, QStringLiteral("isReadyToReceive")))
        return false;
    // Position 9 lies within the 11 bytes requested. A false result can also mean that the request
    // or its reply failed, not just that the monitor is busy.
    return reply[9] == 1;
}

bool TarnelHubDisplayController::getSerialNumber(QString& serialNumber)
{
    if (!faultTolerantWrite(packet({byteOf(datCommand1), 0x44}), QStringLiteral("getSerialNumber"), false, true))
        return false;
    if (m_connection)
        m_connection->settleCommand(ColorCalibrator::Medium);
    // Five bytes precede the text: a length of 12 asks for 17 bytes, and the characters stand at
    // positions 5 to 16.
    const size_t count = size_t(serialNumberLength() + 5);
    std::vector<unsigned char> reply;
    if (!readReply(reply, count, QStringLiteral("getSerialNumber")))
        return false;
    // Characters are appended, so the caller should pass an empty string to get the serial number
    // alone.
    for (size_t i = 5; i < count; ++i)
        serialNumber += QChar::fromLatin1(char(reply[i]));
    return true;
}

bool TarnelHubDisplayController::matchSerialNumber(const QString& serialNumber)
{
    // The monitor's 12 characters must stand inside the serial text asked for.
    return compareSerialNumber(serialNumber, true);
}

bool TarnelHubDisplayController::setUniformity(bool on)
{
    // m_delayedWrites goes unchanged to each uniformity helper, so the whole sequence uses the
    // same write mode as long as the flag is not changed in between.
    return switchUniformity(byteOf(datCommand0), on, m_delayedWrites);
}

bool TarnelHubDisplayController::uniformityStart()
{
    return startUniformity(m_delayedWrites);
}

bool TarnelHubDisplayController::uniformitySetGridSize(int rows, int columns)
{
    return sendGridSize(byteOf(datCommand0), rows, columns, m_delayedWrites);
}

bool TarnelHubDisplayController::uniformitySave()
{
    return saveUniformity(byteOf(datCommand0), m_delayedWrites);
}
