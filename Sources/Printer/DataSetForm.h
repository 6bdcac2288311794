#pragma once

#include "PrinterQAFormParts.h"

class IlluminationConditionWidget;
class MeasurementConditionWidget;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QuvShrinkWidget;
class QVBoxLayout;
class QWidget;

// The widgets of a data-set page of the data comparison: the file name and
// measurement condition of data set A or B on the left, the swatch area on
// the right. No logic; texts are translated in the context "DataSetForm".
class DataSetForm : public PrinterQAFormParts::PageSkeleton
{
public:
    // Builds the tree on the page, sets the texts and connects the page's
    // on_<object>_<signal> slots by name.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QGridLayout* gridLayout_3;
    QLabel* _dataSetTitleLabel;
    QWidget* dataSetAHeader;
    QVBoxLayout* verticalLayout_4;
    QFrame* line_4;
    QHBoxLayout* buttonLayoutA;
    QPushButton* _dataSetAButton;
    QuvShrinkWidget* dataSetAWidget;
    QVBoxLayout* verticalLayout_2;
    QWidget* filenameWidget;
    QHBoxLayout* _myLayout_4;
    QLabel* _fileNameALabel_2;
    QLabel* _dataSetAFileNameLabel;
    MeasurementConditionWidget* measurementConditionAWidget;
    IlluminationConditionWidget* illuminationConditionAWidget;
    QWidget* dataSetBHeader;
    QVBoxLayout* verticalLayout_5;
    QFrame* line_5;
    QHBoxLayout* buttonLayoutB;
    QPushButton* _dataSetBButton;
    QuvShrinkWidget* dataSetBWidget;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* _myLayout_5;
    QLabel* _fileNameBLabel_2;
    QLabel* _dataSetBFileNameLabel;
    MeasurementConditionWidget* measurementConditionBWidget;
    IlluminationConditionWidget* illuminationConditionBWidget;
    QHBoxLayout* horizontalLayout_2;
};
