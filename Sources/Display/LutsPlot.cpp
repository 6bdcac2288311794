/*
 * Draws three colour curves over a fixed 0 to 256 range and keeps the widget square. initPlot
 * builds everything once, and until then the curve pointers are null and the setters do nothing.
 * Afterwards each setter passes its arrays through setCurveSamples, which copies them and redraws.
 * A resize adapts the tick spacing to the new side length.
 */
#include "LutsPlot.h"

#include <QPen>
#include <QResizeEvent>
#include <QVector>

#include <qwt_color_map.h>
#include <qwt_curve_fitter.h>
#include <qwt_interval.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

namespace LutsPlotDetail {
const double axisMaximum = 256.0;
const double fineStep = 32.0;
const double coarseStep = 64.0;
const int fineStepMinimumSide = 250;

QwtPlotCurve* makeCurve(const QString& title, const QColor& color, bool withSymbol)
{
    auto* curve = new QwtPlotCurve(title);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    curve->setPen(QPen(color));
    // Curves are mapped on the right axis although initPlot enables the left one, so both need the
    // same scale for the left labels to fit the curves.
    curve->setYAxis(QwtPlot::yRight);
    curve->setXAxis(QwtPlot::xBottom);
    curve->setCurveAttribute(QwtPlotCurve::Fitted, true);
    auto* fitter = new QwtSplineCurveFitter();
    // A parametric spline fits x and y separately along the curve, so it does not depend on y
    // being a function of x.
    fitter->setFitMode(QwtSplineCurveFitter::ParametricSpline);
    curve->setCurveFitter(fitter);
    if (withSymbol)
        curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::transparent), QPen(Qt::transparent),
                                       QSize(8, 8)));
    return curve;
}
}

LutsPlot::LutsPlot(QWidget* parent)
    : QwtPlot(parent)
{
    setEnabled(true);
    setObjectName(QStringLiteral("_LutsPlot"));
}

LutsPlot::~LutsPlot()
{
    // The curves are owned here, not by the plot's item list.
    for (QwtPlotCurve* curve : {m_curveR, m_curveG, m_curveB}) {
        if (curve) {
            curve->detach();
            delete curve;
        }
    }
}

void LutsPlot::initPlot()
{
    // The red curve serves as the mark that setup has run; a second call would otherwise attach
    // another grid and lose the first curves.
    if (m_curveR)
        return;
    // Automatic redraws stay off until all items are attached, so the setup steps do not each
    // trigger a replot.
    setAutoReplot(false);
    canvas()->setStyleSheet(QStringLiteral("background-color: black;"));
    canvas()->setCursor(Qt::ArrowCursor);

    auto* grid = new QwtPlotGrid();
    grid->enableXMin(true);
    QPen majorPen(Qt::lightGray, 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    majorPen.setCosmetic(true);
    grid->setMajorPen(majorPen);
    // The plot deletes attached items by default, so the grid needs no pointer here.
    grid->attach(this);

    enableAxis(QwtPlot::yLeft, true);
    for (int axis : {QwtPlot::yRight, QwtPlot::yLeft, QwtPlot::xBottom})
        setAxisScale(axis, 0.0, LutsPlotDetail::axisMaximum, LutsPlotDetail::fineStep);
    auto* engine = new QwtLinearScaleEngine(10);
    setAxisScaleEngine(QwtPlot::xBottom, engine);
    setAxisScale(QwtPlot::xBottom, 0.0, LutsPlotDetail::axisMaximum, LutsPlotDetail::fineStep);

    m_curveR = LutsPlotDetail::makeCurve(QStringLiteral("CurveR"), Qt::red, false);
    m_curveG = LutsPlotDetail::makeCurve(QStringLiteral("CurveG"), Qt::green, true);
    m_curveB = LutsPlotDetail::makeCurve(QStringLiteral("CurveB"), Qt::blue, true);
    for (QwtPlotCurve* curve : {m_curveR, m_curveG, m_curveB})
        curve->attach(this);

    // The bars run from black to black: plain black bars beside the axes.
    setColorBars(Qt::black);

    setContextMenuPolicy(Qt::NoContextMenu);
    setAutoReplot(true);
}

void LutsPlot::setColorBars(const QColor& to)
{
    const QwtInterval interval(0.0, LutsPlotDetail::axisMaximum);
    for (int axis : {QwtPlot::yLeft, QwtPlot::xBottom}) {
        QwtScaleWidget* widget = axisWidget(axis);
        widget->setColorBarEnabled(true);
        // Each scale widget takes ownership of its map, so the two axes must not share one.
        widget->setColorMap(interval, new QwtLinearColorMap(Qt::black, to));
    }
}

void LutsPlot::setCurveR(const double* x, const double* y, int count)
{
    setCurveSamples(m_curveR, x, y, count);
}

void LutsPlot::setCurveG(const double* x, const double* y, int count)
{
    setCurveSamples(m_curveG, x, y, count);
}

void LutsPlot::setCurveB(const double* x, const double* y, int count)
{
    setCurveSamples(m_curveB, x, y, count);
}

void LutsPlot::setCurveSamples(QwtPlotCurve* curve, const double* x, const double* y, int count)
{
    if (!curve)
        return;
    // The caller's auto-replot setting is saved and restored, and the explicit replot below shows
    // the new samples whichever way it was set.
    const bool autoReplotWas = autoReplot();
    setAutoReplot(false);
    QVector<QPointF> samples;
    if (count > 0 && x && y) {
        samples.reserve(count);
        for (int i = 0; i < count; ++i)
            samples.append(QPointF(x[i], y[i]));
    }
    curve->setSamples(samples);
    setAutoReplot(autoReplotWas);
    replot();
}

void LutsPlot::resizeEvent(QResizeEvent* event)
{
    const int side = qMin(event->size().width(), event->size().height());
    // A side of 250 gives ticks every 32, which is 8 intervals; a side of 249 gives ticks every
    // 64, which is 4.
    const double step = side >= LutsPlotDetail::fineStepMinimumSide ? LutsPlotDetail::fineStep
                                                                      : LutsPlotDetail::coarseStep;
    setAxisScale(QwtPlot::xBottom, 0.0, LutsPlotDetail::axisMaximum, step);
    // Resizing here raises another resize event, but it ends there: 400 x 300 becomes 300 x 300,
    // and that size asks for 300 x 300 again, which changes nothing.
    resize(side, side);
    QwtPlot::resizeEvent(event);
}
