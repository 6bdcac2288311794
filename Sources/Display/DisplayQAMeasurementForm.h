#pragma once

#include "MeasurementInstrumentSection.h"

class ColorChartView;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class QuvShrinkWidget;
class SlidingStackedWidget;

// The widgets of the display QA measurement step: the instrument section
// on the left; the swatch grid with Re-calibrate and Start Measurement and
// the instrument's calibration page on the right.
struct DisplayQAMeasurementForm : MeasurementInstrumentSection
{
    QHBoxLayout* horizontalLayout = nullptr;
    SlidingStackedWidget* controlStackedWidget = nullptr;
    QWidget* measurementPage = nullptr;
    QWidget* devicePage = nullptr;
    QLabel* lblDisplayMeasurementIcon = nullptr;
    QLabel* displayMeasurementTitleLabel = nullptr;
    QFrame* line_4 = nullptr;
    QWidget* measurementOptionsButtonWidget = nullptr;
    QuvShrinkWidget* measurementOptionsWidget = nullptr;
    QFrame* line_2 = nullptr;
    QWidget* calibrationWidget = nullptr;

    QWidget* _colorChartWidget = nullptr;
    QStackedWidget* colorGridStackWidget = nullptr;
    QWidget* ColorGridPage = nullptr;
    QWidget* widget = nullptr;
    ColorChartView* _colorChartView = nullptr;
    QLabel* lblInstructions = nullptr;
    QPushButton* btnRecalibrate = nullptr;
    QPushButton* btnStartMeasurement = nullptr;
    QWidget* deviceCalibrationPage = nullptr;
    QGridLayout* gridLayout = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
