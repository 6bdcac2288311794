/*
 * Gives the driver-side value types their shared behaviour: lookups and updates on ordered text
 * pairs, the comparison of two device states, and the settings rule that picks the simulator for a
 * layer. Commands and colours both go through findText and setText, so their keys match exactly,
 * case included, and setting a key again never adds a second pair.
 */
#include "BackendRegistry_p.h"
#include "FrameworkSettings_p.h"

namespace quvdev {

// An empty result can mean a missing key or an empty value; found, which may be null, tells the
// two apart.
static QString findText(const TextPairs& pairs, const QString& key, bool* found)
{
    for (const auto& pair : pairs) {
        if (pair.first == key) {
            if (found)
                *found = true;
            return pair.second;
        }
    }
    if (found)
        *found = false;
    return QString();
}

// A known key keeps its position and a new one goes to the end: setting a=1, b=2, a=3 leaves a=3,
// b=2.
static void setText(TextPairs& pairs, const QString& key, const QString& value)
{
    for (auto& pair : pairs) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    pairs.append({key, value});
}

QString DriverCommand::argument(const QString& key) const
{
    return findText(arguments, key, nullptr);
}

bool DriverCommand::hasArgument(const QString& key) const
{
    bool found = false;
    findText(arguments, key, &found);
    return found;
}

void DriverCommand::setArgument(const QString& key, const QString& value)
{
    setText(arguments, key, value);
}

QString DriverColor::attribute(const QString& key) const
{
    return findText(attributes, key, nullptr);
}

void DriverColor::setAttribute(const QString& key, const QString& value)
{
    setText(attributes, key, value);
}

// Each differing field sets its own flag, so equal states give 0. If only mode and connected
// differ, the result is QuvDeviceChangeMode | QuvDeviceChangeConnected.
QuvDeviceChangeFlags DeviceState::changesFrom(const DeviceState& previous) const
{
    QuvDeviceChangeFlags changes = 0;
    if (calibrationStatus != previous.calibrationStatus)
        changes |= QuvDeviceChangeCalibrationStatus;
    if (enabled != previous.enabled)
        changes |= QuvDeviceChangeEnabled;
    if (mode != previous.mode)
        changes |= QuvDeviceChangeMode;
    if (modes != previous.modes)
        changes |= QuvDeviceChangeModes;
    if (connected != previous.connected)
        changes |= QuvDeviceChangeConnected;
    if (available != previous.available)
        changes |= QuvDeviceChangeAvailable;
    if (softwareMeasureAvailable != previous.softwareMeasureAvailable)
        changes |= QuvDeviceChangeSoftwareMeasureAvailable;
    if (attributes != previous.attributes)
        changes |= QuvDeviceChangeAttributes;
    return changes;
}

DeviceDriver::~DeviceDriver() = default;
DriverHost::~DriverHost() = default;
DriverBackend::~DriverBackend() = default;

void registerDriverBackend(const QString& name, DriverBackendFactory factory)
{
    BackendRegistry::add(name, std::move(factory));
}

QJsonObject readFrameworkSettings()
{
    return FrameworkSettings::load();
}

bool layerUsesSimulator(const QJsonObject& settings, const QString& key)
{
    // The layer's own key wins. When it is missing, empty or not a string, the shared "backend"
    // key decides, and without that the simulator is used, so an empty settings object gives true.
    const QString layer = settings.value(key).toString();
    if (!layer.isEmpty())
        return layer == QLatin1String("simulator");
    return settings.value(QStringLiteral("backend")).toString(QStringLiteral("simulator")) == QLatin1String("simulator");
}

}
