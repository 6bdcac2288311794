#pragma once

#include "Patch.h"

#include <QWidget>

class BasePatchSetModel;
class QGraphicsScene;
class QGraphicsView;

// Draws a patch list as a square grid of swatches in a graphics view and
// reports the patches shown.
class BasePatchSetView : public QWidget
{
    Q_OBJECT
public:
    explicit BasePatchSetView(QWidget* parent);

    virtual Quvx::PatchList_t* patches() = 0;

    // Interactive, centred, frameless and transparent, over a 10000 x 10000 scene.
    static void setupGraphicsView(QGraphicsScene* scene, QGraphicsView* view);
    // floor(sqrt(n)) + 1 swatches per row; a patch without a usable target is
    // skipped and the next one takes its cell.
    void drawPatches(QGraphicsView* view);

signals:
    void sgViewPatchesChanged(QString patchSetName, Quvx::PatchList_t& patches);

protected slots:
    virtual void resizeView() = 0;
    virtual void onUpdateView() = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The plain view of any patch-set model.
class GenericPatchSetView : public BasePatchSetView
{
    Q_OBJECT
public:
    GenericPatchSetView(BasePatchSetModel* model, QWidget* parent);
    ~GenericPatchSetView() override;

    Quvx::PatchList_t* patches() override;
    QGraphicsView* graphicsView() const { return m_graphicsView; }
    QGraphicsScene* scene() const { return m_scene; }

protected slots:
    void resizeView() override;
    void onUpdateView() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void emitPatchesChanged();

    BasePatchSetModel* model;

private:
    QGraphicsScene* m_scene;
    QGraphicsView* m_graphicsView;
};
