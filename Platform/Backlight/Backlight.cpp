/*
 * Finds a panel's backlight device and reads or sets its brightness. The files below the sysfs
 * root are opened anew on each call, so no device value is cached; the only state kept is the root
 * that a caller may override. Setting a level reads the maximum first, scales the fraction to a
 * raw value, then tries logind and, failing that, the brightness file.
 */
#include "Backlight.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace BacklightLayer {

QString& root()
{
    static QString folder;
    return folder;
}

const char* const DefaultRoot = "/sys/class/backlight";
// The call to logind blocks, so this bounds how long setLevel() waits before it turns to the file.
const int LogindTimeoutMs = 5000;

// A device name is one folder name: nothing that leaves the backlight folder.
bool isDeviceName(const QString& device)
{
    return !device.isEmpty() && !device.contains(QLatin1Char('/')) && device != QLatin1String(".")
        && device != QLatin1String("..");
}

QString attributePath(const QString& device, const char* attribute)
{
    return Backlight::sysfsRoot() + QLatin1Char('/') + device + QLatin1Char('/') + QLatin1String(attribute);
}

int readNumber(const QString& device, const char* attribute)
{
    if (!isDeviceName(device))
        return -1;
    QFile file(attributePath(device, attribute));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int value = file.readAll().trimmed().toInt(&ok);
    // Since -1 means unreadable, a negative number in the file is reported like a missing one.
    return ok && value >= 0 ? value : -1;
}

QString readText(const QString& device, const char* attribute)
{
    QFile file(attributePath(device, attribute));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

// "eDP-1", "eDP1" and the sysfs connector "card0-eDP-1" compare alike.
QString connectorKey(QString name)
{
    // The prefix goes first because its pattern needs the hyphen: "card0-eDP-1" becomes "eDP-1",
    // then "eDP1", then "edp1".
    name.remove(QRegularExpression(QStringLiteral("^card\\d+-")));
    name.remove(QLatin1Char('-'));
    return name.toLower();
}

bool isBuiltInConnector(const QString& connector)
{
    // The anchor matters: "eDP-1" matches, "DP-1" does not.
    static const QRegularExpression builtIn(QStringLiteral("^(edp|lvds|dsi)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return builtIn.match(connector).hasMatch();
}

bool setThroughLogind(const QString& device, int value)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"));
    // SetBrightness takes an unsigned 32-bit value; a plain int would be sent with another D-Bus
    // type and not match the method's signature.
    call << QStringLiteral("backlight") << device << quint32(value);
    return bus.call(call, QDBus::Block, LogindTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

// A device attribute is written in place; it cannot be replaced by a new file.
bool setThroughSysfs(const QString& device, int value)
{
    QFile file(attributePath(device, "brightness"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QByteArray::number(value);
    // QFile buffers the write, so a value that the driver refuses may only show as an error at
    // flush().
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

}

void Backlight::setSysfsRoot(const QString& root)
{
    BacklightLayer::root() = root;
}

QString Backlight::sysfsRoot()
{
    const QString& root = BacklightLayer::root();
    return root.isEmpty() ? QString::fromLatin1(BacklightLayer::DefaultRoot) : root;
}

QString Backlight::deviceFor(const QString& connector)
{
    const QDir folder(sysfsRoot());
    const QStringList devices = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    if (BacklightLayer::isBuiltInConnector(connector)) {
        const QString key = BacklightLayer::connectorKey(connector);
        for (const QString& device : devices) {
            // Entries of the class folder are links. Resolved, a device that lies under a
            // connector has that connector's folder as its parent, for example "card0-eDP-1",
            // whose key equals that of "eDP-1".
            const QString target = QFileInfo(folder.filePath(device)).canonicalFilePath();
            if (!target.isEmpty() && BacklightLayer::connectorKey(QFileInfo(target).dir().dirName()) == key)
                return device;
        }
    }
    // Types form the outer loop, so a firmware device late in the list still beats a raw one at
    // its start. A built-in connector without a match above ends up here too.
    for (const char* type : {"firmware", "platform", "raw"})
        for (const QString& device : devices)
            if (BacklightLayer::readText(device, "type") == QLatin1String(type))
                return device;
    return QString();
}

int Backlight::maxBrightness(const QString& device)
{
    return BacklightLayer::readNumber(device, "max_brightness");
}

int Backlight::brightness(const QString& device)
{
    return BacklightLayer::readNumber(device, "brightness");
}

double Backlight::level(const QString& device)
{
    const int maximum = maxBrightness(device);
    const int current = brightness(device);
    if (maximum <= 0 || current < 0)
        return -1.0;
    return double(current) / maximum;
}

Backlight::Result Backlight::setLevel(const QString& device, double fraction)
{
    const int maximum = maxBrightness(device);
    // A device name that is not a plain folder name also yields -1, so it stops here, before a
    // path to write to is built from it.
    if (maximum <= 0)
        return NoDevice;
    // std::clamp would let a NaN through to lround(), which has no meaningful result for it.
    // Infinities are refused here as well, not clamped.
    if (!std::isfinite(fraction))
        return WriteFailed;
    // With a maximum of 255, 0.5 gives 127.5 and is rounded to 128, while 1.7 is clamped and gives
    // 255.
    const int value = int(std::lround(std::clamp(fraction, 0.0, 1.0) * maximum));
    if (BacklightLayer::setThroughLogind(device, value) || BacklightLayer::setThroughSysfs(device, value))
        return Ok;
    return WriteFailed;
}
