/*
 * Shows a patch list as a grid of swatches inside a fixed square scene that the view scales to the
 * widget. The shared steps, view setup and drawing, sit in the abstract class, while the generic
 * class supplies the model, scene and view. A change signal from the model redraws the grid,
 * schedules a fit and then passes the patches on; a resize only fits the scene again.
 */
#include "BasePatchSetView.h"

#include "BasePatchSetModel.h"
#include "ColorSample.h"
#include "Logger.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace BasePatchSetViewDetail {

constexpr int SceneSize = 10000;
constexpr int FitDelayMs = 200;

}

BasePatchSetView::BasePatchSetView(QWidget* parent)
    : QWidget(parent)
{
}

void BasePatchSetView::setupGraphicsView(QGraphicsScene* scene, QGraphicsView* view)
{
    view->setInteractive(true);
    view->setAlignment(Qt::AlignCenter);
    view->setFrameStyle(QFrame::NoFrame);
    view->setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    scene->setSceneRect(0, 0, BasePatchSetViewDetail::SceneSize, BasePatchSetViewDetail::SceneSize);
    scene->setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    view->setScene(scene);
    view->setRenderHint(QPainter::Antialiasing);
}

void BasePatchSetView::drawPatches(QGraphicsView* view)
{
    Quvx::PatchList_t* list = patches();
    const int n = list ? list->size() : 0;
    // The added one keeps columns * columns above n, so the rows never run past the square scene.
    // With n = 8 the root 2.83 is cut to 2, giving 3 columns and cells of 3333, and the patch at
    // index 3 lands at (0, 3333). With n = 0 it keeps the division below from dividing by zero.
    const int columns = static_cast<int>(std::sqrt(static_cast<double>(n))) + 1;
    const int cell = BasePatchSetViewDetail::SceneSize / columns;
    QGraphicsScene* scene = view->scene();
    scene->clear();
    int row = 0;
    int column = 0;
    for (int i = 0; i < n; ++i) {
        if (column > columns - 1) {
            ++row;
            column = 0;
        }
        Quvx::ColorValue* target = nullptr;
        Quvx::ColorValue* copy = nullptr;
        Quvx::Patch single;
        if (list->at(i).targetColor(target) && target
            && (copy = Quvx::ColorValue::colorValueFactory(static_cast<const Quvx::ColorValue*>(target)))
            && single.addTargetColor(copy)) {
            auto* sample = new ColorSample(single, cell, this);
            sample->setPos(column * cell, row * cell);
            scene->addItem(sample);
            ++column;
        } else {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("BasePatchSetView::drawPatches(): Couldn't set target color %1.").arg(i));
        }
    }
}

void BasePatchSetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeView();
}

GenericPatchSetView::GenericPatchSetView(BasePatchSetModel* model, QWidget* parent)
    : BasePatchSetView(parent)
    , model(model)
    , m_scene(new QGraphicsScene(this))
    , m_graphicsView(new QGraphicsView(this))
{
    setupGraphicsView(m_scene, m_graphicsView);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_graphicsView);
    resizeView();
    connect(model, &BasePatchSetModel::sgPatchesChanged, this, &GenericPatchSetView::onUpdateView);
}

GenericPatchSetView::~GenericPatchSetView()
{
    // Deleting a child takes it off its parent's list, so QObject does not delete it again; the
    // view goes before the scene it shows.
    delete m_graphicsView;
    delete m_scene;
}

Quvx::PatchList_t* GenericPatchSetView::patches()
{
    return model->patches();
}

void GenericPatchSetView::resizeView()
{
    m_graphicsView->fitInView(QRectF(0, 0, BasePatchSetViewDetail::SceneSize, BasePatchSetViewDetail::SceneSize),
                              Qt::KeepAspectRatio);
}

void GenericPatchSetView::onUpdateView()
{
    drawPatches(m_graphicsView);
    // With this as context, the delayed call is dropped if the widget is destroyed within the 200
    // ms.
    QTimer::singleShot(BasePatchSetViewDetail::FitDelayMs, this, &GenericPatchSetView::resizeView);
    emitPatchesChanged();
}

void GenericPatchSetView::resizeEvent(QResizeEvent* event)
{
    // Skips the base version, which would call resizeView as well and fit twice.
    QWidget::resizeEvent(event);
    resizeView();
}

void GenericPatchSetView::emitPatchesChanged()
{
    emit sgViewPatchesChanged(model->patchSetName, *model->patches());
}
