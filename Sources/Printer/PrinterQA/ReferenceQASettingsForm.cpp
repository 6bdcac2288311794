/*
 * Builds the widget tree of the reference page and sets its texts. The skeleton supplies the page,
 * the control column and the swatch column; setupUi fills the control column from top to bottom
 * with sections, each an expander button above a widget that holds its content. The layout index
 * of each item counts, because the stretch at the end is given by number. Texts are set once all
 * widgets exist, and slots are connected last, by object name.
 */
#include "ReferenceQASettingsForm.h"

#include "FormBuilding.h"
#include "IlluminationConditionWidget.h"
#include "MeasurementConditionWidget.h"
#include "MeasurementDetailsStyle.h"
#include "PrinterQAFormParts.h"
#include "ReflectionContainerWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Expects a page without a layout and is meant to run once per page, as it creates each widget
// anew. startPage has to come first because the sections are children of the control column it
// makes.
void ReferenceQASettingsForm::setupUi(QWidget* page)
{
    using namespace PrinterQAFormParts;
    startPage(page, "ReferenceQASettingsForm", 844, 629);
    _controlWidget->setStyleSheet(measurementDetailsStyleSheet());
    // The bracketed numbers below are the item positions in this layout, from 0 for the title row
    // to 11 for the closing spacer.
    verticalLayout_7 = new QVBoxLayout(_controlWidget);
    verticalLayout_7->setObjectName(QStringLiteral("verticalLayout_7"));
    verticalLayout_7->setSpacing(0);
    verticalLayout_7->setContentsMargins(10, 10, 5, 0);

    // [0] title row
    addTitleRow(":/Measurements-icon-16x16.png", "_referenceQATitleLabel", _referenceQATitleLabel, PrinterQAFormParts::PageLook::QualityCheck);
    // addTitleRow only fills the row; adding it here puts it into the column and gives it an
    // owner.
    verticalLayout_7->addLayout(horizontalLayout_14);

    // [1]
    line_4 = imageLine(_controlWidget, "line_4");
    // Together with imageLine's minimum height this makes the separator exactly 10 high.
    line_4->setFixedHeight(10);
    verticalLayout_7->addWidget(line_4);

    // [2] reference expander
    horizontalLayout_15 = rowLayout("horizontalLayout_15");
    _referenceDataButton = expanderButton(_controlWidget, "_referenceDataButton", "referencemeasurement");
    // The margins 10 and 5 leave 435 of the column's 450. The button takes 180 of them and the
    // expanding spacer after it the other 255, which keeps the button at the left edge.
    _referenceDataButton->setFixedSize(180, 24);
    horizontalLayout_15->addWidget(_referenceDataButton);
    horizontalLayout_15->addItem(new QSpacerItem(217, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_7->addLayout(horizontalLayout_15);

    // [3] reference choice and its printer and paper
    _qaReferenceWidget = new QWidget(_controlWidget);
    _qaReferenceWidget->setObjectName(QStringLiteral("_qaReferenceWidget"));
    // The section's content sits in one widget, so that it can be shown or hidden as a whole. The
    // bottom margin of 15 goes with it and keeps the content off the next separator.
    verticalLayout_5 = new QVBoxLayout(_qaReferenceWidget);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    verticalLayout_5->setSpacing(8);
    verticalLayout_5->setContentsMargins(0, 0, 0, 15);
    // In spite of its name this is a row layout, not a widget, as are the other members named like
    // it.
    _darkLightRatioWidget_2 = rowLayout("_darkLightRatioWidget_2");
    _referenceMeasurementComboBox = new QComboBox(_qaReferenceWidget);
    _referenceMeasurementComboBox->setObjectName(QStringLiteral("_referenceMeasurementComboBox"));
    _referenceMeasurementComboBox->setFixedHeight(22);
    QFont comboFont = _referenceMeasurementComboBox->font();
    comboFont.setPointSize(11);
    _referenceMeasurementComboBox->setFont(comboFont);
    _referenceMeasurementComboBox->setWhatsThis(QStringLiteral("referencemeasurement"));
    // The open list shows up to 25 entries before it scrolls.
    _referenceMeasurementComboBox->setMaxVisibleItems(25);
    _referenceMeasurementComboBox->setMouseTracking(true);
    _darkLightRatioWidget_2->addWidget(_referenceMeasurementComboBox);
    verticalLayout_5->addLayout(_darkLightRatioWidget_2);
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    // captionRow creates both labels and stores them in the two members passed by reference; the
    // row itself still has to be added below.
    _darkLightRatioWidget_6 = captionRow(_qaReferenceWidget, "_darkLightRatioWidget_6", "_paperDeltaELabel_5",
                                         "lblPrinterInformation", "referencemeasurement", _paperDeltaELabel_5,
                                         lblPrinterInformation);
    verticalLayout_2->addLayout(_darkLightRatioWidget_6);
    _darkLightRatioWidget_7 = captionRow(_qaReferenceWidget, "_darkLightRatioWidget_7", "_paperDeltaELabel_6",
                                         "lblPrinterType", "referencemeasurement", _paperDeltaELabel_6, lblPrinterType);
    verticalLayout_2->addLayout(_darkLightRatioWidget_7);
    verticalLayout_5->addLayout(verticalLayout_2);
    // A second box for the paper rows: the outer layout's spacing of 8 then separates printer from
    // paper, while the rows inside each box stay close together.
    verticalLayout_4 = new QVBoxLayout();
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    _darkLightRatioWidget_8 = captionRow(_qaReferenceWidget, "_darkLightRatioWidget_8", "_paperDeltaELabel_7",
                                         "lblPaperInformation", "referencemeasurement", _paperDeltaELabel_7,
                                         lblPaperInformation);
    verticalLayout_4->addLayout(_darkLightRatioWidget_8);
    _darkLightRatioWidget_9 = captionRow(_qaReferenceWidget, "_darkLightRatioWidget_9", "_paperDeltaELabel_8",
                                         "lblPaperType", "referencemeasurement", _paperDeltaELabel_8, lblPaperType);
    verticalLayout_4->addLayout(_darkLightRatioWidget_9);
    verticalLayout_5->addLayout(verticalLayout_4);
    // Long printer and paper names wrap at the column's edge.
    for (QLabel* value : {lblPrinterInformation, lblPrinterType, lblPaperInformation, lblPaperType})
        value->setWordWrap(true);
    verticalLayout_7->addWidget(_qaReferenceWidget);

    // [4]
    line_5 = imageLine(_controlWidget, "line_5");
    line_5->setFixedHeight(10);
    verticalLayout_7->addWidget(line_5);

    // [5] measurement-conditions expander
    mConHeaderLayout = rowLayout("mConHeaderLayout");
    // Only the top and bottom margins are dropped; the left and right ones keep the values the
    // layout came with.
    const QMargins headerMargins = mConHeaderLayout->contentsMargins();
    mConHeaderLayout->setContentsMargins(headerMargins.left(), 0, headerMargins.right(), 0);
    btnMeasurementConditions = expanderButton(_controlWidget, "btnMeasurementConditions", "");
    // Unlike the two expanders of fixed width 180, this one takes at least the width its text
    // needs, so the longer caption is not cut off, also when translated.
    btnMeasurementConditions->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    btnMeasurementConditions->setFixedHeight(24);
    mConHeaderLayout->addWidget(btnMeasurementConditions);
    mConHeaderLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_7->addLayout(mConHeaderLayout);

    // [6]
    mConWidget = new QWidget(_controlWidget);
    mConWidget->setObjectName(QStringLiteral("mConWidget"));
    // No height limit on the section and the condition rows: a mismatch
    // warning under the conditions needs the height of its wrapped lines.
    verticalLayout_6 = new QVBoxLayout(mConWidget);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setSpacing(0);
    verticalLayout_6->setContentsMargins(0, 0, 0, 0);
    calWidget = new MeasurementConditionWidget(mConWidget);
    calWidget->setObjectName(QStringLiteral("calWidget"));
    // Only the measurement conditions are capped; the illumination rows below them may grow.
    calWidget->setMaximumHeight(200);
    verticalLayout_6->addWidget(calWidget);
    illumWidget = new IlluminationConditionWidget(mConWidget);
    illumWidget->setObjectName(QStringLiteral("illumWidget"));
    verticalLayout_6->addWidget(illumWidget);
    verticalLayout_7->addWidget(mConWidget);

    // [7]
    line = imageLine(_controlWidget, "line");
    // An upper bound is enough here, because imageLine already sets 10 as the lower one.
    line->setMaximumHeight(10);
    verticalLayout_7->addWidget(line);

    // [8] test-criteria expander
    horizontalLayout_16 = rowLayout("horizontalLayout_16");
    _analysisCriteriaBtn = expanderButton(_controlWidget, "_analysisCriteriaBtn", "testcriteriamethod");
    // Same size and spacer as the reference expander, so the two buttons line up.
    _analysisCriteriaBtn->setFixedSize(180, 24);
    horizontalLayout_16->addWidget(_analysisCriteriaBtn);
    horizontalLayout_16->addItem(new QSpacerItem(217, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_7->addLayout(horizontalLayout_16);

    // [9]
    _analysisCriteriaWidget = new QWidget(_controlWidget);
    _analysisCriteriaWidget->setObjectName(QStringLiteral("_analysisCriteriaWidget"));
    verticalLayout_3 = new QVBoxLayout(_analysisCriteriaWidget);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    // The same bottom margin as in the reference section, so both end at the same distance from
    // their separator.
    verticalLayout_3->setContentsMargins(0, 0, 0, 15);
    _darkLightRatioWidget_3 = captionRow(_analysisCriteriaWidget, "_darkLightRatioWidget_3", "_paperDeltaELabel_2",
                                         "lblAnalysisCriteria", "testcriteriamethod", _paperDeltaELabel_2,
                                         lblAnalysisCriteria);
    // captionRow gives the help key to the caption alone; this adds it to the value, so that help
    // opens from either label.
    lblAnalysisCriteria->setWhatsThis(QStringLiteral("testcriteriamethod"));
    verticalLayout_3->addLayout(_darkLightRatioWidget_3);
    verticalLayout_7->addWidget(_analysisCriteriaWidget);

    // [10], [11]
    line_6 = imageLine(_controlWidget, "line_6");
    line_6->setFixedHeight(10);
    verticalLayout_7->addWidget(line_6);
    // Takes up the height left over, so the sections stay at the top instead of spreading out.
    verticalLayout_7->addItem(new QSpacerItem(10, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // 11 is the position of the spacer just added. Adding or removing an item above shifts it, and
    // this number has to follow, or a section would stretch instead.
    verticalLayout_7->setStretch(11, 1);

    // Created without an owner on purpose: addSwatchColumn installs it on the swatch frame, which
    // then owns it.
    horizontalLayout_2 = rowLayout("horizontalLayout_2");
    addSwatchColumn(page, horizontalLayout_2, PrinterQAFormParts::PageLook::QualityCheck);

    // This page's expanders show the closed arrow while their section is open.
    for (QPushButton* expander : {_referenceDataButton, btnMeasurementConditions, _analysisCriteriaBtn})
        expander->setIcon(FormBuilding::sectionIconClosedWhenOn());

    // Writes to labels of each section, so it cannot run before all of them exist.
    retranslateUi(page);
    // Stays last, because it searches the page's existing children by object name. A widget added
    // later, or one whose object name changes, would lose its slot without a compile error.
    QMetaObject::connectSlotsByName(page);
}

// Can be called again, for instance after a change of language, but it also puts the value labels
// back to their starting texts. Whoever calls it then has to fill in printer, paper and method
// again.
void ReferenceQASettingsForm::retranslateUi(QWidget* page)
{
    // The key under which the translations are looked up; with another string the texts would stay
    // in English.
    const char* context = "ReferenceQASettingsForm";
    page->setWindowTitle(QCoreApplication::translate(context, "Form"));
    _referenceQATitleLabel->setText(QCoreApplication::translate(context, "Reference measurement"));
    _referenceDataButton->setText(QCoreApplication::translate(context, "Reference"));
    _paperDeltaELabel_5->setText(QCoreApplication::translate(context, "Printer Information:"));
    // A placeholder until a reference supplies a value; the three other printer and paper values
    // start the same way.
    lblPrinterInformation->setText(QCoreApplication::translate(context, "N/A"));
    _paperDeltaELabel_6->setText(QCoreApplication::translate(context, "Type:"));
    lblPrinterType->setText(QCoreApplication::translate(context, "N/A"));
    _paperDeltaELabel_7->setText(QCoreApplication::translate(context, "Paper Information:"));
    lblPaperInformation->setText(QCoreApplication::translate(context, "N/A"));
    _paperDeltaELabel_8->setText(QCoreApplication::translate(context, "Type:"));
    lblPaperType->setText(QCoreApplication::translate(context, "N/A"));
    btnMeasurementConditions->setText(QCoreApplication::translate(context, "Measurement Conditions"));
    _analysisCriteriaBtn->setText(QCoreApplication::translate(context, "Test Criteria"));
    _paperDeltaELabel_2->setText(QCoreApplication::translate(context, "Method:"));
    lblAnalysisCriteria->setText(QCoreApplication::translate(context, "ISO 12647-7"));
}
