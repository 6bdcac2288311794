// The end of a calibration: the engine's input tables, matrix and output tables
// encoded, sent to the monitor and stored in the calibration state, with a
// white measured between the uploads; and operation 4, which sends a stored
// calibration back without measuring.

#include "CalException.h"
#include "CalibrateThread.h"
#include "CalibrationClock.h"
#include "CalibrationPatch.h"
#include "DisplayController.h"
#include "IMeasureObserver.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "LutEncoding.h"
#include "MeasureException.h"
#include "SourceLocation.h"

#include <Quartzel/QuartzelDisplays.h>

namespace calibrationupload {

// Waited before each of the five sends of a stored calibration (brightness, contrast, input
// tables, matrix, output tables), which adds at least five seconds to that operation.
constexpr int SendPauseMs = 1000;

// Three zeros, passed for both offset arguments of sendColorMatrix, so the matrix goes out without
// any shift.
const std::vector<double> NoOffsets(3, 0.0);

}

// Reads the three channel tables from the engine as doubles and encodes them to 16 bits. The
// caller's vectors are touched only after the engine reports success, so a false return leaves
// them as they were.
bool CalibrateThread::getLuts(bool input, std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                              std::vector<unsigned short>& blue)
{
    Logger* logger = Logger::getInstance();
    // The monitor's own table length sizes the buffers and is also the length given to the engine,
    // so the two have to stay the same value: the engine writes through raw pointers.
    const unsigned int count = controller->lutCount(input ? DisplayController::InputLut : DisplayController::OutputLut);
    std::vector<double> r(count, 0.0), g(count, 0.0), b(count, 0.0);
    const KZRStatus status = input ? QuvDisplayUnifiedGetCalibrationPreLuts(unifiedObject, r.data(), g.data(), b.data(), int(count))
                                   : QuvDisplayUnifiedGetCalibrationPostLuts(unifiedObject, r.data(), g.data(), b.data(), int(count));
    if (status != 0) {
        logger->error(CAL_LOCATION, QStringLiteral("%1() failed. Error = %2.")
                                        .arg(input ? QStringLiteral("QuvDisplayUnifiedGetCalibrationPreLuts")
                                                   : QStringLiteral("QuvDisplayUnifiedGetCalibrationPostLuts"))
                                        .arg(status));
        return false;
    }
    logger->message(Logger::LOG_ENGINE_DATA,
                    input ? QStringLiteral("\nPre LUTs ---------------------------------")
                          : QStringLiteral("\nPost LUTs ---------------------------------"),
                    r, g, b);
    // The vectors may still hold an earlier table: setMatrixAndLutsAndFinishCalibration uses the
    // same three for input and output. Without the clearing, the new entries would be appended to
    // the old ones.
    red.clear();
    green.clear();
    blue.clear();
    for (unsigned int i = 0; i < count; ++i) {
        red.push_back(encodeLutValue(r[i]));
        green.push_back(encodeLutValue(g[i]));
        blue.push_back(encodeLutValue(b[i]));
    }
    return true;
}

bool CalibrateThread::getPreLUT(std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                                std::vector<unsigned short>& blue)
{
    return getLuts(true, red, green, blue);
}

bool CalibrateThread::getPostLUT(std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                                 std::vector<unsigned short>& blue)
{
    return getLuts(false, red, green, blue);
}

bool CalibrateThread::getColorMatrix(std::vector<double>& matrix)
{
    // The nine elements must exist before the call, because the engine fills them through a bare
    // pointer. Unlike getLuts, this overwrites the caller's vector even when it fails, so the
    // result has to be checked before the matrix is used.
    matrix.assign(9, 0.0);
    const KZRStatus status = QuvDisplayUnifiedGetCalibrationMatrix(unifiedObject, matrix.data());
    if (status != 0) {
        Logger::getInstance()->error(CAL_LOCATION,
                                     QStringLiteral("QuvDisplayUnifiedGetCalibrationMatrix() failed. Error = %1.").arg(status));
        return false;
    }
    return true;
}

// A failed reading is logged and goes no further, so it does not end the calibration. A cancel
// that arrives meanwhile is picked up by the caller, which tests canceledFlag right after each
// call.
void CalibrateThread::measureWhite(IMeasureObserver* observer, const QString& before, const QString& after)
{
    Logger* logger = Logger::getInstance();
    CVAL::CalibrationPatch white;
    white.target.setValue(255, 255, 255);
    logger->message(before);
    if (!measure(observer, white))
        logger->message(QStringLiteral("[LUMINANCE] Error measuring luminance."));
    logger->message(after);
}

// Runs three stages in the order input tables, matrix, output tables. Each stage fetches its data
// from the engine, sends it, stores it in the state, measures a white and checks for a cancel. The
// transform must already be built, since the getters read its results. Nothing is caught here: the
// exceptions end in runCalibration.
void CalibrateThread::setMatrixAndLutsAndFinishCalibration(IMeasureObserver* observer)
{
    using calibrationupload::NoOffsets;
    Logger* logger = Logger::getInstance();
    std::vector<unsigned short> red, green, blue;
    if (!getPreLUT(red, green, blue))
        throw MeasureException(IMeasureObserver::COMPUTE_PRELUT_FAILED);
    logger->statusMessage(IMessageObserver::CAL_LOAD_PRELUT_DATA);
    // The chain stops at the first channel that fails, and the state is written only once all
    // three channels are sent, so it does not record tables the monitor refused.
    if (!controller->sendRedPreLUT(red) || !controller->sendGreenPreLUT(green) || !controller->sendBluePreLUT(blue))
        throw MeasureException(IMeasureObserver::SEND_PRELUT_FAILED);
    if (!controller->stateSetRedPreLUT(red) || !controller->stateSetGreenPreLUT(green)
        || !controller->stateSetBluePreLUT(blue))
        throw MeasureException(IMeasureObserver::PRELUT_STATE_FAILED);
    measureWhite(observer, QStringLiteral("Measuring white after the Pre LUT is applied"),
                 QStringLiteral("After Measuring white after the Pre LUT is applied"));
    // The stage's send code serves for a cancel as well. It goes no further than the log, because
    // runCalibration does not emit completion while canceledFlag is set.
    if (canceledFlag)
        throw MeasureException(IMeasureObserver::SEND_PRELUT_FAILED);

    std::vector<double> matrix;
    if (!getColorMatrix(matrix))
        throw MeasureException(IMeasureObserver::COMPUTE_MATRIX_FAILED);
    logger->statusMessage(IMessageObserver::CAL_LOAD_COLOR_MATRIX);
    if (!controller->sendColorMatrix(matrix, NoOffsets, NoOffsets))
        throw MeasureException(IMeasureObserver::SEND_MATRIX_FAILED);
    if (!controller->stateSetColorMatrix(matrix))
        throw MeasureException(IMeasureObserver::MATRIX_STATE_FAILED);
    measureWhite(observer, QStringLiteral("Measuring white after the matrix is applied"),
                 QStringLiteral("After Measuring white after the matrix is applied"));
    if (canceledFlag)
        throw MeasureException(IMeasureObserver::SEND_MATRIX_FAILED);

    logger->statusMessage(IMessageObserver::CAL_LOAD_POSTLUT_DATA);
    if (!getPostLUT(red, green, blue))
        throw MeasureException(IMeasureObserver::COMPUTE_POSTLUT_FAILED);
    if (!controller->sendRedPostLUT(red) || !controller->sendGreenPostLUT(green) || !controller->sendBluePostLUT(blue))
        throw MeasureException(IMeasureObserver::SEND_POSTLUT_FAILED);
    if (!controller->stateSetRedPostLUT(red) || !controller->stateSetGreenPostLUT(green)
        || !controller->stateSetBluePostLUT(blue))
        throw MeasureException(IMeasureObserver::POSTLUT_STATE_FAILED);
    measureWhite(observer, QStringLiteral("Measuring white before the post lut is applied"),
                 QStringLiteral("After Measuring white before the post lut is applied"));
    // A canceled run never applies what it sent: the preset keeps its calibration.
    if (canceledFlag)
        throw MeasureException(IMeasureObserver::SEND_POSTLUT_FAILED);

    // finishCalibration works on an unsigned local, and whatever it leaves there is copied back as
    // the operation's result.
    unsigned int code = (unsigned int)resultCode;
    controller->finishCalibration(observer, code);
    resultCode = int(code);
}

// Replays the stored state in a fixed order and applies it at the end. Failures and cancels are
// handled inside, so the caller sees just the result, which turns true after the apply step has
// succeeded. The observer is unnamed because nothing is measured.
bool CalibrateThread::runSendCalibration(IMeasureObserver*)
{
    using calibrationupload::NoOffsets;
    using calibrationupload::SendPauseMs;
    Logger* logger = Logger::getInstance();
    bool sent = false;
    try {
        calibrationOpen();
        // A cancel travels as a CalException and a failed step as a MeasureException, but both
        // handlers lead to abandonOperation, which restores the preset in either case.
        if (canceledFlag)
            throw CalException(QStringLiteral("Canceled after open."));

        logger->statusMessage(IMessageObserver::CAL_SET_LUMINANCE);
        CalibrationClock::sleep(SendPauseMs);
        double brightness = 0.0;
        // The stored value is read first, and if that fails the chain stops, so the 0.0
        // placeholder is not sent as a brightness. Contrast and matrix below follow the same
        // pattern.
        if (!controller->stateBrightness(brightness) || !controller->sendBrightnessAndVerify(brightness))
            throw MeasureException(IMeasureObserver::SET_LUMINANCE_FAILED);
        if (canceledFlag)
            throw CalException(QStringLiteral("Canceled after brightness."));

        logger->statusMessage(IMessageObserver::CAL_SET_CONTRAST);
        CalibrationClock::sleep(SendPauseMs);
        double contrast = 0.0;
        if (!controller->stateOptimumContrast(contrast) || !controller->sendContrastAndVerify(contrast))
            throw MeasureException(IMeasureObserver::SET_OPTIMUM_CONTRAST_FAILED);
        if (canceledFlag)
            throw CalException(QStringLiteral("Canceled after contrast."));

        logger->statusMessage(IMessageObserver::CAL_LOAD_PRELUT_DATA);
        CalibrationClock::sleep(SendPauseMs);
        sendPreLutFromState();

        logger->statusMessage(IMessageObserver::CAL_LOAD_COLOR_MATRIX);
        CalibrationClock::sleep(SendPauseMs);
        std::vector<double> matrix;
        if (!controller->stateColorMatrix(matrix) || !controller->sendColorMatrix(matrix, NoOffsets, NoOffsets))
            throw MeasureException(IMeasureObserver::SEND_MATRIX_FAILED);

        logger->statusMessage(IMessageObserver::CAL_LOAD_POSTLUT_DATA);
        CalibrationClock::sleep(SendPauseMs);
        sendPostLutFromState();

        logger->statusMessage(IMessageObserver::CAL_UPDATE_PIPELINE);
        // Comes after everything has been sent: an exception from an earlier step skips it, so a
        // partly sent calibration is not applied.
        if (!controller->sendApplyColorState())
            throw MeasureException(IMeasureObserver::APPLY_COLORSPACE_FAILED);
        // The date is set after the apply has succeeded, so an abandoned run leaves the recorded
        // time alone.
        if (controller->supportsCalibrationTime())
            controller->setCalibrationDateAndTime();
        sent = true;
    } catch (const MeasureException& failure) {
        logger->message(QStringLiteral("sendCalibration exception, IMeasureObserver code = %1.").arg(failure.code()));
        abandonOperation(failure.code());
    } catch (const CalException& failure) {
        logger->message(QStringLiteral("sendCalibration: %1.").arg(failure.message()));
        abandonOperation(IMeasureObserver::CALIBRATION_FAILED);
    }
    calibrationClose();
    return sent;
}

// Closing the colour state and restoring the preset happen for failures and cancels alike, and
// before the controls are enabled again. The code is emitted only when the run was not canceled.
void CalibrateThread::abandonOperation(int code)
{
    controller->sendCloseColorState();
    controller->restoreCurrentPreset();
    if (!canceledFlag) {
        Logger::getInstance()->statusMessage(IMessageObserver::CAL_EMPTY);
        controller->sendEnableControls();
        emit sgComplete(code);
    }
    canceled();
}

// Builds output tables by arithmetic alone, without the engine: a straight ramp for blue, with red
// and green scaled down by constant factors, which shifts white towards blue.
bool CalibrateThread::testWhitePointGetPostLUT(std::vector<unsigned short>& red, std::vector<unsigned short>& green,
                                               std::vector<unsigned short>& blue)
{
    const unsigned int count = controller->lutCount(DisplayController::OutputLut);
    red.clear();
    green.clear();
    blue.clear();
    for (unsigned int i = 0; i < count; ++i) {
        // Spreads the entries evenly from 0 to 65535. With 256 entries the step is 65535 / 255 =
        // 257, so entry 128 gives 32896 and the last 65535, where red ends near 62965 and green
        // near 64250. The casts drop the fraction. The count must be at least 2, since count - 1
        // is the divisor; a count of 0 skips the loop and leaves the tables empty.
        const double x = 65535.0 / double(count - 1) * double(i);
        red.push_back((unsigned short)(x * 0.9607843137254902));
        green.push_back((unsigned short)(x * 0.9803921568627451));
        blue.push_back((unsigned short)x);
    }
    return true;
}
