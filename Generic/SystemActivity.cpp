/*
 * Activity goes out over the session bus and, independently, to the X server; xdg-screensaver is
 * started just when both calls return false. Neither the bus message nor the started program is
 * waited for, so reporting does not block on an answer.
 */
#include "SystemActivity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <X11/Xlib.h>

namespace {

bool reportOverSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SimulateActivity"));
    // No answer is awaited: a desktop without the service simply ignores it.
    return bus.send(call);
}

bool reportToXServer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // The connection is opened once and kept for later reports; a failed open is remembered as
    // well and not retried.
    static Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XResetScreenSaver(display);
    // Xlib buffers requests, so without the flush the reset could stay in the client.
    XFlush(display);
    return true;
}

void reportThroughXdgScreensaver()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
    if (!program.isEmpty())
        QProcess::startDetached(program, {QStringLiteral("reset")});
}

}

namespace SystemActivity {

void report()
{
    const bool overBus = reportOverSessionBus();
    const bool toServer = reportToXServer();
    if (!overBus && !toServer)
        reportThroughXdgScreensaver();
}

}
