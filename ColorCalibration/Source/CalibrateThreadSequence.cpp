// Operation 1, a full hardware calibration: the monitor's colour state opened,
// contrast and luminance set, the engine's patches measured in two iterations,
// the transforms built and the tables sent.

#include "CalException.h"
#include "CalibrateThread.h"
#include "CalibrationClock.h"
#include "CalibrationPatch.h"
#include "DisplayController.h"
#include "IMeasureObserver.h"
#include "IMessageObserver.h"
#include "Logger.h"
#include "MeasureException.h"
#include "SourceLocation.h"

namespace calibrationsequence {

constexpr int LuminanceDefaultsPauseMs = 2000;
constexpr int Iterations = 2;

// The measurement watchdog for one step: on while it lives, off on every way out.
class WatchdogScope
{
public:
    explicit WatchdogScope(CalibrateThread& thread) : m_thread(thread) { emit m_thread.sgEnableMonitor(true); }
    ~WatchdogScope() { emit m_thread.sgEnableMonitor(false); }
    // Copying is barred because a copy's destructor would send its own false and switch the
    // watchdog off while the first scope still lives.
    WatchdogScope(const WatchdogScope&) = delete;
    WatchdogScope& operator=(const WatchdogScope&) = delete;

private:
    CalibrateThread& m_thread;
};

}

// Turns a cancel into a MeasureException, so it leaves the sequence by the same path as a failed
// step: open watchdog scopes unwind and the later steps are skipped.
void CalibrateThread::failOnCancel(int code)
{
    if (canceled())
        throw MeasureException(code);
}

// A failing step throws a MeasureException with its own observer code, and the handlers at the end
// decide what is reported. Luminance and contrast are set before the patches are measured, so the
// readings belong to the state being calibrated.
void CalibrateThread::runCalibration(IMeasureObserver* observer)
{
    using calibrationsequence::WatchdogScope;
    Logger* logger = Logger::getInstance();
    // The status was reset when the operation was started (DisplayController::start):
    // a cancel that came since then stands.
    try {
        calibrationOpen();
        if (!initMatchingObjects())
            throw MeasureException(IMeasureObserver::INIT_COLOR_MATCHING_FAILED);

        if (controller->isConstantBrightness()) {
            logger->message(QStringLiteral("Default: Calibrating with constant luminance."));
        } else {
            logger->message(QStringLiteral("Setting Factory Default Luminance."));
            WatchdogScope watch(*this);
            if (!controller->sendFactoryDefaultLuminance())
                throw MeasureException(IMeasureObserver::SET_DEFAULT_LUMINANCE_FAILED);
            failOnCancel(35);
        }
        // The pause follows both branches, so a constant luminance run waits the two seconds too.
        // The watchdog scope above has already closed by then.
        CalibrationClock::sleep(calibrationsequence::LuminanceDefaultsPauseMs);

        if (controller->isUsingContrastAdjustment()) {
            // Passed to runConstrast to receive the reason for a failure. It starts as the success
            // value, so it has to be overwritten before a false return, or the exception would
            // carry success.
            int code = IMeasureObserver::CALIBRATION_SUCCESSFUL;
            if (!runConstrast(observer, code))
                throw MeasureException(code);
            failOnCancel(36);
        }

        // Constant luminance is tested first and wins over the other two choices: in that case no
        // luminance is sent here, whatever the display prefers.
        if (controller->isConstantBrightness()) {
            logger->message(QStringLiteral("Max: Calibrating with constant luminance."));
        } else if (controller->shouldSetTargetBrightnessBeforeCal()) {
            logger->message(QStringLiteral(
                "Setting desired luminance before calibration since luminance affects calibration in this display"));
            if (!setDesiredLuminance(observer))
                throw MeasureException(IMeasureObserver::SET_LUMINANCE_FAILED);
        } else {
            logger->message(QStringLiteral("Setting Max Luminance."));
            WatchdogScope watch(*this);
            if (!controller->sendMaxLuminance())
                throw MeasureException(IMeasureObserver::SET_MAX_LUMINANCE_FAILED);
            failOnCancel(35);
        }

        // Stays at the target luminance unless the chromaticity adjustment is in use and changes
        // it through the pointer. The same level then accompanies the patches into the engine in
        // both iterations, or with the demo data.
        double level = targetLuminance;
        if (controller->shouldUseAdjustBrightnessForChromaIssue() && !setLuminanceForChromaticityChanges(observer, &level))
            throw MeasureException(IMeasureObserver::SET_LUMINANCE_FAILED);

        // A non-empty demo list replaces measuring altogether: it is handed over once and the
        // iterations are skipped. The list is declared out here because the transform is built
        // from it afterwards.
        QList<CVAL::CalibrationPatch> patches = controller->demoData();
        if (!patches.isEmpty()) {
            if (!setMeasuredPatches(patches, level)) {
                logger->error(CAL_LOCATION, QStringLiteral("Error setting demo patches on"));
                throw MeasureException(IMeasureObserver::SEND_MEASUREMENTS_FAILED);
            }
        } else {
            // The targets are requested anew in each pass, after the engine has received the
            // readings of the pass before, so the second set can build on the first.
            for (int iteration = 0; iteration < calibrationsequence::Iterations; ++iteration) {
                if (!getTargetPatches(patches)) {
                    logger->error(CAL_LOCATION, QStringLiteral("Error getting target colors to measure."));
                    throw MeasureException(IMeasureObserver::GET_PATCHES_FAILED);
                }
                observer->setTargetCount((unsigned long)patches.size());
                logger->message(Logger::LOG_ENGINE_DATA,
                                QStringLiteral("Iteration %1 of %2.").arg(iteration + 1).arg(calibrationsequence::Iterations));
                logger->message(Logger::LOG_ENGINE_DATA,
                                QStringLiteral("Measuring %1 calibration patches...").arg(observer->targetCount()));
                {
                    // One scope spans all patches of the pass, and the inner block ends it before
                    // the readings go to the engine, so the watchdog covers measuring only.
                    WatchdogScope watch(*this);
                    for (int i = 0; i < patches.size(); ++i) {
                        observer->setTargetNumber((unsigned long)(i + 1));
                        logger->statusMessage(iteration == 0 ? IMessageObserver::CAL_MEASURE_PATCHES_1
                                                             : IMessageObserver::CAL_MEASURE_PATCHES_2);
                        if (!measure(observer, patches[i])) {
                            logger->error(CAL_LOCATION, QStringLiteral("Error measuring primary."));
                            throw MeasureException(IMeasureObserver::MEASURE_PATCHES_FAILED);
                        }
                    }
                }
                if (!setMeasuredPatches(patches, level)) {
                    logger->error(CAL_LOCATION, QStringLiteral("Error setting patches on iteration %1.").arg(iteration));
                    throw MeasureException(IMeasureObserver::SEND_MEASUREMENTS_FAILED);
                }
            }
        }

        logger->statusMessage(IMessageObserver::CAL_BUILD_COLOR_TRANSFORM);
        if (!buildColorTransform(patches))
            throw MeasureException(IMeasureObserver::BUILD_TRANSFORMS_FAILED);
        setMatrixAndLutsAndFinishCalibration(observer);
    } catch (const MeasureException& failure) {
        logger->message(QStringLiteral("Calibration exception, IMeasureObserver code = %1.").arg(failure.code()));
        if (!canceledFlag) {
            logger->statusMessage(IMessageObserver::CAL_EMPTY);
            controller->sendEnableControls();
            emit sgComplete(failure.code());
        }
    } catch (const CalException& failure) {
        logger->message(failure.message());
        // A CalException carries a message but no observer code, so the text goes to the log and
        // the general failure code is reported.
        abandonOperation(IMeasureObserver::CALIBRATION_FAILED);
    }
    // Stands after the handlers so that it runs on success and after either kind of failure; an
    // exception of another type would bypass it.
    calibrationClose();
}
