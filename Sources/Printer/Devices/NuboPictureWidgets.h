#pragma once

#include "MeasurementViewBase.h"
#include "NuboDeviceControllerListener.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class ReflectionContainerWidget;

// The all-in-one device's dial pictures: where the dial is and where it must
// be turned to, with the instruction that goes with it.
class NuboCalibration : public QWidget
{
public:
    // Dial positions.
    enum Position { Calibrate = 0, Emissive = 1, Projector = 2, Ambient = 3 };

    explicit NuboCalibration(QWidget* parent = nullptr);

    void showDialPositions(int currentPosition, int requiredPosition);

    QLabel* instructionLabel() const { return lblInstructions; }
    QLabel* label() const { return pictureLabel; }
    ReflectionContainerWidget* container() const { return nuboCalReflWidget; }
    // The arrow drawn by the last showDialPositions: 0 none, 1 calibrate from
    // above, 2 calibrate from below, 3 emissive from above.
    int lastArrow() const { return m_lastArrow; }
    const QPixmap& currentDevicePicture() const { return *m_device; }
    const QPixmap& currentTargetMark() const { return *m_target; }
    const QPixmap& devicePicture(int position) const { return m_devices[position]; }
    const QPixmap& targetMark(int position) const { return m_targets[position]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* mainWidget;
    QWidget* widget;
    ReflectionContainerWidget* nuboCalReflWidget;
    QLabel* lblInstructions;

    QPixmap m_devices[4];
    QPixmap m_targets[4];
    QPixmap m_arrows[3];
    const QPixmap* m_device;
    const QPixmap* m_target;
    QPixmap m_scaled;
    QLabel* pictureLabel;
    int m_lastArrow = 0;
};

// The all-in-one device's reading instructions with a picture.
class NuboInstructions : public QWidget
{
public:
    explicit NuboInstructions(QWidget* parent = nullptr);

    QLabel* instructionLabel() const { return secondDisplayInstructionsLabel; }
    const QPixmap& shownPicture() const { return scaledPicture; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* mainWidget;
    QWidget* widget_5;
    ReflectionContainerWidget* nuboMeasureReflWidget;
    QLabel* secondDisplayInstructionsLabel;
    QPixmap picture;
    QPixmap scaledPicture;
    QLabel* pictureLabel;
};

// The all-in-one device's measure page. The device is not supported by this
// edition: the page answers two of its listener's operations with nothing
// (attributesChanged and controllerUpdated stay open), so it is abstract and
// the measure step has no entry for it.
class NuboMeasurementView : public MeasurementViewBase, public QuorvaneDevice::NuboDeviceControllerListener
{
    Q_OBJECT
public:
    explicit NuboMeasurementView(MeasurementModel* model);

    void stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep) override {}
    void measurementsReceived(QuorvaneDevice::DeviceController*,
                              const std::vector<QuorvaneDevice::Measurement>&) override {}
    void calibrationStarted(QuorvaneDevice::DeviceController*) override {}
    void calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) override {}
    void modeChanged(QuorvaneDevice::DeviceController*, const std::string&) override {}
    void calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) override {}
    void deviceError(QuorvaneDevice::DeviceController*, int) override {}
    void measureStarted(QuorvaneDevice::DeviceController*, bool) override {}
};
