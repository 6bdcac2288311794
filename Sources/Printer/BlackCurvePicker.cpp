/*
 * Lets the user select, drag and add control points on the canvas of a BlackCurvePlot. Canvas
 * events arrive through an event filter: a press selects a point or asks for a new one, a move
 * drags the selected point within limits set by its neighbours, and a paint posts an event that
 * redraws the highlight. m_selectedIndex links these steps and is -1 when nothing is selected.
 * Changes are reported by signals in whole numbers, while the curve keeps fractions.
 */
#include "BlackCurvePicker.h"

#include "BlackCurvePlot.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPen>

#include <algorithm>

namespace BlackCurvePickerDetail {

// Posted on every paint, so the highlight follows the first drawing.
const QEvent::Type HighlightEvent = QEvent::User;
// A press closer than this (pixels) grabs a point.
constexpr double GrabDistance = 10.0;
// At most this many points before a click adds one more.
constexpr int MaximumPointsBeforeAdding = 11;

}

// The filter is installed before focus is requested, so the resulting FocusIn already passes
// through eventFilter.
BlackCurvePicker::BlackCurvePicker(BlackCurvePlot* plot)
    : QObject(plot)
    , m_plot(plot)
    , m_canvas(plot->canvas())
{
    QWidget* canvas = m_plot->canvas();
    canvas->installEventFilter(this);
    canvas->setFocusPolicy(Qt::StrongFocus);
    canvas->setCursor(Qt::ArrowCursor);
    canvas->setFocus(Qt::OtherFocusReason);
    canvas->setWhatsThis(tr("Move points with left mouse button"));
}

bool BlackCurvePicker::event(QEvent* event)
{
    if (event->type() == BlackCurvePickerDetail::HighlightEvent) {
        highlightSelectedPoint(true);
        return true;
    }
    return QObject::event(event);
}

bool BlackCurvePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_canvas)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_plot->replot();
        selectPointAt(static_cast<QMouseEvent*>(event)->localPos().toPoint());
        // Returning true consumes the event, so the canvas itself never sees presses, releases or
        // moves; focus and paint events go on to it.
        return true;
    case QEvent::MouseButtonRelease:
        m_plot->canvas()->setCursor(Qt::CrossCursor);
        return true;
    case QEvent::MouseMove:
        dragSelectedPointTo(static_cast<QMouseEvent*>(event)->localPos().toPoint());
        return true;
    case QEvent::FocusIn:
        highlightSelectedPoint(true);
        m_plot->canvas()->setCursor(Qt::CrossCursor);
        break;
    case QEvent::Paint:
        // Posted, not called directly, because highlighting may replot, which must not happen
        // inside a paint. The event queue takes ownership of the event.
        QCoreApplication::postEvent(this, new QEvent(BlackCurvePickerDetail::HighlightEvent));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Takes a selection made elsewhere. Nothing is highlighted here; the ring follows at the next
// paint.
void BlackCurvePicker::onSelectKLPoint(int index)
{
    m_selectedIndex = index;
    m_plot->setSelectedIndex(index);
}

QwtPlotCurve* BlackCurvePicker::controlCurve()
{
    // Asked anew on every use, so a curve the plot has replaced is not touched. It may be null,
    // and callers check for that.
    m_controlCurve = m_plot->controlPointsCurve();
    return m_controlCurve;
}

void BlackCurvePicker::selectPointAt(const QPoint& position)
{
    QwtPlotCurve* curve = controlCurve();
    m_selectedIndex = -1;
    if (!curve) {
        m_plot->setSelectedIndex(m_selectedIndex);
        return;
    }
    double distance = 1e10;
    const int index = curve->closestPoint(position, &distance);
    // closestPoint measures in pixels and returns -1 for an empty curve. A press exactly 10 pixels
    // away no longer grabs.
    if (index >= 0 && distance < BlackCurvePickerDetail::GrabDistance) {
        m_selectedIndex = index;
        highlightSelectedPoint(true);
        m_plot->canvas()->setCursor(Qt::ClosedHandCursor);
        // An inner point of a preset curve: the curve becomes the user's own.
        if (index >= 2 && index < int(curve->dataSize()) - 1)
            emit sgSwitch2CustomMode();
    } else {
        // Turns the pixel position into axis values; the signal then truncates them, so 42.9 is
        // sent as 42.
        const double l = m_plot->invTransform(curve->xAxis(), position.x());
        const double k = m_plot->invTransform(curve->yAxis(), position.y());
        if (int(curve->dataSize()) <= BlackCurvePickerDetail::MaximumPointsBeforeAdding)
            emit sgAddPoint(int(l), int(k));
        highlightSelectedPoint(false);
    }
    m_plot->setSelectedIndex(m_selectedIndex);
}

void BlackCurvePicker::dragSelectedPointTo(const QPoint& position)
{
    const int s = m_selectedIndex;
    QwtPlotCurve* curve = controlCurve();
    // Point 0 can be selected but not dragged.
    if (s <= 0 || !curve)
        return;
    const int n = int(curve->dataSize());
    if (s >= n)
        return;
    QVector<double> ls(n), ks(n);
    for (int i = 0; i < n; ++i) {
        const QPointF sample = curve->sample(size_t(i));
        ls[i] = sample.x();
        ks[i] = sample.y();
    }
    const double l = m_plot->invTransform(curve->xAxis(), position.x());
    const double k = m_plot->invTransform(curve->yAxis(), position.y());
    // The second point slides along K = 0 and the last one along L = 100. Those between move
    // freely, but not left of their predecessor.
    if (s == 1) {
        ls[s] = l;
        ks[s] = 0;
    } else if (s == n - 1) {
        ls[s] = 100;
        ks[s] = k;
    } else {
        ls[s] = std::max(l, ls[s - 1]);
        ks[s] = k;
    }
    // No earlier point stays above the moved one.
    for (int i = s - 1; i >= 0; --i) {
        if (ks[i] > ks[s]) {
            ks[i] = ks[s];
            emit sgPointChanged(i, int(ls[i]), int(ks[i]));
        }
    }
    for (int i = 0; i < n; ++i) {
        ls[i] = qBound(0.0, ls[i], 100.0);
        ks[i] = qBound(0.0, ks[i], 100.0);
    }
    // Keeps the point below its successor: with the next one at L 60, K 70, a drag to 65, 80 ends
    // at 59, 69.
    if (s < n - 1) {
        if (!(ls[s] <= ls[s + 1] - 1))
            ls[s] = ls[s + 1] - 1;
        if (!(ks[s] < ks[s + 1]))
            ks[s] = ks[s + 1] - 1;
    }
    emit sgPointChanged(s, int(ls[s]), int(ks[s]));
    curve->setSamples(ls, ks);
    // Must follow setSamples, as the highlight reads its position from the curve.
    highlightSelectedPoint(true);
    m_plot->replot();
}

void BlackCurvePicker::highlightSelectedPoint(bool on)
{
    QwtPlotCurve* curve = controlCurve();
    if (!curve)
        return;
    if (!m_highlight) {
        // A curve of its own, so the control points keep their symbol.
        m_highlight = new QwtPlotCurve(QStringLiteral("Selected"));
        m_highlight->setItemAttribute(QwtPlotItem::Legend, false);
        m_highlight->setStyle(QwtPlotCurve::NoCurve);
        m_highlight->setSymbol(
            new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::transparent), QPen(Qt::red), QSize(25, 12)));
        // Attaching passes the curve to the plot, which by default deletes its items.
        m_highlight->attach(m_plot);
    }
    m_highlight->setXAxis(curve->xAxis());
    m_highlight->setYAxis(curve->yAxis());
    const int s = m_selectedIndex;
    const int n = int(curve->dataSize());
    QVector<QPointF> shown;
    // Only inner points get the ring: with 5 points, indices 2 and 3. Otherwise the list stays
    // empty and the ring disappears.
    if (on && s >= 2 && s < n - 1)
        shown.append(curve->sample(size_t(s)));
    QVector<QPointF> current;
    for (size_t i = 0; i < m_highlight->dataSize(); ++i)
        current.append(m_highlight->sample(i));
    // Stops an endless cycle: the replot below causes a paint, which posts another highlight
    // event, which ends here once nothing has changed.
    if (current == shown)
        return;
    m_highlight->setSamples(shown);
    m_plot->replot();
}
