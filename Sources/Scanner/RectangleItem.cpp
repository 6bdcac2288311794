/*
 * Shows a fixed-size frame that QGraphicsItem itself lets the user drag; each move is followed by
 * a repaint of the scene near the pointer.
 */
#include "RectangleItem.h"

#include "ImageViewerScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

RectangleItem::RectangleItem(ImageViewerScene* scene, const QPoint& position, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_scene(scene)
    , m_start(position)
{
    setFlag(QGraphicsItem::ItemIsMovable);
}

QRectF RectangleItem::boundingRect() const
{
    return QRectF(0, 0, 300, 100);
}

void RectangleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(Qt::yellow), 4, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter->setBrush(Qt::transparent);
    painter->drawRect(QRectF(0, 0, 300, 100));
}

void RectangleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class moves the frame first, and it does so even when the pointer is off the image
    // and no extra repaint follows.
    QGraphicsItem::mouseMoveEvent(event);
    if (m_scene && m_scene->isInsideImage(event->scenePos()))
        m_scene->update(QRectF(event->scenePos(), QSizeF(600, 200)));
}
