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
    auto* label = make<QLabel>(parent, name);
    FormBuilding::setFixedWidth(label, 140);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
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
    const CalibrationFormParts::ControlColumn start = CalibrationFormParts::startForm(
        page, "LoadCalibrationForm", 1002, 662, "controlHBox", "displaySelectorWidget", "loadcalselector");
    horizontalLayout = start.horizontalLayout;
    controlWidget = start.controlWidget;
    controlHBox = start.column;
    lblTitleIcon = start.title.lblTitleIcon;
    lblTitleString = start.title.lblTitleString;
    lineTitle = start.lineTitle;
    displaySelectorWidget = start.selector;
    controlHBox->addItem(FormBuilding::fixedV(20, 60));
    auto* inputRow = FormBuilding::layout<QHBoxLayout>(nullptr, "inputHBox");
    inputGridBox = FormBuilding::layout<QGridLayout>(nullptr, "inputGridBox");
    inputGridBox->setHorizontalSpacing(10);
    inputGridBox->setVerticalSpacing(7);
    lblCalPreset = inputLabel(controlWidget, "lblCalPreset");
    cbxCalPreset = inputList(controlWidget, "cbxCalPreset", "loadcalpreset");
    lblCalFile = inputLabel(controlWidget, "lblCalFile");
    cbxCalFile = inputList(controlWidget, "cbxCalFile", "loadcalfile");
    inputGridBox->addWidget(lblCalPreset, 0, 0);
    inputGridBox->addWidget(cbxCalPreset, 0, 1);
    inputGridBox->addWidget(lblCalFile, 1, 0);
    inputGridBox->addWidget(cbxCalFile, 1, 1);
    inputRow->addLayout(inputGridBox);
    controlHBox->addLayout(inputRow);
    controlHBox->addItem(FormBuilding::expandingV(20, 379));
    horizontalLayout->addWidget(controlWidget);

    const CalibrationFormParts::DisplayColumn column = CalibrationFormParts::addDisplayColumn(page, horizontalLayout);
    displayWidget = column.displayWidget;
    stackedWidget = column.stackedWidget;
    const CalibrationFormParts::ConnectionPanel connection =
        CalibrationFormParts::addConnectionPanel(stackedWidget, "btnConnectRetry");
    connectionPage = connection.connectionPage;
    lblConnectingToDisplay = connection.lblConnectingToDisplay;
    edSelectedDisplay = connection.edSelectedDisplay;
    connectErrorWidget = connection.connectErrorWidget;
    lblConnectUsb = connection.lblConnectUsb;
    lblConnectErrorIcon = connection.lblConnectErrorIcon;
    lblConnectError = connection.lblConnectError;
    txtErrorHelp = connection.txtErrorHelp;
    btnConnectRetry = connection.retryButton;

    loadPage = CalibrationFormParts::addPanel(stackedWidget, "loadPage");
    auto* loadLayout = FormBuilding::layout<QVBoxLayout>(loadPage, "verticalLayout_3");
    loadLayout->addItem(FormBuilding::fixedV(20, 7));
    lblConnectedDisplay = CalibrationFormParts::centredLabel(loadPage, "lblConnectedDisplay");
    loadLayout->addWidget(lblConnectedDisplay);
    edConnectedDisplay = CalibrationFormParts::centredLineEdit(loadPage, "edConnectedDisplay");
    edConnectedDisplay->setWhatsThis(QStringLiteral("loadselecteddisplay"));
    loadLayout->addWidget(edConnectedDisplay);
    loadLayout->addItem(FormBuilding::fixedV(20, 20));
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

    retranslateUi(page);
    stackedWidget->setCurrentIndex(1);
    QMetaObject::connectSlotsByName(page);
}

void LoadCalibrationForm::retranslateUi(QWidget* page)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("LoadCalibrationForm", text); };
    page->setWindowTitle(tr("Form"));
    lblTitleString->setText(tr("Load Calibration File"));
    lblCalPreset->setText(tr("Preset:"));
    lblCalFile->setText(tr("File:"));
    lblConnectingToDisplay->setText(tr("<prompt>"));
    lblConnectError->setText(tr("Failed to connect."));
    btnConnectRetry->setText(tr("Connect"));
    lblConnectedDisplay->setText(tr("Connected to display:"));
    lblSelectedFileData->setText(tr("Calibration file parameters:"));
    lblLoadingStatusMessage->setText(tr("<loading status message>..."));
    btnLoadCalibration->setText(tr("Load Calibration"));
    lblResultPage->setText(tr("resultPage"));
}
