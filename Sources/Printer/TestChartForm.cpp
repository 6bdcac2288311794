/*
 * Builds the widget tree of the test chart settings page and fills in its texts. Small free
 * helpers create pre-configured widgets, rows and spacers, and setupUi combines them into a
 * scrolling column of settings on the left and a chart area on the right, storing the pointers in
 * the form's members. The widgets start without texts: setupUi calls retranslateUi near its end,
 * and only after that selects the default combo box entries, because retranslateUi is what fills
 * those lists. Signals are connected last, by object name, so the name strings handed to the
 * helpers are part of the wiring and not mere labels.
 */
#include "TestChartForm.h"

#include "ArdleStyleSliderWidget.h"
#include "FormBuilding.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace TestChartFormParts {

using FormBuilding::pageButton;

// A free function has no translation context of its own, so the context is fixed to
// "TestChartForm" here. The exact source text is the lookup key; when no translation is found,
// that source text comes back unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("TestChartForm", text);
}

// Returns the pointer it was given, with its own type, so that a widget can be created, named and
// stored in one expression. A null help leaves both the What's This text and mouse tracking
// untouched. With a help string, tracking is turned on as well, so the widget gets move events
// while no button is pressed. Several widgets may share one help string, as a label and its field
// usually do here.
template <typename Widget>
Widget* named(Widget* widget, const char* name, const char* help = nullptr)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (help) {
        widget->setWhatsThis(QString::fromLatin1(help));
        widget->setMouseTracking(true);
    }
    return widget;
}

// The layout has no parent yet. The caller has to hand it over with addLayout or setLayout, which
// also passes on ownership. Margins are left unset on purpose of the caller: nested in another
// layout that means none, but as the top layout of a widget it means the margins of the style, so
// callers using setLayout set them explicitly.
QHBoxLayout* hbox(const char* name, int spacing = 0)
{
    auto* layout = new QHBoxLayout;
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    return layout;
}

// With an owner, the layout installs itself as that widget's top layout at once. With null it
// stays free and must be added to another layout. Unlike hbox it zeroes the margins, so a caller
// that wants some has to set them after this call.
QVBoxLayout* vbox(QWidget* owner, const char* name, int spacing = 0)
{
    auto* layout = owner ? new QVBoxLayout(owner) : new QVBoxLayout;
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Turns mouse tracking on even though no help text is given, which named() alone would not do.
QWidget* container(QWidget* parent, const char* name)
{
    auto* widget = named(new QWidget(parent), name);
    widget->setMouseTracking(true);
    return widget;
}

// The vertical policy Minimum makes the 20 px a lower bound, so a spacer also keeps its row at
// least 20 px high.
void fixedSpacer(QBoxLayout* layout, int width)
{
    layout->addItem(new QSpacerItem(width, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

// The width is only a preferred size. The Expanding policy lets the spacer grow into free space
// and also shrink down to nothing, so a tight row loses its spacer before it squeezes the fields.
void expandingSpacer(QBoxLayout* layout, int width = 40)
{
    layout->addItem(new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

// No etched shadow under disabled text.
void transparentLight(QWidget* widget)
{
    // palette() gives a read-only reference, so the change is made on a copy and written back with
    // setPalette below.
    QPalette palette = widget->palette();
    // setColor with a group changes that one group only, hence the loop over the three. An alpha
    // of 0 makes the light colour invisible whatever its RGB part says.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Light, QColor(255, 255, 255, 0));
    widget->setPalette(palette);
}

// Header of a foldable section. It only sets up the button: the link to the widget that folds is
// not made here, and the button merely carries the open or closed state as its checked flag.
QPushButton* sectionButton(QWidget* parent, const char* name, const char* help)
{
    auto* button = named(new QPushButton(parent), name, help);
    button->setFlat(true);
    // Must come before setChecked, which has no effect on a button that is not checkable.
    button->setCheckable(true);
    button->setChecked(true);
    button->setFixedSize(180, 24);
    QFont font = button->font();
    font.setPointSize(11);
    font.setBold(true);
    font.setWeight(75);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    QIcon icon;
    // The On state belongs to a checked button, so the open picture shows while the section counts
    // as open. As the button starts checked, this is the first picture seen.
    icon.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    return button;
}

// The frame is 10 px high while the line itself is thin, so the rest of the height acts as the gap
// between two sections.
QFrame* sectionLine(QWidget* parent, const char* name)
{
    auto* line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(10);
    line->setStyleSheet(QStringLiteral("imageline"));
    return line;
}

// Labels are 180 px wide so that the fields of different rows start at the same x: 180 plus the 7
// px spacer gives 187. The height may go from 24 to 48 px, which leaves room for a long
// translation to wrap. With atLeast the 180 px become a minimum only and the label may grow wider.
QLabel* rowLabel(QWidget* parent, const char* name, const char* help = nullptr, bool atLeast = false)
{
    auto* label = named(new QLabel(parent), name, help);
    label->setMinimumSize(180, 24);
    label->setMaximumSize(atLeast ? QWIDGETSIZE_MAX : 180, 48);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setMouseTracking(true);
    return label;
}

// Gives the label no text; retranslateUi writes the unit into it. The 20 px are fixed, so a longer
// unit text would be cut off.
QLabel* unitLabel(QWidget* parent, const char* name, const char* help = nullptr)
{
    auto* label = named(new QLabel(parent), name, help);
    label->setFixedWidth(20);
    label->setFont(QFont(QStringLiteral("Calibri"), 12));
    return label;
}

// Range, value and width are left to the callers: the two paper size sliders get a fixed width,
// the margin sliders a maximum height, and the patch sliders stretch with their row.
ArdleStyleSliderWidget* slider(QWidget* parent, const char* name, const char* help)
{
    auto* widget = named(new ArdleStyleSliderWidget(parent), name, help);
    widget->setNumDecimal(1);
    widget->setMinimumSize(24, 24);
    return widget;
}

// The fixed width of 225 px fits the 450 px column: 180 for the label, 7 for the gap and 225 for
// the box make 412, and the trailing spacer takes the remaining 38.
QComboBox* comboBox(QWidget* parent, const char* name, const char* help)
{
    auto* box = named(new QComboBox(parent), name, help);
    box->setFixedSize(225, 22);
    return box;
}

// Label, 7 px, field, then the unit label (after 3 px) or an expanding spacer.
QHBoxLayout* settingRow(const char* name, QLabel* label, QWidget* field, QLabel* unit = nullptr)
{
    // The row comes back without a parent, and the caller decides between addLayout and setLayout.
    // The label and field already have their parent widget, which must be the one the row ends up
    // in.
    QHBoxLayout* row = hbox(name);
    row->addWidget(label);
    fixedSpacer(row, 7);
    row->addWidget(field);
    if (unit) {
        fixedSpacer(row, 3);
        row->addWidget(unit);
    } else {
        expandingSpacer(row);
    }
    return row;
}

// The pixmap is drawn at its own size from the top left corner, so it lines up with the first line
// of a warning text that wraps over several lines.
QLabel* warningIcon(QWidget* parent, const char* name)
{
    auto* icon = named(new QLabel(parent), name);
    icon->setMinimumSize(24, 17);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    return icon;
}

// The expanding spacer comes first, so free width gathers on the left and pushes icon and text to
// the right. The result is a layout, not a widget, and cannot be hidden as a whole: code that
// hides a warning has to hide both the icon and the text.
QHBoxLayout* warningRow(const char* name, QLabel* icon, QLabel* text, bool noRightMargin)
{
    QHBoxLayout* row = hbox(name, 6);
    row->setContentsMargins(-1, 5, noRightMargin ? 0 : -1, 5);
    expandingSpacer(row);
    row->addWidget(icon);
    text->setMinimumWidth(300);
    text->setWordWrap(true);
    row->addWidget(text);
    return row;
}

// Both buttons share the help text "pageorientation" and the outer size. Only the icon size
// differs, since one picture is upright and the other lies on its side. The buttons are not made
// checkable here.
QPushButton* orientationButton(QWidget* parent, const char* name, const char* picture, QSize iconSize)
{
    auto* button = named(new QPushButton(parent), name, "pageorientation");
    button->setFixedSize(40, 40);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("btn_workflow"));
    button->setIcon(QIcon(QString::fromLatin1(picture)));
    button->setIconSize(iconSize);
    return button;
}

// The 100 px are a minimum, so a longer translated caption can widen the button.
QPushButton* chartButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setMinimumWidth(100);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    return button;
}

}

// Run this once for a page: the outer layout is installed on it, and Qt does not replace a layout
// that a widget already has. The widgets belong to the page through Qt's parent chain and are
// deleted with it, so the form's members are plain pointers that must not be used after the page
// is gone.
void TestChartForm::setupUi(QWidget* page)
{
    using namespace TestChartFormParts;
    // A name given by the caller is kept; the default is set only when there is none.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("TestChartForm"));
    page->resize(975, 1003);
    page->setMinimumSize(0, 0);
    page->setMaximumSize(4400, 2200);
    page->setMouseTracking(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    horizontalLayout = new QHBoxLayout(page);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(10, 10, 5, 0);

    _controlWidget = container(page, "_controlWidget");
    // The same 450 is used again further down for the width of the scroll area, so the two have to
    // change together.
    _controlWidget->setFixedWidth(450);
    _controlWidget->setStyleSheet(QStringLiteral("imageline"));
    verticalLayout_8 = vbox(_controlWidget, "verticalLayout_8", 9);

    horizontalLayout_14 = hbox("horizontalLayout_14", 6);
    // A margin of -1 counts as unset and leaves that side to Qt's default. Only the top is fixed
    // to 0.
    horizontalLayout_14->setContentsMargins(-1, 0, -1, -1);
    label_4 = named(new QLabel(_controlWidget), "label_4");
    label_4->setMaximumSize(25, 25);
    label_4->setPixmap(QPixmap(QStringLiteral(":/Testchart-icon-16x16.png")));
    label_4->setScaledContents(false);
    _testChartLabel = named(new QLabel(_controlWidget), "_testChartLabel");
    _testChartLabel->setFixedHeight(26);
    _testChartLabel->setStyleSheet(QStringLiteral("headline"));
    fileLoadedLabel = named(new QLabel(_controlWidget), "fileLoadedLabel");
    fileLoadedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fileLoadedLabel->setAccessibleDescription(QString());
    horizontalLayout_14->addWidget(label_4);
    horizontalLayout_14->addWidget(_testChartLabel);
    horizontalLayout_14->addWidget(fileLoadedLabel);
    expandingSpacer(horizontalLayout_14);
    verticalLayout_8->addLayout(horizontalLayout_14);
    _ultraVioletLineFrame = sectionLine(_controlWidget, "_ultraVioletLineFrame");
    verticalLayout_8->addWidget(_ultraVioletLineFrame);

    // Device set-up.
    horizontalLayout_7 = hbox("horizontalLayout_7");
    // The three foldable sections share one pattern: a header row with a sectionButton, then a
    // QuvShrinkWidget with the rows that can fold away, added to the column right after the
    // header. Whatever sits in the header row, such as this combo box, is outside the shrinking
    // part and stays visible when the section is closed.
    deviceSetupButton = sectionButton(_controlWidget, "deviceSetupButton", "devicesetup");
    deviceTypeComboBox = comboBox(_controlWidget, "deviceTypeComboBox", "devicesetup");
    deviceTypeComboBox->setFont(QFont(deviceTypeComboBox->font().family(), 11));
    // StrongFocus takes the focus by Tab and by click, but not by turning the mouse wheel over the
    // box.
    deviceTypeComboBox->setFocusPolicy(Qt::StrongFocus);
    deviceTypeComboBox->setFrame(true);
    _deviceLabel = named(new QLabel(_controlWidget), "_deviceLabel");
    _deviceLabel->setFixedHeight(24);
    _deviceLabel->setMinimumWidth(232);
    _deviceLabel->setMaximumWidth(200);
    horizontalLayout_7->addWidget(deviceSetupButton);
    fixedSpacer(horizontalLayout_7, 7);
    horizontalLayout_7->addWidget(deviceTypeComboBox);
    horizontalLayout_7->addWidget(_deviceLabel);
    expandingSpacer(horizontalLayout_7, 47);
    verticalLayout_8->addLayout(horizontalLayout_7);

    // Each setting inside gets a widget of its own instead of a bare layout. Hiding that widget
    // removes label, field and spacers from the column in one step, which a layout cannot do.
    deviceSetupWidget = named(new QuvShrinkWidget(_controlWidget), "deviceSetupWidget");
    deviceSetupWidget->setMouseTracking(true);
    verticalLayout_4 = vbox(deviceSetupWidget, "verticalLayout_4");
    legacyChartWidget = named(new QWidget(deviceSetupWidget), "legacyChartWidget", "legacycharts");
    lblLegacyCharts = rowLabel(legacyChartWidget, "lblLegacyCharts", "legacycharts", true);
    chbLegacyCharts = named(new QCheckBox(legacyChartWidget), "chbLegacyCharts", "legacycharts");
    horizontalLayout_28 = settingRow("horizontalLayout_28", lblLegacyCharts, chbLegacyCharts);
    // This row becomes the top layout of its widget, where unset margins would take the values of
    // the style and indent it against the rows that are nested in other layouts.
    horizontalLayout_28->setContentsMargins(0, 0, 0, 0);
    legacyChartWidget->setLayout(horizontalLayout_28);
    verticalLayout_4->addWidget(legacyChartWidget);

    enableBarcodeWidget = container(deviceSetupWidget, "enableBarcodeWidget");
    labelBarCodeEnable = rowLabel(enableBarcodeWidget, "labelBarCodeEnable", "enablebarcode", true);
    // Lifts the 24 px minimum height set by rowLabel; the minimum width of 180 px stays, so the
    // check box keeps its place.
    labelBarCodeEnable->setMinimumHeight(0);
    dscaBarCodeEnabledCheckBox = named(new QCheckBox(enableBarcodeWidget), "dscaBarCodeEnabledCheckBox", "enablebarcode");
    transparentLight(dscaBarCodeEnabledCheckBox);
    // A plain widget that holds the picture label, so icon and holder show and hide together. The
    // text beside it is a separate widget and has to be switched on its own.
    barcodeWarningIcon = named(new QWidget(enableBarcodeWidget), "barcodeWarningIcon");
    barcodeWarningIcon->setMinimumWidth(30);
    verticalLayout_2 = vbox(barcodeWarningIcon, "verticalLayout_2");
    label_3 = named(new QLabel(barcodeWarningIcon), "label_3");
    label_3->setPixmap(QPixmap(QStringLiteral(":/miroskin/LandingPage/Update-27x27 Kopie.png")));
    verticalLayout_2->addWidget(label_3);
    lblSaveSettings = named(new QLabel(enableBarcodeWidget), "lblSaveSettings");
    lblSaveSettings->setMinimumWidth(186);
    lblSaveSettings->setWordWrap(true);
    // Assembled by hand, because settingRow takes a single field and this row also carries the
    // warning icon and its text. The 7 px after the label repeats the gap that settingRow uses.
    horizontalLayout_5 = hbox("horizontalLayout_5");
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_5->addWidget(labelBarCodeEnable);
    fixedSpacer(horizontalLayout_5, 7);
    horizontalLayout_5->addWidget(dscaBarCodeEnabledCheckBox);
    fixedSpacer(horizontalLayout_5, 7);
    horizontalLayout_5->addWidget(barcodeWarningIcon);
    horizontalLayout_5->addWidget(lblSaveSettings);
    expandingSpacer(horizontalLayout_5);
    enableBarcodeWidget->setLayout(horizontalLayout_5);
    verticalLayout_4->addWidget(enableBarcodeWidget);

    enableTightMarginsWidget = container(deviceSetupWidget, "enableTightMarginsWidget");
    labelTightMarginsEnable = rowLabel(enableTightMarginsWidget, "labelTightMarginsEnable", "enabletightmargins", true);
    dscaTightMarginsEnabledCheckBox =
        named(new QCheckBox(enableTightMarginsWidget), "dscaTightMarginsEnabledCheckBox", "enabletightmargins");
    horizontalLayout_17 = settingRow("horizontalLayout_17", labelTightMarginsEnable, dscaTightMarginsEnabledCheckBox);
    horizontalLayout_17->setContentsMargins(0, 0, 0, 0);
    enableTightMarginsWidget->setLayout(horizontalLayout_17);
    verticalLayout_4->addWidget(enableTightMarginsWidget);
    verticalLayout_8->addWidget(deviceSetupWidget);

    // Measurement modes.
    MModeWidget = container(_controlWidget, "MModeWidget");
    horizontalLayout_30 = new QHBoxLayout(MModeWidget);
    horizontalLayout_30->setObjectName(QStringLiteral("horizontalLayout_30"));
    horizontalLayout_30->setSpacing(0);
    // Only the bottom margin is fixed. As the top layout of MModeWidget, the other three sides
    // take the margins of the style, so this block sits slightly further in than the rows above
    // it.
    horizontalLayout_30->setContentsMargins(-1, -1, -1, 5);
    verticalLayout_21 = vbox(nullptr, "verticalLayout_21");
    verticalLayout_21->setSizeConstraint(QLayout::SetNoConstraint);
    // Replaces the zero margins from vbox. The 3 px at the top lower the label against the button
    // column beside it, which keeps its zero margins.
    verticalLayout_21->setContentsMargins(0, 3, 0, 0);
    lblMeasurementMode = named(new QLabel(MModeWidget), "lblMeasurementMode", "measurementmode");
    lblMeasurementMode->setFixedSize(180, 24);
    lblMeasurementMode->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblMeasurementMode->setWordWrap(true);
    verticalLayout_21->addWidget(lblMeasurementMode);
    // Takes up the height next to the four buttons, so that the label stays level with the first
    // one and is not centred against the whole group.
    verticalLayout_21->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_30->addLayout(verticalLayout_21);
    fixedSpacer(horizontalLayout_30, 7);
    verticalLayout_23 = vbox(nullptr, "verticalLayout_23");
    // Pairs the address of each member with its object name, so the loop can create the button and
    // store it in the form. The order of the entries is the order on screen.
    const std::pair<QRadioButton**, const char*> modes[] = {
        {&spotMode, "spotMode"}, {&singleScan, "singleScan"}, {&dualSpotMode, "dualSpotMode"}, {&dualScan, "dualScan"}};
    for (const auto& mode : modes) {
        // The four buttons share MModeWidget as parent, and this alone makes them exclusive: radio
        // buttons with the same parent form a group. Giving one of them another parent would let
        // two be checked at once. None is checked here.
        QRadioButton* button = named(new QRadioButton(MModeWidget), mode.second, "measurementmode");
        button->setMinimumHeight(24);
        button->setMaximumHeight(32);
        button->setStyleSheet(QStringLiteral("setuppage"));
        verticalLayout_23->addWidget(button);
        *mode.first = button;
    }
    horizontalLayout_30->addLayout(verticalLayout_23);
    horizontalLayout_30->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Fixed));
    verticalLayout_8->addWidget(MModeWidget);
    deviceSetupLine = sectionLine(_controlWidget, "deviceSetupLine");
    verticalLayout_8->addWidget(deviceSetupLine);

    // The easy-mode printer choice.
    _easyModePrinterSelectWidget = container(_controlWidget, "_easyModePrinterSelectWidget");
    verticalLayout_10 = vbox(_easyModePrinterSelectWidget, "verticalLayout_10");
    // Starts from the widget's own font, so only the point size changes. It is applied to the
    // three labels that sit beside a combo box.
    QFont small = _easyModePrinterSelectWidget->font();
    small.setPointSize(8);
    label = rowLabel(_easyModePrinterSelectWidget, "label", "selectprinter");
    label->setFont(small);
    _printerComboBox = comboBox(_easyModePrinterSelectWidget, "_printerComboBox", "selectPrinter");
    _printerComboBox->setIconSize(QSize(16, 16));
    // Placeholder at index 0, added without text. retranslateUi writes its caption with
    // setItemText(0, ...) and does not clear this box, so the entry has to exist before that call,
    // and printers added later survive a change of language.
    _printerComboBox->addItem(QIcon(QStringLiteral(":/No_Device.png")), QString());
    horizontalLayout_13 = settingRow("horizontalLayout_13", label, _printerComboBox);
    verticalLayout_10->addLayout(horizontalLayout_13);
    label_8 = rowLabel(_easyModePrinterSelectWidget, "label_8");
    // Narrows the height range of 24 to 48 px from rowLabel to exactly 24.
    label_8->setFixedSize(180, 24);
    _colorSpaceLabel = named(new QLabel(_easyModePrinterSelectWidget), "_colorSpaceLabel");
    _colorSpaceLabel->setMinimumSize(90, 24);
    _colorSpaceLabel->setAlignment(Qt::AlignCenter);
    _colorSpaceLabel->setScaledContents(false);
    horizontalLayout_11 = settingRow("horizontalLayout_11", label_8, _colorSpaceLabel);
    verticalLayout_10->addLayout(horizontalLayout_11);
    label_5 = rowLabel(_easyModePrinterSelectWidget, "label_5", "selectpapersize");
    label_5->setFont(small);
    _paperComboBox = comboBox(_easyModePrinterSelectWidget, "_paperComboBox", "selectpapersize");
    horizontalLayout_21 = settingRow("horizontalLayout_21", label_5, _paperComboBox);
    verticalLayout_10->addLayout(horizontalLayout_21);
    label_7 = rowLabel(_easyModePrinterSelectWidget, "label_7", "selecttestchartsize");
    label_7->setFont(small);
    _testChartSizeComboBox = comboBox(_easyModePrinterSelectWidget, "_testChartSizeComboBox", "selecttestchartsize");
    _testChartSizeComboBox->setSizeIncrement(0, 25);
    horizontalLayout_27 = settingRow("horizontalLayout_27", label_7, _testChartSizeComboBox);
    verticalLayout_10->addLayout(horizontalLayout_27);
    // The line is a child of the printer selection widget and not of the column, so it disappears
    // together with it and leaves no doubled separator.
    deviceSetupLine_2 = sectionLine(_easyModePrinterSelectWidget, "deviceSetupLine_2");
    verticalLayout_10->addWidget(deviceSetupLine_2);
    verticalLayout_8->addWidget(_easyModePrinterSelectWidget);

    // Page set-up.
    horizontalLayout_15 = hbox("horizontalLayout_15");
    // Follows the pattern of the device section. The paper format box is in the header row and so
    // remains usable while the sizes and margins below are folded away.
    paperSetupButton = sectionButton(_controlWidget, "paperSetupButton", "printsetup");
    paperFormatComboBox = comboBox(_controlWidget, "paperFormatComboBox", "papersize");
    paperFormatComboBox->setFocusPolicy(Qt::StrongFocus);
    transparentLight(paperFormatComboBox);
    horizontalLayout_15->addWidget(paperSetupButton);
    fixedSpacer(horizontalLayout_15, 7);
    horizontalLayout_15->addWidget(paperFormatComboBox);
    expandingSpacer(horizontalLayout_15);
    verticalLayout_8->addLayout(horizontalLayout_15);

    paperSetupWidget = named(new QuvShrinkWidget(_controlWidget), "paperSetupWidget");
    paperSetupWidget->setMouseTracking(true);
    verticalLayout_5 = vbox(paperSetupWidget, "verticalLayout_5");
    // Holds the width and height rows together, so both can be hidden with one call.
    paperSizeWidget = named(new QWidget(paperSetupWidget), "paperSizeWidget");
    verticalLayout_3 = vbox(paperSizeWidget, "verticalLayout_3");
    _paperWidthLabel = rowLabel(paperSizeWidget, "_paperWidthLabel", "paperwidth");
    transparentLight(_paperWidthLabel);
    _paperWidthSlider = slider(paperSizeWidget, "_paperWidthSlider", "paperwidth");
    // With the fixed 226 px the row needs 180 + 7 + 226 + 3 + 20 = 436 px, which fits the 450 px
    // column.
    _paperWidthSlider->setFixedWidth(226);
    _unitLabelWidth = unitLabel(paperSizeWidget, "_unitLabelWidth");
    horizontalLayout_19 = settingRow("horizontalLayout_19", _paperWidthLabel, _paperWidthSlider, _unitLabelWidth);
    verticalLayout_3->addLayout(horizontalLayout_19);
    _paperHeightLabel = rowLabel(paperSizeWidget, "_paperHeightLabel", "paperheight");
    transparentLight(_paperHeightLabel);
    _paperHeightSlider = slider(paperSizeWidget, "_paperHeightSlider", "paperheight");
    _paperHeightSlider->setFixedWidth(226);
    _unitLabelHeight = unitLabel(paperSizeWidget, "_unitLabelHeight");
    horizontalLayout_20 = settingRow("horizontalLayout_20", _paperHeightLabel, _paperHeightSlider, _unitLabelHeight);
    verticalLayout_3->addLayout(horizontalLayout_20);
    verticalLayout_5->addWidget(paperSizeWidget);

    pageOrientationWidget = container(paperSetupWidget, "pageOrientationWidget");
    horizontalLayout_23 = hbox("horizontalLayout_23");
    // The layout becomes the top layout of its widget further down. The sides are set to 0 to stay
    // in line with the other rows, while top and bottom keep the spacing of the style.
    horizontalLayout_23->setContentsMargins(0, -1, 0, -1);
    lblPaperOrientation = rowLabel(pageOrientationWidget, "lblPaperOrientation", "pageorientation");
    // Raises the label to the 40 px of the orientation buttons, so its text is centred against
    // them.
    lblPaperOrientation->setMinimumHeight(40);
    lblPaperOrientation->setMaximumHeight(42);
    transparentLight(lblPaperOrientation);
    _portraitButton = orientationButton(pageOrientationWidget, "_portraitButton", ":/IconTestChartPortrait.png", QSize(25, 30));
    _landscapeButton =
        orientationButton(pageOrientationWidget, "_landscapeButton", ":/IconTestChartLandscape.png", QSize(30, 40));
    horizontalLayout_23->addWidget(lblPaperOrientation);
    fixedSpacer(horizontalLayout_23, 7);
    horizontalLayout_23->addWidget(_portraitButton);
    fixedSpacer(horizontalLayout_23, 7);
    horizontalLayout_23->addWidget(_landscapeButton);
    expandingSpacer(horizontalLayout_23, 146);
    pageOrientationWidget->setLayout(horizontalLayout_23);
    verticalLayout_5->addWidget(pageOrientationWidget);

    horizontalLayout_24 = hbox("horizontalLayout_24");
    label_10 = rowLabel(paperSetupWidget, "label_10", "testchartmargins");
    // Bottom alignment brings this heading close to the picture and sliders in the next row, which
    // it belongs to.
    label_10->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    transparentLight(label_10);
    horizontalLayout_24->addWidget(label_10);
    fixedSpacer(horizontalLayout_24, 251);
    verticalLayout_5->addLayout(horizontalLayout_24);

    horizontalLayout_8 = hbox("horizontalLayout_8");
    label_2 = named(new QLabel(paperSetupWidget), "label_2", "testchartmargins");
    // The height matches the four margin rows beside it: four sliders of 24 px with no spacing
    // between them make 96 px. Adding a row or changing the slider height calls for a new value
    // here.
    label_2->setFixedSize(180, 96);
    label_2->setPixmap(QPixmap(QStringLiteral(":/miroskin/Margin_Setup.png")));
    label_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    marginsWidget = named(new QWidget(paperSetupWidget), "marginsWidget");
    verticalLayout = vbox(marginsWidget, "verticalLayout");
    // Holds addresses of the form's member pointers, not the pointers themselves, because the
    // widgets do not exist yet when the table is filled. The loop creates them and writes them
    // through these addresses.
    struct MarginRow {
        QHBoxLayout** row;
        const char* rowName;
        ArdleStyleSliderWidget** slider;
        const char* sliderName;
        QLabel** unit;
        const char* unitName;
    };
    // The entries are laid out from top to bottom in this order. Each address must be paired with
    // the name of the same member, since slots are found by that name.
    const MarginRow margins[] = {
        {&horizontalLayout_6, "horizontalLayout_6", &_topMarginSlider, "_topMarginSlider", &_unitLabelTop, "_unitLabelTop"},
        {&horizontalLayout_12, "horizontalLayout_12", &_leftMarginSlider, "_leftMarginSlider", &_unitLabelLeft, "_unitLabelLeft"},
        {&horizontalLayout_25, "horizontalLayout_25", &_rightMarginSlider, "_rightMarginSlider", &_unitLabelRight,
         "_unitLabelRight"},
        {&horizontalLayout_26, "horizontalLayout_26", &_bottomMarginSlider, "_bottomMarginSlider", &_unitLabelBottom,
         "_unitLabelBottom"},
    };
    // The const reference protects the addresses in the table, not the members they lead to, so
    // the loop may assign through them. The helper slider() and the field margin.slider share a
    // name without a clash, as the field is reached only through the object.
    for (const MarginRow& margin : margins) {
        *margin.slider = slider(marginsWidget, margin.sliderName, "testchartmargins");
        (*margin.slider)->setMaximumHeight(24);
        *margin.unit = unitLabel(marginsWidget, margin.unitName);
        *margin.row = hbox(margin.rowName);
        (*margin.row)->addWidget(*margin.slider);
        fixedSpacer(*margin.row, 3);
        (*margin.row)->addWidget(*margin.unit);
        verticalLayout->addLayout(*margin.row);
    }
    horizontalLayout_8->addWidget(label_2);
    fixedSpacer(horizontalLayout_8, 7);
    horizontalLayout_8->addWidget(marginsWidget);
    verticalLayout_5->addLayout(horizontalLayout_8);
    verticalLayout_8->addWidget(paperSetupWidget);
    paperSetupLine = sectionLine(_controlWidget, "paperSetupLine");
    verticalLayout_8->addWidget(paperSetupLine);

    // Patch layout.
    horizontalLayout_31 = hbox("horizontalLayout_31");
    patchLayoutButton = sectionButton(_controlWidget, "patchLayoutButton", "patchlayout");
    // sectionButton has fixed both minimum and maximum at 180 px. Setting the maximum to 240
    // loosens that, so the button can widen for a longer caption; the height remains fixed at 24.
    patchLayoutButton->setMinimumWidth(180);
    patchLayoutButton->setMaximumWidth(240);
    patchLayoutDefaultCheckBox = named(new QCheckBox(_controlWidget), "patchLayoutDefaultCheckBox", "patchlayout");
    patchLayoutDefaultCheckBox->setCheckable(true);
    patchLayoutDefaultCheckBox->setMinimumSize(24, 24);
    patchLayoutDefaultCheckBox->setMaximumHeight(24);
    transparentLight(patchLayoutDefaultCheckBox);
    horizontalLayout_31->addWidget(patchLayoutButton);
    fixedSpacer(horizontalLayout_31, 7);
    horizontalLayout_31->addWidget(patchLayoutDefaultCheckBox);
    verticalLayout_8->addLayout(horizontalLayout_31);

    // The sliders in this section get no fixed width. After 180 for the label, 7 and 3 for the
    // gaps and 20 for the unit, up to 240 of the 450 px are left for them.
    patchLayoutWidget = named(new QuvShrinkWidget(_controlWidget), "patchLayoutWidget");
    patchLayoutWidget->setMouseTracking(true);
    verticalLayout_7 = vbox(patchLayoutWidget, "verticalLayout_7");
    label_15 = rowLabel(patchLayoutWidget, "label_15", "patchwidth");
    transparentLight(label_15);
    _patchWidthSlider = slider(patchLayoutWidget, "_patchWidthSlider", "patchwidth");
    _unitLabePatchHeight = unitLabel(patchLayoutWidget, "_unitLabePatchHeight", "patchheight");
    horizontalLayout_2 = settingRow("horizontalLayout_2", label_15, _patchWidthSlider, _unitLabePatchHeight);
    verticalLayout_7->addLayout(horizontalLayout_2);
    label_16 = rowLabel(patchLayoutWidget, "label_16", "patchheight");
    transparentLight(label_16);
    _patchHeightSlider = slider(patchLayoutWidget, "_patchHeightSlider", "patchheight");
    _unitLabePatchWidth = unitLabel(patchLayoutWidget, "_unitLabePatchWidth");
    horizontalLayout_3 = settingRow("horizontalLayout_3", label_16, _patchHeightSlider, _unitLabePatchWidth);
    verticalLayout_7->addLayout(horizontalLayout_3);
    lblHeaderLength = rowLabel(patchLayoutWidget, "lblHeaderLength", "headerlength");
    transparentLight(lblHeaderLength);
    headerLengthTss = slider(patchLayoutWidget, "headerLengthTss", "headerlength");
    _unitLabelHeaderLength = unitLabel(patchLayoutWidget, "_unitLabelHeaderLength");
    horizontalLayout_10 = settingRow("horizontalLayout_10", lblHeaderLength, headerLengthTss, _unitLabelHeaderLength);
    verticalLayout_7->addLayout(horizontalLayout_10);
    verticalLayout_8->addWidget(patchLayoutWidget);

    // Both warnings are children of the column, not of patchLayoutWidget, so folding the patch
    // section does not hide them. They are not hidden here either: the code that checks the values
    // has to set their visibility from the start.
    _patchWidthWarningIcon = warningIcon(_controlWidget, "_patchWidthWarningIcon");
    _patchWidthWarningLabel = named(new QLabel(_controlWidget), "_patchWidthWarningLabel");
    horizontalLayout_22 = warningRow("horizontalLayout_22", _patchWidthWarningIcon, _patchWidthWarningLabel, false);
    verticalLayout_8->addLayout(horizontalLayout_22);
    _patchHeightWarningIcon = warningIcon(_controlWidget, "_patchHeightWarningIcon");
    _patchHeightWarningLabel = named(new QLabel(_controlWidget), "_patchHeightWarningLabel");
    horizontalLayout_29 = warningRow("horizontalLayout_29", _patchHeightWarningIcon, _patchHeightWarningLabel, true);
    verticalLayout_8->addLayout(horizontalLayout_29);
    paperSetupLine_2 = sectionLine(_controlWidget, "paperSetupLine_2");
    verticalLayout_8->addWidget(paperSetupLine_2);

    // Units.
    widget = container(_controlWidget, "widget");
    verticalLayout_6 = vbox(widget, "verticalLayout_6");
    horizontalLayout_16 = hbox("horizontalLayout_16");
    // 18 px of indent and a label of 162 px add up to the 180 px of the other labels, so this
    // combo box also starts at 187 px.
    fixedSpacer(horizontalLayout_16, 18);
    label_6 = named(new QLabel(widget), "label_6", "units");
    label_6->setFixedWidth(162);
    label_6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_6->setWordWrap(true);
    label_6->setStyleSheet(QStringLiteral("noneexpandablebutton"));
    horizontalLayout_16->addWidget(label_6);
    fixedSpacer(horizontalLayout_16, 7);
    paperDimensionUnitsComboBox = comboBox(widget, "paperDimensionUnitsComboBox", "units");
    paperDimensionUnitsComboBox->setFocusPolicy(Qt::StrongFocus);
    horizontalLayout_16->addWidget(paperDimensionUnitsComboBox);
    expandingSpacer(horizontalLayout_16);
    verticalLayout_6->addLayout(horizontalLayout_16);
    verticalLayout_8->addWidget(widget);
    paperSetupLine_3 = sectionLine(_controlWidget, "paperSetupLine_3");
    verticalLayout_8->addWidget(paperSetupLine_3);
    verticalLayout_8->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Gives the stretch to the last item, the spacer added just before, so spare height gathers
    // under the sections instead of spreading between them. The index is taken from count(), so
    // nothing may be inserted between these two lines, and new sections belong above the spacer.
    verticalLayout_8->setStretch(verticalLayout_8->count() - 1, 1);
    // The column scrolls on its own where the page is lower than its opened
    // sections; its rows keep their height.
    _controlScroller = new QScrollArea(page);
    _controlScroller->setObjectName(QStringLiteral("_controlScroller"));
    _controlScroller->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area resize the column with its viewport, though never below the column's
    // minimum size; from that point on the scroll bar appears.
    _controlScroller->setWidgetResizable(true);
    _controlScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _controlScroller->viewport()->setAutoFillBackground(false);
    _controlScroller->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The column is never lower than its rows ask for: the scroller shows it.
    _controlWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Moves the column from the page into the scroll area, which owns it from now on. It is still
    // a descendant of the page, so the lookup by object name at the end reaches its widgets.
    _controlScroller->setWidget(_controlWidget);
    // Has to follow setWidget, which switches the automatic background fill of the widget on. Set
    // earlier, it would be undone and the column would paint over the page's background.
    _controlWidget->setAutoFillBackground(false);
    // Reserves room for the vertical scroll bar next to the 450 px column. With a bar of 17 px,
    // for example, the area is 467 px wide. Without this, the bar would cover the right edge of
    // the column, and the horizontal bar is switched off, so nobody could scroll there.
    _controlScroller->setFixedWidth(450 + _controlScroller->verticalScrollBar()->sizeHint().width());
    horizontalLayout->addWidget(_controlScroller);

    verticalLayout_11 = vbox(nullptr, "verticalLayout_11");
    verticalLayout_14 = vbox(nullptr, "verticalLayout_14");
    horizontalLayout->addLayout(verticalLayout_11);
    horizontalLayout->addLayout(verticalLayout_14);

    // Chart area.
    _colorChartWidget = container(page, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(300);
    verticalLayout_9 = vbox(_colorChartWidget, "verticalLayout_9");
    // Replaces the zero margins set by vbox, leaving more room below the chart frame than around
    // its other sides.
    verticalLayout_9->setContentsMargins(30, 30, 30, 60);
    widget_2 = named(new QWidget(_colorChartWidget), "widget_2");
    widget_2->setFixedHeight(28);
    widget_2->setStyleSheet(QStringLiteral("minititlebar"));
    horizontalLayout_9 = new QHBoxLayout(widget_2);
    horizontalLayout_9->setObjectName(QStringLiteral("horizontalLayout_9"));
    horizontalLayout_9->setSpacing(0);
    horizontalLayout_9->setContentsMargins(0, 0, 0, 0);
    // This spacer and its twin after the label are equal, so the page text is centred in the space
    // left of the two arrow buttons, not in the whole bar.
    expandingSpacer(horizontalLayout_9, 82);
    _pageLabel = named(new QLabel(widget_2), "_pageLabel");
    _pageLabel->setMaximumHeight(22);
    _pageLabel->setAlignment(Qt::AlignCenter);
    horizontalLayout_9->addWidget(_pageLabel);
    expandingSpacer(horizontalLayout_9, 82);
    pageBackButton = pageButton(widget_2, "pageBackButton", 28, "minibutton_left", ":/miroskin/minibuttons/Left-arrow-14x14.png",
                                ":/miroskin/minibuttons/Left-arrow-disabled-14x14.png");
    pageForwardButton = pageButton(widget_2, "pageForwardButton", 27, "minibutton_right",
                                   ":/miroskin/minibuttons/Right-arrow-14x14.png",
                                   ":/miroskin/minibuttons/Right-arrow-disabled-14x14.png");
    horizontalLayout_9->addWidget(pageBackButton);
    horizontalLayout_9->addWidget(pageForwardButton);
    fixedSpacer(horizontalLayout_9, 10);
    verticalLayout_9->addWidget(widget_2);

    widget_3 = named(new QWidget(_colorChartWidget), "widget_3");
    widget_3->setStyleSheet(QStringLiteral("miniframe"));
    verticalLayout_16 = new QVBoxLayout(widget_3);
    verticalLayout_16->setObjectName(QStringLiteral("verticalLayout_16"));
    verticalLayout_16->setSpacing(6);
    verticalLayout_16->setContentsMargins(-1, 9, -1, 9);
    _reflectionContainerWidget = named(new ReflectionContainerWidget(widget_3), "_reflectionContainerWidget");
    // The stretch of 1 gives spare height to the chart view, while the disclaimer and the button
    // row below keep only what they need.
    verticalLayout_16->addWidget(_reflectionContainerWidget, 1);
    // Wraps the icon and text in one widget, so that the whole notice can be shown or hidden with
    // a single call, unlike the rows from warningRow.
    fograDisclaimerWidget = named(new QWidget(widget_3), "fograDisclaimerWidget");
    verticalLayout_15 = vbox(fograDisclaimerWidget, "verticalLayout_15");
    horizontalLayout_18 = hbox("horizontalLayout_18");
    // Expanding spacers at both ends keep the icon and text in the middle of the row; the print
    // and save buttons below are centred in the same way.
    expandingSpacer(horizontalLayout_18);
    label_9 = warningIcon(fograDisclaimerWidget, "label_9");
    horizontalLayout_18->addWidget(label_9);
    lblFograWarning = named(new QLabel(fograDisclaimerWidget), "lblFograWarning");
    lblFograWarning->setStyleSheet(QStringLiteral("black_text"));
    lblFograWarning->setTextFormat(Qt::AutoText);
    lblFograWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblFograWarning->setWordWrap(true);
    horizontalLayout_18->addWidget(lblFograWarning);
    expandingSpacer(horizontalLayout_18);
    verticalLayout_15->addLayout(horizontalLayout_18);
    verticalLayout_16->addWidget(fograDisclaimerWidget);
    widget_4 = named(new QWidget(widget_3), "widget_4");
    widget_4->setFixedHeight(24);
    verticalLayout_13 = vbox(widget_4, "verticalLayout_13");
    widget_5 = named(new QWidget(widget_4), "widget_5");
    verticalLayout_12 = vbox(widget_5, "verticalLayout_12");
    horizontalLayout_4 = hbox("horizontalLayout_4");
    expandingSpacer(horizontalLayout_4);
    _btnPrint = chartButton(widget_5, "_btnPrint");
    horizontalLayout_4->addWidget(_btnPrint);
    fixedSpacer(horizontalLayout_4, 10);
    _btnSaveAs = chartButton(widget_5, "_btnSaveAs");
    horizontalLayout_4->addWidget(_btnSaveAs);
    expandingSpacer(horizontalLayout_4);
    verticalLayout_12->addLayout(horizontalLayout_4);
    verticalLayout_13->addWidget(widget_5);
    verticalLayout_16->addWidget(widget_4);
    verticalLayout_9->addWidget(widget_3, 1);
    // Only the chart area has a stretch, and the scroll area has a fixed width, so a wider window
    // benefits the chart alone.
    horizontalLayout->addWidget(_colorChartWidget, 1);

    // Has to run before the two index calls below: the combo boxes are still empty here, and
    // selecting an index in an empty box selects nothing.
    retranslateUi(page);
    // Index 1 is "Medium" in the list Small, Medium, Large.
    _testChartSizeComboBox->setCurrentIndex(1);
    // Counting from "Custom Paper Size ..." as 0, index 16 is "Paper Size Letter". Inserting or
    // moving an entry before it in retranslateUi means adapting this number.
    paperFormatComboBox->setCurrentIndex(16);
    // Looks through the page's children for object names that match slots of the page named
    // on_<object name>_<signal>, so the widgets must all exist and be named by now. A renamed
    // object leaves its slot unconnected. Since this comes last, the default selections above do
    // not trigger those slots.
    QMetaObject::connectSlotsByName(page);
}

// Can be called again when the language changes, but the boxes that are cleared and refilled fall
// back to their first entry: device, chart size, paper format and units. The caller has to save
// these selections and restore them afterwards, as setupUi does with its defaults. On such a later
// call, slots already connected to these boxes also see the index changes.
void TestChartForm::retranslateUi(QWidget* page)
{
    using namespace TestChartFormParts;
    page->setWindowTitle(tr("Form"));
    _testChartLabel->setText(tr("Default test chart"));
    deviceSetupButton->setText(tr("Device setup"));
    // Without clearing first, each further call would append the entries a second time.
    deviceTypeComboBox->clear();
    deviceTypeComboBox->addItem(tr("Ostrel"));
    lblLegacyCharts->setText(tr("Use legacy charts:"));
    labelBarCodeEnable->setText(tr("Enable barcode:"));
    lblSaveSettings->setText(tr("Saving your settings is required before printing test chart"));
    labelTightMarginsEnable->setText(tr("Enable tight margins:"));
    MModeWidget->setWhatsThis(tr("measurementmode"));
    lblMeasurementMode->setText(tr("Measurement Mode:"));
    spotMode->setText(tr("Spot (M0)"));
    singleScan->setText(tr("Single scan (M0)"));
    dualSpotMode->setText(tr("Dual spot (M0,M1,M2 and OBC)"));
    dualScan->setText(tr("Dual scan (M0,M1,M2 and OBC)"));
    label->setText(tr("Select printer:"));
    // Changes only the caption of the placeholder created in setupUi. If index 0 has meanwhile
    // been given to another entry, that entry is the one renamed.
    _printerComboBox->setItemText(0, tr("No Printer connected"));
    label_5->setText(tr("Select paper size:"));
    label_7->setText(tr("Select test chart size:"));
    _testChartSizeComboBox->clear();
    // The position in the list carries the meaning, as setupUi selects by index. The trailing
    // blank in "Small " is part of the lookup key, so a translation entry must contain it as well.
    _testChartSizeComboBox->addItems({tr("Small "), tr("Medium"), tr("Large")});
    paperSetupButton->setText(tr("Page setup"));
    paperFormatComboBox->clear();
    // Keep the order in step with the index used in setupUi. Entry 0 is the custom size; the fixed
    // formats begin at 1 with A4.
    paperFormatComboBox->addItems({tr("Custom Paper Size ..."), tr("Paper Size A4"), tr("Paper Size A5"),
                                   tr("Paper Size A3"), tr("Paper Size A2"), tr("Paper Size 11 X 17"),
                                   tr("Paper Size 13 X 19"), tr("Paper Size B4"), tr("Paper Size B5_JIS"),
                                   tr("Paper Size B5_ISO"), tr("Paper Size C5"), tr("Paper Size Com_10"),
                                   tr("Paper Size DL"), tr("Paper Size Executive"), tr("Paper Size JPostD"),
                                   tr("Paper Size Legal"), tr("Paper Size Letter"), tr("Paper Size Monarch")});
    _paperWidthLabel->setText(tr("Paper width:"));
    _paperHeightLabel->setText(tr("Paper height:"));
    // Writes "mm" regardless of the unit chosen before. This agrees with the units box, which is
    // refilled below and then stands at index 0, also "mm". Code that restores "in" after a second
    // call has to update these labels too.
    for (QLabel* unit : {_unitLabelWidth, _unitLabelHeight, _unitLabelTop, _unitLabelLeft, _unitLabelRight,
                         _unitLabelBottom, _unitLabePatchHeight, _unitLabePatchWidth, _unitLabelHeaderLength})
        unit->setText(tr("mm"));
    lblPaperOrientation->setText(tr("Page orientation:"));
    label_10->setText(tr("Test chart margins: "));
    patchLayoutButton->setText(tr("Patch layout"));
    patchLayoutDefaultCheckBox->setText(tr("Use default"));
    label_15->setText(tr("Patch width:"));
    label_16->setText(tr("Patch height:"));
    lblHeaderLength->setText(tr("Header length:"));
    // The 10 mm here and the 7 mm in the next text are only wording; nothing in this function
    // compares values. If a limit changes, the text and its translations have to change along with
    // the check.
    _patchWidthWarningLabel->setText(tr("The chosen value is below the recommended minimum patch width of 10 mm. The "
                                        "device will not be able to measure in scan mode.\u201d"));
    _patchHeightWarningLabel->setText(tr("The chosen value is below the recommended minimum patch height of 7 mm. "
                                         "This setting may have a negative impact on the reliability of your "
                                         "measurements."));
    label_6->setText(tr("Units"));
    paperDimensionUnitsComboBox->clear();
    // "mm" comes first and is therefore the selected unit after filling; setupUi does not choose
    // another.
    paperDimensionUnitsComboBox->addItems({tr("mm"), tr("in")});
    // The placeholders %1 and %2 stay in the label as they are until other code replaces them with
    // the page number and the page count. A translation has to keep both, though it may swap their
    // order.
    _pageLabel->setText(tr("Page %1 of %2"));
    lblFograWarning->setText(tr("The control wedge is printed as the standard lays it out; print it without any "
                                "scaling."));
    _btnPrint->setText(tr("Print..."));
    _btnSaveAs->setText(tr("Save as..."));
}
