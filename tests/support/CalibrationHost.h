#pragma once

// The program's side of a hardware calibration, for tests and benchmarks: a
// measure observer that paints each patch the calibration thread asks for full
// screen and measures it with the colorimeter through its instrument
// controller, as the program's edition monitor controller does. A test can
// change or replace readings and cancel instead of answering.

#include "IMeasureObserver.h"
#include "Lumo3DeviceControllerListener.h"

#include <QColor>
#include <QList>

#include <functional>
#include <memory>

class QWidget;
namespace CVAL {
class RgbColorValue;
class YxyColorValue;
}
namespace QuorvaneDevice {
class Lumo3DeviceController;
}

class CalibrationHost : public IMeasureObserver, private QuorvaneDevice::Lumo3DeviceControllerListener
{
    Q_OBJECT

public:
    CalibrationHost();
    ~CalibrationHost() override;

    // Finds the colorimeter's controller, waits until it is ready, selects the
    // correction for the display and leaves it measuring spots; false when it
    // did not come up within the time.
    bool connectInstrument(const QString& correctionKey, int timeoutMs = 10000);

    // A patch was asked for: the reading about to be handed back (Y cd/m², x, y).
    // Answer false to cancel the run with cancelCode instead.
    using Answer = std::function<bool(const QColor& shown, double& Y, double& x, double& y)>;
    void setAnswer(Answer answer) { m_answer = std::move(answer); }
    int cancelCode = MEASUREMENT_FAILED;
    // Readings taken without the instrument: a test scripts them all.
    using Reading = std::function<void(const QColor& shown, double& Y, double& x, double& y)>;
    void setReading(Reading reading) { m_reading = std::move(reading); }

    // Shows a colour and measures it outside a calibration run (Y cd/m², x, y).
    bool read(const QColor& color, double& Y, double& x, double& y, int timeoutMs = 10000);

    // Runs the event loop until the operation's first completion (false when
    // none came within the time).
    bool waitForCompletion(int timeoutMs);
    // Clears what was recorded of the last operation.
    void reset();

    // Runs the event loop until the operation's thread has ended and every
    // completion it reported has arrived (the operation goes on after its
    // first completion when a step failed); false when it did not end in time.
    bool waitForRunEnd(int timeoutMs);

    // Leaves every measurement request unanswered (the watchdog's case).
    bool answerNothing = false;

    QList<QColor> shown;
    // Target number and count of each patch shown.
    QList<QPair<unsigned long, unsigned long>> numbers;
    QList<int> completions;
    int measured = 0;

public slots:
    void display() override;
    void measure() override;
    void complete(int statusCode) override;

private:
    void hand(double Y, double x, double y);
    void measureSpot();
    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep) override {}
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}
    void calibrationsReceived(QuorvaneDevice::DeviceController*, const std::vector<std::string>&) override {}
    void deviceDisconnected() override {}

    std::unique_ptr<QWidget> m_patch;
    QColor m_current;
    QuorvaneDevice::Lumo3DeviceController* m_instrument = nullptr;
    bool m_waiting = false;
    bool m_outsideRun = false;
    // Where a reading goes: to the calibration thread, or to read().
    std::function<void(double, double, double)> m_reader;
    Answer m_answer;
    Reading m_reading;
};
