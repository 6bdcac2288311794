/*
 * Builds the data set page in code: a title, two headers with expander buttons, each over its own
 * panel, and a swatch column. The small helpers make the parts that both data sets share, and
 * setupUi places them in one grid and stores them in the form's members. Texts are set last by
 * retranslateUi, once the widgets exist. Object names matter as much as the pointers, since slots
 * are connected by name at the end.
 */
#include "DataSetForm.h"

#include "DetailTreeStyle.h"
#include "IlluminationConditionWidget.h"
#include "MeasurementConditionWidget.h"
#include "PrinterQAFormParts.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace DataSetFormParts {

// The layout has no parent yet, so the caller must add it to another layout or set it on a widget,
// which then owns it.
QHBoxLayout* rowLayout(const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A header over a data-set panel: a separator line over the expandable button.
QWidget* panelHeader(QWidget* parent, const char* name, const char* lineName, const char* layoutName,
                     const char* buttonLayoutName, const char* buttonName, const char* helpKey, QVBoxLayout*& layout,
                     QFrame*& line, QHBoxLayout*& buttonLayout, QPushButton*& button)
{
    // The header is returned, while the inner parts go out through the reference parameters, so
    // that the form can keep them in its own members.
    auto* header = new QWidget(parent);
    header->setObjectName(QLatin1String(name));
    header->setMouseTracking(true);
    layout = new QVBoxLayout(header);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    line = new QFrame(header);
    line->setObjectName(QLatin1String(lineName));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(10);
    line->setStyleSheet(QStringLiteral("imageline"));
    layout->addWidget(line);
    buttonLayout = rowLayout(buttonLayoutName);
    button = PrinterQAFormParts::expanderButton(header, buttonName, helpKey);
    // The same 180 x 24 as the file name caption in the panel below, so the two line up at the
    // left.
    button->setFixedSize(180, 24);
    buttonLayout->addWidget(button);
    // The stretching spacer takes the remaining width and keeps the button at the left edge.
    buttonLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttonLayout);
    return header;
}

// The minimum of 72 equals three rows of 24: file name, measurement condition and illumination
// condition. The maximum of 500 leaves room for the illumination part to grow.
QuvShrinkWidget* panel(QWidget* parent, const char* name)
{
    auto* widget = new QuvShrinkWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setMinimumHeight(72);
    widget->setMaximumHeight(500);
    widget->setMouseTracking(true);
    return widget;
}

QLabel* fileNameCaption(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(180, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This is a copy of the label's palette, so the change takes effect only through setPalette.
    // Alpha 0 makes the Light role fully transparent; the other roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Light, QColor(255, 255, 255, 0));
    label->setPalette(palette);
    label->setMouseTracking(true);
    label->setWhatsThis(QString());
    return label;
}

QLabel* fileNameLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Only a minimum, unlike the fixed caption, so a long file name can use extra width.
    label->setMinimumWidth(246);
    // Apart from the right-aligned caption before it.
    label->setIndent(6);
    return label;
}

MeasurementConditionWidget* measurementCondition(QWidget* parent, const char* name)
{
    auto* widget = new MeasurementConditionWidget(parent);
    widget->setObjectName(QLatin1String(name));
    // A fixed single row, whereas the illumination widget may grow from 24 up to 500.
    widget->setFixedHeight(24);
    widget->setMouseTracking(true);
    return widget;
}

IlluminationConditionWidget* illuminationCondition(QWidget* parent, const char* name)
{
    auto* widget = new IlluminationConditionWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setMinimumHeight(24);
    widget->setMaximumHeight(500);
    return widget;
}

}

// Creates the widgets from top to bottom. Grid rows 0 and 3 to 6 hold the title and the two header
// and panel pairs, row 7 takes the spare height, and the unused rows 1 and 2 take no space because
// the spacing is 0.
void DataSetForm::setupUi(QWidget* page)
{
    using namespace DataSetFormParts;
    // Must come first, because everything below is built on _controlWidget.
    startPage(page, "DataSetForm", 844, 415);
    // A style sheet set on this widget also applies to its children, so the panels need none of
    // their own.
    _controlWidget->setStyleSheet(detailTreeStyleSheet(9));
    gridLayout_3 = new QGridLayout(_controlWidget);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(10, 10, 5, 0);

    // The title row comes before the next two lines, which adjust horizontalLayout_14 and place it
    // in the grid.
    addTitleRow(":/Data-Comparision-icon-16x16.png", "_dataSetTitleLabel", _dataSetTitleLabel, PrinterQAFormParts::PageLook::DataSet);
    horizontalLayout_14->setSpacing(6);
    gridLayout_3->addLayout(horizontalLayout_14, 0, 0);

    // The string "DataSetA" is passed as the help key and is also the What's This text of the
    // header and panel in retranslateUi.
    dataSetAHeader = panelHeader(_controlWidget, "dataSetAHeader", "line_4", "verticalLayout_4", "buttonLayoutA",
                                 "_dataSetAButton", "DataSetA", verticalLayout_4, line_4, buttonLayoutA, _dataSetAButton);
    gridLayout_3->addWidget(dataSetAHeader, 3, 0);
    dataSetAWidget = panel(_controlWidget, "dataSetAWidget");
    verticalLayout_2 = new QVBoxLayout(dataSetAWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    // Panel A keeps 7 pixels free below its last row, before the header of data set B; panel B has
    // no such margin.
    verticalLayout_2->setContentsMargins(0, 0, 0, 7);
    // In panel A the file name row sits in a widget of its own, limited to one row of 24. Panel B
    // adds the row layout directly, so its labels are children of the panel itself.
    filenameWidget = new QWidget(dataSetAWidget);
    filenameWidget->setObjectName(QStringLiteral("filenameWidget"));
    filenameWidget->setMaximumHeight(24);
    _myLayout_4 = rowLayout("_myLayout_4");
    filenameWidget->setLayout(_myLayout_4);
    _fileNameALabel_2 = fileNameCaption(filenameWidget, "_fileNameALabel_2");
    _myLayout_4->addWidget(_fileNameALabel_2);
    _dataSetAFileNameLabel = fileNameLabel(filenameWidget, "_dataSetAFileNameLabel");
    _myLayout_4->addWidget(_dataSetAFileNameLabel);
    verticalLayout_2->addWidget(filenameWidget);
    measurementConditionAWidget = measurementCondition(dataSetAWidget, "measurementConditionAWidget");
    verticalLayout_2->addWidget(measurementConditionAWidget);
    illuminationConditionAWidget = illuminationCondition(dataSetAWidget, "illuminationConditionAWidget");
    verticalLayout_2->addWidget(illuminationConditionAWidget);
    gridLayout_3->addWidget(dataSetAWidget, 4, 0);

    dataSetBHeader = panelHeader(_controlWidget, "dataSetBHeader", "line_5", "verticalLayout_5", "buttonLayoutB",
                                 "_dataSetBButton", "DataSetB", verticalLayout_5, line_5, buttonLayoutB, _dataSetBButton);
    gridLayout_3->addWidget(dataSetBHeader, 5, 0);
    dataSetBWidget = panel(_controlWidget, "dataSetBWidget");
    verticalLayout_3 = new QVBoxLayout(dataSetBWidget);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    _myLayout_5 = rowLayout("_myLayout_5");
    _fileNameBLabel_2 = fileNameCaption(dataSetBWidget, "_fileNameBLabel_2");
    _myLayout_5->addWidget(_fileNameBLabel_2);
    _dataSetBFileNameLabel = fileNameLabel(dataSetBWidget, "_dataSetBFileNameLabel");
    _myLayout_5->addWidget(_dataSetBFileNameLabel);
    // Adding the layout gives it an owner; the labels already belong to dataSetBWidget.
    verticalLayout_3->addLayout(_myLayout_5);
    measurementConditionBWidget = measurementCondition(dataSetBWidget, "measurementConditionBWidget");
    verticalLayout_3->addWidget(measurementConditionBWidget);
    illuminationConditionBWidget = illuminationCondition(dataSetBWidget, "illuminationConditionBWidget");
    verticalLayout_3->addWidget(illuminationConditionBWidget);
    gridLayout_3->addWidget(dataSetBWidget, 6, 0);
    // Row 7 is the only one with a stretch factor, so spare height collects below the panels and
    // they stay together at the top.
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
    gridLayout_3->setRowStretch(7, 1);

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    addSwatchColumn(page, horizontalLayout_2, PrinterQAFormParts::PageLook::DataSet);

    // Both last calls need the finished page: the texts go onto existing widgets, and
    // connectSlotsByName finds only children that already have their object names. Renaming an
    // object here would break the connection to a slot named after it.
    retranslateUi(page);
    QMetaObject::connectSlotsByName(page);
}

// Sets the texts, and can run again after a change of language. It also clears both file name
// labels, so the names must be filled in again after each call.
void DataSetForm::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QStringLiteral("Form"));
    _dataSetTitleLabel->setText(QCoreApplication::translate("DataSetForm", "Please select a measurement file or profile "));
    _dataSetAButton->setText(QCoreApplication::translate("DataSetForm", "Data Set A"));
    _dataSetBButton->setText(QCoreApplication::translate("DataSetForm", "Data Set B"));
    _fileNameALabel_2->setText(QCoreApplication::translate("DataSetForm", "Filename:"));
    _fileNameBLabel_2->setText(QCoreApplication::translate("DataSetForm", "Filename:"));
    // Header and panel of a data set carry the same text, so asking for help on either gives the
    // same answer.
    dataSetAHeader->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetA"));
    dataSetAWidget->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetA"));
    dataSetBHeader->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetB"));
    dataSetBWidget->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetB"));
    label_4->setText(QString());
    _dataSetAFileNameLabel->clear();
    _dataSetBFileNameLabel->clear();
}
