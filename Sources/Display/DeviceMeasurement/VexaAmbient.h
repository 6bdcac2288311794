#pragma once

#include "SettingsMeasureDelegates.h"
#include "VexaDisplayMeasurementBase.h"

class SpectralCurvePlot;

// The hand-held measuring room light; a kept or saved value carries the
// display luminance recommended for that light.
class VexaAmbient : public VexaDisplayMeasurementBase
{
    Q_OBJECT
public:
    VexaAmbient(bool basicMode, bool isWhite);
    void updatePictures() override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;

    // max(80, 0.13 x lux + 40) cd/m2.
    static double recommendedLuminance(double lux);

protected:
    void showMeasurePage() override;
    std::string requiredMeasurementMode() override;
    void showCalibrationPage() override;
};

// The hand-held measuring the light of a viewing booth for the printer
// workflows' lighting step: the ambient handling and the light's spectrum.
class VexaIlluminant : public VexaAmbient
{
    Q_OBJECT
public:
    explicit VexaIlluminant(bool basicMode = false, bool isWhite = true);
    ~VexaIlluminant() override;

    void resetMeasurement() override;
    void updatePictures() override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;

    SpectralCurvePlot* plot() const { return m_plot; }
    double plotMaximum() const { return m_maximum; }
    // Plots a spectrum of 36 values (380 to 730 nm); others are left out.
    void plotSpectrum(const QVector<double>& values);

protected slots:
    void onKeepWhiteLuminanceMeasurement(Quvx::MeasuredColorValue& measured);

protected:
    void showMeasurePage() override;

private:
    SpectralCurvePlot* m_plot;
    double m_maximum = 0;
    WhiteLuminanceMeasureDelegate m_whiteLuminance;
};
