#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPoint>

// The outlines of patch sample windows, four points per window (top-left,
// top-right, bottom-left, bottom-right), drawn in green over the scan.
class GridItem : public QGraphicsItem
{
public:
    explicit GridItem(QGraphicsItem* parent = nullptr);

    void setPoints(const QList<QPoint>& points);
    const QList<QPoint>& points() const { return m_points; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QList<QPoint> m_points;
};
