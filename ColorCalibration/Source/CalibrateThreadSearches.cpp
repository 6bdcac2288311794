// The luminance and contrast searches: the brightness that brings the white
// to the target, the brightness the engine predicts from whites measured at a
// few levels, and the highest contrast at which no primary clips.

#include "CalibrateThread.h"
#include "CalibrationClock.h"
#include "CalibrationPatch.h"
#include "DisplayController.h"
#include "IMeasureObserver.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "MeasureException.h"
#include "PatchVec.h"
#include "SourceLocation.h"

#include <Quartzel/QuartzelColors.h>
#include <Quartzel/QuartzelDisplays.h>

#include <algorithm>
#include <cmath>

namespace calibrationsearch {

// In the unit of the Y readings and applied to both sides: with a target of 120, readings from 119
// to 121 end the search.
constexpr double LuminanceTolerance = 1.0;
// Above the target by this share, a uniformity correction's factors take the rest off.
constexpr double TrimTolerance = 0.002;
// The number of whole levels trimLuminance may climb to reach the target.
constexpr int LevelsUp = 3;
// Brightness levels tried before the luminance search gives up; the white measured ahead of the
// search is not counted.
constexpr int LuminanceAttempts = 15;
// Holds the accuracy warning for two seconds before the search returns.
constexpr int AccuracyWarningPauseMs = 2000;
// Passed to both brightness queries of the engine, which must agree so that the colours and the
// levels belong together.
constexpr int BrightnessSteps = 5;
// Serves both as the contrast at which the reference is measured and as the upper bound from which
// the first colour is searched.
constexpr int ContrastReference = 100;
// Levels findMaxContrast may test after the initial comparison.
constexpr int ContrastLevels = 13;

void setTarget(CVAL::CalibrationPatch& patch, double red, double green, double blue)
{
    // The casts drop any fraction; the callers here pass whole values from 0 to 255.
    patch.target.setValue((unsigned short)red, (unsigned short)green, (unsigned short)blue);
}

// |Y(test) - Y(reference)| in thousandths of cd/m².
unsigned int deltaY(const CVAL::CalibrationPatch& test, const CVAL::CalibrationPatch& reference)
{
    // The sign is lost and the fraction cut off, so 250.5 against 250.0 gives 500. The
    // controller's clipping threshold is compared with this number and so counts in the same
    // thousandths.
    return (unsigned int)(std::fabs(test.measurement.Y() - reference.measurement.Y()) * 1000.0);
}

}

// Answers only once runLuminance has started; before that the target may be set, but no search has
// aimed at it.
bool CalibrateThread::desiredLuminance(double& luminance)
{
    if (!luminanceKnown)
        return false;
    luminance = targetLuminance;
    return true;
}

// After a search that failed on the way this is the last white it recorded, which need not be near
// the target.
bool CalibrateThread::achievedLuminance(double& luminance)
{
    if (!luminanceKnown)
        return false;
    luminance = reachedLuminance;
    return true;
}

// Looks for the brightness by bisection between 0 and 100, starting from the engine's value and
// measuring a white at each step. The search ends when the white is within tolerance, when the
// next step would be smaller than one level, when a bound is reached, or when the attempts run
// out. Each return first emits sgEnableMonitor(false) to match the true sent at the start.
bool CalibrateThread::runLuminance(IMeasureObserver* observer)
{
    using namespace calibrationsearch;
    Logger* logger = Logger::getInstance();
    emit sgEnableMonitor(true);
    logger->statusMessage(IMessageObserver::CAL_SET_LUMINANCE);
    logger->message(QStringLiteral("[LUMINANCE] Target luminance = %1.").arg(targetLuminance));
    luminanceKnown = true;
    // This is the prediction from setLuminanceForChromaticityChanges, or 100 if no prediction has
    // been made.
    double brightness = engineBrightness;
    CVAL::CalibrationPatch white;
    setTarget(white, 255, 255, 255);
    logger->message(QStringLiteral("Measuring white after the calibration is applied - before setting target luminance"));
    // Only for the log, so a failure does not end the search here. If the cause was a cancel, the
    // first measurement inside the loop returns false at once.
    if (!measure(observer, white))
        logger->message(QStringLiteral("[LUMINANCE] Error measuring luminance."));
    logger->message(QStringLiteral("After Measuring white after the calibration is applied - before setting target luminance"));
    logger->message(QStringLiteral("Brightness from Quartzel to match target luminance is %1").arg(brightness));

    int upper = 100;
    int lower = 0;
    int previous = 0;
    for (int attempt = 1;; ++attempt) {
        controller->sendBrightnessAndVerify(brightness);
        if (!measure(observer, white)) {
            logger->message(QStringLiteral("[LUMINANCE] Error measuring luminance."));
            emit sgEnableMonitor(false);
            return false;
        }
        // Stored on every attempt, so achievedLuminance can report the last reading however the
        // search ends.
        reachedLuminance = white.measurement.Y();
        const double difference = reachedLuminance - targetLuminance;
        logger->message(QStringLiteral("[LUMINANCE] Brightness %1: Luminance = %2 (Difference from Target = %3).")
                            .arg(brightness).arg(reachedLuminance).arg(difference));
        const bool within = std::fabs(difference) <= LuminanceTolerance;
        // The cast cuts toward zero, so a step of less than one level in either direction counts
        // as none. With uniformity scaling available, both a hit and such a stall go on to
        // trimLuminance, which can correct more finely than a brightness level.
        if ((within || int(brightness - previous) == 0) && controller->hasUniformityScaling()) {
            const bool trimmed = trimLuminance(observer, white, brightness);
            logger->statusMessage(IMessageObserver::CAL_EMPTY);
            // trimLuminance changes brightness through its reference, so the level recorded is the
            // one it ended on, not the one the bisection found.
            controller->stateSetBrightness(brightness);
            emit sgEnableMonitor(false);
            return trimmed;
        }
        if (within) {
            logger->statusMessage(IMessageObserver::CAL_EMPTY);
            logger->message(QStringLiteral("[LUMINANCE] Luminance achieved is within tolerance."));
            controller->stateSetBrightness(brightness);
            emit sgEnableMonitor(false);
            return true;
        }
        // Levels are exhausted without reaching the tolerance. This is a warning and not a
        // failure: the method returns true and the calibration can go on with the nearest level
        // found.
        if (int(brightness - previous) == 0) {
            logger->statusMessage(IMessageObserver::CAL_WARN_LUMINANCE_ACCURACY);
            logger->message(QStringLiteral("[LUMINANCE] Warning: Target luminance was not achieved with desired accuracy."));
            CalibrationClock::sleep(AccuracyWarningPauseMs);
            emit sgEnableMonitor(false);
            return true;
        }
        const int level = int(brightness);
        const bool tooBright = difference > 0;
        // Standing on the bound that would have to be passed means the monitor cannot get there.
        // Starting at 100 with a white that is too dark, for example, ends on the first attempt
        // with the maximum brightness error.
        if (brightness == (tooBright ? lower : upper)) {
            logger->statusMessage(IMessageObserver::CAL_EMPTY);
            logger->error(CAL_LOCATION, tooBright
                                            ? QStringLiteral("[LUMINANCE] Minimum brightness could not achieve desired luminance.")
                                            : QStringLiteral("[LUMINANCE] Maximum brightness could not achieve desired luminance."));
            emit sgEnableMonitor(false);
            return false;
        }
        // Halves the interval on the side of the target. From 60, too bright moves the upper bound
        // to 60 and tries 30; too dark there moves the lower bound to 30 and tries 45; too bright
        // again tries 37.5. The bounds are kept as whole levels while the brightness may carry a
        // fraction.
        if (tooBright) {
            upper = level;
            brightness = level - 0.5 * (brightness - lower);
        } else {
            lower = level;
            brightness = level + 0.5 * (upper - brightness);
        }
        // The whole level just measured, against which the next brightness is checked for a step
        // too small to matter.
        previous = level;
        // Checked after the measurement, so the fifteenth level is still judged in full; the
        // brightness worked out just above is then not sent.
        if (attempt == LuminanceAttempts) {
            logger->error(CAL_LOCATION,
                          QStringLiteral("[LUMINANCE] Could not set luminance after %1 attempts.").arg(LuminanceAttempts));
            emit sgEnableMonitor(false);
            return false;
        }
    }
}

// The backlight's whole levels lie about 2 % of the white apart. With a
// uniformity correction on the monitor, the white is taken to the whole level
// at or just above the target and the correction's factors take off the rest.
bool CalibrateThread::trimLuminance(IMeasureObserver* observer, CVAL::CalibrationPatch& white, double& brightness)
{
    using namespace calibrationsearch;
    Logger* logger = Logger::getInstance();
    // Continues from the whole level below: 33.0625 becomes 33. Nothing is sent here, and the
    // reading already in reachedLuminance decides whether a step up is needed.
    brightness = std::floor(brightness);
    // Stops as soon as the white reaches the target, at brightness 100 or after three steps. Going
    // up matters because the correction below is only ever asked to take light away.
    for (int step = 0; step < LevelsUp && reachedLuminance < targetLuminance && brightness < 100; ++step) {
        brightness += 1;
        if (!controller->sendBrightnessAndVerify(brightness) || !measure(observer, white))
            return false;
        reachedLuminance = white.measurement.Y();
    }
    // With a target of 120 anything up to 120.24 is left alone. A white of 122 is above that, so
    // the correction is scaled by 120 / 122, about 0.984.
    if (reachedLuminance > targetLuminance * (1.0 + TrimTolerance)) {
        // The white is measured again only if the scaling was accepted, and the new reading
        // replaces the one taken before it.
        if (!controller->trimUniformityLuminance(targetLuminance / reachedLuminance) || !measure(observer, white)) {
            logger->error(CAL_LOCATION, QStringLiteral("[LUMINANCE] Could not scale the uniformity correction."));
            return false;
        }
        reachedLuminance = white.measurement.Y();
    }
    logger->message(QStringLiteral("[LUMINANCE] Brightness %1 and the uniformity correction: Luminance = %2.")
                        .arg(brightness)
                        .arg(reachedLuminance));
    return true;
}

// Decides how the monitor gets its luminance. With luminance calibration off, nothing is sent and
// the result is still true; with the chroma adjustment on, the engine's brightness is sent as it
// is; otherwise runLuminance searches by measuring.
bool CalibrateThread::setDesiredLuminance(IMeasureObserver* observer)
{
    Logger* logger = Logger::getInstance();
    double luminance = 0.0;
    if (!controller->luminance(luminance)) {
        logger->message(QStringLiteral("[LUMINANCE] Error getting colorspace luminance."));
        return false;
    }
    // Refreshed here because runLuminance reads the member and takes no target of its own.
    targetLuminance = luminance;
    if (!controller->isLuminanceCalibrationEnabled()) {
        logger->message(QStringLiteral("[LUMINANCE] *** ignoring setDesiredLuminance() ***"));
        return true;
    }
    if (controller->shouldUseAdjustBrightnessForChromaIssue())
        return controller->sendBrightnessAndVerify(engineBrightness);
    return runLuminance(observer);
}

// Measures the engine's patches at the brightness level belonging to each, gives the readings back
// and asks the engine for the brightness that meets the target. The unified object must exist.
// Engine errors return false, whereas a monitor or measurement that fails inside the loop throws a
// MeasureException and so ends more than this step.
bool CalibrateThread::setLuminanceForChromaticityChanges(IMeasureObserver* observer, double* brightness)
{
    using namespace calibrationsearch;
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral(
        "========================= Starting the Chromaticity vs Luminance Patches ========================="));
    int colorCount = 0;
    KZRStatus status = 0;
    QuvColorRef* colors = QuvDisplayUnifiedObjectGetBrightnessTarget(unifiedObject, BrightnessSteps, &colorCount, &status);
    if (status != 0) {
        logger->error(CAL_LOCATION,
                      QStringLiteral("QuvDisplayUnifiedObjectGetBrightnessTarget() failed. Error = %1.").arg(status));
        return false;
    }
    QList<CVAL::CalibrationPatch> patches;
    // The patches take the colours over now, since the engine's array is released before the
    // measuring begins.
    for (int i = 0; i < colorCount; ++i) {
        CVAL::CalibrationPatch patch;
        patch.target = colors[i];
        patches.append(patch);
    }
    int levelCount = 0;
    const double* levels =
        QuvDisplayUnifiedObjectGetBrightnessTargetBrightnessValues(unifiedObject, BrightnessSteps, &levelCount, &status);
    if (status != 0) {
        // The colours are still held at this point and have to be released on this way out too.
        QuvReleaseChart(colors, colorCount);
        logger->error(CAL_LOCATION,
                      QStringLiteral("QuvDisplayUnifiedObjectGetBrightnessTargetBrightnessValues() failed. Error = %1.").arg(status));
        return false;
    }
    logger->message(QStringLiteral("the number of patches %1 , the number of brightness targets %2, The number of brightness steps %3")
                        .arg(colorCount).arg(levelCount).arg(BrightnessSteps));
    QuvReleaseChart(colors, colorCount);
    // A level for each patch; the engine gives as many as colours.
    if (levelCount < colorCount) {
        logger->error(CAL_LOCATION, QStringLiteral("Fewer brightness levels than brightness patches."));
        return false;
    }
    // A copy of our own: the list is read during the long measuring loop and passed back to the
    // engine afterwards.
    std::vector<double> levelList(levels, levels + levelCount);

    // Patch i is measured at level i; the check above guarantees that each patch has one. No
    // engine colours are held during the loop, so the exceptions thrown from it leave nothing to
    // release.
    for (int i = 0; i < patches.size(); ++i) {
        CVAL::CalibrationPatch& patch = patches[i];
        const double level = levelList[size_t(i)];
        logger->message(QStringLiteral("Brightness set to: %1 ").arg(level));
        if (!controller->sendBrightnessAndVerify(level))
            throw MeasureException(IMeasureObserver::SET_LUMINANCE_FAILED);
        logger->message(QStringLiteral("The patch values are %1 , %2 , %3")
                            .arg(patch.target.R()).arg(patch.target.G()).arg(patch.target.B()));
        // False covers a cancel as well as a missing reading; both end the series, since the
        // engine needs a measurement for each patch.
        if (!measure(observer, patch)) {
            logger->error(CAL_LOCATION, QStringLiteral("Error measuring primary."));
            throw MeasureException(IMeasureObserver::MEASURE_PATCHES_FAILED);
        }
        // The same seven values are logged twice: bare and separated by tabs for the post-table
        // log, and with labels for the general and compression logs.
        const QString values = QStringLiteral("%1\t%2 \t%3 \t%4 \t%5 \t%6 \t%7")
                                   .arg(level).arg(patch.target.R()).arg(patch.target.G()).arg(patch.target.B())
                                   .arg(patch.measurement.Y()).arg(patch.measurement.x()).arg(patch.measurement.y());
        const QString line = QStringLiteral("CvsL::\tBrightness: \t%1 \tTarget(RGB): \t%2 \t%3 \t%4 \t Measurement(Yxy):  \t%5 \t%6 \t%7 \n")
                                 .arg(level).arg(patch.target.R()).arg(patch.target.G()).arg(patch.target.B())
                                 .arg(patch.measurement.Y()).arg(patch.measurement.x()).arg(patch.measurement.y());
        logger->message(line);
        logger->message(Logger::LOG_COMPRESSION, line);
        logger->message(Logger::LOG_POSTLUT, values);
    }

    QVector<_QuvColor*> targets;
    QVector<_QuvColor*> measurements;
    // Called on both paths after the extraction. If the extraction fails midway, either list may
    // hold only part of its colours, and null entries are skipped.
    auto releaseAll = [&] {
        for (_QuvColor* color : targets + measurements)
            if (color)
                QuvColorRelease(color);
    };
    CVAL::PatchVec vec(patches);
    if (!vec.quvTargets(targets) || !vec.quvMeasurements(measurements)) {
        releaseAll();
        logger->error(CAL_LOCATION, QStringLiteral("Error extracting QuvColorRefs from patches."));
        return false;
    }
    // Targets, measurements and levels are parallel arrays, and the patch count is the length the
    // engine reads from each. The level list may be longer, in which case its tail is ignored.
    status = QuvDisplayUnifiedObjectSetBrightnessTarget(unifiedObject, targets.data(), measurements.data(),
                                                        levelList.data(), int(patches.size()));
    releaseAll();
    if (status != 0) {
        logger->error(CAL_LOCATION,
                      QStringLiteral("QuvDisplayUnifiedObjectSetBrightnessTarget() failed. Error = %1.").arg(status));
        return false;
    }
    // A uniformity run gives the engine a factor of nine tenths. Widened from float it is about
    // 0.89999998, so an exact comparison with 0.9 would fail.
    const double factor = controller->isDoingUniformity() ? double(0.9f) : 1.0;
    const double predicted = QuvDisplayUnifiedObjectPredictedBrightness(unifiedObject, &status, factor);
    if (status != 0) {
        logger->error(CAL_LOCATION,
                      QStringLiteral("QuvDisplayUnifiedObjectPredictedBrightness() failed. Error = %1.").arg(status));
        return false;
    }
    *brightness = predicted;
    logger->message(Logger::LOG_POSTLUT, QStringLiteral("%1 ").arg(predicted));
    logger->message(QStringLiteral(
        "========================= Ending the Chromaticity vs Luminance Patches ========================="));
    if (!controller->sendBrightnessAndVerify(predicted))
        throw MeasureException(IMeasureObserver::SET_LUMINANCE_FAILED);
    // Recorded only after the monitor took the value. From here setDesiredLuminance sends it
    // directly or runLuminance starts its search from it.
    engineBrightness = predicted;
    controller->setUniformityBrightness(predicted);
    controller->stateSetBrightness(predicted);
    return true;
}

// Measures the colour at contrast 100 and again at the given level, and tells whether the level is
// free of clipping. Where lowering the contrast hardly changes the luminance, the colour is still
// clipped, so a difference below the threshold means no. False is also returned when sending or
// measuring fails.
bool CalibrateThread::initialContrastWorks(IMeasureObserver* observer, CVAL::CalibrationPatch& reference,
                                           CVAL::CalibrationPatch& test, int level)
{
    Logger* logger = Logger::getInstance();
    if (!controller->sendContrastAndVerify(calibrationsearch::ContrastReference))
        return false;
    // This reading stays in the caller's patch and is the yardstick for all later levels of the
    // same colour.
    if (!measure(observer, reference)) {
        logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] Error measuring contrast level."));
        return false;
    }
    if (!controller->sendContrastAndVerify(level))
        return false;
    if (!measure(observer, test)) {
        logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] Error measuring contrast level."));
        return false;
    }
    const unsigned int difference = calibrationsearch::deltaY(test, reference);
    logger->message(QStringLiteral("[CONTRAST] [0] [1] Initial contrast level = %1. DeltaY = %2 (%3 - %4). ---------------------")
                        .arg(level).arg(difference).arg(test.measurement.Y()).arg(reference.measurement.Y()));
    return (unsigned int)controller->contrastClippingThreshold() <= difference;
}

// Finds the highest contrast for one colour by bisection, each level being compared with the
// reading at contrast 100. Here maximum is the lowest level seen to clip and lower the highest
// seen not to. On success maximum is brought down to the level found, so the next colour starts
// from there and cannot end higher.
bool CalibrateThread::findMaxContrast(IMeasureObserver* observer, double red, double green, double blue, int& maximum,
                                      int& contrast, int& code)
{
    using namespace calibrationsearch;
    Logger* logger = Logger::getInstance();
    code = IMeasureObserver::SET_OPTIMUM_CONTRAST_FAILED;
    contrast = maximum;
    observer->setTargetCount(1);
    observer->setTargetNumber(1);
    CVAL::CalibrationPatch reference;
    CVAL::CalibrationPatch test;
    setTarget(reference, red, green, blue);
    setTarget(test, red, green, blue);
    // The bound left by an earlier colour may already suit this one, which then costs two
    // measurements. For the first colour both readings are taken at contrast 100, so with a
    // threshold above their noise the search below follows.
    if (initialContrastWorks(observer, reference, test, maximum)) {
        logger->message(QStringLiteral("[CONTRAST] Optimum contrast = %1.").arg(contrast));
        code = IMeasureObserver::CALIBRATION_SUCCESSFUL;
        return true;
    }
    const unsigned int threshold = (unsigned int)controller->contrastClippingThreshold();
    int lower = 0;
    bool down = true;
    for (int tried = 1;;) {
        // The bounds can cross only if a level once read as unclipped later reads as clipped. The
        // separate code lets runConstrast recognise contradictory readings and try again.
        if (lower > maximum) {
            code = IMeasureObserver::CONTRAST_MEASUREMENT_FAILED;
            return false;
        }
        // Moves past the middle by one so that a tested bound is left behind. From 100 with lower
        // at 0 the next level is 99 - 50 = 49; if that is free of clipping, the next is 50 + 51 /
        // 2 = 75, and if 75 clips, 74 - 13 = 61.
        if (down) {
            maximum = contrast;
            contrast = contrast - 1 + (contrast - lower) / -2;
        } else {
            lower = contrast;
            contrast = contrast + 1 + (maximum - contrast) / 2;
        }
        // If everything clips, the levels run 100, 49, 24, 11, 5, 2 and then 0, which is not sent:
        // a contrast of zero is no result.
        if (contrast <= 0) {
            logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] All contrast levels appear to clip the colors."));
            code = IMeasureObserver::SET_OPTIMUM_CONTRAST_FAILED;
            return false;
        }
        ++tried;
        logger->message(QStringLiteral("[CONTRAST] [%1] Set contrast = %2.").arg(tried).arg(contrast));
        if (!controller->sendContrastAndVerify(contrast)) {
            code = IMeasureObserver::SET_OPTIMUM_CONTRAST_FAILED;
            return false;
        }
        if (!measure(observer, test)) {
            logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] Error measuring contrast level."));
            code = IMeasureObserver::SET_OPTIMUM_CONTRAST_FAILED;
            return false;
        }
        logger->message(QStringLiteral("[CONTRAST] [%1] Target RGB, Measurement Yxy = %2\t %3\t%4\t\t %5\t %6\t %7")
                            .arg(tried).arg(test.target.R()).arg(test.target.G()).arg(test.target.B())
                            .arg(test.measurement.Y()).arg(test.measurement.x()).arg(test.measurement.y()));
        const unsigned int difference = deltaY(test, reference);
        logger->message(QStringLiteral("[CONTRAST] DeltaY = %1 (%2 - %3). ---------------------")
                            .arg(difference).arg(test.measurement.Y()).arg(reference.measurement.Y()));
        // Too small a difference from the reference means clipping, so go lower. Otherwise go
        // higher, unless the level lies within one of the best known good level; then it is
        // accepted.
        if (difference < threshold) {
            down = true;
        } else if (std::abs(contrast - lower) > 1) {
            down = false;
        } else {
            // Passes the result on as the upper bound for the next colour.
            maximum = contrast;
            logger->message(QStringLiteral("[CONTRAST] [%1] Optimum contrast = %2.").arg(tried).arg(contrast));
            return true;
        }
        // The count starts at 1 and rises before each test, so the limit of 14 allows thirteen
        // levels.
        if (tried == ContrastLevels + 1) {
            logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] All contrast levels appear to clip the colors."));
            code = IMeasureObserver::SET_OPTIMUM_CONTRAST_FAILED;
            return false;
        }
    }
}

// Searches white, red, green and blue in turn and sets the lowest contrast found, so that none of
// the four clips. Results of 70, 70, 64 and 64 give 64. Each return first emits
// sgEnableMonitor(false) to match the true at the start.
bool CalibrateThread::runConstrast(IMeasureObserver* observer, int& code)
{
    Logger* logger = Logger::getInstance();
    int maximum = calibrationsearch::ContrastReference;
    emit sgEnableMonitor(true);
    logger->statusMessage(IMessageObserver::CAL_SET_CONTRAST);
    const double colors[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    int found[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // Saved because findMaxContrast lowers maximum as it goes, even when it fails; the second
        // search needs the bound from before the first.
        const int bound = maximum;
        bool searched = findMaxContrast(observer, colors[i][0], colors[i][1], colors[i][2], maximum, found[i], code);
        // Crossed bounds mean a level read as clipping and as not clipping: on a
        // sound monitor that is the instrument's noise near the threshold, so
        // the colour is searched once more from its own starting bound.
        if (!searched && code == IMeasureObserver::CONTRAST_MEASUREMENT_FAILED) {
            logger->message(QStringLiteral("[CONTRAST] Contrast readings contradict each other; searching again."));
            maximum = bound;
            searched = findMaxContrast(observer, colors[i][0], colors[i][1], colors[i][2], maximum, found[i], code);
        }
        // Reached with a failed second search as well as with errors that are not retried, such as
        // a cancel or a contrast the monitor refused.
        if (!searched) {
            logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] findMaxContrast() failed, result = %1.").arg(code));
            emit sgEnableMonitor(false);
            return false;
        }
    }
    const int smallest = *std::min_element(found, found + 4);
    if (smallest < 0) {
        logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] Contrast value %1 is out-of-range.").arg(smallest));
        emit sgEnableMonitor(false);
        return false;
    }
    logger->message(QStringLiteral("[CONTRAST] Contrast results: w=%1, r=%2, g=%3, b=%4. Setting contrast=%5.")
                        .arg(found[0]).arg(found[1]).arg(found[2]).arg(found[3]).arg(smallest));
    // The state stores the contrast only after the monitor accepted it, so setOptimumContrast
    // later sends a value that has worked.
    if (controller->sendContrastAndVerify(smallest) && controller->stateSetOptimumContrast(smallest)) {
        logger->statusMessage(IMessageObserver::CAL_EMPTY);
        emit sgEnableMonitor(false);
        return true;
    }
    code = IMeasureObserver::SET_OPTIMUM_CONTRAST_FAILED;
    logger->error(CAL_LOCATION, QStringLiteral("[CONTRAST] Failed to set optimum contrast level."));
    emit sgEnableMonitor(false);
    return false;
}

// For callers that need only success or failure; the detailed code is dropped here, though the
// other overload has logged it when a colour's search failed.
bool CalibrateThread::runConstrast(IMeasureObserver* observer)
{
    int code = 0;
    return runConstrast(observer, code);
}
