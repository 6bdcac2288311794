/*
 * Gives the code behind the data-analysis page direct access to its widgets through public
 * pointers, and declares the functions that lay the page out. setupUi and retranslateUi are the
 * entry points and take the page widget; three private functions split the layout into the left
 * column, the result blocks and the right area. The pointers are the only state and are shared by
 * these functions. They get no initial value in the class, so the page must be set up before one
 * of them is used.
 */
#pragma once

#include <QtGlobal>

// Forward declarations are enough because the class holds only pointers, which keeps the widget
// headers out of this one. Code that calls a method on a member must include that widget's header
// itself.
class ArdleStyleSliderWidget;
class MeasurementDetailControl;
class QComboBox;
class QFrame;
class QGraphicsView;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QuvShrinkWidget;
class QVBoxLayout;
class QWidget;

namespace Ui {

// The fixed layout of the data-analysis page: a left column of 450 px with
// the title, data-set names, reference and measurement lines, the criteria
// area, the colour-difference choice and thresholds, the result blocks and
// the calibration warning, scrolling when the page is lower; a right area
// with the detail table or the patch view, the current-patch texts and the
// action buttons. No behaviour.
class DataAnalysisForm
{
public:
    // These are plain pointers, and the class has no destructor that would delete them; by Qt's
    // rule a widget with a parent is deleted with that parent. A pointer is not reset when its
    // widget goes, so none may be used after that.
    QHBoxLayout* horizontalLayout;
    QScrollArea* _leftColumnScroller;
    QWidget* _containerWidget2;
    QVBoxLayout* verticalLayout_9;
    QLabel* lblDataAnalysisIcon;
    QLabel* _pageTitleLbl;
    QFrame* line_a;
    QLabel* label_6;
    QWidget* _dataCompareSelectorWidget;
    QGridLayout* _dataSetLayout;
    QLabel* label_2;
    QLabel* label_3;
    QLabel* _datasetALabel;
    QLabel* _datasetBLabel;
    QWidget* _refMeasurementWidget;
    QGridLayout* gridLayout;
    QLabel* refLbl;
    QLabel* _referenceFileLbl;
    QLabel* measLbl;
    QLabel* _measurementCompleteLbl;
    QWidget* _criteriaWidgetContainer;
    QWidget* deltaESelectorWidget;
    QFrame* line_b;
    QLabel* label_12;
    QComboBox* _cbxQADeltaE;
    QuvShrinkWidget* _deltaESettingsWidget;
    QLabel* _aveargeDeltaEThresholdLabel;
    ArdleStyleSliderWidget* _aveargeDeltaEThresholdSlider;
    QLabel* _maxDeltaEThresholdLabel;
    ArdleStyleSliderWidget* _maxDeltaEThresholdSlider;
    QFrame* line_d;
    QLabel* label_7;
    QLabel* measuredPatchesHdrLbl;
    QWidget* _toleranceHdrWidget;
    QLabel* _toleranceLabel;

    // Result blocks.
    QWidget* _deltaETotalLineWidget;
    // The rows from here on repeat a pattern: a caption label, then a value, a tolerance and a
    // test label. Keep a new row's labels together in the same order.
    QWidget* _avgDeltaETotalTolWidget;
    QLabel* _meanDELabelLine1;
    QLabel* _deltaEValLbl;
    QLabel* _deltaETolLbl;
    QLabel* _deltaETotalTestLbl;
    QWidget* _deltaEExtraStatWidget;
    QWidget* _avgDeltaEPaperFrame;
    QWidget* _avgDeltaEPaperTolWidget;
    QLabel* _meanDELabelLine2;
    QLabel* _avgDeltaEPaperValLbl;
    QLabel* _avgDeltaEPaperTolLbl;
    QLabel* _deltaEPaperTotalTestLbl;
    QWidget* _avgDeltaEPrimariesFrame;
    QWidget* _avgDeltaEPrimariesWidget;
    QLabel* _meanDELabelLine3;
    QLabel* _avgDeltaEPrimariesValLbl;
    QLabel* _avgDeltaEPrimariesTolLbl;
    QLabel* _avgDeltaEPrimariesTestLbl;
    QWidget* _avgDeltaEOuterGamutFrame;
    QWidget* _avgDeltaEOuterGamutWidget;
    QLabel* _meanDELabelLine4;
    QLabel* _avgDeltaEOuterGamutValLbl;
    QLabel* _avgDeltaEOuterGamutTolLbl;
    QLabel* _avgDeltaEOuterGamutTestLbl;
    QWidget* _avgDeltaE9010Widget;
    QLabel* _deltaEBest90Label;
    QLabel* _avgDeltaEBest90ValLbl;
    QLabel* _avgDeltaEBest90TolLbl;
    QLabel* _avgDeltaEBest90TestLbl;
    QLabel* _deltaEWorst10Label;
    QLabel* _avgDeltaEWorst10ValLbl;
    QLabel* _avgDeltaEWorst10TolLbl;
    QLabel* _avgDeltaEWorst10TestLbl;
    QWidget* _avgDeltaEControlStripWidget;
    QLabel* _avgDeltaEControlStripLabel;
    QLabel* _avgDeltaEControlStripValLbl;
    QLabel* _avgDeltaEControlStripTolLbl;
    QLabel* _avgDeltaEControlStripLbl;
    QWidget* _stdDevGroupWidget;
    QWidget* _stdDevHdrWidget;
    QLabel* label_15;
    QLabel* _sdevLabelLine1;
    QLabel* _sigmaTotalValLabel;
    // Despite the shared name stem, this label and the next are declared with the sigma total row,
    // not with the outer-gamut row above. The suffixes _4, _5 and _6 tell the three sigma rows
    // apart.
    QLabel* _avgDeltaEOuterGamutTolLbl_4;
    QLabel* _avgDeltaEOuterGamutTestLbl_4;
    QWidget* _stdDev9010Widget;
    QLabel* _sigmaBest90Label;
    QLabel* _sigmaBest90ValLabel;
    QLabel* _avgDeltaEOuterGamutTolLbl_5;
    QLabel* _avgDeltaEOuterGamutTestLbl_5;
    QLabel* _sigmaWorst10Label;
    QLabel* _sigmaWorst10ValLabel;
    QLabel* _avgDeltaEOuterGamutTolLbl_6;
    QLabel* _avgDeltaEOuterGamutTestLbl_6;
    QLabel* label_19;
    QWidget* _maxDeltaEGrpWidget;
    QWidget* _deMaxWidgetLine1;
    QLabel* _maxDELabelLine1;
    QLabel* _avgDeltaEMaxValLbl;
    QLabel* _avgDeltaEMaxTolLbl;
    QLabel* _avgDeltaEMaxTestLbl;
    QWidget* _deMaxWidgetLine2;
    QWidget* _maxDeltaELow90Widget;
    QLabel* _maxBest90Label;
    QLabel* _maxBest90ValLbl;
    QLabel* _maxBest90TolLbl;
    QLabel* _maxBestTestLbl;
    QWidget* _deMaxWidgetLine3;
    QLabel* _deMaxLabelLine3;
    QLabel* _deMaxLine3ValLbl;
    QLabel* _deMaxLine3TolLbl;
    QLabel* _deMaxLine3TestLbl;
    QWidget* _deMaxWidgetLine4;
    QLabel* _deMaxLabelLine4;
    QLabel* _deMaxLine4ValLbl;
    QLabel* _deMaxLine4TolLbl;
    QLabel* _deMaxLine4TestLbl;
    QWidget* _deltaHExtraStatWidget;
    QLabel* labelForAvgDH;
    QLabel* _dhAverageLabel;
    QLabel* _averageDeltaHValLbl;
    QLabel* _averageDeltaHTolLbl;
    QLabel* _averageDeltaHTestLbl;
    // This is a QWidget and not a QLayout, whatever its name says, so child widgets need a layout
    // set on it.
    QWidget* _maxDeltaHLayout;
    QLabel* _deltaHResultsLbl;
    QWidget* _avgDeltaHTotalWidget;
    QLabel* _dhLabelLine1;
    QLabel* _avgDeltaHValLbl;
    QLabel* _avgDeltaHTolLbl;
    QLabel* _avgDeltaHTestLbl;
    QFrame* line_c;
    QWidget* calibrationWarningWidget;
    QLabel* _KOVAwarningImageLabel;
    QLabel* _KOVAwarningLabel;

    // Right area.
    QWidget* _containerWidget1;
    QWidget* widget;
    // A QStackedWidget shows one page at a time, so the detail table and the graphics view
    // declared with its two pages are alternatives.
    QStackedWidget* _dataViewStackedWidget;
    QWidget* _dataViewStackedWidgetPage1;
    MeasurementDetailControl* _measurementDetailControl;
    QWidget* _dataViewStackedWidgetPage2;
    QGraphicsView* _graphicsView;
    QLabel* _currentPatchDataLeft;
    QLabel* _currentPatchDataRight;
    QWidget* widget_2;
    QPushButton* _AnalyzeButton;
    QPushButton* btnSaveReport;
    QPushButton* btnAddToTrending;
    QPushButton* btnIDEAlliance;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

private:
    void setupLeftColumn(QWidget* page);
    // Gets no page argument, unlike its two neighbours, so it can reach existing widgets only
    // through the members; those it builds on must be assigned first.
    void setupResultBlocks();
    void setupRightArea(QWidget* page);
};

} // namespace Ui
