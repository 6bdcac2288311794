/*
 * Holds a flat list of window corners and draws each group of four as a closed outline. The
 * bounding box is worked out from the same list on each call, so setPoints is the one place where
 * the geometry changes.
 */
#include "GridItem.h"

#include <QPainter>

#include <algorithm>

GridItem::GridItem(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    setZValue(1);
}

void GridItem::setPoints(const QList<QPoint>& points)
{
    // Must come before the list changes, while boundingRect still gives the old area to the scene.
    prepareGeometryChange();
    m_points = points;
}

QRectF GridItem::boundingRect() const
{
    if (m_points.isEmpty())
        return QRectF(0, 0, 0, 0);
    int minX = m_points.first().x(), maxX = minX, minY = m_points.first().y(), maxY = minY;
    for (const QPoint& p : m_points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

void GridItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(Qt::green, 1, Qt::SolidLine));
    for (int i = 0; i + 3 < m_points.size(); i += 4) {
        // The last two corners are swapped so that the polygon runs round the window instead of
        // crossing itself.
        const QPoint outline[4] = {m_points[i], m_points[i + 1], m_points[i + 3], m_points[i + 2]};
        painter->drawPolygon(outline, 4);
    }
}
