/*
 * Declares the plain holder of the OBC page's widget pointers, with no QObject base of its own.
 * The pointers are null until setupUi has built the page and afterwards refer to widgets and
 * layouts that the Qt parent tree owns, so they must not be used once the form is gone. Texts are
 * kept apart in retranslateUi, which setupUi calls itself.
 */
#pragma once

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class ReflectionContainerWidget;

namespace Ui {

// The OBC page: a control column with three expandable panels (basic
// information, paper gloss, UV correction values) beside the framed grey
// chart with its reflection and the print and save buttons.
class OBCParametersForm
{
public:
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QWidget* _controlWidget = nullptr;
    QVBoxLayout* verticalLayout_6 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* _obcParametersLabel = nullptr;
    QLabel* fileLoadedLabel = nullptr;
    QFrame* _ultraVioletLineFrame = nullptr;

    // Heading button and foldable content of the first panel; the other two panels are paired in
    // the same way.
    QPushButton* basicConditionsButton = nullptr;
    QWidget* basicConditionsWidget = nullptr;
    QLabel* label_15 = nullptr;
    QLabel* _lblPrinterName = nullptr;
    QLabel* label_16 = nullptr;
    QLabel* _lblPaperName = nullptr;
    QFrame* basicConditionLine = nullptr;

    QPushButton* glossLevelButton = nullptr;
    QWidget* glossLevelWidget = nullptr;
    QLabel* lblMattePapper = nullptr;
    QRadioButton* _matteRadioButton = nullptr;
    QLabel* label_20 = nullptr;
    QRadioButton* _highGlossRadioButton = nullptr;
    QPushButton* _generateGreyChartButton = nullptr;
    QFrame* glossLevelLine = nullptr;

    QPushButton* uvConditionButton = nullptr;
    QWidget* uvConditionWidget = nullptr;
    QLabel* label_17 = nullptr;
    QComboBox* _grayChartTypeComboBox = nullptr;
    QLabel* label_8 = nullptr;
    // In step with the standards N 8, N 6.5, N 5 and N 3.5: these are the caption containers,
    // followed by four name labels, four swatches and four colons.
    QWidget* widget = nullptr;
    QWidget* widget_2 = nullptr;
    QWidget* widget_3 = nullptr;
    QWidget* widget_4 = nullptr;
    QLabel* label_10 = nullptr;
    QLabel* label_22 = nullptr;
    QLabel* label_24 = nullptr;
    QLabel* label_26 = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_21 = nullptr;
    QLabel* label_23 = nullptr;
    QLabel* label_25 = nullptr;
    QLabel* label_27 = nullptr;
    // Index 0 is "-", then A to S.
    QComboBox* _N8ComboBox = nullptr;
    QComboBox* _N65ComboBox = nullptr;
    QComboBox* _N5ComboBox = nullptr;
    QComboBox* _N35ComboBox = nullptr;
    QFrame* glossLevelLine_2 = nullptr;

    QWidget* _colorChartWidget = nullptr;
    QWidget* widget_5 = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidget = nullptr;
    QWidget* widget_6 = nullptr;
    QPushButton* _btnPrint = nullptr;
    QPushButton* _btnSaveAs = nullptr;

    // Call this before using any member.
    void setupUi(QWidget* form);
    // Needs the widgets from setupUi, and resets the box selections.
    void retranslateUi(QWidget* form);
};

}
