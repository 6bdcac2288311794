#pragma once

#include "Patch.h"

#include <QWidget>

class BasePatchSetModel;
class QGraphicsScene;
class QGraphicsView;

// The base of the patch-set views: draws a patch list as a square grid of
// swatches in a scene of 10000 x 10000 units and reports what it shows.
class BasePatchSetView : public QWidget
{
    Q_OBJECT
public:
    explicit BasePatchSetView(QWidget* parent);
    ~BasePatchSetView() override;

    virtual Quvx::PatchList_t* patches() = 0;

    static void setupGraphicsView(QGraphicsScene* scene, QGraphicsView* view);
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
    QGraphicsScene* scene() const { return m_scene; }
    QGraphicsView* graphicsView() const { return m_graphicsView; }

public slots:
    void onUpdateView() override;

protected slots:
    void resizeView() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void emitPatchesChanged();

    BasePatchSetModel* m_model;
    QGraphicsScene* m_scene;
    QGraphicsView* m_graphicsView;
};
