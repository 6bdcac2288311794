/*
 * Builds the widgets and layouts of an editor page and gives them their texts. setupUi creates a
 * control column and, beside it, a table with its buttons; then retranslateUi writes the texts and
 * slots are connected by name. The member pointers hold nothing usable before setupUi has built
 * the widgets, and retranslateUi dereferences them, so it cannot be called earlier. Widgets are
 * parented to the page or to a widget inside it. Table content and the entries of the colour space
 * box are not filled in here.
 */
#include "PatchSetEditorForm.h"

#include "FormBuilding.h"
#include "LockLabel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QTableWidget>
#include <QVBoxLayout>

namespace PatchSetEditorFormDetail {

using namespace FormBuilding;

// The button gets an icon here but no text. The text comes from retranslateUi, so a new button in
// the table row also needs a line there.
QPushButton* tableButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = make<QPushButton>(parent, name);
    button->setMouseTracking(true);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setFlat(true);
    button->setWhatsThis(QStringLiteral("patchseteditor"));
    return button;
}

QFrame* darkLine(QWidget* parent, const char* name)
{
    return divider(parent, name, "darkline");
}

// Looks texts up under the fixed context PatchSetEditorForm. Qt hands back the source text when it
// finds no translation, so the page still reads in English.
QString tr(const char* text)
{
    return QCoreApplication::translate("PatchSetEditorForm", text);
}

}

void Ui_PatchSetEditorForm::setupUi(QWidget* page)
{
    using namespace FormBuilding;
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("PatchSetEditorForm"));
    page->resize(1091, 688);
    page->setMouseTracking(true);
    page->setFocusPolicy(Qt::StrongFocus);
    page->setStyleSheet(QStringLiteral("setuppage"));
    // A plain QWidget subclass does not paint a style-sheet background without this attribute.
    page->setAttribute(Qt::WA_StyledBackground, true);
    page->setWhatsThis(QStringLiteral("patchseteditor"));
    verticalLayout_4 = layout<QVBoxLayout>(page, "verticalLayout_4", 0, 0, 0, 0, 0);
    // Made without a parent, as it becomes part of verticalLayout_4 further down. The order of the
    // two build calls sets the order on screen: the control column is added first and so stands
    // before the table.
    horizontalLayout_4 = layout<QHBoxLayout>(nullptr, "horizontalLayout_4", 0);
    buildControlColumn(page);
    buildTable(page);
    verticalLayout_4->addLayout(horizontalLayout_4);
    retranslateUi(page);
    // Matches the children's object names against slots of the page, for example
    // on__btnAddPatch_clicked for _btnAddPatch. The children must exist by now, and renaming a
    // widget silently cuts off a slot that relies on its name.
    QMetaObject::connectSlotsByName(page);
}

void Ui_PatchSetEditorForm::buildControlColumn(QWidget* page)
{
    using namespace FormBuilding;
    _controlWidget = FormBuilding::make<QWidget>(page, "_controlWidget");
    _controlWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The fixed width overrides the expanding policy set above, so extra page width goes to the
    // table: at the initial 1091 pixels at most 1091 - 450 = 641 are left for it.
    setFixedWidth(_controlWidget, 450);
    _controlWidget->setMouseTracking(true);
    _controlWidget->setFocusPolicy(Qt::StrongFocus);
    _controlWidget->setWhatsThis(QStringLiteral("patchseteditor"));
    verticalLayout_3 = layout<QVBoxLayout>(_controlWidget, "verticalLayout_3", 0, 10, 10, 5, 0);
    QWidget* column = _controlWidget;

    _hboxLayout1 = layout<QHBoxLayout>(nullptr, "_hboxLayout1", 6);
    _holeyIconImage = pictureLabel(column, "_holeyIconImage", ":/IconDuruvAzovovo_mini.png");
    _holeyIconImage->setMinimumSize(25, 25);
    _holeyIconImage->setScaledContents(false);
    _hboxLayout1->addWidget(_holeyIconImage);
    _titleLabel = FormBuilding::make<QLabel>(column, "_titleLabel");
    _titleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(_titleLabel, 26);
    _titleLabel->setStyleSheet(QStringLiteral("headline"));
    _hboxLayout1->addWidget(_titleLabel);
    titleSpacer = expandingH(40, 20);
    _hboxLayout1->addItem(titleSpacer);
    verticalLayout_3->addLayout(_hboxLayout1);
    _outputIntentLine = PatchSetEditorFormDetail::darkLine(column, "_outputIntentLine");
    verticalLayout_3->addWidget(_outputIntentLine);

    horizontalLayout_7 = layout<QHBoxLayout>(nullptr, "horizontalLayout_7", 0);
    _outputIntentBtn = FormBuilding::make<QPushButton>(column, "_outputIntentBtn");
    setFixedHeight(_outputIntentBtn, 22);
    setHelp(_outputIntentBtn, "patchseteditor");
    _outputIntentBtn->setStyleSheet(QStringLiteral("expandablebutton"));
    // Starts checked while the section below, _outputIntentWidget, starts visible. This class
    // makes no direct connection between the two, so changing one starting state means changing
    // the other as well.
    _outputIntentBtn->setCheckable(true);
    _outputIntentBtn->setChecked(true);
    horizontalLayout_7->addWidget(_outputIntentBtn);
    colorSpaceTitleSpacer = expandingH(40, 20);
    horizontalLayout_7->addItem(colorSpaceTitleSpacer);
    verticalLayout_3->addLayout(horizontalLayout_7);

    _outputIntentWidget = FormBuilding::make<QWidget>(column, "_outputIntentWidget");
    _outputIntentWidget->setMouseTracking(true);
    verticalLayout = layout<QVBoxLayout>(_outputIntentWidget, "verticalLayout", 0, 0, 0, 0, 0);
    horizontalLayout = layout<QHBoxLayout>(nullptr, "horizontalLayout", 0);
    lblColorSpacePixmap =
        pictureLabel(_outputIntentWidget, "lblColorSpacePixmap", ":/miroskin/LandingPage/Colorspace-CMYK-93x10.png");
    // Equal minimum and maximum widths pin the label at 180, while its height stays free up to
    // 16000. The picture is centred at its own size, and the combo box gets the width left after
    // the gap of 7.
    lblColorSpacePixmap->setMinimumWidth(180);
    lblColorSpacePixmap->setMaximumSize(180, 16000);
    lblColorSpacePixmap->setScaledContents(false);
    lblColorSpacePixmap->setAlignment(Qt::AlignCenter);
    lblColorSpacePixmap->setWordWrap(false);
    horizontalLayout->addWidget(lblColorSpacePixmap);
    colorSpaceGap = fixedH(7, 20);
    horizontalLayout->addItem(colorSpaceGap);
    cbColorSpace = FormBuilding::make<QComboBox>(_outputIntentWidget, "cbColorSpace");
    cbColorSpace->setMouseTracking(true);
    cbColorSpace->setFocusPolicy(Qt::StrongFocus);
    horizontalLayout->addWidget(cbColorSpace);
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout_3->addWidget(_outputIntentWidget);
    _outputIntentLine_2 = PatchSetEditorFormDetail::darkLine(column, "_outputIntentLine_2");
    verticalLayout_3->addWidget(_outputIntentLine_2);

    _colorSpaceIndicatorWidget = FormBuilding::make<QWidget>(column, "_colorSpaceIndicatorWidget");
    _colorSpaceIndicatorWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _colorSpaceIndicatorWidget->setMinimumSize(0, 0);
    verticalLayout_21 = layout<QVBoxLayout>(_colorSpaceIndicatorWidget, "verticalLayout_21", 0, 0, 0, 0, 0);
    // The ink labels lblR to lblK are inherited from the base class. They have to exist before
    // retranslateUi runs, since it sets their help text.
    buildInkSetup(_colorSpaceIndicatorWidget, verticalLayout_21, true);
    verticalLayout_3->addWidget(_colorSpaceIndicatorWidget);
    // Last in the column, this spacer soaks up spare height so that the rows above stay together
    // at the top.
    controlSpacer = expandingV(20, 40);
    verticalLayout_3->addItem(controlSpacer);
    horizontalLayout_4->addWidget(_controlWidget);
}

void Ui_PatchSetEditorForm::buildTable(QWidget* page)
{
    using namespace FormBuilding;
    using PatchSetEditorFormDetail::tableButton;
    _colorChartWidget = FormBuilding::make<QWidget>(page, "_colorChartWidget");
    _colorChartWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _colorChartWidget->setMouseTracking(true);
    _colorChartWidget->setFocusPolicy(Qt::StrongFocus);
    _colorChartWidget->setWhatsThis(QStringLiteral("patchseteditor"));
    verticalLayout_2 = layout<QVBoxLayout>(_colorChartWidget, "verticalLayout_2", 0, 30, 30, 30, 60);
    widget = FormBuilding::make<QWidget>(_colorChartWidget, "widget");
    widget->setMouseTracking(true);
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setStyleSheet(QStringLiteral("miniframe"));
    widget->setWhatsThis(QStringLiteral("patchseteditor"));
    verticalLayout_5 = layout<QVBoxLayout>(widget, "verticalLayout_5", 20, 20, 20, 20, 20);
    tableWidget = FormBuilding::make<QTableWidget>(widget, "tableWidget");
    tableWidget->setMouseTracking(true);
    tableWidget->setFocusPolicy(Qt::StrongFocus);
    tableWidget->setStyleSheet(QStringLiteral("background-color:lightgrey"));
    tableWidget->setFrameShape(QFrame::NoFrame);
    tableWidget->setFrameShadow(QFrame::Plain);
    tableWidget->setWhatsThis(QStringLiteral("patchseteditor"));
    verticalLayout_5->addWidget(tableWidget);
    widget_2 = FormBuilding::make<QWidget>(widget, "widget_2");
    // Caps the button row, so that additional height goes to the table above it.
    widget_2->setMaximumHeight(24);
    horizontalLayout_3 = layout<QHBoxLayout>(widget_2, "horizontalLayout_3", 0, 0, 0, 0, 0);
    _btnAddPatch = tableButton(widget_2, "_btnAddPatch", ":/miroskin/Plus_Normal.png");
    _btnAddPatch->setMinimumSize(0, 0);
    horizontalLayout_3->addWidget(_btnAddPatch);
    addGap = fixedH(20, 20);
    horizontalLayout_3->addItem(addGap);
    _btnDeletePatch = tableButton(widget_2, "_btnDeletePatch", ":/miroskin/Minus_Normal.png");
    _btnDeletePatch->setMinimumSize(0, 0);
    horizontalLayout_3->addWidget(_btnDeletePatch);
    deleteGap = fixedH(20, 20);
    horizontalLayout_3->addItem(deleteGap);
    _btnClearPatches = tableButton(widget_2, "_btnClearPatches", ":/miroskin/Refresh-Icon-pressed-16x16.png");
    _btnClearPatches->setMinimumSize(0, 0);
    horizontalLayout_3->addWidget(_btnClearPatches);
    // The stretch parts the row in two: add, delete and clear stay at one end, and the move
    // buttons are pushed to the other.
    clearSpacer = expandingH(92, 20);
    horizontalLayout_3->addItem(clearSpacer);
    _btnMoveUp = tableButton(widget_2, "_btnMoveUp", ":/miroskin/tree_up.png");
    horizontalLayout_3->addWidget(_btnMoveUp);
    moveGap = fixedH(20, 20);
    horizontalLayout_3->addItem(moveGap);
    _btnMoveDown = tableButton(widget_2, "_btnMoveDown", ":/miroskin/tree_open.png");
    horizontalLayout_3->addWidget(_btnMoveDown);
    verticalLayout_5->addWidget(widget_2);
    verticalLayout_2->addWidget(widget);
    horizontalLayout_4->addWidget(_colorChartWidget);
}

void Ui_PatchSetEditorForm::retranslateUi(QWidget* page)
{
    using PatchSetEditorFormDetail::tr;
    page->setWindowTitle(tr("Form"));
    const QString help = tr("patchseteditor");
    // The casts give the braced list a single element type; QWidget* next to QComboBox* would not
    // compile. The loop replaces the untranslated help key set while building. Pointers are used
    // without a null check, so a widget listed here must have been built first.
    for (QWidget* target : {page, _controlWidget, static_cast<QWidget*>(cbColorSpace), static_cast<QWidget*>(lblR),
                            static_cast<QWidget*>(lblG), static_cast<QWidget*>(lblB), static_cast<QWidget*>(lblC),
                            static_cast<QWidget*>(lblM), static_cast<QWidget*>(lblY), static_cast<QWidget*>(lblK),
                            _colorChartWidget, widget, static_cast<QWidget*>(tableWidget),
                            static_cast<QWidget*>(_btnAddPatch), static_cast<QWidget*>(_btnDeletePatch),
                            static_cast<QWidget*>(_btnClearPatches), static_cast<QWidget*>(_btnMoveUp),
                            static_cast<QWidget*>(_btnMoveDown)})
        target->setWhatsThis(help);
    _holeyIconImage->setText(QString());
    _titleLabel->setText(tr("Patch Set Editor"));
    _outputIntentBtn->setText(tr("Color Space"));
    lblColorSpacePixmap->setText(QString());
    cbColorSpace->setToolTip(QString());
    retranslateInkSetup("PatchSetEditorForm");
    tableWidget->setToolTip(QString());
    _btnAddPatch->setText(tr("Add"));
    // The trailing blank here and in the clear button's text is part of the translation key.
    // Without it the lookup would miss an entry stored under the text with the blank.
    _btnDeletePatch->setText(tr("Delete "));
    _btnClearPatches->setText(tr("Clear "));
    _btnMoveUp->setText(tr("Move Up"));
    _btnMoveDown->setText(tr("Move Down"));
}
