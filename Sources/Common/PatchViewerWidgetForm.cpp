/*
 * Builds the widget tree of the patch viewer form in code and hands it to the host widget. setupUi
 * creates a scroll area with one vertical column, then runs the section builders, which append to
 * that column from top to bottom. The builders rely on scrollAreaWidgetContents and
 * verticalLayout_17 being set beforehand. Helpers in PatchViewerFormDetail receive references to
 * the form's pointer members and fill them in, so blocks for M0, M1 and M2 can share one routine.
 * Texts are set afterwards by retranslateUi, and the host's slots are connected last, by object
 * name.
 */
#include "PatchViewerWidgetForm.h"

#include "ChromaticityWidget.h"
#include "FormBuilding.h"
#include "SpectralCurvePlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QScrollArea>
#include <QVBoxLayout>

namespace PatchViewerFormDetail {

using namespace FormBuilding;

// Shared by the combo boxes made in headerCombo and by the density standard box, so that they look
// alike although their sizes differ.
const char* const HeaderComboStyle = "background-color: rgb( 80, 80, 80); color:white;border-radius: 3px;";

// A style sheet with the colour of the condition, the one its reflectance
// curve is drawn in.
QString conditionStyle(const char* property, int condition)
{
    // The property name fills the first marker and the colour channels follow. With "color" and a
    // curve colour of 10, 20, 30 the result is "color: rgb( 10, 20, 30 );". Alpha is dropped, so a
    // translucent curve colour would come out opaque here.
    const QColor colour = SpectralCurvePlot::conditionColor(condition);
    return QStringLiteral("%1: rgb( %2, %3, %4 );")
        .arg(QLatin1String(property))
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// The button that heads a section. Callers pass a width of 180 when the button carries the caption
// itself, and 16 when a combo box next to it serves as the heading and the button text stays
// empty.
QPushButton* sectionButton(QWidget* parent, const char* name, int width)
{
    // The name has to equal the one used in the host's on_<name>_clicked slot, because the
    // connection is made by object name at the end of setupUi.
    QPushButton* button = expanderButton(parent, name);
    setFixed(button, width, 24);
    setHelp(button, "separations");
    return button;
}

// A combo box that doubles as a section heading. Minimum and maximum width are both 156, so long
// entries cannot widen the header row; the height follows the size hint.
QComboBox* headerCombo(QWidget* parent, const char* name)
{
    auto* combo = make<QComboBox>(parent, name);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    combo->setMinimumSize(156, 0);
    combo->setMaximumSize(156, unbounded);
    combo->setStyleSheet(QString::fromLatin1(HeaderComboStyle));
    return combo;
}

// The caption row of a condition block: bar, caption, bar in the condition's colour.
QHBoxLayout* captionRow(QWidget* block, QVBoxLayout* blockLayout, const char* rowName, int condition, QLabel*& bar1,
                        const char* bar1Name, QLabel*& caption, const char* captionName, QLabel*& bar2,
                        const char* bar2Name)
{
    // The row starts without a parent; the addLayout call further down makes it part of the
    // block's layout, which then owns it.
    auto* row = layout<QHBoxLayout>(nullptr, rowName, 0);
    // Iterates over the addresses of the two bar pointers, so one body creates both bars and
    // stores them in the caller's members. Comparing the address with that of bar1 selects the
    // object name, which requires bar1 and bar2 to be two different members.
    for (QLabel** bar : {&bar1, &bar2}) {
        *bar = make<QLabel>(block, bar == &bar1 ? bar1Name : bar2Name);
        (*bar)->setMinimumSize(0, 4);
        (*bar)->setMaximumSize(unbounded, 4);
        (*bar)->setStyleSheet(conditionStyle("background-color", condition));
    }
    // The caption is created after both bars, but the order on screen comes from the addWidget
    // calls below, which place it between them.
    caption = make<QLabel>(block, captionName);
    caption->setMaximumHeight(20);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(conditionStyle("color", condition));
    row->addWidget(bar1);
    row->addWidget(caption);
    row->addWidget(bar2);
    blockLayout->addLayout(row);
    return row;
}

// Makes the fixed-size, 100 pixel wide frame of one condition and returns its layout through
// blockLayout. Callers need that layout for the caption row, so this has to run before captionRow.
QWidget* conditionBlock(QWidget* parent, const char* name, int height, QVBoxLayout*& blockLayout,
                        const char* layoutName, int spacing)
{
    auto* block = make<QWidget>(parent, name);
    setFixed(block, 100, height);
    blockLayout = layout<QVBoxLayout>(block, layoutName, spacing, 0, 0, 0, 0);
    return block;
}

// One row of a value grid: the name label and the right-aligned value label.
void valueRow(QGridLayout* grid, QWidget* parent, int row, int column, QLabel*& name, const char* nameName,
              QLabel*& value, const char* valueName)
{
    // Both labels are stored through references, so the form's members point to them as soon as
    // this returns. The value goes one column to the right of the name; with column 4 the pair
    // occupies columns 4 and 5.
    name = make<QLabel>(parent, nameName);
    value = make<QLabel>(parent, valueName);
    value->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    grid->addWidget(name, row, column, 1, 1);
    grid->addWidget(value, row, column + 1, 1, 1);
}

// The widgets of one condition's block: the block and its layout, the
// caption row with its two bars, and the grid of name and value labels.
struct ValueBlock
{
    // The reference members bind directly to the form's pointers, so whatever buildValueBlock
    // assigns here appears in the form. The struct is filled by position, and swapping two label
    // entries in an initializer still compiles but moves the caption to a bar.
    QWidget*& block;
    const char* name;
    QVBoxLayout*& blockLayout;
    const char* layoutName;
    QHBoxLayout*& caption;
    // Object name of the caption row's layout; the name of the label with the caption text is
    // captionLabelName.
    const char* captionName;
    QLabel*& bar1;
    const char* bar1Name;
    QLabel*& captionLabel;
    const char* captionLabelName;
    QLabel*& bar2;
    const char* bar2Name;
    QGridLayout*& grid;
    const char* gridName;
    // Name and value labels alternate: entry 2 * row is the name, entry 2 * row + 1 the value.
    // Eight entries hold four rows. Blocks with three rows leave the last two null, so rowCount
    // must not exceed the rows actually given, as the pointers are dereferenced without a test.
    QLabel** rows[8];
    const char* rowNames[8];
};

// Builds the block of the condition (0 M0, 1 M1, 2 M2) with its rows of name
// and value labels; the M2 values stand in the grid's fifth column.
void buildValueBlock(QWidget* panel, ValueBlock& b, int condition, int height, int spacing, int rowCount)
{
    // The block comes first because the caption row and the value labels need it as parent, and
    // because this call sets b.blockLayout, which the next one uses.
    b.block = conditionBlock(panel, b.name, height, b.blockLayout, b.layoutName, spacing);
    b.caption = captionRow(b.block, b.blockLayout, b.captionName, condition, b.bar1, b.bar1Name, b.captionLabel,
                           b.captionLabelName, b.bar2, b.bar2Name);
    b.grid = FormBuilding::layout<QGridLayout>(nullptr, b.gridName);
    const int column = condition == 2 ? 4 : 0;
    // For row 2 of a Lab block this takes entries 4 and 5, the b name and its value, and puts them
    // in the third grid row.
    for (int row = 0; row < rowCount; ++row)
        valueRow(b.grid, b.block, row, column, *b.rows[2 * row], b.rowNames[2 * row], *b.rows[2 * row + 1],
                 b.rowNames[2 * row + 1]);
    // Adding the grid after the caption row places it underneath. The labels already have the
    // block as parent; this call gives the block's layout ownership of the grid.
    b.blockLayout->addLayout(b.grid);
}

// Looks a text up under the form's translation context. The context string is part of the lookup
// key: if it differs from the one in the translation files, Qt returns the source text unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("PatchViewerWidgetForm", text);
}

// Replaces the entries instead of appending, so it can run again after a language change. Clearing
// drops the selection, and filling the empty box selects the first entry, so a choice made earlier
// is lost.
void fillCombo(QComboBox* combo, std::initializer_list<const char*> items)
{
    combo->clear();
    QStringList texts;
    for (const char* item : items)
        texts << tr(item);
    combo->insertItems(0, texts);
}

}

// Has to run before any other use of the form's widgets, since the pointer members receive their
// objects here. The host becomes the parent of the tree and so owns it.
void Ui_PatchViewerWidgetForm::setupUi(QWidget* host)
{
    using namespace FormBuilding;
    // A name already given by the caller is kept, so style sheets or lookups that use it go on
    // working.
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("PatchViewerWidgetForm"));
    host->resize(387, 1046);
    verticalLayout = layout<QVBoxLayout>(host, "verticalLayout", 0, 0, 0, 0, 0);
    scrollArea = make<QScrollArea>(host, "scrollArea");
    scrollArea->setStyleSheet(QStringLiteral("setuppage"));
    // Lets the contents follow the width of the viewport; without it they would keep their own
    // size and the expanding spacers in the rows would have no spare width to share.
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = make<QWidget>(scrollArea->viewport(), "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setStyleSheet(QStringLiteral("setuppage"));
    verticalLayout_2 = layout<QVBoxLayout>(scrollAreaWidgetContents, "verticalLayout_2", 0, 0, 10, 0, 0);
    verticalLayout_17 = layout<QVBoxLayout>(nullptr, "verticalLayout_17", 3, -1, 0, -1, -1);
    // The order of these calls is the order of the sections on screen, because each builder
    // appends to the end of verticalLayout_17. They also need scrollAreaWidgetContents as parent,
    // so none may move above its creation.
    buildTarget();
    buildIdentity();
    buildSampleVisualization();
    buildReflectance();
    buildLab();
    buildXyz();
    buildDensity();
    // Comes after the last section and takes up spare height, which keeps the headers together at
    // the top when panels are hidden.
    bottomSpacer = expandingV(20, 40);
    verticalLayout_17->addItem(bottomSpacer);
    verticalLayout_2->addLayout(verticalLayout_17);
    // Called after the contents have their layout. Qt asks for this order, as a layout added to
    // the widget later would leave it invisible in the scroll area.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);

    // Touches widgets from every section, so it can run only when all builders are done. It also
    // fills the density box, which has to hold entries before an index can be selected below.
    retranslateUi(host);
    _cbDensityStandards->setCurrentIndex(0);
    // Finds children of the host by object name and connects a signal to the slot
    // on_<name>_<signal>. The child "_cbLabLch" thus reaches on__cbLabLch_activated, with two
    // underscores because the name starts with one. Renaming an object breaks its connection
    // without a compile error. Running last keeps signals sent during construction away from the
    // host's slots.
    QMetaObject::connectSlotsByName(host);
}

// The panel has three columns: the swatch, then device values 1 to 4, then values 5 to 8. Header
// and panel are siblings in the main column, so the panel can be hidden while its button stays.
void Ui_PatchViewerWidgetForm::buildTarget()
{
    using namespace FormBuilding;
    using namespace PatchViewerFormDetail;
    QWidget* contents = scrollAreaWidgetContents;
    horizontalLayout_50 = layout<QHBoxLayout>(nullptr, "horizontalLayout_50", 0);
    _targetButton = sectionButton(contents, "_targetButton", 180);
    horizontalLayout_50->addWidget(_targetButton);
    // Takes the remaining width so that the button stays at the left edge; the other section
    // headers with a button do the same.
    targetHeaderSpacer = expandingH(135, 0);
    horizontalLayout_50->addItem(targetHeaderSpacer);
    verticalLayout_17->addLayout(horizontalLayout_50);

    _targetWidget = make<QWidget>(contents, "_targetWidget");
    verticalLayout_34 = layout<QVBoxLayout>(_targetWidget, "verticalLayout_34", -1, 20, -1, 20, -1);
    horizontalLayout_13 = layout<QHBoxLayout>(nullptr, "horizontalLayout_13", 0);
    // Despite its name this holds the target swatch, not Lab values.
    _widgetLabM0_2 = make<QWidget>(_targetWidget, "_widgetLabM0_2");
    setFixed(_widgetLabM0_2, 100, 100);
    verticalLayout_15 = layout<QVBoxLayout>(_widgetLabM0_2, "verticalLayout_15", 10, 0, 0, 0, 0);
    _targetColorLabel = make<QLabel>(_widgetLabM0_2, "_targetColorLabel");
    setFixed(_targetColorLabel, 100, 100);
    // Only a starting colour, seen until the label is given another style sheet.
    _targetColorLabel->setStyleSheet(QStringLiteral("background-color: rgb( 250, 250, 245 )"));
    verticalLayout_15->addWidget(_targetColorLabel);
    horizontalLayout_13->addWidget(_widgetLabM0_2);
    // This spacer and the one after the next column have no minimum width. They share the spare
    // width between the three fixed columns and can vanish when the form is narrow.
    targetSpacer1 = expandingH(0, 20);
    horizontalLayout_13->addItem(targetSpacer1);

    _widgetTarget1 = make<QWidget>(_targetWidget, "_widgetTarget1");
    setFixed(_widgetTarget1, 100, 100);
    verticalLayout_16 = layout<QVBoxLayout>(_widgetTarget1, "verticalLayout_16", 10, 0, 0, 0, 0);
    gridLayout_7 = layout<QGridLayout>(nullptr, "gridLayout_7");
    valueRow(gridLayout_7, _widgetTarget1, 0, 0, _label1Color, "_label1Color", _label1Color_val, "_label1Color_val");
    valueRow(gridLayout_7, _widgetTarget1, 1, 0, _label2Color, "_label2Color", _label2Color_val, "_label2Color_val");
    valueRow(gridLayout_7, _widgetTarget1, 2, 0, _label3Color, "_label3Color", _label3Color_val, "_label3Color_val");
    valueRow(gridLayout_7, _widgetTarget1, 3, 0, _label4Color, "_label4Color", _label4Color_val, "_label4Color_val");
    verticalLayout_16->addLayout(gridLayout_7);
    horizontalLayout_13->addWidget(_widgetTarget1);
    targetSpacer2 = expandingH(0, 20);
    horizontalLayout_13->addItem(targetSpacer2);

    _widgetTarget2 = make<QWidget>(_targetWidget, "_widgetTarget2");
    setFixed(_widgetTarget2, 100, 100);
    verticalLayout_18 = layout<QVBoxLayout>(_widgetTarget2, "verticalLayout_18", 10, 0, 0, 0, 0);
    gridLayout_8 = layout<QGridLayout>(nullptr, "gridLayout_8");
    // The second group of four uses grid columns 4 and 5, the same placement as the M2 blocks. The
    // grid is a separate one, so this does not shift it against the first group.
    valueRow(gridLayout_8, _widgetTarget2, 0, 4, _label5Color, "_label5Color", _label5Color_val, "_label5Color_val");
    valueRow(gridLayout_8, _widgetTarget2, 1, 4, _label6Color, "_label6Color", _label6Color_val, "_label6Color_val");
    valueRow(gridLayout_8, _widgetTarget2, 2, 4, _label7Color, "_label7Color", _label7Color_val, "_label7Color_val");
    valueRow(gridLayout_8, _widgetTarget2, 3, 4, _label8Color, "_label8Color", _label8Color_val, "_label8Color_val");
    verticalLayout_18->addLayout(gridLayout_8);
    horizontalLayout_13->addWidget(_widgetTarget2);
    verticalLayout_34->addLayout(horizontalLayout_13);
    verticalLayout_17->addWidget(_targetWidget);
    // The line belongs to the contents and not to the panel, so hiding _targetWidget leaves it
    // visible unless it is hidden too. The same holds for the divider after each later section.
    _lineTarget = divider(contents, "_lineTarget", "imageline");
    verticalLayout_17->addWidget(_lineTarget);
}

// Adds the two bars for identity and chart position. They have no header button and therefore no
// control for collapsing them.
void Ui_PatchViewerWidgetForm::buildIdentity()
{
    using namespace FormBuilding;
    QWidget* contents = scrollAreaWidgetContents;
    verticalLayout_4 = layout<QVBoxLayout>(nullptr, "verticalLayout_4", 10, 20, 5, 20, 5);
    // Works on the addresses of the two members, as in captionRow, and tells them apart by address
    // to choose the object name.
    for (QLabel** label : {&_sampleLabel, &_locationLabel}) {
        *label = make<QLabel>(contents, label == &_sampleLabel ? "_sampleLabel" : "_locationLabel");
        (*label)->setMinimumSize(0, 24);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setStyleSheet(QStringLiteral("background-color:grey;color:white;border-radius: 4px;"));
        verticalLayout_4->addWidget(*label);
    }
    verticalLayout_17->addLayout(verticalLayout_4);
    _lineInfo = divider(contents, "_lineInfo", "imageline");
    verticalLayout_17->addWidget(_lineInfo);
}

// One swatch per condition, side by side. The blocks are put together by hand from conditionBlock
// and captionRow, because buildValueBlock would add a grid of values where the swatch belongs.
void Ui_PatchViewerWidgetForm::buildSampleVisualization()
{
    using namespace FormBuilding;
    using namespace PatchViewerFormDetail;
    QWidget* contents = scrollAreaWidgetContents;
    horizontalLayout_41 = layout<QHBoxLayout>(nullptr, "horizontalLayout_41", 0);
    _sampleVisualizationButton = sectionButton(contents, "_sampleVisualizationButton", 180);
    _sampleVisualizationButton->setFont(pointFont(-1, false));
    horizontalLayout_41->addWidget(_sampleVisualizationButton);
    sampleHeaderSpacer = expandingH(135, 0);
    horizontalLayout_41->addItem(sampleHeaderSpacer);
    verticalLayout_17->addLayout(horizontalLayout_41);

    _sampleVisualizationWidget = make<QWidget>(contents, "_sampleVisualizationWidget");
    _sampleVisualizationWidget->setMaximumHeight(250);
    verticalLayout_19 = layout<QVBoxLayout>(_sampleVisualizationWidget, "verticalLayout_19", -1, 20, -1, 20, -1);
    horizontalLayout_7 = layout<QHBoxLayout>(nullptr, "horizontalLayout_7", 0);
    QWidget* panel = _sampleVisualizationWidget;

    // Sets verticalLayout_12 as a side effect. The next statement passes that pointer on, so the
    // two must stay in this order.
    _widgetVisualSampleM0 = conditionBlock(panel, "_widgetVisualSampleM0", 100, verticalLayout_12, "verticalLayout_12", 5);
    horizontalLayout_10 = captionRow(_widgetVisualSampleM0, verticalLayout_12, "horizontalLayout_10", 0, label_15,
                                     "label_15", label_16, "label_16", label_21, "label_21");
    _visualLabelM0 = make<QLabel>(_widgetVisualSampleM0, "_visualLabelM0");
    // The block is 100 high; a caption of at most 20 and a spacing of 5 leave 75, enough for the
    // minimum of 70. A taller caption or wider spacing has to be balanced here.
    _visualLabelM0->setMinimumSize(100, 70);
    _visualLabelM0->setMaximumSize(100, 100);
    _visualLabelM0->setStyleSheet(QStringLiteral("background-color: rgb( 250, 250, 245 )"));
    verticalLayout_12->addWidget(_visualLabelM0);
    horizontalLayout_7->addWidget(_widgetVisualSampleM0);
    sampleSpacer1 = expandingH(20, 28);
    horizontalLayout_7->addItem(sampleSpacer1);

    _widgetVisualSampleM1 = conditionBlock(panel, "_widgetVisualSampleM1", 100, verticalLayout_13, "verticalLayout_13", 5);
    horizontalLayout_11 = captionRow(_widgetVisualSampleM1, verticalLayout_13, "horizontalLayout_11", 1, label_22,
                                     "label_22", label_23, "label_23", label_24, "label_24");
    _visualLabelM1 = make<QLabel>(_widgetVisualSampleM1, "_visualLabelM1");
    _visualLabelM1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _visualLabelM1->setMinimumSize(100, 70);
    _visualLabelM1->setMaximumSize(100, 1000);
    _visualLabelM1->setStyleSheet(QStringLiteral("background-color: rgb( 240, 250, 255 )"));
    verticalLayout_13->addWidget(_visualLabelM1);
    horizontalLayout_7->addWidget(_widgetVisualSampleM1);
    sampleSpacer2 = expandingH(20, 17);
    horizontalLayout_7->addItem(sampleSpacer2);

    _widgetVisualSampleM2 = conditionBlock(panel, "_widgetVisualSampleM2", 100, verticalLayout_14, "verticalLayout_14", 5);
    horizontalLayout_12 = captionRow(_widgetVisualSampleM2, verticalLayout_14, "horizontalLayout_12", 2, label_25,
                                     "label_25", label_26, "label_26", label_27, "label_27");
    _visualLabelM2 = make<QLabel>(_widgetVisualSampleM2, "_visualLabelM2");
    _visualLabelM2->setMinimumSize(100, 70);
    _visualLabelM2->setMaximumSize(100, 100);
    _visualLabelM2->setStyleSheet(QStringLiteral("background-color: rgb( 255, 240, 255 )"));
    verticalLayout_14->addWidget(_visualLabelM2);
    horizontalLayout_7->addWidget(_widgetVisualSampleM2);
    verticalLayout_19->addLayout(horizontalLayout_7);
    verticalLayout_17->addWidget(_sampleVisualizationWidget);
    _lineSampleVisualization = divider(contents, "_lineSampleVisualization", "imageline");
    verticalLayout_17->addWidget(_lineSampleVisualization);
}

// The curve plot is the only widget in this panel. All conditions are drawn into it, in the
// colours that also mark the caption rows.
void Ui_PatchViewerWidgetForm::buildReflectance()
{
    using namespace FormBuilding;
    using namespace PatchViewerFormDetail;
    QWidget* contents = scrollAreaWidgetContents;
    horizontalLayout_49 = layout<QHBoxLayout>(nullptr, "horizontalLayout_49", 0);
    _reflectanceButton = sectionButton(contents, "_reflectanceButton", 180);
    horizontalLayout_49->addWidget(_reflectanceButton);
    reflectanceHeaderSpacer = expandingH(135, 0);
    horizontalLayout_49->addItem(reflectanceHeaderSpacer);
    verticalLayout_17->addLayout(horizontalLayout_49);

    _spectralWidget = make<QWidget>(contents, "_spectralWidget");
    verticalLayout_3 = layout<QVBoxLayout>(_spectralWidget, "verticalLayout_3", -1, 20, 0, 20, 0);
    _spectralCurvePlot = make<SpectralCurvePlot>(_spectralWidget, "_spectralCurvePlot");
    // The plot grows with the panel but never below 200 by 200, so the scroll area scrolls instead
    // of squeezing the curves.
    _spectralCurvePlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _spectralCurvePlot->setMinimumSize(200, 200);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    _spectralCurvePlot->setFont(font);
    // Sets colours only. A font given in a style sheet would take precedence over the setFont call
    // above.
    _spectralCurvePlot->setStyleSheet(QStringLiteral("color: white; background-color: rgb( 20,20,20);"));
    _spectralCurvePlot->setFrameShape(QFrame::NoFrame);
    _spectralCurvePlot->setFrameShadow(QFrame::Plain);
    verticalLayout_3->addWidget(_spectralCurvePlot);
    verticalLayout_17->addWidget(_spectralWidget);
    _lineReflectance = divider(contents, "_lineReflectance", "imageline");
    verticalLayout_17->addWidget(_lineReflectance);
}

// Three value blocks side by side, followed by the illuminant and observer choices. Those two rows
// are children of the Lab panel, so hiding the panel hides them as well, although they also govern
// values outside it.
void Ui_PatchViewerWidgetForm::buildLab()
{
    using namespace FormBuilding;
    using namespace PatchViewerFormDetail;
    QWidget* contents = scrollAreaWidgetContents;
    horizontalLayout_43 = layout<QHBoxLayout>(nullptr, "horizontalLayout_43", 0);
    // Just 16 wide, because the Lab or LCh box beside it acts as the heading and retranslateUi
    // leaves the button text empty.
    _cieLabButton = sectionButton(contents, "_cieLabButton", 16);
    horizontalLayout_43->addWidget(_cieLabButton);
    _cbLabLch = headerCombo(contents, "_cbLabLch");
    horizontalLayout_43->addWidget(_cbLabLch);
    labHeaderSpacer = expandingH(135, 0);
    horizontalLayout_43->addItem(labHeaderSpacer);
    verticalLayout_17->addLayout(horizontalLayout_43);

    _cieLabWidget = make<QWidget>(contents, "_cieLabWidget");
    QWidget* panel = _cieLabWidget;
    verticalLayout_33 = layout<QVBoxLayout>(panel, "verticalLayout_33", -1, 20, -1, 20, -1);
    horizontalLayout_4 = layout<QHBoxLayout>(nullptr, "horizontalLayout_4", 0);

    // The position in this table is the condition number that the loop passes on, so the rows must
    // stay in the order M0, M1, M2 or the blocks get the wrong colours. The caption labels count
    // downwards here: label_30 and label_28 are bars, label_29 is the caption.
    ValueBlock labBlocks[] = {
        {_widgetLabM0, "_widgetLabM0", verticalLayout_5, "verticalLayout_5", horizontalLayout, "horizontalLayout",
         label_30, "label_30", label_29, "label_29", label_28, "label_28", gridLayout, "gridLayout",
         {&_labelM0L, &_labelM0L_val, &_labelM0a, &_labelM0a_val, &_labelM0b, &_labelM0b_val},
         {"_labelM0L", "_labelM0L_val", "_labelM0a", "_labelM0a_val", "_labelM0b", "_labelM0b_val"}},
        {_widgetLabM1, "_widgetLabM1", verticalLayout_6, "verticalLayout_6", horizontalLayout_2, "horizontalLayout_2",
         label_33, "label_33", label_32, "label_32", label_31, "label_31", gridLayout_3, "gridLayout_3",
         {&_labelM1L, &_labelM1L_val, &_labelM1a, &_labelM1a_val, &_labelM1b, &_labelM1b_val},
         {"_labelM1L", "_labelM1L_val", "_labelM1a", "_labelM1a_val", "_labelM1b", "_labelM1b_val"}},
        {_widgetLabM2, "_widgetLabM2", verticalLayout_7, "verticalLayout_7", horizontalLayout_3, "horizontalLayout_3",
         label_36, "label_36", label_35, "label_35", label_34, "label_34", gridLayout_4, "gridLayout_4",
         {&_labelM2L, &_labelM2L_val, &_labelM2a, &_labelM2a_val, &_labelM2b, &_labelM2b_val},
         {"_labelM2L", "_labelM2L_val", "_labelM2a", "_labelM2a_val", "_labelM2b", "_labelM2b_val"}},
    };
    for (int condition = 0; condition < 3; ++condition) {
        // Of the height of 100, the caption takes up to 20 and the spacing 10, leaving 70 for
        // three rows. The block member read in the next statement is set by this call.
        buildValueBlock(panel, labBlocks[condition], condition, 100, 10, 3);
        horizontalLayout_4->addWidget(labBlocks[condition].block);
        if (condition < 2) {
            // Spacers stand only between blocks, so there are two for three blocks. The
            // conditional below yields the member itself, which is how the first goes to
            // labSpacer1 and the second to labSpacer2.
            QSpacerItem* spacer = expandingH(0, 20);
            (condition == 0 ? labSpacer1 : labSpacer2) = spacer;
            horizontalLayout_4->addItem(spacer);
        }
    }
    verticalLayout_33->addLayout(horizontalLayout_4);

    horizontalLayout_45 = layout<QHBoxLayout>(nullptr, "horizontalLayout_45", 0);
    _label_Illuminant = make<QLabel>(panel, "_label_Illuminant");
    _label_Illuminant->setMinimumSize(160, 24);
    _label_Illuminant->setMaximumSize(160, unbounded);
    horizontalLayout_45->addWidget(_label_Illuminant);
    // Gets no entries in this form: retranslateUi fills the other combo boxes but not this one, so
    // the user of the form has to add the illuminants. The width may grow from 160 to 400 to suit
    // long names.
    _cbCieIlluminants = make<QComboBox>(panel, "_cbCieIlluminants");
    _cbCieIlluminants->setMinimumSize(160, 22);
    _cbCieIlluminants->setMaximumSize(400, 22);
    setHelp(_cbCieIlluminants, "cieilluminant");
    horizontalLayout_45->addWidget(_cbCieIlluminants);
    illuminantSpacer = expandingH(40, 20);
    horizontalLayout_45->addItem(illuminantSpacer);
    verticalLayout_33->addLayout(horizontalLayout_45);

    horizontalLayout_46 = layout<QHBoxLayout>(nullptr, "horizontalLayout_46", 0);
    _label_Observer = make<QLabel>(panel, "_label_Observer");
    _label_Observer->setMinimumSize(160, 24);
    _label_Observer->setMaximumSize(160, unbounded);
    horizontalLayout_46->addWidget(_label_Observer);
    _cbCieObservers = make<QComboBox>(panel, "_cbCieObservers");
    setFixed(_cbCieObservers, 80, 22);
    setHelp(_cbCieObservers, "cieilluminant");
    horizontalLayout_46->addWidget(_cbCieObservers);
    observerSpacer = expandingH(40, 20);
    horizontalLayout_46->addItem(observerSpacer);
    verticalLayout_33->addLayout(horizontalLayout_46);
    verticalLayout_17->addWidget(_cieLabWidget);
    _lineLab = divider(contents, "_lineLab", "imageline");
    verticalLayout_17->addWidget(_lineLab);
}

// The chromaticity diagram stands on the left and the value blocks are stacked to its right,
// unlike the Lab and density panels, where the blocks lie side by side.
void Ui_PatchViewerWidgetForm::buildXyz()
{
    using namespace FormBuilding;
    using namespace PatchViewerFormDetail;
    QWidget* contents = scrollAreaWidgetContents;
    horizontalLayout_47 = layout<QHBoxLayout>(nullptr, "horizontalLayout_47", 0);
    _cieXYZButton = sectionButton(contents, "_cieXYZButton", 16);
    horizontalLayout_47->addWidget(_cieXYZButton);
    _cbXYZxyY = headerCombo(contents, "_cbXYZxyY");
    horizontalLayout_47->addWidget(_cbXYZxyY);
    xyzHeaderSpacer = expandingH(135, 0);
    horizontalLayout_47->addItem(xyzHeaderSpacer);
    verticalLayout_17->addLayout(horizontalLayout_47);

    _cieXYZWidget = make<QWidget>(contents, "_cieXYZWidget");
    QWidget* panel = _cieXYZWidget;
    verticalLayout_37 = layout<QVBoxLayout>(panel, "verticalLayout_37", -1, 20, 10, 20, 10);
    horizontalLayout_5 = layout<QHBoxLayout>(nullptr, "horizontalLayout_5", 0);
    _chromaticityWidget = make<ChromaticityWidget>(panel, "_chromaticityWidget");
    _chromaticityWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The three blocks beside it are 100 high each, so the row is at least 300 high and the
    // diagram normally gets more than this minimum.
    _chromaticityWidget->setMinimumSize(100, 200);
    horizontalLayout_5->addWidget(_chromaticityWidget);
    verticalLayout_8 = layout<QVBoxLayout>(nullptr, "verticalLayout_8", 5);

    // Ordered by condition like the Lab table, but here the caption labels count upwards: label_37
    // and label_39 are bars, label_38 is the caption. The last two row entries stay null, which
    // matches the row count of 3 below.
    ValueBlock xyzBlocks[] = {
        {_widgetXxzM0, "_widgetXxzM0", verticalLayout_10, "verticalLayout_10", horizontalLayout_8, "horizontalLayout_8",
         label_37, "label_37", label_38, "label_38", label_39, "label_39", gridLayout_2, "gridLayout_2",
         {&_labelM0X, &_labelM0X_val, &_labelM0Y, &_labelM0Y_val, &_labelM0Z, &_labelM0Z_val},
         {"_labelM0X", "_labelM0X_val", "_labelM0Y", "_labelM0Y_val", "_labelM0Z", "_labelM0Z_val"}},
        {_widgetXxzM1, "_widgetXxzM1", verticalLayout_9, "verticalLayout_9", horizontalLayout_6, "horizontalLayout_6",
         label_40, "label_40", label_41, "label_41", label_42, "label_42", gridLayout_5, "gridLayout_5",
         {&_labelM1X, &_labelM1X_val, &_labelM1Y, &_labelM1Y_val, &_labelM1Z, &_labelM1Z_val},
         {"_labelM1X", "_labelM1X_val", "_labelM1Y", "_labelM1Y_val", "_labelM1Z", "_labelM1Z_val"}},
        {_widgetXxzM2, "_widgetXxzM2", verticalLayout_11, "verticalLayout_11", horizontalLayout_9, "horizontalLayout_9",
         label_43, "label_43", label_44, "label_44", label_45, "label_45", gridLayout_6, "gridLayout_6",
         {&_labelM2X, &_labelM2X_val, &_labelM2Y, &_labelM2Y_val, &_labelM2Z, &_labelM2Z_val},
         {"_labelM2X", "_labelM2X_val", "_labelM2Y", "_labelM2Y_val", "_labelM2Z", "_labelM2Z_val"}},
    };
    for (int condition = 0; condition < 3; ++condition) {
        buildValueBlock(panel, xyzBlocks[condition], condition, 100, 0, 3);
        verticalLayout_8->addWidget(xyzBlocks[condition].block);
        if (condition < 2) {
            // Vertical here, since the blocks are stacked; the spacers spread them over the height
            // of the diagram.
            QSpacerItem* spacer = expandingV(20, 40);
            (condition == 0 ? xyzSpacer1 : xyzSpacer2) = spacer;
            verticalLayout_8->addItem(spacer);
        }
    }
    horizontalLayout_5->addLayout(verticalLayout_8);
    verticalLayout_37->addLayout(horizontalLayout_5);
    verticalLayout_17->addWidget(_cieXYZWidget);
    _lineXYZ = divider(contents, "_lineXYZ", "imageline");
    verticalLayout_17->addWidget(_lineXYZ);
}

// A row of controls for standard and paper subtraction, then one block of four densities per
// condition.
void Ui_PatchViewerWidgetForm::buildDensity()
{
    using namespace FormBuilding;
    using namespace PatchViewerFormDetail;
    QWidget* contents = scrollAreaWidgetContents;
    horizontalLayout_51 = layout<QHBoxLayout>(nullptr, "horizontalLayout_51", 0);
    _densityButton = sectionButton(contents, "_densityButton", 180);
    horizontalLayout_51->addWidget(_densityButton);
    densityHeaderSpacer = expandingH(135, 0);
    horizontalLayout_51->addItem(densityHeaderSpacer);
    verticalLayout_17->addLayout(horizontalLayout_51);

    _densityWidget = make<QWidget>(contents, "_densityWidget");
    QWidget* panel = _densityWidget;
    verticalLayout_35 = layout<QVBoxLayout>(panel, "verticalLayout_35", -1, 20, -1, 20, -1);
    horizontalLayout_48 = layout<QHBoxLayout>(nullptr, "horizontalLayout_48", 0);
    _lblDensityStandard = make<QLabel>(panel, "_lblDensityStandard");
    _lblDensityStandard->setMinimumSize(0, 24);
    horizontalLayout_48->addWidget(_lblDensityStandard);
    densitySpacer1 = expandingH(40, 20);
    horizontalLayout_48->addItem(densitySpacer1);
    _cbDensityStandards = make<QComboBox>(panel, "_cbDensityStandards");
    // Narrower than the heading boxes, which is why it is built directly and not with headerCombo;
    // only the style is shared.
    setFixed(_cbDensityStandards, 120, 22);
    _cbDensityStandards->setFont(pointFont(8, false));
    setHelp(_cbDensityStandards, "cieilluminant");
    _cbDensityStandards->setStyleSheet(QString::fromLatin1(HeaderComboStyle));
    horizontalLayout_48->addWidget(_cbDensityStandards);
    densitySpacer2 = expandingH(40, 20);
    horizontalLayout_48->addItem(densitySpacer2);
    _checkBoxMinusPaper = make<QCheckBox>(panel, "_checkBoxMinusPaper");
    // Puts the box to the right of its text, at the end of the row.
    _checkBoxMinusPaper->setLayoutDirection(Qt::RightToLeft);
    horizontalLayout_48->addWidget(_checkBoxMinusPaper);
    verticalLayout_35->addLayout(horizontalLayout_48);

    horizontalLayout_18 = layout<QHBoxLayout>(nullptr, "horizontalLayout_18", 0);
    // These blocks use all eight row entries. The members are named after the filter channel,
    // while retranslateUi labels RED, GREEN and BLUE as C, M and Y, the inks whose density is read
    // through those filters.
    ValueBlock blocks[] = {
        {_widgetDensityM0, "_widgetDensityM0", verticalLayout_23, "verticalLayout_23", horizontalLayout_19,
         "horizontalLayout_19", label_55, "label_55", label_56, "label_56", label_57, "label_57", gridLayout_12,
         "gridLayout_12",
         {&_labelM0VISUAL, &_labelM0VISUAL_val, &_labelM0RED, &_labelM0RED_val, &_labelM0GREEN, &_labelM0GREEN_val,
          &_labelM0BLUE, &_labelM0BLUE_val},
         {"_labelM0VISUAL", "_labelM0VISUAL_val", "_labelM0RED", "_labelM0RED_val", "_labelM0GREEN",
          "_labelM0GREEN_val", "_labelM0BLUE", "_labelM0BLUE_val"}},
        {_widgetDensityM1, "_widgetDensityM1", verticalLayout_24, "verticalLayout_24", horizontalLayout_20,
         "horizontalLayout_20", label_58, "label_58", label_59, "label_59", label_60, "label_60", gridLayout_13,
         "gridLayout_13",
         {&_labelM1VISUAL, &_labelM1VISUAL_val, &_labelM1RED, &_labelM1RED_val, &_labelM1GREEN, &_labelM1GREEN_val,
          &_labelM1BLUE, &_labelM1BLUE_val},
         {"_labelM1VISUAL", "_labelM1VISUAL_val", "_labelM1RED", "_labelM1RED_val", "_labelM1GREEN",
          "_labelM1GREEN_val", "_labelM1BLUE", "_labelM1BLUE_val"}},
        {_widgetDensityM2, "_widgetDensityM2", verticalLayout_25, "verticalLayout_25", horizontalLayout_21,
         "horizontalLayout_21", label_61, "label_61", label_62, "label_62", label_63, "label_63", gridLayout_14,
         "gridLayout_14",
         {&_labelM2VISUAL, &_labelM2VISUAL_val, &_labelM2RED, &_labelM2RED_val, &_labelM2GREEN, &_labelM2GREEN_val,
          &_labelM2BLUE, &_labelM2BLUE_val},
         {"_labelM2VISUAL", "_labelM2VISUAL_val", "_labelM2RED", "_labelM2RED_val", "_labelM2GREEN",
          "_labelM2GREEN_val", "_labelM2BLUE", "_labelM2BLUE_val"}},
    };
    for (int condition = 0; condition < 3; ++condition) {
        ValueBlock& b = blocks[condition];
        // Higher than the other value blocks because of the fourth row: 120 less 20 for the
        // caption and 10 for the spacing leaves 90, or about 22 per row, close to the 23 of a Lab
        // row.
        buildValueBlock(panel, b, condition, 120, 10, 4);
        horizontalLayout_18->addWidget(b.block);
        if (condition < 2) {
            QSpacerItem* spacer = expandingH(0, 20);
            (condition == 0 ? densityBlockSpacer1 : densityBlockSpacer2) = spacer;
            horizontalLayout_18->addItem(spacer);
        }
    }
    verticalLayout_35->addLayout(horizontalLayout_18);
    verticalLayout_17->addWidget(_densityWidget);
    _lineDensity = divider(contents, "_lineDensity", "imageline");
    verticalLayout_17->addWidget(_lineDensity);
}

// Sets every text, the value labels included, and refills the combo boxes. Running it again, for
// example after a language change, blanks the displayed values and resets selections, so the patch
// has to be shown anew afterwards.
void Ui_PatchViewerWidgetForm::retranslateUi(QWidget* host)
{
    using PatchViewerFormDetail::fillCombo;
    using PatchViewerFormDetail::tr;
    host->setWindowTitle(tr("Form"));
    _targetButton->setText(tr("CMYK"));
    // The names and the texts below run in parallel. The loop counts the names, so a label added
    // here needs a text as well, or the array is read past its end.
    const QList<QLabel*> targetNames = {_label1Color, _label2Color, _label3Color, _label4Color,
                                        _label5Color, _label6Color, _label7Color, _label8Color};
    const char* const targetTexts[] = {"C:", "M:", "Y:", "K:", "5:", "6:", "7:", "8:"};
    for (int i = 0; i < targetNames.size(); ++i)
        targetNames[i]->setText(tr(targetTexts[i]));
    // Swatches carry no text; the background colour of the label is all they show.
    _targetColorLabel->setText(QString());
    for (QLabel* value : {_label1Color_val, _label2Color_val, _label3Color_val, _label4Color_val, _label5Color_val,
                          _label6Color_val, _label7Color_val, _label8Color_val})
        value->setText(QString());
    _sampleLabel->setText(tr("ID:         Name:"));
    _locationLabel->setText(tr("Row:            Column:          Page:"));
    _sampleVisualizationButton->setText(tr("Sample Visualization"));
    // Twelve rows, grouped by section, each group in the order M0, M1, M2, which the caption index
    // below depends on. Within a row the caption label is second, hence label_29 and not label_30
    // for Lab M0. The lists copy the pointers, so the widgets must already exist.
    const QList<QList<QLabel*>> captionRows = {
        {label_15, label_16, label_21, _visualLabelM0}, {label_22, label_23, label_24, _visualLabelM1},
        {label_25, label_26, label_27, _visualLabelM2}, {label_30, label_29, label_28},
        {label_33, label_32, label_31},                 {label_36, label_35, label_34},
        {label_37, label_38, label_39},                 {label_40, label_41, label_42},
        {label_43, label_44, label_45},                 {label_55, label_56, label_57},
        {label_58, label_59, label_60},                 {label_61, label_62, label_63}};
    const char* const captions[] = {"M0", "M1", "M2"};
    for (int i = 0; i < captionRows.size(); ++i) {
        const QList<QLabel*>& row = captionRows.at(i);
        row.at(0)->setText(QString());
        // The remainder gives the condition. Row 7 is label_40 to label_42, the second XYZ block,
        // and 7 % 3 = 1 selects "M1". A section added with fewer than three rows would shift the
        // captions after it.
        row.at(1)->setText(tr(captions[i % 3]));
        row.at(2)->setText(QString());
        // Only the three sample rows have a fourth label, the swatch.
        if (row.size() > 3)
            row.at(3)->setText(QString());
    }
    _reflectanceButton->setText(tr("Reflectance"));
    _cieLabButton->setText(QString());
    // The slot receives the index of the entry, so the order here has a meaning: 0 is Lab, 1 is
    // LCh. Texts may be changed or translated, positions may not.
    fillCombo(_cbLabLch, {"CIE Lab", "CIE Lch"});
    // These captions fit the first entry of the box, which fillCombo has just selected; the LCh
    // view needs other names.
    const char* const labTexts[] = {"L:", "a:", "b:"};
    // Each row lists three name labels and then their three values, so a value stands 3 places
    // after its name: for i = 1 the a label gets its text and entry 4, the a value, is cleared.
    const QList<QList<QLabel*>> labRows = {{_labelM0L, _labelM0a, _labelM0b, _labelM0L_val, _labelM0a_val, _labelM0b_val},
                                           {_labelM1L, _labelM1a, _labelM1b, _labelM1L_val, _labelM1a_val, _labelM1b_val},
                                           {_labelM2L, _labelM2a, _labelM2b, _labelM2L_val, _labelM2a_val, _labelM2b_val}};
    for (const QList<QLabel*>& row : labRows) {
        for (int i = 0; i < 3; ++i) {
            row.at(i)->setText(tr(labTexts[i]));
            row.at(i + 3)->setText(QString());
        }
    }
    _label_Illuminant->setText(tr("CIE Standard Illuminant:"));
    _label_Observer->setText(tr("CIE Standard Observer :"));
    // Index 0 is the 2 degree observer, index 1 the 10 degree one. QCoreApplication::translate
    // reads the text as UTF-8, so the degree sign must be compiled in that encoding. The trailing
    // blank belongs to the key used for finding a translation.
    fillCombo(_cbCieObservers, {"2\u00b0", "10\u00b0 "});
    _cieXYZButton->setText(QString());
    fillCombo(_cbXYZxyY, {"CIE XYZ", "CIE xyY"});
    const char* const xyzTexts[] = {"X:", "Y:", "Z:"};
    // Laid out like the Lab rows, names first and values 3 places later. The captions match the
    // XYZ entry, the first in its box.
    const QList<QList<QLabel*>> xyzRows = {{_labelM0X, _labelM0Y, _labelM0Z, _labelM0X_val, _labelM0Y_val, _labelM0Z_val},
                                           {_labelM1X, _labelM1Y, _labelM1Z, _labelM1X_val, _labelM1Y_val, _labelM1Z_val},
                                           {_labelM2X, _labelM2Y, _labelM2Z, _labelM2X_val, _labelM2Y_val, _labelM2Z_val}};
    for (const QList<QLabel*>& row : xyzRows) {
        for (int i = 0; i < 3; ++i) {
            row.at(i)->setText(tr(xyzTexts[i]));
            row.at(i + 3)->setText(QString());
        }
    }
    _densityButton->setText(tr("Density"));
    _lblDensityStandard->setText(tr("Standard:"));
    // The host's slot for this box takes the entry's text, not its index, so changing or
    // translating an entry also changes what the slot receives.
    fillCombo(_cbDensityStandards, {"T", "A", "E", "M", "Visual", "Type 1", "Type 2"});
    _checkBoxMinusPaper->setText(tr("Minus Paper"));
    const char* const densityTexts[] = {"Visual:", "C:", "M:", "Y:"};
    // Four names followed by four values, so the offset is 4. For i = 2 in the M1 row,
    // _labelM1GREEN gets "M:" and entry 6, _labelM1GREEN_val, gets the starting value.
    const QList<QList<QLabel*>> densityRows = {
        {_labelM0VISUAL, _labelM0RED, _labelM0GREEN, _labelM0BLUE, _labelM0VISUAL_val, _labelM0RED_val,
         _labelM0GREEN_val, _labelM0BLUE_val},
        {_labelM1VISUAL, _labelM1RED, _labelM1GREEN, _labelM1BLUE, _labelM1VISUAL_val, _labelM1RED_val,
         _labelM1GREEN_val, _labelM1BLUE_val},
        {_labelM2VISUAL, _labelM2RED, _labelM2GREEN, _labelM2BLUE, _labelM2VISUAL_val, _labelM2RED_val,
         _labelM2GREEN_val, _labelM2BLUE_val}};
    for (const QList<QLabel*>& row : densityRows) {
        for (int i = 0; i < 4; ++i) {
            row.at(i)->setText(tr(densityTexts[i]));
            // Densities start as "0.00", whereas the Lab and XYZ values start empty.
            row.at(i + 4)->setText(tr("0.00"));
        }
    }
}
