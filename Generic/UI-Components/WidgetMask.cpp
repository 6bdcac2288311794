/*
 * Fades a drop-accepting cover in over a rectangle and out again, emptying its geometry after the
 * fade so it stops catching drags.
 */
#include "WidgetMask.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace {
constexpr int FadeDuration = 250;
constexpr int ShownOpacity = 150;
}

WidgetMask::WidgetMask(QWidget* parent)
    : FadingOverlay(parent)
{
    setAcceptDrops(true);
    setGeometry(QRect());
}

void WidgetMask::fadeInAt(const QRect& rectangle)
{
    setGeometry(rectangle);
    raise();
    show();
    fadeTo(ShownOpacity, FadeDuration);
}

void WidgetMask::fadeOut()
{
    fadeTo(0, FadeDuration);
}

void WidgetMask::fadeFinished(int opacity)
{
    if (opacity <= 0)
        setGeometry(QRect());
}

void WidgetMask::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void WidgetMask::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void WidgetMask::dropEvent(QDropEvent* event)
{
    // The event lives only during its delivery, so receivers must handle it in a directly
    // connected slot.
    emit sgDropFile(event);
}
