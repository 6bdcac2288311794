#pragma once

#include "PreCalibrationPageView.h"

class DisplayMeasurePreCalContrastModel;

// The guided contrast page: white and grey in turn, a single gauge that
// tells which way to turn the display's contrast control.
class DisplayMeasurePreCalContrastView : public PreCalibrationPageView
{
    Q_OBJECT
public:
    DisplayMeasurePreCalContrastView(DisplayMeasurePreCalContrastModel* model, const std::string& deviceIdentifier,
                                     QWidget* parent);

    DisplayMeasurePreCalContrastModel* model() const { return m_model; }

public slots:
    void onUpdateContrastIndicator(double indicatorValue);

private:
    DisplayMeasurePreCalContrastModel* m_model;
};
