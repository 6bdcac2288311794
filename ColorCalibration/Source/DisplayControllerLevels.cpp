// Brightness and contrast by value: sent and read back (while read commands
// are on), read with retries, and the two fixed brightness levels.

#include "CalException.h"
#include "DisplayConnection.h"
#include "DisplayController.h"
#include "Logger.h"

namespace controllerlevels {

// The control value of a requested level: truncated, low 16 bits.
unsigned short controlValue(double value)
{
    // 72.9 becomes 72 and 65536.0 becomes 0. The value must fit an int, as the conversion is
    // undefined beyond that.
    return (unsigned short)(int(value));
}

}

// Sends the level and reads it back until both agree or m_writeAttempts is used up. Each failure
// throws to the catch inside the loop, which logs it and lets the next attempt begin. The read has
// its own retries with the same limit, so 3 attempts can mean 3 sends and 9 reads.
bool DisplayController::verifyLevel(bool brightness, double value)
{
    Logger* logger = Logger::getInstance();
    const QString label =
        (brightness ? QStringLiteral("sendBrightnessAndVerify(%1)") : QStringLiteral("sendContrastAndVerify(%1)")).arg(value);
    double readBack = -1.0;
    if (m_writeAttempts < 1)
        return false;
    const unsigned short control = controllerlevels::controlValue(value);
    for (int attempt = 0; attempt < m_writeAttempts; ++attempt) {
        if (attempt > 0)
            logger->message(QStringLiteral("%1 retry --------------").arg(label));
        try {
            if (!(brightness ? sendBrightness(control) : sendContrast(control)))
                throw CalException(QStringLiteral("%1 failed.\n").arg(label));
            // With read commands off there is nothing to compare, so a successful send counts as
            // success.
            if (!readCommandsEnabled())
                return true;
            if (brightness) {
                // The display gets time to take over the new brightness before it is asked for it.
                if (m_connection)
                    m_connection->settleCommand(ColorCalibrator::Short);
                if (!receiveBrightnessAndRetry(readBack))
                    throw CalException(QStringLiteral("%1: receiveBrightnessAndRetry() failed.\n").arg(label));
                // The tolerance of 1.0 absorbs the truncation on sending: 72.9 goes out as 72, and
                // reading 72 back differs by 0.9 and passes, while 71 differs by 1.9 and is sent
                // again.
                if (readBack == value || qAbs(value - readBack) <= 1.0)
                    return true;
            } else {
                if (!receiveContrastAndRetry(readBack))
                    throw CalException(QStringLiteral("%1: receiveContrast() failed.\n").arg(label));
                // Contrast has no tolerance, but a reading of 25 is accepted for any lower
                // request: 10 read back as 25 passes, 30 read back as 25 does not.
                if (readBack == value || (value < 25.0 && readBack == 25.0))
                    return true;
            }
            throw CalException(QStringLiteral("%1 failed. expected %2, received %3.\n").arg(label).arg(value).arg(readBack));
        } catch (const CalException& e) {
            logger->message(e.message());
        }
    }
    return false;
}

// Returns the first successful reading; value is written only then, so after a failure the caller
// still has its old number.
bool DisplayController::receiveLevel(bool brightness, double& value)
{
    if (m_writeAttempts < 1)
        return false;
    for (int attempt = 0; attempt < m_writeAttempts; ++attempt) {
        unsigned short control = 0;
        if (brightness ? receiveBrightness(control) : receiveContrast(control)) {
            value = double(control);
            return true;
        }
        Logger::getInstance()->message(brightness ? QStringLiteral("receiveBrightnessAndRetry() retry --------------")
                                                  : QStringLiteral("receiveContrastAndRetry() retry --------------"));
    }
    return false;
}

bool DisplayController::sendBrightnessAndVerify(double brightness)
{
    return verifyLevel(true, brightness);
}

bool DisplayController::receiveBrightnessAndRetry(double& brightness)
{
    return receiveLevel(true, brightness);
}

bool DisplayController::sendContrastAndVerify(double contrast)
{
    // Checked before anything is sent, so an unsupported display costs no attempts.
    if (!isUsingContrastAdjustment()) {
        Logger::getInstance()->message(
            QStringLiteral("Error Setting Contrast - Contrast setting not supported by this display"));
        return false;
    }
    return verifyLevel(false, contrast);
}

bool DisplayController::receiveContrastAndRetry(double& contrast)
{
    if (!isUsingContrastAdjustment()) {
        Logger::getInstance()->message(
            QStringLiteral("Error Receiving Contrast - Contrast setting not supported by this display"));
        return false;
    }
    return receiveLevel(false, contrast);
}

bool DisplayController::sendFactoryDefaultLuminance()
{
    // Goes through the verified path, so true means the level was read back within tolerance, or
    // merely sent when read commands are off.
    return sendBrightnessAndVerify(50.0);
}

bool DisplayController::sendMaxLuminance()
{
    return sendBrightnessAndVerify(100.0);
}
