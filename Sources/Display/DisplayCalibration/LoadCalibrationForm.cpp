/*
 * Builds the widget tree of the load-calibration page and sets its texts. The shared base form
 * supplies the frame, the display side and the load panel, and setupUi() adds the input lists, the
 * file summary, the progress widgets and the result panel to them. Texts, the visible panel and
 * the slot connections come last, because they need the finished tree.
 */
#include "LoadCalibrationForm.h"

#include "CalibrationFormParts.h"
#include "FormBuilding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTextEdit>

namespace LoadCalibrationFormParts {

using FormBuilding::make;

QLabel* inputLabel(QWidget* parent, const char* name)
{
    return CalibrationFormParts::rowLabel(parent, name, 140);
}

QComboBox* inputList(QWidget* parent, const char* name, const char* help)
{
    auto* list = make<QComboBox>(parent, name);
    FormBuilding::setFixedWidth(list, 250);
    FormBuilding::setHelp(list, help);
    return list;
}

}

void LoadCalibrationForm::setupUi(QWidget* page)
{
    using namespace LoadCalibrationFormParts;
    const CalibrationFormParts::ControlColumn start = startToolForm(
        page, "LoadCalibrationForm", 1002, 662, "controlHBox", "displaySelectorWidget", "loadcalselector");
    controlHBox = start.column;
    displaySelectorWidget = start.selector;
    controlHBox->addItem(FormBuilding::fixedV(20, 60));
    // Made without a parent; both layouts get their owner when they are added to controlHBox
    // below.
    auto* inputRow = FormBuilding::layout<QHBoxLayout>(nullptr, "inputHBox");
    inputGridBox = FormBuilding::layout<QGridLayout>(nullptr, "inputGridBox");
    inputGridBox->setHorizontalSpacing(10);
    inputGridBox->setVerticalSpacing(7);
    lblCalPreset = inputLabel(controlWidget, "lblCalPreset");
    cbxCalPreset = inputList(controlWidget, "cbxCalPreset", "loadcalpreset");
    lblCalFile = inputLabel(controlWidget, "lblCalFile");
    cbxCalFile = inputList(controlWidget, "cbxCalFile", "loadcalfile");
    // Column 0 holds the labels and column 1 the lists; row 0 is the preset, row 1 the file.
    inputGridBox->addWidget(lblCalPreset, 0, 0);
    inputGridBox->addWidget(cbxCalPreset, 0, 1);
    inputGridBox->addWidget(lblCalFile, 1, 0);
    inputGridBox->addWidget(cbxCalFile, 1, 1);
    inputRow->addLayout(inputGridBox);
    controlHBox->addLayout(inputRow);
    // The expanding spacer comes last in the column and takes the spare height, which keeps the
    // inputs at the top.
    controlHBox->addItem(FormBuilding::expandingV(20, 379));
    addDisplaySide(page, "btnConnectRetry");

    // The widgets that follow take loadPage as parent and are added to this layout in their order
    // from top to bottom.
    auto* loadLayout = startLoadPanel();
    edConnectedDisplay->setWhatsThis(QStringLiteral("loadselecteddisplay"));
    lblSelectedFileData = CalibrationFormParts::centredLabel(loadPage, "lblSelectedFileData");
    loadLayout->addWidget(lblSelectedFileData);
    txtSelectedFileData = CalibrationFormParts::summaryField(loadPage, "txtSelectedFileData");
    txtSelectedFileData->setWhatsThis(QStringLiteral("loadcalparameters"));
    loadLayout->addWidget(txtSelectedFileData);
    loadLayout->addItem(FormBuilding::fixedV(20, 10));
    lblLoadingStatusMessage = make<QLabel>(loadPage, "lblLoadingStatusMessage");
    FormBuilding::setStyleClass(lblLoadingStatusMessage, "black_text");
    lblLoadingStatusMessage->setAlignment(Qt::AlignCenter);
    loadLayout->addWidget(lblLoadingStatusMessage);
    loadingProgressBar = make<QProgressBar>(loadPage, "loadingProgressBar");
    // Only a starting value: LoadCalibrationView sets the range to 0 to 300 and goes back to 0
    // when a load begins.
    loadingProgressBar->setValue(24);
    FormBuilding::setStyleClass(loadingProgressBar, "progress_black_text");
    loadLayout->addWidget(loadingProgressBar);
    loadLayout->addItem(FormBuilding::fixedV(20, 20));
    btnLoadCalibration = FormBuilding::plainButton(loadPage, "btnLoadCalibration");
    btnLoadCalibration->setMinimumWidth(140);
    FormBuilding::setHelp(btnLoadCalibration, "loadcalbutton");
    loadLayout->addLayout(FormBuilding::centredRow("loadHBox", {btnLoadCalibration}));

    resultPage = CalibrationFormParts::addPanel(stackedWidget, "resultPage");
    resultPage->setMouseTracking(false);
    auto* resultLayout = FormBuilding::layout<QVBoxLayout>(resultPage, "verticalLayout_4");
    lblResultPage = make<QLabel>(resultPage, "lblResultPage");
    resultLayout->addWidget(lblResultPage);

    // Must follow the creation of the widgets, since it writes through their pointers without
    // checking them.
    retranslateUi(page);
    // LoadCalibrationView switches to this same index once a display has connected.
    stackedWidget->setCurrentIndex(1);
    // Finds the children by object name, so they must all exist by now: on_cbxCalFile_activated,
    // for example, is tied to the object named "cbxCalFile". Renaming an object without its slot
    // breaks the link with no compile error.
    QMetaObject::connectSlotsByName(page);
}

// A later call also puts the button text and the status line back to the defaults below, whatever
// the view has written there.
void LoadCalibrationForm::retranslateUi(QWidget* page)
{
    retranslateShared(page, "LoadCalibrationForm");
    const auto tr = [](const char* text) { return QCoreApplication::translate("LoadCalibrationForm", text); };
    lblTitleString->setText(tr("Load Calibration File"));
    lblCalPreset->setText(tr("Preset:"));
    lblCalFile->setText(tr("File:"));
    lblSelectedFileData->setText(tr("Calibration file parameters:"));
    // A placeholder; the view hides the label when the page is shown and writes a real status
    // before showing it.
    lblLoadingStatusMessage->setText(tr("<loading status message>..."));
    btnLoadCalibration->setText(tr("Load Calibration"));
    lblResultPage->setText(tr("resultPage"));
}
