#pragma once

#include "Patch.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QVector>

class DataAnalysisModel;
class MeasurementModel;
class PatchControlItem;
class QAbstractItemModel;
class QGraphicsSceneMouseEvent;

// A pixmap item whose position Qt's property animations can move.
class PixmapItem : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
    Q_PROPERTY(QPointF pos READ pos WRITE setPos)
public:
    PixmapItem(const QPixmap& pixmap, QGraphicsItem* parent);
    ~PixmapItem() override;
};

// The patches of a chart: one chart page at a time as a grid of patch items
// with a marker on the row, double row, column or patch to be measured next
// (measuring pages), or the rows of a data-analysis detail table as
// comparison items laid out by chart location or in a fixed grid.
class PatchGridScene : public QGraphicsScene
{
    Q_OBJECT
public:
    enum eSelectionMode { Row = 0, DoubleRow = 1, Column = 2, Patch = 3 };
    enum eLayout { ByLocation = 0, ByChartLocation = 1, FixedColumns = 2, FixedRows = 3 };

    explicit PatchGridScene(QObject* parent = nullptr);
    ~PatchGridScene() override;

    // Adds the items of one chart page (counted from 1) and new markers; the
    // selection kept is moved onto the new page.
    virtual void drawPage(MeasurementModel* model, int page);
    void clearPatches();
    void setCellSize(int width, int height);

    void setSelectionMode(const eSelectionMode& mode);
    eSelectionMode selectionMode() const { return m_selectionMode; }
    void selectFirst();
    void selectFirstIfNone();
    void selectNext();
    void selectRow(int row);
    void selectColumn(int column);
    bool selectPatch(int row, int column);
    void clearSelection();
    bool hasSelection() const;
    int currentRow() const { return m_selectedRow; }
    int currentColumn() const { return m_selectedColumn; }
    void setMouseSelection(bool on) { m_mouseSelection = on; }

    // Draws every row of the detail model; the size's width and height get
    // the drawing's extent. A model without rows leaves the scene as it is.
    void drawPatches(QList<Quvx::Patch*>* patches, QAbstractItemModel* model, DataAnalysisModel* analysis,
                     int dataColumns, int layout, int count, QRectF* size);
    // One rectangle per chart page, 25 units per cell, side by side with 50
    // units between them; false (logged) for a patch without location.
    bool computePageRects(QList<Quvx::Patch*>* patches, QVector<QRect>* rects, bool ignorePage);

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    PixmapItem* rowMarker() const { return m_rowMarker; }
    PixmapItem* doubleRowMarker() const { return m_doubleRowMarker; }
    PixmapItem* columnMarker() const { return m_columnMarker; }
    PixmapItem* patchMarker() const { return m_patchMarker; }

    // The scanning-table pages switch double-click selection off and on.
    bool doubleClickSelects = true;

signals:
    void sgColorSelected(int rowIndex, int columnIndex);
    void sgPatchMouseHover(const QAbstractItemModel* m, int row);
    void sgPatchMouseExit();

public slots:
    void onModelAnnotationsChanged();

protected:
    virtual void onMouseMove(QGraphicsSceneMouseEvent* event);
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void createMarkers(int columns, int rows);
    PixmapItem* createMarker(const QPixmap& pixmap);
    PixmapItem* currentMarker() const;
    void moveMarkerTo(QGraphicsItem* item);
    // The topmost chart patch at the position that the mouse selects; null when none.
    PatchControlItem* patchItemAt(const QPointF& position) const;
    void selectItem(PatchControlItem* item);
    // Patch mode: the next position that holds a patch, at most `tries` positions on.
    void selectNextPatch(int tries);

    int m_rowCount = -1;
    int m_columnCount = -1;
    // Null again once a clear of the scene has deleted them.
    QPointer<PixmapItem> m_rowMarker;
    QPointer<PixmapItem> m_columnMarker;
    QPointer<PixmapItem> m_patchMarker;
    QPointer<PixmapItem> m_doubleRowMarker;
    eSelectionMode m_selectionMode = Row;
    bool m_mouseSelection = false;
    int m_cellWidth = 100;
    int m_cellHeight = 100;
    int m_selectedColumn = -1;
    int m_selectedRow = -1;
};
