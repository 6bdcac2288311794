/*
 * Builds the instrument section of a measurement form and fills in the struct's widget pointers,
 * with the differences between forms taken from SectionLook. The heading goes into the page's
 * column first, then a folding widget that holds the status box, the optional condition row, the
 * matrix row and the accelerated mode row. retranslateInstrumentSection writes through the
 * pointers, so it may run only after addInstrumentSection. The two condition labels stay null in a
 * form without that row.
 */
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

// A row widget of a caption and its control, closed by an expanding gap when asked.
QHBoxLayout* captionRow(QWidget* row, const char* layoutName, int spacing, QLabel* caption, QWidget* control,
                        QSpacerItem* gap)
{
    auto* rowLayout = layout<QHBoxLayout>(row, layoutName, spacing, QMargins(0, 0, 0, 0));
    rowLayout->addWidget(caption);
    rowLayout->addWidget(control);
    // A null gap means the row ends with its control; otherwise the layout takes ownership of the
    // spacer.
    if (gap)
        rowLayout->addItem(gap);
    return rowLayout;
}

}

void MeasurementInstrumentSection::addInstrumentSection(QWidget* page, QBoxLayout* column, const SectionLook& look)
{
    // A spacing of -1 leaves the choice to the style, while 0 packs the rows tightly.
    const int spacing = look.styleSpacing ? -1 : 0;
    // Each wanted gap is a new spacer, since a layout owns its items and one spacer can't serve
    // two rows. An unwanted gap is null, which callers must test before adding it.
    const auto gap = [&look](bool wanted) -> QSpacerItem* {
        if (!wanted)
            return nullptr;
        return look.styleSpacing ? FormBuilding::expandingH(0, 0) : FormBuilding::expandingH();
    };

    auto* headingRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_10", 0);
    instrumentButton = make<QPushButton>(page, "instrumentButton");
    FormBuilding::setFixedHeight(instrumentButton, 24);
    instrumentButton->setFont(FormBuilding::pointFont(0, true));
    instrumentButton->setMouseTracking(look.mouseTracking);
    FormBuilding::setStyleClass(instrumentButton, "expandablebutton");
    instrumentButton->setIcon(FormBuilding::sectionIcon());
    instrumentButton->setCheckable(true);
    instrumentButton->setChecked(true);
    headingRow->addWidget(instrumentButton);
    // This gap has the default size even when the look keeps the style's spacing, unlike those
    // made by the helper above.
    if (QSpacerItem* headingGap = look.headingGap ? FormBuilding::expandingH() : nullptr)
        headingRow->addItem(headingGap);
    column->addLayout(headingRow);

    measurementInstrumentWidget = make<QuvShrinkWidget>(page, "measurementInstrumentWidget");
    measurementInstrumentWidget->setMouseTracking(look.mouseTracking);
    QBoxLayout* section = look.styleSpacing
                              ? layout<QVBoxLayout>(measurementInstrumentWidget, "verticalLayout_2")
                              : layout<QVBoxLayout>(measurementInstrumentWidget, "verticalLayout_2", 0, QMargins(0, 0, 0, 0));
    // A form that names the outer layout must name the inner one too, as both are used here. From
    // then on section means the inner column, so the rows below land there without knowing about
    // the nesting.
    if (look.sectionNesting[0]) {
        auto* outer = layout<QHBoxLayout>(nullptr, look.sectionNesting[0], spacing);
        section->addLayout(outer);
        auto* inner = layout<QVBoxLayout>(nullptr, look.sectionNesting[1], spacing);
        outer->addLayout(inner);
        section = inner;
    }

    measurementStatusWidget = make<QWidget>(measurementInstrumentWidget, "measurementStatusWidget");
    FormBuilding::setFixedWidth(measurementStatusWidget, look.statusWidth);
    // The width is fixed by the look, but the height may vary between 90 and 120 with the content.
    measurementStatusWidget->setMinimumHeight(90);
    measurementStatusWidget->setMaximumHeight(120);
    const int statusMargin = look.statusMargin;
    auto* statusLayout = layout<QVBoxLayout>(measurementStatusWidget, "verticalLayout_8", look.statusSpacing,
                                             QMargins(statusMargin, statusMargin, statusMargin, statusMargin));
    if (look.statusInnerColumn)
        statusLayout->addLayout(layout<QVBoxLayout>(nullptr, "verticalLayout_7"));
    // The row's only margin is at the bottom, which sets the box apart from what follows.
    auto* statusRow = layout<QHBoxLayout>(nullptr, look.statusRowName, look.styleSpacing ? 6 : 0,
                                          QMargins(0, 0, 0, look.statusBottomMargin));
    // A gap on each side centres the box. Without the leading one, the trailing gap pushes the box
    // to the row's start.
    if (look.statusCentred)
        statusRow->addItem(gap(true));
    statusRow->addWidget(measurementStatusWidget);
    statusRow->addItem(gap(true));
    section->addLayout(statusRow);

    // The matrix row goes straight into the section unless the condition row is shown. In that
    // case both rows go into a column of their own, which keeps the matrix directly below the
    // condition, and all three condition names must be set.
    QBoxLayout* matrixColumn = section;
    if (look.condition == ConditionRow::Shown) {
        auto* conditionOuter = layout<QHBoxLayout>(nullptr, look.conditionNames[0], 0);
        matrixColumn = layout<QVBoxLayout>(nullptr, look.conditionNames[1], 0);
        conditionOuter->addLayout(matrixColumn);
        section->addLayout(conditionOuter);
        auto* conditionRow = layout<QHBoxLayout>(nullptr, look.conditionNames[2], 0);
        lblMeasurementBacking = FormBuilding::columnCaption(measurementInstrumentWidget, "lblMeasurementBacking");
        lblMeasurementBacking->setWordWrap(false);
        conditionRow->addWidget(lblMeasurementBacking);
        lblBackingStatus = make<QLabel>(measurementInstrumentWidget, "lblBackingStatus");
        lblBackingStatus->setMinimumHeight(24);
        FormBuilding::setStyleClass(lblBackingStatus, "datalabel");
        conditionRow->addWidget(lblBackingStatus);
        if (QSpacerItem* conditionGap = gap(look.conditionGap))
            conditionRow->addItem(conditionGap);
        matrixColumn->addLayout(conditionRow);
    }

    selectCalibrationMatrixWidget = make<QWidget>(measurementInstrumentWidget, "selectCalibrationMatrixWidget");
    labelCalMatrix = FormBuilding::columnCaption(selectCalibrationMatrixWidget, "labelCalMatrix");
    // Lifting the upper limit leaves the caption's minimum width in force, so a long translation
    // can widen it beyond 180.
    if (!look.fixedMatrixCaption)
        labelCalMatrix->setMaximumWidth(FormBuilding::unbounded);
    selectedCalibrationMatrix = make<QLabel>(selectCalibrationMatrixWidget, "selectedCalibrationMatrix");
    if (look.boldMatrix)
        selectedCalibrationMatrix->setFont(FormBuilding::pointFont(0, true));
    captionRow(selectCalibrationMatrixWidget, "horizontalLayout_8", spacing, labelCalMatrix, selectedCalibrationMatrix,
               gap(look.matrixGap));
    matrixColumn->addWidget(selectCalibrationMatrixWidget);

    acceleratedModeWidget = make<QWidget>(measurementInstrumentWidget, "acceleratedModeWidget");
    acceleratedModeWidget->setMaximumHeight(50);
    // The row, its caption and its check box get the same help key, so help asked for on each of
    // them leads to the same topic.
    acceleratedModeWidget->setWhatsThis(QStringLiteral("acceleratedmeasurementmode"));
    lblAcceleratedMode =
        FormBuilding::columnCaption(acceleratedModeWidget, "lblAcceleratedMode", "acceleratedmeasurementmode");
    chbAcceleratedMode = make<QCheckBox>(acceleratedModeWidget, "chbAcceleratedMode");
    chbAcceleratedMode->setWhatsThis(QStringLiteral("acceleratedmeasurementmode"));
    // The right-aligned caption keeps a gap to its check box.
    captionRow(acceleratedModeWidget, look.acceleratedRowName, look.styleSpacing ? -1 : 6, lblAcceleratedMode,
               chbAcceleratedMode, gap(look.acceleratedGap));
    // This row belongs to the section and not to the matrix column, so it sits below the condition
    // and matrix block in either arrangement.
    section->addWidget(acceleratedModeWidget);
    // The folding widget joins the page after the heading, which places it directly beneath its
    // button.
    column->addWidget(measurementInstrumentWidget);
}

void MeasurementInstrumentSection::retranslateInstrumentSection(const char* context)
{
    // Texts are looked up in the context the form passes in, so the same source text can be
    // translated differently for each form.
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    instrumentButton->setText(tr("Measurement Instrument"));
    // Both condition labels are made together, so testing one covers the other. The remaining
    // captions exist in every form and need no test.
    if (lblMeasurementBacking) {
        lblMeasurementBacking->setText(tr("Measurement Condition:"));
        lblBackingStatus->setText(tr("emissive"));
    }
    labelCalMatrix->setText(tr("Selected calibration matrix:"));
    lblAcceleratedMode->setText(tr("Accelerated measurement mode:"));
}
