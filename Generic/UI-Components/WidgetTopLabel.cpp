/*
 * Loads its picture from the edition's resource prefix and accepts each drag that enters, so that
 * the drop reaches it and goes out as a signal.
 */
#include "WidgetTopLabel.h"

#include "EditionFacts.h"

#include <QDragEnterEvent>
#include <QDropEvent>

WidgetTopLabel::WidgetTopLabel(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("widgetTop"));
    setAcceptDrops(true);
    setPixmap(QPixmap(EditionFacts::instance()->styleResourcePrefix() +
                      QStringLiteral("EZ-Mode-Guide-90-104x104.png")));
}

void WidgetTopLabel::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void WidgetTopLabel::dropEvent(QDropEvent* event)
{
    emit sgDropFile(event);
}
