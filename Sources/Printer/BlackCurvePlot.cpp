/*
 * Draws a black curve over a 0 to 100 grid, with a second curve that holds its control points.
 * setupPlot creates both curves and must run before samples are set, because the setters do
 * nothing while their curve is null. Data then comes in through the two setters, which end in a
 * replot. The selected index is only stored here for others to set and read, and for the delete
 * keys to report.
 */
#include "BlackCurvePlot.h"

#include <qwt_color_map.h>
#include <qwt_curve_fitter.h>
#include <qwt_interval.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QKeyEvent>
#include <QPen>

QString BlackCurvePlot::curveTitle()
{
    return QStringLiteral("Spline");
}

QString BlackCurvePlot::controlPointsTitle()
{
    return QStringLiteral("KL-Values");
}

BlackCurvePlot::BlackCurvePlot(QWidget* parent)
    : QwtPlot(parent)
{
    setObjectName(QStringLiteral("_blackCurvePlot"));
    setEnabled(true);
}

void BlackCurvePlot::setupPlot()
{
    // With automatic replots on, attaching items and setting axes would each ask for a redraw. The
    // last line turns them on for later changes.
    setAutoReplot(false);

    canvas()->setStyleSheet(QStringLiteral("background-color: black;"));
    canvas()->setCursor(Qt::ArrowCursor);

    auto* grid = new QwtPlotGrid;
    grid->enableXMin(true);
    grid->setMajorPen(QPen(QBrush(Qt::lightGray), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    grid->attach(this);

    enableAxis(QwtPlot::yLeft, true);
    // Both curves hang on yRight, which is not enabled here, so it needs the same 0 to 100 scale
    // as the left axis that the user reads. A step of 25 puts major ticks at 0, 25, 50, 75 and
    // 100.
    for (int axis : {int(QwtPlot::yRight), int(QwtPlot::yLeft), int(QwtPlot::xBottom)})
        setAxisScale(axis, 0, 100, 25);
    auto* engine = new QwtLinearScaleEngine(10);
    setAxisScaleEngine(QwtPlot::xBottom, engine);
    setAxisScale(QwtPlot::xBottom, 0, 100, 25);

    m_curve = new QwtPlotCurve(curveTitle());
    m_curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    m_curve->setPen(QPen(Qt::white, 3));
    m_curve->setYAxis(QwtPlot::yRight);
    m_curve->setCurveAttribute(QwtPlotCurve::Fitted, true);
    // The spline shapes only the drawn line; the samples stay as given. The curve takes ownership
    // of the fitter.
    auto* fitter = new QwtSplineCurveFitter;
    fitter->setFitMode(QwtSplineCurveFitter::ParametricSpline);
    m_curve->setCurveFitter(fitter);
    m_curve->attach(this);

    m_controlPoints = new QwtPlotCurve(controlPointsTitle());
    m_controlPoints->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    // With NoCurve and transparent pens and brush these points show nothing by themselves, but
    // their samples can still be read from the curve.
    m_controlPoints->setPen(QPen(Qt::transparent));
    m_controlPoints->setStyle(QwtPlotCurve::NoCurve);
    m_controlPoints->setYAxis(QwtPlot::yRight);
    m_controlPoints->setSymbol(new QwtSymbol(QwtSymbol::Rect, QBrush(Qt::transparent, Qt::SolidPattern),
                                             QPen(Qt::transparent), QSize(8, 8)));
    m_controlPoints->attach(this);

    setLeftAxisTitle(tr("K%"));
    setColors(Qt::black, Qt::white);

    setContextMenuPolicy(Qt::NoContextMenu);
    setAutoReplot(true);
}

void BlackCurvePlot::setLeftAxisTitle(const QString& title)
{
    setAxisTitle(QwtPlot::yLeft, title);
}

void BlackCurvePlot::setColors(const QColor& barEnd, const QColor& curveColor)
{
    const QwtInterval range(0, 100);
    for (int axis : {int(QwtPlot::yLeft), int(QwtPlot::xBottom)}) {
        QwtScaleWidget* scale = axisWidget(axis);
        scale->setColorBarEnabled(true);
        // Each scale widget owns and deletes its colour map, so the two axes cannot share one.
        scale->setColorMap(range, new QwtLinearColorMap(Qt::white, barEnd, QwtColorMap::RGB));
    }
    // Before setupPlot there is no curve yet, and only the bars change.
    if (m_curve)
        m_curve->setPen(QPen(curveColor, 3));
}

void BlackCurvePlot::setCurveSamples(const double* l, const double* k, int count)
{
    if (!m_curve)
        return;
    // setSamples would already redraw while automatic replots are on, so they pause to leave one
    // redraw at the end. The earlier setting is put back, whichever it was.
    const bool autoReplotWas = autoReplot();
    setAutoReplot(false);
    m_curve->setSamples(l, k, count);
    setAutoReplot(autoReplotWas);
    replot();
}

void BlackCurvePlot::setControlPoints(const double* l, const double* k, int count)
{
    if (!m_controlPoints)
        return;
    m_controlPoints->setSamples(l, k, count);
    replot();
}

void BlackCurvePlot::keyPressEvent(QKeyEvent* event)
{
    // Both keys end here and do not reach QwtPlot. The index goes out as it stands, so a receiver
    // must expect -1 when nothing is selected.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit sgRemovePoint(m_selectedIndex);
        return;
    }
    QwtPlot::keyPressEvent(event);
}

void BlackCurvePlot::resizeEvent(QResizeEvent* event)
{
    QwtPlot::resizeEvent(event);
}
