/*
 * Builds the widget tree of the display measurement step in code and fills in its texts. Small
 * helpers in a local namespace create the recurring pieces, and setupUi joins them into a
 * fixed-width left column of settings and a stretching right column of stacked pages. The
 * instrument section comes from the base struct and is slotted into the left column. retranslateUi
 * runs at the end of setupUi, because it writes to widgets that must exist by then, and can run
 * again after a change of language. No signals are connected here.
 */
#include "DisplayMeasurementForm.h"

#include "ColorChartView.h"
#include "FormBuilding.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"
#include "SlidingStackedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace DisplayMeasurementFormParts {

using FormBuilding::imageLine;
using FormBuilding::make;

// A section header: bold, checkable and checked, with the open and closed icons.
QPushButton* sectionButton(QWidget* parent, const char* name)
{
    auto* button = make<QPushButton>(parent, name);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    QIcon icon;
    // On and Off follow the check state of the button, so the picture swaps by itself and no slot
    // has to change it.
    icon.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    // Must precede setChecked, which has no effect on a button that is not checkable. Starting
    // checked shows the open icon, so the section's body has to start visible to match it.
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(false);
    return button;
}

// The box may be made without a parent, as setupUi does with nullptr; optionRow then takes it
// over. Without a help key the box has no help text of its own, and Qt passes a What's This
// request on to its parents.
QCheckBox* optionBox(QWidget* parent, const char* name, const char* helpKey = nullptr)
{
    auto* box = make<QCheckBox>(parent, name);
    if (helpKey)
        box->setWhatsThis(QLatin1String(helpKey));
    return box;
}

// A row widget holding a caption and a control.
QWidget* optionRow(QWidget* parent, const char* name, QLabel*& label, const char* labelName, QWidget* control,
                   const char* helpKey = nullptr)
{
    auto* row = make<QWidget>(parent, name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The caption goes out through the reference, so the caller's member is set by the time the
    // row is returned; retranslateUi needs it to write the text later.
    label = FormBuilding::columnCaption(row, labelName, helpKey);
    layout->addWidget(label);
    control->setParent(row);
    layout->addWidget(control);
    layout->addStretch();
    return row;
}

// Makes the small picture in front of a notice. The PQJ notice, the ambient warning and the
// connection error share it, so a change here shows in all three places.
QLabel* updateIcon(QWidget* parent, const char* name)
{
    auto* icon = make<QLabel>(parent, name);
    icon->setMinimumSize(24, 17);
    icon->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return icon;
}

// Makes a flat push button with a lower limit on its width, so a longer translation can still
// widen it. With 0 there is no such limit; btnRetryUsbConnection then gets a fixed width instead.
QPushButton* flatButton(QWidget* parent, const char* name, int minimumWidth)
{
    auto* button = make<QPushButton>(parent, name);
    button->setMinimumWidth(minimumWidth);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    button->setFlat(true);
    return button;
}

}

// Builds the tree from the outside in: the left column, the right column, then texts and start
// page. Call it once for a form and before the members are used, since they are null until then.
// The widgets hang below form through Qt's parent chain, so they are destroyed with it.
void DisplayMeasurementForm::setupUi(QWidget* form)
{
    using namespace DisplayMeasurementFormParts;
    form->resize(1006, 800);
    form->setMinimumSize(0, 0);
    form->setMaximumSize(5600, 4500);
    form->setStyleSheet(QStringLiteral("setuppage"));
    gridLayout_3 = new QGridLayout(form);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);

    // Left column.
    controlStackedWidget = make<SlidingStackedWidget>(form, "controlStackedWidget");
    // A fixed width sends the extra width of the form to the right column: when the form grows
    // from 1006 to 1406, this one stays at 450 and the other gains 400.
    controlStackedWidget->setFixedWidth(450);
    controlStackedWidget->setMaximumHeight(4500);
    measurementPage = make<QWidget>(controlStackedWidget, "measurementPage");
    devicePage = make<QWidget>(controlStackedWidget, "devicePage");
    devicePage->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 255);"));
    // The order of adding gives the index: measurementPage is 0 and devicePage is 1. The
    // setCurrentIndex(0) further down relies on it.
    controlStackedWidget->addWidget(measurementPage);
    controlStackedWidget->addWidget(devicePage);
    auto* page = new QVBoxLayout(measurementPage);
    page->setSpacing(10);
    page->setContentsMargins(10, 10, 5, 0);

    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(6);
    lblDisplayMeasurementIcon = make<QLabel>(measurementPage, "lblDisplayMeasurementIcon");
    lblDisplayMeasurementIcon->setMaximumSize(25, 25);
    lblDisplayMeasurementIcon->setPixmap(QPixmap(QStringLiteral(":/miroskin/workflowbuttons/Display-Measurement-75x75.png")));
    lblDisplayMeasurementIcon->setScaledContents(true);
    lblDisplayMeasurementIcon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addWidget(lblDisplayMeasurementIcon);
    displayMeasurementTitleLabel = make<QLabel>(measurementPage, "displayMeasurementTitleLabel");
    displayMeasurementTitleLabel->setMinimumHeight(26);
    QFont titleFont = displayMeasurementTitleLabel->font();
    titleFont.setPointSize(8);
    titleFont.setBold(false);
    displayMeasurementTitleLabel->setFont(titleFont);
    displayMeasurementTitleLabel->setStyleSheet(QStringLiteral("headline"));
    titleRow->addWidget(displayMeasurementTitleLabel);
    titleRow->addStretch();
    page->addLayout(titleRow);
    line_4 = imageLine(measurementPage, "line_4");
    line_4->setMinimumSize(400, 10);
    page->addWidget(line_4);

    // Describes how the instrument section is laid out in this form. The fields have to be set
    // before the look is passed to addInstrumentSection.
    SectionLook look;
    look.condition = ConditionRow::Absent;
    look.headingGap = false;
    look.styleSpacing = true;
    look.sectionNesting[0] = "horizontalLayout_16";
    look.sectionNesting[1] = "verticalLayout_11";
    look.statusWidth = 350;
    look.statusBottomMargin = 0;
    look.statusRowName = "horizontalLayout";
    look.statusSpacing = -1;
    look.statusInnerColumn = false;
    look.fixedMatrixCaption = true;
    look.acceleratedRowName = "";
    // Puts the instrument widgets of the base struct into the page at this point, between line_4
    // and line. The order of the calls on page is the order seen from top to bottom.
    addInstrumentSection(measurementPage, page, look);
    line = imageLine(measurementPage, "line");
    page->addWidget(line);

    measurementOptionsButtonWidget = make<QWidget>(measurementPage, "measurementOptionsButtonWidget");
    auto* optionsButtonRow = new QHBoxLayout(measurementOptionsButtonWidget);
    optionsButtonRow->setContentsMargins(0, 0, 0, 0);
    // The header sits in a widget of its own next to the body, not inside it, so hiding or
    // shrinking the body leaves the button in reach.
    measurementOptionsButton = sectionButton(measurementOptionsButtonWidget, "measurementOptionsButton");
    measurementOptionsButton->setFixedHeight(24);
    optionsButtonRow->addWidget(measurementOptionsButton);
    page->addWidget(measurementOptionsButtonWidget);
    measurementOptionsWidget = make<QuvShrinkWidget>(measurementPage, "measurementOptionsWidget");
    auto* optionsLayout = new QVBoxLayout(measurementOptionsWidget);
    optionsLayout->setSpacing(3);
    // Made without a parent because its row does not exist yet. optionRow adopts it in the next
    // call and the row then owns it; without that call nothing would delete the box.
    enableDDCCheckBox = optionBox(nullptr, "enableDDCCheckBox", "automaticdisplaycontrol");
    ddcWidget = optionRow(measurementOptionsWidget, "ddcWidget", labelPQJ, "labelPQJ", enableDDCCheckBox,
                          "automaticdisplaycontrol");
    optionsLayout->addWidget(ddcWidget);
    blockPQJWidget = make<QWidget>(measurementOptionsWidget, "blockPQJWidget");
    auto* blockRow = new QHBoxLayout(blockPQJWidget);
    blockRow->setContentsMargins(0, 0, 0, 0);
    blockRow->setSpacing(2);
    // A stretch at the front, in contrast to optionRow, pushes the icon and the notice to the
    // right end of the row.
    blockRow->addStretch();
    label_10 = updateIcon(blockPQJWidget, "label_10");
    // Replaces the minimum width of 24 from updateIcon by exactly 26 and leaves the minimum height
    // of 17 alone.
    label_10->setFixedWidth(26);
    blockRow->addWidget(label_10);
    label_3 = make<QLabel>(blockPQJWidget, "label_3");
    label_3->setMinimumSize(180, 22);
    label_3->setWordWrap(true);
    label_3->setWhatsThis(QStringLiteral("precal"));
    blockRow->addWidget(label_3);
    optionsLayout->addWidget(blockPQJWidget);
    preCalCheckBox = optionBox(nullptr, "preCalCheckBox", "precal");
    // The row is not kept in a member, unlike ddcWidget. Code that wants to hide all of it can
    // reach it as the parent of label_2 or preCalCheckBox.
    optionsLayout->addWidget(optionRow(measurementOptionsWidget, "preCalWidget", label_2, "label_2", preCalCheckBox,
                                       "precal"));
    optionsLayout->addStretch();
    line_2 = imageLine(measurementOptionsWidget, "line_2");
    optionsLayout->addWidget(line_2);
    page->addWidget(measurementOptionsWidget);

    calibrationOptionsButtonWidget = make<QWidget>(measurementPage, "calibrationOptionsButtonWidget");
    calibrationOptionsButtonWidget->setMinimumHeight(20);
    auto* calibrationButtonRow = new QHBoxLayout(calibrationOptionsButtonWidget);
    calibrationButtonRow->setContentsMargins(0, 0, 0, 0);
    calibrationOptionsButton = sectionButton(calibrationOptionsButtonWidget, "calibrationOptionsButton");
    calibrationButtonRow->addWidget(calibrationOptionsButton);
    page->addWidget(calibrationOptionsButtonWidget);
    calibrationOptionsWidget = make<QWidget>(measurementPage, "calibrationOptionsWidget");
    calibrationOptionsWidget->setMinimumHeight(30);
    // Also serves children without help text of their own, for which Qt asks the parents in turn;
    // chkUseGammaErrorCheck is one.
    calibrationOptionsWidget->setWhatsThis(QStringLiteral("displayhardwaresetup"));
    auto* calibrationLayout = new QVBoxLayout(calibrationOptionsWidget);
    calibrationLayout->setSpacing(3);
    calibrationPresetWidget = make<QWidget>(calibrationOptionsWidget, "calibrationPresetWidget");
    calibrationPresetWidget->setMinimumHeight(40);
    calibrationPresetWidget->setWhatsThis(QStringLiteral("displayhardwaresetup"));
    auto* presetLayout = new QVBoxLayout(calibrationPresetWidget);
    presetLayout->setContentsMargins(0, 0, 0, 0);
    auto* presetRow = new QHBoxLayout();
    lblCalibrationPreset = FormBuilding::columnCaption(calibrationPresetWidget, "lblCalibrationPreset", "displayhardwaresetup");
    presetRow->addWidget(lblCalibrationPreset);
    cbxCalibrationPreset = make<QComboBox>(calibrationPresetWidget, "cbxCalibrationPreset");
    cbxCalibrationPreset->setMinimumWidth(120);
    cbxCalibrationPreset->setWhatsThis(QStringLiteral("displayhardwaresetup"));
    presetRow->addWidget(cbxCalibrationPreset);
    presetRow->addStretch();
    presetLayout->addLayout(presetRow);
    auto* dateRow = new QHBoxLayout();
    label_4 = FormBuilding::columnCaption(calibrationPresetWidget, "label_4");
    dateRow->addWidget(label_4);
    calDateLabel = make<QLabel>(calibrationPresetWidget, "calDateLabel");
    calDateLabel->setMinimumSize(180, 22);
    dateRow->addWidget(calDateLabel);
    dateRow->addStretch();
    presetLayout->addLayout(dateRow);
    calibrationLayout->addWidget(calibrationPresetWidget);
    uniformityCheckBox = optionBox(nullptr, "uniformityCheckBox", "uniformity");
    uniformityWidget = optionRow(calibrationOptionsWidget, "uniformityWidget", lblCalibrationPreset_2,
                                 "lblCalibrationPreset_2", uniformityCheckBox, "uniformity");
    // The row gets another key than the one passed for its caption and check box, so the free
    // space beside them leads to the help of the whole section.
    uniformityWidget->setWhatsThis(QStringLiteral("displayhardwaresetup"));
    calibrationLayout->addWidget(uniformityWidget);
    chkUseGammaErrorCheck = optionBox(nullptr, "chkUseGammaErrorCheck");
    errorCheckWidget = optionRow(calibrationOptionsWidget, "errorCheckWidget", lblUseGammaErrorCheck,
                                 "lblUseGammaErrorCheck", chkUseGammaErrorCheck);
    calibrationLayout->addWidget(errorCheckWidget);
    cbxUniformityCorrectionGrid = make<QComboBox>(nullptr, "cbxUniformityCorrectionGrid");
    cbxUniformityCorrectionGrid->setMinimumWidth(120);
    cbxUniformityCorrectionGrid->setWhatsThis(QStringLiteral("uniformityCorrection"));
    uniformityCorrectionWidget = optionRow(calibrationOptionsWidget, "uniformityCorrectionWidget", label, "label",
                                           cbxUniformityCorrectionGrid);
    uniformityCorrectionWidget->setMinimumHeight(20);
    calibrationLayout->addWidget(uniformityCorrectionWidget);
    line_3 = imageLine(calibrationOptionsWidget, "line_3");
    calibrationLayout->addWidget(line_3);
    page->addWidget(calibrationOptionsWidget);
    // Collects the height left below the last section. When a section is folded away, the others
    // move up instead of spreading out.
    page->addStretch();
    controlStackedWidget->setCurrentIndex(0);
    gridLayout_3->addWidget(controlStackedWidget, 0, 0);

    // Right column.
    _colorChartWidget = make<QWidget>(form, "_colorChartWidget");
    // Together with the fixed 450 on the left, the grid asks for at least 850 plus its margins,
    // although the form's own minimum is set to 0.
    _colorChartWidget->setMinimumWidth(400);
    auto* right = new QVBoxLayout(_colorChartWidget);
    right->setSpacing(0);
    // Leaves 400 - 60 = 340 for the stack at its narrowest. With 30 above and 60 below, the stack
    // sits 15 higher than the middle.
    right->setContentsMargins(30, 30, 30, 60);
    colorGridStackWidget = make<QStackedWidget>(_colorChartWidget, "colorGridStackWidget");
    colorGridStackWidget->setStyleSheet(QStringLiteral("miniframe"));
    right->addWidget(colorGridStackWidget);

    // A QStackedWidget makes the first page added the current one, which is why setupUi switches
    // to lookingPage at its end. The indexes are 0 for the chart, 1 for the USB connection, 2 for
    // the device calibration and 3 for the search.
    ColorGridPage = make<QWidget>(colorGridStackWidget, "ColorGridPage");
    colorGridStackWidget->addWidget(ColorGridPage);
    auto* gridPageLayout = new QVBoxLayout(ColorGridPage);
    gridPageLayout->setContentsMargins(20, 20, 20, 20);
    widget = make<QWidget>(ColorGridPage, "widget");
    widget->setMinimumSize(200, 200);
    // Gives the chart the space that the instructions, buttons and warning below it do not need,
    // but no less than 200 by 200.
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* chartLayout = new QVBoxLayout(widget);
    _colorChartView = make<ColorChartView>(widget, "_colorChartView");
    _colorChartView->setFocusPolicy(Qt::NoFocus);
    _colorChartView->setFrameShape(QFrame::NoFrame);
    _colorChartView->setStyleSheet(QStringLiteral("background-color: transparent;"));
    _colorChartView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _colorChartView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chartLayout->addWidget(_colorChartView);
    gridPageLayout->addWidget(widget);
    lblInstructions = make<QLabel>(ColorGridPage, "lblInstructions");
    lblInstructions->setStyleSheet(QStringLiteral("gray_text"));
    lblInstructions->setAlignment(Qt::AlignCenter);
    gridPageLayout->addWidget(lblInstructions);
    auto* buttons = new QHBoxLayout();
    // One stretch on either side centres the two buttons. They need at least 80 + 20 + 125 = 225,
    // plus the spacing of the row.
    buttons->addStretch();
    btnCalibrate = flatButton(ColorGridPage, "btnCalibrate", 80);
    buttons->addWidget(btnCalibrate);
    buttons->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    btnStartMeasurement = flatButton(ColorGridPage, "btnStartMeasurement", 125);
    buttons->addWidget(btnStartMeasurement);
    buttons->addStretch();
    gridPageLayout->addLayout(buttons);
    // Icon and text share one widget, so they can be hidden together, and the chart then takes
    // over their height.
    ambientWarningWidget = make<QWidget>(ColorGridPage, "ambientWarningWidget");
    auto* warningRow = new QHBoxLayout(ambientWarningWidget);
    warningRow->setContentsMargins(0, 0, 0, 0);
    label_9 = updateIcon(ambientWarningWidget, "label_9");
    warningRow->addWidget(label_9);
    lblAmbientWarning = make<QLabel>(ambientWarningWidget, "lblAmbientWarning");
    lblAmbientWarning->setTextFormat(Qt::AutoText);
    lblAmbientWarning->setStyleSheet(QStringLiteral("black_text"));
    lblAmbientWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without wrapping, the long note would be a single line and push up the minimum width of the
    // whole form.
    lblAmbientWarning->setWordWrap(true);
    warningRow->addWidget(lblAmbientWarning);
    gridPageLayout->addWidget(ambientWarningWidget);

    usbConnectionPage = make<QWidget>(colorGridStackWidget, "usbConnectionPage");
    colorGridStackWidget->addWidget(usbConnectionPage);
    auto* usbLayout = new QVBoxLayout(usbConnectionPage);
    // No gaps between the three blocks. The two lower ones have fixed heights of 220 and 48, so
    // the picture gets the rest: at most 600 - 268 = 332 on a page 600 high.
    usbLayout->setSpacing(0);
    widget_2 = make<QWidget>(usbConnectionPage, "widget_2");
    auto* pictureLayout = new QVBoxLayout(widget_2);
    usbPixmapWidget = make<ReflectionContainerWidget>(widget_2, "usbPixmapWidget");
    pictureLayout->addWidget(usbPixmapWidget);
    usbLayout->addWidget(widget_2);
    connectErrorWidget = make<QWidget>(usbConnectionPage, "connectErrorWidget");
    connectErrorWidget->setFixedHeight(220);
    auto* errorLayout = new QVBoxLayout(connectErrorWidget);
    lblConnectUsb = make<QLabel>(connectErrorWidget, "lblConnectUsb");
    lblConnectUsb->setMinimumSize(40, 40);
    errorLayout->addWidget(lblConnectUsb);
    auto* errorRow = new QHBoxLayout();
    lblConnectErrorIcon = updateIcon(connectErrorWidget, "lblConnectErrorIcon");
    errorRow->addWidget(lblConnectErrorIcon);
    lblConnectError = make<QLabel>(connectErrorWidget, "lblConnectError");
    lblConnectError->setStyleSheet(QStringLiteral("black_text"));
    errorRow->addWidget(lblConnectError);
    errorRow->addStretch();
    errorLayout->addLayout(errorRow);
    txtErrorHelp = make<QTextEdit>(connectErrorWidget, "txtErrorHelp");
    // Keeps the box within the fixed 220 of its parent. Longer help text wraps and scrolls
    // vertically.
    txtErrorHelp->setMaximumHeight(60);
    txtErrorHelp->setStyleSheet(QStringLiteral("black_text"));
    txtErrorHelp->setFrameShape(QFrame::NoFrame);
    txtErrorHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtErrorHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtErrorHelp->setReadOnly(true);
    errorLayout->addWidget(txtErrorHelp);
    usbLayout->addWidget(connectErrorWidget);
    widget_3 = make<QWidget>(usbConnectionPage, "widget_3");
    widget_3->setFixedHeight(48);
    auto* retryRow = new QHBoxLayout(widget_3);
    retryRow->addStretch();
    btnRetryUsbConnection = flatButton(widget_3, "btnRetryUsbConnection", 0);
    btnRetryUsbConnection->setFixedWidth(100);
    btnRetryUsbConnection->setMaximumHeight(24);
    retryRow->addWidget(btnRetryUsbConnection);
    retryRow->addStretch();
    usbLayout->addWidget(widget_3);

    deviceCalibrationPage = make<QWidget>(colorGridStackWidget, "deviceCalibrationPage");
    colorGridStackWidget->addWidget(deviceCalibrationPage);
    auto* calibrationPageLayout = new QGridLayout(deviceCalibrationPage);
    calibrationPageLayout->setObjectName(QStringLiteral("gridLayout_2"));
    calibrationPageLayout->setSpacing(0);
    calibrationPageLayout->setContentsMargins(20, 20, 20, 20);
    // Created without a parent and adopted by addLayout below. It is still empty when setupUi
    // returns.
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    calibrationPageLayout->addLayout(gridLayout, 0, 0);
    lookingPage = make<QWidget>(colorGridStackWidget, "lookingPage");
    colorGridStackWidget->addWidget(lookingPage);
    auto* lookingLayout = new QVBoxLayout(lookingPage);
    lblLooking = make<QLabel>(lookingPage, "lblLooking");
    lblLooking->setStyleSheet(QStringLiteral("gray_text"));
    lblLooking->setAlignment(Qt::AlignCenter);
    lblLooking->setWordWrap(true);
    lookingLayout->addWidget(lblLooking);
    gridLayout_3->addWidget(_colorChartWidget, 0, 1);

    retranslateUi(form);
    // Makes the search page the first one seen, whichever page the stack chose while it was being
    // filled.
    colorGridStackWidget->setCurrentWidget(lookingPage);
}

// Sets the fixed texts only. lblInstructions, calDateLabel, lblConnectUsb, txtErrorHelp and the
// combo box entries are not touched, so they keep what they show. Labels written here lose a text
// set at run time: lblConnectError, for example, goes back to "Failed to connect."
void DisplayMeasurementForm::retranslateUi(QWidget* form)
{
    // The context is spelled out, so translations are looked up under "DisplayMeasurementForm". A
    // source text changed here no longer matches its entry in the translation file and then
    // appears untranslated.
    auto tr = [](const char* text) { return QCoreApplication::translate("DisplayMeasurementForm", text); };
    form->setWindowTitle(tr("Form"));
    displayMeasurementTitleLabel->setText(tr("Default Measurement"));
    retranslateInstrumentSection("DisplayMeasurementForm");
    measurementOptionsButton->setText(tr("Display Hardware Setup"));
    labelPQJ->setText(tr("Automatic Display Control (PQJ):"));
    label_3->setText(tr("PQJ is not supported for this display"));
    label_2->setText(tr("Adjust brightness, contrast, and RGB gains manually:"));
    calibrationOptionsButton->setText(tr("Calibration Setup"));
    lblCalibrationPreset->setText(tr("Calibration preset:"));
    label_4->setText(tr("Last Calibrated:"));
    lblCalibrationPreset_2->setText(tr("Uniformity:"));
    lblUseGammaErrorCheck->setText(tr("Use error checking:"));
    label->setText(tr("Uniformity Correction:"));
    btnCalibrate->setText(tr("Calibrate"));
    btnStartMeasurement->setText(tr("Start Measurement"));
    lblAmbientWarning->setText(tr("Please note:  The device connected does not support ambient measurements. Some of "
                                  "the options will be disabled if you proceed. "));
    lblConnectError->setText(tr("Failed to connect."));
    btnRetryUsbConnection->setText(tr("Retry"));
    lblLooking->setText(tr("Looking for instruments..."));
}
