#pragma once

#include <QGraphicsItem>

class ImageViewerScene;

// One crop mark: an L whose corner is the crop point and whose arms point
// away from the patch field; kind 0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right. Movable within the picture.
class CropMarkItem : public QGraphicsItem
{
public:
    CropMarkItem(ImageViewerScene* scene, int cornerKind, QGraphicsItem* parent = nullptr);

    int cornerKind() const { return m_cornerKind; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    ImageViewerScene* m_scene;
    int m_cornerKind;
};

// The corner kind of a mark at p in a scene of that size: top-right in the
// upper right third, bottom-left and bottom-right in the lower thirds,
// top-left otherwise.
int cropMarkCornerKind(const QPointF& p, double sceneWidth, double sceneHeight);
