#pragma once

#include <qwt_plot.h>
#include <qwt_scale_draw.h>

#include <QDate>
#include <QMap>
#include <QPoint>
#include <QStringList>

#include <vector>

class QAction;
class QwtPlotCurve;
class QwtPlotMarker;

// Date axis: a scale value v is the day v days after the base date.
class DateScaleDraw : public QwtScaleDraw
{
public:
    explicit DateScaleDraw(const QDate& baseDate);
    QwtText label(double value) const override;

private:
    QDate m_baseDate;
};

// The QA trend of one display: one point per day (the day's latest average
// delta E) over a red (above the threshold) and green (below) background.
// A pointed-at point can be removed, which asks the trends page through
// sgRemoveDate.
class TrendingCurvePlot : public QwtPlot
{
    Q_OBJECT
public:
    explicit TrendingCurvePlot(QWidget* parent = nullptr);
    ~TrendingCurvePlot() override;

    void initPlot();
    void setThreshold(double threshold);
    double threshold() const { return m_threshold; }
    void setTrendData(const QMap<QString, double>& trend);
    static int dayNumber(const QString& timeText);
    bool selectPointAt(const QPoint& canvasPosition);

    int pointCount() const { return m_count; }
    int selectedPoint() const { return m_selected; }
    QStringList dateTexts() const { return m_dates; }
    double deltaEMax() const { return m_yMax; }
    QString tipText() const { return m_tipText; }
    QPoint tipPosition() const { return m_tipPosition; }
    QAction* removeDateAction() const { return m_removeDateAction; }
    QwtPlotCurve* curve() const { return m_curve; }
    QwtPlotMarker* marker() const { return m_marker; }
    // The plot as shown, scaled onto a landscape PDF page, replacing the file
    // whole; false with the reason when it could not be saved.
    bool savePlotAsPdf(const QString& path, QString* error = nullptr);

signals:
    void sgRemoveDate(QString date);

public slots:
    void onSavePlotAsPDF();
    void showEvent(QShowEvent* event) override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void onRemoveDate();
    void onRedrawMarker();

private:
    void setSymbolSizes(int curveSize, int markerSize);

    QAction* m_removeDateAction = nullptr;
    QwtPlotCurve* m_curve = nullptr;
    QwtPlotMarker* m_marker = nullptr;
    QPoint m_tipPosition;
    QString m_tipText;
    QPoint m_lastMousePosition;
    QString m_removeDate;
    QStringList m_dates;
    double m_yMax = 1.0;
    double m_threshold = 1.0;
    std::vector<double> m_xs;
    std::vector<double> m_ys;
    int m_count = 0;
    int m_selected = -1;
};
