/*
 * Tells Wayland from X11 and reads the application's screens. With a GUI application Qt's platform
 * name decides, so one running through XWayland counts as X11; without one the environment
 * decides. Screens are read only on the application's own thread, and elsewhere the answers are
 * empty.
 */
#include "SessionKind.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace QuartzelDisplay {

namespace {

QGuiApplication* guiApplicationOnThisThread()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread() ? app : nullptr;
}

QScreen* screenAt(int index)
{
    if (!guiApplicationOnThisThread())
        return nullptr;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // An index below zero or past the end gives null, which screenName turns into an empty string.
    return index >= 0 && index < screens.size() ? screens.at(index) : nullptr;
}

}

bool SessionKind::isWayland()
{
    if (QCoreApplication::instance() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // A set DISPLAY means an X server can be tried, even inside a Wayland session.
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        && qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("DISPLAY");
}

QVector<ScreenKey> SessionKind::applicationScreens()
{
    QVector<ScreenKey> keys;
    if (!guiApplicationOnThisThread() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return keys;
    for (const QScreen* screen : QGuiApplication::screens())
        keys.append({screen->name(), screen->geometry(), screen->refreshRate()});
    return keys;
}

QString SessionKind::screenName(int index)
{
    const QScreen* screen = screenAt(index);
    return screen ? screen->name() : QString();
}

}
