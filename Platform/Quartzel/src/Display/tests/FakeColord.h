#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QThread>

// A private D-Bus daemon for one test, stopped on destruction.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    // Empty when dbus-daemon could not be started.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// A stand-in for the colour daemon colord on a private bus: devices found by
// their XRANDR_name, profiles made from files, the calls it received. As
// colord does, it drops a profile created with the scope "temp" (and detaches
// it from every device) when the connection that created it leaves the bus.
// It answers from a thread of its own so that blocking calls of the test
// thread get their replies.
class FakeColord : public QDBusVirtualObject
{
    Q_OBJECT
public:
    FakeColord();
    ~FakeColord() override;

    // Claims org.freedesktop.ColorManager on the bus at `address`.
    bool start(const QString& address);
    void addDevice(const QString& xrandrName);
    // A profile colord already knows, attached to the device, as default.
    void addProfileToDevice(const QString& xrandrName, const QString& fileName);
    QStringList calls() const;
    QString defaultProfileOf(const QString& xrandrName) const;
    // Unique bus names of callers that have left the bus since they called.
    QStringList departedCallers() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Device
    {
        QString name;
        QStringList profiles; // object paths, default first
    };
    QDBusMessage managerCall(const QDBusMessage& message);
    QDBusMessage deviceCall(int device, const QDBusMessage& message);
    QDBusMessage profileCall(int profile, const QDBusMessage& message);
    QString createProfile(const QString& id, const QString& fileName, const QString& owner = QString());
    int liveProfile(const QStringList& values, const QString& value) const;
    void watchCaller(const QString& caller);
    void callerLeft(const QString& caller);

    mutable QMutex m_mutex;
    QThread m_thread;
    QDBusConnection m_bus;
    QVector<Device> m_devices;
    QStringList m_profileIds;
    QStringList m_profileFiles;
    // The creator of each "temp" profile; empty for the others.
    QStringList m_profileOwners;
    QVector<bool> m_profileGone;
    QStringList m_watchedCallers;
    QStringList m_departedCallers;
    QStringList m_calls;
};
