#include "ColorChart.h"

ColorChart::ColorChart(QObject* parent)
    : QGraphicsScene(parent)
{
}
