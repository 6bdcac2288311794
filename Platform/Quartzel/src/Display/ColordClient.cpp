/*
 * Sets, removes and looks up a display's default colour profile through blocking D-Bus calls to
 * colord. The public methods first resolve the output name to a device object path with
 * findDevice, then send further requests to that object. All requests go out through call, and the
 * replies are reduced to an Outcome, an object path or a property value. Only the connection and
 * the timeout are kept between calls, so device and profile paths are looked up afresh each time.
 */
#include "ColordClient.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace QuartzelDisplay {

namespace {

const QString Service = QStringLiteral("org.freedesktop.ColorManager");
const QString ManagerPath = QStringLiteral("/org/freedesktop/ColorManager");
const QString ManagerInterface = QStringLiteral("org.freedesktop.ColorManager");
const QString DeviceInterface = QStringLiteral("org.freedesktop.ColorManager.Device");
const QString ProfileInterface = QStringLiteral("org.freedesktop.ColorManager.Profile");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString AlreadyExists = QStringLiteral("org.freedesktop.ColorManager.AlreadyExists");
const QString NotFound = QStringLiteral("org.freedesktop.ColorManager.NotFound");

// Separates errors that mean nobody can answer (no owner, no bus, activation failed) from errors
// colord itself returns. The Disconnected name also covers the error that call builds when there
// is no connection.
bool isAbsentServiceError(const QString& name)
{
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")
        || name == QLatin1String("org.freedesktop.DBus.Error.NoServer")
        || name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound")
        || name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ExecFailed");
}

}

ColordClient::ColordClient(const QDBusConnection& bus, int timeoutMs)
    : m_bus(bus)
    , m_timeoutMs(timeoutMs)
{
    // QtDBus can marshal this map type only once it is registered, and CreateProfile sends one.
    // The local static makes the registration run once, however many clients are constructed.
    static const int propertiesType = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(propertiesType)
}

QDBusMessage ColordClient::call(const QString& path, const QString& interface, const QString& method,
                                const QVariantList& arguments)
{
    if (!m_bus.isConnected())
        return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"), QString());
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    // Blocks the calling thread without running an event loop. The timeout applies to each call:
    // makeDefaultProfile can make six, so at 3000 ms each it may take close to 18 seconds.
    return m_bus.call(message, QDBus::Block, m_timeoutMs);
}

QDBusMessage ColordClient::callManager(const QString& method, const QVariantList& arguments)
{
    return call(ManagerPath, ManagerInterface, method, arguments);
}

// Properties.Get wraps its result in a D-Bus variant, hence the QDBusVariant step. On an error or
// an empty reply `ok` becomes false and the result is an invalid QVariant; `ok` must not be null.
QVariant ColordClient::property(const QString& path, const QString& interface, const QString& name, bool* ok)
{
    const QDBusMessage reply = call(path, PropertiesInterface, QStringLiteral("Get"), {interface, name});
    *ok = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
    return *ok ? reply.arguments().first().value<QDBusVariant>().variant() : QVariant();
}

ColordClient::Outcome ColordClient::outcomeOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Outcome::Done;
    if (isAbsentServiceError(reply.errorName()))
        return Outcome::NotRunning;
    // NotFound is read as an unknown device, which fits only replies to a device lookup. The
    // profile calls therefore test the reply type themselves.
    return reply.errorName() == NotFound ? Outcome::UnknownDevice : Outcome::Failed;
}

// An empty string stands for every failure: an error reply, no arguments, or a first argument that
// is not an object path.
QString ColordClient::objectPathOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().first().value<QDBusObjectPath>().path();
}

ColordClient::Outcome ColordClient::findDevice(const QString& outputName, QString& devicePath)
{
    const QDBusMessage reply = callManager(QStringLiteral("FindDeviceByProperty"), {QStringLiteral("XRANDR_name"), outputName});
    devicePath = objectPathOf(reply);
    const Outcome outcome = outcomeOf(reply);
    // A successful reply without a usable path counts as Failed, so callers that see Done can rely
    // on a non-empty device path.
    return outcome == Outcome::Done && devicePath.isEmpty() ? Outcome::Failed : outcome;
}

ColordClient::Outcome ColordClient::findOrCreateProfile(const QString& profilePath, const QByteArray& identity,
                                                        QString& profileObject)
{
    // An empty result, whatever the reason, leads on to creating the profile.
    profileObject = objectPathOf(callManager(QStringLiteral("FindProfileByFilename"), {profilePath}));
    if (!profileObject.isEmpty())
        return Outcome::Done;
    // The 16 identity bytes become 32 hex digits, so the id has 36 characters with its prefix. The
    // same profile yields the same id wherever its file lies.
    const QString profileId = QStringLiteral("icc-") + QString::fromLatin1(identity.toHex());
    QMap<QString, QString> properties;
    properties.insert(QStringLiteral("Filename"), profilePath);
    // "normal": colord keeps the profile until it exits. A "temp" profile goes
    // (and with it the display's default) when our bus connection closes.
    const QDBusMessage created = callManager(QStringLiteral("CreateProfile"),
                                             {profileId, QStringLiteral("normal"), QVariant::fromValue(properties)});
    profileObject = objectPathOf(created);
    // The id can be registered although the file name was not found, for example when the same
    // profile was added from another path. The existing object is then used.
    if (profileObject.isEmpty() && created.errorName() == AlreadyExists)
        profileObject = objectPathOf(callManager(QStringLiteral("FindProfileById"), {profileId}));
    return profileObject.isEmpty() ? Outcome::Failed : Outcome::Done;
}

ColordClient::Outcome ColordClient::makeDefaultProfile(const QString& outputName, const QString& profilePath,
                                                       const QByteArray& profileIdentity)
{
    QString device;
    const Outcome found = findDevice(outputName, device);
    if (found != Outcome::Done)
        return found;
    QString profile;
    if (findOrCreateProfile(profilePath, profileIdentity, profile) != Outcome::Done)
        return Outcome::Failed;
    // The profile has to be attached to the device before it can be made its default.
    const QDBusMessage added = call(device, DeviceInterface, QStringLiteral("AddProfile"),
                                    {QStringLiteral("hard"), QVariant::fromValue(QDBusObjectPath(profile))});
    // AlreadyExists means the profile is attached from before; it may still not be the default, so
    // the work goes on.
    if (added.type() != QDBusMessage::ReplyMessage && added.errorName() != AlreadyExists)
        return Outcome::Failed;
    const QDBusMessage made = call(device, DeviceInterface, QStringLiteral("MakeProfileDefault"),
                                   {QVariant::fromValue(QDBusObjectPath(profile))});
    return made.type() == QDBusMessage::ReplyMessage ? Outcome::Done : Outcome::Failed;
}

// The device's profiles, its default first.
QList<QDBusObjectPath> ColordClient::deviceProfiles(const QString& device, bool* ok)
{
    const QVariant profiles = property(device, DeviceInterface, QStringLiteral("Profiles"), ok);
    QList<QDBusObjectPath> paths;
    // A container inside a variant can arrive still undecoded as a QDBusArgument, which has to be
    // streamed out, or already as a list. After a failed read the variant is invalid and the list
    // stays empty.
    if (profiles.userType() == qMetaTypeId<QDBusArgument>())
        profiles.value<QDBusArgument>() >> paths;
    else
        paths = profiles.value<QList<QDBusObjectPath>>();
    return paths;
}

ColordClient::Outcome ColordClient::removeDefaultProfile(const QString& outputName)
{
    QString device;
    const Outcome found = findDevice(outputName, device);
    if (found != Outcome::Done)
        return found;
    bool ok = false;
    const QList<QDBusObjectPath> paths = deviceProfiles(device, &ok);
    // Tested before the empty list, because a failed read also gives no paths and must not pass
    // for a display without a profile.
    if (!ok)
        return Outcome::Failed;
    if (paths.isEmpty())
        return Outcome::Done;
    // Detaches only the first entry, the default. Other profiles stay attached, and no call here
    // deletes the profile from colord.
    const QDBusMessage removed = call(device, DeviceInterface, QStringLiteral("RemoveProfile"),
                                      {QVariant::fromValue(paths.first())});
    return removed.type() == QDBusMessage::ReplyMessage ? Outcome::Done : Outcome::Failed;
}

QString ColordClient::defaultProfilePath(const QString& outputName, Outcome* outcome)
{
    QString device;
    Outcome result = findDevice(outputName, device);
    QString path;
    if (result == Outcome::Done) {
        bool ok = false;
        const QList<QDBusObjectPath> paths = deviceProfiles(device, &ok);
        // `ok` carries the result of the last read. If reading the list failed, the list is empty
        // and `ok` stays false, giving Failed; if the display has no profiles, it stays true,
        // giving Done with an empty path.
        if (!paths.isEmpty())
            path = property(paths.first().path(), ProfileInterface, QStringLiteral("Filename"), &ok).toString();
        result = ok ? Outcome::Done : Outcome::Failed;
    }
    if (outcome)
        *outcome = result;
    return path;
}

}
