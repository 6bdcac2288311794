/*
 * Has the widget's own style draw PE_Widget from the widget's current state; the first overload
 * opens the painter itself.
 */
#include "StyledWidgetPainting.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

void paintStyledBackground(QWidget* widget)
{
    QPainter painter(widget);
    paintStyledBackground(widget, painter);
}

void paintStyledBackground(QWidget* widget, QPainter& painter)
{
    QStyleOption option;
    option.initFrom(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}
