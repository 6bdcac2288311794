#pragma once

#include <QVector>
#include <QWidget>

// The plot of the red, green and blue video LUT curves over 0 to 256.
class LutsPlot : public QWidget
{
    Q_OBJECT
public:
    explicit LutsPlot(QWidget* parent);

    // Prepares the empty plot: black canvas, the three curves (identity
    // until real tables are given) and the axes.
    void setUpCurves();
    bool isSetUp() const { return m_setUp; }
    // A table per channel (0 red, 1 green, 2 blue), values 0 to 256.
    void setCurve(int channel, const QVector<double>& values);
    QVector<double> curve(int channel) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<double> m_curves[3];
    bool m_setUp = false;
};
