#include "PatchWedgeForm.h"

#include "FormBuilding.h"
#include "PrinterQAFormParts.h"

#include "ReflectionContainerWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QPixmap>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace PrinterQAFormParts {

QFrame* imageLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(40);
    line->setSizePolicy(policy);
    line->setMinimumHeight(10);
    line->setStyleSheet(QStringLiteral("imageline"));
    return line;
}

QHBoxLayout* rowLayout(const char* name)
{
    auto* layout = new QHBoxLayout();
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    return layout;
}

QPushButton* expanderButton(QWidget* parent, const char* name, const char* helpKey)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    QFont bold = button->font();
    bold.setPointSize(11);
    bold.setBold(true);
    button->setFont(bold);
    button->setMouseTracking(true);
    button->setWhatsThis(QLatin1String(helpKey));
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    button->setIcon(FormBuilding::sectionIcon());
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(true);
    return button;
}

void titleLabels(QWidget* parent, QHBoxLayout* row, const char* iconPath, const char* titleName, QLabel*& icon,
                 QLabel*& title)
{
    icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("label_4"));
    icon->setMaximumSize(25, 25);
    icon->setPixmap(QPixmap(QLatin1String(iconPath)));
    icon->setScaledContents(false);
    icon->setMouseTracking(true);
    row->addWidget(icon);
    title = new QLabel(parent);
    title->setObjectName(QLatin1String(titleName));
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title->setMinimumSize(100, 26);
    title->setStyleSheet(QStringLiteral("headline"));
    title->setMouseTracking(true);
    row->addWidget(title);
}

QWidget* chartColumn(QWidget* page, QVBoxLayout*& layout, QWidget*& frame)
{
    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("_colorChartWidget"));
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->setMinimumWidth(300);
    layout = new QVBoxLayout(column);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(30, 30, 30, 60);
    frame = new QWidget(column);
    frame->setObjectName(QStringLiteral("widget"));
    frame->setStyleSheet(QStringLiteral("miniframe"));
    layout->addWidget(frame);
    return column;
}

QHBoxLayout* captionRow(QWidget* parent, const char* rowName, const char* captionName, const char* valueName,
                        const char* helpKey, QLabel*& caption, QLabel*& value)
{
    QHBoxLayout* row = rowLayout(rowName);
    caption = new QLabel(parent);
    caption->setObjectName(QLatin1String(captionName));
    caption->setFixedWidth(180);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setWhatsThis(QLatin1String(helpKey));
    caption->setMouseTracking(true);
    row->addWidget(caption);
    row->addItem(new QSpacerItem(7, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    value = new QLabel(parent);
    value->setObjectName(QLatin1String(valueName));
    value->setMouseTracking(true);
    row->addWidget(value);
    return row;
}

}

void PatchWedgeForm::setupUi(QWidget* page)
{
    using namespace PrinterQAFormParts;
    page->setObjectName(QStringLiteral("PatchWedgeForm"));
    page->resize(844, 697);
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
    const int margin = page->style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    horizontalLayout_4->setContentsMargins(0, 0, 0, margin);
    horizontalLayout->addLayout(horizontalLayout_4);
    horizontalLayout_6 = rowLayout("horizontalLayout_6");
    horizontalLayout_6->setContentsMargins(0, 0, page->style()->pixelMetric(QStyle::PM_LayoutRightMargin), margin);
    horizontalLayout_4->addLayout(horizontalLayout_6);

    _controlWidget = new QWidget(page);
    _controlWidget->setObjectName(QStringLiteral("_controlWidget"));
    _controlWidget->setFixedWidth(450);
    _controlWidget->setMouseTracking(true);
    horizontalLayout_6->addWidget(_controlWidget);
    gridLayout_3 = new QGridLayout(_controlWidget);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(10, 10, 5, 0);

    horizontalLayout_14 = rowLayout("horizontalLayout_14");
    horizontalLayout_14->setSpacing(6);
    horizontalLayout_14->setContentsMargins(margin, 0, margin, margin);
    titleLabels(_controlWidget, horizontalLayout_14, ":/Testchart-icon-16x16.png", "_patchWedgeTitleLabel", label_4,
                _patchWedgeTitleLabel);
    horizontalLayout_14->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_3->addLayout(horizontalLayout_14, 0, 0);

    line_4 = imageLine(_controlWidget, "line_4");
    gridLayout_3->addWidget(line_4, 2, 0);

    horizontalLayout_15 = rowLayout("horizontalLayout_15");
    horizontalLayout_15->addItem(new QSpacerItem(18, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    _referenceDataButton = new QPushButton(_controlWidget);
    _referenceDataButton->setObjectName(QStringLiteral("_referenceDataButton"));
    _referenceDataButton->setFixedSize(180, 24);
    QFont bold = _referenceDataButton->font();
    bold.setPointSize(11);
    bold.setBold(true);
    _referenceDataButton->setFont(bold);
    _referenceDataButton->setMouseTracking(true);
    _referenceDataButton->setWhatsThis(QStringLiteral("controlpatchset"));
    _referenceDataButton->setStyleSheet(QStringLiteral("expandablebutton"));
    _referenceDataButton->setCheckable(true);
    _referenceDataButton->setChecked(true);
    _referenceDataButton->setFlat(true);
    horizontalLayout_15->addWidget(_referenceDataButton);
    horizontalLayout_15->addItem(new QSpacerItem(217, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_3->addLayout(horizontalLayout_15, 3, 0);

    _qaReferenceWidget = new QWidget(_controlWidget);
    _qaReferenceWidget->setObjectName(QStringLiteral("_qaReferenceWidget"));
    _qaReferenceWidget->setMinimumSize(0, 0);
    _qaReferenceWidget->setMouseTracking(true);
    verticalLayout_2 = new QVBoxLayout(_qaReferenceWidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2 = rowLayout("horizontalLayout_2");
    label_2 = new QLabel(_qaReferenceWidget);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFixedWidth(100);
    label_2->setMouseTracking(true);
    label_2->setWhatsThis(QStringLiteral("controlpatchset"));
    label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalLayout_2->addWidget(label_2);
    horizontalLayout_2->addItem(new QSpacerItem(7, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    _controlWedgeComboBox = new QComboBox(_qaReferenceWidget);
    _controlWedgeComboBox->setObjectName(QStringLiteral("_controlWedgeComboBox"));
    _controlWedgeComboBox->setMinimumSize(246, 22);
    _controlWedgeComboBox->setMaximumSize(500, 22);
    QFont comboFont = _controlWedgeComboBox->font();
    comboFont.setPointSize(11);
    _controlWedgeComboBox->setFont(comboFont);
    _controlWedgeComboBox->setMouseTracking(true);
    _controlWedgeComboBox->setWhatsThis(QString());
    horizontalLayout_2->addWidget(_controlWedgeComboBox);
    verticalLayout_2->addLayout(horizontalLayout_2);
    gridLayout_3->addWidget(_qaReferenceWidget, 4, 0);

    line_5 = imageLine(_controlWidget, "line_5");
    gridLayout_3->addWidget(line_5, 5, 0);
    gridLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);

    _colorChartWidget = chartColumn(page, verticalLayout, widget);
    horizontalLayout_6->addWidget(_colorChartWidget);
    verticalLayout_3 = new QVBoxLayout(widget);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(20, 20, 20, 20);
    _reflectionContainerWidget = new ReflectionContainerWidget(widget);
    _reflectionContainerWidget->setObjectName(QStringLiteral("_reflectionContainerWidget"));
    _reflectionContainerWidget->setStyleSheet(QStringLiteral("miniframe"));
    verticalLayout_3->addWidget(_reflectionContainerWidget);

    retranslateUi(page);
    QMetaObject::connectSlotsByName(page);
}

void PatchWedgeForm::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QCoreApplication::translate("PatchWedgeForm", "Form"));
    _patchWedgeTitleLabel->setText(QCoreApplication::translate("PatchWedgeForm", "Patches"));
    _referenceDataButton->setText(QCoreApplication::translate("PatchWedgeForm", "Control Wedge"));
    label_2->setText(QCoreApplication::translate("PatchWedgeForm", "Wedge type:"));
}
