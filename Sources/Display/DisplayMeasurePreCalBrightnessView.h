#pragma once

#include "PreCalibrationPageView.h"

class DisplayMeasurePreCalBrightnessModel;

// The guided brightness page: red, green and blue once, then white again
// and again, with a gauge and the target and measured white luminance.
class DisplayMeasurePreCalBrightnessView : public PreCalibrationPageView
{
    Q_OBJECT
public:
    DisplayMeasurePreCalBrightnessView(DisplayMeasurePreCalBrightnessModel* model, const std::string& deviceIdentifier,
                                       QWidget* parent);

    void hidePage() override;

    DisplayMeasurePreCalBrightnessModel* model() const { return m_model; }
    QWidget* luminancePanel() const { return m_luminancePanel; }
    QLabel* targetLuminanceLabel() const { return m_targetValue; }
    QLabel* measuredLuminanceLabel() const { return m_measuredValue; }

public slots:
    void onUpdateBrightnessIndicator(double indicatorValue);
    void onEnableNextButton(bool bEnable);

protected:
    void beforePageChange() override;

private:
    void buildPanel();

    DisplayMeasurePreCalBrightnessModel* m_model;
    QWidget* m_luminancePanel;
    QLabel* m_targetValue;
    QLabel* m_measuredValue;
};
