#pragma once

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class ReflectionContainerWidget;

// The widgets of the all-in-one device's chart pages: printer, measuring
// device, paper name and chart size on the left, the page preview with Print
// on the right. Texts are translated in the context "NuboTestChartForm".
class NuboTestChartForm
{
public:
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QWidget* _controlWidget;
    QLabel* label_4;
    QLabel* lblTestChart;
    QLabel* fileLoadedLabel;
    QFrame* _ultraVioletLineFrame;
    QWidget* measurementDeviceWidget;
    QLabel* label_2;
    QComboBox* cbMeasurementDevices;
    QWidget* _easyModePrinterSelectWidget;
    QLabel* label;
    QComboBox* cbPrinter;
    QLabel* label_8;
    QLabel* lblColorSpace;
    QWidget* paperNameWidget;
    QLabel* label_7;
    QLineEdit* txtPaperType;
    QWidget* testChartWidget;
    QLabel* label_3;
    QComboBox* cbTestChartSize;
    QLabel* label_5;
    QCheckBox* checkBox;
    QFrame* deviceSetupLine_2;
    QWidget* _colorChartWidget;
    QWidget* widget_3;
    QWidget* pageNumberWidget;
    QLabel* _pageLabel;
    QPushButton* pageBackButton;
    QPushButton* pageForwardButton;
    ReflectionContainerWidget* _reflectionContainerWidget;
    QWidget* widget_4;
    QWidget* widget_5;
    QPushButton* _btnPrint;
};
