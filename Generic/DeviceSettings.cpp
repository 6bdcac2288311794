/*
 * Keeps the default display instrument as a name in the workflow settings and derives the rest
 * from it: the name gives the type held in m_deviceType, and the type gives the model identifier.
 * A new name comes from the user's choice or from the model of a connected instrument, and both
 * ways update the type first and then store and announce the name.
 */
#include "DeviceSettings.h"

#include "Logger.h"
#include "WorkflowSettings.h"

#include <QuorvaneDevice/QuorvaneDevice.h>

const QString DeviceSettings::vexaName = QStringLiteral("Vexa");
const QString DeviceSettings::vexaCombinedName = QStringLiteral("Vexa  |  Vexa 2");
const QString DeviceSettings::lumoName = QStringLiteral("Lumo");

namespace {
constexpr int handheldType = 0;
constexpr int colorimeterType = 11;
}

DeviceSettings* DeviceSettings::instance()
{
    static DeviceSettings* settings = new DeviceSettings(WorkflowSettings::instance());
    return settings;
}

DeviceSettings::DeviceSettings(WorkflowSettings* settings)
    : m_workflowSettings(settings)
{
}

std::string DeviceSettings::vexaModel()
{
    // Constructing a std::string from a null pointer is undefined, so a null text becomes an empty
    // string.
    const char* text = QuvStringGetCString(kQuvDeviceIdentifierVexa);
    return text ? std::string(text) : std::string();
}

std::string DeviceSettings::lumo3Model()
{
    return "Lumo3";
}

void DeviceSettings::setDefaultDisplayDevice(const QString& name)
{
    // The type is updated before the signal goes out, so a directly connected slot that asks for
    // it already gets the new one.
    updateDeviceType(name);
    storeAndAnnounce(name);
}

void DeviceSettings::onDisplayDeviceConnected(const QString& model)
{
    const std::string identifier = model.toStdString();
    QString name;
    if (identifier == vexaModel())
        name = vexaCombinedName;
    else if (identifier == lumo3Model())
        name = lumoName;
    else
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unsupported display device."));
    updateDeviceType(name);
    storeAndAnnounce(name);
}

void DeviceSettings::storeAndAnnounce(const QString& name)
{
    m_workflowSettings->setDefaultDisplayDeviceName(name);
    emit sgDefaultDisplayDeviceChanged();
}

QString DeviceSettings::defaultDisplayDeviceName()
{
    const QString name = m_workflowSettings->defaultDisplayDeviceName(lumoName);
    // An empty stored name counts as the colorimeter, and the plain "Vexa" is shown under the
    // combined name.
    if (name.isEmpty())
        return lumoName;
    if (name == vexaName)
        return vexaCombinedName;
    return name;
}

int DeviceSettings::defaultDisplayDeviceType()
{
    // The stored name is read only while the type is undetermined. If it is not recognised, the
    // type stays -1 and the next call tries, and logs, again.
    if (m_deviceType == -1)
        updateDeviceType(defaultDisplayDeviceName());
    return m_deviceType;
}

std::string DeviceSettings::defaultDisplayDeviceModel()
{
    switch (defaultDisplayDeviceType()) {
    case colorimeterType:
        return lumo3Model();
    case handheldType:
        return vexaModel();
    default:
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unsupported display device."));
        return std::string();
    }
}

bool DeviceSettings::hasDefaultDisplayDevice()
{
    return m_workflowSettings->hasDefaultDisplayDeviceName();
}

void DeviceSettings::updateDeviceType(const QString& name)
{
    // Any name containing "Vexa" is the hand-held, for example "Vexa 2", while "Lumo" has to match
    // as a whole. An unknown name leaves the type as it was.
    if (name == vexaCombinedName || name.contains(vexaName))
        m_deviceType = handheldType;
    else if (name == lumoName)
        m_deviceType = colorimeterType;
    else
        Logger::displayError(LOG_LOCATION, QStringLiteral("Unsupported device type: %1").arg(name));
}
