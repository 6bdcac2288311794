#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class CropMarkCreator;
class QCursor;
class QGraphicsPixmapItem;
class RectangleItem;

// The scene under the scanner pages: the scan at the origin (z 0), crop marks
// and patch outlines (z 1) and the focus rectangle (z 2). Mode 0 shows the
// scan alone and mode 2 the scan with marks and outlines, in both of which a
// click on the scan adds a crop mark; mode 1 shows the scan with the
// rectangle and adds nothing. Scene coordinates are scan pixels.
class ImageViewerScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ImageViewerScene(QObject* parent = nullptr);
    ~ImageViewerScene() override;

    void setImage(const QPixmap& picture);
    QPixmap image() const;
    QRect imageRect() const;
    int imageWidth() const;
    int imageHeight() const;
    int imageArea() const;
    bool isInsideImage(const QPointF& point) const;
    int mode() const { return m_mode; }
    void setMode(int mode);
    void addCropMark(const QPointF& position, bool notify);
    bool hasFourCropMarks() const;
    // Appends the marks' positions, truncated; true when the list then holds four.
    bool cropPoints(QList<QPoint>& points) const;
    void resyncCropMarks();
    void removeOverlays();
    void showRectangle(const QPoint& position);
    void removeRectangle();
    void removeImage();
    void clearScene();
    void setArrowCursors();
    void setMoveCursors();
    void setZoomInCursors();
    void setZoomOutCursors();
    void setCrossCursor();
    void setOverlayCursor(const QCursor& cursor);
    void rotateImageItems(double degrees);
    double rotationAngle() const { return m_rotationAngle; }
    QGraphicsPixmapItem* imageItem() const { return m_imageItem; }
    RectangleItem* rectangleItem() const { return m_rectangleItem; }

signals:
    void sgCropPointAdded();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int cropMarkCount() const;
    void setCursors(const QCursor& cursor);
    bool addsMarks() const { return m_mode == 0 || m_mode == 2; }

    QGraphicsPixmapItem* m_imageItem = nullptr;
    QCursor* m_zoomInCursor = nullptr;
    QCursor* m_zoomOutCursor = nullptr;
    QCursor* m_moveCursor = nullptr;
    CropMarkCreator* m_cropMarkCreator = nullptr;
    RectangleItem* m_rectangleItem = nullptr;
    int m_mode = -1;
    double m_rotationAngle = 0;
    // Overlays taken out of the scene, freed at the next removal or with the scene.
    QList<QGraphicsItem*> m_removed;
};
