#pragma once

#include <qwt_plot.h>

#include <QColor>
#include <QObject>

class QwtPlotCurve;

// The black-generation curve (or one extra ink's curve) of the profile
// settings: the sampled curve as a smooth line over a black canvas with
// colour bars on the ink and tone axes, and the control points as symbols.
// Horizontal is the tone position (0 paper white, 100 darkest), vertical the
// ink amount in percent.
class BlackCurvePlot : public QwtPlot
{
    Q_OBJECT
public:
    static QString curveTitle();
    static QString controlPointsTitle();

    explicit BlackCurvePlot(QWidget* parent = nullptr);

    // Grid, axes, both curves and the colour bars; called once.
    void setupPlot();
    void setLeftAxisTitle(const QString& title);
    // Colour bars from white to barEnd; the curve in curveColor.
    void setColors(const QColor& barEnd, const QColor& curveColor);
    void setCurveSamples(const double* l, const double* k, int count);
    // The control points (tone position, ink amount) as symbols.
    void setControlPoints(const double* l, const double* k, int count);

    QwtPlotCurve* curve() const { return m_curve; }
    QwtPlotCurve* controlPointsCurve() const { return m_controlPoints; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }

signals:
    void sgRemovePoint(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QwtPlotCurve* m_curve = nullptr;
    QwtPlotCurve* m_controlPoints = nullptr;
    int m_selectedIndex = -1;
};
