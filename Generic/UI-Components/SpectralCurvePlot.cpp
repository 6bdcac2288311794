/*
 * Draws spectra as smoothed Qwt curves over a fixed wavelength axis. initPlot comes first: its
 * mode decides whether setYAxisMaximum has any effect and whether emissionCurve scales its values.
 * Curves and grid are held by the plot's own item list and found again there by type or title.
 * Values prepared by emissionCurve are not plotted until they are passed to addSpectrum.
 */
#include "SpectralCurvePlot.h"

#include "Logger.h"

#include <QPen>
#include <qwt_curve_fitter.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_draw.h>

namespace {
constexpr double FirstWavelength = 380.0;
constexpr double LastWavelength = 730.0;
constexpr double WavelengthStep = 10.0;
// Both ends count: (730 - 380) / 10 + 1 = 36.
constexpr int SpectrumLength = 36;
constexpr double DefaultMaximum = 1.2;
constexpr double DefaultStep = 0.2;
const QString UvCurveName = QStringLiteral("UV ON");

QColor curveColor(const QString& name)
{
    // Only an exact "M0", "M1" or "M2" matches; other names get white.
    for (int condition = 0; condition < 3; ++condition) {
        if (name == QStringLiteral("M%1").arg(condition))
            return SpectralCurvePlot::conditionColor(condition);
    }
    return QColor(Qt::white);
}
}

QColor SpectralCurvePlot::conditionColor(int condition)
{
    switch (condition) {
    case 0:
        return QColor(255, 0, 0);
    case 1:
        return QColor(173, 126, 244);
    case 2:
        return QColor(0, 255, 0);
    default:
        return QColor();
    }
}

SpectralCurvePlot::SpectralCurvePlot(QWidget* parent)
    : QwtPlot(parent)
{
    // Changes to axes and items stay invisible until replot, so a method that makes several draws
    // them once, at its end.
    setAutoReplot(false);
}

void SpectralCurvePlot::setGradientBackground(bool gradient)
{
    m_gradientBackground = gradient;
}

void SpectralCurvePlot::initPlot(int mode, bool showValueAxis)
{
    m_mode = mode;
    applyCanvasBackground();
    canvas()->setCursor(Qt::CrossCursor);

    // Deletes the grid of an earlier initPlot, so repeated calls do not stack grids; curves
    // already attached survive.
    detachItems(QwtPlotItem::Rtti_PlotGrid, true);
    auto* grid = new QwtPlotGrid;
    grid->setMajorPen(QPen(QColor(128, 128, 128, 110), 0, Qt::DotLine));
    grid->attach(this);

    setAxisScale(QwtPlot::xBottom, FirstWavelength, LastWavelength, 100.0);
    enableAxis(QwtPlot::yLeft, showValueAxis);
    axisScaleDraw(QwtPlot::yLeft)->setLabelRotation(-90.0);
    axisScaleDraw(QwtPlot::yLeft)->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (hasUnitValueAxis())
        setValueAxis(1.0, 0.5);
    else
        setValueAxis(DefaultMaximum, DefaultStep);
    replot();
}

void SpectralCurvePlot::applyCanvasBackground()
{
    if (!m_gradientBackground) {
        setCanvasBackground(QBrush(QColor(20, 20, 20)));
        return;
    }
    QLinearGradient spectrum(0.0, 0.0, 1.0, 0.0);
    // Coordinates from 0 to 1 span the canvas, so the gradient stretches with it. Stops are
    // fractions of the width: 0.45 lies at 380 + 0.45 * 350 = 537.5 nm.
    spectrum.setCoordinateMode(QGradient::ObjectBoundingMode);
    spectrum.setColorAt(0.0, Qt::black);
    spectrum.setColorAt(0.2, QColor(0, 0, 200));
    spectrum.setColorAt(0.45, QColor(0, 180, 0));
    spectrum.setColorAt(0.6, QColor(220, 220, 0));
    spectrum.setColorAt(0.8, QColor(210, 0, 0));
    spectrum.setColorAt(1.0, Qt::black);
    setCanvasBackground(QBrush(spectrum));
}

void SpectralCurvePlot::clearCurves()
{
    // This also deletes the "UV ON" curve, which is a curve item like the others.
    detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    replot();
}

double SpectralCurvePlot::valueAxisStep(double maximum)
{
    // The comparisons are strict: a maximum of exactly 100 gets steps of 10, one of 101 steps of
    // 20.
    if (maximum > 100.0)
        return 20.0;
    if (maximum > 50.0)
        return 10.0;
    if (maximum > 25.0)
        return 5.0;
    if (maximum > 10.0)
        return 2.0;
    if (maximum > 5.0)
        return 1.0;
    if (maximum > 2.0)
        return 0.5;
    return 0.2;
}

// The negated comparison also catches NaN, which a test for <= 0 would let through.
void SpectralCurvePlot::setYAxisMaximum(double maximum)
{
    if (hasUnitValueAxis())
        return;
    // An empty or broken range would collapse the axis.
    if (!(maximum > 0.0) || !qIsFinite(maximum))
        setValueAxis(DefaultMaximum, DefaultStep);
    else
        setValueAxis(maximum, valueAxisStep(maximum));
    replot();
}

void SpectralCurvePlot::setValueAxis(double maximum, double step)
{
    setAxisScale(QwtPlot::yLeft, 0.0, maximum, step);
}

bool SpectralCurvePlot::addSpectrum(const QVector<double>& values, const QString& name)
{
    // Wavelengths are derived from the index alone, so another count would put values at the wrong
    // place.
    if (values.size() != SpectrumLength) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("SpectralCurvePlot::addSpectrum(): %1 values instead of %2.")
                                                   .arg(values.size())
                                                   .arg(SpectrumLength));
        return false;
    }
    QVector<double> wavelengths(SpectrumLength);
    for (int i = 0; i < SpectrumLength; ++i)
        wavelengths[i] = FirstWavelength + i * WavelengthStep;
    // A name already plotted is not replaced; both curves stay until clearCurves.
    auto* curve = new QwtPlotCurve(name);
    curve->setSamples(wavelengths, values);
    curve->setPen(QPen(curveColor(name), 2.0));
    curve->setRenderHint(QwtPlotItem::RenderAntialiased);
    curve->setCurveAttribute(QwtPlotCurve::Fitted);
    // The curve owns its fitter and consults it only because Fitted is set.
    curve->setCurveFitter(new QwtSplineCurveFitter);
    curve->attach(this);
    replot();
    return true;
}

QVector<double> SpectralCurvePlot::emissionCurve(const QVector<double>& values, double* peak) const
{
    QVector<double> drawn(values);
    double largest = 0.0;
    for (double& value : drawn) {
        // The argument order matters: qMax(0.0, NaN) yields 0, so NaN is drawn as 0 too.
        value = qMax(0.0, value);
        largest = qMax(largest, value);
    }
    if (peak)
        *peak = largest;
    // An all-zero spectrum stays as it is instead of being divided by zero. Otherwise 0.01 and
    // 0.04 become 0.25 and 1, with 0.04 reported as peak.
    if (hasUnitValueAxis() && largest > 0.0 && qIsFinite(largest)) {
        for (double& value : drawn)
            value /= largest;
    }
    return drawn;
}

QwtPlotCurve* SpectralCurvePlot::uvCurve() const
{
    for (QwtPlotItem* item : itemList(QwtPlotItem::Rtti_PlotCurve)) {
        // The title is the only mark of this curve; the cast holds because itemList returns curve
        // items only.
        if (item->title().text() == UvCurveName)
            return static_cast<QwtPlotCurve*>(item);
    }
    return nullptr;
}

// The band from 380 to 400 nm, shaded up to the top of the value axis.
void SpectralCurvePlot::addUvCurve(bool add)
{
    QwtPlotCurve* existing = uvCurve();
    if (existing && !add) {
        existing->detach();
        delete existing;
    } else if (!existing && add) {
        // The bound is current because initPlot and setYAxisMaximum replot after setting the axis.
        // The band keeps this height until it is removed and added again.
        const double top = axisScaleDiv(QwtPlot::yLeft).upperBound();
        auto* curve = new QwtPlotCurve(UvCurveName);
        curve->setSamples(QVector<double>{380.0, 400.0}, QVector<double>{top, top});
        curve->setPen(QPen(QColor(170, 90, 255), 1.0));
        curve->setBrush(QColor(170, 90, 255, 60));
        curve->setBaseline(0.0);
        curve->attach(this);
    }
    replot();
}
