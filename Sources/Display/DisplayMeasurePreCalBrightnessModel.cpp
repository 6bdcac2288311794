/*
 * Turns each white reading into the numbers and the gauge position of the brightness page.
 * evaluateWhite() emits the target, the current luminance and their scaled difference as signals.
 * stopMeasuring() leaves a flag that the next onMeasurementThreadFinished() consumes to end the
 * loop.
 */
#include "DisplayMeasurePreCalBrightnessModel.h"

#include "DisplayProfileOptionsInfo.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "PreCalBrightnessModel.h"
#include "XYZColorValue.h"

#include <cstdlib>

DisplayMeasurePreCalBrightnessModel::DisplayMeasurePreCalBrightnessModel(DisplayProfileOptionsInfo* options,
                                                                         PreCalBrightnessModel* brightness)
    : PreCalPrimariesPageModel(options, brightness, brightness->primaryPatches(),
                               QStringLiteral("*************Brightness Primaries Patches***************"))
    , m_brightness(brightness)
{
}

bool DisplayMeasurePreCalBrightnessModel::isPageRequired() const
{
    // A native luminance target needs the page only when the white has drifted from it, since
    // there is otherwise nothing to adjust.
    return (options()->performDDC() || options()->performPreCalibration()) && options()->adjustBrightness()
           && (!options()->isNativeLuminance() || showsNativeLuminanceNote());
}

bool DisplayMeasurePreCalBrightnessModel::showsNativeLuminanceNote() const
{
    const int measured = options()->measuredWhiteLuminance();
    // With a native luminance of 200, a measured 203 gives no note and 204 does; a measured value
    // of 0 or less rules the note out.
    return options()->isNativeLuminance() && measured > 0
           && std::abs(measured - options()->nativeLuminance()) > 3;
}

double DisplayMeasurePreCalBrightnessModel::targetLuminance() const
{
    return options()->targetLuminance();
}

void DisplayMeasurePreCalBrightnessModel::stopMeasuring()
{
    m_stopRequested = true;
    restart();
}

void DisplayMeasurePreCalBrightnessModel::onPageShown()
{
    restart();
    // Clears a stop left from an earlier visit, which would otherwise end the new run at its first
    // reading.
    m_stopRequested = false;
    emit sgUpdateTargetLuminance(int(targetLuminance()));
}

bool DisplayMeasurePreCalBrightnessModel::onMeasurementThreadFinished()
{
    if (m_stopRequested) {
        restart();
        m_stopRequested = false;
        // The base class does not get to handle this reading.
        return false;
    }
    return PreCalPrimariesPageModel::onMeasurementThreadFinished();
}

void DisplayMeasurePreCalBrightnessModel::evaluateWhite()
{
    const double target = targetLuminance();
    emit sgUpdateTargetLuminance(int(target));
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    if (!measuredWhite(measured, xyz))
        return;
    Logger::displayInfo(QStringLiteral("White -> %1").arg(xyz->toString()));
    double current = xyz->Y();
    if (!options()->isNativeLuminance() && !options()->isNativeWhitePoint()) {
        // Y stays in use when the calculation fails or yields 0.
        double reachable = 0.0;
        if (m_brightness->getTargetLuminance(*measured, reachable) && reachable != 0.0)
            current = reachable;
        else
            Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get target luminance. Fail-safing to the actual."));
    }
    emit sgUpdateCurrentLuminance(int(current));
    // Signed: 120 against a target of 100 gives 20 * 0.05 = 1, and 90 gives -0.5. The gauge gets
    // the fraction that the int labels cut off.
    emit sgUpdateBrightnessIndicator((current - target) * 0.05);
}
