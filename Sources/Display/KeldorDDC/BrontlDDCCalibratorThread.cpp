/*
 * Stands in as the instrument for the DDC library by passing each reading request to the GUI and
 * returning the result. measure() emits the request, waits, then reads the one static measurement
 * that storeMeasurement fills from the other side. The shared mutex guards that value and the
 * handover between the threads. The remaining operations are fixed answers or do nothing, so they
 * neither touch the instrument nor keep settings.
 */
#include "BrontlDDCCalibratorThread.h"

#include "BaseDisplayController.h"
#include "DisplayPatchTiming.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "Utilities.h"
#include "YxyColorValue.h"

#include <QMutex>
#include <QWaitCondition>

namespace BrontlCalibratorLocal {

// In milliseconds, before DisplayPatchTiming scales it.
constexpr unsigned long AfterMeasurementMs = 200;

// Returns a reference to the pointer itself, so that sharedMeasurement can put the new object into
// the static.
Quvx::MeasuredColorValue*& shared()
{
    static Quvx::MeasuredColorValue* measurement = nullptr;
    return measurement;
}

}

// Has no QObject parent, which moving an object to another thread requires. The options, mutex and
// wait condition are borrowed and never deleted here, so they must outlive this object.
BrontlDDCCalibratorThread::BrontlDDCCalibratorThread(DisplayProfileOptionsInfo* options, QMutex* mutex,
                                                     QWaitCondition* waitCondition)
    : QObject(nullptr)
    , m_options(options)
    , m_mutex(mutex)
    , m_waitCondition(waitCondition)
{
}

BrontlDDCCalibratorThread::~BrontlDDCCalibratorThread() = default;

Quvx::MeasuredColorValue* BrontlDDCCalibratorThread::sharedMeasurement()
{
    Quvx::MeasuredColorValue*& measurement = BrontlCalibratorLocal::shared();
    // This check has no lock of its own: without the shared mutex, two threads could both find
    // null and create two objects. Once made, the object stays in place for later runs.
    if (!measurement)
        measurement = new Quvx::MeasuredColorValue();
    return measurement;
}

void BrontlDDCCalibratorThread::storeMeasurement(const Quvx::MeasuredColorValue& measured)
{
    Quvx::MeasuredColorValue* measurement = sharedMeasurement();
    // The contents are replaced but the object is kept, so pointers from sharedMeasurement() stay
    // valid. The argument must not be the shared object itself, as it would be reset before being
    // copied.
    measurement->reset();
    *measurement = measured;
}

bool BrontlDDCCalibratorThread::measure(KeldorMeasurement* measurement)
{
    // Emitted with the mutex held. The GUI can lock it only after the wait below has released it,
    // so its wake-up cannot come before the worker is waiting.
    emit sgTakeMeasurement();
    // A controller stopping the run (device error) ends the library's run too.
    if (!BaseDisplayController::waitUnlessStopped(m_waitCondition, m_mutex))
        return false;
    // The wait takes the mutex again before returning, so the stored value can be read here
    // without further locking.
    Quvx::MeasuredColorValue* stored = sharedMeasurement();
    Quvx::ColorValue* value = nullptr;
    Quvx::YxyColorValue* yxy = nullptr;
    // Each step runs only if the one before it succeeded, and both pointers start as null, so yxy
    // is used only when a Yxy value was really obtained.
    if (stored->color().colorValue(kQuvColorSpace_Yxy, value) && value && value->toYxy(yxy) && yxy) {
        if (measurement) {
            measurement->Y = yxy->Y();
            measurement->x = yxy->x();
            measurement->y = yxy->y();
        }
    } else {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to get Yxy color value from measurement"));
    }
    // The worker sleeps with the mutex still held, so the GUI side cannot store another value
    // until the next wait.
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(BrontlCalibratorLocal::AfterMeasurementMs));
    // False is kept for a stopped run. A reading without Yxy values is logged and also ends here,
    // with the record as the library passed it in.
    return true;
}

bool BrontlDDCCalibratorThread::open() { return true; }
bool BrontlDDCCalibratorThread::isOpen() { return true; }
bool BrontlDDCCalibratorThread::initialize() { return true; }
bool BrontlDDCCalibratorThread::isCalibrated() { return true; }
void BrontlDDCCalibratorThread::close() {}
const char* BrontlDDCCalibratorThread::version() { return "V0.0"; }
const char* BrontlDDCCalibratorThread::firmwareVersion() { return "v0.0"; }
int BrontlDDCCalibratorThread::lastError() { return 0; }
bool BrontlDDCCalibratorThread::isEmissive() { return true; }
int BrontlDDCCalibratorThread::serialNumber() { return 0; }
int BrontlDDCCalibratorThread::model() { return 0; }
int BrontlDDCCalibratorThread::measurementMode() { return 0; }
// The setters drop their argument and the getters stay constant: after setMeasurementMode(3),
// measurementMode() still gives 0.
int BrontlDDCCalibratorThread::setMeasurementMode(int) { return 0; }
int BrontlDDCCalibratorThread::integrationTime() { return 0; }
int BrontlDDCCalibratorThread::setIntegrationTime(int) { return 0; }
int BrontlDDCCalibratorThread::averageCount() { return 0; }
int BrontlDDCCalibratorThread::setAverageCount(int) { return 0; }
int BrontlDDCCalibratorThread::correctionIndex() { return 0; }
int BrontlDDCCalibratorThread::setCorrectionIndex(int) { return 0; }
int BrontlDDCCalibratorThread::observer() { return 0; }
int BrontlDDCCalibratorThread::setObserver(int) { return 0; }
int BrontlDDCCalibratorThread::refreshRate() { return 0; }
int BrontlDDCCalibratorThread::setRefreshRate(int) { return 0; }
int BrontlDDCCalibratorThread::syncMode() { return 0; }
bool BrontlDDCCalibratorThread::supportsSpectrum() { return true; }
int BrontlDDCCalibratorThread::spectrumStart() { return 0; }
int BrontlDDCCalibratorThread::spectrumInterval() { return 0; }
// These limits are only reported; measure() hands Y on without comparing it with them.
int BrontlDDCCalibratorThread::maximumLuminance() { return 9999; }
int BrontlDDCCalibratorThread::minimumLuminance() { return 0; }
void BrontlDDCCalibratorThread::setPatchDelay(int) {}
void BrontlDDCCalibratorThread::setSettleTime(int) {}
void BrontlDDCCalibratorThread::setAdaptive(bool) {}
void BrontlDDCCalibratorThread::setHighResolution(bool) {}
void BrontlDDCCalibratorThread::setAmbient(bool) {}
void BrontlDDCCalibratorThread::beginSequence() {}
void BrontlDDCCalibratorThread::endSequence() {}
int BrontlDDCCalibratorThread::darkCalibrate() { return 0; }
int BrontlDDCCalibratorThread::whiteCalibrate() { return 0; }
// Does not end a waiting measure(); that happens only through the display controller's stop, which
// waitUnlessStopped reports.
void BrontlDDCCalibratorThread::abort() {}
int BrontlDDCCalibratorThread::status() { return 0; }
void BrontlDDCCalibratorThread::setPosition(int, int) {}
void BrontlDDCCalibratorThread::setTarget(double, double, double) {}
int BrontlDDCCalibratorThread::progress() { return 0; }
// Leaves the shared measurement and the stored run results untouched.
void BrontlDDCCalibratorThread::reset() {}
int BrontlDDCCalibratorThread::temperature() { return 0; }
int BrontlDDCCalibratorThread::batteryLevel() { return 0; }
int BrontlDDCCalibratorThread::buttonState() { return 0; }
int BrontlDDCCalibratorThread::reserved() { return 0; }
