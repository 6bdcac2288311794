#pragma once

#include "BaseDisplayController.h"

#include <Patch.h>

#include <QList>
#include <QString>

class PreCalBrightnessModel;

namespace Quvx {
class MeasuredColorValue;
}

// The controller of built-in panels whose backlight the system drives: it
// searches by bisection for the panel brightness at which white reaches the
// target luminance, measuring white with the current instrument after each
// change. With a target white point other than native it then measures the
// primaries and white, raises the target by what the later white-point
// correction will cost and searches again. Everything runs on the GUI thread.
class AppleDisplayController : public BaseDisplayController
{
    Q_OBJECT
public:
    enum eLuminanceSearchState { Failed = 0, AtLowerBound = 1, AtUpperBound = 2, Bisecting = 3, Done = 4 };
    enum eAppleRunMode { FirstSearch = 0, PatchPhase = 1, SecondSearch = 2, Idle = 3 };

    AppleDisplayController(DisplayProfileOptionsInfo* options, PreCalBrightnessModel* brightnessModel,
                           const std::string& deviceName);
    ~AppleDisplayController() override;

    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    // Shows the patch at the patch index and asks the instrument to measure it.
    virtual void measureNextPatch();
    // Finds the backlight of the panel that shows the display.
    bool initializeDDC() override;
    void startCalibration() override;
    // A run that lost its instrument takes no further measurement.
    void reportDeviceOffScreen() override;

    QString backlightDevice() const { return m_backlightDevice; }
    int searchState() const { return m_searchState; }
    int runMode() const { return m_runMode; }
    double brightness() const { return m_brightness; }
    double computedTarget() const { return m_computedTarget; }
    const QList<Quvx::Patch>& patches() const { return m_patches; }

public slots:
    void onMeasurementError(int err);

private:
    void updateLuminanceSearch(double measuredY);
    bool setBrightness();
    void processMeasurement(const Quvx::MeasuredColorValue& value);
    void startPatchMeasurements();
    void computeTargetLuminance(const Quvx::MeasuredColorValue& white);
    // The next brightness step of a search, or the run's end.
    void continueSearch(bool nativeWhiteEnds);
    void finish(bool failed);

    PreCalBrightnessModel* m_brightnessModel;
    QString m_backlightDevice;
    int m_searchState = Failed;
    int m_runMode = Idle;
    double m_upperBrightness = 1.0;
    double m_lowerBrightness = 0.2;
    double m_brightness = -1.0;
    double m_computedTarget = 0.0;
    QList<Quvx::Patch> m_patches;
    int m_patchIndex = 0;
};
