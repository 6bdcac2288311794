/*
 * Takes idle inhibitions from up to three D-Bus services and hands them back. inhibit() asks the
 * two session-bus services through inhibitWithCookie() and login1 through inhibitLogin1(); a
 * service that refuses adds a line to m_problems and does not stop the others. What is held is
 * recorded in two cookie records and one file descriptor, and holders() and isHeld() read their
 * answer from these. The destructor releases whatever is left.
 */
#include "DisplaySleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>

const char* const DisplaySleepInhibitor::ScreenSaverService = "org.freedesktop.ScreenSaver";
const char* const DisplaySleepInhibitor::GnomeSessionService = "org.gnome.SessionManager";
const char* const DisplaySleepInhibitor::Login1Service = "org.freedesktop.login1";

namespace {

// Applies to each call separately, and the calls block: three silent services can hold up
// inhibit() for about nine seconds.
constexpr int CallTimeoutMs = 3000;
// GNOME's inhibit flag for "the session is idle".
constexpr uint GnomeInhibitIdle = 8;

}

// A method of one of the inhibitor services.
struct DBusMethod
{
    const char* service;
    const char* path;
    const char* interface;
    const char* name;
    bool onSystemBus;

    // A failure or timeout comes back as a message too, so callers have to test the reply with
    // succeeded() before using it.
    QDBusMessage call(const QVariantList& arguments) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                              QString::fromLatin1(interface), QString::fromLatin1(name));
        message.setArguments(arguments);
        const QDBusConnection bus = onSystemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
        return bus.call(message, QDBus::Block, CallTimeoutMs);
    }
};

namespace {

const DBusMethod ScreenSaverInhibit{DisplaySleepInhibitor::ScreenSaverService, "/org/freedesktop/ScreenSaver",
                                    "org.freedesktop.ScreenSaver", "Inhibit", false};
// D-Bus method names are case-sensitive, and the two services spell theirs differently: UnInhibit
// here, Uninhibit for GNOME.
const DBusMethod ScreenSaverRelease{DisplaySleepInhibitor::ScreenSaverService, "/org/freedesktop/ScreenSaver",
                                    "org.freedesktop.ScreenSaver", "UnInhibit", false};
const DBusMethod GnomeSessionInhibit{DisplaySleepInhibitor::GnomeSessionService, "/org/gnome/SessionManager",
                                     "org.gnome.SessionManager", "Inhibit", false};
const DBusMethod GnomeSessionRelease{DisplaySleepInhibitor::GnomeSessionService, "/org/gnome/SessionManager",
                                     "org.gnome.SessionManager", "Uninhibit", false};
const DBusMethod Login1Inhibit{DisplaySleepInhibitor::Login1Service, "/org/freedesktop/login1",
                               "org.freedesktop.login1.Manager", "Inhibit", true};

// An empty reply counts as a failure because the callers go on to read its first argument.
bool succeeded(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QString problem(const char* service, const QDBusMessage& reply)
{
    const QString error = reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QStringLiteral("no usable answer");
    return QString::fromLatin1(service) + QStringLiteral(": ") + error;
}

}

DisplaySleepInhibitor::~DisplaySleepInhibitor()
{
    release();
}

bool DisplaySleepInhibitor::inhibit(const QString& applicationName, const QString& reason)
{
    m_problems.clear();
    if (QDBusConnection::sessionBus().isConnected()) {
        inhibitWithCookie(ScreenSaverInhibit, {applicationName, reason}, m_screenSaver);
        // The variant types decide the D-Bus signature, so the window id and the flags must be
        // uint; a plain int would be sent as a signed argument. The zero means that no window is
        // named.
        inhibitWithCookie(GnomeSessionInhibit, {applicationName, uint(0), reason, GnomeInhibitIdle}, m_gnomeSession);
    } else {
        m_problems << QStringLiteral("no D-Bus session bus");
    }
    if (QDBusConnection::systemBus().isConnected())
        inhibitLogin1(applicationName, reason);
    else
        m_problems << QStringLiteral("no D-Bus system bus");
    return isHeld();
}

void DisplaySleepInhibitor::inhibitWithCookie(const DBusMethod& method, const QVariantList& arguments,
                                              CookieInhibition& inhibition)
{
    // A second call would bring a new cookie and overwrite the first, which could then no longer
    // be released.
    if (inhibition.held)
        return;
    const QDBusMessage reply = method.call(arguments);
    if (!succeeded(reply)) {
        m_problems << problem(method.service, reply);
        return;
    }
    inhibition.cookie = reply.arguments().constFirst().toUInt();
    inhibition.held = true;
}

// login1 holds its inhibition for as long as the returned descriptor stays open.
void DisplaySleepInhibitor::inhibitLogin1(const QString& applicationName, const QString& reason)
{
    if (m_login1Lock.isValid())
        return;
    const QDBusMessage reply = Login1Inhibit.call({QStringLiteral("idle"), applicationName, reason, QStringLiteral("block")});
    const auto lock = succeeded(reply) ? reply.arguments().constFirst().value<QDBusUnixFileDescriptor>()
                                       : QDBusUnixFileDescriptor();
    // Covers both a failed call and a reply without a usable descriptor, since a
    // default-constructed descriptor is invalid.
    if (!lock.isValid()) {
        m_problems << problem(Login1Service, reply);
        return;
    }
    // This copy keeps the descriptor open after the reply is gone.
    m_login1Lock = lock;
}

void DisplaySleepInhibitor::release()
{
    // The release replies are not looked at: the records are cleared below in either case, so a
    // failed release is not tried again.
    if (m_screenSaver.held)
        ScreenSaverRelease.call({m_screenSaver.cookie});
    if (m_gnomeSession.held)
        GnomeSessionRelease.call({m_gnomeSession.cookie});
    m_screenSaver = CookieInhibition();
    m_gnomeSession = CookieInhibition();
    m_login1Lock = QDBusUnixFileDescriptor();
}

QStringList DisplaySleepInhibitor::holders() const
{
    QStringList names;
    if (m_screenSaver.held)
        names << QString::fromLatin1(ScreenSaverService);
    if (m_gnomeSession.held)
        names << QString::fromLatin1(GnomeSessionService);
    if (m_login1Lock.isValid())
        names << QString::fromLatin1(Login1Service);
    return names;
}
