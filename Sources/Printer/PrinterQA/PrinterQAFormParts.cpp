/*
 * Creates the labels, buttons, separators and rows that the printer QA forms share, and the page
 * skeleton around them. A form calls startPage first, since addTitleRow needs the control column
 * and addSwatchColumn the innermost row made there. The helpers give widgets their parent but
 * mostly leave placing them to the caller. The object names matter beyond this code, as slots are
 * connected through them.
 */
#include "PrinterQAFormParts.h"

#include "FormBuilding.h"
#include "ReflectionContainerWidget.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace PrinterQAFormParts {

// The minimum height of 10 is only a lower bound; a caller that wants exactly 10 also sets the
// upper one.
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

// Created without a parent: the caller has to add it to a layout or install it on a widget, which
// then owns it.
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
    // Starts from the button's own font, so the family stays and only size and weight change.
    QFont bold = button->font();
    bold.setPointSize(11);
    bold.setBold(true);
    button->setFont(bold);
    button->setMouseTracking(true);
    button->setWhatsThis(QLatin1String(helpKey));
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    button->setIcon(FormBuilding::sectionIcon());
    // Has to precede setChecked, which does nothing on a button that is not checkable.
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(true);
    return button;
}

// Hands both labels back through the reference parameters, so a form can pass its own members. The
// look decides between a scaled icon on the data-set page and an icon at its own size on the
// quality-check pages.
void titleLabels(QWidget* parent, QHBoxLayout* row, const char* iconPath, const char* titleName, QLabel*& icon,
                 QLabel*& title, PageLook look)
{
    const bool qualityCheck = look == PageLook::QualityCheck;
    icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("label_4"));
    icon->setMaximumSize(25, 25);
    icon->setPixmap(QPixmap(QLatin1String(iconPath)));
    icon->setScaledContents(!qualityCheck);
    icon->setMouseTracking(qualityCheck);
    row->addWidget(icon);
    title = new QLabel(parent);
    title->setObjectName(QLatin1String(titleName));
    if (qualityCheck) {
        title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // A wedge's long name takes a second line in the narrow column.
        title->setWordWrap(true);
    }
    title->setMinimumSize(100, 26);
    title->setStyleSheet(QStringLiteral("headline"));
    title->setMouseTracking(qualityCheck);
    // The title takes the row's free width before the spacer after it: a
    // wrapped name then breaks where the column ends, not after each word.
    row->addWidget(title, qualityCheck ? 1 : 0);
}

// The column is returned without being added to a layout, and the frame has no layout yet;
// addSwatchColumn does both. The data-set look keeps the default size policy and spacing.
QWidget* chartColumn(QWidget* page, QVBoxLayout*& layout, QWidget*& frame, PageLook look)
{
    const bool qualityCheck = look == PageLook::QualityCheck;
    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("_colorChartWidget"));
    if (qualityCheck)
        column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->setMinimumWidth(300);
    layout = new QVBoxLayout(column);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    if (qualityCheck)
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
    // A fixed caption width lines up the values of rows stacked above each other: each starts 180
    // + 7 = 187 pixels into its row.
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

// Installs the grid as the page's layout. A widget holds one layout at a time, so the page must
// come without one.
void PageSkeleton::startPage(QWidget* page, const char* formName, int width, int height)
{
    page->setObjectName(QLatin1String(formName));
    page->resize(width, height);
    page->setMouseTracking(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    gridLayout = new QGridLayout(page);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The rows are nested three deep; both columns end up side by side in the innermost,
    // horizontalLayout_6.
    horizontalLayout = rowLayout("horizontalLayout");
    gridLayout->addLayout(horizontalLayout, 0, 0);
    horizontalLayout_4 = rowLayout("horizontalLayout_4");
    horizontalLayout->addLayout(horizontalLayout_4);
    horizontalLayout_6 = rowLayout("horizontalLayout_6");
    horizontalLayout_4->addLayout(horizontalLayout_6);

    _controlWidget = new QWidget(page);
    _controlWidget->setObjectName(QStringLiteral("_controlWidget"));
    // With this width fixed, extra page width goes to the swatch column.
    _controlWidget->setFixedWidth(450);
    _controlWidget->setMouseTracking(true);
    horizontalLayout_6->addWidget(_controlWidget);
}

// The row is returned but not placed: the form adds it to its own control-column layout. Its
// labels belong to the control column, so startPage must have run.
QHBoxLayout* PageSkeleton::addTitleRow(const char* iconPath, const char* titleName, QLabel*& title, PageLook look)
{
    horizontalLayout_14 = rowLayout("horizontalLayout_14");
    titleLabels(_controlWidget, horizontalLayout_14, iconPath, titleName, label_4, title, look);
    horizontalLayout_14->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return horizontalLayout_14;
}

// Call it after startPage, so that the column lands to the right of the control column.
void PageSkeleton::addSwatchColumn(QWidget* page, QBoxLayout* frameLayout, PageLook look)
{
    _colorChartWidget = chartColumn(page, verticalLayout, widget, look);
    horizontalLayout_6->addWidget(_colorChartWidget);
    frameLayout->setContentsMargins(20, 20, 20, 20);
    // The frame takes ownership of the layout, which must therefore not belong to another widget.
    widget->setLayout(frameLayout);
    _reflectionContainerWidget = new ReflectionContainerWidget(widget);
    _reflectionContainerWidget->setObjectName(QStringLiteral("_reflectionContainerWidget"));
    frameLayout->addWidget(_reflectionContainerWidget);
}

}
