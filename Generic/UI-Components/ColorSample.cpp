#include "ColorSample.h"

#include "MeasuredColorValue.h"
#include "PreferredColorValue.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
// The bounding rectangle reaches this far beyond each side of the square.
constexpr qreal margin = 5.0;
constexpr qreal unmatchedOpacity = 0.1;
}

ColorSample::ColorSample(const Quvx::Patch& patch, qreal size, QWidget*)
    : m_patch(patch)
    , m_size(size)
{
    // A selectable item takes the first click, so that a double click reaches it;
    // the chart view's rubber band selects swatches too.
    setFlag(ItemIsSelectable);
}

QRectF ColorSample::boundingRect() const
{
    return QRectF(-margin, -margin, m_size + 2 * margin, m_size + 2 * margin);
}

void ColorSample::setDisplayMode(int mode)
{
    m_displayMode = mode;
    update();
}

void ColorSample::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void ColorSample::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void ColorSample::setRounded(bool rounded)
{
    m_rounded = rounded;
    update();
}

void ColorSample::setMatchDisplay(bool on)
{
    m_matchDisplay = on;
    updateOpacity();
}

void ColorSample::setMatched(bool matched)
{
    m_matched = matched;
    updateOpacity();
}

void ColorSample::updateOpacity()
{
    setOpacity(m_matchDisplay && !m_matched ? unmatchedOpacity : 1.0);
}

bool ColorSample::targetColor(QColor& color)
{
    Quvx::ColorValue* target = nullptr;
    if (!m_patch.targetColor(target))
        return false;
    color = target->displayRGB(-1);
    return true;
}

bool ColorSample::readingColor(QColor& color)
{
    Quvx::MeasuredColorValue* reading = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!m_patch.measuredColorByIndex(0, reading))
        return false;
    if (!Quvx::shownReadingValue(reading->color(), value))
        return false;
    color = Quvx::readingDisplayColor(reading->measurementCondition(), value);
    return true;
}

QPainterPath ColorSample::outline() const
{
    QPainterPath path;
    const QRectF square(0, 0, m_size, m_size);
    if (m_rounded)
        path.addRoundedRect(square, m_size / 10, m_size / 10);
    else
        path.addRect(square);
    return path;
}

void ColorSample::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QColor target(Qt::transparent);
    QColor reading;
    const bool hasTarget = targetColor(target);
    const bool hasReading = m_displayMode != 1 && readingColor(reading);
    const QPainterPath square = outline();
    painter->setRenderHint(QPainter::Antialiasing, m_rounded);
    painter->setPen(Qt::NoPen);
    if (m_displayMode == 2 && hasReading) {
        painter->fillPath(square, reading);
    } else {
        painter->fillPath(square, target);
        if (m_displayMode == 0 && hasReading && hasTarget) {
            // The reading fills the lower right triangle.
            QPainterPath lowerRight;
            lowerRight.moveTo(m_size, 0);
            lowerRight.lineTo(m_size, m_size);
            lowerRight.lineTo(0, m_size);
            lowerRight.closeSubpath();
            painter->fillPath(square.intersected(lowerRight), reading);
        } else if (m_displayMode == 0 && hasReading) {
            painter->fillPath(square, reading);
        }
    }
    if (m_borderWidth > 0) {
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(square);
    }
}

void ColorSample::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    m_patch.triggerPatchViewerDialog();
    event->accept();
}
