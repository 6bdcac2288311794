/*
 * Builds the widget tree of the uniformity measurement step in code and sets its texts. setupUi
 * works from left to right: first a control column of fixed width with the instrument section from
 * the base struct, then a stack with one page for the result grid and one for the device
 * calibration. retranslateUi writes to widgets that setupUi must have made. The object names
 * matter, because the view binds its slots by them: on_btnRecalibrate_clicked needs a button named
 * btnRecalibrate.
 */
#include "DisplayUniformityMeasurementForm.h"

#include "FormBuilding.h"
#include "QuvShrinkWidget.h"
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
#include <QStackedWidget>
#include <QVBoxLayout>

namespace UniformityMeasurementFormParts {

using FormBuilding::make;

QFrame* imageLine(QWidget* parent, const char* name)
{
    auto* frame = make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    // Keeps 10 pixels of height for the line, which on its own needs far less.
    frame->setMinimumHeight(10);
    frame->setStyleSheet(QStringLiteral("imageline"));
    return frame;
}

// Puts a stretch before the first widget and one after each widget, so two buttons get three
// stretches that share the free width. The widgets appear in the order of the list.
QHBoxLayout* centredRow(QBoxLayout* column, const char* name, std::initializer_list<QWidget*> widgets)
{
    // Made without a parent widget, because addLayout hands it over to the column, which owns it
    // from then on.
    auto* row = FormBuilding::layout<QHBoxLayout>(nullptr, name, 0);
    column->addLayout(row);
    row->addItem(FormBuilding::expandingH());
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
        row->addItem(FormBuilding::expandingH());
    }
    return row;
}

}

// Call it once, on a form that has no layout yet: a widget holds only one top-level layout, and a
// second call would overwrite the pointers to the first set of widgets.
void DisplayUniformityMeasurementForm::setupUi(QWidget* form)
{
    using namespace UniformityMeasurementFormParts;
    using FormBuilding::layout;
    form->setObjectName(QStringLiteral("DisplayUniformityMeasurementForm"));
    form->resize(1749, 1065);
    form->setMaximumSize(5600, 4500);
    form->setMouseTracking(true);
    form->setStyleSheet(QStringLiteral("setuppage"));
    auto* top = layout<QHBoxLayout>(form, "horizontalLayout", 0, QMargins(0, 0, 0, 0));

    // The control column.
    controlStackedWidget = make<SlidingStackedWidget>(form, "controlStackedWidget");
    // Equal minimum and maximum widths pin the column at 450 pixels, so extra window width goes to
    // the chart area. The height stays free up to 4500.
    controlStackedWidget->setMinimumSize(450, 0);
    controlStackedWidget->setMaximumSize(450, 4500);
    controlStackedWidget->setMouseTracking(true);
    top->addWidget(controlStackedWidget);
    measurementPage = make<QWidget>(controlStackedWidget, "measurementPage");
    controlStackedWidget->addWidget(measurementPage);
    auto* page = layout<QVBoxLayout>(measurementPage, "verticalLayout_4", 0, 10, 10, 5, 0);

    auto* titleRow = layout<QHBoxLayout>(nullptr, "horizontalLayout_15", 6);
    page->addLayout(titleRow);
    lblUniformityMeasurementIcon = make<QLabel>(measurementPage, "lblUniformityMeasurementIcon");
    lblUniformityMeasurementIcon->setMaximumSize(25, 25);
    // Scales the picture to the label, which is at most 25 x 25; otherwise a larger picture would
    // be cut off.
    lblUniformityMeasurementIcon->setScaledContents(true);
    // Only a first picture: the view's constructor replaces it with the one under the
    // customization's resource prefix.
    lblUniformityMeasurementIcon->setPixmap(QPixmap(QStringLiteral(":/miroskin/workflowbuttons/Display-Measurement-75x75.png")));
    titleRow->addWidget(lblUniformityMeasurementIcon);
    displayMeasurementTitleLabel = make<QLabel>(measurementPage, "displayMeasurementTitleLabel");
    displayMeasurementTitleLabel->setMinimumHeight(26);
    displayMeasurementTitleLabel->setStyleSheet(QStringLiteral("headline"));
    titleRow->addWidget(displayMeasurementTitleLabel);
    // The stretch at the end keeps the icon and the title at the left edge.
    titleRow->addItem(FormBuilding::expandingH());

    line_4 = imageLine(measurementPage, "line_4");
    line_4->setMinimumWidth(400);
    page->addWidget(line_4);

    // Fill in the look completely before addInstrumentSection, which takes it as input. Widgets
    // the view uses but this struct does not declare, such as acceleratedModeWidget, are members
    // of the base struct.
    SectionLook look;
    look.mouseTracking = true;
    look.conditionNames[0] = "horizontalLayout_7";
    look.conditionNames[1] = "verticalLayout_5";
    look.conditionNames[2] = "horizontalLayout_6";
    look.conditionGap = false;
    look.matrixGap = false;
    look.boldMatrix = false;
    look.acceleratedRowName = "horizontalLayout_9";
    look.acceleratedGap = false;
    addInstrumentSection(measurementPage, page, look);

    measurementOptionsButtonWidget = make<QWidget>(measurementPage, "measurementOptionsButtonWidget");
    auto* optionsButtonRow =
        layout<QHBoxLayout>(measurementOptionsButtonWidget, "horizontalLayout_4", 0, QMargins(0, 0, 0, 0));
    optionsButtonRow->addItem(FormBuilding::expandingH());
    page->addWidget(measurementOptionsButtonWidget);
    page->addLayout(layout<QHBoxLayout>(nullptr, "horizontalLayout_2"));
    measurementOptionsWidget = make<QuvShrinkWidget>(measurementPage, "measurementOptionsWidget");
    layout<QVBoxLayout>(measurementOptionsWidget, "verticalLayout_3", 0, QMargins(0, 0, 0, 0));
    page->addWidget(measurementOptionsWidget);
    // This stretch and the one below the line share the spare height, so the line floats between
    // the options and calibrationWidget.
    page->addItem(FormBuilding::expandingV());
    line_2 = imageLine(measurementPage, "line_2");
    page->addWidget(line_2);
    page->addItem(FormBuilding::expandingV());
    calibrationWidget = make<QWidget>(measurementPage, "calibrationWidget");
    page->addWidget(calibrationWidget);
    controlStackedWidget->setCurrentWidget(measurementPage);

    // The chart area.
    _colorChartWidget = make<QWidget>(form, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    top->addWidget(_colorChartWidget);
    auto* chart = layout<QVBoxLayout>(_colorChartWidget, "verticalLayout", 0, 30, 30, 30, 60);
    // Only one of the two pages is visible at a time. The view turns to the grid page once the
    // instrument reports that it is calibrated.
    colorGridStackWidget = make<QStackedWidget>(_colorChartWidget, "colorGridStackWidget");
    colorGridStackWidget->setStyleSheet(QStringLiteral("miniframe"));
    chart->addWidget(colorGridStackWidget);

    ColorGridPage = make<QWidget>(colorGridStackWidget, "ColorGridPage");
    colorGridStackWidget->addWidget(ColorGridPage);
    auto* gridPage = layout<QVBoxLayout>(ColorGridPage, "verticalLayout_10", 0, QMargins(20, 20, 20, 20));
    auto* rows = layout<QVBoxLayout>(nullptr, "verticalLayout_9");
    gridPage->addLayout(rows);
    widget_8 = make<QWidget>(ColorGridPage, "widget_8");
    widget_8->setMinimumSize(400, 28);
    widget_8->setMaximumSize(100000, 28);
    widget_8->setStyleSheet(QStringLiteral("minititlebar"));
    auto* titleBar = layout<QHBoxLayout>(widget_8, "horizontalLayout_25", 0, QMargins(0, 0, 0, 0));
    // Two stretches on either side keep the combo box centred; an uneven number would push it to
    // one side.
    titleBar->addItem(FormBuilding::expandingH());
    titleBar->addItem(FormBuilding::expandingH());
    // Stays empty here. The view adds the grey names and stores each one's index as item data.
    cbGreyLevels = make<QComboBox>(widget_8, "cbGreyLevels");
    cbGreyLevels->setMinimumSize(200, 22);
    titleBar->addWidget(cbGreyLevels);
    titleBar->addItem(FormBuilding::expandingH());
    titleBar->addItem(FormBuilding::expandingH());
    rows->addWidget(widget_8);
    rows->addItem(FormBuilding::expandingV());
    measurementGridWidget = make<QWidget>(ColorGridPage, "measurementGridWidget");
    measurementGridWidget->setMinimumSize(100, 300);
    measurementGridWidget->setStyleSheet(QStringLiteral("background-color: transparent"));
    // The view adds its grid through measurementGridWidget->layout(), which would be null without
    // this line.
    layout<QVBoxLayout>(measurementGridWidget, "verticalLayout_11");
    rows->addWidget(measurementGridWidget);
    // Together with the stretch above the grid, this centres it between the title bar and the
    // buttons.
    rows->addItem(FormBuilding::expandingV());
    btnRecalibrate = make<QPushButton>(ColorGridPage, "btnRecalibrate");
    btnRecalibrate->setStyleSheet(QStringLiteral("mac_btn_single"));
    btnStartMeasurement = make<QPushButton>(ColorGridPage, "btnStartMeasurement");
    btnStartMeasurement->setStyleSheet(QStringLiteral("mac_btn_single"));
    centredRow(rows, "horizontalLayout_5", {btnRecalibrate, btnStartMeasurement});

    deviceCalibrationPage = make<QWidget>(colorGridStackWidget, "deviceCalibrationPage");
    colorGridStackWidget->addWidget(deviceCalibrationPage);
    auto* calibrationGrid = layout<QGridLayout>(deviceCalibrationPage, "gridLayout_2", 0, QMargins(20, 20, 20, 20));
    gridLayout = layout<QGridLayout>(nullptr, "gridLayout");
    calibrationGrid->addLayout(gridLayout, 0, 0);
    // Holds only until the view is shown, as connectSignals then turns to the calibration page.
    colorGridStackWidget->setCurrentWidget(ColorGridPage);

    // Must follow the creation of all widgets, since the pointers are used there without a null
    // test.
    retranslateUi(form);
}

void DisplayUniformityMeasurementForm::retranslateUi(QWidget* form)
{
    // The context is part of the lookup key: under another name no translation is found and the
    // source text is shown.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("DisplayUniformityMeasurementForm", source);
    };
    form->setWindowTitle(text("Form"));
    displayMeasurementTitleLabel->setText(text("Default Measurement"));
    // The instrument section is given this form's context name, so its texts are looked up under
    // it too.
    retranslateInstrumentSection("DisplayUniformityMeasurementForm");
    btnRecalibrate->setText(text("Re-calibrate"));
    btnStartMeasurement->setText(text("Start Measurement..."));
}
