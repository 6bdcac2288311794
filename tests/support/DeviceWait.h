#pragma once

#include "TestEnvironment.h"

#include <QuorvaneDevice/QuorvaneDevice.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace PalimorTest {

// Runs the program's events and the device framework's run loop until the
// condition holds (true) or the wait, stretched by waitMs, is over (false).
inline bool pumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    const int limit = waitMs(milliseconds);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (condition())
            return true;
        if (timer.elapsed() >= limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QuvDeviceCenterRunLoopOnce(QuvDeviceCenterGetDistributedCenter());
        QThread::msleep(1);
    }
}

}
