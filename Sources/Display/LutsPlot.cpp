#include "LutsPlot.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const double axisMaximum = 256.0;
const int margin = 24;
}

LutsPlot::LutsPlot(QWidget* parent)
    : QWidget(parent)
{
}

void LutsPlot::setUpCurves()
{
    QVector<double> identity(257);
    for (int i = 0; i < identity.size(); ++i)
        identity[i] = i;
    for (QVector<double>& channel : m_curves)
        channel = identity;
    m_setUp = true;
    update();
}

void LutsPlot::setCurve(int channel, const QVector<double>& values)
{
    if (channel < 0 || channel > 2)
        return;
    m_curves[channel] = values;
    update();
}

QVector<double> LutsPlot::curve(int channel) const
{
    return channel >= 0 && channel <= 2 ? m_curves[channel] : QVector<double>();
}

void LutsPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_setUp)
        return;
    const QRectF canvas(margin, 4, width() - margin - 4, height() - margin - 4);
    painter.fillRect(canvas, Qt::black);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF(2, canvas.bottom() + 16), QStringLiteral("0"));
    painter.drawText(QPointF(canvas.right() - 24, canvas.bottom() + 16), QStringLiteral("256"));
    const QColor colors[3] = {Qt::red, Qt::green, Qt::blue};
    painter.setRenderHint(QPainter::Antialiasing);
    for (int channel = 0; channel < 3; ++channel) {
        const QVector<double>& values = m_curves[channel];
        if (values.size() < 2)
            continue;
        QPainterPath path;
        for (int i = 0; i < values.size(); ++i) {
            const QPointF point(canvas.left() + canvas.width() * i / (values.size() - 1),
                                canvas.bottom() - canvas.height() * values[i] / axisMaximum);
            i == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        painter.setPen(QPen(colors[channel], 1.5));
        painter.drawPath(path);
    }
}
