/*
 * Builds the widget tree of the RGB primaries editor: a row with the preset list above a stack of
 * two slider pages. Both pages come from the same buildPage, which takes a table of object names
 * and tables of addresses of form members, creates the widgets and writes them back into those
 * members. setupUi sets the texts once the widgets exist, and last of all connects the host's
 * slots by object name, so the names in the tables are part of the behaviour.
 */
#include "RGBPrimariesForm.h"

#include "ArdleStyleSliderWidget.h"
#include "FormBuilding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMetaObject>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace RGBPrimariesFormRows {

// The object names of one custom-primaries page.
struct Page
{
    const char* page;
    const char* pageLayout;
    const char* widget;
    const char* rows;
    const char* useDefaults;
    // Row and label 0 belong to the use-defaults box and 1 to 6 to the sliders. There are only six
    // slider names, so row i uses slider i - 1.
    const char* rowNames[7];
    const char* labelNames[7];
    const char* sliderNames[6];
};

// One row of a slider page: a right-aligned 180-pixel label, a fixed gap
// and the value followed by an expanding gap.
void addPrimariesRow(QVBoxLayout* rows, const char* layoutName, QLabel* label, QWidget* value)
{
    // The row layout is created without a parent and gets one when it is added to rows at the end.
    auto* row = FormBuilding::layout<QHBoxLayout>(nullptr, layoutName, 0);
    row->addWidget(label);
    row->addItem(FormBuilding::fixedH(7));
    row->addWidget(value);
    row->addItem(FormBuilding::expandingH());
    rows->addLayout(row);
}

// A page of the use-defaults box and six primaries sliders.
void buildPage(QStackedWidget* stack, const Page& names, QWidget*& page, QHBoxLayout*& pageLayout, QWidget*& widget,
               QVBoxLayout*& rows, QCheckBox*& useDefaults, QLabel** labels[7], ArdleStyleSliderWidget** sliders[6])
{
    // The page has no parent until the stack takes it over in addWidget at the end. The reference
    // parameters are members of the form, so assigning them here fills the form.
    page = FormBuilding::make<QWidget>(nullptr, names.page);
    pageLayout = FormBuilding::layout<QHBoxLayout>(page, names.pageLayout, 0, QMargins(0, 0, 0, 0));
    widget = FormBuilding::make<QWidget>(page, names.widget);
    FormBuilding::setHelp(widget, "displayrgbprimaries");
    rows = FormBuilding::layout<QVBoxLayout>(widget, names.rows, 0, QMargins(0, 0, 0, 0));
    // Each entry of labels and sliders is the address of a form member, and writing through it
    // sets that member. For i = 1 on the xy page this creates label_34 and redxAsl and puts them
    // in one row.
    for (int i = 0; i < 7; ++i) {
        *labels[i] = FormBuilding::descriptionLabel(widget, names.labelNames[i]);
        QWidget* value = nullptr;
        if (i == 0) {
            useDefaults = FormBuilding::make<QCheckBox>(widget, names.useDefaults);
            value = useDefaults;
        } else {
            auto* slider = FormBuilding::make<ArdleStyleSliderWidget>(widget, names.sliderNames[i - 1]);
            slider->setMinimumWidth(232);
            slider->setMaximumHeight(22);
            *sliders[i - 1] = slider;
            value = slider;
        }
        addPrimariesRow(rows, names.rowNames[i], *labels[i], value);
    }
    pageLayout->addWidget(widget);
    stack->addWidget(page);
}

}

namespace Ui {

void RGBPrimariesForm::setupUi(QWidget* host)
{
    // A name the host already has is kept.
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("RGBPrimariesWidget"));
    host->resize(627, 192);
    verticalLayout_12 = FormBuilding::layout<QVBoxLayout>(host, "verticalLayout_12", 0, QMargins(0, 0, 0, 0));

    horizontalLayout_20 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_20", 0);
    rgbPrimariesButton = FormBuilding::sectionButton(host, "rgbPrimariesButton");
    rgbPrimariesButton->setMaximumWidth(FormBuilding::unbounded);
    rgbPrimariesButton->setLayoutDirection(Qt::LeftToRight);
    FormBuilding::setHelp(rgbPrimariesButton, "displayrgbprimaries");
    cbColorSpaces = FormBuilding::make<QComboBox>(host, "cbColorSpaces");
    cbColorSpaces->setMinimumSize(200, 22);
    horizontalLayout_20->addWidget(rgbPrimariesButton);
    horizontalLayout_20->addItem(FormBuilding::fixedH(7));
    horizontalLayout_20->addWidget(cbColorSpaces);
    horizontalLayout_20->addItem(FormBuilding::expandingH());
    verticalLayout_12->addLayout(horizontalLayout_20);

    // The order in which the pages are built fixes their index: xy is page 0 and u'v' is page 1.
    // RGBPrimariesWidget selects them by these numbers.
    customPrimariesStackedWidget = FormBuilding::make<QStackedWidget>(host, "customPrimariesStackedWidget");
    // The values are matched to the fields of Page by position, so they must keep the order of its
    // declaration.
    RGBPrimariesFormRows::Page xy{"xyPage", "horizontalLayout_2", "xyPrimariesWidget", "verticalLayout_2",
                                  "chkUseDefaultsXY",
                                  {"horizontalLayout_4", "horizontalLayout_12", "horizontalLayout_13", "horizontalLayout_14",
                                   "horizontalLayout_15", "horizontalLayout_16", "horizontalLayout_17"},
                                  {"label_41", "label_34", "label_35", "label_36", "label_37", "label_38", "label_39"},
                                  {"redxAsl", "redyAsl", "greenxAsl", "greenyAsl", "bluexAsl", "blueyAsl"}};
    // Must run parallel to the label names above, with the use-defaults label first. A swapped
    // entry would compile but leave a member pointing to the widget of another row.
    QLabel** xyLabels[7] = {&label_41, &label_34, &label_35, &label_36, &label_37, &label_38, &label_39};
    // Red, green, blue, each with x before y. The slider names above must follow the same order,
    // since the name decides which slot is connected and the member decides which value is read.
    ArdleStyleSliderWidget** xySliders[6] = {&redxAsl, &redyAsl, &greenxAsl, &greenyAsl, &bluexAsl, &blueyAsl};
    RGBPrimariesFormRows::buildPage(customPrimariesStackedWidget, xy, xyPage, horizontalLayout_2, xyPrimariesWidget,
                                    verticalLayout_2, chkUseDefaultsXY, xyLabels, xySliders);
    RGBPrimariesFormRows::Page uv{"uvPrimePage", "horizontalLayout", "uvPrimariesWidget", "verticalLayout",
                                  "chkUseDefaultsUV",
                                  {"horizontalLayout_3", "horizontalLayout_5", "horizontalLayout_6", "horizontalLayout_7",
                                   "horizontalLayout_8", "horizontalLayout_9", "horizontalLayout_10"},
                                  {"label_40", "label_28", "label_29", "label_30", "label_31", "label_32", "label_33"},
                                  {"reduAsl", "redvAsl", "greenuAsl", "greenvAsl", "blueuAsl", "bluevAsl"}};
    QLabel** uvLabels[7] = {&label_40, &label_28, &label_29, &label_30, &label_31, &label_32, &label_33};
    // The same order as on the xy page, with u' before v'.
    ArdleStyleSliderWidget** uvSliders[6] = {&reduAsl, &redvAsl, &greenuAsl, &greenvAsl, &blueuAsl, &bluevAsl};
    RGBPrimariesFormRows::buildPage(customPrimariesStackedWidget, uv, uvPrimePage, horizontalLayout, uvPrimariesWidget,
                                    verticalLayout, chkUseDefaultsUV, uvLabels, uvSliders);
    verticalLayout_12->addWidget(customPrimariesStackedWidget);

    line_5 = FormBuilding::separator(host, "line_5");
    verticalLayout_12->addWidget(line_5);

    // Needs the finished tree, because it writes through the label and button members.
    retranslateUi(host);
    customPrimariesStackedWidget->setCurrentIndex(0);
    // Connects slots named on_<object name>_<signal> to the host's descendants, for example
    // on_redxAsl_dataChanged to redxAsl. It must follow the creation of the pages, and renaming an
    // object without its slot breaks the connection at run time, not at compile time.
    QMetaObject::connectSlotsByName(host);
}

// Sets the fixed texts only, through members that setupUi has filled. The entries of the preset
// list are not touched here; RGBPrimariesWidget adds them.
void RGBPrimariesForm::retranslateUi(QWidget* host)
{
    // The translation context is the name of the host widget's class, not of this form, and
    // translations are looked up under it.
    const char* context = "RGBPrimariesWidget";
    host->setWindowTitle(QCoreApplication::translate(context, "Form"));
    rgbPrimariesButton->setText(QCoreApplication::translate(context, "RGB Primaries"));
    cbColorSpaces->setWhatsThis(QCoreApplication::translate(context, "displayrgbprimaries"));
    label_41->setText(QCoreApplication::translate(context, "Use defaults:"));
    label_34->setText(QCoreApplication::translate(context, "Red x:"));
    label_35->setText(QCoreApplication::translate(context, "y:"));
    label_36->setText(QCoreApplication::translate(context, "Green x:"));
    label_37->setText(QCoreApplication::translate(context, "y:"));
    label_38->setText(QCoreApplication::translate(context, "Blue x:"));
    label_39->setText(QCoreApplication::translate(context, "y:"));
    label_40->setText(QCoreApplication::translate(context, "Use defaults:"));
    label_28->setText(QCoreApplication::translate(context, "Red u':"));
    label_29->setText(QCoreApplication::translate(context, "v':"));
    label_30->setText(QCoreApplication::translate(context, "Green u':"));
    label_31->setText(QCoreApplication::translate(context, "v':"));
    label_32->setText(QCoreApplication::translate(context, "Blue u':"));
    label_33->setText(QCoreApplication::translate(context, "v':"));
}

}
