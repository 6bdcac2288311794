/*
 * Builds the widget tree of a two-column page: a fixed-width options panel on the left and a chart
 * area with two buttons on the right. Small helpers create, name and style the recurring pieces,
 * and setupUi assembles them from the outside in. It then calls retranslateUi, which fills in the
 * visible text, and finally connects slots by object name. The pointers are kept as members, so
 * retranslateUi can be called again later, but only after setupUi has set them.
 */
#include "DuruvAzovovoForm.h"

#include "FormBuilding.h"

#include "ReflectionContainerWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace DuruvAzovovoFormParts {

// Returns the pointer in its own type, so creation, naming and assignment fit in one expression.
// The name matters beyond debugging: connectSlotsByName at the end of setupUi finds widgets by it.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* darkLine(QWidget* parent, const char* name)
{
    auto* line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setMinimumHeight(10);
    line->setStyleSheet(QStringLiteral("darkline"));
    return line;
}

// Every label gets the same 180 pixel width, which lines up the controls of different rows. Longer
// text wraps, and the height may grow from 24 to 48 pixels to hold it.
QLabel* optionLabel(QWidget* parent, const char* name, const char* help)
{
    auto* label = named(new QLabel(parent), name);
    label->setFixedWidth(180);
    label->setMinimumHeight(24);
    label->setMaximumHeight(48);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setWhatsThis(QString::fromLatin1(help));
    return label;
}

QPushButton* chartButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setMinimumWidth(100);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    button->setWhatsThis(QString());
    return button;
}

// The gap stretches sideways and its place decides the alignment: one after the content pushes it
// to the left, one on each side centres it. The layout takes ownership of the item.
void spacer(QBoxLayout* layout)
{
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

}

void DuruvAzovovoForm::setupUi(QWidget* page)
{
    using namespace DuruvAzovovoFormParts;
    // A name the caller has already given the page is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("DuruvAzovovoForm"));
    page->resize(762, 776);
    page->setStyleSheet(QStringLiteral("setuppage"));
    verticalLayout_4 = named(new QVBoxLayout(page), "verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; the addLayout call near the end hands it to the page's layout. The
    // other nested rows are handed over the same way.
    horizontalLayout_4 = named(new QHBoxLayout, "horizontalLayout_4");
    horizontalLayout_4->setSpacing(0);

    _controlWidget = named(new QWidget(page), "_controlWidget");
    // With the page at its initial 762 pixels, this leaves 312 for the chart side.
    _controlWidget->setFixedWidth(450);
    verticalLayout_3 = named(new QVBoxLayout(_controlWidget), "verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(10, 10, 5, 0);
    _hboxLayout1 = named(new QHBoxLayout, "_hboxLayout1");
    _hboxLayout1->setSpacing(6);
    _holeyIconImage = named(new QLabel(_controlWidget), "_holeyIconImage");
    _holeyIconImage->setMinimumSize(25, 25);
    _holeyIconImage->setPixmap(QPixmap(QStringLiteral(":/IconDuruvAzovovo_mini.png")));
    // The icon keeps its own size even if the label grows past the 25 by 25 minimum.
    _holeyIconImage->setScaledContents(false);
    _titleLabel = named(new QLabel(_controlWidget), "_titleLabel");
    _titleLabel->setFixedHeight(26);
    _titleLabel->setStyleSheet(QStringLiteral("headline"));
    _hboxLayout1->addWidget(_holeyIconImage);
    _hboxLayout1->addWidget(_titleLabel);
    spacer(_hboxLayout1);
    verticalLayout_3->addLayout(_hboxLayout1);
    _outputIntentLine = darkLine(_controlWidget, "_outputIntentLine");
    verticalLayout_3->addWidget(_outputIntentLine);

    horizontalLayout_7 = named(new QHBoxLayout, "horizontalLayout_7");
    horizontalLayout_7->setSpacing(0);
    _outputIntentBtn = named(new QPushButton(_controlWidget), "_outputIntentBtn");
    _outputIntentBtn->setFixedHeight(22);
    _outputIntentBtn->setStyleSheet(QStringLiteral("expandablebutton"));
    _outputIntentBtn->setCheckable(true);
    // Starts checked to match the section below, which is not hidden here. The state is set before
    // slots are connected by name, so no slot connected that way runs for it.
    _outputIntentBtn->setChecked(true);
    _outputIntentBtn->setIcon(FormBuilding::sectionIcon());
    horizontalLayout_7->addWidget(_outputIntentBtn);
    spacer(horizontalLayout_7);
    verticalLayout_3->addLayout(horizontalLayout_7);

    _outputIntentWidget = named(new QWidget(_controlWidget), "_outputIntentWidget");
    verticalLayout = named(new QVBoxLayout(_outputIntentWidget), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    horizontalLayout->setSpacing(0);
    _colorSpaceLbl = optionLabel(_outputIntentWidget, "_colorSpaceLbl", "colorspace");
    lblProfileColorSpace = named(new QLabel(_outputIntentWidget), "lblProfileColorSpace");
    horizontalLayout->addWidget(_colorSpaceLbl);
    // Label and gap take 180 + 7 = 187 pixels before the value. The check box row below uses the
    // same gap, so both controls start at the same x; change the two together.
    horizontalLayout->addItem(new QSpacerItem(7, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(lblProfileColorSpace);
    spacer(horizontalLayout);
    verticalLayout->addLayout(horizontalLayout);
    horizontalLayout_5 = named(new QHBoxLayout, "horizontalLayout_5");
    horizontalLayout_5->setSpacing(0);
    _outOfGamutLbl = optionLabel(_outputIntentWidget, "_outOfGamutLbl", "enableoutofgamutwarning");
    _outOfGamutCkb = named(new QCheckBox(_outputIntentWidget), "_outOfGamutCkb");
    _outOfGamutCkb->setWhatsThis(QStringLiteral("enableoutofgamutwarning"));
    horizontalLayout_5->addWidget(_outOfGamutLbl);
    horizontalLayout_5->addItem(new QSpacerItem(7, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_5->addWidget(_outOfGamutCkb);
    spacer(horizontalLayout_5);
    verticalLayout->addLayout(horizontalLayout_5);
    verticalLayout_3->addWidget(_outputIntentWidget);
    _outputIntentLine_2 = darkLine(_controlWidget, "_outputIntentLine_2");
    verticalLayout_3->addWidget(_outputIntentLine_2);
    // Takes up the spare height, which keeps the sections above it at the top of the panel.
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_4->addWidget(_controlWidget);

    _colorChartWidget = named(new QWidget(page), "_colorChartWidget");
    verticalLayout_2 = named(new QVBoxLayout(_colorChartWidget), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    // From the initial 312 pixels, these side margins leave 252, and the 20 pixel margins of the
    // inner frame leave 212. The two buttons at their minimum width need 100 + 10 + 100 = 210, so
    // they just fit; wider margins or buttons would force the page to grow.
    verticalLayout_2->setContentsMargins(30, 30, 30, 60);
    widget = named(new QWidget(_colorChartWidget), "widget");
    widget->setStyleSheet(QStringLiteral("miniframe"));
    verticalLayout_5 = named(new QVBoxLayout(widget), "verticalLayout_5");
    verticalLayout_5->setSpacing(20);
    verticalLayout_5->setContentsMargins(20, 20, 20, 20);
    _reflectionContainerWidget = named(new ReflectionContainerWidget(widget), "_reflectionContainerWidget");
    // The stretch of 1 gives this widget the extra height, while the button row below is capped at
    // 24 pixels.
    verticalLayout_5->addWidget(_reflectionContainerWidget, 1);
    widget_2 = named(new QWidget(widget), "widget_2");
    widget_2->setMaximumHeight(24);
    horizontalLayout_3 = named(new QHBoxLayout(widget_2), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    spacer(horizontalLayout_3);
    _btnPrint = chartButton(widget_2, "_btnPrint");
    horizontalLayout_3->addWidget(_btnPrint);
    horizontalLayout_3->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    _btnSaveAs = chartButton(widget_2, "_btnSaveAs");
    horizontalLayout_3->addWidget(_btnSaveAs);
    spacer(horizontalLayout_3);
    verticalLayout_5->addWidget(widget_2);
    verticalLayout_2->addWidget(widget);
    // Only this column has a stretch factor and the other has a fixed width, so widening the page
    // enlarges the chart area alone.
    horizontalLayout_4->addWidget(_colorChartWidget, 1);
    verticalLayout_4->addLayout(horizontalLayout_4);

    // Must follow the creation of the widgets, since it dereferences their pointers without
    // checks.
    retranslateUi(page);
    // Runs last because it looks for existing children whose names match slots of the page. The
    // leading underscore counts: a slot for _btnPrint would be on__btnPrint_clicked, so renaming a
    // widget silently breaks such a connection.
    QMetaObject::connectSlotsByName(page);
}

void DuruvAzovovoForm::retranslateUi(QWidget* page)
{
    using namespace DuruvAzovovoFormParts;
    // The context string is what translation catalogues are searched by, so it has to stay the
    // same as the one they use. Text without a translation comes back as written.
    auto tr = [](const char* text) { return QCoreApplication::translate("DuruvAzovovoForm", text); };
    page->setWindowTitle(tr("Form"));
    _titleLabel->setText(tr("Select a profile..."));
    _outputIntentBtn->setText(tr("Options"));
    _colorSpaceLbl->setText(tr("Color space:"));
    // A placeholder, like the title above: calling this method again puts both back and overwrites
    // whatever text they showed in the meantime.
    lblProfileColorSpace->setText(tr("N/A"));
    _outOfGamutLbl->setText(tr("Show out-of-gamut indicator:"));
    _btnPrint->setText(tr("Print..."));
    _btnSaveAs->setText(tr("Save As..."));
}
