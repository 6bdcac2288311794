#pragma once

// Every fixed wait of the calibration library (sleeps after writes, settles,
// the measurement watchdog) goes through here. With a real hub the time scale
// is 1; with the simulated hub it is the simulated world's, which the
// "timeScale" of the libraries' settings file sets (0 = no waits).

#include <QDateTime>

#include <functional>

class CalibrationClock
{
public:
    // The factor of every fixed wait.
    static double timeScale();
    // Blocks the calling thread for the scaled milliseconds.
    static void sleep(int milliseconds);
    // A watchdog interval: scaled, but never below floorMilliseconds of wall time.
    static int watchInterval(int milliseconds, int floorMilliseconds);

    // Tests: a fixed time scale (a negative value goes back to the hub's) and
    // a sleeper that receives the scaled milliseconds instead of sleeping.
    static void setTimeScale(double scale);
    static void setSleeper(std::function<void(int)> sleeper);

    // The local date and time stamped into a monitor; tests fix it (an invalid
    // value goes back to the system clock).
    static QDateTime currentDateTime();
    static void setCurrentDateTime(const QDateTime& dateTime);
};
