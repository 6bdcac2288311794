#include "FadingOverlay.h"

#include <QPainter>
#include <QPropertyAnimation>

FadingOverlay::FadingOverlay(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QPropertyAnimation(this, "opacity", this))
{
    connect(m_animation, &QPropertyAnimation::finished, this, [this] { fadeFinished(m_opacity); });
}

void FadingOverlay::setOpacity(int opacity)
{
    m_opacity = qBound(0, opacity, 255);
    update();
}

void FadingOverlay::fadeTo(int target, int milliseconds)
{
    m_animation->stop();
    m_animation->setDuration(milliseconds);
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(target);
    m_animation->start();
}

void FadingOverlay::fadeFinished(int)
{
}

void FadingOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, m_opacity));
}
