/*
 * Answers the requests of a calibration run: display() paints the target colour, and measure()
 * gets a reading from a test's function or from the instrument. An instrument reading arrives
 * later in measurementsReceived() and goes to m_reader, which leads to hand() during a run and to
 * the caller's variables during read(). While m_waiting is false, readings and errors from the
 * controller are dropped. connectInstrument() has to succeed before the instrument is used, and
 * the waiting methods keep the event loop turning meanwhile.
 */
#include "CalibrationHost.h"

#include "CalibrateThread.h"
#include "DeviceCenter.h"
#include "Lumo3DeviceController.h"
#include "Measurement.h"
#include "PatchWindow.h"
#include "RgbColorValue.h"
#include "YxyColorValue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace calibrationhost {

// The condition is tested before any event is processed and once more after the deadline, so a
// result that arrives with the last events still counts. A timeout of 0 only tests it.
bool runUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return condition();
}

}

CalibrationHost::CalibrationHost() = default;

CalibrationHost::~CalibrationHost()
{
    if (m_instrument)
        m_instrument->removeListener(this);
}

bool CalibrationHost::connectInstrument(const QString& correctionKey, int timeoutMs)
{
    QuorvaneDevice::DeviceCenter::distributedCenter();
    if (!m_instrument) {
        m_instrument = dynamic_cast<QuorvaneDevice::Lumo3DeviceController*>(
            QuorvaneDevice::DeviceController::controllerForDevice("Lumo3"));
        if (!m_instrument)
            return false;
        m_instrument->addListener(this);
    }
    // This condition also acts: each poll that finds a connected controller in the error step
    // moves it on. MeasureSpot is accepted too, as an earlier call may have left it there.
    const auto usable = [this] {
        // A failed command leaves the error step until the controller is moved on.
        if (m_instrument->isConnected() && m_instrument->currentStep() == QuorvaneDevice::Error)
            m_instrument->update();
        return m_instrument->isConnected()
               && (m_instrument->currentStep() == QuorvaneDevice::Ready
                   || m_instrument->currentStep() == QuorvaneDevice::MeasureSpot);
    };
    if (!calibrationhost::runUntil(usable, timeoutMs))
        return false;
    const std::string key = correctionKey.toStdString();
    // Selecting is skipped when the key is already in effect. Its wait has a timeout of its own,
    // so with 10000 ms the whole call can take about 20 seconds.
    if (m_instrument->currentCalibrationKey() != key) {
        m_instrument->selectCalibration(key);
        if (!calibrationhost::runUntil([&] { return m_instrument->currentCalibrationKey() == key; }, timeoutMs))
            return false;
    }
    if (m_instrument->currentStep() == QuorvaneDevice::Ready)
        m_instrument->update();
    return m_instrument->currentStep() == QuorvaneDevice::MeasureSpot;
}

void CalibrationHost::display()
{
    CVAL::RgbColorValue target;
    IMeasureObserver::target(target);
    m_current = QColor(int(target.R()), int(target.G()), int(target.B()));
    shown << m_current;
    numbers << qMakePair(targetNumber(), targetCount());
    if (!m_patch)
        m_patch = std::make_unique<PatchWindow>();
    static_cast<PatchWindow*>(m_patch.get())->show(m_current);
}

void CalibrationHost::measure()
{
    // Counted before the early return, so requests left unanswered are included.
    ++measured;
    if (answerNothing)
        return;
    if (m_reading) {
        double Y = 0, x = 0, y = 0;
        m_reading(m_current, Y, x, y);
        hand(Y, x, y);
        return;
    }
    m_reader = [this](double Y, double x, double y) { hand(Y, x, y); };
    // Set before the request goes out, or a reading delivered from within the call would be
    // dropped.
    m_waiting = true;
    measureSpot();
}

// The controller keeps the error step of a failed command and passes no
// reading on until it is back at spot measuring, as the measuring pages bring it.
void CalibrationHost::measureSpot()
{
    // Two updates at most, enough for error to ready to spot measuring. In another step the loop
    // stops, and the measurement is requested all the same.
    for (int step = 0; step < 2 && m_instrument->currentStep() != QuorvaneDevice::MeasureSpot; ++step) {
        if (m_instrument->currentStep() != QuorvaneDevice::Error && m_instrument->currentStep() != QuorvaneDevice::Ready)
            break;
        m_instrument->update();
    }
    m_instrument->measure();
}

bool CalibrationHost::read(const QColor& color, double& Y, double& x, double& y, int timeoutMs)
{
    if (!m_patch)
        m_patch = std::make_unique<PatchWindow>();
    static_cast<PatchWindow*>(m_patch.get())->show(color);
    bool received = false;
    // Captures locals by reference, so m_reader and m_waiting must be cleared before the return; a
    // late reading would otherwise write to variables that are gone.
    m_reader = [&](double readY, double readX, double readY2) {
        Y = readY;
        x = readX;
        y = readY2;
        received = true;
    };
    m_waiting = true;
    m_outsideRun = true;
    measureSpot();
    const bool answered = calibrationhost::runUntil([&] { return received || !m_waiting; }, timeoutMs);
    m_waiting = false;
    m_outsideRun = false;
    m_reader = nullptr;
    return answered && received;
}

void CalibrationHost::measurementsReceived(QuorvaneDevice::DeviceController*,
                                           const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    if (!m_waiting || measurements.empty())
        return;
    m_waiting = false;
    const std::vector<double> xyz = measurements.front().representationForColorspace("XYZ").values();
    const double sum = xyz.size() == 3 ? xyz[0] + xyz[1] + xyz[2] : 0.0;
    // A copy, because the call can lead to a new request that replaces m_reader while it is still
    // running.
    const auto reader = m_reader;
    // Avoids dividing by zero for black or a list without three values. XYZ of 20, 30, 50 gives Y
    // 30, x 0.2 and y 0.3.
    if (sum <= 0.0)
        reader(0.0, 0.3127, 0.3290);
    else
        reader(xyz[1], xyz[0] / sum, xyz[1] / sum);
}

void CalibrationHost::deviceError(QuorvaneDevice::DeviceController*, int)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    // Outside a run there is nothing to cancel: read() sees m_waiting drop and returns false at
    // once.
    if (!m_outsideRun)
        cancel((unsigned int)MEASUREMENT_FAILED);
}

void CalibrationHost::hand(double Y, double x, double y)
{
    // The test's function gets references to the local values, so its changes are what done()
    // receives.
    if (m_answer && !m_answer(m_current, Y, x, y)) {
        cancel((unsigned int)cancelCode);
        return;
    }
    CVAL::YxyColorValue value;
    value.setValue(Y, x, y);
    done(value);
}

void CalibrationHost::complete(int statusCode)
{
    completions << statusCode;
}

bool CalibrationHost::waitForCompletion(int timeoutMs)
{
    return calibrationhost::runUntil([this] { return !completions.isEmpty(); }, timeoutMs);
}

bool CalibrationHost::waitForRunEnd(int timeoutMs)
{
    const CalibrateThread* run = calibrationThread();
    if (!calibrationhost::runUntil([run] { return !run || run->isFinished(); }, timeoutMs))
        return false;
    // What the thread reported before it ended is queued for this object.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return true;
}

// Needed between operations: an old completion would make waitForCompletion() return at once. The
// test's functions, cancelCode and answerNothing stay set.
void CalibrationHost::reset()
{
    numbers.clear();
    shown.clear();
    completions.clear();
    measured = 0;
}
