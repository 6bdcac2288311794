#pragma once

#include <QWidget>

class ImageViewerScene;
class QGraphicsScene;
class QGraphicsView;

// The base of the three scanner pages: the one scene they all show, made on
// first request and kept for the life of the process, and the two steps of
// preparing a view for it and fitting the picture into a view.
class TargetView : public QWidget
{
public:
    explicit TargetView(QWidget* parent = nullptr);
    ~TargetView() override;

    virtual void initGraphicsView(QGraphicsScene* scene, QGraphicsView* view);
    virtual void resizeImage(QGraphicsScene* scene, QGraphicsView* view);

    static ImageViewerScene* sharedScene();
};
