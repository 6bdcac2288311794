/*
 * Adjusts a monitor with a worker object that lives on its own thread, while this object handles
 * the instrument and the patches. initializeDDC has to come first, because its findings decide
 * canRun, without which startCalibration returns at once. A start connects the signals, gives the
 * worker its parameters and starts the thread. The worker's requests arrive in onTakeMeasurement,
 * and measurementsReceived stores the reading under the shared mutex and wakes the waiting side.
 * onFinished ends the thread before it reports the result, so the thread can be started again.
 */
#include "KeldorDisplayController.h"

#include "CalTargetDisplayBrontl.h"
#include "Cncs_MarendoIF.h"
#include "Customization.h"
#include "DisplayProfileOptionsInfo.h"
#include "KeldorDDCCalibratorThread.h"
#include "KeldorDDCWrapper.h"
#include "Logger.h"
#include "MarendoUtil.h"
#include "MeasuredColorValue.h"

#include <QMessageBox>
#include <QMutexLocker>
#include <QThread>

KeldorDisplayController::KeldorDisplayController(DisplayProfileOptionsInfo* options, const std::string& deviceName)
    : BaseDisplayController(options, deviceName)
    , m_wrapper(new KeldorDDCWrapper())
    , m_patchTarget(new CalTargetDisplayBrontl())
    , m_calibrator(nullptr)
    , m_thread(nullptr)
    , m_vendorInterface(Cncs_MarendoIF_mac::getInstance())
{
    // The worker gets the same mutex and wait condition that measurementsReceived uses; with a
    // different pair the wake-up would not reach it.
    m_calibrator = new KeldorDDCCalibratorThread(options, &mutex(), &waitCondition(), m_vendorInterface);
    m_thread = new QThread(this);
    m_calibrator->moveToThread(m_thread);
    setWorkerThread(m_thread);
}

// The worker is stopped before the objects it calls are deleted.
KeldorDisplayController::~KeldorDisplayController()
{
    stopWorkerThread();
    // The base class destructor runs after this body, so its thread pointer is cleared before the
    // thread is deleted. The vendor interface is a shared instance and is not deleted here.
    setWorkerThread(nullptr);
    delete m_calibrator;
    delete m_wrapper;
    delete m_patchTarget;
    delete m_thread;
}

bool KeldorDisplayController::canRun() const
{
    // A vendor monitor is enough by itself; otherwise the library must be set up and the last
    // monitor check must have returned 1.
    return m_vendorMonitorFound || (m_ddcReady && m_monitorCheckResult == 1);
}

bool KeldorDisplayController::initializeDDC()
{
    // Detection and library setup are tried once, even when they fail. An exception in either
    // counts as not found or not ready and does not keep the other from being tried. The monitor
    // check below is repeated on each call, so its result follows the display index in the
    // options.
    if (!m_initialized) {
        try {
            m_vendorMonitorFound = m_vendorInterface->isMonitorPresent() != 0;
        } catch (...) {
            m_vendorMonitorFound = false;
        }
        try {
            m_ddcReady = m_wrapper->init(m_patchTarget, m_calibrator);
        } catch (...) {
            m_ddcReady = false;
        }
        m_initialized = true;
    }
    if (m_ddcReady) {
        const QPoint point = KeldorDDCWrapper::displayPoint(options()->displayIndex());
        m_monitorCheckResult = m_wrapper->checkMonitor(point.x(), point.y());
    }
    return canRun();
}

void KeldorDisplayController::startCalibration()
{
    Logger::displayInfo(QStringLiteral("KeldorDisplayController ::: startCalibration"));
    if (!canRun())
        return;
    connectCalibrator();

    DisplayProfileOptionsInfo* record = options();
    const QPoint point = KeldorDDCWrapper::displayPoint(record->displayIndex());
    // The index stays -1 when the query finds no vendor monitor at the point. The run then uses
    // the display index in its place and is recorded as not hardware calibrated.
    qint16 monitorIndex = -1;
    m_vendorInterface->queryMonitor(&monitorIndex, point.x(), point.y());
    bool hardwareCalibration = false;
    if (monitorIndex == -1) {
        record->setHardwareCalibrated(false);
        monitorIndex = qint16(record->displayIndex());
    } else {
        hardwareCalibration = true;
        record->setHardwareCalibrated(true);
        // Stores the monitor's settings from before the run. A failure only brings up a warning,
        // and the run goes on.
        if (!MarendoUtil::getInstance()->saveSettings(record->displayIndex(), true))
            QMessageBox::warning(nullptr, Customization::getInstance()->applicationName(),
                                 tr("Failed to save the state of the display"), QMessageBox::Ok);
    }

    // Both coordinates stay -1 for a native white point or when the list does not hold three
    // values. The list is in Yxy order, so {100, 0.31, 0.33} gives whiteX 0.31 and whiteY 0.33.
    double whiteX = -1.0;
    double whiteY = -1.0;
    if (record->whitePointType() != DisplayProfileOptionsInfo::Native) {
        const QList<double> white = record->whitePointValues();
        if (white.size() == 3) {
            whiteX = white.at(1);
            whiteY = white.at(2);
        } else {
            Logger::displayError(QStringLiteral("Sources/Display/Mac/KeldorDisplayController:198"),
                                 QStringLiteral("PQJ Failed to get white Yxy"));
        }
    }
    const double luminance = record->luminanceType() == DisplayProfileOptionsInfo::LuminanceNative
        ? double(record->nativeLuminance())
        : record->luminanceValue();

    Logger::displayInfo(QStringLiteral("KeldorDisplayController ::: Starting Keldor DDC thread"));
    // The parameters must be in place before the start, because the thread's started signal is
    // what sets off the worker's run.
    m_calibrator->setParameters(m_wrapper, hardwareCalibration, monitorIndex, luminance, whiteX, whiteY);
    m_thread->start(QThread::InheritPriority);
}

void KeldorDisplayController::connectCalibrator()
{
    // A second set of connections would run each slot twice per signal.
    if (m_signalsConnected)
        return;
    // The worker lives on another thread than this object, so its signals are queued to this
    // object's event loop. The started signal is emitted on the new thread itself, so the run
    // executes there.
    m_connections = {
        connect(m_calibrator, &BrontlDDCCalibratorThread::sgFinished, this, &KeldorDisplayController::onFinished),
        connect(m_calibrator, &BrontlDDCCalibratorThread::sgTakeMeasurement, this,
                &KeldorDisplayController::onTakeMeasurement),
        connect(m_thread, &QThread::started, m_calibrator, &KeldorDDCCalibratorThread::onPerformDDCCalibration),
        connect(m_patchTarget, &CalTargetDisplayBrontl::sgDisplayPatchForDDC, this,
                &BaseDisplayController::sgDisplayPatchForDDC),
    };
    m_signalsConnected = true;
}

void KeldorDisplayController::disconnectCalibrator()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_signalsConnected = false;
}

void KeldorDisplayController::onFinished(bool ddcFailed)
{
    // After a run without a successful library check the connections stay, and the flag keeps the
    // next start from adding them again.
    if (m_ddcReady && m_monitorCheckResult == 1 && m_signalsConnected)
        disconnectCalibrator();
    m_thread->quit();
    // Blocks until the thread has ended, so a slot of sgFinished may start a new run.
    m_thread->wait();
    emit sgFinished(ddcFailed);
}

void KeldorDisplayController::onTakeMeasurement()
{
    measure();
}

void KeldorDisplayController::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                   const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!controller || measurements.empty())
        return;
    Quvx::MeasuredColorValue measured(ILLUMINATION_EMISSIVE, nullptr);
    // Only the first measurement is used. A failure to process it is logged, and the worker is
    // still woken, so it does not go on waiting for this reading.
    if (!processMeasurements(measurements.front(), measured))
        Logger::displayError(QStringLiteral("Sources/Display/Mac/KeldorDisplayController:240"),
                             QStringLiteral("KeldorDisplayController::received measurement. Error with measurements"));
    {
        // The lock is released before the wake-up, so the woken thread can take the mutex without
        // waiting for this one.
        QMutexLocker locker(&mutex());
        BrontlDDCCalibratorThread::storeMeasurement(measured);
    }
    waitCondition().wakeAll();
}
