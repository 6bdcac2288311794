/*
 * Declares a family of panels that are both a measurement widget and a listener to the hand-held's
 * controller. The base class implements the listener callbacks and leaves three decisions to its
 * subclasses: the required device mode, the calibration page and, through updatePictures(), the
 * artwork. A subclass registers its picture containers in its constructor; later steps, show and
 * resize events then call back into its overrides. The last panel calibrates only and reports its
 * state by signals.
 */
#pragma once

#include "DeviceDisplayMeasurementBase.h"
#include "VexaDeviceControllerListener.h"

#include <QPixmap>

class QDialog;

namespace QuorvaneDevice {
class VexaDeviceController;
}

// The hand-held spectrophotometer's single-measurement panels. The panel
// brings the instrument into the mode it needs, has it calibrated on its
// tile (calibration page, Calibrate) and then lets the user measure.
class VexaDisplayMeasurementBase : public DeviceDisplayMeasurementBase,
                                   public QuorvaneDevice::VexaDeviceControllerListener
{
    Q_OBJECT
public:
    VexaDisplayMeasurementBase(bool basicMode, bool isWhite);

    void attachToDevice() override;
    void detachFromDevice() override;
    void resetDeviceCalibration() override;
    void calibrateDevice() override;
    void restartDeviceSteps() override;
    // The base version only stores the flag; a panel whose pictures depend on it has to override
    // this and refresh them.
    void setProjectorMode(bool projectorMode) override;
    bool isAmbientModeAvailable() override;
    QString ambientMeasurementsFolder() override;
    void onDeviceReady(QuorvaneDevice::DeviceController* controller) override;

    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void calibrationStarted(QuorvaneDevice::DeviceController* controller) override;
    // The second flag asks for the calibration to be run again after an error.
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool retry, int errorCode) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller, int status) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    // Attribute and update notifications need no reaction, because the panels act on the reported
    // steps.
    void attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&) override {}
    void controllerUpdated(QuorvaneDevice::DeviceController*) override {}
    void measureStarted(QuorvaneDevice::DeviceController* controller, bool fromButton) override;

    bool isProjectorMode() const { return projectorMode; }
    bool isBusy() const { return busy; }

protected slots:
    // Sets the wait cursor and locks the buttons, so it relies on calibrationFinished() to release
    // them.
    void onCalibrateDevice();

protected:
    virtual void showMeasurePage();
    // Asked again at every step and compared with the device's current mode, so it must name the
    // same mode throughout; a changing answer would keep restarting the steps.
    virtual std::string requiredMeasurementMode() = 0;
    virtual void showCalibrationPage() = 0;
    // Null when the controller is missing or is not this kind of instrument, so callers test the
    // result.
    QuorvaneDevice::VexaDeviceController* handHeld() const;
    bool isSecondGeneration() const;
    // Labels centred in the calibration and measurement containers.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void refreshPicturesAndEvents();
    // Either container may be null, in which case no label is made for it. Meant to be called once
    // per panel.
    void placePictures(ReflectionContainerWidget* calibrationContainer, ReflectionContainerWidget* measureContainer);
    // Both pictures scaled to their containers, each container repainted.
    void showPictures(const QString& calibrationPath, const QString& measurementPath);

    bool projectorMode = false;
    // True from calibrationStarted() until a calibration ends without a retry; device errors are
    // not shown meanwhile.
    bool busy = false;
    // Pictures at their loaded size, from which the scaled copies below are made.
    QPixmap calibrationPicture;
    QPixmap measurementPicture;
    QPixmap scaledCalibrationPicture;
    QPixmap scaledMeasurementPicture;
    // Created by placePictures() with this panel as parent and then handed to the container; null
    // until then.
    QLabel* calibrationPictureLabel = nullptr;
    QLabel* measurementPictureLabel = nullptr;
    ReflectionContainerWidget* calibrationContainer = nullptr;
    ReflectionContainerWidget* measurementContainer = nullptr;

private:
    void setDeviceMode(QuorvaneDevice::VexaDeviceController* controller);
    void enableCalibrationButtons(bool enabled);
    // Kept so that detaching removes exactly the calibrate button's link and leaves other
    // connections of that button alone.
    QMetaObject::Connection m_calibrateConnection;
};

// The hand-held on a sheet of paper in a viewing booth.
class VexaPaperInBooth : public VexaDisplayMeasurementBase
{
    Q_OBJECT
public:
    VexaPaperInBooth(bool basicMode, bool isWhite);
    void updatePictures() override;

protected:
    void showMeasurePage() override;
    // Spot emission: the paper is read by the booth light it returns, not by the device's own
    // lamp.
    std::string requiredMeasurementMode() override;
    void showCalibrationPage() override;
};

// The hand-held on a patch window dragged to a second display.
class VexaSecondDisplay : public VexaDisplayMeasurementBase
{
    Q_OBJECT
public:
    VexaSecondDisplay(bool basicMode, bool isWhite);
    void updatePictures() override;
    // Null until the patch has been shown for the first time.
    QDialog* patchDialog() const { return m_patchWindow; }

protected slots:
    void onWhitePatch() override;
    void onWhitePatchFinished(int result) override;

protected:
    void showMeasurePage() override;
    std::string requiredMeasurementMode() override;
    void showCalibrationPage() override;
    void hideEvent(QHideEvent* event) override;

private:
    // Created on the first onWhitePatch() and kept for reuse; hiding the panel hides the window
    // but does not delete it.
    QDialog* m_patchWindow = nullptr;
};

// The hand-held on the measurement step: it only calibrates.
class VexaDisplayMeasurement : public VexaDisplayMeasurementBase
{
    Q_OBJECT
public:
    VexaDisplayMeasurement(bool basicMode, bool isWhite);
    void updatePictures() override;
    void setProjectorMode(bool projectorMode) override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool retry, int errorCode) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    // Deliberately empty: readings that arrive while this panel listens leave lastMeasurement and
    // the buttons untouched.
    void measurementsReceived(QuorvaneDevice::DeviceController*, const std::vector<QuorvaneDevice::Measurement>&) override
    {
    }

protected:
    void showMeasurePage() override;
    std::string requiredMeasurementMode() override;
    void showCalibrationPage() override;
    // Bypasses the base show handling, because attaching is left to the owner of the panel.
    void showEvent(QShowEvent* event) override;
};
