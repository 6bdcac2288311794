#pragma once

#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

#include <initializer_list>

// Small builders shared by hand-written forms: named widgets and layouts,
// the one-word style classes of the application style sheet, help keys,
// fixed sizes, section buttons and rows of plain buttons.
namespace FormBuilding {

constexpr int unbounded = QWIDGETSIZE_MAX;

template <typename Widget>
Widget* make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A layout on the widget (or a free one for a null owner); the margins are
// set when the left one is given.
template <typename Layout>
Layout* layout(QWidget* owner, const char* name, int spacing = -1, QMargins margins = QMargins(-1, -1, -1, -1))
{
    auto* made = owner ? new Layout(owner) : new Layout();
    made->setObjectName(QString::fromLatin1(name));
    if (spacing >= 0)
        made->setSpacing(spacing);
    if (margins.left() >= 0)
        made->setContentsMargins(margins);
    return made;
}

// The same with every margin set side by side; -1 keeps the style's default
// for that side.
template <typename Layout>
Layout* layout(QWidget* owner, const char* name, int spacing, int left, int top, int right, int bottom)
{
    auto* made = layout<Layout>(owner, name, spacing);
    made->setContentsMargins(left, top, right, bottom);
    return made;
}

inline QSpacerItem* expandingH(int width = 40, int height = 20)
{
    return new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

inline QSpacerItem* expandingV(int width = 20, int height = 40)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

inline QSpacerItem* fixedH(int width, int height = 20)
{
    return new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

inline QSpacerItem* fixedV(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// A font of the weight given; a point size of 0 or less keeps the default size.
inline QFont pointFont(int size, bool bold = false)
{
    QFont font;
    if (size > 0)
        font.setPointSize(size);
    font.setBold(bold);
    return font;
}

inline void setFixed(QWidget* widget, int width, int height)
{
    widget->setMinimumSize(width, height);
    widget->setMaximumSize(width, height);
}

inline void setFixedHeight(QWidget* widget, int height)
{
    widget->setMinimumHeight(height);
    widget->setMaximumHeight(height);
}

inline void setFixedWidth(QWidget* widget, int width)
{
    widget->setMinimumWidth(width);
    widget->setMaximumWidth(width);
}

inline void setHelp(QWidget* widget, const char* key)
{
    widget->setWhatsThis(QString::fromLatin1(key));
    widget->setMouseTracking(true);
}

inline void setStyleClass(QWidget* widget, const char* styleClass)
{
    widget->setStyleSheet(QString::fromLatin1(styleClass));
}

// A sunken horizontal line of the style class "imageline", at least 10 high.
inline QFrame* imageLine(QWidget* parent, const char* name)
{
    auto* frame = make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setMinimumHeight(10);
    setStyleClass(frame, "imageline");
    return frame;
}

// A caption of a page's left column: 180 wide, at least 22 high, right-aligned
// and vertically centred, wrapping, with the help key when one is given.
inline QLabel* columnCaption(QWidget* parent, const char* name, const char* helpKey = nullptr)
{
    auto* label = make<QLabel>(parent, name);
    label->setFixedWidth(180);
    label->setMinimumHeight(22);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    if (helpKey)
        label->setWhatsThis(QLatin1String(helpKey));
    return label;
}

// A flat, checkable and checked section heading of 180 x 24 with bold 11-point text.
inline QPushButton* sectionButton(QWidget* parent, const char* name)
{
    auto* button = make<QPushButton>(parent, name);
    button->setMinimumSize(180, 24);
    button->setMaximumSize(180, 24);
    button->setFont(pointFont(11, true));
    setStyleClass(button, "expandablebutton");
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(true);
    return button;
}

// A section heading with the family the display pages give their gamma and flare headings.
inline QPushButton* shellFontSectionButton(QWidget* parent, const char* name)
{
    QPushButton* button = sectionButton(parent, name);
    QFont font = button->font();
    font.setFamily(QStringLiteral("MS Shell Dlg 2"));
    button->setFont(font);
    return button;
}

// The collapsible sections' icon: closed when off, open when on; a form
// that shows them the other way round asks for the swapped pair.
inline QIcon sectionIcon(bool swapped = false)
{
    const QString closed = QStringLiteral(":/Expert close.png");
    const QString open = QStringLiteral(":/Expert open.png");
    QIcon icon;
    icon.addFile(swapped ? open : closed, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(swapped ? closed : open, QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

// The other way round: closed while the section is on, open while it is off.
inline QIcon sectionIconClosedWhenOn()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

// A flat, checkable and checked button of the style class "expandablebutton"
// with the section icon: the heading that folds a section away and back.
inline QPushButton* expanderButton(QWidget* parent, const char* name)
{
    auto* button = make<QPushButton>(parent, name);
    setStyleClass(button, "expandablebutton");
    button->setIcon(sectionIcon());
    button->setCheckable(true);
    button->setChecked(true);
    button->setFlat(true);
    return button;
}

// Appends a caption, a 7-pixel gap, the control and an expanding gap to the
// row; the two gaps are handed out when asked for.
inline void addLabelledControl(QHBoxLayout* row, QWidget* label, QWidget* control, QSpacerItem** gap = nullptr,
                               QSpacerItem** spacer = nullptr, int gapHeight = 20, int spacerHeight = 20)
{
    QSpacerItem* madeGap = fixedH(7, gapHeight);
    QSpacerItem* madeSpacer = expandingH(40, spacerHeight);
    row->addWidget(label);
    row->addItem(madeGap);
    row->addWidget(control);
    row->addItem(madeSpacer);
    if (gap)
        *gap = madeGap;
    if (spacer)
        *spacer = madeSpacer;
}

// A row of the heading button and an expanding gap, appended to the rows.
inline QHBoxLayout* addHeadingRow(QBoxLayout* rows, QWidget* button)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addWidget(button);
    row->addItem(expandingH());
    rows->addLayout(row);
    return row;
}

// A flat push button of the style class "mac_btn_single".
inline QPushButton* plainButton(QWidget* parent, const char* name)
{
    auto* button = make<QPushButton>(parent, name);
    button->setFlat(true);
    setStyleClass(button, "mac_btn_single");
    return button;
}

// A flat button of the width given, 22 high, of the style class given, with a
// 14-pixel icon of a normal and a disabled picture.
inline QPushButton* pageButton(QWidget* parent, const char* name, int width, const char* styleClass,
                               const char* normal, const char* disabled)
{
    auto* button = make<QPushButton>(parent, name);
    button->setFixedSize(width, 22);
    button->setFlat(true);
    setStyleClass(button, styleClass);
    QIcon icon;
    icon.addFile(QString::fromLatin1(normal), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QString::fromLatin1(disabled), QSize(), QIcon::Disabled, QIcon::Off);
    button->setIcon(icon);
    button->setIconSize(QSize(14, 14));
    return button;
}

// A row that centres the buttons between two expanding gaps.
inline QHBoxLayout* centredRow(const char* name, std::initializer_list<QWidget*> widgets)
{
    auto* row = layout<QHBoxLayout>(nullptr, name);
    row->addItem(expandingH());
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addItem(expandingH());
    return row;
}

// A sunken horizontal line at least 10 pixels high, of the style class given.
inline QFrame* divider(QWidget* parent, const char* name, const char* styleClass)
{
    auto* line = make<QFrame>(parent, name);
    line->setMinimumSize(0, 10);
    setStyleClass(line, styleClass);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A divider of the style class "imageline".
inline QFrame* separator(QWidget* parent, const char* name)
{
    return divider(parent, name, "imageline");
}

inline QLabel* pictureLabel(QWidget* parent, const char* name, const char* picture)
{
    auto* label = make<QLabel>(parent, name);
    label->setPixmap(QPixmap(QString::fromLatin1(picture)));
    return label;
}

// A 180-pixel label in front of a value, aligned right.
inline QLabel* descriptionLabel(QWidget* parent, const char* name)
{
    auto* label = make<QLabel>(parent, name);
    label->setMinimumWidth(180);
    label->setMaximumWidth(180);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}
