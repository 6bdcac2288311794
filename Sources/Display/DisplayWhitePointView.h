#pragma once

#include "PreCalibrationPageView.h"

class DisplayWhitePointModel;

// The guided white point page: red, green and blue once, then white again
// and again, with three gain gauges and the target and current chromaticity
// and colour temperature.
class DisplayWhitePointView : public PreCalibrationPageView
{
    Q_OBJECT
public:
    DisplayWhitePointView(DisplayWhitePointModel* model, const std::string& deviceIdentifier, QWidget* parent);

    void hidePage() override;

    DisplayWhitePointModel* model() const { return m_model; }
    QWidget* whitePointPanel() const { return m_whitePointPanel; }

public slots:
    void onUpdateRGBIndicators(double redIndicator, double greenIndicator, double blueIndicator);
    void onEnableNextButton(bool bEnable);

private:
    void buildPanel();

    DisplayWhitePointModel* m_model;
    QWidget* m_whitePointPanel;
};
