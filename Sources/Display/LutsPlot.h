#pragma once

#include <qwt_plot.h>

class QwtPlotCurve;

// A square plot of the red, green and blue video LUT curves of a display
// profile, both axes 0 to 256.
class LutsPlot : public QwtPlot
{
    Q_OBJECT
public:
    explicit LutsPlot(QWidget* parent);
    ~LutsPlot() override;

    // Sets up the canvas, grid, axes, colour bars and the three curves; the
    // page that embeds the plot calls it once after construction.
    void initPlot();

    // Replace the samples of one curve with (x[i], y[i]), i < count; a count
    // of 0 or less clears the curve.
    void setCurveR(const double* x, const double* y, int count);
    void setCurveG(const double* x, const double* y, int count);
    void setCurveB(const double* x, const double* y, int count);

    // The curves, null until initPlot.
    QwtPlotCurve* curveR() const { return m_curveR; }
    QwtPlotCurve* curveG() const { return m_curveG; }
    QwtPlotCurve* curveB() const { return m_curveB; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setColorBars(const QColor& to);
    void setCurveSamples(QwtPlotCurve* curve, const double* x, const double* y, int count);

    QwtPlotCurve* m_curveR = nullptr;
    QwtPlotCurve* m_curveG = nullptr;
    QwtPlotCurve* m_curveB = nullptr;
};
