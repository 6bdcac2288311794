// The facade's service and test operations: raw brightness and contrast
// commands, data encodings, raw LUT uploads, bus and timing settings, factory
// commands and the switch that selects a display without opening it.

#include "ColorCalibrator.h"

#include "DisplayController.h"
#include "Logger.h"
#include "SourceLocation.h"

// A macro and not a function because it has to return from the operation that uses it, and because
// CAL_LOCATION_C is then expanded in that operation. It belongs before the first use of
// _currentController; the argument is the value returned when no display is set.
#define SERVICE_NEEDS_DISPLAY(failure) \
    if (displayNotSet(CAL_LOCATION_C)) \
    return failure

bool ColorCalibrator::setBacklight(double value)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->sendBrightnessAndVerify(value);
}

// Without a display the value is left as the caller passed it, so it must not be read after a
// false result.
bool ColorCalibrator::getBacklight(double& value)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->receiveBrightnessAndRetry(value);
}

bool ColorCalibrator::setContrast(double value)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->sendContrastAndVerify(value);
}

bool ColorCalibrator::contrast(double& value)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->receiveContrastAndRetry(value);
}

bool ColorCalibrator::test_sendBackLight(double value)
{
    SERVICE_NEEDS_DISPLAY(false);
    // The conversion through int cuts the fraction off instead of rounding: 79.9 is sent as 79.
    // The caller must pass a value from 0 to 65535, since the unsigned short cannot hold others;
    // -1 would become 65535.
    return _currentController->sendBrightness((unsigned short)(int)value);
}

bool ColorCalibrator::test_sendContrast(double value)
{
    SERVICE_NEEDS_DISPLAY(false);
    // Truncates in the same way as test_sendBackLight().
    return _currentController->sendContrast((unsigned short)(int)value);
}

bool ColorCalibrator::testReadyToReceive()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->isReadyToReceive();
}

bool ColorCalibrator::testGetColorMatrix()
{
    SERVICE_NEEDS_DISPLAY(false);
    // The nine values are received into a local vector and dropped, since the test asks just
    // whether the display answers the read. The vector is sized beforehand for a 3 by 3 matrix.
    std::vector<double> matrix(9, 0.0);
    return _currentController->receiveColorMatrix(matrix);
}

// Runs one LUT upload with the data encoding switched off, then puts the former setting back. The
// result is that of the upload alone.
bool ColorCalibrator::sendRawLut(bool (DisplayController::*send)(const std::vector<unsigned short>&),
                                 std::vector<unsigned short>& lut)
{
    SERVICE_NEEDS_DISPLAY(false);
    // The returned value is kept so that the setting can be restored. Switching the encoding back
    // on unconditionally would change the state of a controller that already had it off.
    const bool encoding = _currentController->enableEncoding(false);
    const bool sent = (_currentController->*send)(lut);
    // Restored after a failed send too, because the result is held in a variable and returned
    // afterwards. Returning it directly from the send would leave later uploads without encoding.
    _currentController->enableEncoding(encoding);
    return sent;
}

bool ColorCalibrator::testSendRedPreLUT(std::vector<unsigned short>& lut)
{
    return sendRawLut(&DisplayController::sendRedPreLUT, lut);
}

bool ColorCalibrator::testSendGreenPreLUT(std::vector<unsigned short>& lut)
{
    return sendRawLut(&DisplayController::sendGreenPreLUT, lut);
}

bool ColorCalibrator::testSendBluePreLUT(std::vector<unsigned short>& lut)
{
    return sendRawLut(&DisplayController::sendBluePreLUT, lut);
}

bool ColorCalibrator::testSendRedPostLUT(std::vector<unsigned short>& lut)
{
    return sendRawLut(&DisplayController::sendRedPostLUT, lut);
}

bool ColorCalibrator::testSendGreenPostLUT(std::vector<unsigned short>& lut)
{
    return sendRawLut(&DisplayController::sendGreenPostLUT, lut);
}

bool ColorCalibrator::testSendBluePostLUT(std::vector<unsigned short>& lut)
{
    return sendRawLut(&DisplayController::sendBluePostLUT, lut);
}

bool ColorCalibrator::testInitUniformity()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->initializeUniformity();
}

bool ColorCalibrator::testSendUniformity()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->sendUniformity();
}

// Despite the general name this uses the controller's matrix encoding, not that of the pre or post
// LUT.
bool ColorCalibrator::encode(double value, unsigned short& code)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->encodeMatrix(value, code);
}

bool ColorCalibrator::testPreEncode(double value, unsigned short& code)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->testPreEncode(value, code);
}

bool ColorCalibrator::testPostEncode(double value, unsigned short& code)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->testPostEncode(value, code);
}

bool ColorCalibrator::testMatrixEncode(double value, unsigned short& code)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->testMatrixEncode(value, code);
}

// The two representations differ for negative numbers: in a 16-bit word, -1 is 0x8001 in sign and
// magnitude but 0xFFFF in two's complement. The choice must therefore match what the display
// expects.
bool ColorCalibrator::testSetEncodingSignMagnitude()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->testSetEncoding(DisplayController::SignAndMagnitude);
}

bool ColorCalibrator::testSetEncodingTwosComplement()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->testSetEncoding(DisplayController::TwosComplement);
}

// The table is only read; the results come back in steep and data. A display must be selected
// because the compression belongs to the controller.
bool ColorCalibrator::testCompression(const std::vector<unsigned short>& lut, std::vector<unsigned char>& steep,
                                      std::vector<unsigned char>& data)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->testCompression(lut, steep, data);
}

bool ColorCalibrator::testReset()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->testReset();
}

bool ColorCalibrator::setCommandDelay(eDelayTime which, int milliseconds)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->setCommandDelay(which, milliseconds);
}

bool ColorCalibrator::commandDelay(eDelayTime which, int& milliseconds)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->commandDelay(which, milliseconds);
}

bool ColorCalibrator::testGetClockSpeed(int& kiloHertz)
{
    // The shared speed is the answer when no display is selected; otherwise the controller's own
    // value replaces it.
    kiloHertz = DisplayController::_currentClockSpeedKHz;
    if (_currentController)
        kiloHertz = _currentController->clockSpeedI2C();
    return true;
}

bool ColorCalibrator::testSetClockSpeed(int kiloHertz)
{
    // Stored before anything is sent, so the new speed is kept in the shared setting even if the
    // current controller then fails to accept it.
    DisplayController::_currentClockSpeedKHz = kiloHertz;
    // With no display, storing the value is all there is to do and counts as success. The short
    // circuit also keeps the null pointer from being used.
    return !_currentController || _currentController->sendClockSpeedI2C(kiloHertz);
}

bool ColorCalibrator::testGetLatencyTimer(int& value)
{
    value = DisplayController::_currentLatencyTimer;
    return true;
}

bool ColorCalibrator::testSetLatencyTimer(int value)
{
    // Changes just the shared value; nothing is passed to the current controller from here.
    DisplayController::_currentLatencyTimer = value;
    return true;
}

bool ColorCalibrator::testGetByteDelay(int& delay)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->byteDelay(delay);
}

bool ColorCalibrator::testSetByteDelay(int delay)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->setByteDelay(delay);
}

bool ColorCalibrator::setDestination(eScalarSelect scalar)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->setDestination(scalar);
}

void ColorCalibrator::enableReadCommands(bool on)
{
    if (_currentController)
        _currentController->enableReadCommands(on);
}

bool ColorCalibrator::readCommandsEnabled(bool& on)
{
    // Tests the pointer directly. On false the caller's variable is untouched, which keeps a
    // missing display distinct from read commands being off.
    if (!_currentController)
        return false;
    on = _currentController->readCommandsEnabled();
    return true;
}

bool ColorCalibrator::sendLiteral(const std::vector<unsigned char>& bytes)
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->sendLiteral(bytes);
}

bool ColorCalibrator::sendFactoryScreen()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->sendFactoryScreen();
}

bool ColorCalibrator::testFactoryReset()
{
    // The short circuit gives false without a display and otherwise passes on the result of the
    // reset command.
    return _currentController && _currentController->sendFactoryReset();
}

bool ColorCalibrator::testBadLengthCommand()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->sendBadLengthCommand();
}

// False means either that the mode is off or that no display is selected.
bool ColorCalibrator::checkHybridModeOn()
{
    SERVICE_NEEDS_DISPLAY(false);
    return _currentController->isHybridMode();
}

bool ColorCalibrator::testSetFakeOpen(bool on)
{
    // Read before the overwrite so that a test can pass the returned value back later and restore
    // the switch.
    const bool previous = DisplayController::_fakeOpen;
    DisplayController::_fakeOpen = on;
    return previous;
}
