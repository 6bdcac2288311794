/*
 * Builds the widget tree of the OBC page and fills in its texts. Small helpers give captions,
 * values, panel buttons and rows a common size, font, help key and palette; setupUi calls them
 * from top to bottom, stores the results in the form's members, nests the layouts and ends with
 * retranslateUi and the automatic slot connection. Most texts and the combo box entries come from
 * retranslateUi, while the names and colons of the grey standards are set as their rows are built.
 * Object names matter as much as the pointers, because the slot connection finds widgets by name.
 */
#include "OBCParametersForm.h"

#include "FormBuilding.h"
#include "ReflectionContainerWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace OBCParametersFormParts {

using namespace FormBuilding;

// A free function has no QObject class to take a translation context from, so the context is named
// here. Translations filed under another context name would not be found.
QString tr(const char* text)
{
    return QCoreApplication::translate("OBCParametersForm", text);
}

// The palette of the page's captions and controls: a clear Light role.
void clearLight(QWidget* widget)
{
    QPalette palette = widget->palette();
    // Alpha 0 makes the role fully transparent. It is set for each of the three colour groups, so
    // the look stays the same when the widget is disabled or its window loses the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Light, QColor(255, 255, 255, 0));
    widget->setPalette(palette);
}

// Mouse tracking delivers move events even while no button is pressed. The help argument is stored
// as the What's This text; the values passed here are short keys such as "uvconditions", not
// sentences. A null help leaves that text untouched.
void tracked(QWidget* widget, const char* help = nullptr)
{
    widget->setMouseTracking(true);
    if (help)
        widget->setWhatsThis(QString::fromLatin1(help));
}

// Minimum and maximum height are both 24, which fixes the height, while the width may grow from
// 180 without limit. standardCaption uses the same 180, so both kinds of caption can form one
// column; change the two together.
QLabel* captionLabel(QWidget* parent, const char* name, const char* help)
{
    auto* label = make<QLabel>(parent, name);
    label->setMinimumSize(180, 24);
    label->setMaximumSize(QWIDGETSIZE_MAX, 24);
    label->setFont(pointFont(11));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tracked(label, help);
    clearLight(label);
    return label;
}

// The help key is fixed to "basicconditions", so a value label placed in another panel would need
// a key of its own.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = make<QLabel>(parent, name);
    label->setFont(pointFont(11, true));
    setStyleClass(label, "datalabel");
    tracked(label, "basicconditions");
    clearLight(label);
    return label;
}

QPushButton* panelButton(QWidget* parent, const char* name, const char* help)
{
    QPushButton* button = expanderButton(parent, name);
    setFixedHeight(button, 24);
    button->setFont(pointFont(11, true));
    // One picture per checked state: Qt draws the On file while the button is checked and the Off
    // file while it is not, so no code has to swap icons when the state changes.
    QIcon icon;
    icon.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    tracked(button, help);
    return button;
}

// The row starts without a parent and belongs to rows once addLayout takes it over. The returned
// pointer is for further additions and must not be deleted by the caller.
QHBoxLayout* captionRow(QVBoxLayout* rows, const char* name, QWidget* caption, QWidget* control)
{
    auto* row = layout<QHBoxLayout>(nullptr, name, 0, 0, 0, 0, 0);
    addLabelledControl(row, caption, control);
    rows->addLayout(row);
    return row;
}

QHBoxLayout* headingRow(QVBoxLayout* rows, const char* name, QWidget* button)
{
    auto* row = layout<QHBoxLayout>(nullptr, name, 0, 0, 0, 0, 0);
    row->addWidget(button);
    // The stretch takes up the spare width and keeps the button at the left edge.
    row->addItem(expandingH());
    rows->addLayout(row);
    return row;
}

QFrame* line(QWidget* parent, const char* name)
{
    QFrame* frame = separator(parent, name);
    setFixedHeight(frame, 10);
    return frame;
}

// A grey standard's caption: its name, swatch and colon, right-aligned.
QWidget* standardCaption(QWidget* parent, const char* name, const char* rowName, QLabel*& standard,
                         const char* standardName, const char* text, QLabel*& swatch, const char* swatchName,
                         const char* picture, QLabel*& colon, const char* colonName)
{
    // The container is the return value; the three labels go back through the reference
    // parameters, so the caller's pointers are overwritten whatever they held before.
    auto* caption = make<QWidget>(parent, name);
    caption->setMinimumWidth(180);
    tracked(caption);
    auto* row = layout<QHBoxLayout>(caption, rowName, 0, 0, 0, 0, 0);
    standard = make<QLabel>(caption, standardName);
    setFixedHeight(standard, 24);
    standard->setFont(pointFont(11));
    standard->setAlignment(Qt::AlignCenter);
    standard->setText(QString::fromLatin1(text));
    tracked(standard, "uvconditions");
    clearLight(standard);
    swatch = pictureLabel(caption, swatchName, picture);
    tracked(swatch, "uvconditions");
    colon = make<QLabel>(caption, colonName);
    colon->setMinimumSize(0, 0);
    colon->setAlignment(Qt::AlignCenter);
    colon->setText(QStringLiteral(":"));
    // The stretch comes first and pushes the name, swatch and colon to the right edge, in line
    // with the right-aligned text of captionLabel. The gaps are 7 pixels before the swatch and 2
    // before the colon.
    row->addItem(expandingH());
    row->addWidget(standard);
    row->addItem(fixedH(7));
    row->addWidget(swatch);
    row->addItem(fixedH(2));
    row->addWidget(colon);
    return caption;
}

// The box is created empty and gets its letters in retranslateUi. Its height is held at 22 by
// equal limits, while the width can grow from 75.
QComboBox* letterBox(QWidget* parent, const char* name)
{
    auto* box = make<QComboBox>(parent, name);
    box->setMinimumSize(75, 22);
    box->setMaximumHeight(22);
    tracked(box, "uvconditions");
    clearLight(box);
    return box;
}

QPushButton* chartButton(QWidget* parent, const char* name)
{
    QPushButton* button = plainButton(parent, name);
    button->setMinimumWidth(100);
    return button;
}

}

namespace Ui {

// Meant to run once per form: a second run would overwrite the member pointers, and Qt does not
// accept a second layout on a widget that already has one. The widgets are parented within the
// form, so they are deleted with it and not by this class.
void OBCParametersForm::setupUi(QWidget* form)
{
    // A name the caller has already given is kept, so style rules and lookups that use it go on
    // working.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("OBCParametersForm"));
    form->resize(840, 587);
    form->setMinimumSize(640, 0);
    form->setMaximumSize(4800, 2800);
    form->setMouseTracking(true);
    OBCParametersFormParts::setStyleClass(form, "setuppage");

    verticalLayout_3 = OBCParametersFormParts::layout<QVBoxLayout>(form, "verticalLayout_3", 0, 0, 0, 0, 0);
    // These three layouts have no parent yet. They are joined at the end of the method, from the
    // innermost outwards, and the form's own layout then takes them over.
    horizontalLayout = OBCParametersFormParts::layout<QHBoxLayout>(nullptr, "horizontalLayout", 0, 0, 0, 0, 0);
    verticalLayout = OBCParametersFormParts::layout<QVBoxLayout>(nullptr, "verticalLayout", 0, 0, 0, 0, 0);
    horizontalLayout_6 = OBCParametersFormParts::layout<QHBoxLayout>(nullptr, "horizontalLayout_6", 0, 0, 0, 0, 0);

    _controlWidget = OBCParametersFormParts::make<QWidget>(form, "_controlWidget");
    // The control column keeps its 450 pixels, so extra window width goes to the chart side.
    OBCParametersFormParts::setFixedWidth(_controlWidget, 450);
    _controlWidget->setMouseTracking(true);
    verticalLayout_6 = OBCParametersFormParts::layout<QVBoxLayout>(_controlWidget, "verticalLayout_6", 0, 10, 10, 5, 0);

    auto* header = OBCParametersFormParts::layout<QHBoxLayout>(nullptr, "horizontalLayout_14", 6, 0, 0, 0, 0);
    label_4 = OBCParametersFormParts::pictureLabel(_controlWidget, "label_4", ":/UV-settings-icon-16x16.png");
    label_4->setScaledContents(false);
    label_4->setMaximumSize(25, 25);
    _obcParametersLabel = OBCParametersFormParts::make<QLabel>(_controlWidget, "_obcParametersLabel");
    OBCParametersFormParts::setFixedHeight(_obcParametersLabel, 26);
    OBCParametersFormParts::setStyleClass(_obcParametersLabel, "headline");
    fileLoadedLabel = OBCParametersFormParts::make<QLabel>(_controlWidget, "fileLoadedLabel");
    fileLoadedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(label_4);
    header->addWidget(_obcParametersLabel);
    header->addWidget(fileLoadedLabel);
    header->addItem(OBCParametersFormParts::expandingH());
    verticalLayout_6->addLayout(header);
    _ultraVioletLineFrame = OBCParametersFormParts::line(_controlWidget, "_ultraVioletLineFrame");
    verticalLayout_6->addWidget(_ultraVioletLineFrame);

    // The three panels follow one pattern: a heading button in verticalLayout_6 and, below it, a
    // separate widget that holds the panel's rows. Hiding that widget folds the panel while its
    // button stays in reach, because the button is not inside it.
    basicConditionsButton = OBCParametersFormParts::panelButton(_controlWidget, "basicConditionsButton", "basicconditions");
    OBCParametersFormParts::headingRow(verticalLayout_6, "horizontalLayout_12", basicConditionsButton);
    basicConditionsWidget = OBCParametersFormParts::make<QWidget>(_controlWidget, "basicConditionsWidget");
    basicConditionsWidget->setMinimumSize(0, 0);
    OBCParametersFormParts::tracked(basicConditionsWidget);
    auto* basicRows = OBCParametersFormParts::layout<QVBoxLayout>(basicConditionsWidget, "verticalLayout_2", 0, 0, 0, 0, 0);
    label_15 = OBCParametersFormParts::captionLabel(basicConditionsWidget, "label_15", "basicconditions");
    _lblPrinterName = OBCParametersFormParts::valueLabel(basicConditionsWidget, "_lblPrinterName");
    OBCParametersFormParts::captionRow(basicRows, "horizontalLayout_16", label_15, _lblPrinterName);
    label_16 = OBCParametersFormParts::captionLabel(basicConditionsWidget, "label_16", "basicconditions");
    _lblPaperName = OBCParametersFormParts::valueLabel(basicConditionsWidget, "_lblPaperName");
    OBCParametersFormParts::captionRow(basicRows, "horizontalLayout_17", label_16, _lblPaperName);
    basicConditionLine = OBCParametersFormParts::line(basicConditionsWidget, "basicConditionLine");
    basicRows->addWidget(basicConditionLine);
    verticalLayout_6->addWidget(basicConditionsWidget);

    glossLevelButton = OBCParametersFormParts::panelButton(_controlWidget, "glossLevelButton", "glosslevelofprintingsubstrate");
    OBCParametersFormParts::headingRow(verticalLayout_6, "horizontalLayout_18", glossLevelButton);
    glossLevelWidget = OBCParametersFormParts::make<QWidget>(_controlWidget, "glossLevelWidget");
    OBCParametersFormParts::tracked(glossLevelWidget);
    auto* glossRows = OBCParametersFormParts::layout<QVBoxLayout>(glossLevelWidget, "verticalLayout_4", 0, 0, 0, 0, 0);
    lblMattePapper = OBCParametersFormParts::captionLabel(glossLevelWidget, "lblMattePapper", "glosslevelofprintingsubstrate");
    // The two radio buttons share glossLevelWidget as parent, which is what makes Qt treat them as
    // one exclusive group. Moving one of them to another container would allow both to be checked.
    // The glossy one starts checked.
    _matteRadioButton = OBCParametersFormParts::make<QRadioButton>(glossLevelWidget, "_matteRadioButton");
    _matteRadioButton->setMaximumWidth(24);
    _matteRadioButton->setFont(OBCParametersFormParts::pointFont(0, true));
    _matteRadioButton->setChecked(false);
    OBCParametersFormParts::tracked(_matteRadioButton, "glosslevelofprintingsubstrate");
    OBCParametersFormParts::clearLight(_matteRadioButton);
    OBCParametersFormParts::captionRow(glossRows, "horizontalLayout_2", lblMattePapper, _matteRadioButton);
    label_20 = OBCParametersFormParts::captionLabel(glossLevelWidget, "label_20", "glosslevelofprintingsubstrate");
    _highGlossRadioButton = OBCParametersFormParts::make<QRadioButton>(glossLevelWidget, "_highGlossRadioButton");
    _highGlossRadioButton->setFont(OBCParametersFormParts::pointFont(0, true));
    _highGlossRadioButton->setChecked(true);
    OBCParametersFormParts::tracked(_highGlossRadioButton, "glosslevelofprintingsubstrate");
    OBCParametersFormParts::clearLight(_highGlossRadioButton);
    OBCParametersFormParts::captionRow(glossRows, "horizontalLayout_3", label_20, _highGlossRadioButton);
    _generateGreyChartButton = OBCParametersFormParts::make<QPushButton>(glossLevelWidget, "_generateGreyChartButton");
    _generateGreyChartButton->setMinimumWidth(160);
    OBCParametersFormParts::setFixedHeight(_generateGreyChartButton, 22);
    _generateGreyChartButton->setMaximumWidth(QWIDGETSIZE_MAX);
    _generateGreyChartButton->setFlat(true);
    OBCParametersFormParts::setStyleClass(_generateGreyChartButton, "btn_workflow");
    OBCParametersFormParts::tracked(_generateGreyChartButton, "glosslevelofprintingsubstrate");
    OBCParametersFormParts::clearLight(_generateGreyChartButton);
    auto* generateRow = OBCParametersFormParts::layout<QHBoxLayout>(nullptr, "horizontalLayout_13", 0, 0, 0, 0, 0);
    // Equal stretches on both sides keep the button centred in the panel.
    generateRow->addItem(OBCParametersFormParts::expandingH());
    generateRow->addWidget(_generateGreyChartButton);
    generateRow->addItem(OBCParametersFormParts::expandingH());
    glossRows->addLayout(generateRow);
    glossLevelLine = OBCParametersFormParts::line(glossLevelWidget, "glossLevelLine");
    glossRows->addWidget(glossLevelLine);
    verticalLayout_6->addWidget(glossLevelWidget);

    uvConditionButton = OBCParametersFormParts::panelButton(_controlWidget, "uvConditionButton", "uvconditions");
    OBCParametersFormParts::headingRow(verticalLayout_6, "horizontalLayout_19", uvConditionButton);
    uvConditionWidget = OBCParametersFormParts::make<QWidget>(_controlWidget, "uvConditionWidget");
    uvConditionWidget->setMinimumSize(0, 0);
    OBCParametersFormParts::tracked(uvConditionWidget);
    auto* uvRows = OBCParametersFormParts::layout<QVBoxLayout>(uvConditionWidget, "verticalLayout_5", 0, 0, 0, 0, 0);
    label_17 = OBCParametersFormParts::captionLabel(uvConditionWidget, "label_17", "basicconditions");
    _grayChartTypeComboBox = OBCParametersFormParts::make<QComboBox>(uvConditionWidget, "_grayChartTypeComboBox");
    _grayChartTypeComboBox->setMinimumWidth(75);
    _grayChartTypeComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    OBCParametersFormParts::captionRow(uvRows, "horizontalLayout_22", label_17, _grayChartTypeComboBox);
    label_8 = OBCParametersFormParts::make<QLabel>(uvConditionWidget, "label_8");
    label_8->setMinimumHeight(24);
    label_8->setFont(OBCParametersFormParts::pointFont(11));
    label_8->setWordWrap(true);
    label_8->setSizePolicy(QSizePolicy::Expanding, label_8->sizePolicy().verticalPolicy());
    auto* noteRow = OBCParametersFormParts::layout<QHBoxLayout>(nullptr, "horizontalLayout_4", 0, 0, 0, 0, 0);
    // The indent is 187 pixels, 7 more than the 180 pixel minimum of the captions, so the note
    // starts to the right of the caption column. Adjust it if the caption width changes.
    noteRow->addItem(OBCParametersFormParts::fixedH(187));
    noteRow->addWidget(label_8);
    uvRows->addLayout(noteRow);

    // One row of the grey standards. The pointer members are references to the form's own fields,
    // so assigning through an entry fills the form; this works through a const Standard as well,
    // since const does not reach what a reference refers to.
    struct Standard
    {
        QWidget*& caption;
        const char* captionName;
        const char* captionRowName;
        QLabel*& name;
        const char* nameName;
        const char* text;
        QLabel*& swatch;
        const char* swatchName;
        const char* picture;
        QLabel*& colon;
        const char* colonName;
        QComboBox*& box;
        const char* boxName;
        const char* rowName;
    };
    // The order of the entries is the order on the page, from N 8 down to N 3.5. The label numbers
    // do not run in step with it: the fourth swatch is label_5, because label_4 is the icon in the
    // page header.
    const Standard standards[] = {
        {widget, "widget", "horizontalLayout_7", label_10, "label_10", "N 8", label, "label", ":/miroskin/N8.png",
         label_21, "label_21", _N8ComboBox, "_N8ComboBox", "horizontalLayout_5"},
        {widget_2, "widget_2", "horizontalLayout_9", label_22, "label_22", "N 6.5", label_2, "label_2",
         ":/miroskin/N6_5.png", label_23, "label_23", _N65ComboBox, "_N65ComboBox", "horizontalLayout_8"},
        {widget_3, "widget_3", "horizontalLayout_11", label_24, "label_24", "N 5", label_3, "label_3",
         ":/miroskin/N5.png", label_25, "label_25", _N5ComboBox, "_N5ComboBox", "horizontalLayout_10"},
        {widget_4, "widget_4", "horizontalLayout_21", label_26, "label_26", "N 3.5", label_5, "label_5",
         ":/miroskin/N3_5.png", label_27, "label_27", _N35ComboBox, "_N35ComboBox", "horizontalLayout_20"},
    };
    // In the first pass standardCaption fills widget, label_10, label and label_21, letterBox
    // fills _N8ComboBox, and captionRow joins caption and box in horizontalLayout_5. captionRow
    // comes last because it takes the two pointers by value and needs them already set.
    for (const Standard& standard : standards) {
        standard.caption = OBCParametersFormParts::standardCaption(uvConditionWidget, standard.captionName, standard.captionRowName,
                                           standard.name, standard.nameName, standard.text, standard.swatch,
                                           standard.swatchName, standard.picture, standard.colon,
                                           standard.colonName);
        standard.box = OBCParametersFormParts::letterBox(uvConditionWidget, standard.boxName);
        OBCParametersFormParts::captionRow(uvRows, standard.rowName, standard.caption, standard.box);
    }
    verticalLayout_6->addWidget(uvConditionWidget);
    // Unlike basicConditionLine and glossLevelLine, this line belongs to the control column and
    // not to the panel above it, so it stays visible when uvConditionWidget is hidden.
    glossLevelLine_2 = OBCParametersFormParts::line(_controlWidget, "glossLevelLine_2");
    verticalLayout_6->addWidget(glossLevelLine_2);
    // Absorbs the spare height below the panels, so they stay at the top and move up when one of
    // them is hidden. The layout owns the spacer.
    verticalLayout_6->addItem(new QSpacerItem(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));

    _colorChartWidget = OBCParametersFormParts::make<QWidget>(form, "_colorChartWidget");
    _colorChartWidget->setMinimumWidth(250);
    // Just the horizontal policy is changed; the vertical one is read back and passed on.
    _colorChartWidget->setSizePolicy(QSizePolicy::Expanding, _colorChartWidget->sizePolicy().verticalPolicy());
    auto* chartMargins = OBCParametersFormParts::layout<QHBoxLayout>(_colorChartWidget, "_3", 0, 30, 30, 30, 60);
    widget_5 = OBCParametersFormParts::make<QWidget>(_colorChartWidget, "widget_5");
    OBCParametersFormParts::setStyleClass(widget_5, "miniframe");
    auto* chartColumn = OBCParametersFormParts::layout<QVBoxLayout>(widget_5, "verticalLayout_7", 20, 20, 20, 20, 20);
    _reflectionContainerWidget = OBCParametersFormParts::make<ReflectionContainerWidget>(widget_5, "_reflectionContainerWidget");
    widget_6 = OBCParametersFormParts::make<QWidget>(widget_5, "widget_6");
    // Capping the button strip at 25 pixels leaves further height to the reflection container
    // above it.
    widget_6->setMaximumHeight(25);
    auto* buttons = OBCParametersFormParts::layout<QHBoxLayout>(widget_6, "horizontalLayout_15", 0, 0, 0, 0, 0);
    _btnPrint = OBCParametersFormParts::chartButton(widget_6, "_btnPrint");
    _btnSaveAs = OBCParametersFormParts::chartButton(widget_6, "_btnSaveAs");
    buttons->addItem(OBCParametersFormParts::expandingH());
    buttons->addWidget(_btnPrint);
    buttons->addItem(OBCParametersFormParts::fixedH(10));
    buttons->addWidget(_btnSaveAs);
    buttons->addItem(OBCParametersFormParts::expandingH());
    chartColumn->addWidget(_reflectionContainerWidget);
    chartColumn->addWidget(widget_6);
    chartMargins->addWidget(widget_5);

    horizontalLayout_6->addWidget(_controlWidget);
    horizontalLayout_6->addWidget(_colorChartWidget);
    verticalLayout->addLayout(horizontalLayout_6);
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_3->addLayout(horizontalLayout);

    // Filling the boxes changes their current index. Doing it before the slots are connected by
    // name keeps this first fill from reaching them.
    retranslateUi(form);
    // Connects slots of the form named on_, object name, underscore, signal to the matching child
    // widgets. It searches the children that exist at this moment, so it has to follow the
    // building of the page, and renaming an object silently breaks its connection.
    QMetaObject::connectSlotsByName(form);
}

// Can run again after a language change, but it also puts the initial values back: the printer and
// paper names return to "None", the file label is emptied and the boxes are refilled. Whoever
// calls it later has to restore the shown values afterwards.
void OBCParametersForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(OBCParametersFormParts::tr("Form"));
    label_4->setText(QString());
    _obcParametersLabel->setText(OBCParametersFormParts::tr("UV test chart"));
    fileLoadedLabel->setText(QString());
    fileLoadedLabel->setAccessibleDescription(QString());
    basicConditionsButton->setText(OBCParametersFormParts::tr("Basic information"));
    label_15->setText(OBCParametersFormParts::tr("Printer:"));
    _lblPrinterName->setText(OBCParametersFormParts::tr("None"));
    label_16->setText(OBCParametersFormParts::tr("Paper:"));
    _lblPaperName->setText(OBCParametersFormParts::tr("None"));
    glossLevelButton->setText(OBCParametersFormParts::tr("Paper gloss"));
    lblMattePapper->setText(OBCParametersFormParts::tr("Matte paper:"));
    _matteRadioButton->setText(QString());
    label_20->setText(OBCParametersFormParts::tr("Glossy paper:"));
    _highGlossRadioButton->setText(QString());
    _generateGreyChartButton->setText(OBCParametersFormParts::tr("Generate gray chart"));
    uvConditionButton->setText(OBCParametersFormParts::tr("UV correction values"));
    label_17->setText(OBCParametersFormParts::tr("Reference Standard :"));
    // Cleared first, as inserting alone would add the entries a second time on a repeated call.
    _grayChartTypeComboBox->clear();
    _grayChartTypeComboBox->insertItems(0, {OBCParametersFormParts::tr("OBC Standards"), OBCParametersFormParts::tr("Swatchel PROOF")});
    // The two literals join into one lookup key. The space and line break at its end are part of
    // the key, so a translation must be filed under exactly this text.
    label_8->setText(OBCParametersFormParts::tr("Using the four Quorvane OBC gray standards, find the closest match in each column of your "
                        "printed chart and select the letter here. \n"));
    // "-" takes index 0 and the letters follow, so A is 1, C is 3 and S is 19, which makes 20
    // entries. Code that reads the index as a letter has to allow for this shift of one.
    QStringList letters{OBCParametersFormParts::tr("-")};
    // The one-character QByteArray supplies the terminating null that tr needs, and it lives until
    // the end of the statement, so the pointer stays valid during the call.
    for (char letter = 'A'; letter <= 'S'; ++letter)
        letters << OBCParametersFormParts::tr(QByteArray(1, letter).constData());
    for (QComboBox* box : {_N8ComboBox, _N65ComboBox, _N5ComboBox, _N35ComboBox}) {
        // Clearing drops the current choice, and the first item put into the empty box becomes
        // current, so each box ends on "-".
        box->clear();
        box->insertItems(0, letters);
    }
    _btnPrint->setText(OBCParametersFormParts::tr("Print..."));
    _btnSaveAs->setText(OBCParametersFormParts::tr("Save as..."));
}

}
