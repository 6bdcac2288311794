#pragma once

#include "CalibrationFormParts.h"

class ArdleStyleSliderWidget;
class MultipleDisplaySelectorWidget;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The widgets of the advanced calibration editor page: on the left the title,
// the display selector, the preset list, the hue and saturation sections with
// six sliders each and the two operation buttons; on the right three stacked
// panels (connection, connected display, test picture). No logic. Texts are
// translated in the context "AdvancedEditorForm".
class AdvancedEditorForm : public CalibrationFormParts::ToolForm
{
public:
    // Builds the tree on the page, sets the texts, shows the test-picture
    // panel and connects the page's on_<object>_<signal> slots by name.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QVBoxLayout* verticalLayout_9;
    MultipleDisplaySelectorWidget* displaySelectorWidget2;
    QLabel* lblCalPreset;
    QComboBox* cbxCalPreset;
    QPushButton* btnHueControls;
    QWidget* hueWidget;
    QGridLayout* hueGridLayout;
    QLabel* lblHueRed;
    QLabel* lblHueGreen;
    QLabel* lblHueBlue;
    QLabel* lblHueCyan;
    QLabel* lblHueMagenta;
    QLabel* lblHueYellow;
    ArdleStyleSliderWidget* tssHueRed;
    ArdleStyleSliderWidget* tssHueGreen;
    ArdleStyleSliderWidget* tssHueBlue;
    ArdleStyleSliderWidget* tssHueCyan;
    ArdleStyleSliderWidget* tssHueMagenta;
    ArdleStyleSliderWidget* tssHueYellow;
    QFrame* lineSaturation;
    QPushButton* btnSaturationControls;
    QWidget* saturationWidget;
    QGridLayout* saturationGridLayout;
    QLabel* lblSaturationRed;
    QLabel* lblSaturationGreen;
    QLabel* lblSaturationBlue;
    QLabel* lblSaturationCyan;
    QLabel* lblSaturationMagenta;
    QLabel* lblSaturationYellow;
    ArdleStyleSliderWidget* tssSaturationRed;
    ArdleStyleSliderWidget* tssSaturationGreen;
    ArdleStyleSliderWidget* tssSaturationBlue;
    ArdleStyleSliderWidget* tssSaturationCyan;
    ArdleStyleSliderWidget* tssSaturationMagenta;
    ArdleStyleSliderWidget* tssSaturationYellow;
    QPushButton* btnSetDefaultValues;
    QPushButton* btnEditingDone;

    // The connection panel's retry button under this page's name.
    QPushButton*& btnConnectRetry2 = retryButton;
    QWidget* testImagePage;
    QLabel* lblConnectedDisplay_2;
    QLineEdit* edConnectedDisplay_2;
    QLabel* lblTestImage;

    // The hue sliders of axes 0 to 5, then the saturation sliders.
    ArdleStyleSliderWidget* hueSlider(int axis) const;
    ArdleStyleSliderWidget* saturationSlider(int axis) const;
};
