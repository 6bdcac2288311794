#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantList>

namespace QuartzelDisplay {

// The colour daemon colord (org.freedesktop.ColorManager) over D-Bus: makes a
// profile a display's default and tells a display's default profile. Displays
// are found by their X output name.
class ColordClient
{
public:
    enum class Outcome {
        Done,
        NotRunning,    // nobody owns the service name, or no bus
        UnknownDevice, // colord does not know the display
        Failed,        // colord refused
    };

    explicit ColordClient(const QDBusConnection& bus, int timeoutMs = 3000);

    // Registers the profile file with colord when it does not know it yet,
    // attaches it to the display and makes it the display's default.
    // `profileIdentity` is the profile's ID (16 bytes), used as colord's id.
    Outcome makeDefaultProfile(const QString& outputName, const QString& profilePath, const QByteArray& profileIdentity);

    // Detaches the display's default profile, when it has one.
    Outcome removeDefaultProfile(const QString& outputName);

    // File of the display's default profile; empty when there is none.
    QString defaultProfilePath(const QString& outputName, Outcome* outcome = nullptr);

private:
    QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments);
    QDBusMessage callManager(const QString& method, const QVariantList& arguments);
    QVariant property(const QString& path, const QString& interface, const QString& name, bool* ok);
    Outcome findDevice(const QString& outputName, QString& devicePath);
    QList<QDBusObjectPath> deviceProfiles(const QString& device, bool* ok);
    Outcome findOrCreateProfile(const QString& profilePath, const QByteArray& identity, QString& profileObject);
    static Outcome outcomeOf(const QDBusMessage& reply);
    static QString objectPathOf(const QDBusMessage& reply);

    QDBusConnection m_bus;
    int m_timeoutMs;
};

}
