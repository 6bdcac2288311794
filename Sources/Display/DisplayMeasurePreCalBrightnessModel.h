#pragma once

#include "PreCalPrimariesPageModel.h"

class PreCalBrightnessModel;

// The brightness page: after each white, how far the luminance that the
// target white point reaches lies from the target luminance.
class DisplayMeasurePreCalBrightnessModel : public PreCalPrimariesPageModel
{
    Q_OBJECT
public:
    DisplayMeasurePreCalBrightnessModel(DisplayProfileOptionsInfo* options, PreCalBrightnessModel* brightness);

    bool isPageRequired() const override;
    // A native luminance target that the white point page moved by more than 3 cd/m2.
    bool showsNativeLuminanceNote() const;
    double targetLuminance() const;
    // The next finished measurement ends the loop.
    void stopMeasuring();

    bool onMeasurementThreadFinished() override;

signals:
    void sgUpdateBrightnessIndicator(double indicatorValur);
    void sgUpdateCurrentLuminance(int currentLuminance);
    void sgUpdateTargetLuminance(int targetLuminance);

public slots:
    // Red first; the target luminance.
    void onPageShown() override;

protected:
    void evaluateWhite() override;

private:
    PreCalBrightnessModel* m_brightness;
    bool m_stopRequested = false;
};
