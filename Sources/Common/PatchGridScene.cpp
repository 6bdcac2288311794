/*
 * Fills a graphics scene either with one page of a chart, where a marker shows the selected row,
 * double row, column or patch, or with the cells of a comparison table. drawPage() adds the patch
 * items and then the markers; the select methods search those items by location and move the
 * marker of the current mode. Selected rows and columns count from 1, patch locations from 0.
 * selectRow(), selectColumn() and selectPatch() send no signal themselves; callers such as
 * selectNext() emit sgColorSelected afterwards. drawPatches() clears the scene, markers included,
 * before it lays out a table.
 */
#include "PatchGridScene.h"

#include "DataAnalysisModel.h"
#include "Logger.h"
#include "MeasurementDetailModel.h"
#include "MeasurementModel.h"
#include "PatchControlItem.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "Utilities.h"
#include "WorkflowModel.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsSceneMouseEvent>
#include <QPropertyAnimation>
#include <QTransform>

#include <cmath>

namespace PatchGridSceneDetail {

constexpr int GridMargin = 90;
constexpr int CompareCell = 25;
constexpr int MarkerMoveMs = 100;

QPixmap scaledMarker(const QPixmap& source, int width, int height)
{
    return source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int squareRoot(int n)
{
    return int(std::sqrt(float(n)));
}

}

PixmapItem::PixmapItem(const QPixmap& pixmap, QGraphicsItem* parent)
    : QGraphicsPixmapItem(pixmap, parent)
{
}

PixmapItem::~PixmapItem() = default;

PatchGridScene::PatchGridScene(QObject* parent)
    : QGraphicsScene(parent)
{
}

PatchGridScene::~PatchGridScene() = default;

void PatchGridScene::setCellSize(int width, int height)
{
    m_cellWidth = width;
    m_cellHeight = height;
}

// Adds to whatever the scene holds, so clearPatches() has to come before a new page, or the old
// patches stay and are found by the select methods too.
void PatchGridScene::drawPage(MeasurementModel* model, int page)
{
    TestChartInfo* chart = model->testChartInfo();
    const Quvx::PatchList_t& patches = model->patchList();
    m_rowCount = chart->rowsOnPage(page);
    m_columnCount = chart->numberOfColumns();
    for (int i = 0; i < patches.size(); ++i) {
        const Quvx::PatchLocation& location = patches.at(i).location;
        if (location.page != page)
            continue;
        auto* item = new PatchControlItem(model, i, m_cellWidth, m_cellHeight);
        item->setPos(m_cellWidth * location.column + PatchGridSceneDetail::GridMargin,
                     m_cellHeight * location.row + PatchGridSceneDetail::GridMargin);
        item->measuredOnly = model->showsMeasuredColors();
        addItem(item);
    }
    // The markers come last: restoring the selection searches the items just added, and later
    // items are stacked above earlier ones.
    createMarkers(m_columnCount, m_rowCount);
}

void PatchGridScene::createMarkers(int columns, int rows)
{
    using PatchGridSceneDetail::scaledMarker;
    const QPixmap source(m_selectionMode == Column ? QStringLiteral(":/miroskin/Vertical-slider-1000-80.png")
                                                   : QStringLiteral(":/miroskin/Monster-slider-1000-80.png"));
    // Each marker is made just before its own selection is restored, because the select call moves
    // currentMarker(), which has to exist by then. A kept selection is shown again silently; the
    // signal goes out only where it is put back to the first position.
    m_rowMarker = createMarker(scaledMarker(source, columns * 100 + 200, 105));
    if (m_selectionMode == Row && m_selectedRow > 0) {
        if (m_selectedRow - 1 > rows) {
            selectRow(1);
            emit sgColorSelected(m_selectedRow, m_selectedColumn);
        } else {
            selectRow(m_selectedRow);
        }
    }
    m_doubleRowMarker = createMarker(scaledMarker(source, columns * 100 + 200, 210));
    if (m_selectionMode == DoubleRow && m_selectedRow > 0) {
        if (m_selectedRow - 1 > rows) {
            selectRow(1);
            emit sgColorSelected(m_selectedRow, m_selectedColumn);
        } else {
            selectRow(m_selectedRow);
        }
    }
    m_patchMarker = createMarker(scaledMarker(source, m_cellWidth, m_cellHeight));
    if (m_selectionMode == Patch && m_selectedRow > 0 && m_selectedColumn > 0) {
        if (m_selectedRow - 1 > rows || m_selectedColumn - 1 > columns) {
            selectPatch(1, 1);
            emit sgColorSelected(m_selectedRow, m_selectedColumn);
        } else {
            selectPatch(m_selectedRow, m_selectedColumn);
        }
    }
    m_columnMarker = createMarker(scaledMarker(source, m_cellWidth + 5, (rows + 2) * m_cellHeight));
    if (m_selectionMode == Column && m_selectedColumn > 0) {
        if (m_selectedColumn - 1 > columns) {
            selectColumn(1);
            emit sgColorSelected(m_selectedRow, m_selectedColumn);
        } else {
            selectColumn(m_selectedColumn);
        }
    }
}

PixmapItem* PatchGridScene::createMarker(const QPixmap& pixmap)
{
    auto* shadow = new QGraphicsDropShadowEffect();
    shadow->setBlurRadius(5.0);
    shadow->setOffset(3, 3);
    auto* marker = new PixmapItem(pixmap, nullptr);
    addItem(marker);
    marker->hide();
    marker->setGraphicsEffect(shadow);
    return marker;
}

PixmapItem* PatchGridScene::currentMarker() const
{
    switch (m_selectionMode) {
    case Row:
        return m_rowMarker;
    case DoubleRow:
        return m_doubleRowMarker;
    case Column:
        return m_columnMarker;
    case Patch:
        return m_patchMarker;
    }
    return nullptr;
}

void PatchGridScene::moveMarkerTo(QGraphicsItem* item)
{
    if (!item)
        return;
    // A row marker spans the page, so only the patch's y counts and x is fixed at 0; a column
    // marker does the same the other way round.
    QPointF target = item->scenePos();
    if (m_selectionMode == Row || m_selectionMode == DoubleRow)
        target.setX(0);
    else if (m_selectionMode == Column)
        target.setY(0);
    PixmapItem* marker = currentMarker();
    if (marker) {
        // A marker in view slides to its new place; a hidden one is put there at once.
        if (marker->isVisible()) {
            // Being a child of the marker, the animation goes with it if the scene is cleared
            // during the slide; otherwise it deletes itself at the end.
            auto* animation = new QPropertyAnimation(marker, "pos", marker);
            animation->setEasingCurve(QEasingCurve::Linear);
            animation->setStartValue(marker->scenePos());
            animation->setEndValue(target);
            animation->setDuration(PatchGridSceneDetail::MarkerMoveMs);
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            marker->show();
            marker->setPos(target);
        }
    }
    Utilities::getInstance()->processDeviceEvents();
}

// Any patch in the row will do, since its x is dropped. When the row has no patch on the page, the
// selection and the marker stay as they were.
void PatchGridScene::selectRow(int row)
{
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        auto* patchItem = dynamic_cast<PatchControlItem*>(item);
        if (patchItem && patchItem->location().row + 1 == row) {
            m_selectedRow = row;
            moveMarkerTo(patchItem);
            return;
        }
    }
}

void PatchGridScene::selectColumn(int column)
{
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        auto* patchItem = dynamic_cast<PatchControlItem*>(item);
        if (patchItem && patchItem->location().column + 1 == column) {
            m_selectedColumn = column;
            moveMarkerTo(patchItem);
            return;
        }
    }
}

// False means a gap: no item in the scene has that position, and selection and marker are
// untouched, which selectNextPatch() relies on.
bool PatchGridScene::selectPatch(int row, int column)
{
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        auto* patchItem = dynamic_cast<PatchControlItem*>(item);
        if (patchItem && patchItem->location().row + 1 == row
            && patchItem->location().column + 1 == column) {
            m_selectedRow = row;
            m_selectedColumn = column;
            moveMarkerTo(patchItem);
            return true;
        }
    }
    return false;
}

void PatchGridScene::setSelectionMode(const eSelectionMode& mode)
{
    if (mode == m_selectionMode)
        return;
    m_selectionMode = mode;
    // The new mode's marker becomes visible here at its last place, so the select call below
    // slides it instead of making it jump.
    for (PixmapItem* marker : {m_rowMarker.data(), m_doubleRowMarker.data(), m_columnMarker.data(), m_patchMarker.data()}) {
        if (marker)
            marker->setVisible(marker == currentMarker());
    }
    switch (mode) {
    case Row:
    case DoubleRow:
        selectRow(m_selectedRow);
        break;
    case Column:
        selectColumn(m_selectedColumn);
        break;
    case Patch:
        selectPatch(m_selectedRow, 1);
        break;
    }
}

void PatchGridScene::selectNext()
{
    switch (m_selectionMode) {
    case Row:
        if (m_rowCount > 0) {
            m_selectedRow = m_selectedRow < m_rowCount ? m_selectedRow + 1 : 1;
            selectRow(m_selectedRow);
        }
        break;
    case DoubleRow:
        if (m_rowCount > 0) {
            // With 10 rows this gives 1, 3, 5, 7, 9 and then 1 again, as 9 + 2 is past the end.
            m_selectedRow = m_selectedRow + 2 <= m_rowCount ? m_selectedRow + 2 : 1;
            selectRow(m_selectedRow);
        }
        break;
    case Column:
        if (m_columnCount > 0) {
            m_selectedColumn = m_selectedColumn < m_columnCount ? m_selectedColumn + 1 : 1;
            selectColumn(m_selectedColumn);
        }
        break;
    case Patch:
        if (m_rowCount > 0 && m_columnCount > 0) {
            selectNextPatch(m_rowCount * m_columnCount);
            return;
        }
        break;
    }
    emit sgColorSelected(m_selectedRow, m_selectedColumn);
}

// A gap in the chart moves on to the next position; one pass over the grid ends the search.
void PatchGridScene::selectNextPatch(int tries)
{
    // Goes along the row, then to the next: in a grid of 3 rows and 4 columns, row 1 column 4
    // leads to row 2 column 1, and row 3 column 4 back to row 1 column 1.
    if (m_selectedRow >= m_rowCount && m_selectedColumn >= m_columnCount) {
        m_selectedRow = 1;
        m_selectedColumn = 1;
    } else if (m_selectedColumn < m_columnCount) {
        ++m_selectedColumn;
    } else {
        ++m_selectedRow;
        m_selectedColumn = 1;
    }
    // The members already hold the gap's position, so the next call steps on from there; tries
    // starts at rows times columns, so a grid without patches ends too.
    if (!selectPatch(m_selectedRow, m_selectedColumn) && tries > 1)
        selectNextPatch(tries - 1);
    emit sgColorSelected(m_selectedRow, m_selectedColumn);
}

void PatchGridScene::selectFirst()
{
    switch (m_selectionMode) {
    case Row:
    case DoubleRow:
        selectRow(1);
        break;
    case Column:
        selectColumn(1);
        break;
    case Patch:
        selectPatch(1, 1);
        break;
    }
    emit sgColorSelected(m_selectedRow, m_selectedColumn);
}

void PatchGridScene::selectFirstIfNone()
{
    if (m_selectedRow < 0)
        selectFirst();
}

void PatchGridScene::clearSelection()
{
    m_selectedRow = -1;
    m_selectedColumn = -1;
    PixmapItem* marker = currentMarker();
    if (!marker)
        marker = m_patchMarker;
    if (marker)
        marker->hide();
}

bool PatchGridScene::hasSelection() const
{
    switch (m_selectionMode) {
    case Row:
    case DoubleRow:
        return m_selectedRow >= 1;
    case Column:
        return m_selectedColumn >= 1;
    case Patch:
        return m_selectedRow >= 1 && m_selectedColumn >= 1;
    }
    return false;
}

void PatchGridScene::clearPatches()
{
    // items() returns a copy of the list, so items can be deleted inside the loop. removeItem()
    // hands the item over to the caller, who has to delete it.
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        if (auto* patchItem = dynamic_cast<PatchControlItem*>(item)) {
            removeItem(patchItem);
            delete patchItem;
        }
    }
    // Deletes the markers as well. The selected row and column stay, so the next drawPage() can
    // show the same selection.
    clear();
}

PatchControlItem* PatchGridScene::patchItemAt(const QPointF& position) const
{
    // Only the topmost item is looked at, so a marker lying over a patch gives null, as does empty
    // ground.
    return dynamic_cast<PatchControlItem*>(itemAt(position, QTransform()));
}

void PatchGridScene::selectItem(PatchControlItem* item)
{
    m_selectedColumn = item->location().column + 1;
    m_selectedRow = item->location().row + 1;
    moveMarkerTo(item);
    emit sgColorSelected(m_selectedRow, m_selectedColumn);
}

void PatchGridScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_mouseSelection) {
        if (PatchControlItem* item = patchItemAt(event->scenePos()))
            selectItem(item);
    }
    QGraphicsScene::mouseReleaseEvent(event);
}

void PatchGridScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Without the flag the event ends here and does not reach the patch item, so its viewer does
    // not open. With it the patch is selected first, and the event then goes on to the items
    // through the base call.
    if (!doubleClickSelects)
        return;
    setSelectionMode(Patch);
    if (PatchControlItem* item = patchItemAt(event->scenePos()))
        selectItem(item);
    QGraphicsScene::mouseDoubleClickEvent(event);
}

bool PatchGridScene::event(QEvent* event)
{
    if (event->type() == QEvent::GraphicsSceneMouseMove)
        onMouseMove(static_cast<QGraphicsSceneMouseEvent*>(event));
    return QGraphicsScene::event(event);
}

void PatchGridScene::onMouseMove(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem* item = itemAt(event->scenePos(), QTransform());
    if (!item) {
        // Sent on every move over empty ground, not only on leaving a cell, so receivers must
        // accept repeats.
        emit sgPatchMouseExit();
        return;
    }
    auto* compare = dynamic_cast<PatchCompareItem*>(item);
    if (compare && compare->model())
        emit sgPatchMouseHover(compare->model(), compare->row());
}

// Expects an empty rects list and first gathers each page's extent in cells, then turns it into
// pixels and sets the pages side by side. A bad location ends it at once with false, and the rects
// are then half done and not to be used.
bool PatchGridScene::computePageRects(QList<Quvx::Patch*>* patches, QVector<QRect>* rects, bool ignorePage)
{
    using PatchGridSceneDetail::CompareCell;
    Logger* log = Logger::mainLog();
    for (const Quvx::Patch* patch : *patches) {
        const int page = ignorePage ? 1 : patch->location.page;
        if (page <= 0) {
            log->error(LOG_LOCATION, QStringLiteral("PatchGridScene::computePageRects(): bad page location %1.").arg(page));
            return false;
        }
        if (patch->location.row < 0) {
            log->error(LOG_LOCATION,
                       QStringLiteral("PatchGridScene::computePageRects(): bad row location %1.").arg(patch->location.row));
            return false;
        }
        if (patch->location.column < 0) {
            log->error(LOG_LOCATION, QStringLiteral("PatchGridScene::computePageRects(): bad column location %1.")
                                         .arg(patch->location.column));
            return false;
        }
        if (page > rects->size())
            rects->resize(page);
        QRect& rect = (*rects)[page - 1];
        // Locations count from 0, so a patch in row 7 needs a height of 8 cells.
        rect.setHeight(qMax(rect.height(), patch->location.row + 1));
        rect.setWidth(qMax(rect.width(), patch->location.column + 1));
    }
    for (QRect& rect : *rects) {
        rect.setWidth(rect.width() * CompareCell);
        rect.setHeight(rect.height() * CompareCell);
    }
    int left = 0;
    for (QRect& rect : *rects) {
        rect.moveLeft(left);
        // right() is left + width - 1, so this leaves 50 free pixels: a first page 100 wide ends
        // at 99 and the next starts at 150.
        left = rect.right() + 51;
    }
    return true;
}

void PatchGridScene::drawPatches(QList<Quvx::Patch*>* patches, QAbstractItemModel* model, DataAnalysisModel* analysis,
                                 int dataColumns, int layout, int count, QRectF* size)
{
    using PatchGridSceneDetail::CompareCell;
    using PatchGridSceneDetail::squareRoot;
    const int rows = model->rowCount();
    if (rows <= 0) {
        size->setWidth(0);
        size->setHeight(0);
        return;
    }
    clear();
    const int n = patches->size();
    QVector<QRect> rects;
    QList<Quvx::Patch*> referencePositions;
    QList<Quvx::Patch*>* positions = patches;
    bool ignorePage = false;
    if (layout == ByLocation) {
        if (!computePageRects(patches, &rects, false)) {
            // Positions that can't be used give way to a near-square grid: 30 patches go 5 to a
            // column, as the root is rounded down.
            layout = FixedRows;
            count = squareRoot(n);
        }
    } else if (layout == ByChartLocation) {
        ReferenceQASettingsModel* qa = ReferenceQASettingsModel::applicationModel();
        // Chart positions apply only in a printer QA workflow that has a reference chart: table
        // row i then takes the place of the chart's patch i, all treated as one page.
        if (WorkflowModel::getWorkflowType() == int(eWorkflowType::PrinterQA) && qa && qa->testChartInfo()) {
            if (computePageRects(patches, &rects, true)) {
                for (Quvx::Patch& patch : qa->testChartInfo()->patchesRef())
                    referencePositions << &patch;
                positions = &referencePositions;
                ignorePage = true;
                layout = ByLocation;
            } else {
                layout = FixedRows;
                count = squareRoot(n);
            }
        } else {
            layout = FixedColumns;
            count = squareRoot(n) + 1;
        }
    }
    int x = 0;
    int y = 0;
    int completed = 0;
    for (int i = 0; i < rows; ++i) {
        // One item stands for a whole table row; the columns are walked to check them and to find
        // a mark, and the last marked one gives the colour.
        auto* item = new PatchCompareItem(CompareCell, CompareCell);
        for (int j = 0; j < dataColumns; ++j) {
            const QModelIndex index = model->index(i, j);
            if (!index.isValid()) {
                Logger::mainLog()->error(
                    LOG_LOCATION,
                    QStringLiteral("PatchGridScene::drawPatches(): index(row=%1, col=%2) is invalid.").arg(i).arg(j));
                // Not in the scene yet, so nothing else would delete it.
                delete item;
                return;
            }
            auto* annotation = index.data(MeasurementDetailModel::AnnotationRole).value<AnnotationData*>();
            if (annotation && annotation->marked) {
                item->annotationColor = annotation->color;
                item->annotated = true;
            }
            // A model of another type becomes null here, and the item then paints white and sends
            // no hover signal.
            item->setSource(qobject_cast<MeasurementDetailModel*>(model), analysis, i);
        }
        if (layout == ByLocation) {
            if (i >= positions->size()) {
                delete item;
                continue;
            }
            const Quvx::PatchLocation& location = positions->at(i)->location;
            const int pageIndex = ignorePage ? 0 : location.page - 1;
            // Column 3 on a page whose left edge is 150 lands at 3 * 25 + 150 = 225.
            item->setPos(location.column * CompareCell + rects.value(pageIndex).left(), location.row * CompareCell);
        } else if (layout == FixedColumns) {
            item->setPos(x, y);
            x += CompareCell;
            // A count of 0 is raised to 1 to keep the remainder defined; with a count of 6, the
            // cell with i = 5 is the last of its row.
            if ((i + 1) % qMax(1, count) == 0) {
                x = 0;
                y += CompareCell;
                ++completed;
            }
        } else {
            item->setPos(x, y);
            y += CompareCell;
            if ((i + 1) % qMax(1, count) == 0) {
                y = 0;
                x += CompareCell;
                ++completed;
            }
        }
        addItem(item);
    }
    if (layout == ByLocation) {
        // The pages lie side by side, so the tallest sets the height and the last one's right edge
        // the width.
        int height = 0;
        for (const QRect& rect : qAsConst(rects))
            height = qMax(height, rect.height());
        size->setHeight(height);
        size->setWidth(rects.isEmpty() ? 0 : rects.last().right());
    } else {
        const int side = CompareCell * qMax(count, completed);
        size->setWidth(side);
        size->setHeight(side);
    }
}

void PatchGridScene::onModelAnnotationsChanged()
{
    for (QGraphicsItem* item : items()) {
        auto* compare = dynamic_cast<PatchCompareItem*>(item);
        if (!compare)
            continue;
        MeasurementDetailModel* model = compare->model();
        // Cleared before the test, so a mark taken away since the last call vanishes.
        compare->annotated = false;
        if (!model)
            continue;
        auto* annotation = model->index(compare->row(), 0).data(MeasurementDetailModel::AnnotationRole).value<AnnotationData*>();
        if (annotation && annotation->marked) {
            compare->annotationColor = annotation->color;
            compare->annotated = true;
        }
    }
    // The annotation fields are plain members that trigger no repaint, so the whole scene is asked
    // to redraw.
    update(sceneRect());
}
