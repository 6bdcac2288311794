#pragma once

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class ReflectionContainerWidget;

// The widgets of the reference-chart proof page: the options column (title,
// colour space, out-of-gamut indicator) and the chart area with Print and
// Save As. Texts are translated in the context "DuruvAzovovoForm".
class DuruvAzovovoForm
{
public:
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QVBoxLayout* verticalLayout_4;
    QHBoxLayout* horizontalLayout_4;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* _hboxLayout1;
    QLabel* _holeyIconImage;
    QLabel* _titleLabel;
    QFrame* _outputIntentLine;
    QHBoxLayout* horizontalLayout_7;
    QPushButton* _outputIntentBtn;
    QWidget* _outputIntentWidget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout;
    QLabel* _colorSpaceLbl;
    QLabel* lblProfileColorSpace;
    QHBoxLayout* horizontalLayout_5;
    QLabel* _outOfGamutLbl;
    QCheckBox* _outOfGamutCkb;
    QFrame* _outputIntentLine_2;
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout_2;
    QWidget* widget;
    QVBoxLayout* verticalLayout_5;
    ReflectionContainerWidget* _reflectionContainerWidget;
    QWidget* widget_2;
    QHBoxLayout* horizontalLayout_3;
    QPushButton* _btnPrint;
    QPushButton* _btnSaveAs;
};
