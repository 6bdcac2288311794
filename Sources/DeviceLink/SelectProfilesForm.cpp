/*
 * Builds the widgets of a two-column page and keeps them in the form's members. The left column
 * stacks section buttons, each followed by a body widget that can be folded as a unit; the right
 * column holds a stack with a prompt page and a gamut page. The helpers in the namespace create,
 * label and style the repeated parts, and setupUi puts them in order. The gamut view is made on
 * demand by gamutView, which inserts it into a layout that setupUi has built, so setupUi has to
 * run first.
 */
#include "SelectProfilesForm.h"

#include "ArdleStyleSliderWidget.h"
#include "FormBuilding.h"
#include "GamutWindow.h"
#include "IlluminationConditionWidget.h"
#include "MeasurementConditionWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace SelectProfilesFormParts {

using namespace FormBuilding;

// Gives these free functions a fixed translation context, so every text passed through here is
// looked up under "SelectProfilesForm". A text without a translation comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("SelectProfilesForm", text);
}

// Returns the same pointer with its own type, so a widget can be made, given its help key and
// assigned to a typed member in one expression.
template <typename Widget>
Widget* helped(Widget* widget, const char* key)
{
    setHelp(widget, key);
    return widget;
}

QLabel* text(QWidget* parent, const char* name, const char* content, const char* help)
{
    auto* label = helped(make<QLabel>(parent, name), help);
    label->setText(tr(content));
    return label;
}

// Has the same 180 by 24 size as a fixed-width section button. Right alignment makes the captions
// of different rows end at one edge, next to their values.
QLabel* caption(QWidget* parent, const char* name, const char* content, const char* help)
{
    QLabel* label = text(parent, name, content, help);
    setFixed(label, 180, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Sets no size, unlike caption, so a long printer or paper name can take the width it needs.
QLabel* dataLabel(QWidget* parent, const char* name, const char* content, const char* help)
{
    QLabel* label = text(parent, name, content, help);
    setStyleClass(label, "datalabel");
    return label;
}

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setMinimumHeight(10);
    setStyleClass(frame, "imageline");
    return frame;
}

// With fixedWidth the button is exactly 180 by 24, which lines up the summaries beside several
// sections. Without it the width is at least 100 and may grow, as the longer title "Measurement
// Data Parameters" needs.
QPushButton* section(QWidget* parent, const char* name, const char* content, const char* help, bool fixedWidth)
{
    QPushButton* button = helped(expanderButton(parent, name), help);
    button->setText(tr(content));
    button->setFont(pointFont(11, true));
    if (fixedWidth)
        setFixed(button, 180, 24);
    else {
        button->setMinimumSize(100, 24);
        setFixedHeight(button, 24);
    }
    return button;
}

// A row of the section button and, when given, its summary label.
void addSectionRow(QVBoxLayout* column, QPushButton* button, QLabel* summary)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addWidget(button);
    if (summary) {
        // The row's own spacing is 0, so this is the gap between button and summary. Without a
        // summary it is left out as well.
        row->addItem(fixedH(7));
        row->addWidget(summary);
    }
    // Takes up the spare width, which keeps the button and its summary at the left.
    row->addItem(expandingH());
    column->addLayout(row);
}

// A caption and its value as one row of a section.
QHBoxLayout* captionRow(QWidget* captionLabel, QWidget* value)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    addLabelledControl(row, captionLabel, value);
    return row;
}

// The names and texts of a printer or paper section.
struct InfoSectionNames
{
    // All the fields have one type and are filled by position, so the compiler can't catch two
    // swapped texts. Keep the order here in step with both initializers in setupUi.
    const char* button;
    const char* summary;
    const char* title;
    // Help key for the button, summary, caption and value; the body widget gets bodyHelp instead.
    const char* help;
    const char* body;
    const char* bodyHelp;
    const char* caption;
    const char* value;
    const char* valueText;
    const char* line;
};

// Hands the created widgets back so that setupUi can copy each pointer into its own form member.
// The struct itself owns nothing.
struct InfoSection
{
    QPushButton* button;
    QLabel* summary;
    QWidget* body;
    QLabel* caption;
    QLabel* value;
    QFrame* line;
};

// A section button with its summary, the foldable "Type:" row and the closing line.
InfoSection infoSection(QWidget* parent, QVBoxLayout* column, const InfoSectionNames& names)
{
    InfoSection made{};
    made.button = section(parent, names.button, names.title, names.help, true);
    // The summary starts out with the section's title as its text, so "Printer Information" stands
    // both on the button and beside it until another text is set.
    made.summary = dataLabel(parent, names.summary, names.title, names.help);
    addSectionRow(column, made.button, made.summary);
    // The row sits in a widget of its own so that hiding this one widget folds the section. The
    // closing line is added to the outer column and stays visible.
    made.body = helped(make<QWidget>(parent, names.body), names.bodyHelp);
    auto* rows = layout<QVBoxLayout>(made.body, "", 0, 0, 0, 0, 0);
    made.caption = caption(made.body, names.caption, "Type:", names.help);
    made.value = dataLabel(made.body, names.value, names.valueText, names.help);
    rows->addLayout(captionRow(made.caption, made.value));
    column->addWidget(made.body);
    made.line = line(parent, names.line);
    column->addWidget(made.line);
    return made;
}

// Makes a toggle button that isn't tied to its neighbours: the source and destination buttons can
// both be down, or neither.
QPushButton* showButton(QWidget* parent, const char* name, const char* tip, const char* icon, const char* styleClass)
{
    auto* button = make<QPushButton>(parent, name);
    button->setToolTip(tr(tip));
    button->setFixedSize(26, 22);
    button->setCheckable(true);
    button->setAutoExclusive(false);
    button->setFlat(true);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(14, 14));
    setStyleClass(button, styleClass);
    return button;
}

}

void SelectProfilesForm::setupUi(QWidget* page)
{
    using namespace SelectProfilesFormParts;
    // The starting width of 962 covers the fixed 450 of the left column and the minimum of 460 on
    // the right, 910 together. The other 52 are left for margins, spacing and growth.
    page->resize(962, 648);
    page->setWindowTitle(tr("Form"));
    setStyleClass(page, "setuppage");
    page->setMouseTracking(true);
    page->setAcceptDrops(false);
    auto* columns = layout<QHBoxLayout>(page, "horizontalLayout");

    _controlWidget = make<QWidget>(page, "_controlWidget");
    setFixedWidth(_controlWidget, 450);
    _controlWidget->setMouseTracking(true);
    auto* left = layout<QVBoxLayout>(_controlWidget, "verticalLayout", 0, 0, 0, 0, 0);
    columns->addWidget(_controlWidget);

    auto* title = new QHBoxLayout();
    label = make<QLabel>(_controlWidget, "label");
    label->setPixmap(QPixmap(QStringLiteral(":/Profile-icon-16x16.png")));
    label->setMaximumSize(25, 25);
    _titleLabel = make<QLabel>(_controlWidget, "_titleLabel");
    _titleLabel->setText(tr("Profile Name"));
    setStyleClass(_titleLabel, "headline");
    _titleLabel->setMinimumHeight(26);
    _titleLabel->setMaximumHeight(52);
    title->addWidget(label);
    title->addWidget(_titleLabel);
    title->addItem(expandingH());
    left->addLayout(title);
    measurementLine = line(_controlWidget, "measurementLine");
    left->addWidget(measurementLine);

    measurementsButton = section(_controlWidget, "measurementsButton", "Measurement Data Parameters",
                                 "measurementcondition", false);
    // This section has no summary label, so the row holds just the button.
    addSectionRow(left, measurementsButton, nullptr);
    measurementCondWidget = helped(make<QWidget>(_controlWidget, "measurementCondWidget"), "measurementcondition");
    auto* measurementRows = layout<QVBoxLayout>(measurementCondWidget, "", 0, 0, 0, 0, 0);
    measurementConditionWidget = helped(make<MeasurementConditionWidget>(measurementCondWidget,
                                                                         "measurementConditionWidget"), "KOVA");
    measurementRows->addWidget(measurementConditionWidget);
    lblMeasurementBacking = caption(measurementCondWidget, "lblMeasurementBacking", "Measurement geometry:",
                                    "measurementbacking");
    // Shows a question mark until a measurement geometry is set.
    lblMeasGeo = dataLabel(measurementCondWidget, "lblMeasGeo", "?", "measurementbacking");
    // Text set on this label is read as HTML, so a literal "<" or "&" in it has to be escaped.
    lblMeasGeo->setTextFormat(Qt::RichText);
    setFixedHeight(lblMeasGeo, 24);
    lblMeasGeo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    measurementRows->addLayout(captionRow(lblMeasurementBacking, lblMeasGeo));
    illuminationWidget = helped(make<IlluminationConditionWidget>(measurementCondWidget, "illuminationWidget"),
                                "measurementcondition");
    measurementRows->addWidget(illuminationWidget);
    left->addWidget(measurementCondWidget);
    line_3 = line(_controlWidget, "line_3");
    left->addWidget(line_3);

    // The values are, in order, the names and texts for button, summary, title, help, body, body
    // help, caption, value, value text and line.
    InfoSection printer = infoSection(_controlWidget, left,
                                      {"printerButton", "lblPrinterInfo", "Printer Information", "linkprintertype",
                                       "printerWidget", "printertype", "lblMeasurementCondition_3", "lblPrinterType",
                                       "Printer Type", "line_5"});
    printerButton = printer.button;
    lblPrinterInfo = printer.summary;
    printerWidget = printer.body;
    // Despite its name, this is the "Type:" caption of the printer section.
    lblMeasurementCondition_3 = printer.caption;
    lblPrinterType = printer.value;
    line_5 = printer.line;

    InfoSection paper = infoSection(_controlWidget, left,
                                    {"paperButton", "lblPaperInfo", "Paper Information", "linkpapertype",
                                     "paperWidget", "papertype", "label_3", "lblPaperType", "Paper Type", "line_4"});
    paperButton = paper.button;
    lblPaperInfo = paper.summary;
    paperWidget = paper.body;
    // This is the "Type:" caption of the paper section, the counterpart of
    // lblMeasurementCondition_3.
    label_3 = paper.caption;
    lblPaperType = paper.value;
    line_4 = paper.line;

    btnSmoothing = section(_controlWidget, "btnSmoothing", "Smoothing", "smoothing", true);
    addSectionRow(left, btnSmoothing, nullptr);
    smoothingWidget = helped(make<QWidget>(_controlWidget, "smoothingWidget"), "smoothing");
    auto* smoothingRows = layout<QVBoxLayout>(smoothingWidget, "", 0, 0, 0, 0, 0);
    label_6 = caption(smoothingWidget, "label_6", "Media Type:", "smoothing");
    cbSmoothingType = helped(make<QComboBox>(smoothingWidget, "cbSmoothingType"), "smoothing");
    cbSmoothingType->setMinimumWidth(150);
    // The entries get the indexes 0 to 3 in this order, so "Custom..." is 3. No item data is
    // stored with them: an entry can be told only by its index or its translated text, and
    // reordering the list changes what an index means.
    for (const char* item : {"Default (50)", "None (0)", "Newspaper (100)", "Custom..."})
        cbSmoothingType->addItem(tr(item));
    smoothingRows->addLayout(captionRow(label_6, cbSmoothingType));
    // A separate widget inside the section, so the slider row can be hidden while the media type
    // stays visible.
    customSmoothingWidget = helped(make<QWidget>(smoothingWidget, "customSmoothingWidget"), "smoothing");
    auto* customRow = layout<QHBoxLayout>(customSmoothingWidget, "", 0, 0, 0, 0, 0);
    label_5 = caption(customSmoothingWidget, "label_5", "Custom:", "smoothing");
    sliderSmoothing = helped(make<ArdleStyleSliderWidget>(customSmoothingWidget, "sliderSmoothing"), "smoothing");
    setFixedWidth(sliderSmoothing, 232);
    addLabelledControl(customRow, label_5, sliderSmoothing);
    smoothingRows->addWidget(customSmoothingWidget);
    left->addWidget(smoothingWidget);
    line_6 = line(_controlWidget, "line_6");
    left->addWidget(line_6);
    // Collects the free height below the last section, so the sections stay at the top when one
    // above is folded.
    left->addItem(expandingV());

    _colorChartWidget = make<QWidget>(page, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(460);
    // The page itself refuses drops, while this column takes them. Qt passes a drag over a child
    // that doesn't accept drops to the nearest parent that does, so the column also covers its
    // plain children.
    _colorChartWidget->setAcceptDrops(true);
    _colorChartWidget->setMouseTracking(true);
    columns->addWidget(_colorChartWidget);
    auto* right = layout<QVBoxLayout>(_colorChartWidget, "", 0, 0, 0, 0, 0);
    widgetContainer = make<QWidget>(_colorChartWidget, "widgetContainer");
    setStyleClass(widgetContainer, "miniframe");
    right->addWidget(widgetContainer);
    auto* container = layout<QVBoxLayout>(widgetContainer, "", 0, 0, 0, 0, 0);
    // Pages are numbered in the order they are added: the prompt page becomes 0 and the options
    // page 1. The setCurrentIndex call at the end relies on that.
    profileViewStackedWidget = make<QStackedWidget>(widgetContainer, "profileViewStackedWidget");
    container->addWidget(profileViewStackedWidget);

    profilePromptPage = make<QWidget>(profileViewStackedWidget, "profilePromptPage");
    auto* prompt = layout<QVBoxLayout>(profilePromptPage, "", -1, 20, 20, 20, 20);
    label_2 = make<QLabel>(profilePromptPage, "label_2");
    label_2->setPixmap(QPixmap(QStringLiteral(":/miroskin/Profile-icon-disabled-75x75.png")));
    lblProfilePrompt = text(profilePromptPage, "lblProfilePrompt", "Load or drop a profile.", "");
    setStyleClass(lblProfilePrompt, "gray_text");
    // This stretch and the one after the text share the spare height, which centres the icon and
    // the prompt vertically.
    prompt->addItem(expandingV());
    prompt->addLayout(centredRow("", {label_2}));
    prompt->addLayout(centredRow("", {lblProfilePrompt}));
    prompt->addItem(expandingV());
    profileViewStackedWidget->addWidget(profilePromptPage);

    optionsPage = make<QWidget>(profileViewStackedWidget, "optionsPage");
    auto* options = layout<QVBoxLayout>(optionsPage, "", 0, 0, 0, 0, 0);
    widget_4 = make<QWidget>(optionsPage, "widget_4");
    widget_4->setMinimumWidth(400);
    options->addWidget(widget_4);
    auto* views = layout<QVBoxLayout>(widget_4, "", 0, 0, 0, 0, 0);
    viewStackedWidget = make<QStackedWidget>(widget_4, "viewStackedWidget");
    viewStackedWidget->setMinimumSize(200, 200);
    viewStackedWidget->setAcceptDrops(true);
    views->addWidget(viewStackedWidget);
    gamutPage = make<QWidget>(viewStackedWidget, "gamutPage");
    auto* gamutColumn = layout<QVBoxLayout>(gamutPage, "", 0, 0, 0, 0, 0);
    widget_3 = make<QWidget>(gamutPage, "widget_3");
    gamutColumn->addWidget(widget_3);
    // Kept as a member because gamutView needs this layout later to insert the view.
    gamutRows = layout<QVBoxLayout>(widget_3, "", 20, 20, 20, 20, 20);

    titleBarWidget = make<QWidget>(widget_3, "titleBarWidget");
    setFixedHeight(titleBarWidget, 28);
    titleBarWidget->setMinimumWidth(400);
    setStyleClass(titleBarWidget, "minititlebar");
    auto* titleBar = layout<QHBoxLayout>(titleBarWidget, "", 0, 0, 0, 0, 0);
    widget = make<QWidget>(titleBarWidget, "widget");
    widget->resize(442, 27);
    titleBar->addWidget(widget);
    auto* grid = layout<QGridLayout>(widget, "", -1, 0, 0, 0, 0);
    _btnShowSource = showButton(widget, "_btnShowSource", "Source Gamut",
                                ":/miroskin/minibuttons/Cyan-patch-14x14.png", "minibutton_left");
    label_7 = text(widget, "label_7", "Source", "");
    _btnShowDestination = showButton(widget, "_btnShowDestination", "Destination Gamut",
                                     ":/miroskin/minibuttons/Magenta-patch-14x14.png", "minibutton_right");
    label_8 = text(widget, "label_8", "Destination", "");
    // Columns 0, 3 and 6 stretch around the two pairs of button and label in columns 1 and 2 and
    // columns 4 and 5, so the pairs spread evenly over the bar.
    grid->addItem(expandingH(), 0, 0);
    grid->addWidget(_btnShowSource, 0, 1);
    grid->addWidget(label_7, 0, 2);
    grid->addItem(expandingH(), 0, 3);
    grid->addWidget(_btnShowDestination, 0, 4);
    grid->addWidget(label_8, 0, 5);
    grid->addItem(expandingH(), 0, 6);
    gamutRows->addWidget(titleBarWidget);

    // Hands over a callback instead of making the view here, so the page can be built without it.
    // The lambda captures this form, which must still exist when the callback runs. If gamutView
    // was called earlier from elsewhere, the callback just finds the existing view.
    GamutWindow::makeAfterFirstPaint(widget_3, [this] { gamutView(); });
    label_4 = text(widget_3, "label_4",
                   "Use the left mouse button to rotate the view, the right button to move and the mouse wheel to "
                   "zoom in and out.",
                   "");
    setStyleClass(label_4, "gray_text");
    label_4->setAlignment(Qt::AlignCenter);
    label_4->setWordWrap(true);
    gamutRows->addWidget(label_4);
    viewStackedWidget->addWidget(gamutPage);
    profileViewStackedWidget->addWidget(optionsPage);

    // Opens on the options page, index 1, rather than on the prompt to load a profile.
    profileViewStackedWidget->setCurrentIndex(1);
    viewStackedWidget->setCurrentIndex(0);
}

// Returns the gamut view and makes it on the first call. Callers that need the view should come
// through here, since gamutWidget is null until then.
GamutWindow* SelectProfilesForm::gamutView()
{
    if (gamutWidget)
        return gamutWidget;
    // The place is worked out from the title bar, not from a fixed number. The bar is at 0, so the
    // view goes to 1 and the hint label, if already added, moves from 1 to 2.
    gamutWidget = GamutWindow::makeInPlace(gamutRows, gamutRows->indexOf(titleBarWidget) + 1, 1);
    gamutWidget->setMinimumSize(200, 350);
    gamutWidget->setMouseTracking(true);
    // Runs once, after gamutWidget is set and sized, so a callback that calls gamutView itself
    // gets the finished view and doesn't start a second one. An empty callback is skipped.
    if (gamutViewMade)
        gamutViewMade();
    return gamutWidget;
}
