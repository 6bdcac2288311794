/*
 * Paints one text cell of a chart picture, with an optional grey line along its lower edge and the
 * text placed according to its column.
 */
#include "LabelWithoutPatch.h"

#include <QPainter>

LabelWithoutPatch::LabelWithoutPatch(int width, int height, const QString& text, int column)
    : m_width(width)
    , m_height(height)
    , m_text(text)
    , m_column(column)
{
}

LabelWithoutPatch::~LabelWithoutPatch() = default;

QRectF LabelWithoutPatch::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

void LabelWithoutPatch::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    if (!m_text.contains(QLatin1Char('S'))) {
        painter->setPen(QPen(Qt::darkGray));
        painter->drawLine(QPoint(0, m_height), QPoint(m_width, m_height));
    }
    painter->setPen(QPen(Qt::black));
    QFont font;
    font.setWeight(50);
    font.setPixelSize(10);
    painter->setFont(font);
    // Columns 0 and 1 start 10 from the left edge, later ones 15 before the right: at width 40, x
    // is 10 or 25.
    const int x = m_column >= 2 ? m_width - 15 : 10;
    painter->drawText(QPoint(x, m_height / 2 + 5), m_text);
}
