/*
 * Lets a test change a backlight over D-Bus and see the result in files, in a call log and on the
 * simulated display. The fixture's start() has to come before addDevice(), because it sets the
 * class folder, moves the fake session to its own thread and publishes it. SetBrightness then runs
 * on that thread while the test reads the log from another, so the log is behind a mutex and the
 * refusal switch is atomic.
 */
#pragma once

// A built-in panel's backlight for tests: a temporary sysfs tree of backlight
// devices and a fake logind on a private system bus whose SetBrightness
// writes the device, as logind does, and sets the simulated display's
// brightness.

#include "Backlight.h"
#include "PrivateBus.h"

#include <QuorvaneDevice/Simulator.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace BacklightTest {

// Replaces the file's content; false when it can't be opened, for example because its folder is
// missing, or when fewer bytes were accepted.
inline bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// An unreadable file and an empty one both give an empty array; trimming drops a trailing newline.
inline QByteArray readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

}

// logind's session object.
class FakeLogindSession : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
public:
    std::atomic<bool> refusing{false};

    QStringList calls()
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_calls.clear();
    }
    // The levels written, as fractions of the device's maximum.
    QList<double> levels()
    {
        QList<double> written;
        for (const QString& call : calls()) {
            const int maximum = Backlight::maxBrightness(call.section(QLatin1Char(' '), 1, 1));
            // Words 1 and 2 of an entry are the device and the level: with a maximum of 200,
            // "backlight panel 50" gives 0.25. The lower limit of 1 keeps a maximum of 0 from
            // being a divisor.
            written << call.section(QLatin1Char(' '), 2).toDouble() / qMax(1, maximum);
        }
        return written;
    }

public slots:
    void SetBrightness(const QString& subsystem, const QString& name, uint brightness)
    {
        // A refused call returns before it is logged, so calls() holds accepted requests only.
        if (refusing) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Permission denied"));
            return;
        }
        {
            QMutexLocker locker(&m_mutex);
            m_calls << QStringLiteral("%1 %2 %3").arg(subsystem, name).arg(brightness);
        }
        BacklightTest::writeText(Backlight::sysfsRoot() + QLatin1Char('/') + name + QStringLiteral("/brightness"),
                                 QByteArray::number(brightness));
        const int maximum = Backlight::maxBrightness(name);
        if (maximum > 0)
            quvsim::World::instance().display(0)->setBrightness(double(brightness) / maximum);
    }

private:
    QMutex m_mutex;
    QStringList m_calls;
};

class BacklightFixture
{
public:
    ~BacklightFixture() { stop(); }

    // Call before the process first connects to the system bus. False when no
    // dbus-daemon can be started.
    bool start()
    {
        if (!m_tree.isValid() || !m_systemBus.start("DBUS_SYSTEM_BUS_ADDRESS"))
            return false;
        // QtDBus runs the slots in the object's own thread, so a test blocked in a synchronous
        // call can still get its reply.
        logind.moveToThread(&m_serviceThread);
        m_serviceThread.start();
        QDBusConnection services =
            QDBusConnection::connectToBus(QString::fromUtf8(m_systemBus.address()), QStringLiteral("fake-logind"));
        // The object is registered before the name, so a client that finds the service also finds
        // the session.
        m_running = services.registerObject(QStringLiteral("/org/freedesktop/login1/session/auto"), &logind,
                                            QDBusConnection::ExportAllSlots)
            && services.registerService(QStringLiteral("org.freedesktop.login1"));
        m_classFolder = m_tree.filePath(QStringLiteral("class"));
        Backlight::setSysfsRoot(m_classFolder);
        resetTree();
        return m_running;
    }
    void stop()
    {
        // Tests the thread, not m_running, so that a start whose registration failed is also
        // undone; a second call does nothing.
        if (!m_serviceThread.isRunning())
            return;
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
        QThread* here = QThread::currentThread();
        // A QObject can only be pushed to another thread from the one it lives in, so the move
        // runs there, and it must finish before that thread's event loop quits.
        QMetaObject::invokeMethod(
            &logind, [this, here] { logind.moveToThread(here); }, Qt::BlockingQueuedConnection);
        m_serviceThread.quit();
        m_serviceThread.wait();
        Backlight::setSysfsRoot(QString());
        m_running = false;
    }
    bool isRunning() const { return m_running; }

    // A backlight device (under the connector's folder when one is given),
    // listed in the class folder, at its maximum; its folder.
    QString addDevice(const QString& name, const QString& type, int maximum, const QString& connector = QString())
    {
        // The connector "eDP-1" puts the device under devices/card0-eDP-1, without one it goes
        // under devices/platform.
        const QString parent = connector.isEmpty() ? QStringLiteral("platform") : QStringLiteral("card0-") + connector;
        const QString device = m_tree.filePath(QStringLiteral("devices/%1/%2").arg(parent, name));
        QDir().mkpath(device);
        BacklightTest::writeText(device + QStringLiteral("/max_brightness"), QByteArray::number(maximum));
        BacklightTest::writeText(device + QStringLiteral("/brightness"), QByteArray::number(maximum));
        BacklightTest::writeText(device + QStringLiteral("/type"), type.toLatin1());
        QFile::link(device, m_classFolder + QLatin1Char('/') + name);
        return device;
    }
    void resetTree()
    {
        QDir(m_tree.filePath(QStringLiteral("devices"))).removeRecursively();
        QDir(m_classFolder).removeRecursively();
        QDir().mkpath(m_classFolder);
        logind.refusing = false;
        logind.clear();
    }

    FakeLogindSession logind;

private:
    PalimorTest::PrivateBus m_systemBus;
    QThread m_serviceThread;
    QTemporaryDir m_tree;
    QString m_classFolder;
    bool m_running = false;
};
