/*
 * Draws a gauge with the fixed size of its background picture and places the thumb from the stored
 * level. Setting a level shows the thumb and repaints at once, while clearing only drops the shown
 * flag and keeps the level.
 */
#include "QualityIndicator_IndicatorV.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QualityIndicator_IndicatorV::QualityIndicator_IndicatorV(QWidget* parent)
    : QWidget(parent)
    , m_background(QStringLiteral(":/QualityIndicatorBckgrndV.png"))
    , m_thumb(QStringLiteral(":/QualityIndicatorThumbV.png"))
{
    setFixedSize(m_background.size());
}

int QualityIndicator_IndicatorV::thumbTop() const
{
    const double level = std::clamp(m_level, -1.0, 1.0);
    // Half the free height: with pictures 200 and 20 high it is 90, so level 1 gives 0, level 0.5
    // gives 45 and level -1 gives 180.
    const int travel = (m_background.height() - m_thumb.height()) / 2;
    return int(std::trunc(travel * (1 - level)));
}

void QualityIndicator_IndicatorV::setQualityLevel(double xLevel)
{
    if (xLevel != m_level)
        m_level = xLevel;
    m_shown = true;
    repaint();
}

void QualityIndicator_IndicatorV::clearIndicator()
{
    m_shown = false;
}

void QualityIndicator_IndicatorV::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
    m_level = std::clamp(m_level, -1.0, 1.0);
    if (!m_shown)
        return;
    painter.drawPixmap(0, thumbTop(), m_thumb);
}
