#include "DropAreaWidget.h"

#include "ColorDragData.h"
#include "StyledWidgetPainting.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

DropAreaWidget::DropAreaWidget(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

bool DropAreaWidget::canTake(const QMimeData* data)
{
    return data && (ColorDragData::hasColors(*data) || !localFiles(data).isEmpty());
}

QStringList DropAreaWidget::localFiles(const QMimeData* data)
{
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void DropAreaWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (canTake(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropAreaWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (canTake(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Colours win over files when a drop carries both.
void DropAreaWidget::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data && ColorDragData::hasColors(*data)) {
        QuvColorVec_t colors = ColorDragData::colors(*data);
        if (!colors.empty()) {
            event->acceptProposedAction();
            emit colorsDropped(colors);
        }
        ColorDragData::releaseColors(colors);
        return;
    }
    QStringList paths = data ? localFiles(data) : QStringList();
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void DropAreaWidget::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}
