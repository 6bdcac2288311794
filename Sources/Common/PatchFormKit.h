#pragma once

// Small builders shared by the hand-written forms of the patch-set and patch
// viewer pages: named widgets and layouts, spacers, fixed sizes, help keys.

#include <QBoxLayout>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

namespace PatchFormKit {

constexpr int Unbounded = QWIDGETSIZE_MAX;

template <typename Widget>
Widget* widget(QWidget* parent, const char* name)
{
    auto* made = new Widget(parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

// A layout on the widget (or a free one for a null widget); margins of -2 are
// left as they are, -1 is the style's default.
template <typename Layout>
Layout* layout(QWidget* on, const char* name, int spacing = -1, int left = -2, int top = -2, int right = -2,
               int bottom = -2)
{
    auto* made = on ? new Layout(on) : new Layout();
    made->setObjectName(QString::fromLatin1(name));
    if (spacing >= 0)
        made->setSpacing(spacing);
    if (left != -2)
        made->setContentsMargins(left, top, right, bottom);
    return made;
}

inline QSpacerItem* hSpacer(int width, int height = 0)
{
    return new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

inline QSpacerItem* fixedHSpacer(int width, int height = 20)
{
    return new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

inline QSpacerItem* vSpacer(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

inline void setFixed(QWidget* target, int width, int height)
{
    target->setMinimumSize(width, height);
    target->setMaximumSize(width, height);
}

inline void setFixedHeight(QWidget* target, int height)
{
    target->setMinimumHeight(height);
    target->setMaximumHeight(height);
}

inline void setFixedWidth(QWidget* target, int width)
{
    target->setMinimumWidth(width);
    target->setMaximumWidth(width);
}

// A help-topic key; the main window's hover help needs mouse tracking.
inline void setHelp(QWidget* target, const char* key)
{
    target->setMouseTracking(true);
    target->setWhatsThis(QString::fromLatin1(key));
}

// A font of the weight given; a point size of 0 or less keeps the default size.
inline QFont pointFont(int size, bool bold)
{
    QFont font;
    if (size > 0)
        font.setPointSize(size);
    font.setBold(bold);
    font.setWeight(bold ? 75 : 50);
    return font;
}

// The collapsible sections' icon: closed when off, open when on.
inline QIcon sectionIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

// A sunken horizontal divider of the style class given.
inline QFrame* divider(QWidget* parent, const char* name, const char* styleClass)
{
    auto* line = widget<QFrame>(parent, name);
    line->setMinimumHeight(10);
    line->setStyleSheet(QString::fromLatin1(styleClass));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

inline QLabel* pictureLabel(QWidget* parent, const char* name, const char* picture)
{
    auto* label = widget<QLabel>(parent, name);
    label->setPixmap(QPixmap(QString::fromLatin1(picture)));
    return label;
}

}
