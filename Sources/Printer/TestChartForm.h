/*
 * Gives the test-chart page access to its widgets and layouts through plain public pointers.
 * setupUi has to run before a pointer is used: there is no constructor and no starting value, so
 * until then they point at nothing valid. retranslateUi works on the same widgets and so comes
 * after it. The class declares no destructor and deletes nothing itself. Because slots are joined
 * by object name, renaming a widget's object without its slot leaves the signal unconnected, with
 * no error from the C++ compiler.
 */
#pragma once

// Pointers need no full type, so forward declarations keep the widget headers out of each file
// that includes this one. Code that calls a member on one of these widgets has to include that
// widget's own header.
class ArdleStyleSliderWidget;
class QScrollArea;
class QuvShrinkWidget;
class ReflectionContainerWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The widgets of the test-chart step page: the control panel on the left
// (headline, device set-up, the easy-mode printer choice, page set-up, patch
// layout, units) and the chart area on the right (page navigation, the page
// images, a notice strip, Print and Save). No logic: the pages fill and show
// the parts they use. Texts are translated in the context "TestChartForm".
class TestChartForm
{
public:
    // Builds the tree on the page, sets the texts and connects the page's
    // on_<object>_<signal> slots by name.
    void setupUi(QWidget* page);
    // Takes the page again because window texts belong to it; the other texts go to widgets
    // reached through the members, which must already exist.
    void retranslateUi(QWidget* page);

    QHBoxLayout* horizontalLayout;
    QVBoxLayout* verticalLayout_11;
    QVBoxLayout* verticalLayout_14;

    // Control panel.
    QScrollArea* _controlScroller;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_8;
    QHBoxLayout* horizontalLayout_14;
    QLabel* label_4;
    QLabel* _testChartLabel;
    QLabel* fileLoadedLabel;
    QFrame* _ultraVioletLineFrame;
    QHBoxLayout* horizontalLayout_7;
    QPushButton* deviceSetupButton;
    QComboBox* deviceTypeComboBox;
    QLabel* _deviceLabel;
    QuvShrinkWidget* deviceSetupWidget;
    QVBoxLayout* verticalLayout_4;
    QWidget* legacyChartWidget;
    QHBoxLayout* horizontalLayout_28;
    QLabel* lblLegacyCharts;
    QCheckBox* chbLegacyCharts;
    QWidget* enableBarcodeWidget;
    QHBoxLayout* horizontalLayout_5;
    QLabel* labelBarCodeEnable;
    QCheckBox* dscaBarCodeEnabledCheckBox;
    QWidget* barcodeWarningIcon;
    QVBoxLayout* verticalLayout_2;
    QLabel* label_3;
    QLabel* lblSaveSettings;
    QWidget* enableTightMarginsWidget;
    QHBoxLayout* horizontalLayout_17;
    QLabel* labelTightMarginsEnable;
    QCheckBox* dscaTightMarginsEnabledCheckBox;
    // Qt makes radio buttons with the same parent exclude one another. Moving one of the four to
    // another parent would let two be checked at once.
    QWidget* MModeWidget;
    QHBoxLayout* horizontalLayout_30;
    QVBoxLayout* verticalLayout_21;
    QLabel* lblMeasurementMode;
    QVBoxLayout* verticalLayout_23;
    QRadioButton* spotMode;
    QRadioButton* singleScan;
    QRadioButton* dualSpotMode;
    QRadioButton* dualScan;
    QFrame* deviceSetupLine;

    QWidget* _easyModePrinterSelectWidget;
    QVBoxLayout* verticalLayout_10;
    QHBoxLayout* horizontalLayout_13;
    QLabel* label;
    QComboBox* _printerComboBox;
    QHBoxLayout* horizontalLayout_11;
    QLabel* label_8;
    QLabel* _colorSpaceLabel;
    QHBoxLayout* horizontalLayout_21;
    QLabel* label_5;
    QComboBox* _paperComboBox;
    QHBoxLayout* horizontalLayout_27;
    QLabel* label_7;
    QComboBox* _testChartSizeComboBox;
    QFrame* deviceSetupLine_2;

    QHBoxLayout* horizontalLayout_15;
    QPushButton* paperSetupButton;
    QComboBox* paperFormatComboBox;
    QuvShrinkWidget* paperSetupWidget;
    QVBoxLayout* verticalLayout_5;
    // TestChartModel::setPaperFormat treats format 0 as a size of the user's own and every other
    // id as a standard paper.
    QWidget* paperSizeWidget;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout_19;
    QLabel* _paperWidthLabel;
    ArdleStyleSliderWidget* _paperWidthSlider;
    // Nine sliders on this panel each have a unit label of their own: page width and height, four
    // margins, patch width and height, header length. A change of unit has to reach all nine, or
    // the panel shows mixed units.
    QLabel* _unitLabelWidth;
    QHBoxLayout* horizontalLayout_20;
    QLabel* _paperHeightLabel;
    ArdleStyleSliderWidget* _paperHeightSlider;
    QLabel* _unitLabelHeight;
    QWidget* pageOrientationWidget;
    QHBoxLayout* horizontalLayout_23;
    QLabel* lblPaperOrientation;
    QPushButton* _portraitButton;
    QPushButton* _landscapeButton;
    QHBoxLayout* horizontalLayout_24;
    QLabel* label_10;
    QHBoxLayout* horizontalLayout_8;
    QLabel* label_2;
    // The margins stand here as top, left, right, bottom, while TestChartModel::setPrintMargins
    // takes top, bottom, left, right. Passing the sliders in the order of these members would swap
    // values without a compiler error.
    QWidget* marginsWidget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout_6;
    ArdleStyleSliderWidget* _topMarginSlider;
    QLabel* _unitLabelTop;
    QHBoxLayout* horizontalLayout_12;
    ArdleStyleSliderWidget* _leftMarginSlider;
    QLabel* _unitLabelLeft;
    QHBoxLayout* horizontalLayout_25;
    ArdleStyleSliderWidget* _rightMarginSlider;
    QLabel* _unitLabelRight;
    QHBoxLayout* horizontalLayout_26;
    ArdleStyleSliderWidget* _bottomMarginSlider;
    QLabel* _unitLabelBottom;
    QFrame* paperSetupLine;

    QHBoxLayout* horizontalLayout_31;
    QPushButton* patchLayoutButton;
    // The model's setCustomPatchWidth, setCustomPatchHeight and setCustomHeaderLength clear the
    // defaults flag but ask only for a new preview, so a box showing that flag has to be refreshed
    // apart from them.
    QCheckBox* patchLayoutDefaultCheckBox;
    QuvShrinkWidget* patchLayoutWidget;
    QVBoxLayout* verticalLayout_7;
    QHBoxLayout* horizontalLayout_2;
    QLabel* label_15;
    ArdleStyleSliderWidget* _patchWidthSlider;
    QLabel* _unitLabePatchHeight;
    QHBoxLayout* horizontalLayout_3;
    QLabel* label_16;
    ArdleStyleSliderWidget* _patchHeightSlider;
    QLabel* _unitLabePatchWidth;
    QHBoxLayout* horizontalLayout_10;
    QLabel* lblHeaderLength;
    ArdleStyleSliderWidget* headerLengthTss;
    QLabel* _unitLabelHeaderLength;
    QHBoxLayout* horizontalLayout_22;
    // Width and height have separate warnings because the model tests them separately, and an
    // instrument can have a minimum for one and none for the other.
    QLabel* _patchWidthWarningIcon;
    QLabel* _patchWidthWarningLabel;
    QHBoxLayout* horizontalLayout_29;
    QLabel* _patchHeightWarningIcon;
    QLabel* _patchHeightWarningLabel;
    QFrame* paperSetupLine_2;
    QWidget* widget;
    QVBoxLayout* verticalLayout_6;
    QHBoxLayout* horizontalLayout_16;
    QLabel* label_6;
    QComboBox* paperDimensionUnitsComboBox;
    QFrame* paperSetupLine_3;

    // Chart area.
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout_9;
    QWidget* widget_2;
    QHBoxLayout* horizontalLayout_9;
    QLabel* _pageLabel;
    QPushButton* pageBackButton;
    QPushButton* pageForwardButton;
    QWidget* widget_3;
    QVBoxLayout* verticalLayout_16;
    ReflectionContainerWidget* _reflectionContainerWidget;
    QWidget* fograDisclaimerWidget;
    QVBoxLayout* verticalLayout_15;
    QHBoxLayout* horizontalLayout_18;
    QLabel* label_9;
    QLabel* lblFograWarning;
    QWidget* widget_4;
    QVBoxLayout* verticalLayout_13;
    QWidget* widget_5;
    QVBoxLayout* verticalLayout_12;
    QHBoxLayout* horizontalLayout_4;
    QPushButton* _btnPrint;
    QPushButton* _btnSaveAs;
};
