/*
 * Finds the profile files of a print queue by asking colord over the system bus. The lookup goes
 * from the queue to its device, from the device to the object paths of its profiles, and from each
 * profile to its colour model and file name. A step that fails gives an empty value, so the result
 * has fewer entries and no error is reported.
 */
#include "ColordProfiles.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace ColordProfilesDetail {

const QString Service = QStringLiteral("org.freedesktop.ColorManager");
constexpr int TimeoutMs = 3000;

// Get wraps the value in a D-Bus variant, hence the two steps of unpacking. A failed call gives an
// invalid QVariant, which the callers see as an empty string or list.
QVariant property(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, TimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// The array arrives still packed in a QDBusArgument and has to be streamed out. Any other value,
// such as the invalid one from a failed property(), gives no paths.
QList<QDBusObjectPath> objectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument >> paths;
    }
    return paths;
}

}

using namespace ColordProfilesDetail;

QMap<QString, QString> ColordProfiles::profileFilesForQueue(const QString& queue)
{
    QMap<QString, QString> files;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (queue.isEmpty() || !bus.isConnected())
        return files;
    QDBusMessage find = QDBusMessage::createMethodCall(Service, QStringLiteral("/org/freedesktop/ColorManager"), Service,
                                                       QStringLiteral("FindDeviceById"));
    find << QStringLiteral("cups-") + queue;
    const QDBusMessage device = bus.call(find, QDBus::Block, TimeoutMs);
    if (device.type() != QDBusMessage::ReplyMessage || device.arguments().isEmpty())
        return files;
    const QString devicePath = device.arguments().constFirst().value<QDBusObjectPath>().path();
    const QVariant profiles = property(bus, devicePath, Service + QStringLiteral(".Device"), QStringLiteral("Profiles"));
    // Each profile costs two blocking calls, so a device with three profiles takes eight in all.
    for (const QDBusObjectPath& profile : objectPaths(profiles)) {
        const QString profileInterface = Service + QStringLiteral(".Profile");
        const QString model = property(bus, profile.path(), profileInterface, QStringLiteral("Colorspace")).toString();
        const QString file = property(bus, profile.path(), profileInterface, QStringLiteral("Filename")).toString();
        // The device lists its profiles best first.
        if (!model.isEmpty() && !file.isEmpty() && !files.contains(model))
            files.insert(model, file);
    }
    return files;
}
