#pragma once

#include <QGraphicsScene>

// The graphics scene that holds a chart's colour swatches.
class ColorChart : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ColorChart(QObject* parent);
};
