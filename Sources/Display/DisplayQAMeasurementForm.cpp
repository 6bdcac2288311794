/*
 * Builds the widget tree of the display QA measurement step and fills in its texts. setupUi lays
 * the form out as two side-by-side parts: a fixed-width stack with the instrument controls, and a
 * stretching area whose own stack holds the swatch chart and the calibration page. Widgets are
 * created parent first and then added to a layout, and the pointers are kept in the struct for the
 * view to use. setupUi ends by calling retranslateUi, which needs the labels and buttons to exist
 * already. Several containers are left empty here, to be filled from outside.
 */
#include "DisplayQAMeasurementForm.h"

#include "ColorChartView.h"
#include "FormBuilding.h"
#include "QuvShrinkWidget.h"
#include "SlidingStackedWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace DisplayQAMeasurementFormParts {

using FormBuilding::imageLine;
using FormBuilding::make;

// Gives the owner a vertical layout without margins or spacing, so that what is added later
// reaches the owner's edges.
QVBoxLayout* column(QWidget* owner, const char* name)
{
    return FormBuilding::layout<QVBoxLayout>(owner, name, 0, QMargins(0, 0, 0, 0));
}

}

// Must run once before any member is used, because the pointers are null until then. Object names
// matter as much as the pointers: the view calls connectSlotsByName, which finds its
// on_<name>_<signal> slots by them.
void DisplayQAMeasurementForm::setupUi(QWidget* form)
{
    using namespace DisplayQAMeasurementFormParts;
    using FormBuilding::layout;
    form->setWindowTitle(QStringLiteral("Form"));
    form->resize(888, 441);
    form->setMaximumSize(5600, 4500);
    form->setMouseTracking(true);
    FormBuilding::setStyleClass(form, "setuppage");
    horizontalLayout = layout<QHBoxLayout>(form, "horizontalLayout", 0, QMargins(0, 0, 0, 0));

    controlStackedWidget = make<SlidingStackedWidget>(form, "controlStackedWidget");
    // Of the 888 pixel starting width, 450 go to this stack and 438 remain for the chart side.
    // Widening the window therefore widens only the chart side.
    FormBuilding::setFixedWidth(controlStackedWidget, 450);
    controlStackedWidget->setMaximumHeight(4500);
    measurementPage = make<QWidget>(controlStackedWidget, "measurementPage");
    devicePage = make<QWidget>(controlStackedWidget, "devicePage");
    devicePage->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);"));
    controlStackedWidget->addWidget(measurementPage);
    controlStackedWidget->addWidget(devicePage);
    controlStackedWidget->setCurrentIndex(0);
    horizontalLayout->addWidget(controlStackedWidget);

    auto* page = layout<QVBoxLayout>(measurementPage, "verticalLayout_4", 0, 10, 10, 5, 0);
    // A layout made without an owner gets its parent when it is added to the page below. Its
    // widgets name measurementPage as their parent themselves.
    auto* titleRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_15", 6);
    lblDisplayMeasurementIcon = make<QLabel>(measurementPage, "lblDisplayMeasurementIcon");
    lblDisplayMeasurementIcon->setMaximumSize(25, 25);
    // Scales the picture to the label, which is at most 25 by 25; unscaled, a larger picture would
    // be cut off.
    lblDisplayMeasurementIcon->setScaledContents(true);
    lblDisplayMeasurementIcon->setPixmap(QPixmap(QStringLiteral(":/miroskin/workflowbuttons/Display-Measurement-75x75.png")));
    titleRow->addWidget(lblDisplayMeasurementIcon);
    displayMeasurementTitleLabel = make<QLabel>(measurementPage, "displayMeasurementTitleLabel");
    displayMeasurementTitleLabel->setMinimumHeight(26);
    displayMeasurementTitleLabel->setFont(FormBuilding::pointFont(8, false));
    FormBuilding::setStyleClass(displayMeasurementTitleLabel, "headline");
    titleRow->addWidget(displayMeasurementTitleLabel);
    titleRow->addItem(FormBuilding::expandingH());
    page->addLayout(titleRow);
    line_4 = imageLine(measurementPage, "line_4");
    // The 450 pixel column less its side margins of 10 and 5 leaves 435, so this minimum of 400
    // fits. A wider minimum than 435 would not.
    line_4->setMinimumWidth(400);
    page->addWidget(line_4);

    // The look has to be complete before addInstrumentSection is called, since the section is
    // built from it.
    SectionLook look;
    look.statusCentred = false;
    look.statusSpacing = -1;
    // The instrument's status panel (332 wide) fills its box whole.
    look.statusWidth = 332;
    look.statusMargin = 0;
    look.conditionNames[0] = "horizontalLayout_7";
    look.conditionNames[1] = "verticalLayout_6";
    look.conditionNames[2] = "horizontalLayout_9";
    addInstrumentSection(measurementPage, page, look);

    // This row, the options widget and the calibration widget get no children here; they only
    // reserve their places in the page's order.
    measurementOptionsButtonWidget = make<QWidget>(measurementPage, "measurementOptionsButtonWidget");
    layout<QHBoxLayout>(measurementOptionsButtonWidget, "horizontalLayout_4", 0, QMargins(0, 0, 0, 0));
    page->addWidget(measurementOptionsButtonWidget);
    page->addLayout(layout<QHBoxLayout>(nullptr, "horizontalLayout_2", 0));
    measurementOptionsWidget = make<QuvShrinkWidget>(measurementPage, "measurementOptionsWidget");
    column(measurementOptionsWidget, "verticalLayout_3");
    page->addWidget(measurementOptionsWidget);
    line_2 = imageLine(measurementPage, "line_2");
    page->addWidget(line_2);
    calibrationWidget = make<QWidget>(measurementPage, "calibrationWidget");
    page->addWidget(calibrationWidget);
    // Comes last so that spare height gathers below the sections instead of spreading them apart.
    page->addItem(FormBuilding::expandingV());

    _colorChartWidget = make<QWidget>(form, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    // The side margins of 30 each leave 378 of the 438 pixels for the stack at the starting size.
    auto* right = layout<QVBoxLayout>(_colorChartWidget, "verticalLayout", 0, 30, 30, 30, 60);
    colorGridStackWidget = make<QStackedWidget>(_colorChartWidget, "colorGridStackWidget");
    FormBuilding::setStyleClass(colorGridStackWidget, "miniframe");
    right->addWidget(colorGridStackWidget);
    horizontalLayout->addWidget(_colorChartWidget);

    ColorGridPage = make<QWidget>(colorGridStackWidget, "ColorGridPage");
    colorGridStackWidget->addWidget(ColorGridPage);
    auto* gridPage = layout<QVBoxLayout>(ColorGridPage, "verticalLayout_10", 0, QMargins(20, 20, 20, 20));
    widget = make<QWidget>(ColorGridPage, "widget");
    // The chart view below ignores its own size hint, so this host's minimum is what keeps the
    // chart from shrinking to nothing.
    widget->setMinimumSize(200, 200);
    // Expanding both ways hands the page's spare room to the chart rather than to the instructions
    // and buttons beneath it.
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* chartColumn = column(widget, "verticalLayout_5");
    _colorChartView = make<ColorChartView>(widget, "_colorChartView");
    _colorChartView->setFocusPolicy(Qt::NoFocus);
    _colorChartView->setAutoFillBackground(false);
    _colorChartView->setStyleSheet(QStringLiteral("background-color: transparent;"));
    _colorChartView->setFrameShape(QFrame::NoFrame);
    _colorChartView->setLineWidth(0);
    _colorChartView->setMidLineWidth(0);
    // The view scales the whole chart into the viewport, so there is nothing to scroll to. Scroll
    // bars that came and went would change the viewport's size and with it the fit.
    _colorChartView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _colorChartView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chart fits itself into the room it gets; the size of its scene
    // would make the page, and so the main window, taller than the screen.
    _colorChartView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    chartColumn->addWidget(_colorChartView);
    gridPage->addWidget(widget);
    auto* instructions = layout<QVBoxLayout>(nullptr, "verticalLayout_9", 0);
    // Gets no text here or in retranslateUi; the view writes the reason for a disabled start
    // button into it.
    lblInstructions = make<QLabel>(ColorGridPage, "lblInstructions");
    FormBuilding::setStyleClass(lblInstructions, "gray_text");
    lblInstructions->setAlignment(Qt::AlignCenter);
    instructions->addWidget(lblInstructions);
    auto* buttons = layout<QHBoxLayout>(nullptr, "horizontalLayout_5", 0);
    // This expanding item and its twin after the last button keep the two buttons centred.
    buttons->addItem(FormBuilding::expandingH());
    btnRecalibrate = make<QPushButton>(ColorGridPage, "btnRecalibrate");
    FormBuilding::setStyleClass(btnRecalibrate, "mac_btn_single");
    buttons->addWidget(btnRecalibrate);
    btnStartMeasurement = make<QPushButton>(ColorGridPage, "btnStartMeasurement");
    FormBuilding::setStyleClass(btnStartMeasurement, "mac_btn_single");
    buttons->addWidget(btnStartMeasurement);
    buttons->addItem(FormBuilding::expandingH());
    instructions->addLayout(buttons);
    gridPage->addLayout(instructions);

    deviceCalibrationPage = make<QWidget>(colorGridStackWidget, "deviceCalibrationPage");
    colorGridStackWidget->addWidget(deviceCalibrationPage);
    auto* calibrationGrid = layout<QGridLayout>(deviceCalibrationPage, "gridLayout_2", -1, QMargins(20, 20, 20, 20));
    // An empty grid nested in cell 0, 0 of the calibration page's own grid, kept as a member so
    // that content can be added to it later.
    gridLayout = layout<QGridLayout>(nullptr, "gridLayout");
    calibrationGrid->addLayout(gridLayout, 0, 0);
    // The swatch page is in front at first; the view switches pages when the instrument's
    // calibration state changes.
    colorGridStackWidget->setCurrentIndex(0);

    // Has to stay last, since it writes to widgets created throughout this method.
    retranslateUi(form);
}

// Can be called again after a language change, but not before setupUi. It also resets the title to
// the default, which the view's drawPatchView replaces with the profile options' name.
void DisplayQAMeasurementForm::retranslateUi(QWidget*)
{
    const char* context = "DisplayQAMeasurementForm";
    displayMeasurementTitleLabel->setText(QCoreApplication::translate(context, "Default Measurement"));
    retranslateInstrumentSection(context);
    btnRecalibrate->setText(QCoreApplication::translate(context, "Re-calibrate"));
    btnStartMeasurement->setText(QCoreApplication::translate(context, "Start Measurement..."));
}
