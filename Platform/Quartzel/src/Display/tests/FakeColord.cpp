/*
 * Runs a private bus and answers colour-manager calls on it from in-memory lists. The bus must be
 * up before start() is given its address. Incoming messages are handled in the object's own thread
 * and routed by object path to the manager, a device or a profile, while the test thread fills and
 * reads the same lists through the public methods. One non-recursive mutex guards them: entry
 * points take it, and the private helpers they call rely on it being held and must not lock again.
 */
#include "FakeColord.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMutexLocker>

namespace {

const QString Root = QStringLiteral("/org/freedesktop/ColorManager");
const QString NotFound = QStringLiteral("org.freedesktop.ColorManager.NotFound");

QString devicePath(int i) { return Root + QStringLiteral("/devices/d%1").arg(i); }
QString profilePath(int i) { return Root + QStringLiteral("/profiles/p%1").arg(i); }

// Reads the number after the prefix: ".../devices/d3" gives 3. Another prefix or a non-numeric
// rest gives -1.
int indexIn(const QString& path, const QString& prefix)
{
    bool ok = false;
    const int i = path.startsWith(prefix) ? path.mid(prefix.size()).toInt(&ok) : -1;
    return ok ? i : -1;
}

QDBusMessage objectReply(const QDBusMessage& call, const QString& path)
{
    return call.createReply(QVariant::fromValue(QDBusObjectPath(path)));
}

}

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(5000))
        return;
    // The daemon prints its address once it listens. Waiting ends with the first non-empty output,
    // or leaves the address empty if 5 seconds pass without output or the process ends.
    while (m_address.isEmpty() && m_daemon.waitForReadyRead(5000))
        m_address = QString::fromLatin1(m_daemon.readAllStandardOutput()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

FakeColord::FakeColord()
    : m_bus(QString())
{
    // Qt can only marshal these container types over D-Bus after they are registered.
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    qDBusRegisterMetaType<QMap<QString, QString>>();
    // Slots and queued calls of this object run in m_thread from here on.
    moveToThread(&m_thread);
    m_thread.start();
}

FakeColord::~FakeColord()
{
    // The object leaves the bus before its thread stops, so no new messages are routed to it.
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(Root, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    // The thread must have finished before the members are destroyed, as a QThread may not be
    // destroyed while it runs.
    m_thread.quit();
    m_thread.wait();
}

bool FakeColord::start(const QString& address)
{
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("fake-colord"));
    // Written by the lambda through a reference, which is valid because the blocking call waits
    // for it. For the same reason start() must not run in the object's own thread, where it would
    // deadlock.
    bool registered = false;
    // Registration gives the object helpers that must live in its thread.
    QMetaObject::invokeMethod(this, [&] { registered = m_bus.registerVirtualObject(Root, this, QDBusConnection::SubPath); },
                              Qt::BlockingQueuedConnection);
    // The service name is claimed last, so a client that sees the name finds the object tree
    // already registered.
    return m_bus.isConnected() && registered && m_bus.registerService(QStringLiteral("org.freedesktop.ColorManager"));
}

void FakeColord::addDevice(const QString& xrandrName)
{
    QMutexLocker lock(&m_mutex);
    m_devices.append({xrandrName, {}});
}

void FakeColord::addProfileToDevice(const QString& xrandrName, const QString& fileName)
{
    QMutexLocker lock(&m_mutex);
    // Without an owner the profile outlives its callers. Its id comes from the number of profiles
    // so far, so the first is "known-0".
    const QString path = createProfile(QStringLiteral("known-%1").arg(m_profileIds.size()), fileName);
    for (Device& device : m_devices) {
        if (device.name == xrandrName)
            device.profiles.prepend(path);
    }
}

QStringList FakeColord::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QString FakeColord::defaultProfileOf(const QString& xrandrName) const
{
    QMutexLocker lock(&m_mutex);
    for (const Device& device : m_devices) {
        // The first path is the default; its number indexes the file list. A device without
        // profiles gives an empty answer.
        if (device.name == xrandrName && !device.profiles.isEmpty())
            return m_profileFiles.value(indexIn(device.profiles.first(), profilePath(0).chopped(1)));
    }
    return QString();
}

QStringList FakeColord::departedCallers() const
{
    QMutexLocker lock(&m_mutex);
    return m_departedCallers;
}

// The four lists run in parallel and the index is the number in the object path. Entries are
// marked gone rather than removed, because removal would make existing paths point at other
// profiles.
QString FakeColord::createProfile(const QString& id, const QString& fileName, const QString& owner)
{
    m_profileIds.append(id);
    m_profileFiles.append(fileName);
    m_profileOwners.append(owner);
    m_profileGone.append(false);
    return profilePath(m_profileIds.size() - 1);
}

// Called with the lock held, from the object's thread.
void FakeColord::watchCaller(const QString& caller)
{
    // One watcher per caller is enough; a second would record its departure twice.
    if (caller.isEmpty() || m_watchedCallers.contains(caller))
        return;
    m_watchedCallers.append(caller);
    auto* watcher = new QDBusServiceWatcher(caller, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &FakeColord::callerLeft);
}

void FakeColord::callerLeft(const QString& caller)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_profileOwners.size(); ++i) {
        // Profiles that are not "temp" have an empty owner, which matches no caller because empty
        // names are not watched.
        if (m_profileOwners[i] != caller || m_profileGone[i])
            continue;
        m_profileGone[i] = true;
        for (Device& device : m_devices)
            device.profiles.removeAll(profilePath(i));
    }
    // Recorded after the cleanup under the same lock, so a test that sees the name here also finds
    // the caller's temporary profiles detached.
    m_departedCallers.append(caller);
}

QString FakeColord::introspect(const QString&) const
{
    return QString();
}

bool FakeColord::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    QMutexLocker lock(&m_mutex);
    QStringList arguments;
    for (const QVariant& a : message.arguments())
        arguments << (a.canConvert<QDBusObjectPath>() ? a.value<QDBusObjectPath>().path() : a.toString());
    // Logged before dispatch, so calls that end in an error are recorded too, as the method name
    // followed by its arguments separated by spaces.
    m_calls << message.member() + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    watchCaller(message.service());

    QDBusMessage reply;
    // Chopping the 0 from the path of item 0 leaves the common prefix, such as ".../devices/d".
    const int device = indexIn(message.path(), devicePath(0).chopped(1));
    const int profile = indexIn(message.path(), profilePath(0).chopped(1));
    // A profile that is gone gets the same error as a path that never existed.
    if (message.path() == Root)
        reply = managerCall(message);
    else if (device >= 0 && device < m_devices.size())
        reply = deviceCall(device, message);
    else if (profile >= 0 && profile < m_profileIds.size() && !m_profileGone[profile])
        reply = profileCall(profile, message);
    else
        reply = message.createErrorReply(NotFound, QStringLiteral("no such object"));
    return connection.send(reply);
}

QDBusMessage FakeColord::managerCall(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    const QString method = message.member();
    // A search without a match falls through to the NotFound reply at the end.
    if (method == QLatin1String("FindDeviceByProperty")) {
        for (int i = 0; i < m_devices.size(); ++i) {
            if (args.value(0).toString() == QLatin1String("XRANDR_name") && m_devices[i].name == args.value(1).toString())
                return objectReply(message, devicePath(i));
        }
    } else if (method == QLatin1String("FindProfileByFilename")) {
        const int i = liveProfile(m_profileFiles, args.value(0).toString());
        if (i >= 0)
            return objectReply(message, profilePath(i));
    } else if (method == QLatin1String("FindProfileById")) {
        const int i = liveProfile(m_profileIds, args.value(0).toString());
        if (i >= 0)
            return objectReply(message, profilePath(i));
    } else if (method == QLatin1String("CreateProfile")) {
        // Just live profiles block an id, so the id of a dropped profile can be used again.
        if (liveProfile(m_profileIds, args.value(0).toString()) >= 0)
            return message.createErrorReply(QStringLiteral("org.freedesktop.ColorManager.AlreadyExists"), QString());
        QMap<QString, QString> properties;
        // A string map arrives as an undecoded QDBusArgument and has to be streamed out before its
        // keys can be read.
        args.value(2).value<QDBusArgument>() >> properties;
        // The caller's unique bus name becomes the owner, by which callerLeft later finds the
        // profile.
        const QString owner = args.value(1).toString() == QLatin1String("temp") ? message.service() : QString();
        return objectReply(message,
                           createProfile(args.value(0).toString(), properties.value(QStringLiteral("Filename")), owner));
    }
    return message.createErrorReply(NotFound, method);
}

int FakeColord::liveProfile(const QStringList& values, const QString& value) const
{
    for (int i = 0; i < values.size(); ++i) {
        if (values[i] == value && !m_profileGone[i])
            return i;
    }
    return -1;
}

QDBusMessage FakeColord::deviceCall(int device, const QDBusMessage& message)
{
    QStringList& profiles = m_devices[device].profiles;
    // AddProfile carries the path as its second argument, MakeProfileDefault as its first. For
    // "Get" the result is unused.
    const QString target = message.arguments().value(message.member() == QLatin1String("AddProfile") ? 1 : 0)
                               .value<QDBusObjectPath>().path();
    if (message.member() == QLatin1String("AddProfile")) {
        if (profiles.contains(target))
            return message.createErrorReply(QStringLiteral("org.freedesktop.ColorManager.AlreadyExists"), QString());
        // Appending keeps the current default; the profile becomes the default only if the device
        // had none.
        profiles.append(target);
        return message.createReply();
    }
    if (message.member() == QLatin1String("MakeProfileDefault")) {
        // Making a default moves the path to the front, so it has to be attached already.
        if (!profiles.removeOne(target))
            return message.createErrorReply(NotFound, target);
        profiles.prepend(target);
        return message.createReply();
    }
    if (message.member() == QLatin1String("Get") && message.arguments().value(1).toString() == QLatin1String("Profiles")) {
        QList<QDBusObjectPath> paths;
        for (const QString& p : profiles)
            paths.append(QDBusObjectPath(p));
        // A property "Get" answers with a variant, so the list is wrapped in QDBusVariant. The
        // order is kept, default first.
        return message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(paths))));
    }
    return message.createErrorReply(NotFound, message.member());
}

QDBusMessage FakeColord::profileCall(int profile, const QDBusMessage& message)
{
    if (message.member() == QLatin1String("Get") && message.arguments().value(1).toString() == QLatin1String("Filename"))
        return message.createReply(QVariant::fromValue(QDBusVariant(m_profileFiles[profile])));
    return message.createErrorReply(NotFound, message.member());
}
