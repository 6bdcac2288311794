/*
 * Declares the bar's widgets as public raw pointers and leaves the building of them to several
 * private helpers. setupUi is the entry point and takes the frame that the bar's parts go on;
 * retranslateUi stands apart, the usual Qt split that lets texts be renewed without building
 * again. The pointers have no initialisers, so they are to be used only after setupUi has run.
 * There is no destructor either: the class deletes none of its widgets, and copying it would copy
 * addresses only.
 */
#pragma once

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The fields below are only pointers to WorkflowButton, so the name alone is enough here. Code
// that calls a button through one of them has to include its header.
class WorkflowButton;

// The widgets of the workflow bar: a title line above fourteen rows of step
// buttons, one row per kind of workflow, and one exclusive group over most
// step buttons. Holds no logic; the bar decides what is shown.
class Ui_WorkflowViewForm
{
public:
    // The number at the end of a layout's name tells neither its row nor its order:
    // horizontalLayout_7 comes first, and the plain horizontalLayout stands with
    // _duruvAzovovoWorkflowWidget.
    QHBoxLayout* horizontalLayout_7;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout_2;
    QLabel* _iconLabel;
    QLabel* _titleLabel;
    // A QButtonGroup is no widget and draws nothing; it ties the checked states of its buttons
    // together. As one group spans the rows, checking a step in one row unchecks a grouped step in
    // another, so decide for each new button whether it joins.
    QButtonGroup* buttonGroup;

    // Each row has a container widget like this one because a layout cannot be hidden and a widget
    // can: one pointer is enough to show or hide the row with its buttons, labels and arrows.
    QWidget* _printerWorkflowWidget;
    QHBoxLayout* horizontalLayout_3;
    QGridLayout* gridLayout;
    WorkflowButton* _easyModePrinterSelectButton;
    QLabel* _easyModePrinterSelectLabel;
    QLabel* _label_19;
    WorkflowButton* _patchSetButton;
    QLabel* _patchSetLabel;
    QLabel* _label_4;
    WorkflowButton* _testChartButton;
    QLabel* _testChartLabel;
    QLabel* _label_1;
    WorkflowButton* _measurementButton;
    QLabel* _measurementLabel;
    QLabel* _label_6;
    WorkflowButton* _printerQAReferenceButton;
    QLabel* _printerQAReferenceLabel;
    QLabel* _label_13;
    WorkflowButton* _linearizationButton;
    QLabel* _linearizationLabel;
    QLabel* _label_9;
    WorkflowButton* _obcButton;
    QLabel* _obcParametersLabel;
    QLabel* _label_3;
    WorkflowButton* _lightingButton;
    QLabel* _lightingLabel;
    QLabel* _label_2;
    WorkflowButton* _profileSettingsButton;
    QLabel* _profileSettingsLabel;
    QLabel* _label_5;
    WorkflowButton* _iccProfileButton;
    QLabel* _iccProfileLabel;
    QLabel* _label_11;
    WorkflowButton* _qaReportButton;
    QLabel* _qaReportLabel;
    QWidget* _iterativeLinkWidget;
    QGridLayout* gridLayout_3;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout_8;
    QHBoxLayout* horizontalLayout_9;
    QLabel* _iterativeLabel;
    // A plain QPushButton and not a WorkflowButton, so it has no slots for progress or meta
    // information such as LinkProfileWorkflow connects to.
    QPushButton* _iterativeProcessButton;
    QLabel* _linkToDuruvAzovovoLabel;
    QPushButton* _linkToDuruvAzovovoButton;

    QWidget* _displayWorkflowWidget;
    QHBoxLayout* horizontalLayout_5;
    QHBoxLayout* horizontalLayout_4;
    QGridLayout* gridLayout_2;
    WorkflowButton* _displayQAReferenceButton;
    QLabel* _displayQAReferenceLabel;
    WorkflowButton* _displayProfileOptionsButton;
    QLabel* _displayProfileOptionsLabel;
    QLabel* _arrowToProfileSettingsImage;
    WorkflowButton* _displayProfileSettingsButton;
    QLabel* _displayProfileSettingsLabel;
    QLabel* _arrowToPatchSetImage;
    WorkflowButton* _displayPatchSetButton;
    QLabel* _displayPatchSetLabel;
    QLabel* _arrowToMeasurementImage;
    WorkflowButton* _displayPatchesMeasurementButton;
    QLabel* _displayMeasurementLabel;
    QLabel* _arrowToIccProfileImage;
    WorkflowButton* _iccDisplayProfileButton;
    QLabel* _iccDisplayProfileLabel;
    WorkflowButton* _displayQAReportButton;
    QLabel* _displayQAReportLabel;
    QLabel* _arrowToTrendingImage;
    WorkflowButton* _displayQATrendsButton;
    QLabel* _displayQATrendsLabel;
    QWidget* _displayQAWidget;
    QVBoxLayout* verticalLayout_6;
    QVBoxLayout* verticalLayout_5;
    QHBoxLayout* horizontalLayout_15;
    QHBoxLayout* horizontalLayout_14;
    QHBoxLayout* horizontalLayout_12;
    QHBoxLayout* horizontalLayout_13;
    QLabel* _projectorLabel;
    QPushButton* _projectorButton;
    QLabel* _displayLabel;
    QPushButton* _displayButton;
    QLabel* _displayQALabel;
    QPushButton* _displayQAButton;

    QWidget* _loadCalibrationWorkflowWidget;
    QHBoxLayout* horizontalLayout_28;
    QGridLayout* loadButtonGrid;
    WorkflowButton* loadCalibrationButton;
    QLabel* lblLoadCalButton;
    QWidget* _advancedEditorWorkflowWidget;
    QHBoxLayout* horizontalLayout_31;
    QGridLayout* advancedEditorGrid;
    WorkflowButton* btnAdvancedEditor2;
    QLabel* lblAdvancedEdit;
    QWidget* _duruvAzovovoWorkflowWidget;
    QHBoxLayout* horizontalLayout;
    QHBoxLayout* horizontalLayout_6;
    QVBoxLayout* verticalLayout_2;
    WorkflowButton* _duruvAzovovoButton;
    QLabel* _duruvAzovovoLabel;
    QWidget* _dataAnalysisWorkflowWidget;
    QHBoxLayout* horizontalLayout_10;
    QHBoxLayout* horizontalLayout_11;
    QGridLayout* gridLayout_4;
    WorkflowButton* _dataSetAButton;
    // The label numbers run against the steps here: _3 is declared with _dataSetAButton, _2 with
    // _dataSetBButton and the one without a number with _comparisonButton. Go by the neighbouring
    // button when changing a text.
    QLabel* _dataAnalysisLabel_3;
    QLabel* _arrowToDataSetBImage;
    WorkflowButton* _dataSetBButton;
    QLabel* _dataAnalysisLabel_2;
    QLabel* _arrowToComparisonImage;
    WorkflowButton* _comparisonButton;
    QLabel* _dataAnalysisLabel;
    QWidget* _displayUniformityWorkflowWidget;
    QHBoxLayout* horizontalLayout_16;
    QHBoxLayout* horizontalLayout_17;
    QGridLayout* gridLayout_5;
    WorkflowButton* _displayUniformitySelectButton;
    // Declared with the uniformity buttons in spite of its name, as are _5 and _6. In the same way
    // _duruvAzovovoLabel_2 stands with _manageProfilesButton further down.
    QLabel* _dataAnalysisLabel_4;
    QLabel* _label_15;
    WorkflowButton* _displayUniformityMeasurementButton;
    QLabel* _dataAnalysisLabel_5;
    QLabel* _label_16;
    WorkflowButton* _displayUniformityResultsButton;
    QLabel* _dataAnalysisLabel_6;
    QWidget* _stavroProfilesWidget;
    QHBoxLayout* horizontalLayout_18;
    QHBoxLayout* horizontalLayout_19;
    QVBoxLayout* verticalLayout_4;
    WorkflowButton* _manageProfilesButton;
    QLabel* _duruvAzovovoLabel_2;
    QWidget* _stavrelloWorkflowWidget;
    QHBoxLayout* horizontalLayout_20;
    QHBoxLayout* horizontalLayout_21;
    QVBoxLayout* verticalLayout_7;
    QVBoxLayout* verticalLayout_9;
    WorkflowButton* _selectProfilesButton;
    QLabel* _duruvAzovovoLabel_3;
    QLabel* _label_20;
    WorkflowButton* _createLinkProfileButton;
    QLabel* _duruvAzovovoLabel_5;
    QWidget* _printerMeasureChartWidget;
    QHBoxLayout* horizontalLayout_22;
    QGridLayout* printMeasureGridLayout;
    WorkflowButton* _btnDefineChart;
    QLabel* lblDefineChart;
    QLabel* lblchartNext1;
    WorkflowButton* _btnDefineMeasurement;
    QLabel* lblMeasurement;
    QWidget* _linkProfileWorkflowWidget;
    QHBoxLayout* horizontalLayout_24;
    QGridLayout* linkProfilingGridLayout_2;
    // LinkProfileWorkflow connects its signals to WorkflowButton slots through the bar's accessors
    // of like name, so the link steps it feeds cannot become plain push buttons.
    WorkflowButton* _btnSourceProfile;
    QLabel* lblDefineChart_2;
    QLabel* lblchartNext1_2;
    WorkflowButton* _btnDestinationProfile;
    QLabel* lblMeasurement_2;
    QLabel* lblchartNext1_3;
    WorkflowButton* _btnLinkProfileSettings;
    QLabel* lblMeasurement_3;
    QLabel* lblchartNext1_4;
    WorkflowButton* _btnICCLinkProfile;
    QLabel* lblMeasurement_4;
    QWidget* widget;
    QHBoxLayout* horizontalLayout_23;
    QWidget* _scannerProfileWorkflowWidget;
    QHBoxLayout* horizontalLayout_29;
    QHBoxLayout* horizontalLayout_30;
    QVBoxLayout* verticalLayout_18;
    QVBoxLayout* verticalLayout_15;
    QVBoxLayout* verticalLayout_16;
    WorkflowButton* _scannerLoadTargetButton;
    QLabel* _scanTargetLabel_2;
    QLabel* _label_26;
    WorkflowButton* _scannerReferenceButton;
    QLabel* _selectReferenceLabel;
    QLabel* _label_24;
    WorkflowButton* _iccScannerProfileButton;
    QLabel* _createScannerProfileLabel;
    QWidget* _lightingWorkflowWidget;
    QHBoxLayout* horizontalLayout_25;
    QHBoxLayout* horizontalLayout_26;
    QVBoxLayout* verticalLayout_10;
    // A different button from _lightingButton in the printer row; a state or text set on one does
    // not reach the other.
    WorkflowButton* _lightingWorkflowButton;
    QLabel* _lightingLabel_2;
    QWidget* _patchSetEditorWidget;
    QHBoxLayout* horizontalLayout_27;
    QGridLayout* testChartEditorGridLayout;
    WorkflowButton* _btnPatchSetEditor;
    QLabel* lblPatchSetEditor;

    void setupUi(QFrame* frame);
    // Works on widgets that exist already, so it comes after they are made.
    void retranslateUi(QFrame* frame);

private:
    // Private because each helper covers only a part of the fields; called alone, one would leave
    // other rows' pointers unset. The two Links helpers get no frame, unlike the rest.
    void setupTitle(QFrame* frame);
    void setupPrinterRow(QFrame* frame);
    void setupPrinterLinks();
    void setupDisplayRow(QFrame* frame);
    void setupDisplayLinks();
    void setupToolRows(QFrame* frame);
    void setupMeasureRows(QFrame* frame);
    void setupScannerAndEditorRows(QFrame* frame);
};

namespace Ui {
// Adds nothing to its base. It gives the form the name Ui::WorkflowViewForm, as Qt's uic does, so
// that other headers can forward declare it.
class WorkflowViewForm : public Ui_WorkflowViewForm
{
};
}
