/*
 * Draws a crop mark as two green lines meeting at the item's origin and lets the user drag it. The
 * corner kind, chosen from the mark's place in the scene, is fixed at construction and decides
 * both the bounding box and the directions of the arms.
 */
#include "CropMarkItem.h"

#include "ImageViewerScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

int cropMarkCornerKind(const QPointF& p, double sceneWidth, double sceneHeight)
{
    // Whole-number thirds: a width of 1000 gives 333, so the left third ends below 333 and the
    // right one starts above 666.
    const int w3 = int(sceneWidth) / 3, h3 = int(sceneHeight) / 3;
    if (p.x() > 2 * w3 && p.y() < h3)
        return 1;
    if (p.x() < w3 && p.y() > 2 * h3)
        return 2;
    if (p.x() > 2 * w3 && p.y() > 2 * h3)
        return 3;
    return 0;
}

CropMarkItem::CropMarkItem(ImageViewerScene* scene, int cornerKind, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_scene(scene)
    , m_cornerKind(cornerKind)
{
    setFlag(QGraphicsItem::ItemIsMovable);
}

QRectF CropMarkItem::boundingRect() const
{
    static const QPointF origins[4] = {{-8, -8}, {0, -8}, {-8, 0}, {0, 0}};
    return QRectF(origins[m_cornerKind & 3], QSizeF(10, 10));
}

void CropMarkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QBrush(Qt::green), 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter->setBrush(QBrush(Qt::green));
    // Even kinds point left and kinds below 2 point up, so kind 2 gets dx -8 and dy 8.
    const int dx = m_cornerKind == 0 || m_cornerKind == 2 ? -8 : 8;
    const int dy = m_cornerKind < 2 ? -8 : 8;
    painter->drawLine(QLineF(dx < 0 ? 1 : -1, 0, dx, 0));
    painter->drawLine(QLineF(0, 0, 0, dy));
}

void CropMarkItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class drags by the pointer's movement; setPos then puts the corner itself under the
    // pointer, wherever the mark was grabbed.
    QGraphicsItem::mouseMoveEvent(event);
    if (m_scene && m_scene->isInsideImage(event->scenePos())) {
        setPos(event->scenePos());
        m_scene->update(m_scene->sceneRect());
    }
}
