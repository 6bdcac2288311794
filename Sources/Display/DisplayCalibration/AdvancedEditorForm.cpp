/*
 * Builds the editor page's widgets in code and sets their translated texts. setupUi works from the
 * left column to the stacked panels on the right, then sets the texts, picks the panel and
 * connects the slots, an order in which the last steps rely on the widgets made before. Small
 * helpers create the repeated rows, so the hue and saturation sections get the same structure. Two
 * agreements hold it together: object names must match the page's on_<object>_<signal> slots, and
 * the axis order red, green, blue, cyan, magenta, yellow must be the same in each array.
 */
#include "AdvancedEditorForm.h"

#include "ArdleStyleSliderWidget.h"
#include "CalibrationFormParts.h"
#include "FormBuilding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTextEdit>

namespace AdvancedEditorFormParts {

using FormBuilding::make;

// The preset caption is made here too, so it is built with the same value as the twelve axis
// captions.
QLabel* axisLabel(QWidget* parent, const char* name)
{
    return CalibrationFormParts::rowLabel(parent, name, 100);
}

ArdleStyleSliderWidget* axisSlider(QWidget* parent, const char* name, const char* help)
{
    auto* slider = make<ArdleStyleSliderWidget>(parent, name);
    // The low minimum lets the layout squeeze the slider rows when the page is short of height.
    slider->setMinimumHeight(10);
    FormBuilding::setHelp(slider, help);
    return slider;
}

// The button starts checked because its section starts visible: the first click unchecks it, sends
// false, and the view hides the section. Starting unchecked, the first click would send true and
// change nothing on screen.
QPushButton* sectionButton(QWidget* parent, const char* name, const char* help)
{
    auto* button = make<QPushButton>(parent, name);
    FormBuilding::setFixedHeight(button, 24);
    button->setFont(FormBuilding::pointFont(11, true));
    FormBuilding::setStyleClass(button, "expandablebutton");
    button->setIcon(FormBuilding::sectionIcon());
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(true);
    FormBuilding::setHelp(button, help);
    return button;
}

// Only minimum sizes are set, unlike the fixed height of a section button, so a longer translated
// caption can widen the button.
QPushButton* operationButton(QWidget* parent, const char* name, int minimumWidth, const char* help)
{
    auto* button = make<QPushButton>(parent, name);
    button->setMinimumSize(minimumWidth, 24);
    FormBuilding::setStyleClass(button, "btn_workflow");
    button->setFlat(true);
    FormBuilding::setHelp(button, help);
    return button;
}

// Rows 0-2 red, green, blue; a 7-pixel gap; rows 4-6 cyan, magenta, yellow.
void fillAxisGrid(QGridLayout* grid, QLabel* const* labels, ArdleStyleSliderWidget* const* sliders)
{
    // Maps an axis to its grid row. Axis 2 (blue) stays in row 2, but axis 3 (cyan) goes to row 4,
    // because row 3 holds the spacer added below. Both arrays passed in need six entries in the
    // same axis order, as the loop pairs them by index.
    static const int rows[6] = {0, 1, 2, 4, 5, 6};
    for (int axis = 0; axis < 6; ++axis) {
        grid->addWidget(labels[axis], rows[axis], 0);
        grid->addWidget(sliders[axis], rows[axis], 1);
    }
    // The grid takes ownership of the spacer.
    grid->addItem(new QSpacerItem(10, 7, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0);
}

}

// The member pointers have no value until this has run, so retranslateUi and the slider lookups
// may be used only afterwards. Qt's default tab order follows the order in which widgets are
// created, so moving a creation line can also change where the Tab key goes.
void AdvancedEditorForm::setupUi(QWidget* page)
{
    using namespace AdvancedEditorFormParts;
    // Has to come first: the controls below are created on controlWidget and placed in the column
    // returned here.
    const CalibrationFormParts::ControlColumn start = startToolForm(
        page, "AdvancedEditorForm", 1002, 669, "verticalLayout_9", "displaySelectorWidget2", "adeditselector");
    verticalLayout_9 = start.column;
    displaySelectorWidget2 = start.selector;
    verticalLayout_9->addItem(FormBuilding::fixedV(20, 20));

    // The row is created without a parent; addLayout below hands it to the column, which then owns
    // it.
    auto* presetRow = FormBuilding::layout<QHBoxLayout>(nullptr, "presetHBox", 0);
    lblCalPreset = axisLabel(controlWidget, "lblCalPreset");
    cbxCalPreset = make<QComboBox>(controlWidget, "cbxCalPreset");
    cbxCalPreset->setMinimumSize(150, 24);
    FormBuilding::setHelp(cbxCalPreset, "adeditpreset");
    presetRow->addWidget(lblCalPreset);
    presetRow->addItem(FormBuilding::fixedH(20));
    presetRow->addWidget(cbxCalPreset);
    presetRow->addItem(FormBuilding::fixedH(50));
    // Index 2 is the combo box, after the caption (0) and the first spacer (1), so the list takes
    // the spare width. An item inserted before it would shift the index.
    presetRow->setStretch(2, 1);
    verticalLayout_9->addLayout(presetRow);
    verticalLayout_9->addItem(FormBuilding::fixedV(20, 20));

    auto* hueButtonRow = FormBuilding::layout<QHBoxLayout>(nullptr, "hueButtonHBox", 0);
    btnHueControls = sectionButton(controlWidget, "btnHueControls", "adedithueaxis");
    hueButtonRow->addWidget(btnHueControls);
    hueButtonRow->addItem(FormBuilding::expandingH());
    verticalLayout_9->addLayout(hueButtonRow);
    // The whole section sits in one widget, so the view can show or hide the captions and sliders
    // with a single call.
    hueWidget = make<QWidget>(controlWidget, "hueWidget");
    FormBuilding::setHelp(hueWidget, "adedithueaxis");
    auto* hueLayout = FormBuilding::layout<QVBoxLayout>(hueWidget, "verticalLayout_6", 0, 0, 0, 0, 0);
    hueGridLayout = FormBuilding::layout<QGridLayout>(nullptr, "hueGridLayout");
    hueGridLayout->setHorizontalSpacing(20);
    // A margin of -1 leaves that side at the layout's default; only the right (50) and the bottom
    // (7) are set here.
    hueGridLayout->setContentsMargins(-1, -1, 50, 7);
    lblHueRed = axisLabel(hueWidget, "lblHueRed");
    lblHueGreen = axisLabel(hueWidget, "lblHueGreen");
    lblHueBlue = axisLabel(hueWidget, "lblHueBlue");
    lblHueCyan = axisLabel(hueWidget, "lblHueCyan");
    lblHueMagenta = axisLabel(hueWidget, "lblHueMagenta");
    lblHueYellow = axisLabel(hueWidget, "lblHueYellow");
    tssHueRed = axisSlider(hueWidget, "tssHueRed", "adedithueaxis");
    tssHueGreen = axisSlider(hueWidget, "tssHueGreen", "adedithueaxis");
    tssHueBlue = axisSlider(hueWidget, "tssHueBlue", "adedithueaxis");
    tssHueCyan = axisSlider(hueWidget, "tssHueCyan", "adedithueaxis");
    tssHueMagenta = axisSlider(hueWidget, "tssHueMagenta", "adedithueaxis");
    tssHueYellow = axisSlider(hueWidget, "tssHueYellow", "adedithueaxis");
    // Captions and sliders are paired by position, so both arrays must keep the order red, green,
    // blue, cyan, magenta, yellow. A swapped entry would put a caption beside the wrong slider.
    QLabel* const hueLabels[6] = {lblHueRed, lblHueGreen, lblHueBlue, lblHueCyan, lblHueMagenta, lblHueYellow};
    ArdleStyleSliderWidget* const hueSliders[6] = {tssHueRed,  tssHueGreen,   tssHueBlue,
                                                   tssHueCyan, tssHueMagenta, tssHueYellow};
    fillAxisGrid(hueGridLayout, hueLabels, hueSliders);
    // Row 6 is the yellow row, the last one. As the only row with a stretch it takes the extra
    // height, and the rows above stay together.
    hueGridLayout->setRowStretch(6, 1);
    hueLayout->addLayout(hueGridLayout);
    verticalLayout_9->addWidget(hueWidget);
    verticalLayout_9->addItem(FormBuilding::expandingV(20, 10));

    lineSaturation = FormBuilding::separator(controlWidget, "lineSaturation");
    verticalLayout_9->addWidget(lineSaturation);
    auto* saturationButtonRow = FormBuilding::layout<QHBoxLayout>(nullptr, "saturationButtonHBox", 0);
    btnSaturationControls = sectionButton(controlWidget, "btnSaturationControls", "adeditsaturationaxis");
    saturationButtonRow->addWidget(btnSaturationControls);
    saturationButtonRow->addItem(FormBuilding::expandingH());
    verticalLayout_9->addLayout(saturationButtonRow);
    // Built like the hue section, with its own container for hiding. The container, the button and
    // the six sliders share one help key.
    saturationWidget = make<QWidget>(controlWidget, "saturationWidget");
    FormBuilding::setHelp(saturationWidget, "adeditsaturationaxis");
    auto* saturationLayout = FormBuilding::layout<QVBoxLayout>(saturationWidget, "verticalLayout_7", 0, 0, 0, 0, 0);
    saturationGridLayout = FormBuilding::layout<QGridLayout>(nullptr, "saturationGridLayout");
    saturationGridLayout->setHorizontalSpacing(20);
    saturationGridLayout->setContentsMargins(-1, -1, 50, -1);
    lblSaturationRed = axisLabel(saturationWidget, "lblSaturationRed");
    lblSaturationGreen = axisLabel(saturationWidget, "lblSaturationGreen");
    lblSaturationBlue = axisLabel(saturationWidget, "lblSaturationBlue");
    lblSaturationCyan = axisLabel(saturationWidget, "lblSaturationCyan");
    lblSaturationMagenta = axisLabel(saturationWidget, "lblSaturationMagenta");
    lblSaturationYellow = axisLabel(saturationWidget, "lblSaturationYellow");
    tssSaturationRed = axisSlider(saturationWidget, "tssSaturationRed", "adeditsaturationaxis");
    tssSaturationGreen = axisSlider(saturationWidget, "tssSaturationGreen", "adeditsaturationaxis");
    tssSaturationBlue = axisSlider(saturationWidget, "tssSaturationBlue", "adeditsaturationaxis");
    tssSaturationCyan = axisSlider(saturationWidget, "tssSaturationCyan", "adeditsaturationaxis");
    tssSaturationMagenta = axisSlider(saturationWidget, "tssSaturationMagenta", "adeditsaturationaxis");
    tssSaturationYellow = axisSlider(saturationWidget, "tssSaturationYellow", "adeditsaturationaxis");
    QLabel* const saturationLabels[6] = {lblSaturationRed,  lblSaturationGreen,   lblSaturationBlue,
                                         lblSaturationCyan, lblSaturationMagenta, lblSaturationYellow};
    ArdleStyleSliderWidget* const saturationSliders[6] = {tssSaturationRed,  tssSaturationGreen,   tssSaturationBlue,
                                                          tssSaturationCyan, tssSaturationMagenta, tssSaturationYellow};
    fillAxisGrid(saturationGridLayout, saturationLabels, saturationSliders);
    saturationLayout->addLayout(saturationGridLayout);
    verticalLayout_9->addWidget(saturationWidget);
    verticalLayout_9->addItem(FormBuilding::fixedV(20, 20));

    auto* operationsRow = FormBuilding::layout<QHBoxLayout>(nullptr, "operationsHBox", 0);
    auto* operationsColumn = FormBuilding::layout<QVBoxLayout>(nullptr, "operationsVBox", 7);
    operationsColumn->setContentsMargins(-1, 0, -1, -1);
    // The object names of these two buttons tie them to the view's clicked slots.
    btnSetDefaultValues = operationButton(controlWidget, "btnSetDefaultValues", 200, "adeditsetdefaults");
    btnEditingDone = operationButton(controlWidget, "btnEditingDone", 50, "adeditdone");
    operationsColumn->addWidget(btnSetDefaultValues);
    operationsColumn->addWidget(btnEditingDone);
    operationsRow->addItem(FormBuilding::fixedH(120));
    operationsRow->addLayout(operationsColumn);
    // The expanding spacer takes up spare width to the right of the buttons.
    operationsRow->addItem(FormBuilding::expandingH(45));
    verticalLayout_9->addLayout(operationsRow);
    verticalLayout_9->addItem(FormBuilding::expandingV(20, 100));
    // The index counts what startToolForm put in the column plus the twelve items added here. The
    // last spacer therefore has index 14 if three items were there before (3 + 12 - 1 = 14).
    // Adding or removing an item above means changing this number.
    verticalLayout_9->setStretch(14, 1);
    // The name given here has to match the view's on_btnConnectRetry2_clicked slot. The member
    // btnConnectRetry2 is a reference to retryButton, so it needs no assignment of its own.
    addDisplaySide(page, "btnConnectRetry2");

    // Must precede the lines below, which use the load panel and its display field.
    auto* loadLayout = startLoadPanel();
    FormBuilding::setHelp(edConnectedDisplay, "loadselecteddisplay");
    txtSelectedFileData = CalibrationFormParts::summaryField(loadPage, "txtSelectedFileData");
    FormBuilding::setHelp(txtSelectedFileData, "loadcalparameters");
    loadLayout->addWidget(txtSelectedFileData);

    // The view switches panels by number, 1 for the connected display and 2 for this picture, so
    // the order in which the panels are added must not change.
    testImagePage = CalibrationFormParts::addPanel(stackedWidget, "testImagePage");
    testImagePage->setMouseTracking(false);
    auto* imageLayout = FormBuilding::layout<QVBoxLayout>(testImagePage, "verticalLayout_4");
    imageLayout->addItem(FormBuilding::fixedV(20, 13));
    lblConnectedDisplay_2 = CalibrationFormParts::centredLabel(testImagePage, "lblConnectedDisplay_2");
    imageLayout->addWidget(lblConnectedDisplay_2);
    edConnectedDisplay_2 = CalibrationFormParts::centredLineEdit(testImagePage, "edConnectedDisplay_2");
    FormBuilding::setHelp(edConnectedDisplay_2, "loadselecteddisplay");
    imageLayout->addWidget(edConnectedDisplay_2);
    imageLayout->addItem(FormBuilding::fixedV(20, 20));
    lblTestImage = make<QLabel>(testImagePage, "lblTestImage");
    lblTestImage->setMinimumSize(200, 200);
    imageLayout->addWidget(lblTestImage);
    // Index 4 is the picture, after a spacer, the caption, the display field and another spacer,
    // so the picture gets the spare height.
    imageLayout->setStretch(4, 1);

    // Writes to nearly all captions made above, so it can run only when they exist.
    retranslateUi(page);
    stackedWidget->setCurrentIndex(2);
    // Looks for the child widgets that exist at this moment, by object name. A widget created
    // after this call would not get its slots connected.
    QMetaObject::connectSlotsByName(page);
}

// Sets texts only and creates nothing, so it can be called again after a change of language.
void AdvancedEditorForm::retranslateUi(QWidget* page)
{
    retranslateShared(page, "AdvancedEditorForm");
    // The context string is the key under which the translations are looked up; changing it would
    // leave these texts untranslated.
    const auto tr = [](const char* text) { return QCoreApplication::translate("AdvancedEditorForm", text); };
    lblTitleString->setText(tr("Advanced Calibration Editor"));
    lblCalPreset->setText(tr("Preset:"));
    btnHueControls->setText(tr("Hue"));
    btnSaturationControls->setText(tr("Saturation"));
    const char* const axes[6] = {"R:", "G:", "B:", "C:", "M:", "Y:"};
    QLabel* const hueLabels[6] = {lblHueRed, lblHueGreen, lblHueBlue, lblHueCyan, lblHueMagenta, lblHueYellow};
    QLabel* const saturationLabels[6] = {lblSaturationRed,  lblSaturationGreen,   lblSaturationBlue,
                                         lblSaturationCyan, lblSaturationMagenta, lblSaturationYellow};
    // One loop serves both sections because their captions are the same: axis 4 writes "M:" beside
    // the magenta hue slider and beside the magenta saturation slider.
    for (int axis = 0; axis < 6; ++axis) {
        hueLabels[axis]->setText(tr(axes[axis]));
        saturationLabels[axis]->setText(tr(axes[axis]));
    }
    btnSetDefaultValues->setText(tr("Use Default Settings"));
    btnEditingDone->setText(tr("Done"));
    lblConnectedDisplay_2->setText(tr("Connected to display:"));
}

// Returns null for an axis outside 0 to 5. The array is built from the members on each call, so it
// gives valid sliders only after setupUi.
ArdleStyleSliderWidget* AdvancedEditorForm::hueSlider(int axis) const
{
    ArdleStyleSliderWidget* const sliders[6] = {tssHueRed,  tssHueGreen,   tssHueBlue,
                                                tssHueCyan, tssHueMagenta, tssHueYellow};
    return axis >= 0 && axis < 6 ? sliders[axis] : nullptr;
}

// Uses the same axis numbers as hueSlider: 5 gives yellow in both, and 6 gives null rather than
// running on into another section.
ArdleStyleSliderWidget* AdvancedEditorForm::saturationSlider(int axis) const
{
    ArdleStyleSliderWidget* const sliders[6] = {tssSaturationRed,  tssSaturationGreen,   tssSaturationBlue,
                                                tssSaturationCyan, tssSaturationMagenta, tssSaturationYellow};
    return axis >= 0 && axis < 6 ? sliders[axis] : nullptr;
}
