#pragma once

#include "Patch.h"

#include <QColor>
#include <QGraphicsItem>
#include <QPointF>
#include <QPointer>

class DataAnalysisModel;
class MeasurementDetailModel;
class MeasurementModel;
class TestChartInfo;

// One patch of a chart page on a measuring page: its target colour until it
// is measured, then target (upper-left half) and measured colour (lower-right
// half), or the measured colour alone when the model shows measured colours
// (charts without a chart file). A double click opens the patch viewer on
// the patch.
// The item keeps no pointer to the patch itself: it finds the patch by its
// index in the model's list at every use, so that a list replaced, cleared
// or copied on write under a shown scene never leaves it with a freed patch.
class PatchControlItem : public QGraphicsItem
{
public:
    // Patch `index` of the model's current list, drawn at its location.
    PatchControlItem(MeasurementModel* model, int index, int width, int height);
    ~PatchControlItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The patch as the model holds it now; null once the model, its chart
    // or the index is gone.
    const Quvx::Patch* patch() const;
    // Where the patch was when the item was drawn.
    const Quvx::PatchLocation& location() const { return m_location; }
    bool measuredOnly = false;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void paintPatch(QPainter* painter);

    QPointer<MeasurementModel> m_model;
    QPointer<TestChartInfo> m_chart;
    // The list object lives as long as the model and its chart; its patches may not.
    Quvx::PatchList_t* m_patches;
    int m_index;
    Quvx::PatchLocation m_location;
    int m_width;
    int m_height;
    QPointF m_targetTriangle[3];
    QPointF m_measuredTriangle[3];
};

// One row of the data-analysis detail table: data set A's colour in the
// lower-right half, B's in the upper-left half, framed while hovered and
// while annotated.
class PatchCompareItem : public QGraphicsItem
{
public:
    PatchCompareItem(int width, int height);
    ~PatchCompareItem() override;

    // The models are watched, not owned: a table replaced under a shown
    // scene leaves the item white until the scene is drawn again.
    void setSource(MeasurementDetailModel* model, DataAnalysisModel* analysis, int row);
    // The detail table of the row; null once it is gone.
    MeasurementDetailModel* model() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int row() const { return m_row; }
    bool isHovered() const { return m_hovered; }

    bool annotated = false;
    QColor annotationColor;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    // The display colour of a data set's patch (1 = A in column 0, 2 = B in
    // column 1); white when anything is missing.
    QColor dataSetColor(int dataSet) const;

    int m_row = 0;
    int m_width;
    int m_height;
    QPointF m_triangleB[3];
    QPointF m_triangleA[3];
    bool m_hovered = false;
    QPointer<MeasurementDetailModel> m_model;
    QPointer<DataAnalysisModel> m_analysis;
};
