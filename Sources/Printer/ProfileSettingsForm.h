/*
 * Holds the pointers to the widgets and layouts of one settings page together with the functions
 * that set them up, in the manner of Qt's Ui classes: the object is no widget itself and is handed
 * the form to work on. setupUi is the public entry; the private helpers split the work by column
 * section and display page. The column layout travels as an argument, while widgets are shared
 * through the members. Those are public, so page code can reach the widgets directly once they
 * have been created.
 */
#pragma once

#include <QString>

// Forward declarations are enough because the members are plain pointers. Code that calls a widget
// or converts it to QWidget* must include that widget's header. They stand outside namespace Ui on
// purpose: declared inside it, they would name new, unrelated types such as Ui::QLabel.
class ArdleStyleSliderWidget;
class IlluminationConditionWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class QuvShrinkWidget;
class ReflectionContainerWidget;

namespace Ui {

// The printer profile settings page: a column of four collapsible sections
// (separations, perceptual rendering, tables, advanced with the profile
// white point) and a display area for the black curve or the print preview.
class ProfileSettingsForm
{
public:
    // Every pointer starts as null, so a widget must not be used before setup has assigned it. The
    // class declares no destructor and deletes nothing; a copy of the object would point to the
    // same widgets.
    QHBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_main = nullptr;
    QWidget* _controlWidget = nullptr;
    QVBoxLayout* verticalLayout_10 = nullptr;

    QLabel* label_7 = nullptr;
    QLabel* _printerProfileSettingsLabel = nullptr;
    QFrame* line_14 = nullptr;

    // This section has a button, a check box and a shrink widget, and so has the advanced one;
    // perceptual rendering and tables carry a combo box instead of the check box. Code that
    // handles the sections alike must allow for that.
    QPushButton* _separationSettingsButton = nullptr;
    QCheckBox* _defaultSeparationsCheckBox = nullptr;
    QuvShrinkWidget* _separationSettingsWidget = nullptr;
    QLabel* _CLabel = nullptr;
    QLabel* _MLabel = nullptr;
    QLabel* _YLabel = nullptr;
    QLabel* _KLabel = nullptr;
    QLabel* _5Label = nullptr;
    QLabel* _6Label = nullptr;
    QLabel* _7Label = nullptr;
    QLabel* _8Label = nullptr;
    QLabel* label_3 = nullptr;
    QPushButton* _cmyk0Button = nullptr;
    QPushButton* _cmyk1Button = nullptr;
    QPushButton* _cmyk2Button = nullptr;
    QPushButton* _cmyk3Button = nullptr;
    QPushButton* _cmyk4Button = nullptr;
    QLabel* _inkCoverageLabel = nullptr;
    ArdleStyleSliderWidget* _inkLimitTss = nullptr;
    QLabel* _useMaxBlackLabel = nullptr;
    QCheckBox* _maxBlackCheckBox = nullptr;
    QLabel* _intelligentBlackLabel = nullptr;
    QCheckBox* _intelligentBlackCheckBox = nullptr;
    QLabel* _blackStartHueLikenessLabel = nullptr;
    ArdleStyleSliderWidget* _blackStartHueLikenessTss = nullptr;
    QLabel* _maxBlackNeutralAmountLabel = nullptr;
    ArdleStyleSliderWidget* _maxBlackNeutralAmountTss = nullptr;
    QLabel* _separationsLabel = nullptr;
    ArdleStyleSliderWidget* _separationRangeTss = nullptr;
    QLabel* _blackWidthLabel = nullptr;
    ArdleStyleSliderWidget* _blackWidthTss = nullptr;
    QFrame* line_15 = nullptr;

    QPushButton* _perceptualRenderingButton = nullptr;
    QComboBox* _perceptualRenderingComboBox = nullptr;
    QuvShrinkWidget* _perceptualRenderingWidget = nullptr;
    QLabel* label_14 = nullptr;
    ArdleStyleSliderWidget* _contrastTss = nullptr;
    QLabel* label_15 = nullptr;
    ArdleStyleSliderWidget* _saturationTss = nullptr;
    QLabel* label = nullptr;
    ArdleStyleSliderWidget* _neutralizeGrayTss = nullptr;
    QFrame* line_16 = nullptr;

    QPushButton* _tablesButton = nullptr;
    QComboBox* _tableSizeComboBox = nullptr;
    QuvShrinkWidget* _tablesWidget = nullptr;
    QLabel* label_22 = nullptr;
    QComboBox* _aToBTableSizeComboBox = nullptr;
    QLabel* label_27 = nullptr;
    QComboBox* _bToATableSizeComboBox = nullptr;
    QLabel* label_19 = nullptr;
    QComboBox* _bitDepthComboBox = nullptr;
    QFrame* _inkLimitingLine = nullptr;

    QPushButton* _advancedSettingsButton = nullptr;
    QCheckBox* _defaultAdvancedCheckBox = nullptr;
    QuvShrinkWidget* _advancedSettingsWidget = nullptr;
    QLabel* _smoothnessLabel = nullptr;
    ArdleStyleSliderWidget* _smoothnessTss = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* _chromeAdaptComboBox = nullptr;
    QLabel* label_10 = nullptr;
    QComboBox* _versionComboBox = nullptr;
    QLabel* lblProfileWhitePoint = nullptr;
    QComboBox* _whitePointComboBox = nullptr;
    QPushButton* _loadWhitePointButton = nullptr;
    // A shrink widget of its own for the white point, besides the one each of the four sections
    // has.
    QuvShrinkWidget* _whitePointWidget = nullptr;
    // Easily mixed up: _label_L, _label_A and _label_B are different labels from _Llabel, _Alabel
    // and _Blabel below.
    QLabel* _label_L = nullptr;
    QLabel* _label_A = nullptr;
    QLabel* _label_B = nullptr;
    QLabel* _Llabel = nullptr;
    QLabel* _Alabel = nullptr;
    QLabel* _Blabel = nullptr;
    ArdleStyleSliderWidget* _LSlider = nullptr;
    ArdleStyleSliderWidget* _ASlider = nullptr;
    ArdleStyleSliderWidget* _BSlider = nullptr;
    IlluminationConditionWidget* _illuminationWidget = nullptr;
    QFrame* line_17 = nullptr;

    QWidget* widget_3 = nullptr;
    QStackedWidget* _stackedWidget = nullptr;
    QWidget* _curveWidgetPage = nullptr;
    QWidget* _curveWidget = nullptr;
    QWidget* widget_5 = nullptr;
    // The curve and preview buttons exist twice, here with the suffix 2 and again below without
    // it. They are separate objects, so a state or connection given to one pair does not reach the
    // other.
    QPushButton* _curveButton2 = nullptr;
    QPushButton* _previewButton2 = nullptr;
    QLabel* _inkCurveImageLabel = nullptr;
    QLabel* _inkCurveLabel = nullptr;
    QWidget* widget = nullptr;
    QWidget* widget_6 = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidgetCurve = nullptr;
    QWidget* _previewWidgetPage = nullptr;
    QWidget* _previewWidget = nullptr;
    QWidget* widget_2 = nullptr;
    QPushButton* _curveButton = nullptr;
    QPushButton* _previewButton = nullptr;
    QComboBox* _cbPreviewImages = nullptr;
    QPushButton* _combinedButton = nullptr;
    QPushButton* _cyanButton = nullptr;
    QPushButton* _magentaButton = nullptr;
    QPushButton* _yellowButton = nullptr;
    QPushButton* _blackButton = nullptr;
    QStackedWidget* _imageStackedWidget = nullptr;
    QWidget* _standardImagePage = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidgetImage = nullptr;
    QWidget* _customImagePage = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* imgDropHintLbl = nullptr;
    QWidget* _loadResetBtnWidget = nullptr;
    QPushButton* btnLoadImage = nullptr;
    QPushButton* btnResetImage = nullptr;
    QWidget* _noEntryPage = nullptr;
    QLabel* label_4 = nullptr;
    QWidget* _emptyWidgetPage = nullptr;
    QWidget* _emptyWidget = nullptr;

    void setupUi(QWidget* form);
    // By the convention of Qt's Ui classes this sets the visible texts apart from building the
    // widgets, so that it can run again after a language change.
    void retranslateUi(QWidget* form);

private:
    void setupControlColumn(QWidget* form);
    void setupSeparations(QVBoxLayout* column);
    void setupPerceptual(QVBoxLayout* column);
    void setupTables(QVBoxLayout* column);
    void setupAdvanced(QVBoxLayout* column);
    void setupDisplayArea(QWidget* form);
    // Takes no parent, unlike the helpers above, so the widgets it attaches to have to be in the
    // members before it runs.
    void setupCurvePage();
    void setupPreviewPage();
};

}
