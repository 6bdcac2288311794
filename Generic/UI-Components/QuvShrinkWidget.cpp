#include "QuvShrinkWidget.h"

#include "StyledWidgetPainting.h"

#include <QLayout>
#include <QMoveEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int ExpandDuration = 250;
constexpr int ShowDelay = 10;
}

QuvShrinkWidget::QuvShrinkWidget(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QPropertyAnimation(this, "geometry", this))
    , m_position(pos())
{
    m_animation->setDuration(ExpandDuration);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Once open, a body in a layout takes the place the layout gives it now:
    // a section opened during this one's animation may have moved it.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        QLayout* layout = parentWidget() ? parentWidget()->layout() : nullptr;
        if (layout && layout->indexOf(this) >= 0) {
            layout->invalidate();
            layout->activate();
        }
    });
}

QRect QuvShrinkWidget::fullGeometry() const
{
    return QRect(m_position, QSize(m_fullWidth, m_fullHeight));
}

void QuvShrinkWidget::setBackgroundPicture(const QString& resourcePath)
{
    m_background = QPixmap(resourcePath);
    update();
}

void QuvShrinkWidget::setPaintsBackgroundPicture(bool paints)
{
    m_paintsBackground = paints;
    update();
}

void QuvShrinkWidget::scheduleShow()
{
    QTimer::singleShot(ShowDelay, this, &QuvShrinkWidget::onShow);
}

void QuvShrinkWidget::scheduleHide()
{
    QTimer::singleShot(m_hideDelay, this, &QuvShrinkWidget::onHide);
}

void QuvShrinkWidget::expand()
{
    // In a layout the body opens where the layout puts it now: the place
    // recorded while it was collapsed may be stale, or none at all when it
    // was collapsed before it was ever laid out.
    QLayout* layout = parentWidget() ? parentWidget()->layout() : nullptr;
    if (layout && layout->indexOf(this) >= 0) {
        m_animation->stop();
        show();
        layout->invalidate();
        layout->activate();
    }
    // A body collapsed before it was ever laid out has no height recorded:
    // it opens to the height its rows ask for.
    if (m_fullHeight <= 0)
        m_fullHeight = sizeHint().height();
    m_fullWidth = std::max(m_fullWidth, width());
    const QRect full = fullGeometry();
    m_animation->stop();
    m_animation->setStartValue(QRect(m_position, QSize(m_fullWidth, 0)));
    m_animation->setEndValue(full);
    show();
    m_animation->start();
}

void QuvShrinkWidget::collapse()
{
    m_animation->stop();
    hide();
    resize(width(), 0);
}

void QuvShrinkWidget::onShow()
{
    expand();
}

void QuvShrinkWidget::onHide()
{
    collapse();
}

void QuvShrinkWidget::resizeEvent(QResizeEvent* event)
{
    m_fullWidth = std::max(m_fullWidth, event->size().width());
    m_fullHeight = std::max(m_fullHeight, event->size().height());
    QWidget::resizeEvent(event);
}

void QuvShrinkWidget::moveEvent(QMoveEvent* event)
{
    m_position = event->pos();
    QWidget::moveEvent(event);
}

void QuvShrinkWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintStyledBackground(this, painter);
    if (m_paintsBackground && !m_background.isNull())
        painter.drawPixmap(rect(), m_background);
    QWidget::paintEvent(event);
}
