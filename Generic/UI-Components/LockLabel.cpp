#include "LockLabel.h"

#include <QPainter>

LockLabel::LockLabel(QWidget* parent)
    : QLabel(parent)
    , m_lock(QStringLiteral(":/Lock_White_45x45.png"))
{
}

void LockLabel::setLocked(bool locked)
{
    m_locked = locked;
    update();
}

void LockLabel::setOverlayText(const QString& text)
{
    m_overlayText = text;
    update();
}

void LockLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_locked)
        painter.drawPixmap(rect(), m_lock);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), Qt::AlignCenter, m_overlayText);
}
