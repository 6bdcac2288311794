#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

class BlackCurvePlot;
class QwtPlotCurve;

// Picks and drags the control points of a black curve on the plot's canvas.
// The first point never moves, the second slides on the zero line, the last
// stays at position 100, and no earlier point rises above a later one.
class BlackCurvePicker : public QObject
{
    Q_OBJECT
public:
    explicit BlackCurvePicker(BlackCurvePlot* plot);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int selectedIndex() const { return m_selectedIndex; }

signals:
    void sgPointChanged(int index, int l, int k);
    void sgAddPoint(int l, int k);
    void sgSwitch2CustomMode();

public slots:
    void onSelectKLPoint(int index);

private:
    QwtPlotCurve* controlCurve();
    void selectPointAt(const QPoint& position);
    void dragSelectedPointTo(const QPoint& position);
    void highlightSelectedPoint(bool on);

    BlackCurvePlot* m_plot;
    // The canvas watched; compared without asking the plot, which may be
    // going already when its canvas reports its own end.
    QWidget* m_canvas;
    QwtPlotCurve* m_controlCurve = nullptr;
    QwtPlotCurve* m_highlight = nullptr;
    int m_selectedIndex = -1;
};
