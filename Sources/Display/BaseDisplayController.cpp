/*
 * Ties instrument events to the worker thread that a subclass registers, and gives a default
 * answer for each display operation that a subclass may leave out. An instrument that is lost,
 * fails or changes mode leads to reportDeviceOffScreen, which ends the worker before it emits
 * sgDeviceOffScreen. The two threads share m_mutex and m_waitCondition: stopWorkerThread counts on
 * a worker that holds the mutex except while it waits in waitUnlessStopped. Readings take a
 * separate path through processMeasurements, which fills in the XYZ and Yxy values.
 */
#include "BaseDisplayController.h"

#include "DeviceController.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QThread>

BaseDisplayController::BaseDisplayController(DisplayProfileOptionsInfo* options, const std::string& deviceName)
    : BaseDeviceView(nullptr, deviceName, nullptr)
    , m_options(options)
{
}

BaseDisplayController::~BaseDisplayController()
{
    // The mutex and wait condition are destroyed after this body, so the worker must have ended by
    // then. Subclass members are already gone here; a worker that uses them has to be stopped in
    // the subclass's own destructor.
    stopWorkerThread();
}

// A worker terminated while it holds the shared mutex would leave it locked,
// so it is asked to stop first and terminated only when it does not.
void BaseDisplayController::stopWorkerThread()
{
    // The QPointer reads null once the worker object has been deleted, so a registered worker may
    // disappear without notice.
    if (!m_worker || m_worker->isFinished())
        return;
    // One deadline covers both the lock and the wait: if tryLock takes 500 ms of the 2000, wait
    // has 1500 left. A caller that already holds m_mutex would use up the whole time in tryLock,
    // so it must release it first.
    const QDeadlineTimer deadline(WorkerStopTimeoutMs);
    // The request is set before the wake below, so a woken worker finds it. quit() serves a worker
    // that runs an event loop.
    m_worker->requestInterruption();
    m_worker->quit();
    // The worker holds the mutex except while it waits: once the mutex is
    // taken here, it has either seen the request or is waiting for this wake.
    const bool locked = m_mutex.tryLock(int(qMax<qint64>(0, deadline.remainingTime())));
    m_waitCondition.wakeAll();
    // The woken worker must take the mutex again before its wait can return; keeping it here would
    // hold the worker up until the deadline.
    if (locked)
        m_mutex.unlock();
    if (m_worker->wait(deadline))
        return;
    Logger::displayError(LOG_LOCATION, QStringLiteral("The display controller's worker did not stop; terminating it."));
    m_worker->terminate();
    // terminate() may return before the thread has ended, so this waits without a limit.
    m_worker->wait();
}

// Has to run on the worker itself, because it reads the current thread's interruption flag. The
// mutex is held again on return, whatever the result. True says only that no stop was requested: a
// wait can also end without a matching wake, so the caller must check its own data again.
bool BaseDisplayController::waitUnlessStopped(QWaitCondition* condition, QMutex* mutex)
{
    QThread* worker = QThread::currentThread();
    if (worker->isInterruptionRequested())
        return false;
    condition->wait(mutex);
    // A stop uses the same wait condition as a delivered measurement, so the flag tells the two
    // wakes apart.
    return !worker->isInterruptionRequested();
}

void BaseDisplayController::stepChanged(QuorvaneDevice::DeviceController* controller,
                                        QuorvaneDevice::DeviceControllerStep step)
{
    // Without a controller nothing is reported, not even for the Error step.
    if (!controller)
        return;
    if (step == QuorvaneDevice::NoDevice || step == QuorvaneDevice::Error)
        reportDeviceOffScreen();
    else if (step == QuorvaneDevice::Ready)
        controller->update();
}

void BaseDisplayController::modeChanged(QuorvaneDevice::DeviceController*, const std::string&)
{
    reportDeviceOffScreen();
}

void BaseDisplayController::deviceError(QuorvaneDevice::DeviceController*, int)
{
    reportDeviceOffScreen();
}

bool BaseDisplayController::processMeasurements(const QuorvaneDevice::Measurement& measurement,
                                                Quvx::MeasuredColorValue& value)
{
    // Needed only as an output argument of addEmissiveValues; it is not used afterwards.
    Quvx::SpectralColorValue* spectrum = nullptr;
    if (!addEmissiveValues(measurement, value, "BaseDisplayController", spectrum))
        return false;
    Quvx::ColorValue* found = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    // A reading without XYZ is not an error, so a caller that needs Yxy must check for it even
    // after true.
    if (!value.color().colorValue(kQuvColorSpace_XYZ, found) || !found || !found->toXYZ(xyz))
        return true;
    // Deleted here only if the conversion or the adding fails; after a successful add the pointer
    // is left to value. Values added before a failure stay in value.
    auto* yxy = new Quvx::YxyColorValue();
    if (!xyz->convertTo(*yxy) || !value.addColorValue(yxy)) {
        delete yxy;
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("BaseDisplayController::processMeasurements(): Convert-XYZ-to-Yxy failed."));
        return false;
    }
    return true;
}

void BaseDisplayController::reportDeviceOffScreen()
{
    // Blocks the caller until the worker has ended. With no worker running it returns at once and
    // the signal is still emitted, so receivers must cope with repeated notices.
    stopWorkerThread();
    emit sgDeviceOffScreen();
}

void BaseDisplayController::cancelCalibration()
{
    stopWorkerThread();
}

// The argument is not written, so a caller that reads it must set it beforehand.
bool BaseDisplayController::connectDisplay(int&)
{
    return true;
}

bool BaseDisplayController::disconnectDisplay()
{
    return true;
}

void BaseDisplayController::observerDone(Quvx::YxyColorValue*) {}

void BaseDisplayController::startLuminanceCalibration(double) {}

void BaseDisplayController::reservedOperation1() {}

void BaseDisplayController::reservedOperation2() {}

bool BaseDisplayController::stateSetCalibrationPath(const QString&)
{
    return true;
}

// From here down to gamma(), false means that the value is unknown and the output argument is left
// as it was.
bool BaseDisplayController::stateCalibrationPath(QString&)
{
    return false;
}

bool BaseDisplayController::stateProfileName(QString&)
{
    return false;
}

bool BaseDisplayController::colorSpaceName(QString&)
{
    return false;
}

bool BaseDisplayController::whitePointName(QString&)
{
    return false;
}

bool BaseDisplayController::whitePoint(double&, double&)
{
    return false;
}

bool BaseDisplayController::redPrimary(double&, double&)
{
    return false;
}

bool BaseDisplayController::greenPrimary(double&, double&)
{
    return false;
}

bool BaseDisplayController::bluePrimary(double&, double&)
{
    return false;
}

bool BaseDisplayController::stateColorMatrix(std::vector<double>&)
{
    return false;
}

bool BaseDisplayController::luminanceName(QString&)
{
    return false;
}

bool BaseDisplayController::luminance(double&)
{
    return false;
}

bool BaseDisplayController::gammaName(QString&)
{
    return false;
}

bool BaseDisplayController::gamma(double&)
{
    return false;
}

bool BaseDisplayController::isSaveCalibrationSupported()
{
    return false;
}

// Unlike most neighbours this answers true, so a subclass that does not adjust contrast has to
// override it.
bool BaseDisplayController::isUsingContrastAdjustment()
{
    return true;
}

bool BaseDisplayController::stateSave(const QString&)
{
    return true;
}

// True although nothing is read; stateIsCalibrationLoaded() still answers false afterwards.
bool BaseDisplayController::stateLoad(const QString&)
{
    return true;
}

bool BaseDisplayController::stateIsCalibrationLoaded()
{
    return false;
}

bool BaseDisplayController::findCalibrationFiles(const QString&, const QString&, QList<QFileInfo>&)
{
    return false;
}

bool BaseDisplayController::sendCalibration()
{
    return false;
}

bool BaseDisplayController::cancelSendCalibration()
{
    return false;
}

bool BaseDisplayController::setHue(int, float)
{
    return false;
}

bool BaseDisplayController::setSaturation(int, float)
{
    return false;
}

bool BaseDisplayController::sendCurrentPreset()
{
    return false;
}

bool BaseDisplayController::getHueSaturation(std::vector<unsigned char>&)
{
    return false;
}

bool BaseDisplayController::firmwareVersion(int&, int&)
{
    return false;
}

bool BaseDisplayController::isFirmwareVersionSupported()
{
    return false;
}

bool BaseDisplayController::sendDisableOsdControls()
{
    return false;
}

bool BaseDisplayController::sendEnableOsdControls()
{
    return false;
}

bool BaseDisplayController::scan(const QString&, std::vector<unsigned short>&)
{
    return false;
}

bool BaseDisplayController::setCurrentDisplayDirect(const QString&, int)
{
    return false;
}

void BaseDisplayController::setPrecalMessageReceiver(QObject*) {}

bool BaseDisplayController::handleCalibrationFailure(QWidget*, int)
{
    Logger::displayError(LOG_LOCATION, QStringLiteral("<handleCalibrationFailure not yet implemented>"));
    return true;
}

bool BaseDisplayController::checkConnection(int&)
{
    return true;
}

QDateTime BaseDisplayController::calibrationTime(int)
{
    return QDateTime();
}

bool BaseDisplayController::setConstantBrightness(bool)
{
    return false;
}

// With no correction held there is nothing to undo, so this succeeds, while
// applyUniformityCorrection() answers false.
bool BaseDisplayController::resetUniformity()
{
    return true;
}

bool BaseDisplayController::setDoingUniformity(bool)
{
    return false;
}

bool BaseDisplayController::setUniformityPrimaryMeasurements(QVector<_QuvColor*>&, QVector<_QuvColor*>&)
{
    return false;
}

bool BaseDisplayController::setUniformityGridMeasurements(unsigned long, unsigned long, QVector<_QuvColor*>&,
                                                          QVector<_QuvColor*>&)
{
    return false;
}

bool BaseDisplayController::applyUniformityCorrection()
{
    return false;
}

bool BaseDisplayController::testApplyColorSpace()
{
    return false;
}

bool BaseDisplayController::finalizeCalibration()
{
    return false;
}

// Logs the code and emits no sgSendComplete; a subclass that sends calibrations has to announce
// the end itself.
void BaseDisplayController::onSendCalibrationFinished(int statusCode)
{
    qDebug().noquote() << QStringLiteral("BaseDisplayController::onSendCalibrationFinished(%1)").arg(statusCode);
}

void BaseDisplayController::updateProgress(int) {}

void BaseDisplayController::updateMessage(int) {}
