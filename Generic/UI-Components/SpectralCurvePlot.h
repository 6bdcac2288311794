#pragma once

#include <QColor>
#include <QVector>
#include <qwt_plot.h>

class QwtPlotCurve;

// Plot of spectral curves over 380-730 nm. initPlot sets it up for a mode:
// modes 1 and 2 keep the value axis at 0 to 1; in the others it runs from 0
// to the maximum given, with a step that grows with the maximum.
class SpectralCurvePlot : public QwtPlot
{
    Q_OBJECT
public:
    explicit SpectralCurvePlot(QWidget* parent);

    // Read by initPlot: a canvas behind the curves shaded like the spectrum.
    void setGradientBackground(bool gradient);
    bool hasGradientBackground() const { return m_gradientBackground; }
    // Mode, canvas, grid, cursor and axes; the value axis is shown when asked.
    void initPlot(int mode, bool showValueAxis);
    int mode() const { return m_mode; }
    // Whether the value axis stays at 0 to 1 (modes 1 and 2).
    bool hasUnitValueAxis() const { return m_mode == 1 || m_mode == 2; }
    void clearCurves();
    void setYAxisMaximum(double maximum);
    // Adds a smoothed curve of 36 values at 380, 390 ... 730 nm; the names
    // "M0", "M1" and "M2" have colours of their own. Other counts are refused.
    bool addSpectrum(const QVector<double>& values, const QString& name);
    // The values of a light's spectrum as drawn: negative ones as 0 and, on
    // a value axis that stays at 0 to 1, relative to the peak, as a light's
    // power comes in units of its own (a room light in W/(m² nm) lies far
    // below 1, the engine's illuminants near 100). peak receives the largest
    // value before scaling.
    QVector<double> emissionCurve(const QVector<double>& values, double* peak = nullptr) const;
    // Adds the "UV ON" curve that marks the ultraviolet end, or removes it.
    void addUvCurve(bool add);
    // Colour of the curve of condition M0, M1 or M2 (0 to 2), the colour the
    // condition's captions carry; invalid for any other value.
    static QColor conditionColor(int condition);
    // Step of the value axis for a maximum outside modes 1 and 2.
    static double valueAxisStep(double maximum);

private:
    void setValueAxis(double maximum, double step);
    void applyCanvasBackground();
    QwtPlotCurve* uvCurve() const;

    bool m_gradientBackground = false;
    int m_mode = 0;
};
