/*
 * Scales the library's waits and supplies the date, both of which tests can pin. The overrides and
 * the cached hub choice live in function-local statics, created on first use and shared by the
 * whole process. sleep() and watchInterval() both take their factor from timeScale(), which
 * prefers a fixed scale over the hub's.
 */
#include "CalibrationClock.h"

#include "QuorvaneDevice/DeviceDriver.h"
#include "QuorvaneDevice/Simulator.h"

#include <QThread>

#include <cmath>

namespace calibrationclock {

double& fixedScale()
{
    static double scale = -1.0;
    return scale;
}

std::function<void(int)>& sleeper()
{
    static std::function<void(int)> function;
    return function;
}

QDateTime& fixedDateTime()
{
    static QDateTime dateTime;
    return dateTime;
}

// Whether the hub is the simulated one: decided once, as the bridge decides it.
int& simulatedHub()
{
    // -1 means not decided yet; timeScale() then stores 0 for a real hub or 1 for the simulated
    // one.
    static int simulated = -1;
    return simulated;
}

}

double CalibrationClock::timeScale()
{
    if (calibrationclock::fixedScale() >= 0.0)
        return calibrationclock::fixedScale();
    int& simulated = calibrationclock::simulatedHub();
    if (simulated < 0)
        simulated = quvdev::layerUsesSimulator(quvdev::readFrameworkSettings(), QStringLiteral("usb")) ? 1 : 0;
    // The simulated world's scale, which its settings' "timeScale" sets; a real hub takes its time.
    return simulated ? quvsim::UsbBus::instance().timeScale() : 1.0;
}

void CalibrationClock::sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // At scale 0.25 a wait of 200 becomes 50. A result of 0 still reaches the sleeper, but not the
    // thread sleep.
    const int scaled = int(std::lround(milliseconds * timeScale()));
    if (calibrationclock::sleeper()) {
        calibrationclock::sleeper()(scaled);
        return;
    }
    if (scaled > 0)
        QThread::usleep((unsigned long)(scaled) * 1000UL);
}

int CalibrationClock::watchInterval(int milliseconds, int floorMilliseconds)
{
    // 1000 at scale 0.1 gives 100, which a floor of 250 raises to 250.
    const int scaled = int(std::lround(milliseconds * timeScale()));
    return scaled < floorMilliseconds ? floorMilliseconds : scaled;
}

void CalibrationClock::setTimeScale(double scale)
{
    calibrationclock::fixedScale() = scale;
    // Forgets the cached choice, so the settings are read again once no fixed scale applies.
    calibrationclock::simulatedHub() = -1;
}

void CalibrationClock::setSleeper(std::function<void(int)> sleeper)
{
    calibrationclock::sleeper() = std::move(sleeper);
}

QDateTime CalibrationClock::currentDateTime()
{
    return calibrationclock::fixedDateTime().isValid() ? calibrationclock::fixedDateTime() : QDateTime::currentDateTime();
}

void CalibrationClock::setCurrentDateTime(const QDateTime& dateTime)
{
    calibrationclock::fixedDateTime() = dateTime;
}
