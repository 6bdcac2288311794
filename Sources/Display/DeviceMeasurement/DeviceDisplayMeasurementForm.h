/*
 * Gives the panel's code one plain set of pointers to its widgets instead of a widget class of its
 * own. The pointers are null until setupUi has run, which fills them all. The struct owns nothing:
 * the widgets belong to the form passed to setupUi and die with it, so a copy of the struct refers
 * to the same widgets.
 */
#pragma once

// Forward declarations are enough because only pointers are held; code that calls into these
// widgets includes their headers itself.
class ChromaticityWidget;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ReflectionContainerWidget;

// The widgets of the single-measurement panel: connection, calibration,
// measurement and error pages, the instrument pictures' containers, the
// chromaticity diagram and the action buttons.
struct VexaDisplayMeasurementBaseForm
{
    QVBoxLayout* verticalLayout_8 = nullptr;
    QStackedWidget* deviceStackedWidget = nullptr;

    QWidget* connectionPage = nullptr;
    // Shows the picture, with the text in label_2; label_3 and lbDeviceError form the same pair on
    // the error page.
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* cancelDeviceConnectionButton = nullptr;

    QWidget* calibrationPage = nullptr;
    QStackedWidget* calibrationStackedWidget = nullptr;
    QWidget* ambientPage = nullptr;
    QWidget* ambientCalPixmapWidget = nullptr;
    ReflectionContainerWidget* reflectionContainerAmbientCalWidget = nullptr;
    QLabel* ambientInstructionsLabel = nullptr;
    QWidget* secondDisplayPage = nullptr;
    // The box around secondDisplayCalReflWidget. widget_2 to widget_5 do the same for other
    // containers, and hiding a box hides its container.
    QWidget* widget = nullptr;
    ReflectionContainerWidget* secondDisplayCalReflWidget = nullptr;
    QLabel* secondDisplayInstructionsLabel = nullptr;
    QWidget* paperInBoothPage = nullptr;
    QWidget* widget_2 = nullptr;
    ReflectionContainerWidget* paperInBoothCalReflWidget = nullptr;
    QLabel* boothInstructionsLabel = nullptr;
    QPushButton* calibrateButton = nullptr;
    QPushButton* cancelCalibrationButton = nullptr;

    QWidget* measurementPage = nullptr;
    QStackedWidget* measurementStackedWidget = nullptr;
    QWidget* ambientMeasurePage = nullptr;
    QWidget* widget_3 = nullptr;
    ReflectionContainerWidget* ambMeasureReflWidget = nullptr;
    QLabel* ambientMeasureInstructionsLabel = nullptr;
    QWidget* noAmbientWidget = nullptr;
    QLabel* label_12 = nullptr;
    QLabel* noAmbientLabel = nullptr;
    QWidget* secondDisplayMeasurePage = nullptr;
    QWidget* widget_4 = nullptr;
    ReflectionContainerWidget* secondDisplayMeasureReflWidget = nullptr;
    QLabel* secondDisplayMeasureInstructionsLabel = nullptr;
    QPushButton* whitePatchButton = nullptr;
    QWidget* paperInBoothMeasurePage = nullptr;
    QWidget* widget_5 = nullptr;
    ReflectionContainerWidget* paperInBoothMeasureReflWidget = nullptr;
    QLabel* boothMeasureInstructionsLabel = nullptr;
    QWidget* shoeSolePage = nullptr;
    ChromaticityWidget* chromaticityWidget = nullptr;
    QWidget* illuminantPage = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidget = nullptr;
    QPushButton* measureButton = nullptr;
    QWidget* errMeasureWidget = nullptr;
    QLabel* label_13 = nullptr;
    QLabel* errMeasureLabel = nullptr;
    QFrame* line = nullptr;
    QPushButton* keepMeasurementButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* cancelMeasurementButton = nullptr;

    QWidget* errorPage = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* lbDeviceError = nullptr;
    QPushButton* cancelSingleAmbientButton = nullptr;

    // Takes a form without a layout and must run before the pointers are used.
    void setupUi(QWidget* form);
    // Can be repeated after a language change, but only once setupUi has run.
    void retranslateUi(QWidget* form);
};
