#pragma once

class ArdleStyleSliderWidget;
class ColorChartView;
class IlluminationConditionWidget;
class MeasurementConditionWidget;
class QuvShrinkWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The widgets of every measure page: the control column on the left
// (title, instrument, measurement data, averaging, printer and paper) and the
// chart column on the right, a stack of the measurement, connection,
// calibration and instructions pages. No logic: the pages show, hide and fill
// them. Texts are translated in the context "MeasurementForm".
class MeasurementForm
{
public:
    // Builds the tree into the page, sets the texts, shows the measurement
    // page and connects the page's on_<object>_<signal> slots by name.
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QHBoxLayout* horizontalLayout;

    // Control column.
    QWidget* _controlWidget;
    QVBoxLayout* controlLayout;
    QLabel* label_4;
    QLabel* _measurementTitleLabel;
    QFrame* line_3;
    QPushButton* instrumentButton;
    QuvShrinkWidget* measurementInstrumentWidget;
    QWidget* measurmentStatusWidget;
    QVBoxLayout* verticalLayout_7;
    QWidget* deviceInfoWidget;
    QWidget* MModeWidget;
    QLabel* lblMeasurementMode;
    QRadioButton* spotMode;
    QRadioButton* singleScan;
    QRadioButton* dualSpotMode;
    QRadioButton* dualScan;
    QWidget* WidgetChkBox;
    QLabel* lblLowResolutionTestChart;
    QLabel* lblBarcode;
    QCheckBox* lowResolutionTestChartCheckBox;
    QCheckBox* barcodeCheckBox;
    QFrame* line;
    QPushButton* btnMeasurementConditions;
    QWidget* measurementCondWidget;
    MeasurementConditionWidget* measurementConditionWidget;
    QLabel* lblMeasurementBacking_2;
    QLabel* lblMeasGeo;
    IlluminationConditionWidget* illuminationWidget;
    QFrame* _averageMeasurementLineFrame;
    QWidget* AveraginBtnWidget;
    QPushButton* averagingButton;
    QuvShrinkWidget* averagingButtonWidget;
    QLabel* lblMpp;
    ArdleStyleSliderWidget* numberOfMeasurementPerPatch;
    QFrame* averageLineFrame;
    QWidget* _paperPrinterWidget;
    QPushButton* printerButton;
    QComboBox* cbPrinter;
    QPushButton* btnPrinterPlus;
    QPushButton* btnPrinterMinus;
    QWidget* printerWidget;
    QLabel* lblPrinterType;
    QComboBox* cbPrinterType;
    QFrame* linePrinter;
    QPushButton* paperButton;
    QComboBox* cbPaper;
    QPushButton* btnPaperPlus;
    QPushButton* btnPaperMinus;
    QWidget* paperWidget;
    QLabel* lblPaperType;
    QComboBox* cbPaperType;
    QFrame* linePaper;

    // Chart column.
    QWidget* _colorChartWidget;
    QWidget* widget;
    QStackedWidget* stackedWidget;
    QWidget* measurementPage;
    QWidget* widget_2;
    QLabel* _pageLabel;
    QPushButton* _pageBackButton;
    QPushButton* _pageForwardButton;
    QWidget* widget_3;
    QLabel* _messageLabel;
    ColorChartView* _colorChartView;
    QWidget* widget_4;
    QPushButton* calibrateButton;
    QPushButton* measureButton;
    QPushButton* cancelButton;
    QWidget* connectionPage;
    QWidget* widget_5;
    QWidget* widget_8;
    QLabel* label_2;
    QLabel* label_3;
    QWidget* calibrationPage;
    QWidget* widget_6;
    QWidget* calibrationContent;
    QVBoxLayout* calibrationContentLayout;
    QPushButton* calibrateBtn;
    QWidget* instructionsPage;
    QWidget* widget_9;
    QWidget* instructionsContent;
    QVBoxLayout* instructionsContentLayout;
    QWidget* widget_7;
    QPushButton* measureBtn;

private:
    void setupControlColumn(QWidget* form);
    void setupInstrumentSection();
    void setupDataSection();
    void setupAveragingSection();
    void setupPrinterPaperSection();
    void setupChartColumn(QWidget* form);
    void setupMeasurementPage();
    void setupConnectionPage();
    void setupCalibrationPage();
    void setupInstructionsPage();
};

}
