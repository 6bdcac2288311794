#pragma once

#include "MeasurementInstrumentSection.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class QuvShrinkWidget;
class SlidingStackedWidget;

// The widgets of the uniformity measurement step: the instrument and its
// measuring options on the left; the result grid with the grey-level choice,
// Re-calibrate and Start Measurement, and the instrument's calibration page
// on the right.
struct DisplayUniformityMeasurementForm : MeasurementInstrumentSection
{
    SlidingStackedWidget* controlStackedWidget = nullptr;
    QWidget* measurementPage = nullptr;
    QLabel* lblUniformityMeasurementIcon = nullptr;
    QLabel* displayMeasurementTitleLabel = nullptr;
    QFrame* line_4 = nullptr;
    QWidget* measurementOptionsButtonWidget = nullptr;
    QuvShrinkWidget* measurementOptionsWidget = nullptr;
    QFrame* line_2 = nullptr;
    QWidget* calibrationWidget = nullptr;
    QWidget* _colorChartWidget = nullptr;
    QStackedWidget* colorGridStackWidget = nullptr;
    QWidget* ColorGridPage = nullptr;
    QWidget* widget_8 = nullptr;
    QComboBox* cbGreyLevels = nullptr;
    QWidget* measurementGridWidget = nullptr;
    QPushButton* btnRecalibrate = nullptr;
    QPushButton* btnStartMeasurement = nullptr;
    QWidget* deviceCalibrationPage = nullptr;
    QGridLayout* gridLayout = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
