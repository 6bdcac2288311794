#include "QuvGlossyButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {
constexpr int AnimationDuration = 300;
constexpr double FullCheckSize = 28.0;
constexpr int UpdateTick = 100;
constexpr int MinimumDiameter = 40;

QColor blend(const QColor& from, const QColor& to, double amount)
{
    const double keep = 1.0 - amount;
    return QColor::fromRgbF(from.redF() * keep + to.redF() * amount, from.greenF() * keep + to.greenF() * amount,
                            from.blueF() * keep + to.blueF() * amount, from.alphaF());
}
}

QuvGlossyButton::QuvGlossyButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_checkAnimation(new QPropertyAnimation(this, "iconCheckSize", this))
    , m_hoverAnimation(new QPropertyAnimation(this, "backColorLimit", this))
    , m_checkMark(QStringLiteral(":/glossycheckred.png"))
{
    setAttribute(Qt::WA_Hover);
    m_checkAnimation->setDuration(AnimationDuration);
    m_hoverAnimation->setDuration(AnimationDuration);
    m_hoverAnimation->setEasingCurve(QEasingCurve::Linear);
    m_updateTimer.setInterval(UpdateTick);
    connect(&m_updateTimer, &QTimer::timeout, this, &QuvGlossyButton::onAnimateUpdateTick);
    restartCheckAnimation();
}

void QuvGlossyButton::setColor(const QColor& color)
{
    m_color = color;
    updateGeometry();
    update();
}

void QuvGlossyButton::setBackColorLimit(double limit)
{
    m_backColorLimit = limit;
    update();
}

void QuvGlossyButton::setUseCheck(bool useCheck)
{
    if (useCheck == m_useCheck)
        return;
    m_useCheck = useCheck;
    updateGeometry();
    update();
    restartCheckAnimation();
}

void QuvGlossyButton::setIsGreen(bool isGreen)
{
    if (isGreen == m_isGreen)
        return;
    m_isGreen = isGreen;
    updateGeometry();
    update();
    restartCheckAnimation();
}

void QuvGlossyButton::setDoMouseHover(bool hover)
{
    m_doMouseHover = hover;
}

void QuvGlossyButton::setIconCheckSize(double size)
{
    m_iconCheckSize = size;
    update();
}

void QuvGlossyButton::setShowMetaInfo(bool show)
{
    m_showMetaInfo = show;
    update();
}

void QuvGlossyButton::onUpdateMetaInfo(const QString& text)
{
    m_metaInfo = text;
    update();
}

void QuvGlossyButton::onUpdateProgressValue(int value)
{
    m_progressValue = value < 0 ? -1 : std::min(value, 100);
    update();
}

void QuvGlossyButton::startAnimateUpdate(int milliseconds)
{
    m_updateLength = milliseconds;
    m_updateTicks = 0;
    m_updateTimer.start();
}

void QuvGlossyButton::onAnimateUpdateTick()
{
    ++m_updateTicks;
    if (m_updateTicks * UpdateTick > m_updateLength)
        m_updateTimer.stop();
    update();
}

void QuvGlossyButton::restartCheckAnimation()
{
    m_checkAnimation->stop();
    m_checkAnimation->setStartValue(0.0);
    m_checkAnimation->setEndValue(FullCheckSize);
    m_checkAnimation->start();
}

void QuvGlossyButton::animateHover(double target)
{
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(m_backColorLimit);
    m_hoverAnimation->setEndValue(target);
    m_hoverAnimation->start();
}

void QuvGlossyButton::enterEvent(QEvent* event)
{
    if (m_doMouseHover)
        animateHover(1.0);
    QAbstractButton::enterEvent(event);
}

void QuvGlossyButton::leaveEvent(QEvent* event)
{
    if (m_doMouseHover)
        animateHover(0.0);
    QAbstractButton::leaveEvent(event);
}

QSize QuvGlossyButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int diameter = std::max(iconSize().width(), iconSize().height()) + 16;
    if (!text().isEmpty())
        diameter = std::max(diameter, metrics.horizontalAdvance(text()) + 20);
    diameter = std::max(diameter, MinimumDiameter);
    return QSize(diameter, diameter);
}

QSize QuvGlossyButton::minimumSizeHint() const
{
    return QSize(MinimumDiameter / 2, MinimumDiameter / 2);
}

QRectF QuvGlossyButton::circleRect() const
{
    const double diameter = std::min(width(), height()) - 2.0;
    return QRectF((width() - diameter) / 2.0, (height() - diameter) / 2.0, diameter, diameter);
}

void QuvGlossyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    if (circle.width() <= 0)
        return;
    paintBody(painter, circle);
    paintContent(painter, circle);
    paintDecorations(painter, circle);
}

// The round body: the colour lit from the upper left, brighter while
// hovered, darker while pressed or checked, grey when disabled; then the
// gloss over its upper half.
void QuvGlossyButton::paintBody(QPainter& painter, const QRectF& circle) const
{
    const QColor hovered = blend(m_color, QColor(Qt::white), 0.35);
    QColor base = blend(m_color, hovered, std::clamp(m_backColorLimit, 0.0, 1.0));
    if (isDown() || isChecked())
        base = base.darker(140);
    if (!isEnabled())
        base = blend(base, QColor(128, 128, 128), 0.6);
    QRadialGradient body(circle.center() - QPointF(circle.width() / 4, circle.height() / 4), circle.width());
    body.setColorAt(0.0, base.lighter(160));
    body.setColorAt(1.0, base);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
    painter.setBrush(body);
    painter.drawEllipse(circle);

    const QRectF glossRect(circle.left() + circle.width() * 0.15, circle.top() + circle.height() * 0.04,
                           circle.width() * 0.7, circle.height() * 0.45);
    QLinearGradient gloss(glossRect.topLeft(), glossRect.bottomLeft());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawEllipse(glossRect);
}

void QuvGlossyButton::paintContent(QPainter& painter, const QRectF& circle) const
{
    if (!icon().isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap picture = icon().pixmap(iconSize(), mode, isChecked() ? QIcon::On : QIcon::Off);
        const QSizeF shown = QSizeF(picture.size()) / picture.devicePixelRatio();
        painter.drawPixmap(QRectF(circle.center() - QPointF(shown.width() / 2, shown.height() / 2), shown),
                           picture, QRectF(picture.rect()));
    }
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(170, 170, 170));
    if (!text().isEmpty())
        painter.drawText(circle, Qt::AlignCenter, text());
    if (m_showMetaInfo && !m_metaInfo.isEmpty()) {
        // Under the picture's glyph: small, and as low in the picture's disc
        // as the disc is still wide enough for the text.
        const double picture = icon().isNull() ? circle.width() : std::max(iconSize().width(), iconSize().height());
        const double radius = std::min(circle.width(), picture) / 2.0 - 1.0;
        QFont small = font();
        small.setPixelSize(std::max(8, int(radius / 4.0)));
        painter.setFont(small);
        const QFontMetricsF metrics(small);
        const QString shown = metrics.elidedText(m_metaInfo, Qt::ElideMiddle, radius * 1.4);
        const QRectF ink = metrics.tightBoundingRect(shown);
        const double halfWidth = ink.width() / 2.0 + 1.0;
        const double lowest = std::sqrt(std::max(0.0, radius * radius - halfWidth * halfWidth));
        painter.drawText(QPointF(circle.center().x() - ink.width() / 2.0 - ink.left(),
                                 circle.center().y() + lowest - ink.bottom()),
                         shown);
    }
}

// Progress arc, attention ring and the red "still to do" mark.
void QuvGlossyButton::paintDecorations(QPainter& painter, const QRectF& circle) const
{
    const QRectF ring = circle.adjusted(2, 2, -2, -2);
    painter.setBrush(Qt::NoBrush);
    if (m_progressValue >= 0) {
        painter.setPen(QPen(QColor(120, 200, 255), 3.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -m_progressValue * 360 * 16 / 100);
    }
    if (m_updateTimer.isActive()) {
        const int alpha = (m_updateTicks % 2 == 0) ? 220 : 90;
        painter.setPen(QPen(QColor(255, 255, 255, alpha), 2.0));
        painter.drawEllipse(ring);
    }
    if (m_useCheck && !m_isGreen && m_iconCheckSize > 0.0) {
        const double size = m_iconCheckSize;
        const QRectF target(circle.right() - size, circle.bottom() - size, size, size);
        painter.drawPixmap(target, m_checkMark, QRectF(m_checkMark.rect()));
    }
}
