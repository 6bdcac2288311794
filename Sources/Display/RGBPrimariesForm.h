#pragma once

class ArdleStyleSliderWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The widget tree of the RGB primaries editor: the preset list and, for the
// custom presets, the x, y and the u', v' slider pages. Written by hand in
// the shape of a generated form.
class RGBPrimariesForm
{
public:
    QVBoxLayout* verticalLayout_12;
    QHBoxLayout* horizontalLayout_20;
    QPushButton* rgbPrimariesButton;
    QComboBox* cbColorSpaces;
    QStackedWidget* customPrimariesStackedWidget;
    QWidget* xyPage;
    QHBoxLayout* horizontalLayout_2;
    QWidget* xyPrimariesWidget;
    QVBoxLayout* verticalLayout_2;
    QLabel* label_41;
    QCheckBox* chkUseDefaultsXY;
    QLabel* label_34;
    ArdleStyleSliderWidget* redxAsl;
    QLabel* label_35;
    ArdleStyleSliderWidget* redyAsl;
    QLabel* label_36;
    ArdleStyleSliderWidget* greenxAsl;
    QLabel* label_37;
    ArdleStyleSliderWidget* greenyAsl;
    QLabel* label_38;
    ArdleStyleSliderWidget* bluexAsl;
    QLabel* label_39;
    ArdleStyleSliderWidget* blueyAsl;
    QWidget* uvPrimePage;
    QHBoxLayout* horizontalLayout;
    QWidget* uvPrimariesWidget;
    QVBoxLayout* verticalLayout;
    QLabel* label_40;
    QCheckBox* chkUseDefaultsUV;
    QLabel* label_28;
    ArdleStyleSliderWidget* reduAsl;
    QLabel* label_29;
    ArdleStyleSliderWidget* redvAsl;
    QLabel* label_30;
    ArdleStyleSliderWidget* greenuAsl;
    QLabel* label_31;
    ArdleStyleSliderWidget* greenvAsl;
    QLabel* label_32;
    ArdleStyleSliderWidget* blueuAsl;
    QLabel* label_33;
    ArdleStyleSliderWidget* bluevAsl;
    QFrame* line_5;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};

}
