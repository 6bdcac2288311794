#pragma once

#include <functional>

class ArdleStyleSliderWidget;
class GamutWindow;
class IlluminationConditionWidget;
class MeasurementConditionWidget;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// The widgets of a device-link profile page: the profile's data parameters,
// printer, paper and smoothing on the left, the prompt or the gamut view of
// both sides on the right.
class SelectProfilesForm
{
public:
    // Builds the widgets on the page and connects the page's on_object_signal slots.
    void setupUi(QWidget* page);
    // The gamut view, made in its place when the gamut page has first painted
    // or when first asked for; the page gives it its look in gamutViewMade.
    GamutWindow* gamutView();
    std::function<void()> gamutViewMade;

    QWidget* _controlWidget = nullptr;
    QLabel* label = nullptr;
    QLabel* _titleLabel = nullptr;
    QFrame* measurementLine = nullptr;
    QPushButton* measurementsButton = nullptr;
    QWidget* measurementCondWidget = nullptr;
    MeasurementConditionWidget* measurementConditionWidget = nullptr;
    QLabel* lblMeasurementBacking = nullptr;
    QLabel* lblMeasGeo = nullptr;
    IlluminationConditionWidget* illuminationWidget = nullptr;
    QFrame* line_3 = nullptr;
    QPushButton* printerButton = nullptr;
    QLabel* lblPrinterInfo = nullptr;
    QWidget* printerWidget = nullptr;
    QLabel* lblMeasurementCondition_3 = nullptr;
    QLabel* lblPrinterType = nullptr;
    QFrame* line_5 = nullptr;
    QPushButton* paperButton = nullptr;
    QLabel* lblPaperInfo = nullptr;
    QWidget* paperWidget = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* lblPaperType = nullptr;
    QFrame* line_4 = nullptr;
    QPushButton* btnSmoothing = nullptr;
    QWidget* smoothingWidget = nullptr;
    QLabel* label_6 = nullptr;
    QComboBox* cbSmoothingType = nullptr;
    QWidget* customSmoothingWidget = nullptr;
    QLabel* label_5 = nullptr;
    ArdleStyleSliderWidget* sliderSmoothing = nullptr;
    QFrame* line_6 = nullptr;
    QWidget* _colorChartWidget = nullptr;
    QWidget* widgetContainer = nullptr;
    QStackedWidget* profileViewStackedWidget = nullptr;
    QWidget* profilePromptPage = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* lblProfilePrompt = nullptr;
    QWidget* optionsPage = nullptr;
    QWidget* widget_4 = nullptr;
    QStackedWidget* viewStackedWidget = nullptr;
    QWidget* gamutPage = nullptr;
    QWidget* widget_3 = nullptr;
    QWidget* titleBarWidget = nullptr;
    QWidget* widget = nullptr;
    QPushButton* _btnShowSource = nullptr;
    QLabel* label_7 = nullptr;
    QPushButton* _btnShowDestination = nullptr;
    QLabel* label_8 = nullptr;
    QVBoxLayout* gamutRows = nullptr;
    // Made by gamutView.
    GamutWindow* gamutWidget = nullptr;
    QLabel* label_4 = nullptr;
};
