#pragma once

#include "DeviceDisplayMeasurementBase.h"

#include <QPixmap>

class QDialog;

namespace QuorvaneDevice {
class Lumo3DeviceController;
}

// The colorimeter's single-measurement panels. The colorimeter needs no
// calibration, only its ambient diffuser in the right place: over the lens
// for room light, away for everything else. The panel shows how to turn
// it, flashes the LED while it is wrong and pulses it while it is right.
class Lumo3DisplayMeasurementBase : public DeviceDisplayMeasurementBase
{
    Q_OBJECT
public:
    Lumo3DisplayMeasurementBase(bool basicMode, bool isWhite);

    void setProjectorMode(bool projectorMode) override;
    bool isAmbientModeAvailable() override { return true; }
    QString ambientMeasurementsFolder() override;
    void updatePictures() override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}

    bool isProjectorMode() const { return projectorMode; }
    QLabel* picture() const { return pictureLabel; }

protected slots:
    void onCancel() override;

protected:
    virtual void showMeasurePage();
    virtual std::string requiredMeasurementMode() = 0;
    virtual QLabel* modeInstructionLabel() = 0;
    // The container that holds the picture label.
    virtual ReflectionContainerWidget* pictureContainer() = 0;
    // Puts the picture label into the container of the variant's page.
    void placePicture(const QString& devicePicturePath);
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Pictures refreshed, then one turn of the instrument events.
    void refreshPicturesAndEvents();

    QPixmap devicePicture;
    QPixmap rotateToAmbientPicture;
    QPixmap rotateToRearPicture;
    QPixmap rotateToProjectorPicture;
    QPixmap currentPicture;
    QLabel* pictureLabel;
    bool projectorMode = false;
};

// The colorimeter on paper in a light booth.
class Lumo3PaperInBooth : public Lumo3DisplayMeasurementBase
{
    Q_OBJECT
public:
    Lumo3PaperInBooth(bool basicMode, bool isWhite);
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;

protected:
    void showMeasurePage() override;
    std::string requiredMeasurementMode() override;
    QLabel* modeInstructionLabel() override;
    ReflectionContainerWidget* pictureContainer() override;
};

// The colorimeter on a white or black patch window dragged to a second display.
class Lumo3SecondDisplay : public Lumo3DisplayMeasurementBase
{
    Q_OBJECT
public:
    Lumo3SecondDisplay(bool basicMode, bool isWhite);
    ~Lumo3SecondDisplay() override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    QDialog* patchDialog() const { return patchWindow; }

protected slots:
    void onWhitePatch() override;
    void onWhitePatchFinished(int result) override;
    void onTakeMeasurement() override;

protected:
    void showMeasurePage() override;
    std::string requiredMeasurementMode() override;
    QLabel* modeInstructionLabel() override;
    ReflectionContainerWidget* pictureContainer() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QDialog* patchWindow = nullptr;
};

// The colorimeter's state on the measurement step: it never measures itself.
class Lumo3DisplayMeasurement : public Lumo3DisplayMeasurementBase
{
    Q_OBJECT
public:
    Lumo3DisplayMeasurement(bool basicMode, bool isWhite);
    void setProjectorMode(bool projectorMode) override;
    void onDeviceReady(QuorvaneDevice::DeviceController* controller) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void measurementsReceived(QuorvaneDevice::DeviceController*, const std::vector<QuorvaneDevice::Measurement>&) override
    {
    }

protected:
    void showMeasurePage() override;
    std::string requiredMeasurementMode() override;
    QLabel* modeInstructionLabel() override;
    ReflectionContainerWidget* pictureContainer() override;
    void showEvent(QShowEvent* event) override;
};
