#include "ClickableWidget.h"

#include "StyledWidgetPainting.h"

#include <QMouseEvent>

ClickableWidget::ClickableWidget(QWidget* parent)
    : QWidget(parent)
{
}

void ClickableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->pos()))
        emit sgClicked();
}

void ClickableWidget::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}
