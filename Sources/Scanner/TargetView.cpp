/*
 * Sets up a graphics view and its scene as a pair and scales the view to the scene.
 * initGraphicsView() has to come first, since resizeImage() reads the scene rectangle it sets.
 */
#include "TargetView.h"

#include "ImageViewerScene.h"

#include <QGraphicsView>

TargetView::TargetView(QWidget* parent)
    : QWidget(parent)
{
}

TargetView::~TargetView() = default;

ImageViewerScene* TargetView::sharedScene()
{
    // Created without a parent, so no page owns the scene and closing one page leaves it intact
    // for the others.
    static ImageViewerScene* scene = new ImageViewerScene(nullptr);
    return scene;
}

void TargetView::initGraphicsView(QGraphicsScene* scene, QGraphicsView* view)
{
    view->setInteractive(true);
    view->setAlignment(Qt::AlignCenter);
    view->setFrameStyle(0);
    view->setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    scene->setSceneRect(0, 0, 10000, 10000);
    scene->setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    view->setScene(scene);
    view->setRenderHints(QPainter::Antialiasing);
}

void TargetView::resizeImage(QGraphicsScene* scene, QGraphicsView* view)
{
    const auto* viewer = qobject_cast<ImageViewerScene*>(scene);
    const QRect picture = viewer ? viewer->imageRect() : QRect();
    const QRectF fit = picture.isValid() ? QRectF(picture) : QRectF(0, 0, 10000, 10000);
    view->fitInView(fit, Qt::KeepAspectRatio);
    view->fitInView(scene->sceneRect(), Qt::KeepAspectRatio);
}
