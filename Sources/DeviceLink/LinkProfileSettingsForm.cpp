/*
 * Builds the device-link settings page in code: a left column of three collapsible-looking
 * sections and a right column with the curve area. Small helpers make the recurring pieces
 * (caption, slider, combo box, row, panel), and setupUi() puts them together from top to bottom,
 * keeping pointers to the widgets the page works with. Controls are created before the row that
 * takes them in, and a panel before its rows. Connecting slots by name comes last, since it needs
 * the finished widget tree. Values set here are only starting states; nothing is read from the
 * settings record.
 */
#include "LinkProfileSettingsForm.h"

#include "ArdleStyleSliderWidget.h"
#include "FormBuilding.h"
#include "ReflectionContainerWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace LinkSettingsFormParts {

using namespace FormBuilding;

// The form is no QObject and so has no tr() of its own; this one looks texts up under the form's
// class name. Without a translation the text comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("LinkProfileSettingsForm", text);
}

// Stores a help key, not a readable text, as the widget's What's This string. Returning the same
// pointer with its own type lets the call wrap the creation of a widget.
template <typename Widget>
Widget* helped(Widget* widget, const char* key)
{
    widget->setWhatsThis(QString::fromLatin1(key));
    return widget;
}

// The fixed width of 180, shared with the expander buttons, and the right alignment make the
// captions of different rows end on one line.
QLabel* caption(QWidget* parent, const char* name, const char* text)
{
    auto* label = make<QLabel>(parent, name);
    label->setText(tr(text));
    label->setFixedSize(180, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Asks for zero decimals. Limits are left to the caller; in this form only the black-start slider
// gets one.
ArdleStyleSliderWidget* slider(QWidget* parent, const char* name)
{
    auto* made = make<ArdleStyleSliderWidget>(parent, name);
    setFixedWidth(made, 232);
    made->setNumDecimal(0);
    return made;
}

QCheckBox* checkBox(QWidget* parent, const char* name, bool checked)
{
    auto* box = make<QCheckBox>(parent, name);
    setFixedHeight(box, 22);
    box->setChecked(checked);
    return box;
}

// Adding the first item to an empty box selects it, so index 0 is current unless the caller
// changes it. The texts are translated, so code that uses the box should go by the index, and the
// order of the items matters.
QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> items, int minimumWidth)
{
    auto* box = make<QComboBox>(parent, name);
    box->setMinimumWidth(minimumWidth);
    for (const char* item : items)
        box->addItem(tr(item));
    return box;
}

// A row widget of a caption, its controls and a closing spacer.
QWidget* row(QWidget* parent, const char* name, const char* help, std::initializer_list<QWidget*> widgets)
{
    // The help key goes on the row widget as a whole, so the caption and controls inside need none
    // of their own.
    auto* rowWidget = helped(make<QWidget>(parent, name), help);
    auto* rowLayout = layout<QHBoxLayout>(rowWidget, "", 0, 0, 0, 0, 0);
    bool first = true;
    for (QWidget* widget : widgets) {
        // The controls were created on the surrounding panel. Under the row widget they are shown,
        // hidden and disabled together with it.
        widget->setParent(rowWidget);
        rowLayout->addWidget(widget);
        // Only the first widget, the caption, is followed by a gap of 7. A slider and its percent
        // sign therefore get no such spacer between them, and the closing spacer takes up the
        // spare width so that the row stays packed to the left.
        if (first)
            rowLayout->addItem(fixedH(7));
        first = false;
    }
    rowLayout->addItem(expandingH());
    return rowWidget;
}

// A section heading that can be checked and starts checked, matching panels that start visible. It
// is not connected to a panel here; whoever handles its signals has to show or hide the section.
QPushButton* expander(QWidget* parent, const char* name, const char* text, const char* help)
{
    auto* button = helped(make<QPushButton>(parent, name), help);
    button->setText(tr(text));
    button->setFixedSize(180, 22);
    button->setFont(pointFont(0, true));
    setStyleClass(button, "expandablebutton");
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(false);
    button->setIcon(sectionIcon());
    return button;
}

// Hands back two things: the panel as the result, and its column layout through rows, to which the
// caller then adds the rows in display order.
QWidget* panel(QWidget* parent, const char* name, const char* help, QVBoxLayout*& rows)
{
    auto* widget = helped(make<QWidget>(parent, name), help);
    rows = layout<QVBoxLayout>(widget, "", 0, -1, 7, -1, -1);
    return widget;
}

// An expander with its control beside it, as one row of the column.
void addExpanderRow(QVBoxLayout* column, QPushButton* expander, QWidget* control)
{
    // Created without a parent; addLayout() below makes the column its owner.
    auto* expanderRow = new QHBoxLayout();
    expanderRow->setSpacing(0);
    addLabelledControl(expanderRow, expander, control);
    column->addLayout(expanderRow);
}

QLabel* percent(QWidget* parent, const char* name)
{
    auto* label = make<QLabel>(parent, name);
    label->setText(QStringLiteral("%"));
    return label;
}

}

// Call it once per page: a second call would build another set of widgets and point the members at
// that set.
void LinkProfileSettingsForm::setupUi(QWidget* page)
{
    using namespace LinkSettingsFormParts;
    page->resize(1034, 625);
    page->setWindowTitle(QStringLiteral("linkprofilesettings"));
    setStyleClass(page, "setuppage");
    auto* columns = layout<QHBoxLayout>(page, "horizontalLayout");
    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    // The left column joins the page layout before the curve area does, which puts it on the left.
    // The layout also becomes owned by the page layout here.
    columns->addLayout(left);

    auto* title = new QHBoxLayout();
    title->setSpacing(6);
    label_4 = pictureLabel(page, "label_4", ":/DragIcons/DPSF-Icon-16x16.png");
    label_4->setMaximumSize(25, 25);
    displayProfileSettingsTitleLabel =
        helped(make<QLabel>(page, "displayProfileSettingsTitleLabel"), "devicelinkprofilesettings");
    displayProfileSettingsTitleLabel->setText(tr("Custom Color Correction Preferences"));
    setFixedHeight(displayProfileSettingsTitleLabel, 26);
    displayProfileSettingsTitleLabel->setFont(pointFont(8));
    setStyleClass(displayProfileSettingsTitleLabel, "headline");
    title->addWidget(label_4);
    title->addWidget(displayProfileSettingsTitleLabel);
    title->addItem(expandingH());
    left->addLayout(title);
    line_8 = separator(page, "line_8");
    // The separators ask for a width of at least 400, which also keeps the left column from
    // getting narrower than that.
    line_8->setMinimumSize(400, 10);
    left->addWidget(line_8);

    // Link type and black generation.
    btnLinkType = expander(page, "btnLinkType", "Link Matching Type:", "linkprofilesettings");
    // The English texts are also the lookup keys for translations, down to the space after "Save
    // Ink", so even a small edit needs the translation entry changed with it.
    cbLinkType = helped(combo(page, "cbLinkType",
                              {"Color, Use Destination Black Generation (default)", "Color, Use Source Black Generation",
                               "Color, Save Ink ", "Color, Custom Black Generation", "Spectral"},
                              270),
                        "blackgenoptions");
    addExpanderRow(left, btnLinkType, cbLinkType);
    // Filled in by panel() on the next line and not usable before that.
    QVBoxLayout* blackRows = nullptr;
    LinkTypeBlackGenWidget = panel(page, "LinkTypeBlackGenWidget", "linkprofilesettings", blackRows);
    QWidget* blackPanel = LinkTypeBlackGenWidget;
    lblMaxBlack = caption(blackPanel, "lblMaxBlack", "Full black separation:");
    chkMaxBlack = checkBox(blackPanel, "chkMaxBlack", false);
    fullBlackWidget = row(blackPanel, "fullBlackWidget", "usemaximumblack", {lblMaxBlack, chkMaxBlack});
    lblIntelligentBlack = caption(blackPanel, "lblIntelligentBlack", "Use Intelligent Black:");
    chkIntelligentBlack = checkBox(blackPanel, "chkIntelligentBlack", false);
    labelBlackStart = caption(blackPanel, "labelBlackStart", "Black Start:");
    sliderBlackStart = slider(blackPanel, "sliderBlackStart");
    // Black start ends at 90. The maximum-black and black-width sliders get no limit here and keep
    // the widget's own.
    sliderBlackStart->setUpperLimit(90);
    sliderMaxiumBlack = slider(blackPanel, "sliderMaxiumBlack");
    labelBlackCurve = caption(blackPanel, "labelBlackCurve", "Black Curve:");
    // The items stand in the order in which LinkProfileSettingsModel::blackCurveStrength() numbers
    // its choices: 0 medium, 1 light, 2 heavy. Reordering them here would need the same change
    // there.
    cbBlackCurve = combo(blackPanel, "cbBlackCurve", {"Medium (Default)", "Light", "Heavy"}, 125);
    sliderBlackWidth = slider(blackPanel, "sliderBlackWidth");
    // The list sets the display order from top to bottom. A braced list is evaluated from left to
    // right, so the rows are also created in that order. Only the first row is kept in a member;
    // the others can be reached by object name.
    for (QWidget* blackRow :
         {fullBlackWidget,
          row(blackPanel, "totalInkCoverageWidget_7", "useintelligentblack", {lblIntelligentBlack, chkIntelligentBlack}),
          row(blackPanel, "totalInkCoverageWidget_5", "klstart",
              {labelBlackStart, sliderBlackStart, percent(blackPanel, "label_5")}),
          row(blackPanel, "totalInkCoverageWidget_2", "klmaximum",
              {caption(blackPanel, "label_35", "Maximum Black:"), sliderMaxiumBlack, percent(blackPanel, "label_6")}),
          row(blackPanel, "totalInkCoverageWidget_3", "separationrange", {labelBlackCurve, cbBlackCurve}),
          row(blackPanel, "totalInkCoverageWidget_4", "blackwidth",
              {caption(blackPanel, "label_37", "Black Width:"), sliderBlackWidth})})
        blackRows->addWidget(blackRow);
    left->addWidget(LinkTypeBlackGenWidget);
    line_7 = separator(page, "line_7");
    line_7->setMinimumSize(400, 10);
    left->addWidget(line_7);

    // Link preferences.
    generalSettingsButton = expander(page, "generalSettingsButton", "Link Preferences", "devicelinkprofilesettings");
    addHeadingRow(left, generalSettingsButton);
    QVBoxLayout* preferenceRows = nullptr;
    preferencesWidget = panel(page, "preferencesWidget", "devicelinkprofilesettings", preferenceRows);
    QWidget* preferences = preferencesWidget;
    cbTableSize = helped(combo(preferences, "cbTableSize",
                               {"Very Small", "Small", "Medium (Default)", "Large", "Very Large"}, 125),
                         "linktablesize");
    cbTableSize->setMinimumHeight(22);
    // Index 2 is "Medium (Default)" and equals the record's default linkTableSize of 2; the five
    // items cover its range of 0 to 4.
    cbTableSize->setCurrentIndex(2);
    preferenceRows->addWidget(
        row(preferences, "tableSizeWidget", "linktablesize", {caption(preferences, "label_24", "Link Table Size:"), cbTableSize}));
    // The leading spacer pushes the icon and note to the right, under the table-size row. This is
    // a bare layout without a widget around it, so the icon and the label have to be shown or
    // hidden one by one.
    auto* warning = new QHBoxLayout();
    warning->setSpacing(6);
    warning->setContentsMargins(0, 5, 0, 5);
    warning->addItem(expandingH());
    _tableSizeWarningIcon =
        pictureLabel(preferences, "_tableSizeWarningIcon", ":/miroskin/LandingPage/Update-27x27 Kopie.png");
    _tableSizeWarningIcon->setMinimumSize(24, 17);
    _tableSizeWarningIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _tableSizeWarningLabel = make<QLabel>(preferences, "_tableSizeWarningLabel");
    _tableSizeWarningLabel->setText(
        tr("Note that the use of large link table sizes may significantly increase profile creation time. This "
           "impact on performance will vary depending on your workstation specifications."));
    _tableSizeWarningLabel->setWordWrap(true);
    _tableSizeWarningLabel->setMinimumWidth(300);
    warning->addWidget(_tableSizeWarningIcon);
    warning->addWidget(_tableSizeWarningLabel);
    preferenceRows->addLayout(warning);
    QLabel* versionCaption = caption(preferences, "label_11", "ICC profile version:");
    versionCaption->setWordWrap(true);
    cbVersion = helped(combo(preferences, "cbVersion", {"Version 2", "Version 4"}, 125), "iccprofileversion");
    // At least 125 wide, and as wide as its longest version name.
    setFixedHeight(cbVersion, 22);
    // The box follows its contents, while the minimum of 125 given to combo() still holds for
    // short texts.
    cbVersion->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    widgetVersion = row(preferences, "widgetVersion", "iccprofileversion", {versionCaption, cbVersion});
    cbColorMapping = helped(combo(preferences, "cbColorMapping",
                                  {"Relative Colorimetric with Black-Point Compensation (Default)", "Perceptual",
                                   "Absolute Colorimetric", "Relative Colorimetric"},
                                  340),
                            "renderingintent");
    cbColorMapping->setMinimumHeight(22);
    widgetColorMapping = row(preferences, "widgetColorMapping", "renderingintent",
                             {caption(preferences, "label_23", "Rendering Intent:"), cbColorMapping});
    sliderTotalInkCoverage = slider(preferences, "sliderTotalInkCoverage");
    totalInkCoverageWidget =
        row(preferences, "totalInkCoverageWidget", "totalinkcoverage",
            {caption(preferences, "label_34", "Total Ink Coverage:"), sliderTotalInkCoverage, percent(preferences, "label_3")});
    // The table-size row and its note were added to the layout earlier, so these three follow
    // below them.
    for (QWidget* preferenceRow : {widgetVersion, widgetColorMapping, totalInkCoverageWidget})
        preferenceRows->addWidget(preferenceRow);
    left->addWidget(preferencesWidget);
    line_6 = separator(page, "line_6");
    line_6->setMinimumSize(400, 10);
    left->addWidget(line_6);

    // Colour purity.
    btnColorPurity = expander(page, "btnColorPurity", "Color Purity", "channelsettings");
    // Made before the panel because this strip of buttons sits beside the expander in the heading
    // row, where other sections have a combo box or nothing.
    colorButtonsWidget = helped(make<QWidget>(page, "colorButtonsWidget"), "channelsettings");
    auto* buttons = layout<QHBoxLayout>(colorButtonsWidget, "", 7, 0, 0, 0, 0);
    struct ButtonSpec
    {
        int index;
        const char* name;
        const char* icon;
        const char* help;
    };
    // Listed in display order, with black first, whereas index is the colour index used by
    // colorButtons and by the record's colors. The first button shown is therefore stored at
    // position 3, the second at 0.
    const ButtonSpec specs[] = {{3, "btnBlack", "Black", "preserveblack"},  {0, "btnCyan", "Cyan", "preservecyan"},
                                {1, "btnMagenta", "Magenta", "preservemagenta"},
                                {2, "btnYellow", "Yellow", "preserveyellow"}, {4, "btnRed", "Red", "preservered"},
                                {5, "btnGreen", "Green", "preservegreen"},     {6, "btnBlue", "Blue", "preserveblue"}};
    for (const ButtonSpec& spec : specs) {
        auto* button = helped(make<QPushButton>(colorButtonsWidget, spec.name), spec.help);
        setFixed(button, 30, 30);
        button->setFlat(true);
        button->setCheckable(true);
        // Black starts selected, in line with the "Preserve Black:" caption set further down. The
        // buttons are not put into an exclusive group here, so checking one does not by itself
        // uncheck another.
        button->setChecked(spec.index == 3);
        setStyleClass(button, "inkbutton");
        // The icon name is part of the resource path: "Cyan" gives
        // ":/miroskin/minibuttons/Cyan-patch-14x14.png". It must match the resource's spelling and
        // is not translated.
        button->setIcon(QIcon(QStringLiteral(":/miroskin/minibuttons/%1-patch-14x14.png").arg(QLatin1String(spec.icon))));
        button->setIconSize(QSize(20, 20));
        buttons->addWidget(button);
        colorButtons[spec.index] = button;
    }
    addExpanderRow(left, btnColorPurity, colorButtonsWidget);
    QVBoxLayout* purityRows = nullptr;
    widgetColorPurity = panel(page, "widgetColorPurity", "channelsettings", purityRows);
    QWidget* purity = widgetColorPurity;
    lblPreserveChannel = caption(purity, "lblPreserveChannel", "Preserve Black:");
    chkPreserveColor = checkBox(purity, "chkPreserveColor", true);
    purityRows->addWidget(row(purity, "preserveWidget", "linkpreservecolor", {lblPreserveChannel, chkPreserveColor}));
    // Groups the solid-ink and the two range rows in one widget, so they can be hidden or disabled
    // together while the preserve row above stays as it is.
    widgetSpreadColor = helped(make<QWidget>(purity, "widgetSpreadColor"), "channelsettings");
    auto* spreadRows = layout<QVBoxLayout>(widgetSpreadColor, "", 0, 0, 0, 0, 0);
    cbSolidInkMapping = combo(widgetSpreadColor, "cbSolidInkMapping", {"Use Color Managed Solid", "Force 100% Solid"}, 200);
    widgetPreservationMapping =
        row(widgetSpreadColor, "widgetPreservationMapping", "solidinkmapping",
            {caption(widgetSpreadColor, "lblSolidInkMapping", "Solid Ink Mapping:"), cbSolidInkMapping});
    // Builds one range row and stores its label, slider and percent sign in the members passed by
    // reference. It uses widgetSpreadColor through this, so that widget has to exist before the
    // first call.
    const auto rangeRow = [this](const char* rowName, const char* help, const char* labelName, const char* text,
                                 const char* sliderName, const char* percentName, QLabel*& label,
                                 ArdleStyleSliderWidget*& rangeSlider, QLabel*& percentLabel) {
        label = caption(widgetSpreadColor, labelName, text);
        label->setWordWrap(true);
        // caption() fixed the height at 24, too low for these texts with their line break. The two
        // calls open it to 30 to 48 and leave the width at 180.
        label->setMinimumHeight(30);
        label->setMaximumHeight(48);
        rangeSlider = slider(widgetSpreadColor, sliderName);
        rangeSlider->setMaximumHeight(24);
        percentLabel = percent(widgetSpreadColor, percentName);
        percentLabel->setMaximumHeight(24);
        return row(widgetSpreadColor, rowName, help, {label, rangeSlider, percentLabel});
    };
    // Mind the slider names: the tone-range row holds sliderColorRange, and the color-range row
    // below holds sliderToneRange. The labels and percent signs follow the row they stand in.
    widgetSpreadAlongColor = rangeRow("widgetSpreadAlongColor", "tonerange", "lblToneRange",
                                      "Extend Tone Range\n from solid:", "sliderColorRange", "lblTonePercent",
                                      lblToneRange, sliderColorRange, lblTonePercent);
    widgetSpreadAwayColor = rangeRow("widgetSpreadAwayColor", "colorrange", "lblColorRange",
                                     "Extend Color Range\n from pure color:", "sliderToneRange", "lblColorPercent",
                                     lblColorRange, sliderToneRange, lblColorPercent);
    for (QWidget* spreadRow : {widgetPreservationMapping, widgetSpreadAlongColor, widgetSpreadAwayColor})
        spreadRows->addWidget(spreadRow);
    purityRows->addWidget(widgetSpreadColor);
    left->addWidget(widgetColorPurity);
    // Takes up the spare height, so the sections stay at the top when the page is tall or panels
    // are hidden.
    left->addItem(expandingV());

    // The black curve.
    _curveWidget = make<QWidget>(page, "_curveWidget");
    _curveWidget->setMinimumWidth(200);
    auto* curveColumn = layout<QVBoxLayout>(_curveWidget, "", 0, 0, 0, 0, 0);
    auto* titleBar = make<QWidget>(_curveWidget, "widget_5");
    setFixedHeight(titleBar, 24);
    setStyleClass(titleBar, "minititlebar");
    // The bar is 24 high: no margins above and below its 16-high contents.
    auto* titleLayout = layout<QHBoxLayout>(titleBar, "", 6, 8, 0, 0, 0);
    // Only the 16 by 16 place for a picture is made here; no picture is set.
    _inkCurveImageLabel = make<QLabel>(titleBar, "_inkCurveImageLabel");
    setFixed(_inkCurveImageLabel, 16, 16);
    _inkCurveLabel = make<QLabel>(titleBar, "_inkCurveLabel");
    _inkCurveLabel->setMinimumWidth(248);
    _inkCurveLabel->setText(tr("KL Curve"));
    titleLayout->addWidget(_inkCurveImageLabel);
    titleLayout->addWidget(_inkCurveLabel);
    titleLayout->addItem(expandingH());
    auto* frame = make<QWidget>(_curveWidget, "widget");
    setStyleClass(frame, "miniframe");
    auto* frameLayout = layout<QVBoxLayout>(frame, "", 0, 0, 0, 0, 0);
    widget_6 = make<QWidget>(frame, "widget_6");
    auto* plotArea = layout<QVBoxLayout>(widget_6, "", -1, 20, 20, 20, 20);
    // The drawing area for the curve. It is created empty and keeps at least 220 by 220.
    _reflectionContainerWidgetCurve = make<ReflectionContainerWidget>(widget_6, "_reflectionContainerWidgetCurve");
    _reflectionContainerWidgetCurve->setMinimumSize(220, 220);
    setStyleClass(_reflectionContainerWidgetCurve, "diagram");
    plotArea->addWidget(_reflectionContainerWidgetCurve);
    frameLayout->addWidget(widget_6);
    curveColumn->addWidget(titleBar);
    curveColumn->addWidget(frame);
    columns->addWidget(_curveWidget);

    // Searches the page's children by object name for slots called on_<object name>_<signal>, so
    // it must come after the last widget is made. A renamed object silently loses its link to a
    // slot with the old name.
    QMetaObject::connectSlotsByName(page);
}
