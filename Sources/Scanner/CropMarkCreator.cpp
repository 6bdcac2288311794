/*
 * Builds crop marks and adds them to a scene, directly when the caller is already on the
 * application's thread. From any other thread the request travels as a posted event, and the
 * caller spins until makeMark publishes the finished item. The mutex guards the two pointers that
 * the threads exchange, the pending scene and the created item.
 */
#include "CropMarkCreator.h"

#include "CropMarkItem.h"
#include "ImageViewerScene.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMutexLocker>
#include <QThread>

#include <ctime>

AddCropMarkEvent::AddCropMarkEvent(ImageViewerScene* scene, int z, QPointF* position, QCursor* cursor)
    : QEvent(EventType)
    , m_scene(scene)
    , m_z(z)
    , m_position(position)
    , m_cursor(cursor)
{
}

void waitClockTicks(long ticks)
{
    const std::clock_t start = std::clock();
    while (std::clock() - start < ticks) {
    }
}

CropMarkCreator::CropMarkCreator(QObject* parent)
    : QObject(parent)
{
}

QGraphicsItem* CropMarkCreator::makeMark(ImageViewerScene* scene, int z, const QPointF& position, QCursor* cursor)
{
    const QRectF rect = scene->sceneRect();
    auto* mark = new CropMarkItem(scene, cropMarkCornerKind(position, rect.width(), rect.height()));
    mark->setZValue(z);
    mark->setPos(position);
    if (cursor)
        mark->setCursor(*cursor);
    scene->addItem(mark);
    // Published last, after position has been read for the last time: a waiting caller returns as
    // soon as it sees the item, and the point the event refers to lives on that caller's stack.
    QMutexLocker lock(&m_mutex);
    m_createdItem = mark;
    return mark;
}

QGraphicsItem* CropMarkCreator::createCropMark(ImageViewerScene* scene, int z, const QPointF& position, QCursor* cursor)
{
    if (!qApp || QThread::currentThread() == qApp->thread())
        return makeMark(scene, z, position, cursor);
    {
        // The old item is cleared before the event is posted; otherwise the loop below would at
        // once return the mark of an earlier call.
        QMutexLocker lock(&m_mutex);
        m_pendingScene = scene;
        m_createdItem = nullptr;
    }
    QPointF point = position;
    QCoreApplication::postEvent(this, new AddCropMarkEvent(scene, z, &point, cursor));
    for (;;) {
        {
            QMutexLocker lock(&m_mutex);
            if (m_createdItem)
                return m_createdItem;
        }
        waitClockTicks(10);
    }
}

bool CropMarkCreator::event(QEvent* event)
{
    if (event->type() != AddCropMarkEvent::EventType)
        return QObject::event(event);
    auto* request = static_cast<AddCropMarkEvent*>(event);
    ImageViewerScene* scene = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        scene = m_pendingScene;
    }
    makeMark(scene, request->z(), *request->position(), request->cursor());
    return true;
}
