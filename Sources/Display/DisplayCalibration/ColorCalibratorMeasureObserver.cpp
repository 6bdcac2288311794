/*
 * Turns the calibration library's callbacks into Qt signals: show the target colour, measure it,
 * and report the code a run ended with, which is logged first.
 */
#include "ColorCalibratorMeasureObserver.h"

#include "Logger.h"

#include <CVAL/RgbColorValue.h>
#include <RgbColorValue.h>

void ColorCalibratorMeasureObserver::display()
{
    CVAL::RgbColorValue target;
    IMeasureObserver::target(target);
    Logger::displayInfo(QStringLiteral("Target: R: %1 G: %2 B: %3")
                            .arg(target.R(), 0, 'g')
                            .arg(target.G(), 0, 'g')
                            .arg(target.B(), 0, 'g'));
    // The signal takes a non-const reference, so it needs a named object. That object ends with
    // this call, so receivers must be connected directly.
    Quvx::RgbColorValue rgb(target.R(), target.G(), target.B());
    emit sgDisplayColor(rgb);
}

void ColorCalibratorMeasureObserver::measure()
{
    emit sgMeasure();
}

void ColorCalibratorMeasureObserver::logCompletion(int statusCode)
{
    const QString text = QStringLiteral("Calibration complete: code = %1").arg(statusCode);
    if (statusCode == IMeasureObserver::CALIBRATION_SUCCESSFUL)
        Logger::displayInfo(text);
    else
        Logger::displayError(LOG_LOCATION, text);
}

void ColorCalibratorMeasureObserver::complete(int statusCode)
{
    logCompletion(statusCode);
    emit sgCalibrationComplete(statusCode);
}
