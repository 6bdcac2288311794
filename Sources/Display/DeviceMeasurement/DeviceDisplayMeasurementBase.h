#pragma once

#include "DeviceDisplayMeasurementForm.h"
#include "IDeviceControllerListener.h"
#include "MeasuredColorValue.h"

#include <QMetaObject>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class DeviceStatusControlBase;
class QDialog;
class DisplayPatchMeasureDelegate;

// A panel that measures one colour with the default display instrument and
// hands it back: ambient light, a patch on a second display, paper in a
// light booth, or (as the measurement step's instrument panel) nothing but
// the instrument's state. Each instrument family derives from it and drives
// the pages from its controller's notifications; the panel listens to the
// controller only while it is attached and the application is active.
class DeviceDisplayMeasurementBase : public QWidget, public QuorvaneDevice::IDeviceControllerListener
{
    Q_OBJECT
public:
    enum eMeasureMode { Ambient = 0, SecondDisplay = 1, PaperInBooth = 2 };

    DeviceDisplayMeasurementBase(bool basicMode, bool isWhite, DeviceStatusControlBase* statusWidget,
                                 const std::string& deviceIdentifier);
    ~DeviceDisplayMeasurementBase() override;

    // The panel for the instrument type (11 the colorimeter, else the
    // hand-held), owned by the caller; null for an unknown mode.
    static DeviceDisplayMeasurementBase* create(DisplayPatchMeasureDelegate* delegate, int deviceType,
                                                eMeasureMode mode);

    // Takes the delegate's patch-button and instruction texts.
    void setMeasureDelegate(DisplayPatchMeasureDelegate* delegate);
    DisplayPatchMeasureDelegate* measureDelegate() const { return delegate; }
    void setCancelConnectionVisible(bool visible);

    // The instrument's status panel; the creator places it in its own layout.
    DeviceStatusControlBase* statusControl() const { return statusWidget; }
    const VexaDisplayMeasurementBaseForm& form() const { return ui; }
    const Quvx::MeasuredColorValue& lastMeasuredValue() const { return lastMeasurement; }
    bool isMeasurementValid() const { return measurementValid; }
    bool isConnected() const { return connected; }
    bool isBasicMode() const { return basicMode; }
    bool isWhiteMeasurement() const { return isWhite; }
    QString lastSavedFilePath() const { return lastSavedFile; }
    const std::string& deviceName() const { return deviceIdentifier; }

    virtual void resetMeasurement();
    virtual void attachToDevice();
    virtual void detachFromDevice();
    virtual void resetDeviceCalibration();
    virtual void calibrateDevice();
    virtual void restartDeviceSteps();
    virtual void setProjectorMode(bool projectorMode);
    virtual bool isAmbientModeAvailable() = 0;
    // Where saved single measurements go, ending with a separator.
    virtual QString ambientMeasurementsFolder() = 0;
    virtual void onDeviceReady(QuorvaneDevice::DeviceController* controller);
    virtual void updatePictures();

signals:
    void sgSavedMeasurements(QString filename, bool isWhite);
    void sgMeasurementKept(const Quvx::MeasuredColorValue& lastMeasurement, bool isWhite);
    void sgCancelled(bool isWhite);
    void sgDeviceCalibrationChanged(bool isCalibrated);
    void sgDeviceOnline(bool online);
    void sgDeviceModeChanged(QString deviceMode);
    void sgAmbientModeAvailable(bool ambientAvailable);

protected slots:
    virtual void onTakeMeasurement();
    virtual void onKeepMeasurementClicked();
    virtual void onSave();
    virtual void onCancel();
    virtual void onWhitePatch();
    virtual void onWhitePatchFinished(int result);
    virtual void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The instrument went away: connection page, offline signals.
    void onDeviceOffline();
    QuorvaneDevice::DeviceController* controller() const;
    // Scales the picture to the container (at least 350 x 200), sets it on
    // the label and repaints the reflection; returns the scaled picture.
    // The patch window of the second-display panels: 500 x 500 in the
    // delegate's colour (white without one); closing it ends the patch.
    QDialog* createPatchWindow();
    static QPixmap showScaledPicture(const QPixmap& picture, QLabel* label, ReflectionContainerWidget* container);
    // After a measurement is kept, saved or cancelled the status panel stays
    // where its page put it: it goes on showing the instrument's state until
    // the panel attaches again or is destroyed.
    void followOnStatusPanel();
    void stopFollowingOnStatusPanel();

    bool basicMode;
    bool isWhite;
    bool measurementValid = false;
    bool connected = false;
    std::string deviceIdentifier;
    Quvx::MeasuredColorValue lastMeasurement;
    VexaDisplayMeasurementBaseForm ui;
    DeviceStatusControlBase* statusWidget;
    class StatusFollower;
    std::unique_ptr<StatusFollower> statusFollower;
    DisplayPatchMeasureDelegate* delegate = nullptr;
    bool focusHooked = false;
    QString lastSavedFile;

private:
    void connectButtons(bool on);
    QMetaObject::Connection m_focusConnection;
    bool m_detachedWhileInactive = false;
};
