/*
 * Declares the overrides through which one edition changes the base Customization's answers;
 * callers reach them through a base pointer.
 */
#pragma once

#include "Customization.h"

// The edition made for the display maker Marendo.
class MarendoCustomization : public Customization
{
    Q_OBJECT
public:
    MarendoCustomization();

    QString resourcePrefix() const override;
    bool showsMeasurementAssets() const override;
    bool showsPatchSetAssets() const override;
    bool showsProfileAssets() const override;
    bool showsTestChartAssets() const override;
    QString displayModelName() const override;
    bool hasThirdCalibrationPreset() const override;
    int calibrationProgressSteps() const override;
    bool supportsUniformityCorrectionStep() const override;
    // Default arguments follow the pointer's static type, so a call through Customization uses the
    // base's default; keep both empty, since empty means the display in use.
    bool isSupportedDisplayModel(const QString& name = QString()) const override;
    bool isHardwareCalibrationDisplay() const override;
    bool isDisplaySupported(const DisplayInfo& display) const override;
    bool supportsModelFeature(int rgbPresetId) const override;
    // Adds to the caller's map and does not clear it.
    bool uniformityGridNames(QMap<int, QString>& names) const override;
    bool supportsTrayApplication() const override;
    bool showsDisplayIccOptions() const override;
    bool showsReferenceChartChoice() const override;
};
