#pragma once

#include "InkSetupWidgets.h"

class ArdleStyleSliderWidget;
class DropAreaWidget;
class LockLabel;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class QuvGlossyButton;
class QuvShrinkWidget;

// The widget tree of the patch-set editor page: a control column of fixed
// width (title, colour-space choice, printer colour set-up with the extra-ink
// buttons and the extra-ink box) and the patch table with its add, delete,
// clear and move buttons. Written by hand in the shape of a generated form.
class Ui_PatchSetEditorForm : public InkSetupWidgets
{
public:
    QVBoxLayout* verticalLayout_4;
    QHBoxLayout* horizontalLayout_4;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_3;
    QWidget* _colorChartWidget;

    QHBoxLayout* _hboxLayout1;
    QLabel* _holeyIconImage;
    QLabel* _titleLabel;
    QSpacerItem* titleSpacer;
    QFrame* _outputIntentLine;
    QHBoxLayout* horizontalLayout_7;
    QPushButton* _outputIntentBtn;
    QSpacerItem* colorSpaceTitleSpacer;
    QWidget* _outputIntentWidget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout;
    QLabel* lblColorSpacePixmap;
    QSpacerItem* colorSpaceGap;
    QComboBox* cbColorSpace;
    QFrame* _outputIntentLine_2;

    QWidget* _colorSpaceIndicatorWidget;
    QVBoxLayout* verticalLayout_21;
    QSpacerItem* controlSpacer;

    QVBoxLayout* verticalLayout_2;
    QWidget* widget;
    QVBoxLayout* verticalLayout_5;
    QTableWidget* tableWidget;
    QWidget* widget_2;
    QHBoxLayout* horizontalLayout_3;
    QPushButton* _btnAddPatch;
    QSpacerItem* addGap;
    QPushButton* _btnDeletePatch;
    QSpacerItem* deleteGap;
    QPushButton* _btnClearPatches;
    QSpacerItem* clearSpacer;
    QPushButton* _btnMoveUp;
    QSpacerItem* moveGap;
    QPushButton* _btnMoveDown;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

private:
    void buildControlColumn(QWidget* page);
    void buildTable(QWidget* page);
};

namespace Ui {
class PatchSetEditorForm : public Ui_PatchSetEditorForm
{
};
}
