#include "MeasurementInstrumentSection.h"

#include "FormBuilding.h"
#include "QuvShrinkWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using FormBuilding::layout;
using FormBuilding::make;

// A row widget of a caption and its control, closed by an expanding gap.
QHBoxLayout* captionRow(QWidget* row, const char* layoutName, QLabel* caption, QWidget* control)
{
    auto* rowLayout = layout<QHBoxLayout>(row, layoutName, 0, QMargins(0, 0, 0, 0));
    rowLayout->addWidget(caption);
    rowLayout->addWidget(control);
    rowLayout->addItem(FormBuilding::expandingH());
    return rowLayout;
}

}

void MeasurementInstrumentSection::addInstrumentSection(QWidget* page, QBoxLayout* column, ConditionRow condition)
{
    auto* headingRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_10", 0);
    instrumentButton = make<QPushButton>(page, "instrumentButton");
    FormBuilding::setFixedHeight(instrumentButton, 24);
    instrumentButton->setFont(FormBuilding::pointFont(0, true));
    FormBuilding::setStyleClass(instrumentButton, "expandablebutton");
    instrumentButton->setIcon(FormBuilding::sectionIcon());
    instrumentButton->setCheckable(true);
    instrumentButton->setChecked(true);
    headingRow->addWidget(instrumentButton);
    headingRow->addItem(FormBuilding::expandingH());
    column->addLayout(headingRow);

    measurementInstrumentWidget = make<QuvShrinkWidget>(page, "measurementInstrumentWidget");
    auto* section = layout<QVBoxLayout>(measurementInstrumentWidget, "verticalLayout_2", 0, QMargins(0, 0, 0, 0));
    measurementStatusWidget = make<QWidget>(measurementInstrumentWidget, "measurementStatusWidget");
    FormBuilding::setFixedWidth(measurementStatusWidget, 330);
    measurementStatusWidget->setMinimumHeight(90);
    measurementStatusWidget->setMaximumHeight(120);
    layout<QVBoxLayout>(measurementStatusWidget, "verticalLayout_8", 0, QMargins(0, 0, 0, 0));
    section->addLayout(FormBuilding::centredRow("horizontalLayout_16", {measurementStatusWidget}));

    if (condition == ConditionRow::Shown) {
        auto* conditionRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_9", 0);
        lblMeasurementBacking = FormBuilding::columnCaption(measurementInstrumentWidget, "lblMeasurementBacking");
        lblMeasurementBacking->setWordWrap(false);
        conditionRow->addWidget(lblMeasurementBacking);
        lblBackingStatus = make<QLabel>(measurementInstrumentWidget, "lblBackingStatus");
        lblBackingStatus->setMinimumHeight(24);
        FormBuilding::setStyleClass(lblBackingStatus, "datalabel");
        conditionRow->addWidget(lblBackingStatus);
        conditionRow->addItem(FormBuilding::expandingH());
        section->addLayout(conditionRow);
    }

    selectCalibrationMatrixWidget = make<QWidget>(measurementInstrumentWidget, "selectCalibrationMatrixWidget");
    labelCalMatrix = FormBuilding::columnCaption(selectCalibrationMatrixWidget, "labelCalMatrix");
    selectedCalibrationMatrix = make<QLabel>(selectCalibrationMatrixWidget, "selectedCalibrationMatrix");
    selectedCalibrationMatrix->setFont(FormBuilding::pointFont(0, true));
    captionRow(selectCalibrationMatrixWidget, "horizontalLayout_8", labelCalMatrix, selectedCalibrationMatrix);
    section->addWidget(selectCalibrationMatrixWidget);

    acceleratedModeWidget = make<QWidget>(measurementInstrumentWidget, "acceleratedModeWidget");
    acceleratedModeWidget->setMaximumHeight(50);
    acceleratedModeWidget->setWhatsThis(QStringLiteral("acceleratedmeasurementmode"));
    lblAcceleratedMode =
        FormBuilding::columnCaption(acceleratedModeWidget, "lblAcceleratedMode", "acceleratedmeasurementmode");
    chbAcceleratedMode = make<QCheckBox>(acceleratedModeWidget, "chbAcceleratedMode");
    chbAcceleratedMode->setWhatsThis(QStringLiteral("acceleratedmeasurementmode"));
    captionRow(acceleratedModeWidget, "horizontalLayout_6", lblAcceleratedMode, chbAcceleratedMode);
    section->addWidget(acceleratedModeWidget);
    column->addWidget(measurementInstrumentWidget);
}

void MeasurementInstrumentSection::retranslateInstrumentSection(const char* context)
{
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    instrumentButton->setText(tr("Measurement Instrument"));
    if (lblMeasurementBacking) {
        lblMeasurementBacking->setText(tr("Measurement Condition:"));
        lblBackingStatus->setText(tr("emissive"));
    }
    labelCalMatrix->setText(tr("Selected calibration matrix:"));
    lblAcceleratedMode->setText(tr("Accelerated measurement mode:"));
}
