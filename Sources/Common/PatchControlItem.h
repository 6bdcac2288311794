#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QPointF>

class DataAnalysisModel;
class MeasurementDetailModel;

namespace Quvx {
class Patch;
}

// One patch of a chart page on a measuring page: its target colour until it
// is measured, then target (upper-left half) and measured colour (lower-right
// half); reference charts show only the measured colour. A double click
// opens the patch viewer on the patch.
class PatchControlItem : public QGraphicsItem
{
public:
    // The patch stays the measurement model's.
    PatchControlItem(Quvx::Patch* patch, int width, int height);
    ~PatchControlItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    Quvx::Patch* patch() const { return m_patch; }
    bool measuredOnly = false;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void paintPatch(QPainter* painter);

    Quvx::Patch* m_patch;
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

    // Keeps the model under item data key 2 and the row under key 3.
    void setSource(MeasurementDetailModel* model, DataAnalysisModel* analysis, int row);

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
    MeasurementDetailModel* m_model = nullptr;
    DataAnalysisModel* m_analysis = nullptr;
};
