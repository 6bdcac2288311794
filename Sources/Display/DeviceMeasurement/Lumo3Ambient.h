#pragma once

#include "Lumo3DisplayMeasurementBase.h"

// The colorimeter measuring room light through its diffuser; a kept or
// saved value carries the display luminance recommended for that light.
class Lumo3Ambient : public Lumo3DisplayMeasurementBase
{
    Q_OBJECT
public:
    Lumo3Ambient(bool basicMode, bool isWhite);
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;

    // max(80, lux x 0.75 x 0.13 + 40) cd/m2.
    static double recommendedLuminance(double lux);

protected:
    void showMeasurePage() override;
    std::string requiredMeasurementMode() override;
    QLabel* modeInstructionLabel() override;
    ReflectionContainerWidget* pictureContainer() override;

private:
    QString instructionText() const;
};
