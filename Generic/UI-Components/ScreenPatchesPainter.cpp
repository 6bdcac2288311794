/*
 * Fills the whole widget with one flat colour, black until painting is switched on, and centres an
 * optional message over it. The setters only store state and schedule a repaint; paintEvent reads
 * it.
 */
#include "ScreenPatchesPainter.h"

#include <QPainter>

ScreenPatchesPainter::ScreenPatchesPainter(QWidget* parentPage)
    : QWidget(parentPage)
{
    // paintEvent must cover the entire rect, as Qt no longer erases it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void ScreenPatchesPainter::setColorToDraw(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    // While painting is off the fill stays black, so a new colour just waits for setStartPainting.
    if (m_painting)
        update();
}

void ScreenPatchesPainter::setStartPainting(bool start)
{
    if (start == m_painting)
        return;
    m_painting = start;
    update();
}

void ScreenPatchesPainter::drawOverlay(QWidget*, const QColor&, int, bool)
{
}

void ScreenPatchesPainter::setMessage(const QString& message)
{
    m_message = message;
    update();
}

void ScreenPatchesPainter::clearMessage()
{
    setMessage(QString());
}

void ScreenPatchesPainter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor fill = m_painting ? m_color.toRgb() : QColor(Qt::black);
    // Rebuilding the colour from its three channels drops alpha, so a translucent colour still
    // covers everything.
    painter.fillRect(rect(), QColor(fill.red(), fill.green(), fill.blue()));
    if (m_message.isEmpty())
        return;
    // Light text on dark patches, dark text on light ones.
    painter.setPen(qGray(fill.rgb()) < 128 ? Qt::white : Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_message);
}
