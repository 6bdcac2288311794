#pragma once

#include <QString>
#include <QWidget>

#include <string>

class DeviceDisplayMeasurementBase;
class DeviceSettings;

// Base of the display step pages that show the default display instrument:
// it makes the instrument's panel (hand-held or colorimeter), places it and
// its status widget in the two containers the page names, replaces it when
// the user picks another default display device and keeps the hand-held's
// accelerated mode in line with the user's choice.
class BaseDisplayMeasurementView : public QWidget
{
    Q_OBJECT
public:
    BaseDisplayMeasurementView();
    ~BaseDisplayMeasurementView() override;

    // Stores the containers and makes the panel.
    void setPanelContainers(QWidget* statusContainer, QWidget* panelContainer, bool showCancelConnection);
    void createPanel();
    // Restarts the default instrument's steps.
    void restartDefaultDevice();
    // Whether the default instrument is connected; when it is not, the user
    // is told why nothing can be measured and how to go on.
    bool defaultDeviceReadyToStart();

    DeviceDisplayMeasurementBase* instrumentPanel() const { return panel; }
    bool isActive() const { return active; }

    virtual void activate();
    virtual void deactivate();
    virtual void connectDeviceSignals();
    virtual void disconnectDeviceSignals();
    virtual void setAcceleratedMode(const std::string& mode, bool on);
    virtual QWidget* calibrateButton() = 0;

public slots:
    virtual void onDeviceModeChanged(QString deviceMode);

private slots:
    void onDefaultDisplayDeviceChanged();

protected:
    DeviceSettings* deviceSettings;
    DeviceDisplayMeasurementBase* panel = nullptr;
    QWidget* statusContainer = nullptr;
    QWidget* panelContainer = nullptr;
    bool showCancelConnection = true;
    bool active = false;
};
