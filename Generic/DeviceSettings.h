#pragma once

#include <QObject>
#include <QString>

#include <string>

class WorkflowSettings;

// The measuring instrument that the display workflows use by default, kept
// by name under "DefaultDisplayDeviceName" in the workflow settings file.
// Device types: 0 the hand-held spectrophotometer, 11 the colorimeter,
// -1 not determined.
class DeviceSettings : public QObject
{
    Q_OBJECT
public:
    static const QString vexaName;
    static const QString vexaCombinedName;
    static const QString lumoName;

    // The single object, made on first use; never deleted.
    static DeviceSettings* instance();
    explicit DeviceSettings(WorkflowSettings* settings);

    // The user chose a device by name.
    void setDefaultDisplayDevice(const QString& name);
    // An instrument of that model identifier connected.
    void onDisplayDeviceConnected(const QString& model);

    QString defaultDisplayDeviceName();
    int defaultDisplayDeviceType();
    // The model identifier of the default device; empty when not determined.
    std::string defaultDisplayDeviceModel();
    bool hasDefaultDisplayDevice();
    void updateDeviceType(const QString& name);

    // The framework's model identifiers of the two instruments.
    static std::string vexaModel();
    static std::string lumo3Model();

signals:
    void sgDefaultDisplayDeviceChanged();

private:
    void storeAndAnnounce(const QString& name);

    WorkflowSettings* m_workflowSettings;
    int m_deviceType = -1;
};
