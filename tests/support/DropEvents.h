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

// Drags the URL onto the widget and drops it there.
inline void dropUrl(QWidget* target, const QString& url)
{
    QMimeData data;
    data.setUrls({QUrl(url)});
    dropData(target, data);
}

}
