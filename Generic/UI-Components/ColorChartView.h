#pragma once

#include <QGraphicsView>

// The view of a colour chart scene, with rubber-band selection of whole
// swatches and no transformation anchor (the pages fit the chart
// themselves). It asks for a redraw whenever its size changes.
class ColorChartView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ColorChartView(QWidget* parent);

signals:
    void sgRedraw();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
