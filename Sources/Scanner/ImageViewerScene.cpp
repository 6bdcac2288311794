/*
 * Shows a scan and lets the user place, drag and remove the crop marks over it. The z value is
 * what tells the layers apart: visibility, cursors, rotation and removal all select items by it. A
 * press adds a mark through the creator, and a release with four marks present rebuilds them and
 * signals that the crop is ready. Overlays taken out of the scene are kept in a list for a while,
 * because one of them may still be handling the event that led to its removal.
 */
#include "ImageViewerScene.h"

#include "CropMarkCreator.h"
#include "CropMarkItem.h"
#include "Logger.h"
#include "PathHandler.h"
#include "RectangleItem.h"
#include "ScannerLog.h"

#include <QCursor>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QTransform>

namespace {

// The hot spot is the picture's centre. The caller owns the cursor.
QCursor* cursorFromImage(const QString& name)
{
    const QPixmap picture(PathHandler::path("IMAGES") + QDir::separator() + name);
    return new QCursor(picture, picture.width() / 2, picture.height() / 2);
}

}

ImageViewerScene::ImageViewerScene(QObject* parent)
    : QGraphicsScene(parent)
    , m_zoomInCursor(cursorFromImage(QStringLiteral("ZoomInCursor.png")))
    , m_zoomOutCursor(cursorFromImage(QStringLiteral("ZoomOutCursor.png")))
    , m_moveCursor(cursorFromImage(QStringLiteral("MoveCrossHairCursor.png")))
    , m_cropMarkCreator(new CropMarkCreator(this))
{
}

ImageViewerScene::~ImageViewerScene()
{
    // Removed overlays no longer belong to the scene and have to be freed here; items still in it
    // are deleted by the base class.
    removeImage();
    delete m_zoomInCursor;
    delete m_zoomOutCursor;
    delete m_moveCursor;
    qDeleteAll(m_removed);
}

void ImageViewerScene::setImage(const QPixmap& picture)
{
    // The scene holds one scan at a time; the old item must go before the pointer to it is
    // overwritten.
    removeImage();
    m_imageItem = new QGraphicsPixmapItem();
    m_imageItem->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    m_imageItem->setTransformationMode(Qt::SmoothTransformation);
    m_imageItem->setPixmap(picture);
    m_imageItem->setAcceptDrops(true);
    m_imageItem->setCursor(Qt::CrossCursor);
    addItem(m_imageItem);
}

QPixmap ImageViewerScene::image() const
{
    return m_imageItem ? m_imageItem->pixmap() : QPixmap();
}

QRect ImageViewerScene::imageRect() const
{
    return m_imageItem ? m_imageItem->pixmap().rect() : QRect();
}

int ImageViewerScene::imageWidth() const
{
    return m_imageItem ? int(m_imageItem->boundingRect().width()) : 0;
}

int ImageViewerScene::imageHeight() const
{
    return m_imageItem ? int(m_imageItem->boundingRect().height()) : 0;
}

int ImageViewerScene::imageArea() const
{
    return imageWidth() * imageHeight();
}

bool ImageViewerScene::isInsideImage(const QPointF& point) const
{
    return m_imageItem && m_imageItem->contains(m_imageItem->mapFromScene(point));
}

void ImageViewerScene::setMode(int mode)
{
    m_mode = mode;
    // The z values to show; the scan's 0 is in each set, so switching modes changes just the
    // overlays.
    const QList<int> visible = mode == 2 ? QList<int>{0, 1} : mode == 1 ? QList<int>{0, 2} : QList<int>{0};
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all)
        item->setVisible(visible.contains(int(item->zValue())));
}

int ImageViewerScene::cropMarkCount() const
{
    int count = 0;
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all)
        count += dynamic_cast<CropMarkItem*>(item) ? 1 : 0;
    return count;
}

bool ImageViewerScene::hasFourCropMarks() const
{
    return cropMarkCount() == 4;
}

void ImageViewerScene::addCropMark(const QPointF& position, bool notify)
{
    if (items().size() <= 5) {
        QGraphicsItem* mark = m_cropMarkCreator->createCropMark(this, 1, position, m_moveCursor);
        const QList<QGraphicsView*> shown = views();
        if (mark && !shown.isEmpty()) {
            // The inverse of the view's zoom keeps a mark the same size on screen: at a zoom of
            // 0.25 the mark is scaled by 4.
            mark->setScale(shown.first()->transform().inverted().m11());
            mark->update();
        }
    }
    if (hasFourCropMarks()) {
        setArrowCursors();
        if (notify)
            emit sgCropPointAdded();
    }
}

bool ImageViewerScene::cropPoints(QList<QPoint>& points) const
{
    // Points come in stacking order, not corner order. They are appended, so the result is true
    // for four marks only if the list was empty before.
    const QList<QGraphicsItem*> all = items(Qt::DescendingOrder);
    for (QGraphicsItem* item : all)
        if (dynamic_cast<CropMarkItem*>(item))
            points.append(QPoint(int(item->scenePos().x()), int(item->scenePos().y())));
    return points.size() == 4;
}

void ImageViewerScene::resyncCropMarks()
{
    // Marks are rebuilt because their corner kind is fixed at construction: one dragged into
    // another corner gets arms that fit its new place. The positions must be read before
    // removeOverlays takes the marks out.
    if (!hasFourCropMarks())
        return;
    QList<QPoint> points;
    cropPoints(points);
    removeOverlays();
    // No notification here; the release handler emits the signal itself once all marks are back.
    for (const QPoint& point : points)
        addCropMark(QPointF(point), false);
}

void ImageViewerScene::removeOverlays()
{
    // Overlays taken out last time are freed now, when no event of theirs can run.
    qDeleteAll(m_removed);
    m_removed.clear();
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all) {
        // z 0 spares the scan. Children leave the scene together with their parent, so only items
        // without one are removed. The rectangle stays out of m_removed because m_rectangleItem
        // still points to it and removeRectangle deletes it.
        if (item->zValue() > 0 && item->scene() == this && !item->parentItem()) {
            removeItem(item);
            if (item == m_rectangleItem)
                continue; // freed by the rectangle's own operations
            m_removed.append(item);
        }
    }
    setCrossCursor();
}

void ImageViewerScene::showRectangle(const QPoint& position)
{
    // At most one rectangle exists; the previous one is freed first.
    removeRectangle();
    m_rectangleItem = new RectangleItem(this, position);
    m_rectangleItem->setZValue(2);
    m_rectangleItem->setPos(position);
    addItem(m_rectangleItem);
}

void ImageViewerScene::removeRectangle()
{
    if (!m_rectangleItem)
        return;
    // removeOverlays may already have taken the rectangle out of the scene while leaving the
    // pointer set, so membership is checked before removal.
    if (m_rectangleItem->scene() == this)
        removeItem(m_rectangleItem);
    delete m_rectangleItem;
    m_rectangleItem = nullptr;
}

void ImageViewerScene::removeImage()
{
    if (!m_imageItem)
        return;
    removeItem(m_imageItem);
    delete m_imageItem;
    m_imageItem = nullptr;
}

void ImageViewerScene::clearScene()
{
    // clear() deletes whatever is still in the scene, so the scan and the rectangle are taken out
    // and their pointers reset first; otherwise those pointers would dangle.
    removeImage();
    removeOverlays();
    removeRectangle();
    clear();
}

void ImageViewerScene::setCursors(const QCursor& cursor)
{
    if (!m_imageItem)
        return;
    m_imageItem->setCursor(cursor);
    setOverlayCursor(cursor);
}

void ImageViewerScene::setArrowCursors()
{
    setCursors(QCursor(Qt::ArrowCursor));
}

void ImageViewerScene::setMoveCursors()
{
    setCursors(*m_moveCursor);
}

void ImageViewerScene::setZoomInCursors()
{
    setCursors(*m_zoomInCursor);
}

void ImageViewerScene::setZoomOutCursors()
{
    setCursors(*m_zoomOutCursor);
}

void ImageViewerScene::setCrossCursor()
{
    if (m_imageItem)
        m_imageItem->setCursor(Qt::CrossCursor);
}

void ImageViewerScene::setOverlayCursor(const QCursor& cursor)
{
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all)
        if (item->zValue() == 1)
            item->setCursor(cursor);
}

void ImageViewerScene::rotateImageItems(double degrees)
{
    if (!m_imageItem)
        return;
    const double w = sceneRect().width(), h = sceneRect().height();
    // Turns about the scene's centre: the rightmost translation acts on a point first. In a 200 x
    // 100 scene turned by 90 degrees, (200, 50) moves to (100, 0), turns to (0, 100) and ends at
    // (100, 150).
    const QTransform turn = QTransform().translate(w / 2, h / 2).rotate(degrees).translate(-w / 2, -h / 2);
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all)
        if (item->zValue() == 0)
            item->setTransform(turn);
    m_rotationAngle = degrees;
}

void ImageViewerScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (addsMarks()) {
        const QPointF p = event->scenePos();
        // A mark is added only where the scan is topmost or nothing was hit. A press on an
        // existing mark adds none and is passed on below, so that the mark can be dragged.
        QGraphicsItem* top = itemAt(p, QTransform());
        if (m_imageItem && (top == m_imageItem || !top) && isInsideImage(p))
            addCropMark(p, true);
        else
            scannerLog()->error(LOG_LOCATION, QStringLiteral("Point (%1, %2) not added.").arg(p.x()).arg(p.y()));
    }
    QGraphicsScene::mousePressEvent(event);
}

void ImageViewerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!addsMarks())
        return;
    // The base class's release handler is not called here, so the grab that a drag holds is ended
    // by hand.
    if (QGraphicsItem* top = itemAt(event->scenePos(), QTransform()))
        top->ungrabMouse();
    if (hasFourCropMarks()) {
        // Rebuilt before the signal, so receivers read the final, whole-pixel positions.
        resyncCropMarks();
        emit sgCropPointAdded();
    }
}

void ImageViewerScene::keyPressEvent(QKeyEvent* event)
{
    QGraphicsScene::keyPressEvent(event);
}

void ImageViewerScene::keyReleaseEvent(QKeyEvent* event)
{
    // After a key is released the cursor again follows the state of the crop: the move cursor with
    // four marks, the cross otherwise.
    if (hasFourCropMarks())
        setMoveCursors();
    else
        setCrossCursor();
    QGraphicsScene::keyReleaseEvent(event);
}
