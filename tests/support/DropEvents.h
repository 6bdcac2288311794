#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace PalimorTest {

// Drags the data onto the widget and drops it there; true when the widget
// took the drop.
inline bool dropData(QWidget* target, const QMimeData& data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Drops the data at a point of the window, on the widget a drag reaches
// there: the topmost widget under the point (masks respected) or the first
// of its parents that takes drops. True when the drop was taken.
inline bool dropAt(QWidget* window, const QPoint& at, const QMimeData& data)
{
    QWidget* target = window->childAt(at);
    if (!target)
        target = window;
    while (!target->acceptDrops() && !target->isWindow())
        target = target->parentWidget();
    if (!target->acceptDrops())
        return false;
    const QPoint local = target->mapFrom(window, at);
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Drags the URL onto the widget and drops it there.
inline void dropUrl(QWidget* target, const QString& url)
{
    QMimeData data;
    data.setUrls({QUrl(url)});
    dropData(target, data);
}

}
