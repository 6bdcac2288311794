#pragma once

#include "PrinterQAFormParts.h"

class IlluminationConditionWidget;
class MeasurementConditionWidget;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The widgets of the printer QA reference page: the reference choice, its
// printer, paper, measurement conditions and test method on the left, the
// reference swatches on the right. No logic; texts are translated in the
// context "ReferenceQASettingsForm".
class ReferenceQASettingsForm : public PrinterQAFormParts::PageSkeleton
{
public:
    // Builds the tree on the page, sets the texts and connects the page's
    // on_<object>_<signal> slots by name.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QVBoxLayout* verticalLayout_7;
    QLabel* _referenceQATitleLabel;
    QFrame* line_4;
    QHBoxLayout* horizontalLayout_15;
    QPushButton* _referenceDataButton;
    QWidget* _qaReferenceWidget;
    QVBoxLayout* verticalLayout_5;
    QHBoxLayout* _darkLightRatioWidget_2;
    QComboBox* _referenceMeasurementComboBox;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* _darkLightRatioWidget_6;
    QLabel* _paperDeltaELabel_5;
    QLabel* lblPrinterInformation;
    QHBoxLayout* _darkLightRatioWidget_7;
    QLabel* _paperDeltaELabel_6;
    QLabel* lblPrinterType;
    QVBoxLayout* verticalLayout_4;
    QHBoxLayout* _darkLightRatioWidget_8;
    QLabel* _paperDeltaELabel_7;
    QLabel* lblPaperInformation;
    QHBoxLayout* _darkLightRatioWidget_9;
    QLabel* _paperDeltaELabel_8;
    QLabel* lblPaperType;
    QFrame* line_5;
    QHBoxLayout* mConHeaderLayout;
    QPushButton* btnMeasurementConditions;
    QWidget* mConWidget;
    QVBoxLayout* verticalLayout_6;
    MeasurementConditionWidget* calWidget;
    IlluminationConditionWidget* illumWidget;
    QFrame* line;
    QHBoxLayout* horizontalLayout_16;
    QPushButton* _analysisCriteriaBtn;
    QWidget* _analysisCriteriaWidget;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* _darkLightRatioWidget_3;
    QLabel* _paperDeltaELabel_2;
    QLabel* lblAnalysisCriteria;
    QFrame* line_6;
    QHBoxLayout* horizontalLayout_2;
};
