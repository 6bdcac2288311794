/*
 * Builds and drives the ink set-up controls: a row of ink labels and extra-ink buttons, and below
 * it a box for editing one extra ink. buildInkSetup must come first, as the members the other
 * methods use are null until then. An ink's colour goes into the three sliders and is read back
 * from them, so the sliders hold the state being edited while the swatch only mirrors it. The
 * buttons are painted separately, found by ink number or by the ink's channel.
 */
#include "InkSetupWidgets.h"

#include "ArdleStyleSliderWidget.h"
#include "DropAreaWidget.h"
#include "FormBuilding.h"
#include "LockLabel.h"
#include "Logger.h"
#include "PlusNColor.h"
#include "QuartzelSDKWrapper.h"
#include "QuvGlossyButton.h"
#include "QuvShrinkWidget.h"
#include "RgbColorValue.h"

#include <QColor>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace InkSetupDetail {

using namespace FormBuilding;

QLabel* inkLabel(QLabel* label, const char* name, bool editor)
{
    label->setObjectName(QString::fromLatin1(name));
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (editor)
        policy.setHorizontalStretch(3);
    label->setSizePolicy(policy);
    setFixed(label, 45, 45);
    label->setStyleSheet(QStringLiteral("n_color_flat"));
    label->setAlignment(Qt::AlignCenter);
    if (editor) {
        label->setFocusPolicy(Qt::StrongFocus);
        label->setWhatsThis(QStringLiteral("patchseteditor"));
        label->setMouseTracking(qstrcmp(name, "lblG") != 0);
    }
    return label;
}

// Starts as a grey plus sign; showInkButton later swaps in the ink's number and colour. The last
// three settings go by property name, so a misspelt name is not caught when compiling.
QuvGlossyButton* inkButton(QWidget* parent, const char* name)
{
    auto* button = make<QuvGlossyButton>(parent, name);
    setFixed(button, 45, 45);
    QFont font;
    font.setPointSize(20);
    button->setFont(font);
    setHelp(button, "inksetup");
    button->setStyleSheet(QStringLiteral("ink_setup_btn"));
    button->setText(QStringLiteral("+"));
    button->setProperty("color", QColor(101, 101, 101, 255));
    button->setProperty("useCheck", false);
    button->setProperty("doMouseHover", true);
    return button;
}

// caption, fixed gap of 7 x 20, control, expanding spacer 40 x 20.
QHBoxLayout* editorRow(const char* name, QLabel* label, QSpacerItem*& gap, QWidget* control, QSpacerItem*& spacer)
{
    auto* row = layout<QHBoxLayout>(nullptr, name, 0);
    row->addWidget(label);
    // gap and spacer are references to the caller's pointers, so the struct's members end up
    // pointing at these items, while the row owns them.
    gap = fixedH(7, 20);
    row->addItem(gap);
    row->addWidget(control);
    spacer = expandingH(40, 20);
    row->addItem(spacer);
    return row;
}

}

void InkSetupWidgets::buildInkSetup(QWidget* setup, QVBoxLayout* setupLayout, bool editor)
{
    buildInkRow(setup, setupLayout, editor);
    buildPlusNColorBox(setup, setupLayout, editor);
}

void InkSetupWidgets::buildInkRow(QWidget* setup, QVBoxLayout* setupLayout, bool editor)
{
    using namespace FormBuilding;
    using InkSetupDetail::inkButton;
    using InkSetupDetail::inkLabel;
    inkSetupLayout = layout<QHBoxLayout>(nullptr, "inkSetupLayout", 0, -1, 0, -1, 6);
    inkSetupIndent = fixedH(18, 0);
    inkSetupLayout->addItem(inkSetupIndent);
    _inkSetupLabel = make<QLabel>(setup, "_inkSetupLabel");
    setFixedHeight(_inkSetupLabel, 24);
    setHelp(_inkSetupLabel, "inksetup");
    _inkSetupLabel->setStyleSheet(QStringLiteral("noneexpandablebutton"));
    inkSetupLayout->addWidget(_inkSetupLabel);
    inkSetupSpacer = expandingH(40, 0);
    inkSetupLayout->addItem(inkSetupSpacer);
    setupLayout->addLayout(inkSetupLayout);

    _inkSetupWidget = make<QuvShrinkWidget>(setup, "_inkSetupWidget");
    _inkSetupWidget->setMinimumHeight(47);
    _inkSetupWidget->setMaximumHeight(unbounded);
    setHelp(_inkSetupWidget, "inksetup");
    horizontalLayout_17 = layout<QHBoxLayout>(_inkSetupWidget, "horizontalLayout_17", 0, 0, 0, 0, 0);
    horizontalLayout_16 = layout<QHBoxLayout>(nullptr, "horizontalLayout_16", 0, -1, -1, -1, 0);
    inkIndent = fixedH(30, 0);
    horizontalLayout_16->addItem(inkIndent);
    QWidget* inks = _inkSetupWidget;
    lblR = inkLabel(new QLabel(inks), "lblR", editor);
    lblG = inkLabel(new QLabel(inks), "lblG", editor);
    lblB = inkLabel(new QLabel(inks), "lblB", editor);
    // The casts are valid because inkLabel returns the very object just created, only typed as
    // QLabel.
    lblC = static_cast<LockLabel*>(inkLabel(new LockLabel(inks), "lblC", editor));
    lblM = static_cast<LockLabel*>(inkLabel(new LockLabel(inks), "lblM", editor));
    lblY = static_cast<LockLabel*>(inkLabel(new LockLabel(inks), "lblY", editor));
    lblK = static_cast<LockLabel*>(inkLabel(new LockLabel(inks), "lblK", editor));
    // The list needs one element type, so the LockLabel pointers are cast up to QLabel. Both the
    // R, G, B and the C, M, Y, K labels are built, and none is hidden here.
    for (QLabel* label : {lblR, lblG, lblB, static_cast<QLabel*>(lblC), static_cast<QLabel*>(lblM),
                          static_cast<QLabel*>(lblY), static_cast<QLabel*>(lblK)})
        horizontalLayout_16->addWidget(label);
    // The using declaration at the top of this method makes inkButton mean the builder in
    // InkSetupDetail; without it the member inkButton(int) would be found and these calls would
    // not compile.
    _5Button = inkButton(inks, "_5Button");
    _6Button = inkButton(inks, "_6Button");
    _7Button = inkButton(inks, "_7Button");
    _8Button = inkButton(inks, "_8Button");
    for (QuvGlossyButton* button : {_5Button, _6Button, _7Button, _8Button})
        horizontalLayout_16->addWidget(button);
    inkSpacer = expandingH(40, 0);
    horizontalLayout_16->addItem(inkSpacer);
    horizontalLayout_17->addLayout(horizontalLayout_16);
    setupLayout->addWidget(_inkSetupWidget);
}

void InkSetupWidgets::buildPlusNColorBox(QWidget* setup, QVBoxLayout* setupLayout, bool editor)
{
    using namespace FormBuilding;
    using InkSetupDetail::editorRow;
    const QString clearBackground = QStringLiteral("background-color: rgba(255, 255, 255, 0);");
    _plusNColorWidget = make<QuvShrinkWidget>(setup, "_plusNColorWidget");
    _plusNColorWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _plusNColorWidget->setMinimumHeight(195);
    _plusNColorWidget->setMouseTracking(true);
    QWidget* box = _plusNColorWidget;
    horizontalLayout_24 = layout<QHBoxLayout>(box, "horizontalLayout_24", 0, 0, 0, 0, 0);
    verticalLayout_7 = layout<QVBoxLayout>(nullptr, "verticalLayout_7", 2, -1, 10, -1, 12);
    horizontalLayout_2 = layout<QHBoxLayout>(nullptr, "horizontalLayout_2", 0, 20, 20, -1, 0);

    colorLabelWidget = make<QWidget>(box, "colorLabelWidget");
    // The children of this widget are placed by fixed geometry and not by a layout, so this
    // minimum is what reserves their width in the row.
    colorLabelWidget->setMinimumWidth(90);
    setHelp(colorLabelWidget, "dropPlusNColorFromHCM");
    colorLabelWidget->setStyleSheet(clearBackground);
    // Made first and therefore lowest among its siblings: updateInkSwatch colours it, and the
    // icon, drop area and text made after it lie on top. The clear backgrounds of icon and drop
    // area let the colour show through.
    _colorLabel = make<QLabel>(colorLabelWidget, "_colorLabel");
    _colorLabel->setGeometry(0, 10, 90, 90);
    setFixed(_colorLabel, 90, 90);
    _colorLabel->setAlignment(Qt::AlignCenter);
    setHelp(_colorLabel, "dropPlusNColorFromHCM");
    _colorLabel->setStyleSheet(clearBackground);
    dropIconLabel = pictureLabel(colorLabelWidget, "dropIconLabel", ":/miroskin/Patches.png");
    dropIconLabel->setGeometry(0, 12, 90, 51);
    dropIconLabel->setMaximumSize(90, 65);
    dropIconLabel->setAlignment(Qt::AlignCenter);
    setHelp(dropIconLabel, "dropPlusNColorFromHCM");
    dropIconLabel->setStyleSheet(clearBackground);
    dropAreaWidget = make<DropAreaWidget>(colorLabelWidget, "dropAreaWidget");
    // At 91 x 91 from y 10 it covers the 90 x 90 swatch. The icon (y 12 to 63) and the text (y 65
    // to 99) fit inside it without overlapping.
    dropAreaWidget->setGeometry(0, 10, 91, 91);
    setHelp(dropAreaWidget, "dropPlusNColorFromHCM");
    dropAreaWidget->setStyleSheet(clearBackground + QLatin1Char('\n'));
    dropBoxLabel = make<QLabel>(colorLabelWidget, "dropBoxLabel");
    dropBoxLabel->setGeometry(0, 65, 90, 34);
    dropBoxLabel->setMinimumWidth(90);
    dropBoxLabel->setFont(pointFont(9, false));
    dropBoxLabel->setAlignment(Qt::AlignCenter);
    dropBoxLabel->setWordWrap(true);
    setHelp(dropBoxLabel, "dropPlusNColorFromHCM");
    dropBoxLabel->setStyleSheet(QStringLiteral("tinyfont"));
    horizontalLayout_2->addWidget(colorLabelWidget);

    verticalLayout_8 = layout<QVBoxLayout>(nullptr, "verticalLayout_8", 0, 0, 0, -1, 10);
    label_2 = make<QLabel>(box, "label_2");
    label_2->setMinimumSize(68, 0);
    label_2->setMaximumSize(68, 24);
    label_2->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    setHelp(label_2, "inksetup");
    _plusNColorNameLineEdit = make<QLineEdit>(box, "_plusNColorNameLineEdit");
    setFixedWidth(_plusNColorNameLineEdit, 232);
    setHelp(_plusNColorNameLineEdit, "inksetup");
    horizontalLayout_26 = editorRow("horizontalLayout_26", label_2, nameGap, _plusNColorNameLineEdit, nameSpacer);
    horizontalLayout_26->setContentsMargins(-1, 0, -1, -1);
    verticalLayout_8->addLayout(horizontalLayout_26);
    // Describes one slider row. Its pointer references are bound to the struct's own members, so
    // assigning through a row in the loop below fills _LSlider, label_14 and the others; plain
    // pointer copies would lose the new widgets.
    struct LabRow
    {
        QHBoxLayout*& row;
        const char* rowName;
        QLabel*& label;
        const char* labelName;
        QSpacerItem*& gap;
        ArdleStyleSliderWidget*& slider;
        const char* sliderName;
        QSpacerItem*& spacer;
        bool fixedPolicy;
    };
    const LabRow rows[] = {
        {horizontalLayout_27, "horizontalLayout_27", label_14, "label_14", lGap, _LSlider, "_LSlider", lSpacer, true},
        {horizontalLayout_28, "horizontalLayout_28", label_15, "label_15", aGap, _ASlider, "_ASlider", aSpacer, true},
        {horizontalLayout_29, "horizontalLayout_29", label_3, "label_3", bGap, _BSlider, "_BSlider", bSpacer, false},
    };
    for (const LabRow& row : rows) {
        row.label = make<QLabel>(box, row.labelName);
        setFixed(row.label, 68, 24);
        // False for the b row alone, whose label does not get this policy.
        if (row.fixedPolicy)
            row.label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row.label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        setHelp(row.label, "inksetup");
        row.slider = make<ArdleStyleSliderWidget>(box, row.sliderName);
        setFixedWidth(row.slider, 232);
        setHelp(row.slider, "inksetup");
        row.slider->setFocusPolicy(Qt::StrongFocus);
        row.row = editorRow(row.rowName, row.label, row.gap, row.slider, row.spacer);
        verticalLayout_8->addLayout(row.row);
    }
    horizontalLayout_2->addLayout(verticalLayout_8);
    verticalLayout_7->addLayout(horizontalLayout_2);

    horizontalLayout_30 = layout<QHBoxLayout>(nullptr, "horizontalLayout_30", 8, -1, -1, -1, 10);
    // Leads the row, so the free width goes to its left and the buttons sit at the right.
    applySpacer = expandingH(40, 20);
    horizontalLayout_30->addItem(applySpacer);
    // Iterates over the addresses of the two members, so the new button is stored in the struct;
    // comparing the address tells which name it gets.
    for (QPushButton** button : {&_applyButton, &_cancelButton}) {
        *button = make<QPushButton>(box, button == &_applyButton ? "_applyButton" : "_cancelButton");
        (*button)->setMinimumSize(75, 22);
        (*button)->setMaximumSize(unbounded, 22);
        if (editor) {
            (*button)->setPalette(QPalette());
            (*button)->setWhatsThis(QString());
        }
        (*button)->setFlat(true);
        (*button)->setStyleSheet(QStringLiteral("btn_workflow"));
        horizontalLayout_30->addWidget(*button);
    }
    applyIndent = fixedH(18, 20);
    horizontalLayout_30->addItem(applyIndent);
    verticalLayout_7->addLayout(horizontalLayout_30);
    horizontalLayout_24->addLayout(verticalLayout_7);
    setupLayout->addWidget(_plusNColorWidget);
}

// The context is a parameter because the struct serves more than one form, and it is the key under
// which the translations are looked up. A text with no translation there comes back as written.
void InkSetupWidgets::retranslateInkSetup(const char* context)
{
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    _inkSetupLabel->setText(tr("Printer color setup"));
    lblR->setText(tr("R"));
    lblG->setText(tr("G"));
    lblB->setText(tr("B"));
    lblC->setText(tr("C"));
    lblM->setText(tr("M"));
    lblY->setText(tr("Y"));
    lblK->setText(tr("K"));
    _colorLabel->setText(QString());
    dropIconLabel->setText(QString());
    dropBoxLabel->setText(tr("Drop color from Hueverre\u00ae Color Manager"));
    label_2->setText(tr("Name:"));
    label_14->setText(tr("L:"));
    label_15->setText(tr("a:"));
    label_3->setText(tr("b:"));
    _applyButton->setText(tr("Apply"));
    _cancelButton->setText(tr("Cancel"));
}

// Starts the box at L 100, a 0, b 0, which is white. L stops at 1 and not 0, while a and b run
// from -120 to 120.
void InkSetupWidgets::initInkControls()
{
    _LSlider->setNumDecimal(1);
    _LSlider->setLowerLimit(1);
    _LSlider->setUpperLimit(100);
    _LSlider->setData(100);
    for (ArdleStyleSliderWidget* slider : {_ASlider, _BSlider}) {
        slider->setNumDecimal(1);
        slider->setLowerLimit(-120);
        slider->setUpperLimit(120);
        slider->setData(0);
    }
    lblC->setOverlayText(QStringLiteral("C"));
    lblM->setOverlayText(QStringLiteral("M"));
    lblY->setOverlayText(QStringLiteral("Y"));
    lblK->setOverlayText(QStringLiteral("K"));
}

// The numbers count from 1 but the members are named from 5: ink 1 gives _5Button and ink 3 gives
// buttons[2], which is _7Button. The range is tested before the array is read, so 0 or 5 gives
// null.
QuvGlossyButton* InkSetupWidgets::inkButton(int ink) const
{
    QuvGlossyButton* const buttons[] = {_5Button, _6Button, _7Button, _8Button};
    return ink >= 1 && ink <= 4 ? buttons[ink - 1] : nullptr;
}

// ink must be 1 to 4, as the pointer from inkButton is used unchecked. paintInkButton is the one
// that accepts an ink without a button.
void InkSetupWidgets::showInkButton(int ink, const PlusNColor& color)
{
    QuvGlossyButton* button = inkButton(ink);
    Quvx::LabColorValue lab = color.lab;
    button->show();
    button->setText(QString::number(ink));
    button->setProperty("color", lab.displayRGB(-1));
}

void InkSetupWidgets::showInkInBox(const PlusNColor& color, bool isDefault)
{
    // Shown first, because a hidden line edit cannot take the focus asked for below.
    _plusNColorWidget->show();
    _LSlider->setData(float(color.lab.L()));
    _ASlider->setData(float(color.lab.a()));
    _BSlider->setData(float(color.lab.b()));
    _plusNColorNameLineEdit->setText(color.name());
    // Reads the sliders, so it has to follow the three setData calls.
    updateInkSwatch();
    _plusNColorNameLineEdit->selectAll();
    _plusNColorNameLineEdit->setFocus(Qt::OtherFocusReason);
    // Set last, so that a run of inkTuned while the sliders are filled cannot leave the hint
    // hidden for a default ink.
    dropBoxLabel->setVisible(isDefault);
    dropIconLabel->setVisible(isDefault);
}

// Counterpart of showInkInBox. Only name and colour are written here; the channel, by which
// paintInkButton finds the button, is not set. The name is taken as typed, even when empty.
void InkSetupWidgets::takeInkFromBox(PlusNColor& ink) const
{
    ink.setName(_plusNColorNameLineEdit->text());
    ink.lab.setL(_LSlider->data());
    ink.lab.setA(_ASlider->data());
    ink.lab.setB(_BSlider->data());
}

bool InkSetupWidgets::paintInkButton(PlusNColor& ink, const QString& location)
{
    Quvx::RgbColorValue rgb;
    if (!ink.lab.convertToSrgb(rgb)) {
        Logger::mainLog()->error(location, QStringLiteral("lab.convertToSrgb(rgb) failed."));
        return false;
    }
    // A channel outside 1 to 4 has no button; the result is still true, since it only tells
    // whether the conversion worked.
    if (QuvGlossyButton* button = inkButton(ink.channel()))
        button->setProperty("color", QColor(rgb));
    return true;
}

void InkSetupWidgets::updateInkSwatch()
{
    // The casts cut off the decimals toward zero, so L 54.9 becomes 54 and a -3.7 becomes -3. The
    // swatch may thus differ slightly from the ink, which takeInkFromBox fills with the uncut
    // values.
    const QColor colour = QuartzelSDKWrapper::instance()->labToDisplayColor(int(_LSlider->data()), int(_ASlider->data()),
                                                                            int(_BSlider->data()));
    _colorLabel->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    // repaint draws at once, where update would wait for the event loop, so the swatch keeps up
    // while a slider is dragged.
    _colorLabel->repaint();
}

// Icon and text lie over the swatch, so they have to go for the colour to be seen whole.
// showInkInBox brings them back for a default ink.
void InkSetupWidgets::inkTuned()
{
    updateInkSwatch();
    dropBoxLabel->hide();
    dropIconLabel->hide();
}
