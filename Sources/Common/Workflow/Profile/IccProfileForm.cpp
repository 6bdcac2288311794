/*
 * Builds the whole profile page in code: a settings column of fixed width on the left, and on the
 * right a stack of result pages above one row of action buttons. setupUi is the entry; it runs the
 * setup steps from the outside in, and each step stores its widgets in members that later steps
 * use as parents, so the steps can't be reordered freely. Texts and combo entries come last, from
 * retranslateUi, which can run again for another language. Widgets belong to their Qt parents, not
 * to the form object. The gamut view is the exception to the early build: it is made on first use.
 */
#include "IccProfileForm.h"

#include "ChromaticityWidget.h"
#include "GamutWindow.h"
#include "LutsPlot.h"
#include "QuvShrinkWidget.h"
#include "ReflectionContainerWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The largest size Qt allows a widget. It is passed where one direction should stay free while the
// other is capped: (unbounded, 24) limits only the height.
const int unbounded = QWIDGETSIZE_MAX;
// The file name contains a space and has to match the resource entry exactly. QPixmap reports no
// failure to the caller for an unknown path, so a mismatch would show only as an empty label.
const char* const warningImage = ":/miroskin/LandingPage/Update-27x27 Kopie.png";

// A negative weight leaves the default weight alone. Weights use the QFont scale on which 50 is
// normal and 75 is bold. setBold can only choose between those two, so the exact weight is set
// after it: 75 gives bold and then 75, 50 gives not bold and then 50.
QFont pointFont(int size, int weight = -1)
{
    QFont font;
    font.setPointSize(size);
    if (weight >= 0) {
        font.setBold(weight >= 75);
        font.setWeight(weight);
    }
    return font;
}

// The spacer has no owner until a layout takes it through addItem, which then deletes it with the
// layout. Each result must therefore be added, and to one layout only.
QSpacerItem* profileFormSpacer(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    return new QSpacerItem(width, height, horizontal, vertical);
}

// Its width of 40 is only a hint: it may shrink to nothing or take up spare room. One on each side
// of a widget shares the spare width equally and so centres the widget.
QSpacerItem* expandingH()
{
    return profileFormSpacer(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The width is exact, while the height is a lower limit for the row. A gap made with (7, 36)
// therefore also keeps its row at least 36 high, and a height of 0 leaves the row height to the
// widgets.
QSpacerItem* fixedH(int width, int height = 20)
{
    return profileFormSpacer(width, height, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

// Two default markers are in use. A left margin of -2 means that no margins are set at all, and a
// negative spacing keeps the spacing of the style. A margin of -1 is passed on to Qt, which treats
// that side as not set: the margins -1, 0, -1, -1 of _3 fix only the top.
template <typename Layout>
Layout* makeLayout(QWidget* parent, const char* name, int spacing, int left = -2, int top = -2, int right = -2,
                   int bottom = -2)
{
    // With a parent the layout becomes that widget's main layout, and a widget can have only one.
    // Without a parent it is meant for nesting and has no owner until addLayout takes it.
    auto* layout = parent ? new Layout(parent) : new Layout();
    layout->setObjectName(QString::fromLatin1(name));
    if (spacing >= 0)
        layout->setSpacing(spacing);
    // Only the left value is tested, so a call that sets margins has to give all four.
    if (left != -2)
        layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

// The parent owns the widget and deletes it. The object name is more than a label:
// connectSlotsByName at the end of setupUi matches slots against it, so renaming a widget here can
// silently drop a connection.
template <typename Widget>
Widget* makeWidget(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// What is stored in the What's This property is a key, not a sentence for the user, which is why
// it doesn't go through translate. The label and the field of a row are given the same key, so
// both lead to the same topic.
void setHelp(QWidget* widget, const char* key)
{
    widget->setWhatsThis(QString::fromLatin1(key));
}

// Minimum and maximum height are both 24, so a header keeps its height whatever the column does,
// while its width stays free.
QPushButton* groupHeaderButton(QWidget* parent, const char* name, const char* help)
{
    auto* button = makeWidget<QPushButton>(parent, name);
    button->setMinimumSize(0, 24);
    button->setMaximumSize(unbounded, 24);
    button->setFont(pointFont(11, 75));
    button->setMouseTracking(true);
    button->setStyleSheet(QStringLiteral("expandablebutton"));
    // Only the picture for the unchecked state is given, as a header made here is not checkable.
    // The ambient light header is made checkable later and gets a new icon with both states.
    QIcon icon;
    icon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    button->setFlat(true);
    setHelp(button, help);
    return button;
}

QFrame* separator(QWidget* parent, const char* name)
{
    auto* line = makeWidget<QFrame>(parent, name);
    line->setMinimumSize(0, 10);
    line->setStyleSheet(QStringLiteral("imageline"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Each row has a layout of its own, so no grid lines them up. The fixed width of 180 does that
// instead: with the usual gap of 7 behind the label, the fields start at 187 in one row after the
// other. Change the width here and the rows that imitate it with spacers, the hot folder warning
// and the reminder, must change too.
QLabel* rowLabel(QWidget* parent, const char* name, int minHeight, int maxHeight, const char* help)
{
    auto* label = makeWidget<QLabel>(parent, name);
    label->setMinimumSize(180, minHeight);
    label->setMaximumSize(180, maxHeight);
    label->setFont(pointFont(11));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMouseTracking(true);
    setHelp(label, help);
    return label;
}

// Minimum and maximum are equal, so the box stays at 190 by 22 in spite of its expanding policy.
// The insert policy concerns only entries a user types into an editable box; entries set by code
// keep their given order, so an index stays valid even with the alphabetical policy.
QComboBox* optionCombo(QWidget* parent, const char* name, const char* help, QComboBox::InsertPolicy policy)
{
    auto* combo = makeWidget<QComboBox>(parent, name);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setMinimumSize(190, 22);
    combo->setMaximumSize(190, 22);
    combo->setFont(pointFont(11));
    combo->setMouseTracking(true);
    combo->setInsertPolicy(policy);
    setHelp(combo, help);
    return combo;
}

// Nothing in this form hides the icon or the text that goes with it. A warning therefore shows
// from the start, until the code that uses the form hides it.
QLabel* warningIcon(QWidget* parent, const char* name)
{
    auto* label = makeWidget<QLabel>(parent, name);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    label->setPixmap(QPixmap(QString::fromLatin1(warningImage)));
    label->setMouseTracking(true);
    // Starts with an empty help key; a caller with a fitting topic sets it afterwards.
    label->setWhatsThis(QString());
    return label;
}

QLabel* warningText(QWidget* parent, const char* name)
{
    auto* label = makeWidget<QLabel>(parent, name);
    label->setMinimumSize(175, 0);
    // With wrapping off, a line breaks only where the text itself has a newline. A long
    // translation needs its own breaks, or it widens the row.
    label->setWordWrap(false);
    label->setMouseTracking(true);
    label->setWhatsThis(QString());
    return label;
}

// A QLabel shows either a picture or a text. Giving such a label a text that isn't empty would
// replace the picture.
QLabel* pictureLabel(QWidget* parent, const char* name, const char* picture)
{
    auto* label = makeWidget<QLabel>(parent, name);
    label->setPixmap(QPixmap(QString::fromLatin1(picture)));
    return label;
}

// The token is a single word put in place of a style sheet. It contains no Qt style rule, so by
// itself it gives the label no look; it has to stay spelled as it is for whatever gives it a
// meaning.
QLabel* tokenLabel(QWidget* parent, const char* name, const char* token)
{
    auto* label = makeWidget<QLabel>(parent, name);
    label->setStyleSheet(QString::fromLatin1(token));
    return label;
}

// A row that centres one widget between two expanding spacers.
QHBoxLayout* centredRow(const char* name, QWidget* widget, int spacing = 0)
{
    // The row has no owner when it is returned. The callers add it to a page layout at once and
    // keep the pointer in a member within the same expression. The widget must already be a child
    // of the page the row ends up in.
    auto* row = makeLayout<QHBoxLayout>(nullptr, name, spacing);
    row->addItem(expandingH());
    row->addWidget(widget);
    row->addItem(expandingH());
    return row;
}

// The token tells whether the button is the left end, the middle or the right end of a strip, so
// it has to fit the order in which the buttons are later added. The buttons can be checked, but
// which of them exclude each other is decided by the caller.
QPushButton* miniButton(QWidget* parent, const char* name, int minWidth, int maxWidth, const char* token,
                        const char* icon)
{
    auto* button = makeWidget<QPushButton>(parent, name);
    button->setMinimumSize(minWidth, 22);
    button->setMaximumSize(maxWidth, 22);
    button->setStyleSheet(QString::fromLatin1(token));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setCheckable(true);
    button->setFlat(true);
    return button;
}

// Only the width has a lower limit; the height comes from the text and the row. The minimum keeps
// short and long captions at an even width.
QPushButton* actionButton(QWidget* parent, const char* name, int minWidth)
{
    auto* button = makeWidget<QPushButton>(parent, name);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumSize(minWidth, 0);
    button->setStyleSheet(QStringLiteral("mac_btn_single"));
    button->setFlat(true);
    return button;
}

// Unlike the token labels, these carry real style rules. Their text is white and relies on the
// dark background that setupResultsPage gives the page; on a light page it could not be read. A
// minimum width of 0 means that none is set.
QLabel* resultLabel(QWidget* parent, const char* name, bool bold, int minWidth = 0, bool left = false)
{
    auto* label = makeWidget<QLabel>(parent, name);
    label->setStyleSheet(bold ? QStringLiteral("color: rgb(255, 255, 255);\nfont: bold;")
                              : QStringLiteral("color: rgb(255, 255, 255);"));
    if (minWidth > 0)
        label->setMinimumSize(minWidth, 0);
    if (left)
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The first argument is the translation context and has to equal the one in the translation files.
// When no translation is found, Qt returns the source text, so the form still reads in English.
QString translate(const char* text)
{
    return QCoreApplication::translate("IccProfileForm", text);
}

// Clearing first lets retranslateUi run again without doubling the entries. It also drops the
// selection: once refilled, the box stands on its first entry. A choice that must survive has to
// be set after this, as setupUi does for the interval.
void resetItems(QComboBox* combo, const QStringList& items)
{
    combo->clear();
    combo->insertItems(0, items);
}

}

// The page comes first because the column and the view area are built inside the two containers it
// makes. The texts must follow all the widgets, since retranslateUi uses the members without
// testing them. The form is meant to be set up once for a given page.
void Ui_IccProfileForm::setupUi(QWidget* IccProfileForm)
{
    setupPage(IccProfileForm);
    setupSettingsColumn();
    setupViewArea(IccProfileForm);
    retranslateUi(IccProfileForm);
    // Must follow retranslateUi, because the box is empty until then and an index would not hold.
    // Of the entries 10, 30 and 60 minutes, index 2 picks 60 minutes.
    cbMonitorInterval->setCurrentIndex(2);
    // Pages count in the order they were added: not generated 0, in progress 1, options 2, scanner
    // results 3, link results 4. Index 2 therefore opens the options page. Moving a setup call in
    // setupViewArea changes these numbers.
    profileViewStackedWidget->setCurrentIndex(2);
    // Inside the options page the order is gamut 0, results 1, curves 2, image 3, custom image 4.
    // Index 1 goes with resultsButton, which starts checked; the two settings have to agree, as
    // nothing in the form ties the button to the page.
    viewStackedWidget->setCurrentIndex(1);
    // Comes last so that it finds every child by name. The gamut view doesn't exist yet at this
    // point unless it has already been asked for, so signals of a view made later have to be
    // connected by other means.
    QMetaObject::connectSlotsByName(IccProfileForm);
}

void Ui_IccProfileForm::setupPage(QWidget* page)
{
    // A name the host has already given the page is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("IccProfileForm"));
    page->resize(2682, 1859);
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    page->setMaximumSize(4400, 2200);
    page->setMouseTracking(true);
    page->setAcceptDrops(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    verticalLayout_30 = makeLayout<QVBoxLayout>(page, "verticalLayout_30", 0, 0, 0, 0, 7);
    horizontalLayout_5 = makeLayout<QHBoxLayout>(nullptr, "horizontalLayout_5", 0);
    verticalLayout_5 = makeLayout<QVBoxLayout>(nullptr, "verticalLayout_5", 0);
    _3 = makeLayout<QHBoxLayout>(nullptr, "_3", 0, -1, 0, -1, -1);
    _controlWidget = makeWidget<QWidget>(page, "_controlWidget");
    // Equal minimum and maximum pin the settings column at 450, so extra window width goes to the
    // view area. Less the side margins of 10 and 5 set in setupSettingsColumn, 435 remain for a
    // row, and the rows are measured to fit that.
    _controlWidget->setMinimumSize(450, 0);
    _controlWidget->setMaximumSize(450, unbounded);
    _controlWidget->setMouseTracking(true);
    _controlWidget->setAcceptDrops(false);
    _colorChartWidget = makeWidget<QWidget>(page, "_colorChartWidget");
    _colorChartWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _colorChartWidget->setMinimumSize(460, 0);
    _colorChartWidget->setMouseTracking(true);
    _colorChartWidget->setAcceptDrops(true);
    _colorChartWidget->setStyleSheet(QString());
    // Left to right order on screen. Both containers are still empty here; the next two setup
    // steps fill them.
    _3->addWidget(_controlWidget);
    _3->addWidget(_colorChartWidget);
    verticalLayout_5->addLayout(_3);
    horizontalLayout_5->addLayout(verticalLayout_5);
    verticalLayout_30->addLayout(horizontalLayout_5);
}

// Adds the groups from top to bottom, so the order of the calls is the order on screen. Each group
// adds itself to verticalLayout_31, which therefore has to exist before the first of them is set
// up.
void Ui_IccProfileForm::setupSettingsColumn()
{
    verticalLayout_31 = makeLayout<QVBoxLayout>(_controlWidget, "verticalLayout_31", 0, 10, 10, 5, 0);
    titleLayout = makeLayout<QHBoxLayout>(nullptr, "titleLayout", 6);
    label = pictureLabel(_controlWidget, "label", ":/Profile-icon-16x16.png");
    label->setMaximumSize(25, 25);
    label->setScaledContents(false);
    label->setWordWrap(false);
    _titleLabel = tokenLabel(_controlWidget, "_titleLabel", "headline");
    _titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _titleLabel->setMinimumSize(0, 26);
    _titleLabel->setMaximumSize(unbounded, 52);
    _titleLabel->setWordWrap(false);
    titleLayout->addWidget(label);
    titleLayout->addWidget(_titleLabel);
    titleLayout->addItem(expandingH());
    verticalLayout_31->addLayout(titleLayout);
    line1 = separator(_controlWidget, "line1");
    verticalLayout_31->addWidget(line1);
    setupNameGroup();
    measurementLine = separator(_controlWidget, "measurementLine");
    verticalLayout_31->addWidget(measurementLine);
    setupVersionGroup();
    versionLine = separator(_controlWidget, "versionLine");
    verticalLayout_31->addWidget(versionLine);
    setupDistributionGroup();
    setupReminderAndAmbient();
    // Takes up the height left over at the bottom. Without it the groups would be spread over the
    // column, and they would move apart when one of them shrinks.
    verticalLayout_31->addItem(profileFormSpacer(20, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

// Shows the pattern the next two groups follow: a header row with a flat button, then a separate
// body widget below it. As the two are separate items of the column, the header keeps its place
// when the body changes its height. The button is not connected here.
void Ui_IccProfileForm::setupNameGroup()
{
    profileNameLayout = makeLayout<QHBoxLayout>(nullptr, "profileNameLayout", 0);
    profileNameButton = groupHeaderButton(_controlWidget, "profileNameButton", "profilename");
    profileNameLayout->addWidget(profileNameButton);
    profileNameLayout->addItem(profileFormSpacer(298, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_31->addLayout(profileNameLayout);

    profileNameWidget = makeWidget<QuvShrinkWidget>(_controlWidget, "profileNameWidget");
    profileNameWidget->setMinimumSize(0, 0);
    profileNameWidget->setMouseTracking(true);
    verticalLayout = makeLayout<QVBoxLayout>(profileNameWidget, "verticalLayout", 0, 0, 0, 0, 0);
    horizontalLayout_2 = makeLayout<QHBoxLayout>(nullptr, "horizontalLayout_2", 0);
    labelProfileName = rowLabel(profileNameWidget, "labelProfileName", 24, 24, "profilename");
    profileNameLineEdit = makeWidget<QLineEdit>(profileNameWidget, "profileNameLineEdit");
    profileNameLineEdit->setMinimumSize(22, 22);
    profileNameLineEdit->setMaximumSize(unbounded, 22);
    profileNameLineEdit->setFont(pointFont(11));
    profileNameLineEdit->setMouseTracking(true);
    setHelp(profileNameLineEdit, "profilename");
    horizontalLayout_2->addWidget(labelProfileName);
    horizontalLayout_2->addItem(fixedH(7));
    horizontalLayout_2->addWidget(profileNameLineEdit);
    horizontalLayout_2->addItem(fixedH(7, 0));
    verticalLayout->addLayout(horizontalLayout_2);

    // This row has a widget of its own, while the file name row is a bare layout. A layout can't
    // be hidden, a widget can, so this row can be taken away as a whole, its gaps included.
    includecxfWidget = makeWidget<QWidget>(profileNameWidget, "includecxfWidget");
    includecxfWidget->setMouseTracking(true);
    setHelp(includecxfWidget, "includecxf3data");
    horizontalLayout = makeLayout<QHBoxLayout>(includecxfWidget, "horizontalLayout", 0, 0, 0, 0, 0);
    enableCxfLbl = rowLabel(includecxfWidget, "enableCxfLbl", 22, 50, "includecxf3data");
    enableCxfLbl->setWordWrap(false);
    _enableCxfChk = makeWidget<QCheckBox>(includecxfWidget, "_enableCxfChk");
    _enableCxfChk->setMinimumSize(22, 22);
    _enableCxfChk->setMaximumSize(unbounded, 22);
    // Starts checked, while the warning beside it describes the unchecked case. Icon and text have
    // to be shown or hidden by whoever handles the box.
    _enableCxfChk->setChecked(true);
    _enableCxfChk->setMouseTracking(false);
    setHelp(_enableCxfChk, "includecxf3data");
    _disableCxfWarningIcn = warningIcon(includecxfWidget, "_disableCxfWarningIcn");
    _disableCxfWarningIcn->setMinimumSize(0, 0);
    _disableCxfWarningIcn->setMaximumSize(unbounded, unbounded);
    setHelp(_disableCxfWarningIcn, "includecxf3data");
    _disableCxfWarningLbl = warningText(includecxfWidget, "_disableCxfWarningLbl");
    setHelp(_disableCxfWarningLbl, "includecxf3data");
    horizontalLayout->addWidget(enableCxfLbl);
    horizontalLayout->addItem(fixedH(7));
    horizontalLayout->addWidget(_enableCxfChk);
    horizontalLayout->addItem(fixedH(7));
    horizontalLayout->addWidget(_disableCxfWarningIcn);
    horizontalLayout->addItem(fixedH(5));
    horizontalLayout->addWidget(_disableCxfWarningLbl);
    horizontalLayout->addItem(expandingH());
    verticalLayout->addWidget(includecxfWidget);
    verticalLayout_31->addWidget(profileNameWidget);
}

// The version box gets no entries here or in retranslateUi, so it stays empty until the user of
// the form fills it. It is also not made by optionCombo: it starts at a width of 170 and may grow,
// where the other boxes are held at 190.
void Ui_IccProfileForm::setupVersionGroup()
{
    profileVersionLayout = makeLayout<QHBoxLayout>(nullptr, "profileVersionLayout", 0);
    profileVersionButton = groupHeaderButton(_controlWidget, "profileVersionButton", "iccprofileversion");
    profileVersionLayout->addWidget(profileVersionButton);
    profileVersionLayout->addItem(profileFormSpacer(298, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_31->addLayout(profileVersionLayout);

    profileVersionWidget = makeWidget<QuvShrinkWidget>(_controlWidget, "profileVersionWidget");
    profileVersionWidget->setMinimumSize(0, 0);
    profileVersionWidget->setMouseTracking(true);
    verticalLayout_2 = makeLayout<QVBoxLayout>(profileVersionWidget, "verticalLayout_2", 0, 0, 0, 0, 0);
    horizontalLayout_28 = makeLayout<QHBoxLayout>(nullptr, "horizontalLayout_28", 0, -1, -1, -1, 0);
    versionLabel = rowLabel(profileVersionWidget, "versionLabel", 24, 24, "iccprofileversion");
    versionComboBox = makeWidget<QComboBox>(profileVersionWidget, "versionComboBox");
    versionComboBox->setMinimumSize(170, 22);
    versionComboBox->setMaximumSize(unbounded, 22);
    versionComboBox->setMouseTracking(true);
    setHelp(versionComboBox, "iccprofileversion");
    horizontalLayout_28->addWidget(versionLabel);
    horizontalLayout_28->addItem(fixedH(7, 0));
    horizontalLayout_28->addWidget(versionComboBox);
    horizontalLayout_28->addItem(profileFormSpacer(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_2->addLayout(horizontalLayout_28);
    verticalLayout_31->addWidget(profileVersionWidget);
}

// The row methods add to verticalLayout_3 and use the body widget as parent, so both are made
// before the calls.
void Ui_IccProfileForm::setupDistributionGroup()
{
    profileDistributionLayout = makeLayout<QHBoxLayout>(nullptr, "profileDistributionLayout", 0);
    profileDistributionButton = groupHeaderButton(_controlWidget, "profileDistributionButton", "profiledistribution");
    profileDistributionLayout->addWidget(profileDistributionButton);
    profileDistributionLayout->addItem(profileFormSpacer(248, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_31->addLayout(profileDistributionLayout);

    profileDistributionWidget = makeWidget<QuvShrinkWidget>(_controlWidget, "profileDistributionWidget");
    profileDistributionWidget->setMouseTracking(true);
    verticalLayout_3 = makeLayout<QVBoxLayout>(profileDistributionWidget, "verticalLayout_3", 0, 0, 0, 0, 0);
    setupUserAndSystemRows();
    setupHotFolderRows();
    // This line is a child of the body and disappears with it. The lines after the name and
    // version groups belong to the column instead and stay when those bodies shrink.
    line_3 = separator(profileDistributionWidget, "line_3");
    verticalLayout_3->addWidget(line_3);
    verticalLayout_31->addWidget(profileDistributionWidget);
}

// Two rows of the same build: label, check box, and a warning that can be hidden separately. The
// widths are tight. With a warning text of 175, the user row needs 180 + 7 + 22 + 5 + 27 + 5 + 175
// = 421, and the system row 2 more for its wider gap, out of the 435 the column offers. A longer
// warning text soon makes the row too wide.
void Ui_IccProfileForm::setupUserAndSystemRows()
{
    QWidget* parent = profileDistributionWidget;
    userLevelWidget = makeWidget<QWidget>(parent, "userLevelWidget");
    userLevelWidget->setMouseTracking(true);
    horizontalLayout_8 = makeLayout<QHBoxLayout>(userLevelWidget, "horizontalLayout_8", 0, 0, 0, 0, 0);
    userLevelLabel = rowLabel(userLevelWidget, "userLevelLabel", 0, 24, "userlevel");
    userLevelCheckBox = makeWidget<QCheckBox>(userLevelWidget, "userLevelCheckBox");
    userLevelCheckBox->setMaximumSize(22, 22);
    // Both levels start checked; whether the folders can be written to is not looked at here.
    userLevelCheckBox->setChecked(true);
    userLevelCheckBox->setMouseTracking(true);
    setHelp(userLevelCheckBox, "userlevel");
    // Icon, text and the gap in front of them share one widget, so hiding it leaves no empty space
    // behind the check box.
    userLevelWarning = makeWidget<QWidget>(userLevelWidget, "userLevelWarning");
    horizontalLayout_16 = makeLayout<QHBoxLayout>(userLevelWarning, "horizontalLayout_16", 0, 0, 0, 0, 0);
    _disableCxfWarningIcn_2 = warningIcon(userLevelWarning, "_disableCxfWarningIcn_2");
    _disableCxfWarningIcn_2->setMinimumSize(27, 0);
    _disableCxfWarningIcn_2->setMaximumSize(27, 27);
    _disableCxfWarningLbl_2 = warningText(userLevelWarning, "_disableCxfWarningLbl_2");
    horizontalLayout_16->addItem(fixedH(5, 0));
    horizontalLayout_16->addWidget(_disableCxfWarningIcn_2);
    horizontalLayout_16->addItem(fixedH(5, 0));
    horizontalLayout_16->addWidget(_disableCxfWarningLbl_2);
    horizontalLayout_8->addWidget(userLevelLabel);
    horizontalLayout_8->addItem(fixedH(7, 0));
    horizontalLayout_8->addWidget(userLevelCheckBox);
    horizontalLayout_8->addWidget(userLevelWarning);
    horizontalLayout_8->addItem(profileFormSpacer(40, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addWidget(userLevelWidget);

    sysLevelWidget = makeWidget<QWidget>(parent, "sysLevelWidget");
    sysLevelWidget->setMouseTracking(true);
    horizontalLayout_11 = makeLayout<QHBoxLayout>(sysLevelWidget, "horizontalLayout_11", 0, 0, 0, 0, 0);
    label_10 = rowLabel(sysLevelWidget, "label_10", 24, 24, "systemlevel");
    label_10->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    systemLevelCheckBox = makeWidget<QCheckBox>(sysLevelWidget, "systemLevelCheckBox");
    systemLevelCheckBox->setMaximumSize(22, 22);
    systemLevelCheckBox->setChecked(true);
    systemLevelCheckBox->setMouseTracking(true);
    setHelp(systemLevelCheckBox, "systemlevel");
    systemLevelWarning = makeWidget<QWidget>(sysLevelWidget, "systemLevelWarning");
    horizontalLayout_19 = makeLayout<QHBoxLayout>(systemLevelWarning, "horizontalLayout_19", 0, 0, 0, 0, 0);
    _disableCxfWarningIcn_3 = warningIcon(systemLevelWarning, "_disableCxfWarningIcn_3");
    _disableCxfWarningIcn_3->setMinimumSize(27, 27);
    _disableCxfWarningIcn_3->setMaximumSize(27, 27);
    _disableCxfWarningLbl_3 = warningText(systemLevelWarning, "_disableCxfWarningLbl_3");
    horizontalLayout_19->addItem(fixedH(7, 24));
    horizontalLayout_19->addWidget(_disableCxfWarningIcn_3);
    horizontalLayout_19->addItem(fixedH(5));
    horizontalLayout_19->addWidget(_disableCxfWarningLbl_3);
    horizontalLayout_11->addWidget(label_10);
    horizontalLayout_11->addItem(fixedH(7, 0));
    horizontalLayout_11->addWidget(systemLevelCheckBox);
    horizontalLayout_11->addWidget(systemLevelWarning);
    horizontalLayout_11->addItem(expandingH());
    verticalLayout_3->addWidget(sysLevelWidget);
}

// The warning has a row of its own, unlike in the two rows above. Label, gap, box, gap and two
// buttons already take 180 + 7 + 190 + 7 + 22 + 22 = 428 of the 435 available, so nothing more
// fits beside them.
void Ui_IccProfileForm::setupHotFolderRows()
{
    QWidget* parent = profileDistributionWidget;
    hotFolderWidget = makeWidget<QWidget>(parent, "hotFolderWidget");
    hotFolderWidget->setMouseTracking(true);
    horizontalLayout_3 = makeLayout<QHBoxLayout>(hotFolderWidget, "horizontalLayout_3", 0, 0, 0, 0, 0);
    label_9 = rowLabel(hotFolderWidget, "label_9", 24, 24, "hotfolder");
    cbHotFolder = optionCombo(hotFolderWidget, "cbHotFolder", "hotfolder", QComboBox::InsertAlphabetically);
    horizontalLayout_3->addWidget(label_9);
    horizontalLayout_3->addItem(fixedH(7, 0));
    horizontalLayout_3->addWidget(cbHotFolder);
    horizontalLayout_3->addItem(fixedH(7, 0));
    // The loop runs over the addresses of the two members, so one body can make both buttons and
    // store each in its place. The order in the braces is the order on screen. The members are set
    // only at the end of each pass and must not be used before that.
    for (QPushButton** slot : {&btnHotFolferPlus, &btnHotFolferMinus}) {
        const bool plus = slot == &btnHotFolferPlus;
        auto* button = makeWidget<QPushButton>(hotFolderWidget, plus ? "btnHotFolferPlus" : "btnHotFolferMinus");
        QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // The stretch factors can't enlarge the buttons, as both the minimum and the maximum size
        // are 22 by 22.
        policy.setHorizontalStretch(22);
        policy.setVerticalStretch(22);
        button->setSizePolicy(policy);
        button->setMinimumSize(22, 22);
        button->setMaximumSize(22, 22);
        button->setStyleSheet(plus ? QStringLiteral("btn_plus") : QStringLiteral("btn_minus"));
        button->setFlat(true);
        button->setMouseTracking(true);
        setHelp(button, "hotfolder");
        horizontalLayout_3->addWidget(button);
        *slot = button;
    }
    horizontalLayout_3->addItem(profileFormSpacer(7, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addWidget(hotFolderWidget);

    hotFolderWarning = makeWidget<QWidget>(parent, "hotFolderWarning");
    horizontalLayout_20 = makeLayout<QHBoxLayout>(hotFolderWarning, "horizontalLayout_20", 0, 0, 0, 0, 0);
    _disableCxfWarningIcn_4 = warningIcon(hotFolderWarning, "_disableCxfWarningIcn_4");
    _disableCxfWarningIcn_4->setMinimumSize(27, 27);
    _disableCxfWarningIcn_4->setMaximumSize(27, 27);
    _disableCxfWarningLbl_4 = warningText(hotFolderWarning, "_disableCxfWarningLbl_4");
    // Stands in for the label column, which this row doesn't have. With the next gap of 5 the icon
    // starts at 185, close under the left edge of the box at 187, and the text follows at 185 + 27
    // + 5 = 217.
    horizontalLayout_20->addItem(fixedH(180));
    horizontalLayout_20->addItem(fixedH(5, 24));
    horizontalLayout_20->addWidget(_disableCxfWarningIcn_4);
    horizontalLayout_20->addItem(fixedH(5, 24));
    horizontalLayout_20->addWidget(_disableCxfWarningLbl_4);
    verticalLayout_3->addWidget(hotFolderWarning);
}

// Adds three blocks to the column: the reminder row with its closing line, the header of the
// ambient light group, and the body of that group. Each is a widget, so each can be hidden
// separately.
void Ui_IccProfileForm::setupReminderAndAmbient()
{
    profileReminderWidget = makeWidget<QWidget>(_controlWidget, "profileReminderWidget");
    profileReminderWidget->setMinimumSize(0, 0);
    profileReminderWidget->setMouseTracking(true);
    verticalLayout_18 = makeLayout<QVBoxLayout>(profileReminderWidget, "verticalLayout_18", -1, 0, 0, 0, 0);
    reminderWidget = makeWidget<QWidget>(profileReminderWidget, "reminderWidget");
    reminderWidget->setMouseTracking(true);
    horizontalLayout_6 = makeLayout<QHBoxLayout>(reminderWidget, "horizontalLayout_6", 0, 0, 0, 0, 0);
    profileReminder = makeWidget<QPushButton>(reminderWidget, "profileReminder");
    profileReminder->setMinimumSize(175, 0);
    profileReminder->setMaximumSize(unbounded, 24);
    profileReminder->setFont(pointFont(11, 75));
    profileReminder->setStyleSheet(QStringLiteral("expandablebutton"));
    profileReminder->setFlat(true);
    profileReminder->setMouseTracking(true);
    setHelp(profileReminder, "profilereminder");
    cbProfileReminder = optionCombo(reminderWidget, "cbProfileReminder", "profilereminder", QComboBox::InsertAtBottom);
    // The button takes the place of the row label here. The gap of 12 and its minimum width of 175
    // add up to 187, the same start for the box as in the rows built with a label and a gap of 7.
    horizontalLayout_6->addItem(fixedH(12));
    horizontalLayout_6->addWidget(profileReminder);
    horizontalLayout_6->addWidget(cbProfileReminder);
    horizontalLayout_6->addItem(profileFormSpacer(7, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_18->addWidget(reminderWidget);
    line_4 = separator(profileReminderWidget, "line_4");
    verticalLayout_18->addWidget(line_4);
    verticalLayout_31->addWidget(profileReminderWidget);

    // The other group headers are bare layouts. This one sits in a widget, so the header can be
    // hidden together with the mode text beside it.
    ambientLightButtonWidget = makeWidget<QWidget>(_controlWidget, "ambientLightButtonWidget");
    profileDistributionLayout_2 =
        makeLayout<QHBoxLayout>(ambientLightButtonWidget, "profileDistributionLayout_2", 0, 0, 0, 0, 0);
    ambientMonitoringButton = groupHeaderButton(ambientLightButtonWidget, "ambientMonitoringButton", "monitoring");
    // Replaces the one-state icon from groupHeaderButton. With a picture for each state, Qt
    // changes the icon when the button is toggled. The button starts checked and so shows the open
    // picture, which agrees with the body below being visible at first.
    QIcon monitoringIcon;
    monitoringIcon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    monitoringIcon.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::On);
    ambientMonitoringButton->setIcon(monitoringIcon);
    ambientMonitoringButton->setCheckable(true);
    ambientMonitoringButton->setChecked(true);
    // Starts with the text Off, like the first entry of the mode box. Nothing in the form keeps
    // the two in step, so code that changes the mode has to update this text as well.
    lblAmbientMode = makeWidget<QLabel>(ambientLightButtonWidget, "lblAmbientMode");
    lblAmbientMode->setMouseTracking(true);
    setHelp(lblAmbientMode, "monitoring");
    profileDistributionLayout_2->addWidget(ambientMonitoringButton);
    profileDistributionLayout_2->addItem(fixedH(7));
    profileDistributionLayout_2->addWidget(lblAmbientMode);
    profileDistributionLayout_2->addItem(profileFormSpacer(248, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_31->addWidget(ambientLightButtonWidget);

    ambientMonitoringWidget = makeWidget<QWidget>(_controlWidget, "ambientMonitoringWidget");
    ambientMonitoringWidget->setMinimumSize(0, 0);
    ambientMonitoringWidget->setMouseTracking(true);
    setHelp(ambientMonitoringWidget, "ambientMonitoring");
    verticalLayout_21 = makeLayout<QVBoxLayout>(ambientMonitoringWidget, "verticalLayout_21", 0, 0, 0, 0, 0);
    horizontalLayout_9 = makeLayout<QHBoxLayout>(nullptr, "horizontalLayout_9", 0);
    // No height limit here or for the interval label below. The interval text has a line break in
    // it, and a limit of 24, as used for other rows, would leave too little room for two lines.
    label_4 = rowLabel(ambientMonitoringWidget, "label_4", 0, unbounded, "ambientMonitoringModeTypes");
    label_4->setFont(pointFont(11, 50));
    cbAmbientMonitorMode = optionCombo(ambientMonitoringWidget, "cbAmbientMonitorMode", "ambientMonitoringModeTypes",
                                       QComboBox::InsertAlphabetically);
    horizontalLayout_9->addWidget(label_4);
    horizontalLayout_9->addItem(fixedH(7, 36));
    horizontalLayout_9->addWidget(cbAmbientMonitorMode);
    horizontalLayout_9->addItem(profileFormSpacer(18, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_21->addLayout(horizontalLayout_9);
    // The interval row has its own widget inside the body, so it can be hidden while the mode row
    // stays.
    checkIntervalWidget = makeWidget<QWidget>(ambientMonitoringWidget, "checkIntervalWidget");
    checkIntervalWidget->setMouseTracking(true);
    verticalLayout_22 = makeLayout<QVBoxLayout>(checkIntervalWidget, "verticalLayout_22", 0, 0, 0, 0, 0);
    horizontalLayout_15 = makeLayout<QHBoxLayout>(nullptr, "horizontalLayout_15", 0);
    label_13 = rowLabel(checkIntervalWidget, "label_13", 0, unbounded, "ambientCheckIntervals");
    cbMonitorInterval = optionCombo(checkIntervalWidget, "cbMonitorInterval", "ambientCheckIntervals",
                                    QComboBox::InsertAlphabetically);
    horizontalLayout_15->addWidget(label_13);
    horizontalLayout_15->addItem(fixedH(7, 0));
    horizontalLayout_15->addWidget(cbMonitorInterval);
    horizontalLayout_15->addItem(profileFormSpacer(13, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_22->addLayout(horizontalLayout_15);
    verticalLayout_21->addWidget(checkIntervalWidget);
    verticalLayout_31->addWidget(ambientMonitoringWidget);
}

// The order of the four page calls fixes the page numbers that setupUi and other callers use, so a
// new page belongs at the end. The page itself is passed on because the button groups of the title
// bar are made its children.
void Ui_IccProfileForm::setupViewArea(QWidget* page)
{
    verticalLayout_4 = makeLayout<QVBoxLayout>(_colorChartWidget, "verticalLayout_4", 0, 30, 30, 30, 60);
    widgetContainer = makeWidget<QWidget>(_colorChartWidget, "widgetContainer");
    widgetContainer->setMouseTracking(true);
    widgetContainer->setStyleSheet(QStringLiteral("miniframe"));
    verticalLayout_17 = makeLayout<QVBoxLayout>(widgetContainer, "verticalLayout_17", 0, 0, 0, 0, 0);
    profileViewStackedWidget = makeWidget<QStackedWidget>(widgetContainer, "profileViewStackedWidget");
    profileViewStackedWidget->setMouseTracking(true);
    profileViewStackedWidget->setStyleSheet(QString());
    setupStatePages();
    setupOptionsPage(page);
    setupScannerPage();
    setupLinkPage();
    verticalLayout_17->addWidget(profileViewStackedWidget);
    // Has to come after the stack was added, as it appends to the same layout and must end up
    // below it. Because the row lies outside the stack, the same buttons stay in place whichever
    // page is showing.
    setupActionRow();
    verticalLayout_17->addItem(profileFormSpacer(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    verticalLayout_4->addWidget(widgetContainer);
}

// Makes pages 0 and 1, which show a picture and a line of text for the time before and during a
// build. Equal expanding spacers above and below keep the content in the middle, and centredRow
// does the same sideways.
void Ui_IccProfileForm::setupStatePages()
{
    profileNotGenPage = makeWidget<QWidget>(profileViewStackedWidget, "profileNotGenPage");
    profileNotGenPage->setStyleSheet(QString());
    verticalLayout_10 = makeLayout<QVBoxLayout>(profileNotGenPage, "verticalLayout_10", 0, 20, 20, 20, 20);
    verticalLayout_9 = makeLayout<QVBoxLayout>(nullptr, "verticalLayout_9", 0, -1, -1, -1, 0);
    lblIccProfileNotYetGeneratedIcon = pictureLabel(profileNotGenPage, "lblIccProfileNotYetGeneratedIcon",
                                                    ":/miroskin/Profile-icon-disabled-75x75.png");
    label_5 = tokenLabel(profileNotGenPage, "label_5", "gray_text");
    verticalLayout_9->addItem(profileFormSpacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The assignment inside the call stores the row in its member and passes it on, so the layout
    // is never without an owner for longer than this expression.
    verticalLayout_9->addLayout(horizontalLayout_12 = centredRow("horizontalLayout_12", lblIccProfileNotYetGeneratedIcon));
    verticalLayout_9->addLayout(horizontalLayout_10 = centredRow("horizontalLayout_10", label_5));
    verticalLayout_9->addItem(profileFormSpacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_10->addLayout(verticalLayout_9);
    profileViewStackedWidget->addWidget(profileNotGenPage);

    profileGenPage = makeWidget<QWidget>(profileViewStackedWidget, "profileGenPage");
    profileGenPage->setStyleSheet(QString());
    verticalLayout_14 = makeLayout<QVBoxLayout>(profileGenPage, "verticalLayout_14", 0, 0, 0, 0, 0);
    verticalLayout_13 = makeLayout<QVBoxLayout>(nullptr, "verticalLayout_13", 2, 20, 20, 20, 20);
    lblIccProfileIcon =
        pictureLabel(profileGenPage, "lblIccProfileIcon", ":/miroskin/workflowbuttons/Profile-icon-75x75.png");
    label_7 = tokenLabel(profileGenPage, "label_7", "gray_text");
    verticalLayout_13->addItem(profileFormSpacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_13->addLayout(horizontalLayout_13 = centredRow("horizontalLayout_13", lblIccProfileIcon));
    verticalLayout_13->addLayout(horizontalLayout_14 = centredRow("horizontalLayout_14", label_7));
    verticalLayout_13->addItem(profileFormSpacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_14->addLayout(verticalLayout_13);
    profileViewStackedWidget->addWidget(profileGenPage);
}

// Page 2 holds a title bar over a second stack. setupTitleBar only makes the bar and leaves adding
// it to this method, whereas the page methods add their pages themselves. Both the bar and the
// stack need widget_4 as parent, so it is made first.
void Ui_IccProfileForm::setupOptionsPage(QWidget* page)
{
    optionsPage = makeWidget<QWidget>(profileViewStackedWidget, "optionsPage");
    optionsPage->setMouseTracking(true);
    verticalLayout_19 = makeLayout<QVBoxLayout>(optionsPage, "verticalLayout_19", 0, 0, 0, 0, 0);
    widget_4 = makeWidget<QWidget>(optionsPage, "widget_4");
    widget_4->setMinimumSize(400, 0);
    widget_4->setMouseTracking(true);
    verticalLayout_16 = makeLayout<QVBoxLayout>(widget_4, "verticalLayout_16", 0, 0, 0, 0, 0);
    setupTitleBar(page);
    verticalLayout_16->addWidget(titleBarWidget);
    viewStackedWidget = makeWidget<QStackedWidget>(widget_4, "viewStackedWidget");
    viewStackedWidget->setMinimumSize(200, 200);
    viewStackedWidget->setMaximumSize(unbounded, unbounded);
    viewStackedWidget->setMouseTracking(true);
    viewStackedWidget->setAcceptDrops(true);
    viewStackedWidget->setStyleSheet(QString());
    setupGamutAndLutsPages();
    verticalLayout_16->addWidget(viewStackedWidget);
    verticalLayout_19->addWidget(widget_4);
    profileViewStackedWidget->addWidget(optionsPage);
}

// Puts the controls of all the views into one bar: the view buttons and the image and gamut
// choices on the left, before/after and the colour buttons on the right. The bar hides none of
// them by itself, so showing only what suits the current view is left to the user of the form.
void Ui_IccProfileForm::setupTitleBar(QWidget* page)
{
    titleBarWidget = makeWidget<QWidget>(widget_4, "titleBarWidget");
    titleBarWidget->setMinimumSize(400, 28);
    titleBarWidget->setMaximumSize(100000, 28);
    titleBarWidget->setStyleSheet(QStringLiteral("minititlebar"));
    horizontalLayout_7 = makeLayout<QHBoxLayout>(titleBarWidget, "horizontalLayout_7", 0, 0, 0, 0, 0);
    gamutButton = miniButton(titleBarWidget, "gamutButton", 28, 28, "minibutton_left", ":/Glossyicon_CIELab.png");
    resultsButton = miniButton(titleBarWidget, "resultsButton", 26, 28, "minibutton_center",
                               ":/miroskin/minibuttons/Chromaticity-button_24x16.png");
    lutsButton = miniButton(titleBarWidget, "lutsButton", 26, 26, "minibutton_center", ":/Icon_KLCurve.png");
    baButton = miniButton(titleBarWidget, "baButton", 27, 27, "minibutton_right", ":/Icon_Image.png");
    // A button group is exclusive by default, so checking one view button releases the others. It
    // is an object without a place on screen, which is why it gets the page as its owner and isn't
    // added to a layout.
    buttonGroup_2 = new QButtonGroup(page);
    buttonGroup_2->setObjectName(QStringLiteral("buttonGroup_2"));
    for (QPushButton* button : {gamutButton, resultsButton, lutsButton, baButton}) {
        button->setIconSize(QSize(24, 16));
        buttonGroup_2->addButton(button);
    }
    // Has to match the page that setupUi opens in viewStackedWidget.
    resultsButton->setChecked(true);
    _openEditGamutListButton = makeWidget<QPushButton>(titleBarWidget, "_openEditGamutListButton");
    // Left without entries by this form, retranslateUi included.
    cbPreviewImages = makeWidget<QComboBox>(titleBarWidget, "cbPreviewImages");
    cbPreviewImages->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    cbPreviewImages->setMinimumSize(150, 0);
    beforeButton = makeWidget<QRadioButton>(titleBarWidget, "beforeButton");
    // Puts the round mark to the right of its text; the same is done for the other button of the
    // pair.
    beforeButton->setLayoutDirection(Qt::RightToLeft);
    afterButton = makeWidget<QRadioButton>(titleBarWidget, "afterButton");
    afterButton->setLayoutDirection(Qt::RightToLeft);
    afterButton->setChecked(true);
    // A second group keeps before and after apart from the view buttons: the choice of a view
    // doesn't touch this pair, and exactly one of the two is checked from the start.
    buttonGroup = new QButtonGroup(page);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    buttonGroup->addButton(beforeButton);
    buttonGroup->addButton(afterButton);
    _yellowButton = miniButton(titleBarWidget, "_yellowButton", 26, 26, "minibutton_left",
                               ":/miroskin/minibuttons/Yellow-patch-14x14.png");
    _magentaButton = miniButton(titleBarWidget, "_magentaButton", 26, 26, "minibutton_center",
                                ":/miroskin/minibuttons/Magenta-patch-14x14.png");
    _blackButton = miniButton(titleBarWidget, "_blackButton", 27, 27, "minibutton_center",
                              ":/miroskin/minibuttons/Black-patch-14x14.png");
    _cyanButton = miniButton(titleBarWidget, "_cyanButton", 26, 26, "minibutton_right",
                             ":/miroskin/minibuttons/Cyan-patch-14x14.png");
    // The colour buttons are in no group and not exclusive, so they can be down in any mix, or all
    // be up.
    for (QPushButton* button : {_yellowButton, _magentaButton, _blackButton, _cyanButton}) {
        button->setAutoExclusive(false);
        button->setAutoFillBackground(false);
        button->setWhatsThis(QString());
        button->setIconSize(QSize(14, 14));
    }
    horizontalLayout_7->addItem(fixedH(4, 0));
    for (QWidget* widget : {gamutButton, resultsButton, lutsButton, baButton})
        horizontalLayout_7->addWidget(widget);
    horizontalLayout_7->addItem(fixedH(5, 0));
    horizontalLayout_7->addWidget(_openEditGamutListButton);
    horizontalLayout_7->addWidget(cbPreviewImages);
    // Separates the bar into its two halves: it takes the spare width, so what was added before it
    // stays left and what follows is pushed right.
    horizontalLayout_7->addItem(profileFormSpacer(152, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_7->addWidget(beforeButton);
    horizontalLayout_7->addItem(fixedH(5));
    // The list mixes radio buttons and push buttons. Without the casts the compiler could not find
    // one common type for the braces; the list of view buttons above needs none, because its
    // members are of one type.
    for (QWidget* widget : {static_cast<QWidget*>(afterButton), static_cast<QWidget*>(_yellowButton),
                            static_cast<QWidget*>(_magentaButton), static_cast<QWidget*>(_blackButton),
                            static_cast<QWidget*>(_cyanButton)})
        horizontalLayout_7->addWidget(widget);
    horizontalLayout_7->addItem(fixedH(4, 21));
}

// Returns the gamut view and makes it on the first call, whether that comes from the page being
// shown or from a caller who needs the view earlier. Later calls return the same object. It needs
// verticalLayout_8, so it can't be called before setupGamutAndLutsPages has made that layout, and
// the member has to be null until then.
GamutWindow* Ui_IccProfileForm::gamutView()
{
    if (gamutWidget)
        return gamutWidget;
    gamutWidget = GamutWindow::makeInPlace(verticalLayout_8, 0);
    gamutWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gamutWidget->setMinimumSize(200, 200);
    // Runs once, after the member is set and the view has its size limits, so the callback may
    // call gamutView itself without making a second view. A callback assigned after the view was
    // made is not run for it.
    if (gamutViewMade)
        gamutViewMade();
    return gamutWidget;
}

// Adds all the pages of the inner stack. The calls for the results and image pages sit between the
// others on purpose: gamut, results, curves, image and custom image get the indices 0 to 4 in that
// order.
void Ui_IccProfileForm::setupGamutAndLutsPages()
{
    gamutPage = makeWidget<QWidget>(viewStackedWidget, "gamutPage");
    gamutPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_15 = makeLayout<QVBoxLayout>(gamutPage, "verticalLayout_15", -1);
    widget_3 = makeWidget<QWidget>(gamutPage, "widget_3");
    widget_3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_8 = makeLayout<QVBoxLayout>(widget_3, "verticalLayout_8", 20, 20, 20, 20, 20);
    label_3 = tokenLabel(widget_3, "label_3", "gray_text");
    label_3->setAlignment(Qt::AlignCenter);
    label_3->setWordWrap(true);
    verticalLayout_8->addWidget(label_3);
    verticalLayout_15->addWidget(widget_3);
    viewStackedWidget->addWidget(gamutPage);
    // Only the empty page is made now; the view follows when the page is first shown. The callback
    // keeps a pointer to this form object, which therefore has to live until that has happened.
    GamutWindow::makeWhenFirstShown(gamutPage, [this] { gamutView(); });

    // Must stay between the gamut page and the curves page, since the results page has to become
    // index 1.
    setupResultsPage();

    lutsPage = makeWidget<QWidget>(viewStackedWidget, "lutsPage");
    verticalLayout_12 = makeLayout<QVBoxLayout>(lutsPage, "verticalLayout_12", -1);
    widget_2 = makeWidget<QWidget>(lutsPage, "widget_2");
    widget_2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_27 = makeLayout<QVBoxLayout>(widget_2, "verticalLayout_27", -1);
    lutsWidget = makeWidget<LutsPlot>(widget_2, "lutsWidget");
    lutsWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lutsWidget->setMinimumSize(200, 200);
    // The colours are set for each state of the widget, because a palette keeps separate entries
    // for active, inactive and disabled. In the disabled state the text roles get grey 120, in the
    // other two white. The background roles have alpha 0 in every state, so they paint nothing
    // over what lies behind.
    QPalette palette;
    const QBrush white(QColor(255, 255, 255, 255), Qt::SolidPattern);
    const QBrush grey(QColor(120, 120, 120, 255), Qt::SolidPattern);
    const QBrush transparent(QColor(0, 0, 0, 0), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush& text = group == QPalette::Disabled ? grey : white;
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setBrush(group, role, text);
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            palette.setBrush(group, role, transparent);
    }
    // setPalette takes a copy, so the palette has to be complete before this call.
    lutsWidget->setPalette(palette);
    verticalLayout_27->addWidget(lutsWidget);
    verticalLayout_12->addWidget(widget_2);
    viewStackedWidget->addWidget(lutsPage);

    setupImagePages();
}

// The graph is on top, a thin divider below it, and the table of figures at the bottom. The table
// is limited to a height of 180, so a taller window gives its extra height to the graph.
void Ui_IccProfileForm::setupResultsPage()
{
    // A style sheet without a selector also applies to the children of its widget. That makes this
    // the background of the whole results page, and the white labels of setupResultsGrid depend on
    // it.
    const QString darkBackground = QStringLiteral("background-color: rgb(48, 48, 46);");
    resultsPage = makeWidget<QWidget>(viewStackedWidget, "resultsPage");
    resultsPage->setMouseTracking(true);
    resultsPage->setStyleSheet(darkBackground);
    verticalLayout_25 = makeLayout<QVBoxLayout>(resultsPage, "verticalLayout_25", 0, 0, 0, 0, 0);
    widget_6 = makeWidget<QWidget>(resultsPage, "widget_6");
    widget_6->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widget_6->setMouseTracking(true);
    widget_6->setStyleSheet(darkBackground);
    verticalLayout_26 = makeLayout<QVBoxLayout>(widget_6, "verticalLayout_26", 0, 0, 0, 0, 6);
    graphAndResultsWidget = makeWidget<QWidget>(widget_6, "graphAndResultsWidget");
    graphAndResultsWidget->setMouseTracking(true);
    graphAndResultsWidget->setStyleSheet(QString());
    verticalLayout_11 = makeLayout<QVBoxLayout>(graphAndResultsWidget, "verticalLayout_11", 10, 0, 0, 0, 0);
    widget = makeWidget<QWidget>(graphAndResultsWidget, "widget");
    verticalLayout_24 = makeLayout<QVBoxLayout>(widget, "verticalLayout_24", 0, 0, 0, 0, 0);
    chromaticityWidget = makeWidget<ChromaticityWidget>(widget, "chromaticityWidget");
    verticalLayout_24->addWidget(chromaticityWidget);
    label_14 = makeWidget<QLabel>(graphAndResultsWidget, "label_14");
    // The picture is stretched to a strip 3 high: the height is fixed, the width is free, and
    // scaled contents make the picture follow it.
    label_14->setMinimumSize(0, 3);
    label_14->setMaximumSize(unbounded, 3);
    label_14->setFrameShape(QFrame::NoFrame);
    label_14->setPixmap(QPixmap(QStringLiteral(":/miroskin/Divider.png")));
    label_14->setScaledContents(true);
    resultsWidget = makeWidget<QWidget>(graphAndResultsWidget, "resultsWidget");
    resultsWidget->setMaximumSize(unbounded, 180);
    resultsWidget->setMouseTracking(true);
    setHelp(resultsWidget, "displayProfileResults");
    horizontalLayout_21 = makeLayout<QHBoxLayout>(resultsWidget, "horizontalLayout_21", -1, 0, 0, 0, 0);
    // Makes the grid without a parent, although its labels are already children of resultsWidget.
    // The addLayout call below puts the grid into that same widget, so the two fit together.
    setupResultsGrid();
    horizontalLayout_21->addItem(expandingH());
    horizontalLayout_21->addLayout(gridLayout);
    horizontalLayout_21->addItem(expandingH());
    verticalLayout_11->addWidget(widget);
    verticalLayout_11->addWidget(label_14);
    verticalLayout_11->addWidget(resultsWidget);
    verticalLayout_26->addWidget(graphAndResultsWidget);
    verticalLayout_25->addWidget(widget_6);
    viewStackedWidget->addWidget(resultsPage);
}

// Columns 0, 2 and 4 hold the caption, the target and the achieved value; columns 1 and 3 are
// gaps, set once in the top row for the whole grid. Row 5 holds nothing. New figures need a free
// row number, as the grid would put two labels into one cell without complaint.
void Ui_IccProfileForm::setupResultsGrid()
{
    QWidget* p = resultsWidget;
    gridLayout = makeLayout<QGridLayout>(nullptr, "gridLayout", -1, -1, -1, -1, 6);
    gridLayout->setVerticalSpacing(6);
    gridLayout->addItem(expandingH(), 0, 0);
    gridLayout->addItem(fixedH(10), 0, 1);
    gridLayout->addWidget(label_23 = resultLabel(p, "label_23", true, 120, true), 0, 2);
    gridLayout->addItem(fixedH(7), 0, 3);
    gridLayout->addWidget(label_24 = resultLabel(p, "label_24", true, 120, true), 0, 4);
    gridLayout->addWidget(label_25 = resultLabel(p, "label_25", true, 120, true), 1, 0);
    gridLayout->addWidget(lblTargetWhitePoint = resultLabel(p, "lblTargetWhitePoint", false), 1, 2);
    gridLayout->addWidget(lblAchievedWhitePoint = resultLabel(p, "lblAchievedWhitePoint", false), 1, 4);
    // The white point takes two rows, and the second has no caption. This spacer keeps the caption
    // cell at a height of 13.
    gridLayout->addItem(profileFormSpacer(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    gridLayout->addWidget(lblTargetWhitexy = resultLabel(p, "lblTargetWhitexy", false), 2, 2);
    gridLayout->addWidget(lblAchievedWhitexy = resultLabel(p, "lblAchievedWhitexy", false), 2, 4);
    label_2 = resultLabel(p, "label_2", true);
    label_2->setFont(pointFont(label_2->font().pointSize(), 75));
    gridLayout->addWidget(label_2, 3, 0);
    gridLayout->addWidget(lblTargetBlackPoint = resultLabel(p, "lblTargetBlackPoint", false), 3, 2);
    gridLayout->addWidget(lblAchievedBlackPoint = resultLabel(p, "lblAchievedBlackPoint", false), 3, 4);
    gridLayout->addWidget(label_26 = resultLabel(p, "label_26", true, 0, true), 4, 0);
    gridLayout->addWidget(lblTargetLuminance = resultLabel(p, "lblTargetLuminance", false), 4, 2);
    gridLayout->addWidget(lblAchievedLuminance = resultLabel(p, "lblAchievedLuminance", false), 4, 4);
    gridLayout->addWidget(lblContrastRatio = resultLabel(p, "lblContrastRatio", true, 0, true), 6, 0);
    gridLayout->addWidget(lblTargetContrastRatio = resultLabel(p, "lblTargetContrastRatio", false), 6, 2);
    gridLayout->addWidget(lblAchievedContrastRatio = resultLabel(p, "lblAchievedContrastRatio", false), 6, 4);
    // The last three rows use the columns differently: column 2 holds a caption for one primary
    // and column 4 its value, so there is no target here. In row 8, for example, label_20 is
    // empty, label_29 reads Green (x,y): and lblGreenChroma takes the figure.
    gridLayout->addWidget(label_6 = resultLabel(p, "label_6", true), 7, 0);
    gridLayout->addWidget(label_27 = resultLabel(p, "label_27", true), 7, 2);
    gridLayout->addWidget(lblRedChroma = resultLabel(p, "lblRedChroma", true), 7, 4);
    gridLayout->addWidget(label_20 = resultLabel(p, "label_20", true), 8, 0);
    gridLayout->addWidget(label_29 = resultLabel(p, "label_29", true), 8, 2);
    gridLayout->addWidget(lblGreenChroma = resultLabel(p, "lblGreenChroma", true), 8, 4);
    gridLayout->addWidget(label_22 = resultLabel(p, "label_22", true), 9, 0);
    gridLayout->addWidget(label_31 = resultLabel(p, "label_31", true), 9, 2);
    gridLayout->addWidget(lblBlueChroma = resultLabel(p, "lblBlueChroma", true), 9, 4);
}

// Adds the last two pages of the inner stack, index 3 for the picture view and index 4 for the
// hint shown when there is no picture. The title bar has only four view buttons, none of them for
// page 4, so that page has to be chosen by code.
void Ui_IccProfileForm::setupImagePages()
{
    baPage = makeWidget<QWidget>(viewStackedWidget, "baPage");
    baPage->setMaximumSize(unbounded, unbounded);
    verticalLayout_20 = makeLayout<QVBoxLayout>(baPage, "verticalLayout_20", 0, 0, 0, 0, 0);
    pixmapContainer = makeWidget<QWidget>(baPage, "pixmapContainer");
    pixmapContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pixmapContainer->setMaximumSize(unbounded, unbounded);
    verticalLayout_6 = makeLayout<QVBoxLayout>(pixmapContainer, "verticalLayout_6", 0, 20, 20, 20, 20);
    _reflectionContainerWidgetImage =
        makeWidget<ReflectionContainerWidget>(pixmapContainer, "_reflectionContainerWidgetImage");
    _reflectionContainerWidgetImage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_6->addWidget(_reflectionContainerWidgetImage);
    verticalLayout_20->addWidget(pixmapContainer);
    viewStackedWidget->addWidget(baPage);

    customImagePage = makeWidget<QWidget>(viewStackedWidget, "customImagePage");
    // The page and both of its labels accept drops, so the pointer may be over either of them.
    // This only lets the events in; no code in this form handles them.
    customImagePage->setAcceptDrops(true);
    verticalLayout_23 = makeLayout<QVBoxLayout>(customImagePage, "verticalLayout_23", 0, 20, 20, 20, 20);
    label_8 = pictureLabel(customImagePage, "label_8", ":/DropImageHint_144x39.png");
    label_8->setAcceptDrops(true);
    label_8->setAlignment(Qt::AlignCenter);
    imgDropHintLbl = makeWidget<QLabel>(customImagePage, "imgDropHintLbl");
    QFont hintFont;
    hintFont.setBold(true);
    hintFont.setItalic(false);
    hintFont.setWeight(75);
    imgDropHintLbl->setFont(hintFont);
    imgDropHintLbl->setAcceptDrops(true);
    // The font in the style sheet takes precedence over the one set above, so the hint appears in
    // bold at 14 pixels.
    imgDropHintLbl->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);\nfont: bold 14px;"));
    // Plain text keeps a translation that contains angle brackets from being read as markup. The
    // line breaks in the text still count.
    imgDropHintLbl->setTextFormat(Qt::PlainText);
    imgDropHintLbl->setAlignment(Qt::AlignCenter);
    imgDropHintLbl->setWordWrap(true);
    // Three equal spacers, above, between and below, share the free height in equal parts between
    // the picture and the hint.
    verticalLayout_23->addItem(profileFormSpacer(20, 132, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_23->addWidget(label_8);
    verticalLayout_23->addItem(profileFormSpacer(20, 132, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_23->addWidget(imgDropHintLbl);
    verticalLayout_23->addItem(profileFormSpacer(20, 132, QSizePolicy::Minimum, QSizePolicy::Expanding));
    viewStackedWidget->addWidget(customImagePage);
}

// Page 3 shows six figures in a grid, with a message strip below it. The page has a grey text
// token, but the labels carry a black one of their own.
void Ui_IccProfileForm::setupScannerPage()
{
    scannerResultsPage = makeWidget<QWidget>(profileViewStackedWidget, "scannerResultsPage");
    scannerResultsPage->setMouseTracking(true);
    setHelp(scannerResultsPage, "IccScannerProfile");
    scannerResultsPage->setStyleSheet(QStringLiteral("gray_text"));
    QWidget* p = scannerResultsPage;
    verticalLayout_29 = makeLayout<QVBoxLayout>(p, "verticalLayout_29", -1);
    verticalLayout_28 = makeLayout<QVBoxLayout>(nullptr, "verticalLayout_28", -1);
    gridLayout_2 = makeLayout<QGridLayout>(nullptr, "gridLayout_2", -1);
    gridLayout_2->setVerticalSpacing(12);
    gridLayout_2->addItem(profileFormSpacer(7, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    // Describes one line of the grid. The first and third fields are addresses of form members,
    // because the labels don't exist yet and the loop has to store them there.
    struct Row
    {
        QLabel** name;
        const char* nameObject;
        QLabel** value;
        const char* valueObject;
        int row;
    };
    // The last entry goes to grid row 6 and row 5 stays empty, so the row is written out and not
    // taken from the position in the table. The entry with row 3 puts label_18 into cell (3, 0)
    // and lblOutGamut into cell (3, 2); column 1 is the gap.
    const Row rows[] = {{&label_15, "label_15", &lblDeltaEAll, "lblDeltaEAll", 0},
                        {&label_16, "label_16", &lblDeltaECMC, "lblDeltaECMC", 1},
                        {&label_19, "label_19", &lblInGamut, "lblInGamut", 2},
                        {&label_18, "label_18", &lblOutGamut, "lblOutGamut", 3},
                        {&label_17, "label_17", &lblDeltaEInGamut, "lblDeltaEInGamut", 4},
                        {&label_21, "label_21", &lblDeltaE_CMCInGamut, "lblDeltaE_CMCInGamut", 6}};
    for (const Row& row : rows) {
        *row.name = tokenLabel(p, row.nameObject, "black_text");
        (*row.name)->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        *row.value = tokenLabel(p, row.valueObject, "black_text");
        gridLayout_2->addWidget(*row.name, row.row, 0);
        gridLayout_2->addWidget(*row.value, row.row, 2);
    }
    // Only this value is centred; the others keep the default. It has to follow the loop, which is
    // what creates the label.
    lblOutGamut->setAlignment(Qt::AlignCenter);
    horizontalLayout_22 = makeLayout<QHBoxLayout>(nullptr, "horizontalLayout_22", -1);
    horizontalLayout_22->addItem(expandingH());
    horizontalLayout_22->addLayout(gridLayout_2);
    horizontalLayout_22->addItem(expandingH());
    // Lies below the second expanding spacer, so the strip stays at the bottom while the figures
    // are centred in the height above it. As a separate widget it can be hidden when there is no
    // message.
    scanResultsWidget = makeWidget<QWidget>(p, "scanResultsWidget");
    horizontalLayout_23 = makeLayout<QHBoxLayout>(scanResultsWidget, "horizontalLayout_23", -1, 30, 0, -1, -1);
    horizontalLayout_25 = makeLayout<QHBoxLayout>(nullptr, "horizontalLayout_25", -1);
    _disableCxfWarningIcn_5 = warningIcon(scanResultsWidget, "_disableCxfWarningIcn_5");
    _disableCxfWarningIcn_5->setMinimumSize(27, 27);
    _disableCxfWarningIcn_5->setMaximumSize(27, 27);
    lblScanResults = tokenLabel(scanResultsWidget, "lblScanResults", "black_text");
    lblScanResults->setMinimumSize(180, 0);
    lblScanResults->setWordWrap(true);
    horizontalLayout_25->addWidget(_disableCxfWarningIcn_5);
    horizontalLayout_25->addWidget(lblScanResults);
    horizontalLayout_23->addLayout(horizontalLayout_25);
    verticalLayout_28->addItem(profileFormSpacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_28->addLayout(horizontalLayout_22);
    verticalLayout_28->addItem(profileFormSpacer(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_28->addWidget(scanResultsWidget);
    verticalLayout_29->addLayout(verticalLayout_28);
    profileViewStackedWidget->addWidget(scannerResultsPage);
}

// Page 4 reports a finished link profile: a picture and four lines, each centred by a row of its
// own. The three profile lines hold only their captions until the user of the form adds the names.
void Ui_IccProfileForm::setupLinkPage()
{
    linkResultsPage = makeWidget<QWidget>(profileViewStackedWidget, "linkResultsPage");
    QWidget* p = linkResultsPage;
    verticalLayout_7 = makeLayout<QVBoxLayout>(p, "verticalLayout_7", 2, 0, 0, 0, 0);
    lblSuccessImage = pictureLabel(p, "lblSuccessImage", ":/miroskin/workflowbuttons/Profile-icon-75x75.png");
    lblProfileCreated = tokenLabel(p, "lblProfileCreated", "gray_text");
    lblSourceProfile = tokenLabel(p, "lblSourceProfile", "gray_text");
    lblDestinationProfile = tokenLabel(p, "lblDestinationProfile", "gray_text");
    lblDeviceLinkProfile = tokenLabel(p, "lblDeviceLinkProfile", "gray_text");
    // Returns a new spacer each time. One object could not be shared, because each layout entry is
    // deleted by the layout that holds it.
    const auto gap = [] { return profileFormSpacer(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed); };
    verticalLayout_7->addItem(profileFormSpacer(20, 182, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout_7->addLayout(horizontalLayout_27 = centredRow("horizontalLayout_27", lblSuccessImage, -1));
    verticalLayout_7->addItem(gap());
    verticalLayout_7->addLayout(horizontalLayout_26 = centredRow("horizontalLayout_26", lblProfileCreated));
    verticalLayout_7->addItem(gap());
    verticalLayout_7->addLayout(horizontalLayout_29 = centredRow("horizontalLayout_29", lblSourceProfile));
    verticalLayout_7->addItem(gap());
    verticalLayout_7->addLayout(horizontalLayout_30 = centredRow("horizontalLayout_30", lblDestinationProfile));
    verticalLayout_7->addItem(gap());
    verticalLayout_7->addLayout(horizontalLayout_31 = centredRow("horizontalLayout_31", lblDeviceLinkProfile));
    verticalLayout_7->addItem(profileFormSpacer(20, 181, QSizePolicy::Minimum, QSizePolicy::Expanding));
    profileViewStackedWidget->addWidget(linkResultsPage);
}

// The top margin of 20 lies inside the minimum height of 43, which leaves 23 for the buttons. The
// row is added to the layout around the page stack and so must be set up after the stack is in
// place.
void Ui_IccProfileForm::setupActionRow()
{
    widget_5 = makeWidget<QWidget>(widgetContainer, "widget_5");
    widget_5->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    widget_5->setMinimumSize(0, 43);
    horizontalLayout_4 = makeLayout<QHBoxLayout>(widget_5, "horizontalLayout_4", 0, 0, 20, 0, 0);
    createProfileButton = actionButton(widget_5, "createProfileButton", 125);
    compareProfileButton = actionButton(widget_5, "compareProfileButton", 125);
    cancelProfileButton = actionButton(widget_5, "cancelProfileButton", 80);
    btnLoadImage = actionButton(widget_5, "btnLoadImage", 125);
    btnRestoreImage = actionButton(widget_5, "btnRestoreImage", 125);
    horizontalLayout_4->addItem(expandingH());
    bool first = true;
    // Puts a gap of 6 before each button but the first, and the spacers at both ends centre the
    // group. With all five showing, the row needs 4 x 125 + 80 + 4 x 6 = 604 in width. Hiding a
    // button doesn't remove its gap, as spacers are separate entries of the layout.
    for (QPushButton* button : {createProfileButton, compareProfileButton, cancelProfileButton, btnLoadImage,
                                btnRestoreImage}) {
        if (!first)
            horizontalLayout_4->addItem(fixedH(6));
        horizontalLayout_4->addWidget(button);
        first = false;
    }
    horizontalLayout_4->addItem(expandingH());
    verticalLayout_17->addWidget(widget_5);
}

// Sets the fixed texts in one place, so it can be called again after a change of language. A
// second call also resets the boxes it fills to their first entries and puts the sample figures
// back over any results on show. A caller who repeats it has to restore both afterwards.
void Ui_IccProfileForm::retranslateUi(QWidget* IccProfileForm)
{
    IccProfileForm->setWindowTitle(translate("Form"));
    // The labels with pictures hold no text, so setting an empty one leaves the picture in place.
    // The same goes for the other picture labels below; a real text here would remove the picture.
    label->setText(QString());
    _titleLabel->setText(translate("Standard Profile Distribution"));
    profileNameButton->setText(translate("Profile Name"));
    labelProfileName->setText(translate("File name:"));
    enableCxfLbl->setText(translate("Include CxF data:"));
    _enableCxfChk->setText(QString());
    _disableCxfWarningIcn->setText(QString());
    // The line break is part of the text because this label doesn't wrap. A translation has to
    // bring its own.
    _disableCxfWarningLbl->setText(translate("The profile will not be\neditable or optimizable."));
    profileVersionButton->setText(translate("Profile Version"));
    versionLabel->setText(translate("ICC Profile Version:"));
    profileDistributionButton->setText(translate("Profile Distribution"));
    userLevelLabel->setText(translate("User level:"));
    userLevelCheckBox->setText(QString());
    label_10->setText(translate("System level:"));
    systemLevelCheckBox->setText(QString());
    // The three folder warnings share one text, so one translation serves them all.
    for (QLabel* warning : {_disableCxfWarningLbl_2, _disableCxfWarningLbl_3, _disableCxfWarningLbl_4})
        warning->setText(translate("Not writable"));
    for (QLabel* icon : {_disableCxfWarningIcn_2, _disableCxfWarningIcn_3, _disableCxfWarningIcn_4,
                         _disableCxfWarningIcn_5})
        icon->setText(QString());
    label_9->setText(translate("Hot folder:"));
    resetItems(cbHotFolder, {translate("None")});
    btnHotFolferPlus->setText(QString());
    btnHotFolferMinus->setText(QString());
    profileReminder->setText(translate("Profile Reminder"));
    resetItems(cbProfileReminder, {translate("None"), translate("1 week"), translate("2 weeks"), translate("3 weeks"),
                                   translate("4 weeks")});
    ambientMonitoringButton->setText(translate("Ambient Light Monitoring"));
    lblAmbientMode->setText(translate("Off"));
    label_4->setText(translate("Monitoring mode:"));
    // The box has two entries from the start, the second without text. Nothing in this form gives
    // it a name.
    resetItems(cbAmbientMonitorMode, {translate("Off"), QString()});
    label_13->setText(translate("Frequency of ambient\n checks:"));
    resetItems(cbMonitorInterval, {translate("10 minutes"), translate("30 minutes"), translate("60 minutes")});
    lblIccProfileNotYetGeneratedIcon->setText(QString());
    label_5->setText(translate("Click the button below to begin creating your new profile."));
    lblIccProfileIcon->setText(QString());
    label_7->setText(translate("ICC profile generation in progress..."));
    // The buttons show only icons, so the tooltip is what names them. The table keeps the source
    // texts and the loop translates them, so a repeated call picks up the current language.
    const struct
    {
        QAbstractButton* button;
        const char* tooltip;
    } viewButtons[] = {{gamutButton, "Gamut view"},     {resultsButton, "Results view"},
                       {lutsButton, "LUTs view"},       {baButton, "Image view"},
                       {_yellowButton, "Yellow view"},  {_magentaButton, "Magenta view"},
                       {_blackButton, "Black view"},    {_cyanButton, "Cyan view"}};
    for (const auto& entry : viewButtons) {
        entry.button->setToolTip(translate(entry.tooltip));
        entry.button->setText(QString());
    }
    _openEditGamutListButton->setText(translate("Edit"));
    beforeButton->setText(translate("Before"));
    afterButton->setText(translate("After"));
    label_3->setText(translate("Use the left mouse button to rotate the view, the right button to move and the mouse "
                               "wheel to zoom in and out."));
    label_14->setText(QString());
    label_23->setText(translate("Target"));
    label_24->setText(translate("Achieved"));
    label_25->setText(translate("White Point:"));
    // The figures set here and further down are samples that fill the labels until real results
    // arrive. They are not measured values, so the page should not be shown with them still in
    // place.
    lblTargetWhitePoint->setText(translate("D65"));
    lblAchievedWhitePoint->setText(translate("6400K"));
    lblAchievedWhitePoint->setWhatsThis(translate(""));
    lblTargetWhitexy->setText(translate("D65"));
    lblAchievedWhitexy->setText(translate("6400K"));
    label_2->setText(translate("Black Luminance:"));
    lblTargetBlackPoint->setText(translate("n/a"));
    lblAchievedBlackPoint->setText(translate("n/a"));
    label_26->setText(translate("Luminance:"));
    lblTargetLuminance->setText(translate("120"));
    lblAchievedLuminance->setText(translate("119"));
    lblContrastRatio->setText(translate("Contrast Ratio:"));
    lblTargetContrastRatio->setText(translate("1000"));
    lblAchievedContrastRatio->setText(translate("999"));
    label_6->setText(translate("RGB Primaries:"));
    label_27->setText(translate("Red (x,y):"));
    label_29->setText(translate("Green (x,y):"));
    label_31->setText(translate("Blue (x,y):"));
    // label_20 and label_22 stay empty because the caption in label_6 stands for all three rows of
    // primaries. The three value labels have no sample figure and start out blank.
    for (QLabel* empty : {lblRedChroma, lblGreenChroma, lblBlueChroma, label_20, label_22})
        empty->setText(QString());
    label_8->setText(QString());
    imgDropHintLbl->setText(translate("Drop an image file here\n\nor load an image file by clicking the button below."));
    // The escape is the Greek capital delta. Qt reads the source text as UTF-8, so the compiler
    // has to store string literals in that encoding; otherwise the sign is garbled and the
    // translation isn't found.
    label_15->setText(translate("Average \u0394E (CIE 1976) for all Patches:"));
    lblDeltaEAll->setText(translate("0.49"));
    label_16->setText(translate("Average \u0394E (CMC) for all Patches:"));
    lblDeltaECMC->setText(translate("0.31"));
    label_19->setText(translate("Percentage of Patches in Gamut:"));
    lblInGamut->setText(translate("94%"));
    label_18->setText(translate("Percentage of Patches out of Gamut:"));
    lblOutGamut->setText(translate("5%"));
    label_17->setText(translate("Average \u0394E (CIE 1976) for Patches in Gamut:"));
    lblDeltaEInGamut->setText(translate("0"));
    label_21->setText(translate("Average \u0394E (CMC) for Patches in Gamut:"));
    lblDeltaE_CMCInGamut->setText(translate("0"));
    lblScanResults->setText(translate("Scan results"));
    lblSuccessImage->setText(QString());
    lblProfileCreated->setText(translate("Profile created successfully."));
    lblSourceProfile->setText(translate("Source Profile:"));
    lblDestinationProfile->setText(translate("Destination Profile:"));
    // The space at the end belongs to the source text. Removing it changes the text that
    // translations are looked up by.
    lblDeviceLinkProfile->setText(translate("Device Link Profile: "));
    // The text differs from the name of the member. It is only the starting caption of the button
    // that label_5 refers to as the one below.
    createProfileButton->setText(translate("Save Profile"));
    compareProfileButton->setText(translate("Compare profile"));
    cancelProfileButton->setText(translate("Cancel"));
    btnLoadImage->setText(translate("Load Image..."));
    btnRestoreImage->setText(translate("Reset Image"));
}
