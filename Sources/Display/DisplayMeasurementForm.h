/*
 * Keeps pointers to the widgets of the display measurement step, on top of those in the base
 * struct. They are null until setupUi has run, and they own nothing: the widgets belong to Qt's
 * parent chain below the form given to setupUi. Once that form is destroyed the pointers dangle,
 * so they must not be used after it. Forward declarations are enough because only pointers are
 * held.
 */
#pragma once

#include "MeasurementInstrumentSection.h"

class ColorChartView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QWidget;
class QuvShrinkWidget;
class ReflectionContainerWidget;
class SlidingStackedWidget;

// The widgets of the display measurement step: the instrument, display
// hardware and calibration sections on the left; the measured-patch chart
// with Calibrate and Start Measurement, the monitor's USB connection page
// and the instrument's calibration page on the right.
struct DisplayMeasurementForm : MeasurementInstrumentSection
{
    QGridLayout* gridLayout_3 = nullptr;
    SlidingStackedWidget* controlStackedWidget = nullptr;
    QWidget* measurementPage = nullptr;
    // Second page of controlStackedWidget, left without widgets by setupUi.
    QWidget* devicePage = nullptr;
    QLabel* lblDisplayMeasurementIcon = nullptr;
    QLabel* displayMeasurementTitleLabel = nullptr;
    QFrame* line_4 = nullptr;
    QFrame* line = nullptr;
    QWidget* measurementOptionsButtonWidget = nullptr;
    QPushButton* measurementOptionsButton = nullptr;
    QuvShrinkWidget* measurementOptionsWidget = nullptr;
    QWidget* ddcWidget = nullptr;
    QLabel* labelPQJ = nullptr;
    QCheckBox* enableDDCCheckBox = nullptr;
    // Holds label_10 and label_3; hiding it takes away both.
    QWidget* blockPQJWidget = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_3 = nullptr;
    // The row around this label has no member of its own; the label's parent widget is that row.
    QLabel* label_2 = nullptr;
    QCheckBox* preCalCheckBox = nullptr;
    QFrame* line_2 = nullptr;
    QWidget* calibrationOptionsButtonWidget = nullptr;
    QPushButton* calibrationOptionsButton = nullptr;
    QWidget* calibrationOptionsWidget = nullptr;
    QWidget* calibrationPresetWidget = nullptr;
    QLabel* lblCalibrationPreset = nullptr;
    QComboBox* cbxCalibrationPreset = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* calDateLabel = nullptr;
    QWidget* uniformityWidget = nullptr;
    QLabel* lblCalibrationPreset_2 = nullptr;
    QCheckBox* uniformityCheckBox = nullptr;
    QWidget* errorCheckWidget = nullptr;
    QLabel* lblUseGammaErrorCheck = nullptr;
    QCheckBox* chkUseGammaErrorCheck = nullptr;
    QWidget* uniformityCorrectionWidget = nullptr;
    QLabel* label = nullptr;
    QComboBox* cbxUniformityCorrectionGrid = nullptr;
    QFrame* line_3 = nullptr;

    QWidget* _colorChartWidget = nullptr;
    QStackedWidget* colorGridStackWidget = nullptr;
    QWidget* ColorGridPage = nullptr;
    QWidget* widget = nullptr;
    ColorChartView* _colorChartView = nullptr;
    QLabel* lblInstructions = nullptr;
    QPushButton* btnCalibrate = nullptr;
    QPushButton* btnStartMeasurement = nullptr;
    QWidget* ambientWarningWidget = nullptr;
    QLabel* label_9 = nullptr;
    QLabel* lblAmbientWarning = nullptr;
    QWidget* usbConnectionPage = nullptr;
    QWidget* widget_2 = nullptr;
    ReflectionContainerWidget* usbPixmapWidget = nullptr;
    QWidget* connectErrorWidget = nullptr;
    QLabel* lblConnectUsb = nullptr;
    QLabel* lblConnectErrorIcon = nullptr;
    QLabel* lblConnectError = nullptr;
    QTextEdit* txtErrorHelp = nullptr;
    QWidget* widget_3 = nullptr;
    QPushButton* btnRetryUsbConnection = nullptr;
    QWidget* deviceCalibrationPage = nullptr;
    // Shown while the instruments and the display are still being looked for.
    QWidget* lookingPage = nullptr;
    QLabel* lblLooking = nullptr;
    // Grid inside deviceCalibrationPage, empty after setupUi.
    QGridLayout* gridLayout = nullptr;

    // Must come first, as it fills the pointers. A second call would build another tree and
    // overwrite the pointers to the first.
    void setupUi(QWidget* form);
    // Needs a finished setupUi and may be repeated, for example after a language change.
    void retranslateUi(QWidget* form);
};
