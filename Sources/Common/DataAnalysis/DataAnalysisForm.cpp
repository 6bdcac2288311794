/*
 * Builds the widget tree of the data analysis page and fills in its start texts. setupUi() creates
 * the page's horizontal layout, adds the scrolling left column and then the right area with the
 * table, the patch view and the buttons, and only then sets texts and connects slots, because
 * those steps need the finished widgets. The left column's result rows are assembled by ResultRow,
 * which creates four labels with their gaps and hands them to a layout. Pointers to the widgets
 * are kept in the form's members, while Qt's parent widgets own the objects. Rows appear in the
 * order in which they are appended to verticalLayout_9, so the order of the calls is the order on
 * screen.
 */
#include "DataAnalysisForm.h"

#include "DetailTreeStyle.h"
#include "ArdleStyleSliderWidget.h"
#include "MeasurementDetailControl.h"
#include "QuvShrinkWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace DataAnalysisFormParts {

// Qt's own upper limit for a widget's width or height. Given as a maximum it lifts the cap in that
// direction: a minimum of (450, 0) with a maximum of (450, Unbounded) fixes the width and leaves
// the height free.
constexpr int Unbounded = 16777215;

// Looks the text up under the context "DataAnalysisForm". Translations are found by context and
// source text together, so changing either one loses them, and the source text is then returned as
// it stands.
QString text(const char* source)
{
    return QCoreApplication::translate("DataAnalysisForm", source);
}

// With an owner the layout is installed on that widget, which must not have a layout yet. Without
// one it belongs to nobody until the caller adds it to another layout. Spacing and margins are
// zeroed because the style's defaults would otherwise shift the pixel positions that the spacers
// define.
template <typename Layout>
Layout* layout(const char* name, QWidget* owner = nullptr)
{
    auto* made = owner ? new Layout(owner) : new Layout();
    made->setObjectName(QLatin1String(name));
    made->setSpacing(0);
    made->setContentsMargins(0, 0, 0, 0);
    return made;
}

// Keeps the layout's own value of every margin given as -1.
void margins(QLayout* target, int left, int top, int right, int bottom)
{
    // setContentsMargins() replaces all four values at once, so the present ones are read first. A
    // row made by layout() starts at zero: -1, -1, 0, 3 therefore ends as 0, 0, 0, 3.
    const QMargins own = target->contentsMargins();
    target->setContentsMargins(left < 0 ? own.left() : left, top < 0 ? own.top() : top,
                               right < 0 ? own.right() : right, bottom < 0 ? own.bottom() : bottom);
}

// The default vertical policy makes h a lower limit, so a spacer in a horizontal row also sets the
// least height of that row: spacer(15, 20, Fixed) keeps it at 20 or more. The layout that receives
// the item owns it.
QSpacerItem* spacer(int w, int h, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical = QSizePolicy::Minimum)
{
    return new QSpacerItem(w, h, horizontal, vertical);
}

// Qt does not pass mouse tracking on to child widgets, so each container states it for itself.
// With tracking on, the widget gets move events while no button is pressed.
QWidget* container(QWidget* parent, const char* name, bool tracking = true)
{
    auto* made = new QWidget(parent);
    made->setObjectName(QLatin1String(name));
    made->setMouseTracking(tracking);
    return made;
}

// Stores a help key, not a readable text, in the widget's "What's This" property. A null key
// leaves the widget untouched, including its mouse tracking, so a label made without a key does
// not track the pointer.
void help(QWidget* target, const char* key)
{
    if (!key)
        return;
    target->setWhatsThis(QLatin1String(key));
    target->setMouseTracking(true);
}

// Both keys are optional. The style key goes into the style sheet as a bare name such as
// "datalabel", and ResultRow users may clear or change it afterwards.
QLabel* label(QWidget* parent, const char* name, const char* styleKey = nullptr, const char* helpKey = nullptr)
{
    auto* made = new QLabel(parent);
    made->setObjectName(QLatin1String(name));
    if (styleKey)
        made->setStyleSheet(QLatin1String(styleKey));
    help(made, helpKey);
    return made;
}

QFrame* line(QWidget* parent, const char* name)
{
    auto* made = new QFrame(parent);
    made->setObjectName(QLatin1String(name));
    made->setMinimumHeight(10);
    made->setFrameShape(QFrame::HLine);
    made->setFrameShadow(QFrame::Sunken);
    made->setStyleSheet(QStringLiteral("imageline"));
    return made;
}

// A caption 180 wide, 24 to 48 high, right-centred with word wrap.
QLabel* caption(QWidget* parent, const char* name, const char* helpKey, int minHeight = 24, int maxHeight = 48)
{
    // The width of 180 equals that of the captions in ResultRow and of the threshold labels, which
    // lines up the right-aligned captions down the whole column.
    QLabel* made = label(parent, name, nullptr, helpKey);
    made->setMinimumSize(180, minHeight);
    made->setMaximumSize(180, maxHeight);
    made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    made->setWordWrap(true);
    return made;
}

// A header row: a 15-px indent before the label.
QHBoxLayout* headerRow(const char* name, QLabel* header)
{
    // The row returned has no owner yet; the caller has to add it to a layout, which also gives
    // the label its place.
    auto* row = layout<QHBoxLayout>(name);
    row->addItem(spacer(15, 20, QSizePolicy::Fixed));
    row->addWidget(header);
    return row;
}

// The four labels of one result row and its eight layout items: caption,
// spacer, value, spacer, tolerance, spacer, mark, spacer.
struct ResultRow
{
    // The labels belong to their parent widget and outlive this struct, so the pointers may be
    // copied out at any time.
    QLabel* caption;
    QLabel* value;
    QLabel* tolerance;
    QLabel* mark;
    // The struct owns these items until place() hands them over and has no destructor to free
    // them. Each ResultRow must therefore be placed exactly once, and setSpacer() may be called
    // only before that. Labels sit at the odd positions, spacers at the even ones.
    QLayoutItem* items[8];

    // With the default sizes the value starts at 180 + 20 = 200, the tolerance at 200 + 105 + 25 =
    // 330 and the mark at 330 + 60 + 20 = 410 pixels. Rows that change a width have to balance it
    // in a neighbouring gap to stay in line with the others. The help key reaches the caption and
    // the value only; tolerance and mark get none here.
    ResultRow(QWidget* parent, const char* captionName, const char* valueName, const char* toleranceName,
              const char* markName, const char* helpKey, bool markCentred)
    {
        caption = label(parent, captionName, nullptr, helpKey);
        caption->setMinimumSize(180, 18);
        caption->setMaximumSize(180, 36);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setWordWrap(true);
        caption->setToolTip(QString());
        value = label(parent, valueName, "datalabel", helpKey);
        value->setFixedSize(105, 18);
        tolerance = label(parent, toleranceName, "datalabel");
        tolerance->setFixedSize(60, 18);
        mark = label(parent, markName);
        mark->setFixedSize(13, 13);
        mark->setFrameShape(QFrame::NoFrame);
        if (markCentred)
            mark->setAlignment(Qt::AlignCenter);
        // A QWidgetItem only refers to its label and does not own it, so deleting the item later
        // leaves the label alive.
        items[0] = new QWidgetItem(caption);
        items[1] = spacer(20, 0, QSizePolicy::Fixed);
        items[2] = new QWidgetItem(value);
        items[3] = spacer(25, 0, QSizePolicy::Fixed);
        items[4] = new QWidgetItem(tolerance);
        items[5] = spacer(20, 0, QSizePolicy::Fixed);
        items[6] = new QWidgetItem(mark);
        // The last gap is the one that may grow. It takes up spare width at the right end, so the
        // labels keep their positions.
        items[7] = spacer(30, 0, QSizePolicy::MinimumExpanding);
    }

    // Replaces the spacer at a position (2, 4, 6 or 8).
    void setSpacer(int position, int w, int h, QSizePolicy::Policy policy)
    {
        // The old spacer has not been given to a layout yet, so it must be freed here. Positions
        // count from 1, so position 2 is items[1]. Passing an odd position would drop a label from
        // the row, and the range is not checked.
        delete items[position - 1];
        items[position - 1] = spacer(w, h, policy);
    }

    // Puts the items into the row; positions first to last (1-based) go into
    // a nested container with its own layout.
    void place(QHBoxLayout* row, QWidget* nested = nullptr, const char* nestedLayout = nullptr, int first = 0,
               int last = 0)
    {
        // With a nested widget, first and last must lie within 1 to 8 and in order. For 4 to 7 the
        // row receives caption, gap, value, the nested widget holding gap, tolerance, gap and
        // mark, and then the last gap. Hiding the nested widget thus removes those four items
        // together. Without one, all eight items go straight into the row and the range is
        // ignored.
        QHBoxLayout* inner = nested ? layout<QHBoxLayout>(nestedLayout, nested) : nullptr;
        for (int position = 1; position <= 8; ++position) {
            QLayoutItem* item = items[position - 1];
            if (inner && position >= first && position <= last) {
                if (QWidget* w = item->widget()) {
                    // The label was created under the row's own widget. It has to become a child
                    // of the nested one, so that it is hidden and shown along with it.
                    w->setParent(nested);
                    inner->addWidget(w);
                    // addWidget() makes a layout item of its own, so the wrapper from the
                    // constructor is spare and is deleted. Spacers, in contrast, are passed on as
                    // they are and must not be deleted.
                    delete item;
                } else {
                    inner->addItem(item);
                }
                // The nested widget enters the row only when its range is complete. None of the
                // range's items go into the row themselves, so it lands exactly where they would
                // have been. If last were never reached, the widget would not be in the row at
                // all.
                if (position == last)
                    row->addWidget(nested);
            } else if (QWidget* w = item->widget()) {
                row->addWidget(w);
                delete item;
            } else {
                row->addItem(item);
            }
        }
    }
};

// Used for the left column's scroll area and for the right area, so both show the same bars. Once
// a style sheet styles part of a scroll bar, Qt no longer draws the rest natively, which is why
// handle, end buttons and page areas each have a rule. The vertical and horizontal rules mirror
// each other and should be changed in pairs.
const char* const scrollBars = R"(QScrollBar:vertical {
    background-image: url(:/scroll-background-vertical.png);
    width: 18px;
    margin: 20px 0 20px 0;
}
QScrollBar::handle:vertical {
    border-image: url(:/scroll-selector-vertical.png) 9 0 9 0;
    border-top: 9px transparent;
    border-bottom: 9px transparent;
    min-height: 20px;
    min-width: 18px;
}
QScrollBar::add-line:vertical {
    background-image: url(:/scroll-button-bottom.png);
    height: 28px;
    subcontrol-position: bottom;
    subcontrol-origin: margin;
}
QScrollBar::sub-line:vertical {
    background-image: url(:/scroll-button-top.png);
    height: 28px;
    subcontrol-position: top;
    subcontrol-origin: margin;
}
QScrollBar:horizontal {
    background-image: url(:/scroll-background-horizontal.png);
    height: 18px;
    margin: 0 20px 0 20px;
}
QScrollBar::handle:horizontal {
    border-image: url(:/scroll-selector-horizontal.png) 0 9 0 9;
    border-left: 9px transparent;
    border-right: 9px transparent;
    min-width: 20px;
    min-height: 18px;
}
QScrollBar::add-line:horizontal {
    background-image: url(:/scroll-button-right.png);
    width: 28px;
    subcontrol-position: right;
    subcontrol-origin: margin;
}
QScrollBar::sub-line:horizontal {
    background-image: url(:/scroll-button-left.png);
    width: 28px;
    subcontrol-position: left;
    subcontrol-origin: margin;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: none;
}
)";

} // namespace DataAnalysisFormParts

// Needs to run once on a page without a layout, before any other member of the form is used. Both
// setup functions add to horizontalLayout, so it is made first, and the left column is added
// before the right area to stand on its left.
void Ui::DataAnalysisForm::setupUi(QWidget* page)
{
    using namespace DataAnalysisFormParts;
    // A name that the caller has already given to the page is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("DataAnalysisForm"));
    page->resize(1075, 903);
    page->setMouseTracking(true);
    page->setWhatsThis(QString());
    page->setStyleSheet(QStringLiteral("setuppage"));
    horizontalLayout = layout<QHBoxLayout>("horizontalLayout", page);
    horizontalLayout->setContentsMargins(9, 10, 5, 0);
    setupLeftColumn(page);
    setupRightArea(page);
    // Writes to labels of both areas through the members, so every one of them has to exist by
    // now.
    retranslateUi(page);
    // Page 1 is the graphics view and page 0 the table, after the order in which setupRightArea()
    // adds them. Without this call the stack would show the table, since the first page added
    // becomes current.
    _dataViewStackedWidget->setCurrentIndex(1);
    // Connects slots of the page named on_<object name>_<signal> to the child widgets of that
    // name. It searches the children that exist at this moment, so it stays last, and renaming an
    // object silently cuts off a slot that relies on the name.
    QMetaObject::connectSlotsByName(page);
}

// Fills the column from top to bottom: title, data sets, reference and measurement, criteria,
// formula and thresholds, results, calibration warning. Most groups have a container widget of
// their own, so that a whole group can be hidden and its space closes up. It creates
// _containerWidget2 and verticalLayout_9, which setupResultBlocks() depends on.
void Ui::DataAnalysisForm::setupLeftColumn(QWidget* page)
{
    using namespace DataAnalysisFormParts;
    // The column scrolls on its own where the page is lower than its rows
    // (the printer checks show them all); the window itself does not.
    _leftColumnScroller = new QScrollArea(page);
    _leftColumnScroller->setObjectName(QStringLiteral("_leftColumnScroller"));
    _leftColumnScroller->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area stretch the container to the height of the viewport, which gives the
    // expanding spacer at the column's end its room. When the rows need more height than that, the
    // vertical bar appears.
    _leftColumnScroller->setWidgetResizable(true);
    // The container's width is fixed and room for the vertical bar is added to the scroll area
    // below, so sideways scrolling is never needed.
    _leftColumnScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _leftColumnScroller->viewport()->setAutoFillBackground(false);
    // Its bar looks as the right area's.
    _leftColumnScroller->setStyleSheet(QLatin1String(scrollBars));
    _leftColumnScroller->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    _containerWidget2 = container(_leftColumnScroller, "_containerWidget2");
    _containerWidget2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    _containerWidget2->setMinimumSize(450, 0);
    _containerWidget2->setMaximumSize(450, Unbounded);
    // setWidget() makes the scroll area the owner and switches the container's background filling
    // on. The call that switches it off therefore has to come after this one.
    _leftColumnScroller->setWidget(_containerWidget2);
    // On the page's ground, as before it scrolled (the scroll area fills it).
    _containerWidget2->setAutoFillBackground(false);
    // Room for the scroll bar beside the column's fixed width.
    _leftColumnScroller->setFixedWidth(450 + _leftColumnScroller->verticalScrollBar()->sizeHint().width());
    horizontalLayout->addWidget(_leftColumnScroller);
    // All later groups of the column, including those of setupResultBlocks(), are appended to this
    // layout.
    verticalLayout_9 = layout<QVBoxLayout>("verticalLayout_9", _containerWidget2);
    QWidget* left = _containerWidget2;

    auto* titleRow = layout<QHBoxLayout>("_titleHdrLayout");
    lblDataAnalysisIcon = label(left, "lblDataAnalysisIcon");
    lblDataAnalysisIcon->setFixedSize(20, 20);
    QSizePolicy iconPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    iconPolicy.setVerticalStretch(25);
    lblDataAnalysisIcon->setSizePolicy(iconPolicy);
    lblDataAnalysisIcon->setPixmap(QPixmap(QStringLiteral(":/IconQAReport.png")));
    lblDataAnalysisIcon->setScaledContents(true);
    _pageTitleLbl = label(left, "_pageTitleLbl", "headline");
    _pageTitleLbl->setFixedHeight(26);
    titleRow->addWidget(lblDataAnalysisIcon);
    titleRow->addWidget(_pageTitleLbl);
    verticalLayout_9->addLayout(titleRow);
    line_a = line(left, "line_a");
    verticalLayout_9->addWidget(line_a);
    label_6 = label(left, "label_6", "noneexpandablebutton", "dataset");
    label_6->setFixedHeight(24);
    verticalLayout_9->addLayout(headerRow("_dataSetHdrLayout", label_6));

    // Holds both data set rows, so hiding this one widget takes them away together.
    _dataCompareSelectorWidget = container(left, "_dataCompareSelectorWidget");
    auto* compareRow = layout<QHBoxLayout>("horizontalLayout_16", _dataCompareSelectorWidget);
    _dataSetLayout = new QGridLayout();
    _dataSetLayout->setObjectName(QStringLiteral("_dataSetLayout"));
    _dataSetLayout->setHorizontalSpacing(7);
    _dataSetLayout->setVerticalSpacing(0);
    margins(_dataSetLayout, -1, -1, 7, 7);
    label_2 = caption(_dataCompareSelectorWidget, "label_2", "dataset");
    label_2->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    label_3 = caption(_dataCompareSelectorWidget, "label_3", "dataset");
    label_3->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    _datasetALabel = label(_dataCompareSelectorWidget, "_datasetALabel");
    _datasetBLabel = label(_dataCompareSelectorWidget, "_datasetBLabel");
    _dataSetLayout->addWidget(label_2, 0, 0);
    _dataSetLayout->addWidget(_datasetALabel, 0, 1);
    _dataSetLayout->addWidget(label_3, 1, 0);
    _dataSetLayout->addWidget(_datasetBLabel, 1, 1);
    compareRow->addLayout(_dataSetLayout);
    verticalLayout_9->addWidget(_dataCompareSelectorWidget);

    _refMeasurementWidget = container(left, "_refMeasurementWidget");
    auto* referenceRow = layout<QHBoxLayout>("horizontalLayout_11", _refMeasurementWidget);
    referenceRow->setContentsMargins(0, 0, 0, 5);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The caption's 180 plus this gap of 20 starts the file names at 200, the same position as the
    // values of the result rows further down.
    gridLayout->setHorizontalSpacing(20);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    refLbl = caption(_refMeasurementWidget, "refLbl", "referencedataanalysis");
    _referenceFileLbl = label(_refMeasurementWidget, "_referenceFileLbl", "datalabel", "referencedataanalysis");
    measLbl = caption(_refMeasurementWidget, "measLbl", "measurementdataanalysis");
    _measurementCompleteLbl = label(_refMeasurementWidget, "_measurementCompleteLbl", "datalabel", "measurementdataanalysis");
    // A side that cannot be compared is named in a sentence wider than the column.
    _measurementCompleteLbl->setWordWrap(true);
    gridLayout->addWidget(refLbl, 0, 0);
    gridLayout->addWidget(_referenceFileLbl, 0, 1);
    gridLayout->addWidget(measLbl, 1, 0);
    gridLayout->addWidget(_measurementCompleteLbl, 1, 1);
    referenceRow->addLayout(gridLayout);
    verticalLayout_9->addWidget(_refMeasurementWidget);

    // Gets neither a layout nor children here. It only reserves the place between the measurement
    // rows and the formula selector.
    _criteriaWidgetContainer = container(left, "_criteriaWidgetContainer");
    verticalLayout_9->addWidget(_criteriaWidgetContainer);

    // Groups the separator, the formula choice and the thresholds, so that they can be shown or
    // hidden as one. The threshold rows have a further widget of their own inside it and can go
    // while the formula stays.
    deltaESelectorWidget = container(left, "deltaESelectorWidget", false);
    deltaESelectorWidget->setMinimumHeight(40);
    auto* selectorColumn = layout<QVBoxLayout>("verticalLayout_13", deltaESelectorWidget);
    line_b = line(deltaESelectorWidget, "line_b");
    selectorColumn->addWidget(line_b);
    auto* typeRow = layout<QHBoxLayout>("deltaEHeaderSelectorHBox");
    margins(typeRow, -1, -1, 0, 3);
    typeRow->addItem(spacer(15, 20, QSizePolicy::Fixed));
    label_12 = label(deltaESelectorWidget, "label_12", "noneexpandablebutton", "deltaEtype");
    label_12->setMinimumSize(162, 24);
    label_12->setMaximumSize(162, 48);
    label_12->setWordWrap(true);
    typeRow->addWidget(label_12);
    typeRow->addItem(spacer(30, 20, QSizePolicy::Fixed));
    _cbxQADeltaE = new QComboBox(deltaESelectorWidget);
    _cbxQADeltaE->setObjectName(QStringLiteral("_cbxQADeltaE"));
    _cbxQADeltaE->setMaximumSize(Unbounded, Unbounded);
    typeRow->addWidget(_cbxQADeltaE);
    // The two spacers before the combo box are fixed, while this one expands and takes up what the
    // combo box leaves over.
    typeRow->addItem(spacer(83, 20, QSizePolicy::Expanding));
    selectorColumn->addLayout(typeRow);

    _deltaESettingsWidget = new QuvShrinkWidget(deltaESelectorWidget);
    _deltaESettingsWidget->setObjectName(QStringLiteral("_deltaESettingsWidget"));
    _deltaESettingsWidget->setMinimumSize(0, 0);
    _deltaESettingsWidget->setMouseTracking(true);
    _deltaESettingsWidget->setWhatsThis(QString());
    auto* thresholds = layout<QVBoxLayout>("verticalLayout_11", _deltaESettingsWidget);
    QFont small;
    small.setPointSize(8);
    // Builds one caption and slider pair, stores both pointers in the members passed by reference,
    // and appends the row to the thresholds. The row is returned so that a caller can still adjust
    // it; it already belongs to the layout by then.
    auto thresholdRow = [&](const char* rowName, const char* labelName, QLabel*& rowLabel, const char* sliderName,
                            ArdleStyleSliderWidget*& slider, const char* helpKey) {
        auto* row = layout<QHBoxLayout>(rowName);
        rowLabel = label(_deltaESettingsWidget, labelName, nullptr, helpKey);
        rowLabel->setMinimumSize(180, 24);
        rowLabel->setMaximumSize(180, 48);
        rowLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        rowLabel->setFont(small);
        rowLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLabel->setWordWrap(false);
        row->addWidget(rowLabel);
        row->addItem(spacer(7, 0, QSizePolicy::Fixed));
        slider = new ArdleStyleSliderWidget(_deltaESettingsWidget);
        slider->setObjectName(QLatin1String(sliderName));
        slider->setFixedWidth(232);
        slider->setFocusPolicy(Qt::StrongFocus);
        help(slider, helpKey);
        row->addWidget(slider);
        // An expanding spacer may also shrink below its hint. Caption, gap and slider take 180 + 7
        // + 232 = 419 of the column's 450 pixels, which leaves this one 31 instead of 40.
        row->addItem(spacer(40, 0, QSizePolicy::Expanding));
        thresholds->addLayout(row);
        return row;
    };
    thresholdRow("avgDeltaEHBox", "_aveargeDeltaEThresholdLabel", _aveargeDeltaEThresholdLabel,
                 "_aveargeDeltaEThresholdSlider", _aveargeDeltaEThresholdSlider, "averagedeltaethreshold");
    QHBoxLayout* maxRow = thresholdRow("maxDeltaEHBox", "_maxDeltaEThresholdLabel", _maxDeltaEThresholdLabel,
                                       "_maxDeltaEThresholdSlider", _maxDeltaEThresholdSlider, "maximumdeltaethreshold");
    // Only the second row gets space below it, which sets the pair off from what follows.
    maxRow->setContentsMargins(0, 0, 0, 3);
    selectorColumn->addWidget(_deltaESettingsWidget);
    verticalLayout_9->addWidget(deltaESelectorWidget);

    line_d = line(left, "line_d");
    verticalLayout_9->addWidget(line_d);
    auto* averageHeader = layout<QHBoxLayout>("_avgDeltaEHdrLayout");
    averageHeader->addItem(spacer(15, 20, QSizePolicy::Fixed));
    label_7 = label(left, "label_7", "noneexpandablebutton", "averagedeltaeresult");
    label_7->setMinimumSize(162, 24);
    label_7->setMaximumSize(162, 48);
    label_7->setWordWrap(true);
    averageHeader->addWidget(label_7);
    averageHeader->addItem(spacer(20, 20, QSizePolicy::Fixed));
    measuredPatchesHdrLbl = label(left, "measuredPatchesHdrLbl", nullptr, "measuredpatchheader");
    measuredPatchesHdrLbl->setMinimumHeight(24);
    measuredPatchesHdrLbl->setMaximumHeight(48);
    measuredPatchesHdrLbl->setWordWrap(true);
    averageHeader->addWidget(measuredPatchesHdrLbl);
    // The tolerance heading has a widget of its own, so it can disappear along with the tolerance
    // column while the heading of the measured values stays. The expanding spacer inside pushes
    // the label to the right.
    _toleranceHdrWidget = container(left, "_toleranceHdrWidget");
    auto* toleranceRow = layout<QHBoxLayout>("horizontalLayout_3", _toleranceHdrWidget);
    toleranceRow->addItem(spacer(10, 18, QSizePolicy::Expanding));
    _toleranceLabel = label(_toleranceHdrWidget, "_toleranceLabel", nullptr, "tolerancethreshold");
    _toleranceLabel->setMinimumHeight(24);
    _toleranceLabel->setMaximumHeight(48);
    _toleranceLabel->setWordWrap(true);
    toleranceRow->addWidget(_toleranceLabel);
    averageHeader->addWidget(_toleranceHdrWidget);
    averageHeader->addItem(spacer(83, 20, QSizePolicy::Fixed));
    verticalLayout_9->addLayout(averageHeader);

    // Appends the result groups to the column at this point, between the average heading and the
    // separator line above the warning.
    setupResultBlocks();

    line_c = line(left, "line_c");
    verticalLayout_9->addWidget(line_c);
    auto* warningRow = layout<QHBoxLayout>("horizontalLayout_23");
    warningRow->addItem(spacer(15, 0, QSizePolicy::Fixed));
    // Icon and text share this widget and are hidden together. The indents to its left and right
    // belong to the surrounding row.
    calibrationWarningWidget = container(left, "calibrationWarningWidget", false);
    calibrationWarningWidget->setMinimumSize(30, 60);
    auto* warning = layout<QHBoxLayout>("horizontalLayout_24", calibrationWarningWidget);
    _KOVAwarningImageLabel = label(calibrationWarningWidget, "_KOVAwarningImageLabel");
    _KOVAwarningImageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    _KOVAwarningImageLabel->setAlignment(Qt::AlignCenter);
    _KOVAwarningImageLabel->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    warning->addWidget(_KOVAwarningImageLabel);
    warning->addItem(spacer(7, 0, QSizePolicy::Fixed));
    _KOVAwarningLabel = label(calibrationWarningWidget, "_KOVAwarningLabel");
    _KOVAwarningLabel->setMinimumWidth(382);
    _KOVAwarningLabel->setWordWrap(true);
    warning->addWidget(_KOVAwarningLabel);
    warningRow->addWidget(calibrationWarningWidget);
    warningRow->addItem(spacer(20, 0, QSizePolicy::Fixed));
    verticalLayout_9->addLayout(warningRow);
    // Takes up the height left over at the bottom. Without it the spare height would be spread
    // among the groups and pull the rows apart. It may shrink to nothing when the page is low.
    verticalLayout_9->addItem(spacer(288, 133, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Each row follows the same steps: create the ResultRow, adjust its labels and gaps, copy the
// label pointers to the members with take(), then call place(). The adjustments to gaps must come
// before place(). A new row also needs an entry in the table of retranslateUi(), or it starts
// without texts.
void Ui::DataAnalysisForm::setupResultBlocks()
{
    using namespace DataAnalysisFormParts;
    QWidget* left = _containerWidget2;
    // Copies pointers only; the labels stay where they are. The members must be set before
    // retranslateUi() runs, as it writes through them.
    auto take = [](ResultRow& row, QLabel*& caption, QLabel*& value, QLabel*& tolerance, QLabel*& mark) {
        caption = row.caption;
        value = row.value;
        tolerance = row.tolerance;
        mark = row.mark;
    };

    // 10. The overall average.
    _deltaETotalLineWidget = container(left, "_deltaETotalLineWidget");
    _deltaETotalLineWidget->setMinimumSize(0, 0);
    {
        auto* row = layout<QHBoxLayout>("horizontalLayout_5", _deltaETotalLineWidget);
        ResultRow r(_deltaETotalLineWidget, "_meanDELabelLine1", "_deltaEValLbl", "_deltaETolLbl", "_deltaETotalTestLbl",
                    "averagedeltaeresult", false);
        // Shows the value literally, even if the text looks like markup. Other labels leave it to
        // Qt to detect rich text.
        r.value->setTextFormat(Qt::PlainText);
        r.tolerance->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        take(r, _meanDELabelLine1, _deltaEValLbl, _deltaETolLbl, _deltaETotalTestLbl);
        _avgDeltaETotalTolWidget = container(_deltaETotalLineWidget, "_avgDeltaETotalTolWidget");
        // The range 4 to 7 puts the tolerance and the mark with the gaps before them into one
        // widget, so this row can be reduced to caption and value by hiding it.
        r.place(row, _avgDeltaETotalTolWidget, "horizontalLayout_4", 4, 7);
    }
    verticalLayout_9->addWidget(_deltaETotalLineWidget);

    // 11. Paper, primaries and outer gamut.
    _deltaEExtraStatWidget = container(left, "_deltaEExtraStatWidget");
    auto* extra = layout<QVBoxLayout>("verticalLayout_3", _deltaEExtraStatWidget);
    {
        _avgDeltaEPaperFrame = container(_deltaEExtraStatWidget, "_avgDeltaEPaperFrame", false);
        auto* row = layout<QHBoxLayout>("_avgDeltaEPaperLayout", _avgDeltaEPaperFrame);
        ResultRow r(_avgDeltaEPaperFrame, "_meanDELabelLine2", "_avgDeltaEPaperValLbl", "_avgDeltaEPaperTolLbl",
                    "_deltaEPaperTotalTestLbl", "averagedeltaeresult", false);
        take(r, _meanDELabelLine2, _avgDeltaEPaperValLbl, _avgDeltaEPaperTolLbl, _deltaEPaperTotalTestLbl);
        _avgDeltaEPaperTolWidget = container(_avgDeltaEPaperFrame, "_avgDeltaEPaperTolWidget");
        // Only the gap and the tolerance, positions 4 and 5, are nested here. The mark stays in
        // the outer row and remains visible when the tolerance is hidden, though it then moves
        // left.
        r.place(row, _avgDeltaEPaperTolWidget, "horizontalLayout_6", 4, 5);
        extra->addWidget(_avgDeltaEPaperFrame);
    }
    {
        _avgDeltaEPrimariesFrame = container(_deltaEExtraStatWidget, "_avgDeltaEPrimariesFrame", false);
        auto* frameRow = layout<QHBoxLayout>("_avgDeltaEPrimariesLayout", _avgDeltaEPrimariesFrame);
        _avgDeltaEPrimariesWidget = container(_avgDeltaEPrimariesFrame, "_avgDeltaEPrimariesWidget");
        auto* row = layout<QHBoxLayout>("horizontalLayout_7", _avgDeltaEPrimariesWidget);
        ResultRow r(_avgDeltaEPrimariesWidget, "_meanDELabelLine3", "_avgDeltaEPrimariesValLbl",
                    "_avgDeltaEPrimariesTolLbl", "_avgDeltaEPrimariesTestLbl", "averagedeltaeresult", false);
        // Same width as the default gap, but 20 high. The labels are 18 high, so this gap raises
        // the row's least height to 20.
        r.setSpacer(2, 20, 20, QSizePolicy::Fixed);
        take(r, _meanDELabelLine3, _avgDeltaEPrimariesValLbl, _avgDeltaEPrimariesTolLbl, _avgDeltaEPrimariesTestLbl);
        r.place(row);
        frameRow->addWidget(_avgDeltaEPrimariesWidget);
        extra->addWidget(_avgDeltaEPrimariesFrame);
    }
    {
        _avgDeltaEOuterGamutFrame = container(_deltaEExtraStatWidget, "_avgDeltaEOuterGamutFrame", false);
        auto* frameRow = layout<QHBoxLayout>("_avgDeltaEOuterGamutLayout", _avgDeltaEOuterGamutFrame);
        _avgDeltaEOuterGamutWidget = container(_avgDeltaEOuterGamutFrame, "_avgDeltaEOuterGamutWidget");
        auto* row = layout<QHBoxLayout>("horizontalLayout_15", _avgDeltaEOuterGamutWidget);
        ResultRow r(_avgDeltaEOuterGamutWidget, "_meanDELabelLine4", "_avgDeltaEOuterGamutValLbl",
                    "_avgDeltaEOuterGamutTolLbl", "_avgDeltaEOuterGamutTestLbl", "averagedeltaeresult", false);
        take(r, _meanDELabelLine4, _avgDeltaEOuterGamutValLbl, _avgDeltaEOuterGamutTolLbl, _avgDeltaEOuterGamutTestLbl);
        r.place(row);
        frameRow->addWidget(_avgDeltaEOuterGamutWidget);
        extra->addWidget(_avgDeltaEOuterGamutFrame);
    }
    verticalLayout_9->addWidget(_deltaEExtraStatWidget);

    // 12. The lowest 90 % and the highest 10 %.
    _avgDeltaE9010Widget = container(left, "_avgDeltaE9010Widget");
    _avgDeltaE9010Widget->setMinimumSize(0, 0);
    auto* split = layout<QVBoxLayout>("verticalLayout_2", _avgDeltaE9010Widget);
    {
        // This row and the next are bare layouts whose labels belong directly to
        // _avgDeltaE9010Widget. Hiding that widget removes both; for a single one the labels would
        // have to be hidden one by one.
        auto* row = layout<QHBoxLayout>("_avgDeltaE90Layout");
        ResultRow r(_avgDeltaE9010Widget, "_deltaEBest90Label", "_avgDeltaEBest90ValLbl", "_avgDeltaEBest90TolLbl",
                    "_avgDeltaEBest90TestLbl", "averagedeltaeresult", true);
        take(r, _deltaEBest90Label, _avgDeltaEBest90ValLbl, _avgDeltaEBest90TolLbl, _avgDeltaEBest90TestLbl);
        r.place(row);
        split->addLayout(row);
    }
    {
        auto* row = layout<QHBoxLayout>("_avgDeltaE10Layout");
        ResultRow r(_avgDeltaE9010Widget, "_deltaEWorst10Label", "_avgDeltaEWorst10ValLbl", "_avgDeltaEWorst10TolLbl",
                    "_avgDeltaEWorst10TestLbl", "averagedeltaeresult", false);
        r.tolerance->setStyleSheet(QString());
        // Together with the maximum on the next line this undoes the fixed height set by ResultRow
        // and keeps the width of 60. The mark is treated in the same way with its width of 13.
        r.tolerance->setMinimumSize(60, 0);
        r.tolerance->setMaximumSize(60, Unbounded);
        r.mark->setMinimumSize(13, 0);
        r.mark->setMaximumSize(13, Unbounded);
        r.setSpacer(6, 20, 20, QSizePolicy::Fixed);
        take(r, _deltaEWorst10Label, _avgDeltaEWorst10ValLbl, _avgDeltaEWorst10TolLbl, _avgDeltaEWorst10TestLbl);
        r.place(row);
        split->addLayout(row);
    }
    verticalLayout_9->addWidget(_avgDeltaE9010Widget);

    // 13. The control strip of the average block.
    _avgDeltaEControlStripWidget = container(left, "_avgDeltaEControlStripWidget", false);
    {
        auto* row = layout<QHBoxLayout>("_avgDeltaEControlStripLayout", _avgDeltaEControlStripWidget);
        ResultRow r(_avgDeltaEControlStripWidget, "_avgDeltaEControlStripLabel", "_avgDeltaEControlStripValLbl",
                    "_avgDeltaEControlStripTolLbl", "_avgDeltaEControlStripLbl", nullptr, true);
        // This row keeps its caption on one line and lets the heights of its labels float. The
        // gaps of height 20 then set the least height of the row, and the widths stay close to the
        // default ones, apart from a tolerance that may grow from 60 to 70.
        r.caption->setWordWrap(false);
        r.caption->setMaximumSize(180, Unbounded);
        r.value->setMinimumSize(105, 0);
        r.value->setMaximumSize(105, Unbounded);
        r.tolerance->setMinimumSize(60, 0);
        r.tolerance->setMaximumSize(70, Unbounded);
        r.mark->setMinimumSize(13, 0);
        r.mark->setMaximumSize(13, Unbounded);
        r.setSpacer(2, 20, 20, QSizePolicy::Fixed);
        r.setSpacer(4, 25, 20, QSizePolicy::Fixed);
        r.setSpacer(6, 20, 20, QSizePolicy::Fixed);
        // Unlike the default last gap this one is fixed and does not take up spare width.
        r.setSpacer(8, 30, 20, QSizePolicy::Fixed);
        take(r, _avgDeltaEControlStripLabel, _avgDeltaEControlStripValLbl, _avgDeltaEControlStripTolLbl,
             _avgDeltaEControlStripLbl);
        r.place(row);
    }
    verticalLayout_9->addWidget(_avgDeltaEControlStripWidget);

    // 14. Standard deviations.
    _stdDevGroupWidget = container(left, "_stdDevGroupWidget");
    auto* deviations = layout<QVBoxLayout>("verticalLayout_5", _stdDevGroupWidget);
    // The heading sits inside the group, so hiding _stdDevGroupWidget removes heading and rows
    // together.
    _stdDevHdrWidget = container(_stdDevGroupWidget, "_stdDevHdrWidget");
    label_15 = label(_stdDevHdrWidget, "label_15", "noneexpandablebutton", "standarddeviationresults");
    label_15->setFixedHeight(24);
    auto* deviationHeader = layout<QHBoxLayout>("_stdDevHdrLayout", _stdDevHdrWidget);
    deviationHeader->addItem(spacer(15, 20, QSizePolicy::Fixed));
    deviationHeader->addWidget(label_15);
    deviations->addWidget(_stdDevHdrWidget);
    {
        auto* row = layout<QHBoxLayout>("stdDevLayoutAll");
        // The tolerance and mark labels of the three deviation rows carry names of the outer gamut
        // row with the endings _4 to _6. They are separate labels and have nothing to do with the
        // outer gamut result; retranslateUi() sets them to "-".
        ResultRow r(_stdDevGroupWidget, "_sdevLabelLine1", "_sigmaTotalValLabel", "_avgDeltaEOuterGamutTolLbl_4",
                    "_avgDeltaEOuterGamutTestLbl_4", "standarddeviationresults", true);
        take(r, _sdevLabelLine1, _sigmaTotalValLabel, _avgDeltaEOuterGamutTolLbl_4, _avgDeltaEOuterGamutTestLbl_4);
        r.place(row);
        deviations->addLayout(row);
    }
    // Keeps the 90 % and 10 % rows in a widget of their own, so they can be hidden while the
    // "All:" row above stays.
    _stdDev9010Widget = container(_stdDevGroupWidget, "_stdDev9010Widget", false);
    auto* deviationSplit = layout<QVBoxLayout>("verticalLayout_12", _stdDev9010Widget);
    {
        auto* row = layout<QHBoxLayout>("stdDevLayout90");
        ResultRow r(_stdDev9010Widget, "_sigmaBest90Label", "_sigmaBest90ValLabel", "_avgDeltaEOuterGamutTolLbl_5",
                    "_avgDeltaEOuterGamutTestLbl_5", "standarddeviationresults", true);
        take(r, _sigmaBest90Label, _sigmaBest90ValLabel, _avgDeltaEOuterGamutTolLbl_5, _avgDeltaEOuterGamutTestLbl_5);
        r.place(row);
        deviationSplit->addLayout(row);
    }
    {
        auto* row = layout<QHBoxLayout>("stdDevLayout10");
        ResultRow r(_stdDev9010Widget, "_sigmaWorst10Label", "_sigmaWorst10ValLabel", "_avgDeltaEOuterGamutTolLbl_6",
                    "_avgDeltaEOuterGamutTestLbl_6", "standarddeviationresults", true);
        take(r, _sigmaWorst10Label, _sigmaWorst10ValLabel, _avgDeltaEOuterGamutTolLbl_6, _avgDeltaEOuterGamutTestLbl_6);
        r.place(row);
        deviationSplit->addLayout(row);
    }
    deviations->addWidget(_stdDev9010Widget);
    verticalLayout_9->addWidget(_stdDevGroupWidget);

    // 15. and 16. Maxima.
    label_19 = label(left, "label_19", "noneexpandablebutton", "maximumresults");
    label_19->setFixedHeight(24);
    QHBoxLayout* maximumHeader = headerRow("_maxDeltaEHdrLayout", label_19);
    maximumHeader->setContentsMargins(0, 7, 0, 0);
    verticalLayout_9->addLayout(maximumHeader);
    _maxDeltaEGrpWidget = container(left, "_maxDeltaEGrpWidget");
    _maxDeltaEGrpWidget->setMinimumSize(0, 0);
    auto* maxima = layout<QVBoxLayout>("verticalLayout_4", _maxDeltaEGrpWidget);
    {
        _deMaxWidgetLine1 = container(_maxDeltaEGrpWidget, "_deMaxWidgetLine1", false);
        auto* row = layout<QHBoxLayout>("_avgDeltaEMaxLayout", _deMaxWidgetLine1);
        ResultRow r(_deMaxWidgetLine1, "_maxDELabelLine1", "_avgDeltaEMaxValLbl", "_avgDeltaEMaxTolLbl",
                    "_avgDeltaEMaxTestLbl", "maximumresults", false);
        take(r, _maxDELabelLine1, _avgDeltaEMaxValLbl, _avgDeltaEMaxTolLbl, _avgDeltaEMaxTestLbl);
        r.place(row);
        maxima->addWidget(_deMaxWidgetLine1);
    }
    {
        _deMaxWidgetLine2 = container(_maxDeltaEGrpWidget, "_deMaxWidgetLine2", false);
        _deMaxWidgetLine2->setMinimumSize(0, 0);
        auto* row = layout<QHBoxLayout>("horizontalLayout_17", _deMaxWidgetLine2);
        ResultRow r(_deMaxWidgetLine2, "_maxBest90Label", "_maxBest90ValLbl", "_maxBest90TolLbl", "_maxBestTestLbl",
                    "maximumresults", true);
        // Spacer 8 lies outside the nested range 5 to 7, so it goes into the outer row.
        r.setSpacer(8, 30, 10, QSizePolicy::MinimumExpanding);
        take(r, _maxBest90Label, _maxBest90ValLbl, _maxBest90TolLbl, _maxBestTestLbl);
        _maxDeltaELow90Widget = container(_deMaxWidgetLine2, "_maxDeltaELow90Widget", false);
        // Exactly the width of what is nested: tolerance 60, gap 20 and mark 13 make 93. If one of
        // them changes, this number has to follow.
        _maxDeltaELow90Widget->setFixedWidth(93);
        r.place(row, _maxDeltaELow90Widget, "horizontalLayout_18", 5, 7);
        maxima->addWidget(_deMaxWidgetLine2);
    }
    {
        _deMaxWidgetLine3 = container(_maxDeltaEGrpWidget, "_deMaxWidgetLine3", false);
        // The gaps of this row are only 13 high and its labels 18, so the minimum on the widget is
        // what keeps the row at 20.
        _deMaxWidgetLine3->setMinimumHeight(20);
        auto* row = layout<QHBoxLayout>("horizontalLayout_27", _deMaxWidgetLine3);
        ResultRow r(_deMaxWidgetLine3, "_deMaxLabelLine3", "_deMaxLine3ValLbl", "_deMaxLine3TolLbl",
                    "_deMaxLine3TestLbl", "averagedeltahresult", false);
        // ResultRow gives its help key to the caption and the value only, so the tolerance is
        // supplied here. The mark just gets mouse tracking at this point; its key is set in
        // retranslateUi().
        help(r.tolerance, "averagedeltahresult");
        r.mark->setMouseTracking(true);
        r.setSpacer(2, 20, 13, QSizePolicy::Fixed);
        r.setSpacer(4, 25, 13, QSizePolicy::Fixed);
        r.setSpacer(6, 20, 13, QSizePolicy::Fixed);
        r.setSpacer(8, 30, 13, QSizePolicy::MinimumExpanding);
        take(r, _deMaxLabelLine3, _deMaxLine3ValLbl, _deMaxLine3TolLbl, _deMaxLine3TestLbl);
        r.place(row);
        maxima->addWidget(_deMaxWidgetLine3);
    }
    {
        _deMaxWidgetLine4 = container(_maxDeltaEGrpWidget, "_deMaxWidgetLine4", false);
        _deMaxWidgetLine4->setMinimumHeight(20);
        auto* row = layout<QHBoxLayout>("horizontalLayout_25", _deMaxWidgetLine4);
        ResultRow r(_deMaxWidgetLine4, "_deMaxLabelLine4", "_deMaxLine4ValLbl", "_deMaxLine4TolLbl",
                    "_deMaxLine4TestLbl", nullptr, true);
        // Narrows the default caption, which may grow to a height of 36, to a single line of 18.
        // Word wrap is switched off to match.
        r.caption->setFixedSize(180, 18);
        r.caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        r.caption->setWordWrap(false);
        r.tolerance->setMinimumSize(60, 0);
        r.tolerance->setMaximumSize(60, 18);
        r.setSpacer(2, 20, 13, QSizePolicy::Fixed);
        r.setSpacer(4, 25, 13, QSizePolicy::Fixed);
        r.setSpacer(6, 20, 13, QSizePolicy::Fixed);
        r.setSpacer(8, 30, 10, QSizePolicy::Fixed);
        take(r, _deMaxLabelLine4, _deMaxLine4ValLbl, _deMaxLine4TolLbl, _deMaxLine4TestLbl);
        r.place(row);
        maxima->addWidget(_deMaxWidgetLine4);
    }
    verticalLayout_9->addWidget(_maxDeltaEGrpWidget);

    // 17. Hue differences.
    _deltaHExtraStatWidget = container(left, "_deltaHExtraStatWidget");
    auto* hues = layout<QVBoxLayout>("verticalLayout_6", _deltaHExtraStatWidget);
    // The group brings its own distance to its neighbours, 7 above and 20 below, which vanishes
    // with it when it is hidden.
    hues->setContentsMargins(0, 7, 0, 20);
    labelForAvgDH = label(_deltaHExtraStatWidget, "labelForAvgDH", "noneexpandablebutton");
    QHBoxLayout* greyHeader = headerRow("_averageDeltaHHdrLayout", labelForAvgDH);
    margins(greyHeader, -1, 0, 0, -1);
    hues->addLayout(greyHeader);
    {
        auto* row = layout<QHBoxLayout>("stdDevLayout90_2");
        margins(row, -1, -1, 0, 5);
        ResultRow r(_deltaHExtraStatWidget, "_dhAverageLabel", "_averageDeltaHValLbl", "_averageDeltaHTolLbl",
                    "_averageDeltaHTestLbl", "standarddeviationresults", true);
        // The tolerance is 10 wider than usual and the gap after it 10 narrower: 70 + 10 equals
        // the default 60 + 20, so the mark still starts at 410 like the others.
        r.tolerance->setFixedSize(70, 18);
        r.setSpacer(6, 10, 0, QSizePolicy::Fixed);
        take(r, _dhAverageLabel, _averageDeltaHValLbl, _averageDeltaHTolLbl, _averageDeltaHTestLbl);
        r.place(row);
        hues->addLayout(row);
    }
    // A widget in spite of its name; the layout is verticalLayout_14 inside it. It holds the
    // heading and the row of the hue maximum, so both can be hidden while the average hue row
    // stays.
    _maxDeltaHLayout = container(_deltaHExtraStatWidget, "_maxDeltaHLayout", false);
    auto* hueMaxima = layout<QVBoxLayout>("verticalLayout_14", _maxDeltaHLayout);
    _deltaHResultsLbl = label(_maxDeltaHLayout, "_deltaHResultsLbl", "noneexpandablebutton", "averagedeltahresult");
    _deltaHResultsLbl->setFixedHeight(24);
    hueMaxima->addLayout(headerRow("_avgDeltaHHdrLayout", _deltaHResultsLbl));
    {
        auto* row = layout<QHBoxLayout>("_avgDeltaHLayout");
        row->setContentsMargins(0, 0, 0, 5);
        ResultRow r(_maxDeltaHLayout, "_dhLabelLine1", "_avgDeltaHValLbl", "_avgDeltaHTolLbl", "_avgDeltaHTestLbl",
                    "averagedeltahresult", false);
        help(r.tolerance, "averagedeltahresult");
        r.mark->setMouseTracking(true);
        take(r, _dhLabelLine1, _avgDeltaHValLbl, _avgDeltaHTolLbl, _avgDeltaHTestLbl);
        _avgDeltaHTotalWidget = container(_maxDeltaHLayout, "_avgDeltaHTotalWidget");
        // The tolerance label is created under _maxDeltaHLayout and moved into
        // _avgDeltaHTotalWidget by place(). Positions 4 and 5 are nested, so the mark is not part
        // of that widget.
        r.place(row, _avgDeltaHTotalWidget, "horizontalLayout_10", 4, 5);
        hueMaxima->addLayout(row);
    }
    hues->addWidget(_maxDeltaHLayout);
    verticalLayout_9->addWidget(_deltaHExtraStatWidget);
}

// Builds the frame on the right from top to bottom: the stacked table and graphics view, the two
// patch texts and the button row. The left column has a fixed width, so a wider page benefits this
// area.
void Ui::DataAnalysisForm::setupRightArea(QWidget* page)
{
    using namespace DataAnalysisFormParts;
    _containerWidget1 = container(page, "_containerWidget1");
    // Set on the outer container because a style sheet also applies to all descendants. The scroll
    // bars of the table and of the graphics view are thus styled from here.
    _containerWidget1->setStyleSheet(detailTreeStyleSheet(8) + QLatin1String(scrollBars));
    horizontalLayout->addWidget(_containerWidget1);
    auto* column = layout<QVBoxLayout>("verticalLayout", _containerWidget1);
    column->setContentsMargins(30, 30, 30, 60);
    auto* frameRow = layout<QHBoxLayout>("horizontalLayout_21");
    widget = container(_containerWidget1, "widget", false);
    widget->setMinimumHeight(50);
    widget->setStyleSheet(QStringLiteral("miniframe"));
    frameRow->addWidget(widget);
    column->addLayout(frameRow);
    auto* inner = layout<QVBoxLayout>("verticalLayout_10", widget);
    inner->setContentsMargins(20, 20, 20, 20);

    auto* viewRow = layout<QHBoxLayout>("horizontalLayout_2");
    _dataViewStackedWidget = new QStackedWidget(widget);
    _dataViewStackedWidget->setObjectName(QStringLiteral("_dataViewStackedWidget"));
    _dataViewStackedWidget->setMaximumSize(Unbounded, Unbounded);
    _dataViewStackedWidgetPage1 = container(_dataViewStackedWidget, "_dataViewStackedWidgetPage1", false);
    auto* tablePage = layout<QVBoxLayout>("verticalLayout_7", _dataViewStackedWidgetPage1);
    _measurementDetailControl = new MeasurementDetailControl(_dataViewStackedWidgetPage1);
    _measurementDetailControl->setStyleSheet(QString());
    tablePage->addWidget(_measurementDetailControl);
    // The order of the two addWidget() calls defines the page numbers, table 0 and graphics view
    // 1, and setupUi() selects its start page by number.
    _dataViewStackedWidget->addWidget(_dataViewStackedWidgetPage1);
    _dataViewStackedWidgetPage2 = container(_dataViewStackedWidget, "_dataViewStackedWidgetPage2", false);
    auto* gridPage = layout<QVBoxLayout>("verticalLayout_8", _dataViewStackedWidgetPage2);
    _graphicsView = new QGraphicsView(_dataViewStackedWidgetPage2);
    _graphicsView->setObjectName(QStringLiteral("_graphicsView"));
    _graphicsView->setMaximumSize(Unbounded, Unbounded);
    _graphicsView->setFrameShape(QFrame::NoFrame);
    _graphicsView->setLineWidth(0);
    gridPage->addWidget(_graphicsView);
    _dataViewStackedWidget->addWidget(_dataViewStackedWidgetPage2);
    viewRow->addWidget(_dataViewStackedWidget);
    inner->addLayout(viewRow);

    auto* patchRow = layout<QHBoxLayout>("horizontalLayout_9");
    margins(patchRow, -1, 0, -1, 10);
    // Runs over the addresses of the two members so that the new label can be stored through the
    // pointer. The object name is picked by comparing that address, and a third label would need a
    // name of its own there.
    for (QLabel** target : {&_currentPatchDataLeft, &_currentPatchDataRight}) {
        *target = label(widget, target == &_currentPatchDataLeft ? "_currentPatchDataLeft" : "_currentPatchDataRight",
                        "gray_text");
        // The texts change with the patch under the pointer: they take no
        // part in the widths of the row, and the page fixes their height.
        (*target)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        (*target)->setMinimumHeight(48);
        (*target)->setFrameShape(QFrame::NoFrame);
        (*target)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Their tables, and the note of a reference outside the display's
        // gamut, wrap within the width the row gives them.
        (*target)->setWordWrap(true);
    }
    // The labels ignore their text widths, so the stretch factors alone divide the row 3 to 2: of
    // 500 pixels the left one gets 300 and the right one 200.
    patchRow->addWidget(_currentPatchDataLeft, 3);
    patchRow->addWidget(_currentPatchDataRight, 2);
    inner->addLayout(patchRow);

    widget_2 = container(widget, "widget_2", false);
    widget_2->setMinimumSize(0, 0);
    auto* buttonsOuter = layout<QHBoxLayout>("horizontalLayout_14", widget_2);
    auto* buttons = layout<QHBoxLayout>("horizontalLayout_13");
    // Creates the buttons as children of widget_2, reached through this, so widget_2 must be
    // assigned before the first call.
    auto button = [this](const char* name) {
        auto* made = new QPushButton(widget_2);
        made->setObjectName(QLatin1String(name));
        made->setMinimumWidth(90);
        made->setFlat(true);
        made->setStyleSheet(QStringLiteral("mac_btn_single"));
        return made;
    };
    _AnalyzeButton = button("_AnalyzeButton");
    btnSaveReport = button("btnSaveReport");
    btnAddToTrending = button("btnAddToTrending");
    btnAddToTrending->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    btnIDEAlliance = button("btnIDEAlliance");
    // This spacer and its twin at the end expand equally and keep the buttons centred, also when
    // some of them are hidden.
    buttons->addItem(spacer(20, 20, QSizePolicy::Expanding));
    buttons->addWidget(_AnalyzeButton);
    buttons->addItem(spacer(7, 20, QSizePolicy::Fixed));
    buttons->addWidget(btnSaveReport);
    buttons->addItem(spacer(7, 20, QSizePolicy::Fixed));
    buttons->addWidget(btnAddToTrending);
    buttons->addWidget(btnIDEAlliance);
    buttons->addItem(spacer(20, 20, QSizePolicy::Expanding));
    buttonsOuter->addLayout(buttons);
    inner->addWidget(widget_2);
    inner->addItem(spacer(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

// Sets every text to its start state, not just the translated captions. A second call, for
// instance after a change of language, also clears the data set and file names and puts the
// results back to "N/A", so whoever calls it has to fill in the current values again.
void Ui::DataAnalysisForm::retranslateUi(QWidget* page)
{
    using DataAnalysisFormParts::text;
    page->setWindowTitle(text("Form"));
    lblDataAnalysisIcon->setText(QString());
    _pageTitleLbl->setText(text("Data compare tool"));
    label_6->setText(text("Data Set"));
    label_2->setText(text("Data set A:"));
    label_3->setText(text("Data set B:"));
    // These labels have no fixed text. They are emptied here and show nothing until a value is
    // set.
    for (QLabel* empty : {_datasetALabel, _datasetBLabel, _referenceFileLbl, _measurementCompleteLbl,
                          _currentPatchDataLeft, _currentPatchDataRight, _KOVAwarningImageLabel})
        empty->setText(QString());
    refLbl->setText(text("Reference:"));
    measLbl->setText(text("Measurement:"));
    label_12->setText(text("∆E Type"));
    _aveargeDeltaEThresholdLabel->setText(text("Average  ∆E Threshold:"));
    _maxDeltaEThresholdLabel->setText(text("Maximum ∆E Threshold:"));
    label_7->setText(text("Average ∆E results"));
    measuredPatchesHdrLbl->setText(text("Measured (Colors)"));
    _toleranceLabel->setText(text("Tolerance"));
    label_15->setText(text("Standard deviation results"));
    label_19->setText(text("Maximum ∆E results"));
    labelForAvgDH->setText(text("Average ∆H results"));
    _deltaHResultsLbl->setText(text("Maximum ∆H results"));

    // One entry per result row: the labels to fill and their source texts. Values need no text of
    // their own, as all of them start with "N/A".
    struct RowTexts
    {
        QLabel* caption;
        const char* captionText;
        QLabel* value;
        QLabel* tolerance;
        const char* toleranceText;
        QLabel* mark;
        const char* markText;
        // True where the caption's tool tip is to be reset along with the text.
        bool toolTip;
    };
    // Sixteen entries, matching the sixteen ResultRow objects of setupResultBlocks(). Four
    // captions read "All:" and share one translation, because context and source text are the
    // same; telling them apart in another language would take different source texts.
    const RowTexts rows[] = {
        {_meanDELabelLine1, "All:", _deltaEValLbl, _deltaETolLbl, "N/A", _deltaETotalTestLbl, "", true},
        {_meanDELabelLine2, "Paper:", _avgDeltaEPaperValLbl, _avgDeltaEPaperTolLbl, "N/A", _deltaEPaperTotalTestLbl, "", true},
        {_meanDELabelLine3, "Primaries:", _avgDeltaEPrimariesValLbl, _avgDeltaEPrimariesTolLbl, "N/A",
         _avgDeltaEPrimariesTestLbl, "", true},
        {_meanDELabelLine4, "Outer Gamut:", _avgDeltaEOuterGamutValLbl, _avgDeltaEOuterGamutTolLbl, "N/A",
         _avgDeltaEOuterGamutTestLbl, "", true},
        {_deltaEBest90Label, "Of the lowest 90%:", _avgDeltaEBest90ValLbl, _avgDeltaEBest90TolLbl, "-",
         _avgDeltaEBest90TestLbl, "-", true},
        {_deltaEWorst10Label, "Of the highest 10%:", _avgDeltaEWorst10ValLbl, _avgDeltaEWorst10TolLbl, "-",
         _avgDeltaEWorst10TestLbl, "-", true},
        {_avgDeltaEControlStripLabel, "Control Strip", _avgDeltaEControlStripValLbl, _avgDeltaEControlStripTolLbl, "N/A",
         _avgDeltaEControlStripLbl, "-", false},
        {_sdevLabelLine1, "All:", _sigmaTotalValLabel, _avgDeltaEOuterGamutTolLbl_4, "-", _avgDeltaEOuterGamutTestLbl_4,
         "-", true},
        {_sigmaBest90Label, "Of the lowest 90%:", _sigmaBest90ValLabel, _avgDeltaEOuterGamutTolLbl_5, "-",
         _avgDeltaEOuterGamutTestLbl_5, "-", true},
        {_sigmaWorst10Label, "Of the highest 10%:", _sigmaWorst10ValLabel, _avgDeltaEOuterGamutTolLbl_6, "-",
         _avgDeltaEOuterGamutTestLbl_6, "-", true},
        {_maxDELabelLine1, "All:", _avgDeltaEMaxValLbl, _avgDeltaEMaxTolLbl, "N/A", _avgDeltaEMaxTestLbl, "", true},
        {_maxBest90Label, "Of the lowest 90%:", _maxBest90ValLbl, _maxBest90TolLbl, "-", _maxBestTestLbl, "-", true},
        {_deMaxLabelLine3, "<de max line 3>", _deMaxLine3ValLbl, _deMaxLine3TolLbl, "N/A", _deMaxLine3TestLbl, "", false},
        {_deMaxLabelLine4, "Control Strip", _deMaxLine4ValLbl, _deMaxLine4TolLbl, "N/A", _deMaxLine4TestLbl, "-", false},
        {_dhAverageLabel, "Gray Balance", _averageDeltaHValLbl, _averageDeltaHTolLbl, "N/A", _averageDeltaHTestLbl, "-", true},
        {_dhLabelLine1, "All:", _avgDeltaHValLbl, _avgDeltaHTolLbl, "N/A", _avgDeltaHTestLbl, "", false},
    };
    for (const RowTexts& row : rows) {
        row.caption->setText(text(row.captionText));
        if (row.toolTip)
            row.caption->setToolTip(QString());
        row.value->setText(text("N/A"));
        row.tolerance->setText(text(row.toleranceText));
        // Looks at the first character, so markText may be empty but not null. An empty mark is
        // set directly, without a translation lookup.
        row.mark->setText(*row.markText ? text(row.markText) : QString());
    }
    // These are help keys and not texts for the reader, so they do not pass through text(). The
    // two marks had their mouse tracking switched on when their rows were built.
    _deMaxLine3TestLbl->setWhatsThis(QStringLiteral("averagedeltahresult"));
    _avgDeltaHTestLbl->setWhatsThis(QStringLiteral("averagedeltahresult"));
    _KOVAwarningLabel->setText(text("<calibration warning>"));
    _AnalyzeButton->setText(text("Analyze"));
    btnSaveReport->setText(text("Save report..."));
    btnAddToTrending->setText(text("Add to Trending"));
    btnIDEAlliance->setText(text("ICMXL..."));
}
