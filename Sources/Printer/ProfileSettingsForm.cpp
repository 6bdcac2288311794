/*
 * Builds the widget tree of the printer profile settings form in code: a control column with four
 * sections of captioned controls, followed by a stack of display pages. setupUi drives the work:
 * it creates the main layout, then the column and the display area, then fills in the texts and
 * the starting selections. The free functions create single widgets and rows, while the setup
 * methods store the results in members that later steps and retranslateUi dereference, so the
 * order of calls matters. Fixed combo box items come from retranslateUi and not from the setup
 * methods, so an index can be chosen only after it has run.
 */
#include "ProfileSettingsForm.h"

#include "ArdleStyleSliderWidget.h"
#include "FormBuilding.h"
#include "IlluminationConditionWidget.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace ProfileSettingsFormParts {

using namespace FormBuilding;

// Looks a text up under the fixed context "ProfileSettingsForm", which the translation files must
// use as well. The English text is itself the key: changing a literal, even by one space, loses
// its translation, and Qt then returns the source text.
QString tr(const char* text)
{
    return QCoreApplication::translate("ProfileSettingsForm", text);
}

// Stores a short key, not readable help text, in the widget's What's This property. The key does
// not go through tr, so it stays the same whatever the language. Keys are read as Latin-1, so keep
// them plain ASCII.
QWidget* withHelp(QWidget* widget, const char* key)
{
    widget->setWhatsThis(QString::fromLatin1(key));
    return widget;
}

// A row caption: 180 wide, 24 to 48 high, right-aligned and word-wrapped.
QLabel* rowLabel(QWidget* parent, const char* name, const char* help)
{
    auto* label = make<QLabel>(parent, name);
    label->setMinimumSize(180, 24);
    label->setMaximumSize(180, 48);
    label->setFont(pointFont(11));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    withHelp(label, help);
    return label;
}

// The fixed width of 232 matches the one comboBox uses, so sliders and combo boxes line up in a
// section.
ArdleStyleSliderWidget* rowSlider(QWidget* parent, const char* name, const char* help)
{
    auto* slider = make<ArdleStyleSliderWidget>(parent, name);
    setFixedWidth(slider, 232);
    // StrongFocus accepts focus by Tab and by click but not by the mouse wheel, so wheeling over a
    // slider does not move the keyboard focus to it.
    slider->setFocusPolicy(Qt::StrongFocus);
    withHelp(slider, help);
    return slider;
}

// Returns an empty combo box. Its items are set later, so selecting an index straight after this
// call has no effect.
QComboBox* comboBox(QWidget* parent, const char* name, const char* help)
{
    auto* combo = make<QComboBox>(parent, name);
    setFixed(combo, 232, 22);
    combo->setFont(pointFont(11));
    // The help key may be null, in which case the combo box gets no What's This entry of its own.
    if (help)
        withHelp(combo, help);
    return combo;
}

// Creates the button that heads a section. It is not connected to the section body here, so
// folding the body and changing the icon is up to the code that uses the form.
QPushButton* headingButton(QWidget* parent, const char* name, const char* help)
{
    QPushButton* button = sectionButton(parent, name);
    button->setIcon(sectionIcon(true));
    withHelp(button, help);
    return button;
}

// Creates a section's shrinkable container and hands its row layout back through the rows
// reference. Callers pass a null pointer in and may add rows only after this returns. The
// container is not placed in the column yet; the caller does that once the rows are in.
QuvShrinkWidget* sectionBody(QWidget* parent, const char* name, QVBoxLayout*& rows)
{
    auto* body = make<QuvShrinkWidget>(parent, name);
    // The layout name is derived from the container's, for example "_tablesWidget" gives
    // "_tablesWidgetLayout". The temporary byte array lives until the end of this statement, so
    // the pointer is valid only during the call.
    rows = layout<QVBoxLayout>(body, (QByteArray(name) + "Layout").constData(), 2, 0, 0, 0, 0);
    return body;
}

// Puts a caption and its control into a new horizontal layout below the rows already there. The
// row starts without a parent, and addLayout then hands it to the rows layout, which owns it from
// there on. Both widgets should already be children of the widget that rows lays out.
QHBoxLayout* addRow(QVBoxLayout* rows, QWidget* label, QWidget* control)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    addLabelledControl(row, label, control);
    rows->addLayout(row);
    return row;
}

// A caption and its slider as one row of the section body.
ArdleStyleSliderWidget* addSliderRow(QWidget* body, QVBoxLayout* rows, QLabel*& caption, const char* captionName,
                                     const char* sliderName, const char* help)
{
    // The caption goes back through the reference parameter and the slider through the return
    // value, so one call sets two members. Both share one help key, so What's This gives the same
    // entry on either of them.
    caption = rowLabel(body, captionName, help);
    ArdleStyleSliderWidget* slider = rowSlider(body, sliderName, help);
    addRow(rows, caption, slider);
    return slider;
}

// Creates a checkable 25 by 25 button for the ink row. The caller picks the starting state, and
// one button in the row starts checked.
QPushButton* inkButton(QWidget* parent, const char* name, bool checked)
{
    auto* button = make<QPushButton>(parent, name);
    setFixed(button, 25, 25);
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(checked);
    // Without auto-exclusion, checking one button leaves its siblings as they are. If just one may
    // be down at a time, the click handling has to uncheck the others.
    button->setAutoExclusive(false);
    setStyleClass(button, "inkbutton");
    withHelp(button, "separationinks");
    return button;
}

// Common base for the small title bar buttons, 22 high and checkable. It leaves the button
// unchecked, so a caller that wants it down must call setChecked afterwards, as viewButton does.
// The icon argument is a Qt resource path.
QPushButton* miniButton(QWidget* parent, const char* name, int width, const char* styleClass, const char* icon,
                        QSize iconSize)
{
    auto* button = make<QPushButton>(parent, name);
    setFixed(button, width, 22);
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(false);
    button->setAutoExclusive(false);
    setStyleClass(button, styleClass);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(iconSize);
    return button;
}

// Creates one half of the curve and preview switch. This pair exists twice, once in the title bar
// of each page, so code that changes the view has to keep the checked states of both pairs in
// step.
QPushButton* viewButton(QWidget* parent, const char* name, int width, const char* styleClass, const char* icon,
                        bool checked)
{
    QPushButton* button = miniButton(parent, name, width, styleClass, icon, QSize(24, 16));
    button->setChecked(checked);
    // The mouse tracking loop in setupControlColumn covers that column alone, so these buttons in
    // the display area have to turn it on themselves.
    button->setMouseTracking(true);
    withHelp(button, "separationinks");
    return button;
}

// Creates a button for one ink channel or the combined view. They all start unchecked, including
// the combined one, so the first selection has to be made by the code that uses the form.
QPushButton* channelButton(QWidget* parent, const char* name, int width, const char* styleClass, const char* icon)
{
    QPushButton* button = miniButton(parent, name, width, styleClass, icon, QSize(14, 14));
    button->setAutoFillBackground(false);
    return button;
}

QLabel* swatch(QWidget* parent, const char* name)
{
    auto* label = make<QLabel>(parent, name);
    setFixed(label, 16, 16);
    return label;
}

// Replaces the items: the combo is cleared, then the texts go in from index 0.
void setItems(QComboBox* combo, std::initializer_list<QString> texts)
{
    // Clearing drops the current selection, and the first insert into the empty combo box selects
    // index 0. A user's choice is therefore lost: with "Large" at index 2 selected, a refill
    // leaves "Small" at index 0. Slots connected to the index change also run while this happens,
    // so callers that refill a live form must restore the selection.
    combo->clear();
    int index = 0;
    for (const QString& text : texts)
        combo->insertItem(index++, text);
}

// Creates a page without a parent, because addWidget gives it to the stack, which then owns it. A
// page's index is its place in the order of calls, starting at 0, and setupUi selects pages by
// that number.
QWidget* page(QStackedWidget* stack, const char* name)
{
    auto* widget = make<QWidget>(nullptr, name);
    stack->addWidget(widget);
    return widget;
}

}

namespace Ui {

using namespace ProfileSettingsFormParts;

// Builds the whole form inside the given widget, and is meant to run once per widget. The members
// are usable only after it returns. The steps depend on one another: layouts first, then widgets,
// then texts, then selections, then slot connections.
void ProfileSettingsForm::setupUi(QWidget* form)
{
    // A name the caller has already given is kept. It matters because connectSlotsByName also
    // matches the form's own object name.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ProfileSettingsForm"));
    form->resize(954, 1003);
    form->setMinimumSize(850, 0);
    form->setMaximumSize(4400, 2200);
    form->setMouseTracking(true);
    setStyleClass(form, "setuppage");

    horizontalLayout = layout<QHBoxLayout>(form, "horizontalLayout", 0, 0, 0, 0, 0);
    // A widget can have only one top-level layout, so this inner one is created without a parent
    // and nested into the outer one. It must exist before the two setup calls below, since each
    // ends by adding its widget to it; the control column goes in first and so comes before the
    // display area.
    horizontalLayout_main = layout<QHBoxLayout>(nullptr, "horizontalLayout_main");
    horizontalLayout->addLayout(horizontalLayout_main);

    setupControlColumn(form);
    setupDisplayArea(form);

    // This has to precede the index calls. The combo boxes are empty until retranslateUi fills
    // them, and setting index 1 on an empty one would select nothing.
    retranslateUi(form);
    // Index 1 is "Medium" in both size lists. A later call to retranslateUi resets them to index
    // 0, "Small", because these two lines are not repeated there.
    _aToBTableSizeComboBox->setCurrentIndex(1);
    _bToATableSizeComboBox->setCurrentIndex(1);
    // Index 1 is the preview page, the second one added in setupDisplayArea. It agrees with the
    // preview buttons, which are created checked. Adding a page before it would change what this
    // number selects.
    _stackedWidget->setCurrentIndex(1);
    // Index 1 is the custom image page with the drop hint; index 0 is the standard image page.
    _imageStackedWidget->setCurrentIndex(1);
    // Connects slots of the form named on_<object name>_<signal> to the children with those names,
    // so renaming an object silently breaks its connection. It runs last because the children must
    // exist, and so that the initial index changes above do not trigger those slots.
    QMetaObject::connectSlotsByName(form);
}

// Builds the column from top to bottom: title, separations, perceptual, tables and advanced, with
// separator lines between them. _controlWidget has to be set first, because the four section
// methods use it as the parent of their widgets.
void ProfileSettingsForm::setupControlColumn(QWidget* form)
{
    _controlWidget = make<QWidget>(form, "_controlWidget");
    setFixedWidth(_controlWidget, 450);
    _controlWidget->setMouseTracking(true);
    verticalLayout_10 = layout<QVBoxLayout>(_controlWidget, "verticalLayout_10", -1, 10, 10, 5, 0);
    // The column's size limits follow its contents, so they are worked out again when a section
    // grows or shrinks.
    verticalLayout_10->setSizeConstraint(QLayout::SetMinAndMaxSize);

    auto* titleRow = layout<QHBoxLayout>(nullptr, "titleRow");
    label_7 = pictureLabel(_controlWidget, "label_7", ":/Profile-settings-icon-16x16.png");
    label_7->setMaximumSize(25, 25);
    label_7->setScaledContents(false);
    _printerProfileSettingsLabel = make<QLabel>(_controlWidget, "_printerProfileSettingsLabel");
    setFixedHeight(_printerProfileSettingsLabel, 26);
    setStyleClass(_printerProfileSettingsLabel, "headline");
    titleRow->addWidget(label_7);
    titleRow->addWidget(_printerProfileSettingsLabel);
    titleRow->addItem(expandingH());
    verticalLayout_10->addLayout(titleRow);
    line_14 = separator(_controlWidget, "line_14");
    verticalLayout_10->addWidget(line_14);

    setupSeparations(verticalLayout_10);
    line_15 = separator(_controlWidget, "line_15");
    verticalLayout_10->addWidget(line_15);
    setupPerceptual(verticalLayout_10);
    line_16 = separator(_controlWidget, "line_16");
    verticalLayout_10->addWidget(line_16);
    setupTables(verticalLayout_10);
    _inkLimitingLine = separator(_controlWidget, "_inkLimitingLine");
    verticalLayout_10->addWidget(_inkLimitingLine);
    setupAdvanced(verticalLayout_10);
    line_17 = separator(_controlWidget, "line_17");
    verticalLayout_10->addWidget(line_17);
    // The stretch at the end takes up spare height, which keeps the sections together at the top
    // when some are folded or the window is tall.
    verticalLayout_10->addItem(expandingV());

    // Mouse tracking for the column's own widgets, except separators, swatches and pictures.
    const QSet<QWidget*> untracked{label_3, label_7, lblProfileWhitePoint, _loadWhitePointButton, line_14, line_15,
                                   line_16, _inkLimitingLine, line_17, _CLabel, _MLabel, _YLabel, _KLabel, _5Label,
                                   _6Label, _7Label, _8Label};
    // The search is recursive and sees only widgets that exist already, so it must stay after the
    // four section calls. Widgets are picked by object name, not by member: those starting with
    // neither an underscore nor "label" keep their current setting, such as unnamed children
    // inside compound widgets. Renaming an object can therefore change how it reacts to mouse
    // movement.
    for (QWidget* child : _controlWidget->findChildren<QWidget*>()) {
        if (!child->objectName().startsWith(QLatin1Char('_')) && !child->objectName().startsWith(QLatin1String("label")))
            continue;
        child->setMouseTracking(!untracked.contains(child));
    }
    horizontalLayout_main->addWidget(_controlWidget);
}

// Builds the heading with its "Use Default" check box, then the body: a row of eight swatches, a
// row of five ink buttons and the captioned controls. The heading's widgets are children of the
// column and not of the body, so they stay visible when the body is folded.
void ProfileSettingsForm::setupSeparations(QVBoxLayout* column)
{
    QWidget* parent = _controlWidget;
    _separationSettingsButton = headingButton(parent, "_separationSettingsButton", "separations");
    _defaultSeparationsCheckBox = make<QCheckBox>(parent, "_defaultSeparationsCheckBox");
    setFixedHeight(_defaultSeparationsCheckBox, 24);
    _defaultSeparationsCheckBox->setFont(pointFont(11));
    _defaultSeparationsCheckBox->setLayoutDirection(Qt::LeftToRight);
    withHelp(_defaultSeparationsCheckBox, "separations");
    QHBoxLayout* heading = addHeadingRow(column, _separationSettingsButton);
    heading->addWidget(_defaultSeparationsCheckBox);

    QVBoxLayout* rows = nullptr;
    _separationSettingsWidget = sectionBody(parent, "_separationSettingsWidget", rows);
    QWidget* body = _separationSettingsWidget;

    auto* swatchRow = new QHBoxLayout();
    // The gap of 187 equals the 180 wide blank label plus the 7 wide gap in the ink row below, so
    // the swatches start at the same left edge as the ink buttons.
    swatchRow->addItem(fixedH(187));
    // Each entry pairs the address of a member with its object name, so the loop can create a
    // swatch and store it in the right member. The list order is the order on screen. Keep name
    // and member identical, since lookups by name rely on it.
    for (auto pair : {std::make_pair(&_CLabel, "_CLabel"), std::make_pair(&_MLabel, "_MLabel"),
                      std::make_pair(&_YLabel, "_YLabel"), std::make_pair(&_KLabel, "_KLabel"),
                      std::make_pair(&_5Label, "_5Label"), std::make_pair(&_6Label, "_6Label"),
                      std::make_pair(&_7Label, "_7Label"), std::make_pair(&_8Label, "_8Label")}) {
        *pair.first = swatch(body, pair.second);
        swatchRow->addWidget(*pair.first);
    }
    _CLabel->setFrameShape(QFrame::StyledPanel);
    _CLabel->setFrameShadow(QFrame::Raised);
    swatchRow->addItem(expandingH());
    rows->addLayout(swatchRow);

    auto* inkRow = new QHBoxLayout();
    // With no spacing set, a nested layout would inherit it from its parent layout. Zero makes the
    // five buttons touch.
    inkRow->setSpacing(0);
    // An empty label that stands in for a caption, so that the buttons start where the controls of
    // the other rows do.
    label_3 = make<QLabel>(body, "label_3");
    setFixedWidth(label_3, 180);
    inkRow->addWidget(label_3);
    inkRow->addItem(fixedH(7));
    _cmyk0Button = inkButton(body, "_cmyk0Button", true);
    _cmyk1Button = inkButton(body, "_cmyk1Button", false);
    _cmyk2Button = inkButton(body, "_cmyk2Button", false);
    _cmyk3Button = inkButton(body, "_cmyk3Button", false);
    _cmyk4Button = inkButton(body, "_cmyk4Button", false);
    for (QPushButton* button : {_cmyk0Button, _cmyk1Button, _cmyk2Button, _cmyk3Button, _cmyk4Button})
        inkRow->addWidget(button);
    inkRow->addItem(expandingH());
    rows->addLayout(inkRow);

    _inkLimitTss = addSliderRow(body, rows, _inkCoverageLabel, "_inkCoverageLabel", "_inkLimitTss", "totalinkcoverage");
    _useMaxBlackLabel = rowLabel(body, "_useMaxBlackLabel", "usemaximumblack");
    // The check box carries no text of its own, because the caption to its left describes it. The
    // same holds for the intelligent black row.
    _maxBlackCheckBox = make<QCheckBox>(body, "_maxBlackCheckBox");
    withHelp(_maxBlackCheckBox, "usemaximumblack");
    addRow(rows, _useMaxBlackLabel, _maxBlackCheckBox);
    _intelligentBlackLabel = rowLabel(body, "_intelligentBlackLabel", "useintelligentblack");
    _intelligentBlackCheckBox = make<QCheckBox>(body, "_intelligentBlackCheckBox");
    withHelp(_intelligentBlackCheckBox, "useintelligentblack");
    addRow(rows, _intelligentBlackLabel, _intelligentBlackCheckBox);
    _blackStartHueLikenessTss = addSliderRow(body, rows, _blackStartHueLikenessLabel, "_blackStartHueLikenessLabel", "_blackStartHueLikenessTss", "klstart");
    _maxBlackNeutralAmountTss = addSliderRow(body, rows, _maxBlackNeutralAmountLabel, "_maxBlackNeutralAmountLabel", "_maxBlackNeutralAmountTss", "klmaximum");
    _separationRangeTss = addSliderRow(body, rows, _separationsLabel, "_separationsLabel", "_separationRangeTss", "separationrange");
    _separationRangeTss->setSizeIncrement(220, 0);
    _blackWidthTss = addSliderRow(body, rows, _blackWidthLabel, "_blackWidthLabel", "_blackWidthTss", "blackwidth");
    column->addWidget(_separationSettingsWidget);
}

// Builds a section of three sliders, with the preset combo box in the heading row so that it stays
// reachable when the body is folded. Moving a slider does not switch the preset to "Custom" by
// itself; nothing is connected here.
void ProfileSettingsForm::setupPerceptual(QVBoxLayout* column)
{
    QWidget* parent = _controlWidget;
    _perceptualRenderingButton = headingButton(parent, "_perceptualRenderingButton", "perceptual");
    _perceptualRenderingComboBox = comboBox(parent, "_perceptualRenderingComboBox", "perceptual");
    addHeadingRow(column, _perceptualRenderingButton)->addWidget(_perceptualRenderingComboBox);

    QVBoxLayout* rows = nullptr;
    _perceptualRenderingWidget = sectionBody(parent, "_perceptualRenderingWidget", rows);
    QWidget* body = _perceptualRenderingWidget;
    _contrastTss = addSliderRow(body, rows, label_14, "label_14", "_contrastTss", "contrast");
    _saturationTss = addSliderRow(body, rows, label_15, "label_15", "_saturationTss", "saturation");
    _neutralizeGrayTss = addSliderRow(body, rows, label, "label", "_neutralizeGrayTss", "naturalizegrey");
    column->addWidget(_perceptualRenderingWidget);
}

// Same pattern as the perceptual section, with combo boxes as row controls. The one in the heading
// offers presets for the section, and the rows below hold the individual settings.
void ProfileSettingsForm::setupTables(QVBoxLayout* column)
{
    QWidget* parent = _controlWidget;
    _tablesButton = headingButton(parent, "_tablesButton", "tables");
    _tableSizeComboBox = comboBox(parent, "_tableSizeComboBox", "tables");
    addHeadingRow(column, _tablesButton)->addWidget(_tableSizeComboBox);

    QVBoxLayout* rows = nullptr;
    _tablesWidget = sectionBody(parent, "_tablesWidget", rows);
    QWidget* body = _tablesWidget;
    label_22 = rowLabel(body, "label_22", "sizeatob");
    _aToBTableSizeComboBox = comboBox(body, "_aToBTableSizeComboBox", "sizeatob");
    addRow(rows, label_22, _aToBTableSizeComboBox);
    label_27 = rowLabel(body, "label_27", "sizebtoa");
    // Created without a help key, so the key "sizebtoa" sits on the caption alone.
    _bToATableSizeComboBox = comboBox(body, "_bToATableSizeComboBox", nullptr);
    addRow(rows, label_27, _bToATableSizeComboBox);
    label_19 = rowLabel(body, "label_19", "granularity");
    _bitDepthComboBox = comboBox(body, "_bitDepthComboBox", "granularity");
    addRow(rows, label_19, _bitDepthComboBox);
    column->addWidget(_tablesWidget);
}

// Builds the advanced section, which holds a second, nested section for the white point values.
// The nested body is a child of the outer one, so hiding the outer one hides it as well.
void ProfileSettingsForm::setupAdvanced(QVBoxLayout* column)
{
    QWidget* parent = _controlWidget;
    _advancedSettingsButton = headingButton(parent, "_advancedSettingsButton", "advanced");
    _defaultAdvancedCheckBox = make<QCheckBox>(parent, "_defaultAdvancedCheckBox");
    setFixedHeight(_defaultAdvancedCheckBox, 24);
    _defaultAdvancedCheckBox->setFont(pointFont(11));
    withHelp(_defaultAdvancedCheckBox, "advanced");
    addHeadingRow(column, _advancedSettingsButton)->addWidget(_defaultAdvancedCheckBox);

    QVBoxLayout* rows = nullptr;
    _advancedSettingsWidget = sectionBody(parent, "_advancedSettingsWidget", rows);
    QWidget* body = _advancedSettingsWidget;
    _smoothnessTss = addSliderRow(body, rows, _smoothnessLabel, "_smoothnessLabel", "_smoothnessTss", "smoothness");
    label_2 = rowLabel(body, "label_2", "chromaticadaptation");
    _chromeAdaptComboBox = comboBox(body, "_chromeAdaptComboBox", "chromaticadaptation");
    addRow(rows, label_2, _chromeAdaptComboBox);
    label_10 = rowLabel(body, "label_10", "iccprofileversion");
    // Neither this method nor retranslateUi adds items to this combo box. It stays empty until the
    // code that uses the form fills it.
    _versionComboBox = comboBox(body, "_versionComboBox", "iccprofileversion");
    addRow(rows, label_10, _versionComboBox);

    auto* whitePointRow = new QHBoxLayout();
    whitePointRow->setSpacing(0);
    lblProfileWhitePoint = make<QLabel>(body, "lblProfileWhitePoint");
    setFixed(lblProfileWhitePoint, 180, 24);
    lblProfileWhitePoint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _whitePointComboBox = comboBox(body, "_whitePointComboBox", "profilewhitepoint");
    // Replaces the width of 232 set by comboBox with 215, which makes room for the load button on
    // the same row.
    setFixed(_whitePointComboBox, 215, 22);
    _loadWhitePointButton = make<QPushButton>(body, "_loadWhitePointButton");
    _loadWhitePointButton->setMinimumSize(24, 22);
    _loadWhitePointButton->setMaximumSize(27, 22);
    setStyleClass(_loadWhitePointButton, "minibutton_single");
    whitePointRow->addWidget(lblProfileWhitePoint);
    whitePointRow->addItem(fixedH(7));
    whitePointRow->addWidget(_whitePointComboBox);
    whitePointRow->addWidget(_loadWhitePointButton);
    whitePointRow->addItem(expandingH());
    rows->addLayout(whitePointRow);

    QVBoxLayout* whitePointRows = nullptr;
    _whitePointWidget = sectionBody(body, "_whitePointWidget", whitePointRows);
    withHelp(_whitePointWidget, "profilewhitepoint");
    // One entry for each white point row. The double pointers let the loop below write the created
    // widgets back into the form's members, which a copy of the member pointers could not do.
    struct LabRow {
        QLabel** caption;
        const char* captionName;
        QLabel** value;
        const char* valueName;
        ArdleStyleSliderWidget** slider;
        const char* sliderName;
    };
    // Creates the L*, a* and b* rows from top to bottom. They cannot use addSliderRow, because a
    // value label sits between the caption and the slider.
    for (const LabRow& labRow : {LabRow{&_label_L, "_label_L", &_Llabel, "_Llabel", &_LSlider, "_LSlider"},
                                 LabRow{&_label_A, "_label_A", &_Alabel, "_Alabel", &_ASlider, "_ASlider"},
                                 LabRow{&_label_B, "_label_B", &_Blabel, "_Blabel", &_BSlider, "_BSlider"}}) {
        QWidget* host = _whitePointWidget;
        QLabel* caption = make<QLabel>(host, labRow.captionName);
        setFixed(caption, 180, 24);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        withHelp(caption, "profilewhitepoint");
        QLabel* value = make<QLabel>(host, labRow.valueName);
        // The minimum width keeps the three sliders aligned and reserves the space while the
        // values are still blank.
        value->setMinimumWidth(68);
        withHelp(value, "profilewhitepoint");
        ArdleStyleSliderWidget* slider = rowSlider(host, labRow.sliderName, "profilewhitepoint");
        auto* row = new QHBoxLayout();
        row->setSpacing(0);
        row->addWidget(caption);
        row->addItem(fixedH(7));
        row->addWidget(value);
        row->addWidget(slider);
        row->addItem(expandingH());
        whitePointRows->addLayout(row);
        *labRow.caption = caption;
        *labRow.value = value;
        *labRow.slider = slider;
    }
    _illuminationWidget = make<IlluminationConditionWidget>(_whitePointWidget, "_illuminationWidget");
    withHelp(_illuminationWidget, "measurementcondition");
    whitePointRows->addWidget(_illuminationWidget);
    // Added directly after the white point row, so the nested section opens right under the combo
    // box it belongs to.
    rows->addWidget(_whitePointWidget);
    column->addWidget(_advancedSettingsWidget);
}

// Builds the display side, a stack that shows one page at a time. The pages are curve at index 0,
// preview at 1, the "not available" picture at 2 and an empty page at 3.
void ProfileSettingsForm::setupDisplayArea(QWidget* form)
{
    widget_3 = make<QWidget>(form, "widget_3");
    widget_3->setMinimumWidth(460);
    auto* area = layout<QVBoxLayout>(widget_3, "verticalLayout_display", 0, 30, 30, 30, 60);
    _stackedWidget = make<QStackedWidget>(widget_3, "_stackedWidget");
    _stackedWidget->setMinimumSize(400, 300);
    area->addWidget(_stackedWidget);
    // These two calls add the pages at index 0 and 1, so they need _stackedWidget to exist and
    // must keep this order for the selection in setupUi to hold.
    setupCurvePage();
    setupPreviewPage();

    _noEntryPage = page(_stackedWidget, "_noEntryPage");
    setStyleClass(_noEntryPage, "miniframe");
    auto* noEntry = layout<QVBoxLayout>(_noEntryPage, "verticalLayout_noEntry");
    label_4 = pictureLabel(_noEntryPage, "label_4", ":/Preview-Not-available-70x70.png");
    label_4->setAlignment(Qt::AlignCenter);
    noEntry->addWidget(label_4);

    _emptyWidgetPage = page(_stackedWidget, "_emptyWidgetPage");
    auto* empty = layout<QVBoxLayout>(_emptyWidgetPage, "verticalLayout_empty", 0, 0, 0, 0, 0);
    // A blank host widget with no layout or content of its own.
    _emptyWidget = make<QWidget>(_emptyWidgetPage, "_emptyWidget");
    empty->addWidget(_emptyWidget);
    horizontalLayout_main->addWidget(widget_3);
}

// Builds the curve page: a title bar with the view switch and the curve's name, above a framed
// diagram. Widgets here that have a twin on the preview page carry a 2 in their names.
void ProfileSettingsForm::setupCurvePage()
{
    _curveWidgetPage = page(_stackedWidget, "_curveWidgetPage");
    auto* pageLayout = layout<QVBoxLayout>(_curveWidgetPage, "verticalLayout_curvePage", 0, 0, 0, 0, 0);
    _curveWidget = make<QWidget>(_curveWidgetPage, "_curveWidget");
    _curveWidget->setMinimumWidth(200);
    pageLayout->addWidget(_curveWidget);
    auto* curveLayout = layout<QVBoxLayout>(_curveWidget, "verticalLayout_curve", 0, 0, 0, 0, 0);

    widget_5 = make<QWidget>(_curveWidget, "widget_5");
    setFixedHeight(widget_5, 24);
    setStyleClass(widget_5, "minititlebar");
    auto* titleBar = layout<QHBoxLayout>(widget_5, "horizontalLayout_curveTitle", 0, 0, 0, 0, 0);
    _curveButton2 = viewButton(widget_5, "_curveButton2", 28, "minibutton_left",
                               ":/miroskin/minibuttons/Curve-icon-24x16.png", false);
    _previewButton2 = viewButton(widget_5, "_previewButton2", 27, "minibutton_right",
                                 ":/miroskin/minibuttons/Image-icon-24x16.png", true);
    _inkCurveImageLabel = make<QLabel>(widget_5, "_inkCurveImageLabel");
    setFixed(_inkCurveImageLabel, 16, 16);
    _inkCurveLabel = make<QLabel>(widget_5, "_inkCurveLabel");
    _inkCurveLabel->setMinimumWidth(248);
    titleBar->addWidget(_curveButton2);
    titleBar->addWidget(_previewButton2);
    titleBar->addItem(fixedH(8));
    titleBar->addWidget(_inkCurveImageLabel);
    titleBar->addItem(fixedH(6));
    titleBar->addWidget(_inkCurveLabel);
    titleBar->addItem(expandingH());
    curveLayout->addWidget(widget_5);

    widget = make<QWidget>(_curveWidget, "widget");
    setStyleClass(widget, "miniframe");
    auto* frame = layout<QVBoxLayout>(widget, "verticalLayout_curveFrame", 0, 0, 0, 0, 0);
    widget_6 = make<QWidget>(widget, "widget_6");
    auto* inner = layout<QVBoxLayout>(widget_6, "verticalLayout_curveInner", 0, 20, 20, 20, 20);
    _reflectionContainerWidgetCurve = make<ReflectionContainerWidget>(widget_6, "_reflectionContainerWidgetCurve");
    _reflectionContainerWidgetCurve->setMinimumSize(220, 220);
    setStyleClass(_reflectionContainerWidgetCurve, "diagram");
    // The horizontal alignment stops the diagram from being stretched across the page: it keeps
    // its preferred width and is centred. The image container on the preview page is added without
    // one and fills its area.
    inner->addWidget(_reflectionContainerWidgetCurve, 0, Qt::AlignHCenter);
    frame->addWidget(widget_6);
    curveLayout->addWidget(widget);
}

// Builds the preview page from top to bottom: a title bar with the view switch, image list and
// channel buttons, then a stack of two image pages, then the load and reset buttons.
void ProfileSettingsForm::setupPreviewPage()
{
    _previewWidgetPage = page(_stackedWidget, "_previewWidgetPage");
    auto* pageLayout = layout<QVBoxLayout>(_previewWidgetPage, "verticalLayout_previewPage", 0, 0, 0, 0, 0);
    _previewWidget = make<QWidget>(_previewWidgetPage, "_previewWidget");
    _previewWidget->setMinimumWidth(300);
    setStyleClass(_previewWidget, "miniframe");
    pageLayout->addWidget(_previewWidget);
    auto* previewLayout = layout<QVBoxLayout>(_previewWidget, "verticalLayout_preview", 0, 0, 0, 0, 0);

    widget_2 = make<QWidget>(_previewWidget, "widget_2");
    // Equal minimum and maximum heights fix the bar at 28, while its width may grow from 400 to
    // practically any size.
    widget_2->setMinimumSize(400, 28);
    widget_2->setMaximumSize(100000, 28);
    setStyleClass(widget_2, "minititlebar");
    auto* titleBar = layout<QHBoxLayout>(widget_2, "horizontalLayout_previewTitle", 0, 0, 0, 0, 0);
    _curveButton = viewButton(widget_2, "_curveButton", 28, "minibutton_left",
                              ":/miroskin/minibuttons/Curve-icon-24x16.png", false);
    _previewButton = viewButton(widget_2, "_previewButton", 27, "minibutton_right",
                                ":/miroskin/minibuttons/Image-icon-24x16.png", true);
    // No items are added here or in retranslateUi, so a change of language leaves this list and
    // its selection alone.
    _cbPreviewImages = make<QComboBox>(widget_2, "_cbPreviewImages");
    _cbPreviewImages->setMinimumSize(200, 22);
    _combinedButton = channelButton(widget_2, "_combinedButton", 28, "minibutton_left",
                                    ":/miroskin/minibuttons/CMYK-patch-14x14.png");
    _cyanButton = channelButton(widget_2, "_cyanButton", 26, "minibutton_center",
                                ":/miroskin/minibuttons/Cyan-patch-14x14.png");
    _magentaButton = channelButton(widget_2, "_magentaButton", 26, "minibutton_center",
                                   ":/miroskin/minibuttons/Magenta-patch-14x14.png");
    _yellowButton = channelButton(widget_2, "_yellowButton", 26, "minibutton_center",
                                  ":/miroskin/minibuttons/Yellow-patch-14x14.png");
    _blackButton = channelButton(widget_2, "_blackButton", 27, "minibutton_right",
                                 ":/miroskin/minibuttons/Black-patch-14x14.png");
    titleBar->addWidget(_curveButton);
    titleBar->addWidget(_previewButton);
    titleBar->addItem(fixedH(10));
    titleBar->addWidget(_cbPreviewImages);
    // The stretch pushes the five channel buttons to the far end of the bar, away from the view
    // switch and the image list.
    titleBar->addItem(expandingH());
    for (QPushButton* button : {_combinedButton, _cyanButton, _magentaButton, _yellowButton, _blackButton})
        titleBar->addWidget(button);
    previewLayout->addWidget(widget_2);

    _imageStackedWidget = make<QStackedWidget>(_previewWidget, "_imageStackedWidget");
    _imageStackedWidget->setMinimumHeight(30);
    // The first page added gets index 0, the custom page below index 1. Code that switches between
    // standard and custom images depends on this order.
    _standardImagePage = page(_imageStackedWidget, "_standardImagePage");
    auto* standard = layout<QVBoxLayout>(_standardImagePage, "verticalLayout_standardImage", -1, 20, 20, 20, 20);
    _reflectionContainerWidgetImage = make<ReflectionContainerWidget>(_standardImagePage, "_reflectionContainerWidgetImage");
    _reflectionContainerWidgetImage->setMinimumSize(220, 220);
    _reflectionContainerWidgetImage->setStyleSheet(QStringLiteral("background-color: transparent;"));
    standard->addWidget(_reflectionContainerWidgetImage);

    _customImagePage = page(_imageStackedWidget, "_customImagePage");
    auto* custom = layout<QVBoxLayout>(_customImagePage, "verticalLayout_customImage");
    label_8 = pictureLabel(_customImagePage, "label_8", ":/DropImageHint_144x39.png");
    label_8->setAlignment(Qt::AlignCenter);
    imgDropHintLbl = make<QLabel>(_customImagePage, "imgDropHintLbl");
    imgDropHintLbl->setAlignment(Qt::AlignCenter);
    imgDropHintLbl->setWordWrap(true);
    // Plain text mode keeps the line breaks in the hint and stops Qt from guessing that a
    // translation is rich text.
    imgDropHintLbl->setTextFormat(Qt::PlainText);
    imgDropHintLbl->setFont(pointFont(0, true));
    imgDropHintLbl->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);\nfont: bold 14px;"));
    // This stretch and the one after the label share the spare height equally, which centres the
    // picture and the hint vertically.
    custom->addItem(expandingV());
    custom->addWidget(label_8);
    custom->addWidget(imgDropHintLbl);
    custom->addItem(expandingV());
    previewLayout->addWidget(_imageStackedWidget);

    // The buttons sit below the image stack and not on one of its pages, so switching the image
    // page leaves them in place. Hiding this one widget hides both.
    _loadResetBtnWidget = make<QWidget>(_previewWidget, "_loadResetBtnWidget");
    _loadResetBtnWidget->setMinimumHeight(22);
    btnLoadImage = plainButton(_loadResetBtnWidget, "btnLoadImage");
    btnLoadImage->setMinimumWidth(125);
    btnResetImage = plainButton(_loadResetBtnWidget, "btnResetImage");
    btnResetImage->setMinimumWidth(125);
    auto* buttons = layout<QHBoxLayout>(_loadResetBtnWidget, "horizontalLayout_loadReset", 6, 0, 0, 0, 0);
    buttons->addItem(expandingH());
    buttons->addWidget(btnLoadImage);
    buttons->addWidget(btnResetImage);
    buttons->addItem(expandingH());
    previewLayout->addWidget(_loadResetBtnWidget);
}

// Sets the visible texts in the current language. It can run again after a language change, but
// only once setupUi has created the widgets, since it dereferences the members without checks. A
// repeat run also resets state: refilled combo boxes go back to index 0 and the value labels are
// blanked, so the caller has to restore both.
void ProfileSettingsForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(tr("Form"));
    label_7->setText(QString());
    _printerProfileSettingsLabel->setText(tr("Default Profile Settings"));

    _separationSettingsButton->setText(tr("Separations"));
    _defaultSeparationsCheckBox->setText(tr("Use Default"));
    for (QLabel* swatchLabel : {_CLabel, _MLabel, _YLabel, _KLabel, _5Label, _6Label, _7Label, _8Label}) {
        swatchLabel->setWhatsThis(QString());
        swatchLabel->setText(QString());
    }
    label_3->setText(QString());
    // Pairs each button with its untranslated tooltip, and tr is applied in the loop, so the
    // strings here must match the translation keys exactly.
    const std::pair<QPushButton*, const char*> inkButtons[] = {{_cmyk0Button, "Black ink curve view"},
                                                               {_cmyk1Button, "CMYK+1 ink curve view"},
                                                               {_cmyk2Button, "CMYK+2 ink curve view"},
                                                               {_cmyk3Button, "CMYK+3 ink curve view"},
                                                               {_cmyk4Button, "CMYK+4 ink curve view"}};
    for (const auto& inkButton : inkButtons) {
        inkButton.first->setToolTip(tr(inkButton.second));
        // These buttons show only a picture or style, so the text is kept empty and the tooltip
        // tells the user what they do.
        inkButton.first->setText(QString());
    }
    _inkCoverageLabel->setText(tr("Total ink coverage:"));
    _useMaxBlackLabel->setText(tr("Full black separation:"));
    _maxBlackCheckBox->setText(QString());
    _intelligentBlackLabel->setText(tr("Use intelligent black:"));
    _intelligentBlackCheckBox->setText(QString());
    _blackStartHueLikenessLabel->setText(tr("Black start:"));
    _maxBlackNeutralAmountLabel->setText(tr("Maximum black:"));
    _separationsLabel->setText(tr("Black curve:"));
    _blackWidthLabel->setText(tr("Black width:"));

    // The trailing spaces belong to the translation key, here and in the "Tables" and "Advanced"
    // headings. Trimming them would make the lookup miss.
    _perceptualRenderingButton->setText(tr("Perceptual   "));
    // The position in each list is what index-based code sees, here 0 for "Custom", 1 for
    // "Colorful" and 2 for "Saturation". Reordering or inserting items changes the meaning of
    // existing indexes.
    setItems(_perceptualRenderingComboBox, {tr("Custom"), tr("Colorful"), tr("Saturation")});
    label_14->setText(tr("Contrast:"));
    label_15->setText(tr("Saturation:"));
    label->setText(tr("Neutralize gray:"));

    _tablesButton->setText(tr("Tables          "));
    setItems(_tableSizeComboBox, {tr("Custom"), tr("Optimize Quality"), tr("Optimize Size")});
    label_22->setText(tr("Size A to B:"));
    setItems(_aToBTableSizeComboBox, {tr("Small"), tr("Medium"), tr("Large")});
    label_27->setText(tr("Size B to A:"));
    setItems(_bToATableSizeComboBox, {tr("Small"), tr("Medium"), tr("Large")});
    label_19->setText(tr("Granularity:"));
    // "16 Bit" comes first and is thus the initial choice, as setupUi sets no index for this combo
    // box.
    setItems(_bitDepthComboBox, {tr("16 Bit"), tr("8 Bit")});

    _advancedSettingsButton->setText(tr("Advanced     "));
    _defaultAdvancedCheckBox->setText(tr("Use Default"));
    _smoothnessLabel->setText(tr("Smoothness:"));
    label_2->setText(tr("Chromatic adaptation:"));
    // A single placeholder entry. Since setItems clears the list first, each run of retranslateUi
    // also removes real entries loaded in the meantime, and they have to be loaded again.
    setItems(_chromeAdaptComboBox, {tr("(loaded dynamically)")});
    label_10->setText(tr("ICC profile version:"));
    lblProfileWhitePoint->setText(tr("Profile White Point:"));
    setItems(_whitePointComboBox, {tr("Default (recommended)"), tr("Custom"), tr("From saved ICC profile"),
                                   tr("From saved measurement")});
    _loadWhitePointButton->setText(tr("..."));
    _label_L->setText(tr("L* :"));
    // Blanks the displayed value along with the two below. The slider positions are not touched,
    // so after a change of language the numbers have to be written again from the sliders.
    _Llabel->setText(QString());
    _label_A->setText(tr("a* :"));
    _Alabel->setText(QString());
    _label_B->setText(tr("b* :"));
    _Blabel->setText(QString());

    // Both copies of each view button get the same tooltip, so the switch reads alike on the curve
    // page and the preview page.
    for (QPushButton* button : {_curveButton2, _curveButton}) {
        button->setToolTip(tr("Black ink curve view"));
        button->setText(QString());
    }
    for (QPushButton* button : {_previewButton2, _previewButton}) {
        button->setToolTip(tr("Image preview"));
        button->setText(QString());
    }
    _inkCurveImageLabel->setText(QString());
    // Puts back the default title, overwriting the name of whichever curve was shown before.
    _inkCurveLabel->setText(tr("KL Curve"));
    _combinedButton->setToolTip(tr("CMYK Combined view"));
    const std::pair<QPushButton*, const char*> channelButtons[] = {{_cyanButton, "Cyan view"},
                                                                   {_magentaButton, "Magenta view"},
                                                                   {_yellowButton, "Yellow view"},
                                                                   {_blackButton, "Black view"}};
    for (const auto& channel : channelButtons) {
        channel.first->setToolTip(tr(channel.second));
        channel.first->setText(QString());
    }
    label_8->setText(QString());
    imgDropHintLbl->setText(tr("Drop an image file here\n\nor load an image file by clicking the button below."));
    btnLoadImage->setText(tr("Load Image..."));
    btnResetImage->setText(tr("Reset Image"));
    label_4->setText(QString());
}

}
