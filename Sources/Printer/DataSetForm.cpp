#include "DataSetForm.h"

#include "DetailTreeStyle.h"
#include "IlluminationConditionWidget.h"
#include "MeasurementConditionWidget.h"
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
    button = new QPushButton(header);
    button->setObjectName(QLatin1String(buttonName));
    button->setFixedSize(180, 24);
    QFont bold = button->font();
    bold.setPointSize(11);
    bold.setBold(true);
    button->setFont(bold);
    button->setMouseTracking(true);
    button->setWhatsThis(QLatin1String(helpKey));
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/Expert open.png")), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap(QStringLiteral(":/Expert close.png")), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(true);
    buttonLayout->addWidget(button);
    buttonLayout->addItem(new QSpacerItem(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttonLayout);
    return header;
}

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
    label->setMinimumWidth(246);
    return label;
}

MeasurementConditionWidget* measurementCondition(QWidget* parent, const char* name)
{
    auto* widget = new MeasurementConditionWidget(parent);
    widget->setObjectName(QLatin1String(name));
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

void DataSetForm::setupUi(QWidget* page)
{
    using namespace DataSetFormParts;
    page->setObjectName(QStringLiteral("DataSetForm"));
    page->resize(844, 415);
    page->setMinimumSize(0, 0);
    page->setMouseTracking(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    gridLayout = new QGridLayout(page);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = rowLayout("horizontalLayout");
    gridLayout->addLayout(horizontalLayout, 0, 0);
    horizontalLayout_4 = rowLayout("horizontalLayout_4");
    horizontalLayout->addLayout(horizontalLayout_4);
    horizontalLayout_6 = rowLayout("horizontalLayout_6");
    horizontalLayout_4->addLayout(horizontalLayout_6);

    _controlWidget = new QWidget(page);
    _controlWidget->setObjectName(QStringLiteral("_controlWidget"));
    _controlWidget->setFixedWidth(450);
    _controlWidget->setMouseTracking(true);
    _controlWidget->setStyleSheet(detailTreeStyleSheet(9));
    horizontalLayout_6->addWidget(_controlWidget);
    gridLayout_3 = new QGridLayout(_controlWidget);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(10, 10, 5, 0);

    horizontalLayout_14 = rowLayout("horizontalLayout_14");
    horizontalLayout_14->setSpacing(6);
    label_4 = new QLabel(_controlWidget);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setMaximumSize(25, 25);
    label_4->setPixmap(QPixmap(QStringLiteral(":/Data-Comparision-icon-16x16.png")));
    label_4->setScaledContents(true);
    horizontalLayout_14->addWidget(label_4);
    _dataSetTitleLabel = new QLabel(_controlWidget);
    _dataSetTitleLabel->setObjectName(QStringLiteral("_dataSetTitleLabel"));
    _dataSetTitleLabel->setMinimumSize(100, 26);
    _dataSetTitleLabel->setStyleSheet(QStringLiteral("headline"));
    _dataSetTitleLabel->setWhatsThis(QString());
    horizontalLayout_14->addWidget(_dataSetTitleLabel);
    horizontalLayout_14->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_3->addLayout(horizontalLayout_14, 0, 0);

    dataSetAHeader = panelHeader(_controlWidget, "dataSetAHeader", "line_4", "verticalLayout_4", "buttonLayoutA",
                                 "_dataSetAButton", "DataSetA", verticalLayout_4, line_4, buttonLayoutA, _dataSetAButton);
    gridLayout_3->addWidget(dataSetAHeader, 3, 0);
    dataSetAWidget = panel(_controlWidget, "dataSetAWidget");
    verticalLayout_2 = new QVBoxLayout(dataSetAWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 7);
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
    verticalLayout_3->addLayout(_myLayout_5);
    measurementConditionBWidget = measurementCondition(dataSetBWidget, "measurementConditionBWidget");
    verticalLayout_3->addWidget(measurementConditionBWidget);
    illuminationConditionBWidget = illuminationCondition(dataSetBWidget, "illuminationConditionBWidget");
    verticalLayout_3->addWidget(illuminationConditionBWidget);
    gridLayout_3->addWidget(dataSetBWidget, 6, 0);
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
    gridLayout_3->setRowStretch(7, 1);

    _colorChartWidget = new QWidget(page);
    _colorChartWidget->setObjectName(QStringLiteral("_colorChartWidget"));
    _colorChartWidget->setMinimumWidth(300);
    horizontalLayout_6->addWidget(_colorChartWidget);
    verticalLayout = new QVBoxLayout(_colorChartWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(30, 30, 30, 60);
    widget = new QWidget(_colorChartWidget);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setStyleSheet(QStringLiteral("miniframe"));
    verticalLayout->addWidget(widget);
    horizontalLayout_2 = new QHBoxLayout(widget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(20, 20, 20, 20);
    _reflectionContainerWidget = new ReflectionContainerWidget(widget);
    _reflectionContainerWidget->setObjectName(QStringLiteral("_reflectionContainerWidget"));
    _reflectionContainerWidget->setStyleSheet(QString());
    horizontalLayout_2->addWidget(_reflectionContainerWidget);

    retranslateUi(page);
    QMetaObject::connectSlotsByName(page);
}

void DataSetForm::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QStringLiteral("Form"));
    _dataSetTitleLabel->setText(QCoreApplication::translate("DataSetForm", "Please select a measurement file or profile "));
    _dataSetAButton->setText(QCoreApplication::translate("DataSetForm", "Data Set A"));
    _dataSetBButton->setText(QCoreApplication::translate("DataSetForm", "Data Set B"));
    _fileNameALabel_2->setText(QCoreApplication::translate("DataSetForm", "Filename:"));
    _fileNameBLabel_2->setText(QCoreApplication::translate("DataSetForm", "Filename:"));
    dataSetAHeader->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetA"));
    dataSetAWidget->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetA"));
    dataSetBHeader->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetB"));
    dataSetBWidget->setWhatsThis(QCoreApplication::translate("DataSetForm", "DataSetB"));
    label_4->setText(QString());
    _dataSetAFileNameLabel->clear();
    _dataSetBFileNameLabel->clear();
}
