#include "BasePatchSetView.h"

#include "BasePatchSetModel.h"
#include "ColorSample.h"
#include "ColorValue.h"
#include "Logger.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace PatchSetDrawing {

constexpr int sceneSide = 10000;
// The scene is fitted into the view this long after a redraw.
constexpr int fitDelayMs = 200;

}

BasePatchSetView::BasePatchSetView(QWidget* parent)
    : QWidget(parent)
{
}

BasePatchSetView::~BasePatchSetView() = default;

void BasePatchSetView::setupGraphicsView(QGraphicsScene* scene, QGraphicsView* view)
{
    view->setInteractive(true);
    view->setAlignment(Qt::AlignCenter);
    view->setFrameStyle(QFrame::NoFrame);
    view->setBackgroundBrush(QBrush(Qt::transparent));
    scene->setSceneRect(0, 0, PatchSetDrawing::sceneSide, PatchSetDrawing::sceneSide);
    scene->setBackgroundBrush(QBrush(Qt::transparent));
    view->setScene(scene);
    view->setRenderHint(QPainter::Antialiasing);
}

void BasePatchSetView::drawPatches(QGraphicsView* view)
{
    Quvx::PatchList_t* list = patches();
    const int count = list ? list->size() : 0;
    const int columns = static_cast<int>(std::sqrt(static_cast<double>(count))) + 1;
    const int cell = PatchSetDrawing::sceneSide / columns;
    QGraphicsScene* scene = view->scene();
    scene->clear();
    int row = 0;
    int column = 0;
    for (int i = 0; i < count; ++i) {
        if (column > columns - 1) {
            ++row;
            column = 0;
        }
        const Quvx::Patch& patch = list->at(i);
        Quvx::ColorValue* target = nullptr;
        std::unique_ptr<Quvx::ColorValue> copy;
        if (patch.targetColor(target) && target)
            copy.reset(Quvx::ColorValue::colorValueFactory(target));
        Quvx::Patch shown;
        if (!copy || !shown.addTargetColor(copy.release())) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("BasePatchSetView::drawPatches(): Couldn't set target color %1.").arg(i));
            continue;
        }
        auto* swatch = new ColorSample(shown, cell, this);
        swatch->setPos(column * cell, row * cell);
        scene->addItem(swatch);
        ++column;
    }
}

void BasePatchSetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeView();
}

GenericPatchSetView::GenericPatchSetView(BasePatchSetModel* model, QWidget* parent)
    : BasePatchSetView(parent)
    , m_model(model)
    , m_scene(new QGraphicsScene(this))
    , m_graphicsView(new QGraphicsView(this))
{
    setupGraphicsView(m_scene, m_graphicsView);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_graphicsView);
    resizeView();
    connect(m_model, &BasePatchSetModel::sgPatchesChanged, this, &GenericPatchSetView::onUpdateView);
}

GenericPatchSetView::~GenericPatchSetView()
{
    delete m_graphicsView;
    delete m_scene;
}

Quvx::PatchList_t* GenericPatchSetView::patches()
{
    return m_model->patches();
}

void GenericPatchSetView::resizeView()
{
    m_graphicsView->fitInView(QRectF(0, 0, PatchSetDrawing::sceneSide, PatchSetDrawing::sceneSide), Qt::KeepAspectRatio);
}

void GenericPatchSetView::onUpdateView()
{
    drawPatches(m_graphicsView);
    QTimer::singleShot(PatchSetDrawing::fitDelayMs, this, &GenericPatchSetView::resizeView);
    emitPatchesChanged();
}

void GenericPatchSetView::emitPatchesChanged()
{
    Quvx::PatchList_t* list = m_model->patches();
    emit sgViewPatchesChanged(m_model->patchSetName(), *list);
}

void GenericPatchSetView::resizeEvent(QResizeEvent* event)
{
    BasePatchSetView::resizeEvent(event);
}
