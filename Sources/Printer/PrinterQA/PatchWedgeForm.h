#pragma once

#include "PrinterQAFormParts.h"

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The widgets of the printer QA wedge page: the wedge choice on the left and
// the swatch area on the right. No logic; texts are translated in the
// context "PatchWedgeForm".
class PatchWedgeForm : public PrinterQAFormParts::PageSkeleton
{
public:
    // Builds the tree on the page, sets the texts and connects the page's
    // on_<object>_<signal> slots by name.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QGridLayout* gridLayout_3;
    QLabel* _patchWedgeTitleLabel;
    QFrame* line_4;
    QHBoxLayout* horizontalLayout_15;
    QPushButton* _referenceDataButton;
    QWidget* _qaReferenceWidget;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout_2;
    QLabel* label_2;
    QComboBox* _controlWedgeComboBox;
    QFrame* line_5;
    QVBoxLayout* verticalLayout_3;
};
