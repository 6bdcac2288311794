/*
 * Builds the measurement form in code: a fixed-width control column on the left and a stack of
 * four pages on the right. setupUi drives it: the section builders create widgets, keep them in
 * the form's members and append them to controlLayout or stackedWidget, so the order of calls is
 * the order on screen and in the stack. Small factory functions in MeasurementFormParts hold the
 * shared sizes, help keys and style classes. Texts are set last by retranslateUi, which uses the
 * member pointers and so needs the widgets to exist. Object names matter at run time, because
 * mouse tracking and slot connection find widgets by them.
 */
#include "MeasurementForm.h"

#include "ArdleStyleSliderWidget.h"
#include "ColorChartView.h"
#include "FormBuilding.h"
#include "IlluminationConditionWidget.h"
#include "MeasurementConditionWidget.h"
#include "QuvShrinkWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace MeasurementFormParts {

using namespace FormBuilding;

// Looks a text up under the fixed context "MeasurementForm". The English literal is the lookup
// key, so changing a text in retranslateUi also drops its translation until the translation files
// are updated; without a match the English text itself is shown.
QString tr(const char* text)
{
    return QCoreApplication::translate("MeasurementForm", text);
}

// A collapsible section's heading of a free width (or 180 wide when fixed).
QPushButton* section(QWidget* parent, const char* name, bool fixedWidth)
{
    QPushButton* button = sectionButton(parent, name);
    button->setIcon(sectionIcon());
    // Only the printer and paper rows ask for the fixed width, so that the combo boxes beside
    // those two headings start at the same place. The other headings have their width limits
    // lifted and follow their text.
    if (fixedWidth) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        button->setMinimumWidth(0);
        button->setMaximumWidth(unbounded);
    }
    return button;
}

// Makes a separator line for use between sections. The height is capped at 10 unless the caller
// passes false, as is done for linePaper, the last line of the column.
QFrame* sectionLine(QWidget* parent, const char* name, bool fixedHeight = true)
{
    QFrame* frame = separator(parent, name);
    if (fixedHeight)
        frame->setMaximumHeight(10);
    return frame;
}

// A right-aligned caption 180 x 24 that wraps; the free ones may grow wider.
QLabel* caption(QWidget* parent, const char* name, const char* help, bool freeWidth = false)
{
    auto* label = make<QLabel>(parent, name);
    setFixed(label, 180, 24);
    // Lifts the width cap that setFixed has just set, so it has to come after that call; before
    // it, the label would be held at 180 again.
    if (freeWidth)
        label->setMaximumWidth(unbounded);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    setHelp(label, help);
    return label;
}

// Makes one of the Calibrate, Measure and Cancel buttons, at least 100 wide so that short texts do
// not give narrow buttons. They are flat by default; only calibrateBtn on the calibration page
// asks for a raised one.
QPushButton* actionButton(QWidget* parent, const char* name, bool flat = true)
{
    QPushButton* button = plainButton(parent, name);
    button->setMinimumWidth(100);
    button->setFlat(flat);
    return button;
}

// Makes the small 22 x 22 button beside a printer or paper list. It gets no visible text, so its
// look rests on the style class, "btn_plus" or "btn_minus"; a class unknown to the style sheet
// would leave a blank flat button.
QPushButton* plusMinus(QWidget* parent, const char* name, const char* help, const char* styleClass)
{
    auto* button = make<QPushButton>(parent, name);
    setFixed(button, 22, 22);
    button->setFlat(true);
    setHelp(button, help);
    setStyleClass(button, styleClass);
    return button;
}

// Makes a list box 22 high that may grow wider than the given minimum.
QComboBox* combo(QWidget* parent, const char* name, const char* help, int minimumWidth)
{
    auto* box = make<QComboBox>(parent, name);
    box->setMinimumWidth(minimumWidth);
    setFixedHeight(box, 22);
    // Strong focus means by Tab or click. A combo box would by default also take the focus when
    // the mouse wheel is turned over it.
    box->setFocusPolicy(Qt::StrongFocus);
    setHelp(box, help);
    return box;
}

// Makes one measurement mode radio button. Its height may vary between 24 and 32, so the buttons
// share spare room in their column without drifting far apart. All of them carry the help key of
// the surrounding MModeWidget, so the topic does not change from button to button.
QRadioButton* modeButton(QWidget* parent, const char* name)
{
    auto* button = make<QRadioButton>(parent, name);
    button->setMinimumHeight(24);
    button->setMaximumHeight(32);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    setHelp(button, "measurementmode");
    setStyleClass(button, "setuppage");
    return button;
}

// Makes the framed panel that holds a page's content; the frame itself comes from the "miniframe"
// style class, not from the widget.
QWidget* miniframe(QWidget* parent, const char* name)
{
    auto* frame = make<QWidget>(parent, name);
    setStyleClass(frame, "miniframe");
    return frame;
}

// An expanding holder with one empty inner layout that a page fills later.
QWidget* contentHolder(QWidget* parent, const char* name, QVBoxLayout*& inner)
{
    auto* holder = make<QWidget>(parent, name);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = layout<QVBoxLayout>(holder, "contentOuter", 0, 0, 0, 0, 0);
    // Handed back through the reference, so the form can keep the pointer and fill the layout
    // later. It is made without a parent because addLayout gives it one; Qt refuses a layout that
    // already has a parent.
    inner = layout<QVBoxLayout>(nullptr, "contentLayout");
    outer->addLayout(inner);
    return holder;
}

// Widgets that follow the mouse for the context help.
const char* const trackedWidgets[] = {
    "_controlWidget", "measurementInstrumentWidget", "measurmentStatusWidget", "deviceInfoWidget", "MModeWidget",
    "lblMeasurementMode", "WidgetChkBox", "lblLowResolutionTestChart", "lblBarcode", "lowResolutionTestChartCheckBox",
    "barcodeCheckBox", "measurementCondWidget", "measurementConditionWidget", "lblMeasurementBacking_2", "lblMeasGeo",
    "illuminationWidget", "averagingButtonWidget", "lblMpp", "numberOfMeasurementPerPatch", "_paperPrinterWidget",
    "printerButton", "cbPrinter", "btnPrinterPlus", "btnPrinterMinus", "printerWidget", "lblPrinterType",
    "cbPrinterType", "paperButton", "cbPaper", "btnPaperPlus", "btnPaperMinus", "paperWidget", "lblPaperType",
    "cbPaperType", "_colorChartWidget", "widget", "widget_2", "_pageLabel", "_colorChartView"};

}

namespace Ui {


// Builds the whole form in steps that depend on each other: both columns first, then their
// placing, then the lookups by name, then the texts, and the slot connections at the end. Moving a
// later step forward would make it work on pointers not yet set or miss widgets not yet created.
void MeasurementForm::setupUi(QWidget* form)
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    form->setObjectName(QStringLiteral("MeasurementForm"));
    form->resize(897, 609);
    form->setMaximumSize(5600, 4500);
    setStyleClass(form, "setuppage");
    form->setMouseTracking(true);
    horizontalLayout = layout<QHBoxLayout>(form, "horizontalLayout", 0, 0, 0, 0, 0);

    // These two calls create _controlWidget and _colorChartWidget, which the lines below put side
    // by side. The control column is fixed at 450, so the chart column takes the rest: at the
    // initial width of 897 it gets 447.
    setupControlColumn(form);
    setupChartColumn(form);
    horizontalLayout->addWidget(_controlWidget);
    horizontalLayout->addWidget(_colorChartWidget);

    // Without mouse tracking a widget receives move events only while a button is held down, and
    // the context help has to follow a free pointer.
    for (const char* name : trackedWidgets) {
        // A name that finds nothing is skipped silently, so after renaming a widget its entry in
        // trackedWidgets must be changed too, or its help stops following the mouse. Asking for
        // QWidget matters as well: typeWidget gives a holder and its layout the same name, and the
        // type keeps the layout from matching.
        if (QWidget* tracked = form->findChild<QWidget*>(QString::fromLatin1(name)))
            tracked->setMouseTracking(true);
    }

    retranslateUi(form);
    // The stack accepts only a page that has already been added to it, so this must follow
    // setupChartColumn. It fixes the starting page whatever order the pages were added in.
    stackedWidget->setCurrentWidget(measurementPage);
    // Connects slots of the form named on_<object name>_<signal>, the pattern of
    // on_measureButton_clicked, to the child widget of that name. Only children that exist at this
    // moment are searched, so widgets put into the content holders later need their own connect
    // calls. Renaming an object or its slot alone breaks the link without a compile error.
    QMetaObject::connectSlotsByName(form);
}

// Creates the left column and its controlLayout, then lets the section builders append to that
// layout. They dereference both members, so they cannot run before this point, and swapping two
// calls swaps the sections on screen.
void MeasurementForm::setupControlColumn(QWidget* form)
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    _controlWidget = make<QWidget>(form, "_controlWidget");
    setFixedWidth(_controlWidget, 450);
    controlLayout = layout<QVBoxLayout>(_controlWidget, "controlLayout", 0, 10, 10, 5, 0);

    auto* titleRow = layout<QHBoxLayout>(nullptr, "titleRow", 6);
    label_4 = pictureLabel(_controlWidget, "label_4", ":/Measurements-icon-16x16.png");
    label_4->setMaximumSize(25, 25);
    // Keeps the icon at its own size instead of stretching it to the label's area.
    label_4->setScaledContents(false);
    _measurementTitleLabel = make<QLabel>(_controlWidget, "_measurementTitleLabel");
    setFixedHeight(_measurementTitleLabel, 26);
    setStyleClass(_measurementTitleLabel, "headline");
    titleRow->addWidget(label_4);
    titleRow->addWidget(_measurementTitleLabel);
    titleRow->addItem(expandingH());
    controlLayout->addLayout(titleRow);

    line_3 = sectionLine(_controlWidget, "line_3");
    line_3->setMinimumWidth(400);
    // Only the horizontal policy is changed; the vertical one is read back and passed on, so the
    // line keeps the height behaviour it was made with.
    line_3->setSizePolicy(QSizePolicy::Expanding, line_3->sizePolicy().verticalPolicy());
    controlLayout->addWidget(line_3);

    setupInstrumentSection();
    line = sectionLine(_controlWidget, "line");
    controlLayout->addWidget(line);
    setupDataSection();
    // Of the two similarly named lines this one lies above the averaging section and
    // averageLineFrame below it. Hiding the averaging section without one of them leaves two
    // separators next to each other.
    _averageMeasurementLineFrame = sectionLine(_controlWidget, "_averageMeasurementLineFrame");
    controlLayout->addWidget(_averageMeasurementLineFrame);
    setupAveragingSection();
    averageLineFrame = sectionLine(_controlWidget, "averageLineFrame");
    controlLayout->addWidget(averageLineFrame);
    setupPrinterPaperSection();
    controlLayout->addItem(expandingV());
    // The index is that of the spacer added just before. As the only item with a stretch factor it
    // takes the spare height, which keeps the sections together at the top. A section appended
    // after this line would end up below the gap.
    controlLayout->setStretch(controlLayout->count() - 1, 1);
}

// Builds the device section: heading, status area, mode buttons and check boxes. The last two sit
// inside deviceInfoWidget, so hiding that widget hides both while the status area stays visible.
void MeasurementForm::setupInstrumentSection()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    auto* buttonRow = layout<QHBoxLayout>(nullptr, "instrumentRow", 0);
    instrumentButton = section(_controlWidget, "instrumentButton", false);
    buttonRow->addWidget(instrumentButton);
    buttonRow->addItem(expandingH());
    controlLayout->addLayout(buttonRow);

    measurementInstrumentWidget = make<QuvShrinkWidget>(_controlWidget, "measurementInstrumentWidget");
    auto* sectionLayout = layout<QVBoxLayout>(measurementInstrumentWidget, "instrumentLayout", 0, 0, 0, 0, 0);
    auto* statusRow = layout<QHBoxLayout>(nullptr, "statusRow", 0, -1, -1, -1, 6);
    measurmentStatusWidget = make<QWidget>(measurementInstrumentWidget, "measurmentStatusWidget");
    setFixed(measurmentStatusWidget, 340, 92);
    auto* statusLayout = layout<QVBoxLayout>(measurmentStatusWidget, "statusLayout", 0, 0, 0, 0, 0);
    // Nothing is added to this layout during setupUi, so the 340 x 92 status area starts empty.
    // Its size is fixed, and content put here has to fit into it.
    verticalLayout_7 = layout<QVBoxLayout>(nullptr, "verticalLayout_7");
    statusLayout->addLayout(verticalLayout_7);
    statusRow->addItem(expandingH());
    statusRow->addWidget(measurmentStatusWidget);
    statusRow->addItem(expandingH());
    sectionLayout->addLayout(statusRow);

    deviceInfoWidget = make<QWidget>(measurementInstrumentWidget, "deviceInfoWidget");
    auto* infoLayout = layout<QVBoxLayout>(deviceInfoWidget, "deviceInfoLayout", 0, 0, 0, 0, 0);
    sectionLayout->addWidget(deviceInfoWidget);

    MModeWidget = make<QWidget>(deviceInfoWidget, "MModeWidget");
    setHelp(MModeWidget, "measurementmode");
    auto* modeLayout = layout<QHBoxLayout>(MModeWidget, "modeLayout", 0, 0, 0, 0, 5);
    auto* captionColumn = layout<QVBoxLayout>(nullptr, "modeCaptionColumn", 0, -1, 3, 0, 0);
    captionColumn->setSizeConstraint(QLayout::SetNoConstraint);
    lblMeasurementMode = caption(MModeWidget, "lblMeasurementMode", "measurementmode");
    // Replaces the centred alignment from caption. Together with the spacer below, it keeps the
    // caption level with the first radio button however many of them are visible.
    lblMeasurementMode->setAlignment(Qt::AlignRight | Qt::AlignTop);
    captionColumn->addWidget(lblMeasurementMode);
    captionColumn->addItem(expandingV());
    modeLayout->addLayout(captionColumn);
    modeLayout->addItem(new QSpacerItem(7, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* radioColumn = layout<QVBoxLayout>(nullptr, "modeRadioColumn", 0);
    // The four buttons share MModeWidget as parent, and Qt makes radio buttons of one parent
    // exclusive: checking one unchecks the others without a button group. A button given another
    // parent would drop out of that rule.
    spotMode = modeButton(MModeWidget, "spotMode");
    singleScan = modeButton(MModeWidget, "singleScan");
    dualSpotMode = modeButton(MModeWidget, "dualSpotMode");
    dualScan = modeButton(MModeWidget, "dualScan");
    for (QRadioButton* button : {spotMode, singleScan, dualSpotMode, dualScan})
        radioColumn->addWidget(button);
    modeLayout->addLayout(radioColumn);
    modeLayout->addItem(new QSpacerItem(0, 18, QSizePolicy::Minimum, QSizePolicy::Minimum));
    infoLayout->addWidget(MModeWidget);

    WidgetChkBox = make<QWidget>(deviceInfoWidget, "WidgetChkBox");
    auto* boxLayout = layout<QHBoxLayout>(WidgetChkBox, "checkBoxLayout", 0, 0, 0, 0, 0);
    auto* captions = layout<QVBoxLayout>(nullptr, "checkBoxCaptions", 0);
    // Captions and check boxes stand in two separate columns, not in rows, so a caption meets its
    // box only through equal order and the common height of 24. To add, hide or move a row, change
    // both columns, or the remaining captions will point at the wrong box.
    lblLowResolutionTestChart = caption(WidgetChkBox, "lblLowResolutionTestChart", "lowresolutiontestchart");
    lblBarcode = caption(WidgetChkBox, "lblBarcode", "measurementbarcode");
    captions->addWidget(lblLowResolutionTestChart);
    captions->addWidget(lblBarcode);
    boxLayout->addLayout(captions);
    boxLayout->addItem(new QSpacerItem(9, 17, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* boxes = layout<QVBoxLayout>(nullptr, "checkBoxColumn", 0, -1, 0, -1, -1);
    lowResolutionTestChartCheckBox = make<QCheckBox>(WidgetChkBox, "lowResolutionTestChartCheckBox");
    lowResolutionTestChartCheckBox->setMaximumHeight(24);
    // Keeps the indicator on the left, beside its caption, even when the application runs in a
    // right-to-left language.
    lowResolutionTestChartCheckBox->setLayoutDirection(Qt::LeftToRight);
    setHelp(lowResolutionTestChartCheckBox, "lowresolutiontestchart");
    barcodeCheckBox = make<QCheckBox>(WidgetChkBox, "barcodeCheckBox");
    barcodeCheckBox->setMaximumHeight(24);
    setHelp(barcodeCheckBox, "measurementbarcode");
    boxes->addWidget(lowResolutionTestChartCheckBox);
    boxes->addWidget(barcodeCheckBox);
    boxLayout->addLayout(boxes);
    boxLayout->addItem(expandingH(163, 21));
    infoLayout->addWidget(WidgetChkBox);

    controlLayout->addWidget(measurementInstrumentWidget);
}

// Builds the section on measurement data: the condition widget, the geometry line and the
// illumination widget, all inside measurementCondWidget so that they can be shown or hidden
// together.
void MeasurementForm::setupDataSection()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    auto* buttonRow = layout<QHBoxLayout>(nullptr, "conditionsRow", 0);
    btnMeasurementConditions = section(_controlWidget, "btnMeasurementConditions", false);
    buttonRow->addWidget(btnMeasurementConditions);
    buttonRow->addItem(expandingH(218, 21));
    controlLayout->addLayout(buttonRow);

    // A plain QWidget, unlike the instrument and averaging sections, which are QuvShrinkWidget;
    // whatever that class adds is not available here.
    measurementCondWidget = make<QWidget>(_controlWidget, "measurementCondWidget");
    measurementCondWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* sectionLayout = layout<QVBoxLayout>(measurementCondWidget, "conditionsLayout", 0, 0, 0, 0, 0);
    measurementConditionWidget = make<MeasurementConditionWidget>(measurementCondWidget, "measurementConditionWidget");
    measurementConditionWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setHelp(measurementConditionWidget, "KOVA");
    sectionLayout->addWidget(measurementConditionWidget);

    auto* geometryRow = layout<QHBoxLayout>(nullptr, "geometryRow", 0);
    lblMeasurementBacking_2 = caption(measurementCondWidget, "lblMeasurementBacking_2", "measurementbacking", true);
    lblMeasGeo = make<QLabel>(measurementCondWidget, "lblMeasGeo");
    setFixedHeight(lblMeasGeo, 24);
    lblMeasGeo->setFont(pointFont(0, true));
    // Lets the label decide by the text itself whether it is HTML. The initial "?" from
    // retranslateUi is HTML, and a plain string set later is shown as it stands.
    lblMeasGeo->setTextFormat(Qt::AutoText);
    lblMeasGeo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHelp(lblMeasGeo, "measurementbacking");
    setStyleClass(lblMeasGeo, "datalabel");
    geometryRow->addWidget(lblMeasurementBacking_2);
    geometryRow->addItem(fixedH(7));
    geometryRow->addWidget(lblMeasGeo);
    geometryRow->addItem(expandingH(40));
    sectionLayout->addLayout(geometryRow);

    illuminationWidget = make<IlluminationConditionWidget>(measurementCondWidget, "illuminationWidget");
    setHelp(illuminationWidget, "measurementcondition");
    sectionLayout->addWidget(illuminationWidget);
    controlLayout->addWidget(measurementCondWidget);
}

// Builds the averaging section. Its heading has a widget of its own, AveraginBtnWidget, where the
// instrument and data headings are bare rows in controlLayout; heading and body are therefore two
// widgets, and both must be hidden to remove the section.
void MeasurementForm::setupAveragingSection()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    AveraginBtnWidget = make<QWidget>(_controlWidget, "AveraginBtnWidget");
    auto* buttonRow = layout<QHBoxLayout>(AveraginBtnWidget, "averagingRow", 0, 0, 0, 0, 0);
    averagingButton = section(AveraginBtnWidget, "averagingButton", false);
    buttonRow->addWidget(averagingButton);
    buttonRow->addItem(expandingH());
    controlLayout->addWidget(AveraginBtnWidget);

    averagingButtonWidget = make<QuvShrinkWidget>(_controlWidget, "averagingButtonWidget");
    auto* sectionLayout = layout<QVBoxLayout>(averagingButtonWidget, "averagingLayout", 0, 0, 0, 0, 0);
    auto* row = layout<QHBoxLayout>(nullptr, "averagingValueRow", 0);
    lblMpp = caption(averagingButtonWidget, "lblMpp", "measurementsperpatch", true);
    numberOfMeasurementPerPatch = make<ArdleStyleSliderWidget>(averagingButtonWidget, "numberOfMeasurementPerPatch");
    // Same width as the type lists in the printer and paper section, so the right-hand controls
    // line up. Caption 180, gap 7 and slider 232 make 419, which leaves 31 of the column's 450 for
    // margins and stretch; a wider slider soon runs out of room.
    setFixedWidth(numberOfMeasurementPerPatch, 232);
    numberOfMeasurementPerPatch->setMinimumHeight(24);
    numberOfMeasurementPerPatch->setFocusPolicy(Qt::StrongFocus);
    setHelp(numberOfMeasurementPerPatch, "measurementsperpatch");
    row->addWidget(lblMpp);
    row->addItem(fixedH(7));
    row->addWidget(numberOfMeasurementPerPatch);
    row->addItem(expandingH());
    sectionLayout->addLayout(row);
    controlLayout->addWidget(averagingButtonWidget);
}

// Builds the printer and paper blocks, which have the same shape, through two local lambdas: one
// for the heading row with its list and buttons, one for the type line below. Everything hangs
// under _paperPrinterWidget, so the whole section can be hidden at once.
void MeasurementForm::setupPrinterPaperSection()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    _paperPrinterWidget = make<QWidget>(_controlWidget, "_paperPrinterWidget");
    auto* sectionLayout = layout<QVBoxLayout>(_paperPrinterWidget, "paperPrinterLayout", 0, 0, 0, 0, 0);

    // The widget parameters are references to the form's member pointers, which the lambda fills
    // in; until it has run for a block, those members are not usable. One help key serves the
    // whole row. Heading 180, gap 7, list at least 180, gap 7 and two buttons of 22 make 418 of
    // the 450 available.
    auto sectionRow = [&](const char* rowName, QPushButton*& button, const char* buttonName, QComboBox*& box,
                          const char* boxName, QPushButton*& plus, const char* plusName, QPushButton*& minus,
                          const char* minusName, const char* help) {
        auto* row = layout<QHBoxLayout>(nullptr, rowName, 0);
        button = section(_paperPrinterWidget, buttonName, true);
        setHelp(button, help);
        box = combo(_paperPrinterWidget, boxName, help, 180);
        plus = plusMinus(_paperPrinterWidget, plusName, help, "btn_plus");
        minus = plusMinus(_paperPrinterWidget, minusName, help, "btn_minus");
        row->addWidget(button);
        row->addItem(fixedH(7));
        row->addWidget(box);
        row->addItem(fixedH(7));
        row->addWidget(plus);
        row->addWidget(minus);
        row->addItem(expandingH());
        sectionLayout->addLayout(row);
    };
    // Builds the type line in a holder widget, printerWidget or paperWidget, so it can be shown or
    // hidden without touching the row above it. As in sectionRow, the members are filled through
    // references.
    auto typeWidget = [&](QWidget*& holder, const char* holderName, QLabel*& label, const char* labelName,
                          QComboBox*& box, const char* boxName, const char* help, bool horizontalHolder) {
        holder = make<QWidget>(_paperPrinterWidget, holderName);
        // The two branches give different pointer types, so both are cast to their common base for
        // the conditional to compile. The holder receives a single row either way.
        QBoxLayout* holderLayout = horizontalHolder
                                       ? static_cast<QBoxLayout*>(layout<QHBoxLayout>(holder, holderName, 0, 0, 0, 0, 0))
                                       : static_cast<QBoxLayout*>(layout<QVBoxLayout>(holder, holderName, 0, 0, 0, 0, 0));
        auto* row = layout<QHBoxLayout>(nullptr, labelName, 0, -1, 0, -1, 3);
        label = caption(holder, labelName, help);
        box = combo(holder, boxName, help, 232);
        row->addWidget(label);
        row->addItem(fixedH(7));
        row->addWidget(box);
        row->addItem(expandingH());
        holderLayout->addLayout(row);
        sectionLayout->addWidget(holder);
    };

    // The calls run from top to bottom of the section: printer row, printer type, line, then the
    // same for paper, each appending to sectionLayout.
    sectionRow("printerRow", printerButton, "printerButton", cbPrinter, "cbPrinter", btnPrinterPlus, "btnPrinterPlus",
               btnPrinterMinus, "btnPrinterMinus", "printer");
    typeWidget(printerWidget, "printerWidget", lblPrinterType, "lblPrinterType", cbPrinterType, "cbPrinterType",
               "printertype", true);
    linePrinter = sectionLine(_paperPrinterWidget, "linePrinter");
    sectionLayout->addWidget(linePrinter);
    sectionRow("paperRow", paperButton, "paperButton", cbPaper, "cbPaper", btnPaperPlus, "btnPaperPlus", btnPaperMinus,
               "btnPaperMinus", "paper");
    typeWidget(paperWidget, "paperWidget", lblPaperType, "lblPaperType", cbPaperType, "cbPaperType", "papertype", false);
    linePaper = sectionLine(_paperPrinterWidget, "linePaper", false);
    sectionLayout->addWidget(linePaper);
    controlLayout->addWidget(_paperPrinterWidget);
}

// Builds the right column around stackedWidget. It may shrink to 300 and takes all width the
// control column leaves.
void MeasurementForm::setupChartColumn(QWidget* form)
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    _colorChartWidget = make<QWidget>(form, "_colorChartWidget");
    _colorChartWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _colorChartWidget->setMinimumWidth(300);
    auto* columnLayout = layout<QVBoxLayout>(_colorChartWidget, "chartColumnLayout", 0, 0, 0, 0, 0);
    widget = make<QWidget>(_colorChartWidget, "widget");
    widget->setFocusPolicy(Qt::StrongFocus);
    auto* widgetLayout = layout<QVBoxLayout>(widget, "chartLayout", 0, 30, 30, 30, 60);
    stackedWidget = make<QStackedWidget>(widget, "stackedWidget");
    setStyleClass(stackedWidget, "inkbutton");
    widgetLayout->addWidget(stackedWidget);
    columnLayout->addWidget(widget);

    // The page builders parent their pages to stackedWidget and add them to it, so it must exist
    // by now. Their order sets the page indexes: measurement 0, connection 1, calibration 2,
    // instructions 3. Switching by page pointer, as setupUi does, is unaffected by a change of
    // order.
    setupMeasurementPage();
    setupConnectionPage();
    setupCalibrationPage();
    setupInstructionsPage();
}

// Builds the page shown during measuring: a title bar for paging through the chart, then a frame
// with the message, the chart view and the Calibrate, Measure and Cancel buttons.
void MeasurementForm::setupMeasurementPage()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    measurementPage = make<QWidget>(stackedWidget, "measurementPage");
    auto* pageLayout = layout<QVBoxLayout>(measurementPage, "measurementPageLayout", 0, 0, 0, 0, 0);

    widget_2 = make<QWidget>(measurementPage, "widget_2");
    setFixedHeight(widget_2, 28);
    widget_2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleClass(widget_2, "minititlebar");
    auto* titleBar = layout<QHBoxLayout>(widget_2, "pageTitleBar", 0, 0, 0, 0, 0);
    _pageLabel = make<QLabel>(widget_2, "_pageLabel");
    _pageLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _pageLabel->setMaximumHeight(22);
    _pageLabel->setAlignment(Qt::AlignCenter);
    _pageBackButton = pageButton(widget_2, "_pageBackButton", 28, "minibutton_left",
                                 ":/miroskin/minibuttons/Left-arrow-14x14.png",
                                 ":/miroskin/minibuttons/Left-arrow-disabled-14x14.png");
    _pageForwardButton = pageButton(widget_2, "_pageForwardButton", 27, "minibutton_right",
                                    ":/miroskin/minibuttons/Right-arrow-14x14.png",
                                    ":/miroskin/minibuttons/Right-arrow-disabled-14x14.png");
    titleBar->addItem(expandingH(82, 20));
    titleBar->addWidget(_pageLabel);
    titleBar->addItem(expandingH(82, 20));
    titleBar->addWidget(_pageBackButton);
    titleBar->addWidget(_pageForwardButton);
    titleBar->addItem(fixedH(10));
    pageLayout->addWidget(widget_2);

    widget_3 = miniframe(measurementPage, "widget_3");
    auto* frameLayout = layout<QVBoxLayout>(widget_3, "measurementFrameLayout", 10, 20, 10, 20, 20);
    _messageLabel = make<QLabel>(widget_3, "_messageLabel");
    // Reserves room for the message even while it is empty, so the chart below does not jump when
    // a short text appears.
    _messageLabel->setMinimumHeight(40);
    setStyleClass(_messageLabel, "big_text");
    _messageLabel->setAlignment(Qt::AlignCenter);
    _messageLabel->setWordWrap(true);
    frameLayout->addWidget(_messageLabel);

    _colorChartView = make<ColorChartView>(widget_3, "_colorChartView");
    _colorChartView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _colorChartView->setMinimumSize(250, 250);
    _colorChartView->setFocusPolicy(Qt::StrongFocus);
    _colorChartView->setAutoFillBackground(false);
    // The rule has no selector, so it also applies to the view's child widgets, among them the
    // viewport the chart is drawn on. Give it a selector if a child needs a background of its own.
    _colorChartView->setStyleSheet(QStringLiteral("background-color: transparent;\nborder-radius: 15px;\n"));
    _colorChartView->setFrameShape(QFrame::WinPanel);
    _colorChartView->setLineWidth(10);
    _colorChartView->setMidLineWidth(10);
    // With both scroll bars off the user has no bar to reach parts of a scene larger than the
    // view, so the chart has to be scaled to fit or scrolled from code.
    _colorChartView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _colorChartView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fully transparent, yet a solid brush and not an empty one: a view with any brush of its own
    // paints that instead of the scene's background, so a background set on the scene will not
    // show.
    _colorChartView->setBackgroundBrush(QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern));
    // Takes effect only while the scene is smaller than the view; a short chart then sits under
    // the message instead of in the middle of the frame.
    _colorChartView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    frameLayout->addWidget(_colorChartView);

    widget_4 = make<QWidget>(widget_3, "widget_4");
    auto* buttons = layout<QHBoxLayout>(widget_4, "measurementButtons", 0, 0, 0, 0, 0);
    // Not to be confused with calibrateBtn on the calibration page, nor measureButton with
    // measureBtn on the instructions page. They are separate widgets, so enabling, disabling or
    // relabelling one leaves its namesake as it was.
    calibrateButton = actionButton(widget_4, "calibrateButton");
    measureButton = actionButton(widget_4, "measureButton");
    cancelButton = actionButton(widget_4, "cancelButton");
    buttons->addItem(expandingH(52, 20));
    buttons->addWidget(calibrateButton);
    buttons->addItem(fixedH(5));
    buttons->addWidget(measureButton);
    buttons->addItem(fixedH(5));
    buttons->addWidget(cancelButton);
    buttons->addItem(expandingH(51, 20));
    frameLayout->addWidget(widget_4);
    pageLayout->addWidget(widget_3);

    // Being a child of stackedWidget does not make a widget one of its pages; this call does.
    stackedWidget->addWidget(measurementPage);
}

// Builds the page that asks the user to connect a device. It has no buttons, so only code can
// leave it. Expanding spacers on all four sides keep the picture and text in the middle.
void MeasurementForm::setupConnectionPage()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    connectionPage = make<QWidget>(stackedWidget, "connectionPage");
    auto* pageLayout = layout<QVBoxLayout>(connectionPage, "connectionPageLayout");
    widget_5 = miniframe(connectionPage, "widget_5");
    auto* frameLayout = layout<QVBoxLayout>(widget_5, "connectionFrameLayout", 0, 20, 20, 20, 20);
    widget_8 = make<QWidget>(widget_5, "widget_8");
    auto* pictureRow = layout<QHBoxLayout>(widget_8, "connectionPictureRow", 0, 0, 0, 0, 0);
    label_2 = pictureLabel(widget_8, "label_2", ":/miroskin/Devices/Device-Status-not-connected-64x52.png");
    pictureRow->addItem(expandingH(130, 20));
    pictureRow->addWidget(label_2);
    pictureRow->addItem(expandingH(129, 20));
    label_3 = make<QLabel>(widget_5, "label_3");
    label_3->setAlignment(Qt::AlignCenter);
    label_3->setWordWrap(true);
    frameLayout->addItem(expandingV());
    frameLayout->addWidget(widget_8);
    frameLayout->addWidget(label_3);
    frameLayout->addItem(expandingV());
    pageLayout->addWidget(widget_5);
    stackedWidget->addWidget(connectionPage);
}

// Builds the calibration page: an empty content area above its own Calibrate button.
void MeasurementForm::setupCalibrationPage()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    calibrationPage = make<QWidget>(stackedWidget, "calibrationPage");
    auto* pageLayout = layout<QVBoxLayout>(calibrationPage, "calibrationPageLayout");
    widget_6 = miniframe(calibrationPage, "widget_6");
    auto* frameLayout = layout<QVBoxLayout>(widget_6, "calibrationFrameLayout", 0, 20, 20, 20, 20);
    // Also sets calibrationContentLayout, the empty layout that takes the device's calibration
    // content. Adding to that layout keeps the content above the button; a second layout set on
    // calibrationContent itself would be refused, as it already has one.
    calibrationContent = contentHolder(widget_6, "calibrationContent", calibrationContentLayout);
    frameLayout->addWidget(calibrationContent);
    calibrateBtn = actionButton(widget_6, "calibrateBtn", false);
    frameLayout->addLayout(centredRow("calibrateButtonRow", {calibrateBtn}));
    pageLayout->addWidget(widget_6);
    stackedWidget->addWidget(calibrationPage);
}

// Builds the instructions page on the same pattern as the calibration page: an empty content area,
// reached through instructionsContentLayout, above a Measure button.
void MeasurementForm::setupInstructionsPage()
{
    using namespace FormBuilding;
    using namespace MeasurementFormParts;
    instructionsPage = make<QWidget>(stackedWidget, "instructionsPage");
    auto* pageLayout = layout<QVBoxLayout>(instructionsPage, "instructionsPageLayout", 0, 0, 0, 0, 0);
    widget_9 = miniframe(instructionsPage, "widget_9");
    widget_9->setMinimumHeight(100);
    auto* frameLayout = layout<QVBoxLayout>(widget_9, "instructionsFrameLayout", 0, 20, 20, 20, 20);
    instructionsContent = contentHolder(widget_9, "instructionsContent", instructionsContentLayout);
    frameLayout->addWidget(instructionsContent);
    frameLayout->addItem(fixedV(20, 10));
    widget_7 = make<QWidget>(widget_9, "widget_7");
    auto* buttonRow = layout<QHBoxLayout>(widget_7, "instructionsButtonRow", 0, 0, 0, 0, 0);
    // The object name is measureBtn, so on_measureButton_clicked is not connected to it by name; a
    // press here needs its own slot and an explicit connect.
    measureBtn = actionButton(widget_7, "measureBtn");
    buttonRow->addItem(expandingH(130, 20));
    buttonRow->addWidget(measureBtn);
    buttonRow->addItem(expandingH(131, 20));
    frameLayout->addWidget(widget_7);
    pageLayout->addWidget(widget_9);
    instructionsContent->raise();
    // Raised last, so the button row lies on top and stays clickable should the content ever
    // overlap it.
    widget_7->raise();
    stackedWidget->addWidget(instructionsPage);
}

// Sets the texts and may run again after a language change, but it then overwrites what was set at
// run time: the title, the geometry value, the page label and the mode labels go back to the
// defaults below and have to be filled in afresh.
void MeasurementForm::retranslateUi(QWidget* form)
{
    using MeasurementFormParts::tr;
    form->setWindowTitle(tr("Form"));
    // A QLabel shows either a text or a picture, so a text other than an empty one would replace
    // the icon.
    label_4->setText(QString());
    _measurementTitleLabel->setText(tr("Default measurement"));
    instrumentButton->setText(tr("Measurement Instrument"));
    MModeWidget->setWhatsThis(QStringLiteral("measurementmode"));
    lblMeasurementMode->setText(tr("Measurement Mode:"));
    // Default wording only. The Gantrel view labels the spot and single scan modes M2 or M0 by the
    // table's illumination.
    spotMode->setText(tr("Spot (M0)"));
    singleScan->setText(tr("Single scan (M0)"));
    dualSpotMode->setText(tr("Dual spot (M0,M1,M2 and OBC)"));
    dualScan->setText(tr("Dual scan (M0,M1,M2 and OBC)"));
    lblLowResolutionTestChart->setText(tr("Low resolution test chart:"));
    lblBarcode->setText(tr("Use barcode to identify test chart:"));
    lowResolutionTestChartCheckBox->setText(QString());
    barcodeCheckBox->setText(QString());
    btnMeasurementConditions->setText(tr("Measurement Data Parameters"));
    lblMeasurementBacking_2->setText(tr("Measurement geometry:"));
    lblMeasGeo->setText(tr("<html><head/><body><p><span style=\" font-family:'Lucida Grande'; font-size:8pt;\">?"
                           "</span></p></body></html>"));
    averagingButton->setText(tr("Averaging"));
    lblMpp->setText(tr("Measurements per patch:"));
    printerButton->setText(tr("Printer Information"));
    btnPrinterPlus->setText(QString());
    btnPrinterMinus->setText(QString());
    lblPrinterType->setText(tr("Type:"));
    paperButton->setText(tr("Paper Information"));
    btnPaperPlus->setText(QString());
    btnPaperMinus->setText(QString());
    lblPaperType->setText(tr("Type:"));
    // The cast gives both list entries the same pointer type, without which the loop's list would
    // not compile. Frame area and chart view get the same hints, so the tip also appears over the
    // margin around the chart.
    for (QWidget* chart : {widget, static_cast<QWidget*>(_colorChartView)}) {
        chart->setToolTip(tr("Double Click to view Patch Data"));
        chart->setStatusTip(tr("Double Click to view Patch Data"));
        chart->setWhatsThis(tr("patchviewer"));
    }
    // A pattern, not a finished text: %1 and %2 stay visible until page number and page count are
    // filled in, for example as "Page 1 of 3".
    _pageLabel->setText(tr("Page %1 of %2"));
    _pageBackButton->setText(QString());
    _pageForwardButton->setText(QString());
    calibrateButton->setText(tr("Calibrate"));
    measureButton->setText(tr("Measure"));
    cancelButton->setText(tr("Cancel"));
    label_2->setText(QString());
    label_3->setText(tr("Please connect a measurement device to your computer."));
    calibrateBtn->setText(tr("Calibrate"));
    measureBtn->setText(tr("Measure"));
}

}
