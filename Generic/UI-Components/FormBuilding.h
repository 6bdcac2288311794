#pragma once

#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

#include <initializer_list>

// Small builders shared by hand-written forms: named widgets and layouts,
// the one-word style classes of the application style sheet, help keys,
// section buttons and rows of plain buttons.
namespace FormBuilding {

constexpr int unbounded = QWIDGETSIZE_MAX;

template <typename Widget>
Widget* make(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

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

inline QFont pointFont(int size, bool bold = false)
{
    QFont font;
    font.setPointSize(size);
    font.setBold(bold);
    return font;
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

// A flat push button of the style class "mac_btn_single".
inline QPushButton* plainButton(QWidget* parent, const char* name)
{
    auto* button = make<QPushButton>(parent, name);
    button->setFlat(true);
    setStyleClass(button, "mac_btn_single");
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

// A sunken horizontal line at least 10 pixels high.
inline QFrame* separator(QWidget* parent, const char* name)
{
    auto* line = make<QFrame>(parent, name);
    line->setMinimumSize(0, 10);
    setStyleClass(line, "imageline");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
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
