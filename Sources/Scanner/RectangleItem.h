#pragma once

#include <QGraphicsItem>
#include <QPoint>

class ImageViewerScene;

// A movable 300 x 100 yellow frame over the scan (the close-up's focus).
class RectangleItem : public QGraphicsItem
{
public:
    RectangleItem(ImageViewerScene* scene, const QPoint& position, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    ImageViewerScene* m_scene;
    QPoint m_start;
};
