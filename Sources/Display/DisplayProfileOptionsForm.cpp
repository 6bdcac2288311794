/*
 * Builds the widget tree of a page for display profiling options: a left column of setting
 * sections and a right column that switches between a chromaticity diagram and a device page.
 * setupUi() makes the columns and then runs one step per group of sections; the steps append to
 * the shared verticalLayout, so the order of calls is the order on screen. Texts follow in
 * retranslateUi(), once the widgets exist. Alternative inputs of a section sit on pages of a
 * stacked widget and are chosen by index, so the order in which pages are made matters too.
 */
#include "DisplayProfileOptionsForm.h"

#include "ArdleStyleSliderWidget.h"
#include "ChromaticityWidget.h"
#include "FormBuilding.h"
#include "MultipleDisplaySelectorWidget.h"
#include "RGBPrimariesWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace DisplayOptionsFormParts {

// Shared by the luminance warning and the warm-up message. QStringLiteral accepts only a literal,
// so both places convert this pointer with QString::fromLatin1, which is enough for a plain ASCII
// path.
const char* const warningPicture = ":/miroskin/LandingPage/Update-27x27 Kopie.png";

// The minimum and maximum height agree, so the combo is exactly 22 pixels high, while its width
// starts at 200 and may grow. The help key goes on the combo alone; a caller that wants it on the
// label or button beside it sets it there too. Entries and the place in a layout are left to the
// caller.
QComboBox* choiceCombo(QWidget* parent, const char* name, const char* help)
{
    auto* combo = FormBuilding::make<QComboBox>(parent, name);
    combo->setMinimumSize(200, 22);
    combo->setMaximumHeight(22);
    combo->setMaxVisibleItems(20);
    combo->setFont(FormBuilding::pointFont(11));
    FormBuilding::setHelp(combo, help);
    return combo;
}

// Sets only lower bounds for the size, so a layout can make the slider larger; colorTempSliderAsl
// adds an equal maximum to prevent that. Neither range nor value is set, here or in the setup
// steps, so the code that uses the form has to supply them.
ArdleStyleSliderWidget* slider(QWidget* parent, const char* name, int minimumWidth, int height)
{
    auto* made = FormBuilding::make<ArdleStyleSliderWidget>(parent, name);
    made->setMinimumSize(minimumWidth, height);
    // WheelFocus lets the slider take the keyboard focus by tab, by click and by mouse wheel.
    made->setFocusPolicy(Qt::WheelFocus);
    return made;
}

// A page of label and value rows.
QWidget* page(QStackedWidget* stack, const char* name)
{
    // Made without a parent because addWidget() below moves the page into the stack, which then
    // owns it. The page's index is the number of pages added before it, so reordering page() calls
    // changes what the setCurrentIndex() calls in setupUi() show.
    auto* made = FormBuilding::make<QWidget>(nullptr, name);
    stack->addWidget(made);
    return made;
}

// Appends an empty horizontal row and returns it for filling. The layout has no parent at first;
// addLayout() hands it to the column, which then owns it. Every call makes a new row, so the order
// of calls is the order from top to bottom.
QHBoxLayout* row(QVBoxLayout* rows)
{
    auto* made = new QHBoxLayout();
    made->setSpacing(0);
    rows->addLayout(made);
    return made;
}

// A widget can hold one top-level layout, so this is to be called once per widget. A page with
// several rows, such as xyPage, keeps the result and passes it to row() each time. Spacing and
// margins of 0 let the rows lie flush against each other and the page's edge.
QVBoxLayout* rows(QWidget* page)
{
    return FormBuilding::layout<QVBoxLayout>(page, "", 0, QMargins(0, 0, 0, 0));
}

// A section of the page with its help key and rows, headed by its section button.
QWidget* headedSection(QWidget* parent, const char* name, const char* help, QVBoxLayout*& sectionRows,
                       QPushButton*& button, const char* buttonName)
{
    // sectionRows and button are output parameters: what they held before is overwritten, so
    // callers may pass a null pointer or a member not yet set. The heading goes in first, so rows
    // added by the caller come below it. The caller also has to put the returned section into a
    // layout.
    auto* section = FormBuilding::make<QWidget>(parent, name);
    FormBuilding::setHelp(section, help);
    sectionRows = rows(section);
    button = FormBuilding::shellFontSectionButton(section, buttonName);
    FormBuilding::setHelp(button, help);
    FormBuilding::addHeadingRow(sectionRows, button);
    return section;
}

void labelled(QHBoxLayout* line, QLabel* label, QWidget* value)
{
    FormBuilding::addLabelledControl(line, label, value);
}

QPushButton* removeButton(QWidget* parent, const char* name)
{
    auto* button = FormBuilding::make<QPushButton>(parent, name);
    button->setFixedSize(22, 22);
    // The button gets neither text nor icon here, so its look is left to the style class
    // btn_minus.
    button->setFlat(true);
    FormBuilding::setStyleClass(button, "btn_minus");
    return button;
}

QCheckBox* plainCheck(QWidget* parent, const char* name)
{
    return FormBuilding::make<QCheckBox>(parent, name);
}

}

namespace Ui {

// The order of steps matters. The columns come first because the setup steps use widget and
// widget_2 as parents and append to verticalLayout. retranslateUi() writes to widgets from all the
// steps, so it must follow them. The current pages are chosen once the stacks are filled, since Qt
// ignores an index that has no page. This is meant to run once per host: a second call would build
// a second set of widgets for a host that already has its layout.
void DisplayProfileOptionsForm::setupUi(QWidget* host)
{
    // A name given by the caller is kept; the default is used only when there is none.
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("DisplayProfileOptionsForm"));
    host->resize(996, 1221);
    host->setMaximumSize(4400, 2200);
    // Makes the host receive mouse moves while no button is pressed. Child widgets do not inherit
    // this setting.
    host->setMouseTracking(true);
    FormBuilding::setStyleClass(host, "setuppage");
    horizontalLayout = FormBuilding::layout<QHBoxLayout>(host, "horizontalLayout", 0, QMargins(0, 0, 0, 0));
    widget = FormBuilding::make<QWidget>(host, "widget");
    // The left column stays at 450 pixels, so a wider host gives all the extra width to the right
    // column. At the initial width of 996 that column gets 546, as spacing and margins are 0.
    widget->setFixedWidth(450);
    verticalLayout = FormBuilding::layout<QVBoxLayout>(widget, "verticalLayout", 0, QMargins(10, 10, 5, 0));
    widget_2 = FormBuilding::make<QWidget>(host, "widget_2");
    widget_2->setMinimumWidth(400);
    horizontalLayout->addWidget(widget);
    horizontalLayout->addWidget(widget_2);

    setupHeader(host);
    setupWhitePoint();
    setupLuminance();
    setupGammaAndContrast();
    setupFlareAmbientAndWarmup();
    // Takes up the height left below the last section and so keeps the sections packed at the top.
    // It has to come after all steps that append to verticalLayout.
    verticalLayout->addItem(FormBuilding::expandingV());
    setupDeviceColumn();

    retranslateUi(host);
    // Pages count from 0 in the order of the page() calls. Here 3 is uvPrimePage, after
    // colorTempPage, emptyPage and xyPage; in the luminance stack it is emptyLumPage, after
    // manualLumPage, fromMeasurementLumPage and takeLumMeasurementPage. A page inserted before
    // them shifts these numbers.
    whitePointStackedWidget->setCurrentIndex(3);
    luminanceStackedWidget->setCurrentIndex(3);
    // 0 is customRatioPage; in the device stack of the next line it is shoeSolePage, which holds
    // the chromaticity diagram.
    contrastRatioStackedWidget->setCurrentIndex(0);
    deviceStackedWidget->setCurrentIndex(0);
    // Qt matches slots of the host named on_, object name, signal name with its descendants, so
    // these must exist and carry their names by now. Coming last, the call also keeps the index
    // changes made above, by filling combos and choosing pages, from reaching such slots.
    QMetaObject::connectSlotsByName(host);
}

void DisplayProfileOptionsForm::setupHeader(QWidget* host)
{
    // The header's widgets are children of the left column, not of the host, so the parameter has
    // no use here.
    Q_UNUSED(host);
    // Created without a parent widget; verticalLayout takes ownership in addLayout() below.
    headerLayout = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_header", 6);
    lblDisplayProfileOptionsIcon = FormBuilding::make<QLabel>(widget, "lblDisplayProfileOptionsIcon");
    lblDisplayProfileOptionsIcon->setMaximumSize(25, 25);
    // The picture, 75x75 by its file name, is shrunk to the label, which is at most 25x25. Without
    // scaling, only a part of it would fit.
    lblDisplayProfileOptionsIcon->setScaledContents(true);
    lblDisplayProfileOptionsIcon->setPixmap(
        QPixmap(QStringLiteral(":/miroskin/workflowbuttons/Display-Profiling-Opt-75x75.png")));
    displayProfileOptionsTitleLabel = FormBuilding::make<QLabel>(widget, "displayProfileOptionsTitleLabel");
    FormBuilding::setStyleClass(displayProfileOptionsTitleLabel, "headline");
    displayProfileOptionsTitleLabel->setFont(FormBuilding::pointFont(8));
    // The range from 26 to 52 lets a long title wrap and grow to twice the minimum height.
    displayProfileOptionsTitleLabel->setMinimumHeight(26);
    displayProfileOptionsTitleLabel->setMaximumHeight(52);
    displayProfileOptionsTitleLabel->setWordWrap(true);
    headerLayout->addWidget(lblDisplayProfileOptionsIcon);
    // The stretch of 1 gives the title the spare width of the row, while the icon has none.
    headerLayout->addWidget(displayProfileOptionsTitleLabel, 1);
    verticalLayout->addLayout(headerLayout);
    line_2 = FormBuilding::separator(widget, "line_2");
    verticalLayout->addWidget(line_2);
    // The leading :: takes the global class, even if namespace Ui holds a form class of the same
    // name.
    multiDisplayWidget = FormBuilding::make<::MultipleDisplaySelectorWidget>(widget, "multiDisplayWidget");
    verticalLayout->addWidget(multiDisplayWidget);

    presetWidget = FormBuilding::make<QWidget>(widget, "presetWidget");
    FormBuilding::setHelp(presetWidget, "presets");
    auto* presetRows = DisplayOptionsFormParts::rows(presetWidget);
    auto* presetRow = DisplayOptionsFormParts::row(presetRows);
    presetButton = FormBuilding::sectionButton(presetWidget, "presetButton");
    presetCombobox = FormBuilding::make<QComboBox>(presetWidget, "presetCombobox");
    presetCombobox->setMinimumWidth(246);
    FormBuilding::addLabelledControl(presetRow, presetButton, presetCombobox);
    // The separator is a child of the section, so hiding presetWidget hides the line with it.
    // line_2 above belongs to the column itself and stays.
    line = FormBuilding::separator(presetWidget, "line");
    presetRows->addWidget(line);
    verticalLayout->addWidget(presetWidget);

    primariesWidget = FormBuilding::make<::RGBPrimariesWidget>(widget, "primariesWidget");
    FormBuilding::setHelp(primariesWidget, "displayrgbprimaries");
    verticalLayout->addWidget(primariesWidget);
}

// Stacks the section from top to bottom: heading row, alternative inputs, device status and
// separator. It neither fills whitePointComboBox nor ties it to the stacked widget, so entries
// have to be added and pages switched from outside.
void DisplayProfileOptionsForm::setupWhitePoint()
{
    using namespace DisplayOptionsFormParts;
    whitePointWidget = FormBuilding::make<QWidget>(widget, "whitePointWidget");
    auto* sectionRows = rows(whitePointWidget);
    auto* head = row(sectionRows);
    whitePointButton = FormBuilding::sectionButton(whitePointWidget, "whitePointButton");
    whitePointComboBox = choiceCombo(whitePointWidget, "whitePointComboBox", "whitepoint");
    FormBuilding::setHelp(whitePointButton, "whitepoint");
    FormBuilding::addLabelledControl(head, whitePointButton, whitePointComboBox);

    whitePointStackedWidget = FormBuilding::make<QStackedWidget>(whitePointWidget, "whitePointStackedWidget");
    // A stacked widget asks for the size of its largest page, whichever page is shown, so the
    // section does not jump when the page changes. This caps the height: two slider rows of 22
    // make 44 and fit below 55.
    whitePointStackedWidget->setMaximumHeight(55);
    colorTempPage = page(whitePointStackedWidget, "colorTempPage");
    label_2 = FormBuilding::descriptionLabel(colorTempPage, "label_2");
    label_2->setWordWrap(true);
    colorTempSliderAsl = slider(colorTempPage, "colorTempSliderAsl", 232, 24);
    // Equals the minimum given to slider(), which fixes the size at 232x24. The x, y, u' and v'
    // sliders have no maximum and may grow.
    colorTempSliderAsl->setMaximumSize(232, 24);
    labelled(row(rows(colorTempPage)), label_2, colorTempSliderAsl);
    // With nothing on it, this page lets the stack show no input at all. It still occupies index
    // 1, so removing it would shift the pages after it.
    emptyPage = page(whitePointStackedWidget, "emptyPage");
    xyPage = page(whitePointStackedWidget, "xyPage");
    // Kept in a variable because the page gets two rows; a second call of rows() would try to give
    // the page another layout.
    auto* xyRows = rows(xyPage);
    label_6 = FormBuilding::descriptionLabel(xyPage, "label_6");
    xAsl = slider(xyPage, "xAsl", 232, 22);
    labelled(row(xyRows), label_6, xAsl);
    label_7 = FormBuilding::descriptionLabel(xyPage, "label_7");
    yAsl = slider(xyPage, "yAsl", 232, 22);
    labelled(row(xyRows), label_7, yAsl);
    uvPrimePage = page(whitePointStackedWidget, "uvPrimePage");
    auto* uvRows = rows(uvPrimePage);
    label_13 = FormBuilding::descriptionLabel(uvPrimePage, "label_13");
    uAsl = slider(uvPrimePage, "uAsl", 232, 22);
    labelled(row(uvRows), label_13, uAsl);
    label_15 = FormBuilding::descriptionLabel(uvPrimePage, "label_15");
    vAsl = slider(uvPrimePage, "vAsl", 232, 22);
    labelled(row(uvRows), label_15, vAsl);
    measureWhitePage = page(whitePointStackedWidget, "measureWhitePage");
    label_4 = FormBuilding::descriptionLabel(measureWhitePage, "label_4");
    label_4->setMaximumHeight(48);
    label_4->setWordWrap(true);
    FormBuilding::setHelp(label_4, "whitepointsaved");
    cbWhitePointMeasurements = choiceCombo(measureWhitePage, "cbWhitePointMeasurements", "whitepointsaved");
    // Lowers the minimum width of 200 set by choiceCombo() to 150, which leaves more of the row
    // for the remove button.
    cbWhitePointMeasurements->setMinimumSize(150, 22);
    rmWhiteMeasureButton = removeButton(measureWhitePage, "rmWhiteMeasureButton");
    auto* savedRow = row(rows(measureWhitePage));
    labelled(savedRow, label_4, cbWhitePointMeasurements);
    // The index counts the items of the row, spacers included, so where the button lands depends
    // on what labelled() has put in. This call must therefore stay after labelled().
    savedRow->insertWidget(3, rmWhiteMeasureButton);
    takeMeasurementPage = page(whitePointStackedWidget, "takeMeasurementPage");
    cbMeasureModes = FormBuilding::make<QComboBox>(takeMeasurementPage, "cbMeasureModes");
    cbMeasureModes->setMinimumWidth(120);
    FormBuilding::setHelp(cbMeasureModes, "whitepointmeasurement");
    auto* modesRow = row(rows(takeMeasurementPage));
    // The page has no label, so a fixed spacer moves the combo to the right, and the expanding
    // spacer behind it takes the remaining width. takeLumMeasurementPage repeats the 187, so
    // change both together to keep the two pages alike.
    modesRow->addItem(FormBuilding::fixedH(187));
    modesRow->addWidget(cbMeasureModes);
    modesRow->addItem(FormBuilding::expandingH());
    fromMeasurementPage = page(whitePointStackedWidget, "fromMeasurementPage");
    label_3 = FormBuilding::descriptionLabel(fromMeasurementPage, "label_3");
    lblFromMeasurementType = FormBuilding::make<QLabel>(fromMeasurementPage, "lblFromMeasurementType");
    labelled(row(rows(fromMeasurementPage)), label_3, lblFromMeasurementType);
    sectionRows->addWidget(whitePointStackedWidget);

    deviceStatusForWhitePoint = FormBuilding::make<QWidget>(whitePointWidget, "deviceStatusForWhitePoint");
    // Takes at least 91 pixels of height while visible, even though nothing is put into it here.
    // Its layout is kept in a member so that widgets can be added later.
    deviceStatusForWhitePoint->setMinimumHeight(91);
    deviceStatusForWhitePointLayout = FormBuilding::layout<QVBoxLayout>(deviceStatusForWhitePoint, "verticalLayout_status",
                                                                        -1, QMargins(50, 0, 0, 0));
    sectionRows->addWidget(deviceStatusForWhitePoint);
    line_3 = FormBuilding::separator(whitePointWidget, "line_3");
    sectionRows->addWidget(line_3);
    verticalLayout->addWidget(whitePointWidget);
}

// Uses a grid of one column: row 0 is the heading, 1 the stack of inputs, 2 the warning, 3 the
// check box for taking over the white-point luminance and 4 the device status. Rows 1 to 4 each
// hold a single widget that can be hidden by itself, and with a spacing of 0 its row then closes
// up. A new part needs a row number of its own, since two widgets in one cell would overlap.
void DisplayProfileOptionsForm::setupLuminance()
{
    using namespace DisplayOptionsFormParts;
    luminanceControlsWidget = FormBuilding::make<QWidget>(widget, "luminanceControlsWidget");
    // This is a copy, so the changes take effect only with setPalette() below. Base is the
    // background of input fields, and child widgets inherit it unless they set their own. The
    // light grey sets the disabled state apart from the white of the other two.
    QPalette palette = luminanceControlsWidget->palette();
    palette.setColor(QPalette::Active, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    luminanceControlsWidget->setPalette(palette);
    luminanceGrid = FormBuilding::layout<QGridLayout>(luminanceControlsWidget, "gridLayout_luminance", 0,
                                                    QMargins(0, 0, 0, 0));
    luminanceButton_2 = FormBuilding::sectionButton(luminanceControlsWidget, "luminanceButton_2");
    luminanceComboBox = choiceCombo(luminanceControlsWidget, "luminanceComboBox", "luminance");
    FormBuilding::setHelp(luminanceButton_2, "luminance");
    // Built without row(), which appends to a QVBoxLayout only. The grid takes ownership of this
    // layout in addLayout().
    auto* head = new QHBoxLayout();
    head->setSpacing(0);
    FormBuilding::addLabelledControl(head, luminanceButton_2, luminanceComboBox);
    luminanceGrid->addLayout(head, 0, 0);

    luminanceStackedWidget = FormBuilding::make<QStackedWidget>(luminanceControlsWidget, "luminanceStackedWidget");
    // Lower than the 55 of the white-point stack because each page here has at most one row; the
    // largest minimum height set for a control in it is the 24 of cbLumMeasureModes.
    luminanceStackedWidget->setMaximumHeight(35);
    manualLumPage = page(luminanceStackedWidget, "manualLumPage");
    lblTargetLuminance = FormBuilding::descriptionLabel(manualLumPage, "lblTargetLuminance");
    luminanceSliderAsl = slider(manualLumPage, "luminanceSliderAsl", 200, 22);
    label_5 = FormBuilding::make<QLabel>(manualLumPage, "label_5");
    // Filled item by item: label, gap of 7, slider, unit. The slider's stretch of 1 makes it take
    // the spare width, which keeps the unit at the right end.
    auto* manualRow = row(rows(manualLumPage));
    manualRow->addWidget(lblTargetLuminance);
    manualRow->addItem(FormBuilding::fixedH(7));
    manualRow->addWidget(luminanceSliderAsl, 1);
    manualRow->addWidget(label_5);
    fromMeasurementLumPage = page(luminanceStackedWidget, "fromMeasurementLumPage");
    label_8 = FormBuilding::descriptionLabel(fromMeasurementLumPage, "label_8");
    lblFromLumMeasurementType = FormBuilding::make<QLabel>(fromMeasurementLumPage, "lblFromLumMeasurementType");
    labelled(row(rows(fromMeasurementLumPage)), label_8, lblFromLumMeasurementType);
    takeLumMeasurementPage = page(luminanceStackedWidget, "takeLumMeasurementPage");
    cbLumMeasureModes = FormBuilding::make<QComboBox>(takeLumMeasurementPage, "cbLumMeasureModes");
    cbLumMeasureModes->setMinimumSize(120, 24);
    FormBuilding::setHelp(cbLumMeasureModes, "luminancemeasurement");
    auto* modesRow = row(rows(takeLumMeasurementPage));
    modesRow->addItem(FormBuilding::fixedH(187));
    modesRow->addWidget(cbLumMeasureModes);
    modesRow->addItem(FormBuilding::expandingH());
    // Index 3 and the page shown at first. The empty page of the white-point stack has index 1, so
    // page numbers cannot be carried over from one stack to the other.
    emptyLumPage = page(luminanceStackedWidget, "emptyLumPage");
    measureLumPage = page(luminanceStackedWidget, "measureLumPage");
    label_10 = FormBuilding::descriptionLabel(measureLumPage, "label_10");
    FormBuilding::setHelp(label_10, "luminancesaved");
    cbLuminanceMeasurements = choiceCombo(measureLumPage, "cbLuminanceMeasurements", "luminancesaved");
    cbLuminanceMeasurements->setMinimumSize(150, 22);
    rmLumMeasureButton = removeButton(measureLumPage, "rmLumMeasureButton");
    auto* savedRow = row(rows(measureLumPage));
    labelled(savedRow, label_10, cbLuminanceMeasurements);
    savedRow->insertWidget(3, rmLumMeasureButton);
    luminanceGrid->addWidget(luminanceStackedWidget, 1, 0);

    // Nothing in the setup steps hides this warning, so the code that uses the form has to decide
    // when it is visible.
    luminanceWarningWidget = FormBuilding::make<QWidget>(luminanceControlsWidget, "luminanceWarningWidget");
    auto* warningRow = FormBuilding::layout<QHBoxLayout>(luminanceWarningWidget, "horizontalLayout_warning", -1,
                                                        QMargins(0, 7, 0, 0));
    luminanceWarningIcon = FormBuilding::make<QLabel>(luminanceWarningWidget, "luminanceWarningIcon");
    luminanceWarningIcon->setPixmap(QPixmap(QString::fromLatin1(warningPicture)));
    luminanceWarningLabel = FormBuilding::make<QLabel>(luminanceWarningWidget, "luminanceWarningLabel");
    luminanceWarningLabel->setWordWrap(true);
    // The spacer has a stretch of 0 and the label a stretch of 1, so the label is served first
    // with spare width and its text wraps as late as possible.
    warningRow->addItem(FormBuilding::expandingH());
    warningRow->addWidget(luminanceWarningIcon);
    warningRow->addWidget(luminanceWarningLabel, 1);
    luminanceGrid->addWidget(luminanceWarningWidget, 2, 0);

    sameAsWhiteWidget = FormBuilding::make<QWidget>(luminanceControlsWidget, "sameAsWhiteWidget");
    auto* sameRow = FormBuilding::layout<QHBoxLayout>(sameAsWhiteWidget, "horizontalLayout_sameAsWhite", 0,
                                                     QMargins(0, 0, 0, 0));
    label = FormBuilding::descriptionLabel(sameAsWhiteWidget, "label");
    label->setWordWrap(true);
    FormBuilding::setHelp(label, "copyofluminancewhitepoint");
    chkSameAsWhite = plainCheck(sameAsWhiteWidget, "chkSameAsWhite");
    FormBuilding::setHelp(chkSameAsWhite, "copyofluminancewhitepoint");
    labelled(sameRow, label, chkSameAsWhite);
    luminanceGrid->addWidget(sameAsWhiteWidget, 3, 0);

    deviceStatusForLuminance = FormBuilding::make<QWidget>(luminanceControlsWidget, "deviceStatusForLuminance");
    deviceStatusForLuminance->setMinimumHeight(91);
    deviceStatusForLuminanceLayout = FormBuilding::layout<QVBoxLayout>(
        deviceStatusForLuminance, "verticalLayout_luminanceStatus", -1, QMargins(50, 0, 0, 0));
    luminanceGrid->addWidget(deviceStatusForLuminance, 4, 0);
    verticalLayout->addWidget(luminanceControlsWidget);
}

// The two sections get their help keys in different ways. headedSection() sets the key on the
// gamma section and its button, while the contrast section has none on its container and relies on
// the controls listed at the end. A new contrast control that needs the key has to join that list.
void DisplayProfileOptionsForm::setupGammaAndContrast()
{
    using namespace DisplayOptionsFormParts;
    // Null only until headedSection() sets it through its reference parameter.
    QVBoxLayout* gammaRows = nullptr;
    gammaWidget = headedSection(widget, "gammaWidget", "toneresponsecurve", gammaRows, gammaButton, "gammaButton");
    label_17 = FormBuilding::descriptionLabel(gammaWidget, "label_17");
    gammaComboBox = FormBuilding::make<QComboBox>(gammaWidget, "gammaComboBox");
    gammaComboBox->setMinimumSize(200, 24);
    gammaComboBox->setMaximumHeight(24);
    labelled(row(gammaRows), label_17, gammaComboBox);
    gammaLabel = FormBuilding::descriptionLabel(gammaWidget, "gammaLabel");
    gammaLabel->setFont(FormBuilding::pointFont(8));
    gammaLabel->setMaximumHeight(48);
    gammaLabel->setWordWrap(true);
    // Made without slider(), so no minimum width is set and the focus policy stays as the class
    // has it. The Expanding policy lets it take the width that the row has to spare.
    gammaAsl = FormBuilding::make<ArdleStyleSliderWidget>(gammaWidget, "gammaAsl");
    gammaAsl->setMinimumHeight(24);
    gammaAsl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    labelled(row(gammaRows), gammaLabel, gammaAsl);
    // The casts give the braced list a single element type; the loop could not deduce one from
    // label, combo and slider pointers mixed together.
    for (QWidget* control : {static_cast<QWidget*>(label_17), static_cast<QWidget*>(gammaComboBox),
                             static_cast<QWidget*>(gammaLabel), static_cast<QWidget*>(gammaAsl)})
        FormBuilding::setHelp(control, "toneresponsecurve");
    line_9 = FormBuilding::separator(gammaWidget, "line_9");
    gammaRows->addWidget(line_9);
    verticalLayout->addWidget(gammaWidget);

    contrastRatioWidget = FormBuilding::make<QWidget>(widget, "contrastRatioWidget");
    auto* contrastRows = rows(contrastRatioWidget);
    contrastRatioButton = FormBuilding::sectionButton(contrastRatioWidget, "contrastRatioButton");
    cbContrastRatio = choiceCombo(contrastRatioWidget, "cbContrastRatio", "contrastratio");
    FormBuilding::addLabelledControl(row(contrastRows), contrastRatioButton, cbContrastRatio);
    // The pages are 0 customRatioPage, 1 fromPrinterProfilePage, 2 customBlackPointPage and 3
    // measuredBlackPointPage. Unlike the two stacks above, this one has no maximum height, so its
    // largest page sets the height it asks for.
    contrastRatioStackedWidget = FormBuilding::make<QStackedWidget>(contrastRatioWidget, "contrastRatioStackedWidget");
    customRatioPage = page(contrastRatioStackedWidget, "customRatioPage");
    auto* customRows = rows(customRatioPage);
    // The ratio row sits in a widget of its own, not in a bare layout from row(), so it can be
    // hidden as a whole without hiding the page.
    widget_3 = FormBuilding::make<QWidget>(customRatioPage, "widget_3");
    auto* ratioRow = FormBuilding::layout<QHBoxLayout>(widget_3, "horizontalLayout_ratio", 0, QMargins(0, 0, 0, 0));
    label_11 = FormBuilding::descriptionLabel(widget_3, "label_11");
    contrastRatioAsl = slider(widget_3, "contrastRatioAsl", 232, 22);
    labelled(ratioRow, label_11, contrastRatioAsl);
    customRows->addWidget(widget_3);
    fromPrinterProfilePage = page(contrastRatioStackedWidget, "fromPrinterProfilePage");
    auto* profileRows = rows(fromPrinterProfilePage);
    label_12 = FormBuilding::descriptionLabel(fromPrinterProfilePage, "label_12");
    cbProfileContrastRatio = FormBuilding::make<QComboBox>(fromPrinterProfilePage, "cbProfileContrastRatio");
    cbProfileContrastRatio->setMinimumSize(150, 22);
    labelled(row(profileRows), label_12, cbProfileContrastRatio);
    label_14 = FormBuilding::descriptionLabel(fromPrinterProfilePage, "label_14");
    lblExtractedContrastRatio = FormBuilding::make<QLabel>(fromPrinterProfilePage, "lblExtractedContrastRatio");
    labelled(row(profileRows), label_14, lblExtractedContrastRatio);
    customBlackPointPage = page(contrastRatioStackedWidget, "customBlackPointPage");
    lblCustomBlackPoint = FormBuilding::descriptionLabel(customBlackPointPage, "lblCustomBlackPoint");
    edCustomBlackPointLum = FormBuilding::make<QLineEdit>(customBlackPointPage, "edCustomBlackPointLum");
    lblblackUnits = FormBuilding::make<QLabel>(customBlackPointPage, "lblblackUnits");
    auto* blackRow = row(rows(customBlackPointPage));
    labelled(blackRow, lblCustomBlackPoint, edCustomBlackPointLum);
    // As with the remove buttons, index 3 counts the items that labelled() has added, so the unit
    // has to be inserted after that call.
    blackRow->insertWidget(3, lblblackUnits);
    measuredBlackPointPage = page(contrastRatioStackedWidget, "measuredBlackPointPage");
    lblMeasuredBlackPoint = FormBuilding::descriptionLabel(measuredBlackPointPage, "lblMeasuredBlackPoint");
    lblMeasuredBlackPointLuminance = FormBuilding::make<QLabel>(measuredBlackPointPage, "lblMeasuredBlackPointLuminance");
    lblMeasuredBlackPointLuminance->setFixedHeight(24);
    labelled(row(rows(measuredBlackPointPage)), lblMeasuredBlackPoint, lblMeasuredBlackPointLuminance);
    contrastRows->addWidget(contrastRatioStackedWidget);
    contrastRows->addItem(FormBuilding::fixedV(20, 3));
    line_6 = FormBuilding::separator(contrastRatioWidget, "line_6");
    contrastRows->addWidget(line_6);
    for (QWidget* control : {static_cast<QWidget*>(contrastRatioButton), static_cast<QWidget*>(cbContrastRatio),
                             static_cast<QWidget*>(contrastRatioAsl), static_cast<QWidget*>(cbProfileContrastRatio),
                             static_cast<QWidget*>(edCustomBlackPointLum)})
        FormBuilding::setHelp(control, "contrastratio");
    verticalLayout->addWidget(contrastRatioWidget);
}

// Appends the last three sections above the expanding spacer of setupUi(). The flare section comes
// from headedSection(); the ambient-light section puts the same parts together itself, with a
// button from sectionButton() in place of shellFontSectionButton().
void DisplayProfileOptionsForm::setupFlareAmbientAndWarmup()
{
    using namespace DisplayOptionsFormParts;
    QVBoxLayout* flareRows = nullptr;
    flareCorrectWidget = headedSection(widget, "flareCorrectWidget", "flarecorrect", flareRows, flareCorrectButton,
                                       "flareCorrectButton");
    lblFlare = FormBuilding::descriptionLabel(flareCorrectWidget, "lblFlare");
    lblFlare->setWordWrap(true);
    chkFlare = plainCheck(flareCorrectWidget, "chkFlare");
    labelled(row(flareRows), lblFlare, chkFlare);
    FormBuilding::setHelp(lblFlare, "flarecorrect");
    FormBuilding::setHelp(chkFlare, "flarecorrect");
    line_7 = FormBuilding::separator(flareCorrectWidget, "line_7");
    flareRows->addWidget(line_7);
    verticalLayout->addWidget(flareCorrectWidget);

    ambientLightControlWidget = FormBuilding::make<QWidget>(widget, "ambientLightControlWidget");
    FormBuilding::setHelp(ambientLightControlWidget, "ambientlightSmartControl");
    auto* ambientRows = rows(ambientLightControlWidget);
    ambientLightControlButton = FormBuilding::sectionButton(ambientLightControlWidget, "ambientLightControlButton");
    // Lifts the width limit of the button, as this heading has the longest text of the section
    // titles set in retranslateUi().
    ambientLightControlButton->setMaximumWidth(FormBuilding::unbounded);
    FormBuilding::addHeadingRow(ambientRows, ambientLightControlButton);
    lblAmbientLightSmartControl = FormBuilding::descriptionLabel(ambientLightControlWidget, "lblAmbientLightSmartControl");
    lblAmbientLightSmartControl->setWordWrap(true);
    chkAmbientLightSmartControl = plainCheck(ambientLightControlWidget, "chkAmbientLightSmartControl");
    labelled(row(ambientRows), lblAmbientLightSmartControl, chkAmbientLightSmartControl);
    // The section's topic also over its heading and its row, as the other sections have theirs.
    for (QWidget* part : {static_cast<QWidget*>(ambientLightControlButton), static_cast<QWidget*>(lblAmbientLightSmartControl),
                          static_cast<QWidget*>(chkAmbientLightSmartControl)})
        FormBuilding::setHelp(part, "ambientlightSmartControl");
    line_8 = FormBuilding::separator(ambientLightControlWidget, "line_8");
    ambientRows->addWidget(line_8);
    verticalLayout->addWidget(ambientLightControlWidget);

    warmupMessageWidget = FormBuilding::make<QWidget>(widget, "warmupMessageWidget");
    warmupMessageWidget->setMinimumHeight(100);
    grdWarmup = FormBuilding::layout<QGridLayout>(warmupMessageWidget, "grdWarmup", -1, QMargins(20, 0, 0, 0));
    // These two calls replace the general spacing passed above: 28 pixels between icon and text,
    // none between the message and its check box.
    grdWarmup->setHorizontalSpacing(28);
    grdWarmup->setVerticalSpacing(0);
    lblWarning = FormBuilding::make<QLabel>(warmupMessageWidget, "lblWarning");
    lblWarning->setPixmap(QPixmap(QString::fromLatin1(warningPicture)));
    lblWarmupMessage = FormBuilding::make<QLabel>(warmupMessageWidget, "lblWarmupMessage");
    lblWarmupMessage->setWordWrap(true);
    chkWarmupMessage = plainCheck(warmupMessageWidget, "chkWarmupMessage");
    grdWarmup->addWidget(lblWarning, 0, 0);
    grdWarmup->addWidget(lblWarmupMessage, 0, 1);
    // Column 1 puts the check box under the message and not under the icon; the cell below the
    // icon stays empty.
    grdWarmup->addWidget(chkWarmupMessage, 1, 1);
    verticalLayout->addWidget(warmupMessageWidget);
}

// Fills the right column with a single stack: the chromaticity diagram at index 0 and the device
// page at index 1. Both pages start without a parent and pass to the stack in addWidget(), so the
// order of those two calls fixes the indexes.
void DisplayProfileOptionsForm::setupDeviceColumn()
{
    horizontalLayout_devices = FormBuilding::layout<QHBoxLayout>(widget_2, "horizontalLayout_2", -1,
                                                                QMargins(30, 30, 30, 60));
    deviceStackedWidget = FormBuilding::make<QStackedWidget>(widget_2, "deviceStackedWidget");
    deviceStackedWidget->setMinimumSize(200, 200);
    FormBuilding::setStyleClass(deviceStackedWidget, "miniframe");
    shoeSolePage = FormBuilding::make<QWidget>(nullptr, "shoeSolePage");
    auto* diagramLayout = FormBuilding::layout<QVBoxLayout>(shoeSolePage, "verticalLayout_diagram", 0,
                                                           QMargins(0, 0, 0, 0));
    chromaticityWidget = FormBuilding::make<::ChromaticityWidget>(shoeSolePage, "chromaticityWidget");
    diagramLayout->addWidget(chromaticityWidget);
    deviceStackedWidget->addWidget(shoeSolePage);
    devicePage = FormBuilding::make<QWidget>(nullptr, "devicePage");
    gridLayout_2 = FormBuilding::layout<QGridLayout>(devicePage, "gridLayout_2");
    // An inner grid that is left empty here and kept in a member so that widgets can be added
    // later. It has no parent until addLayout() makes gridLayout_2 its owner.
    gridLayout = FormBuilding::layout<QGridLayout>(nullptr, "gridLayout");
    gridLayout_2->addLayout(gridLayout, 0, 0);
    deviceStackedWidget->addWidget(devicePage);
    horizontalLayout_devices->addWidget(deviceStackedWidget);
}

// Keeps the form's texts in one place so that they can be set again after a change of language. A
// further run also restores the starting texts: lblFromMeasurementType and
// lblFromLumMeasurementType go back to "paper in booth" and lblExtractedContrastRatio to 0, so
// values shown there have to be written again afterwards.
void DisplayProfileOptionsForm::retranslateUi(QWidget* host)
{
    // Qt looks up a translation by context and source text together, so changing either one here
    // loses the match with existing translation files.
    auto text = [](const char* source) { return QCoreApplication::translate("DisplayProfileOptionsForm", source); };
    host->setWindowTitle(text("Form"));
    displayProfileOptionsTitleLabel->setText(text("Default display profile options"));
    presetButton->setText(text("Preset"));
    whitePointButton->setText(text("White Point"));
    label_2->setText(text("Color temperature:"));
    label_6->setText(text("x:"));
    label_7->setText(text("y:"));
    label_13->setText(text("u':"));
    label_15->setText(text("v':"));
    label_4->setText(text("Measurement file:"));
    // Clearing first keeps a second run from doubling the three entries. It also drops the user's
    // choice: the current index goes to -1 and, once entries are back, to 0, and both changes emit
    // signals.
    cbMeasureModes->clear();
    cbMeasureModes->addItems({text("... ambient light"), text("... second display"), text("... paper in booth")});
    label_3->setText(text("Measurement mode:"));
    lblFromMeasurementType->setText(text("paper in booth"));
    luminanceButton_2->setText(text("Luminance"));
    lblTargetLuminance->setText(text("Target luminance:"));
    // The superscript two is given by its code point, so it does not depend on the encoding of the
    // source file. The unit bypasses translation.
    label_5->setText(QStringLiteral("cd/m") + QChar(0x00B2));
    label_8->setText(text("Measurement mode:"));
    lblFromLumMeasurementType->setText(text("paper in booth"));
    // Lists the modes in the same order as cbMeasureModes, so an index means the same mode in both
    // combos.
    cbLumMeasureModes->clear();
    cbLumMeasureModes->addItems({text("... ambient light"), text("... second display"), text("... paper in booth")});
    label_10->setText(text("Measurement file:"));
    // The limit of 120 is wording only; none of the setup steps compares a luminance with it.
    luminanceWarningLabel->setText(
        text("Screen Protection feature is active for this display. Setting the target luminance to any value above "
             "120 cd/m2 could cause instability after calibration and is not recommended."));
    label->setText(text("Use luminance from white point measurements:"));
    gammaButton->setText(text("Gamma"));
    label_17->setText(text("Tone Response Curve:"));
    gammaLabel->setText(text("Gamma:"));
    contrastRatioButton->setText(text("Contrast Ratio"));
    label_11->setText(text("Target contrast ratio:"));
    label_12->setText(text("Profile name:"));
    label_14->setText(text("Ratio:"));
    lblExtractedContrastRatio->setText(text("0"));
    lblCustomBlackPoint->setText(text("Black point luminance:"));
    lblblackUnits->setText(QStringLiteral("cd/m") + QChar(0x00B2));
    lblMeasuredBlackPoint->setText(text("Black point luminance:"));
    flareCorrectButton->setText(text("Flare Correction"));
    lblFlare->setText(text("Measure and adjust for flare:"));
    ambientLightControlButton->setText(text("Ambient Light Smart Control"));
    lblAmbientLightSmartControl->setText(text("Adjust profile based on my ambient light:"));
    lblWarmupMessage->setText(
        text("For best results, we recommend letting the display warm up one hour before calibrating."));
    chkWarmupMessage->setText(text("Don't show this again"));
}

}
