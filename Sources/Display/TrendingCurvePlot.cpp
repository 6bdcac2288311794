/*
 * Draws a dated delta E series as a Qwt curve and lets the user point at, remove and export its
 * points. initPlot builds the curve, marker and menu action; setTrendData reduces the map to
 * parallel lists of dates, x and y values; setThreshold rebuilds background and axes from them.
 * Hovering and the context menu go through selectPointAt, whose index, marker and tip text the
 * removal then relies on. Removal changes no data here: it emits a signal, and the shorter series
 * has to come back through setTrendData.
 */
#include "TrendingCurvePlot.h"
#include "SaveFileDialog.h"

#include "EditionFacts.h"
#include "PdfInMemory.h"
#include "WholeFile.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace TrendingPlotDetail {

// The caller passes the result to setSymbol, where the Qwt item takes ownership and deletes it.
QwtSymbol* ellipse(const QColor& color, int size)
{
    return new QwtSymbol(QwtSymbol::Ellipse, QBrush(color), QPen(color), QSize(size, size));
}

// Reads year, month and day from the first three space-separated parts. Text shorter than 11
// characters gives a null date, so "2024 03 15" alone is refused while "2024 03 15 10" is 15 March
// 2024.
QDate dateOf(const QString& timeText)
{
    const QStringList parts = timeText.split(QLatin1Char(' '));
    if (timeText.size() < 11 || parts.size() < 3)
        return QDate();
    return QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
}

}

DateScaleDraw::DateScaleDraw(const QDate& baseDate)
    : m_baseDate(baseDate)
{
}

QwtText DateScaleDraw::label(double value) const
{
    return QwtText(m_baseDate.addDays(static_cast<qint64>(value)).toString(QLocale::system().dateFormat(QLocale::ShortFormat)));
}

TrendingCurvePlot::TrendingCurvePlot(QWidget* parent)
    : QwtPlot(parent)
{
    setObjectName(QStringLiteral("_trendingCurvePlot"));
    setEnabled(true);
    // Without tracking, move events would arrive only while a mouse button is held, and hovering
    // would select nothing.
    setMouseTracking(true);
}

TrendingCurvePlot::~TrendingCurvePlot() = default;

void TrendingCurvePlot::initPlot()
{
    using namespace TrendingPlotDetail;
    // Attaching items can trigger a replot, so automatic replotting is held off until the setup is
    // complete and then put back as it was.
    const bool autoReplotWas = autoReplot();
    setAutoReplot(false);

    auto* grid = new QwtPlotGrid;
    grid->enableXMin(false);
    QPen gridPen(Qt::black, 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    grid->setMajorPen(gridPen);
    // The plot deletes attached items with itself by default, so the raw curve and marker pointers
    // need no cleanup.
    grid->attach(this);

    m_marker = new QwtPlotMarker(QString());
    m_marker->setSymbol(ellipse(Qt::black, 5));
    m_marker->attach(this);
    m_marker->hide();

    m_curve = new QwtPlotCurve(QStringLiteral("CurveDeltaE"));
    m_curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    m_curve->setPen(QPen(Qt::white));
    m_curve->setYAxis(QwtPlot::yLeft);
    m_curve->setSymbol(ellipse(Qt::white, 10));
    m_curve->attach(this);

    m_removeDateAction = new QAction(tr("Remove Date"), this);
    connect(m_removeDateAction, &QAction::triggered, this, &TrendingCurvePlot::onRemoveDate);

    canvas()->setMouseTracking(true);
    canvas()->setCursor(Qt::ArrowCursor);
    setAutoReplot(autoReplotWas);
}

// Julian days make the difference of two results the number of calendar days between them, across
// month and year ends too.
int TrendingCurvePlot::dayNumber(const QString& timeText)
{
    return static_cast<int>(TrendingPlotDetail::dateOf(timeText).toJulianDay());
}

void TrendingCurvePlot::setSymbolSizes(int curveSize, int markerSize)
{
    using namespace TrendingPlotDetail;
    if (m_curve)
        m_curve->setSymbol(ellipse(Qt::white, curveSize));
    if (m_marker)
        m_marker->setSymbol(ellipse(Qt::black, markerSize));
}

// Keeps one point per day. Keys are visited in text order, so a later reading overwrites the day's
// value while the date text stays that of its first reading. For example "2024 03 01 09" = 1.2,
// "2024 03 01 15" = 0.8 and "2024 03 04 10" = 2.5 give x 0 and 3, y 0.8 and 2.5.
void TrendingCurvePlot::setTrendData(const QMap<QString, double>& trend)
{
    m_dates.clear();
    if (m_marker)
        m_marker->hide();
    m_selected = -1;
    m_xs.clear();
    m_ys.clear();

    const QString firstKey = trend.isEmpty() ? QString() : trend.firstKey();
    // Splitting an empty key gives one part, so an empty map takes this path as well as a
    // malformed first key.
    if (firstKey.split(QLatin1Char(' ')).size() < 3) {
        m_count = 0;
        if (m_curve)
            m_curve->setSamples(QVector<QPointF>());
        setThreshold(m_threshold);
        return;
    }

    const int firstDay = dayNumber(firstKey);
    int groupDay = 0;
    for (auto it = trend.cbegin(); it != trend.cend(); ++it) {
        const int day = dayNumber(it.key());
        if (m_dates.isEmpty() || day != groupDay) {
            groupDay = day;
            m_dates << it.key();
            m_xs.push_back(day - firstDay);
            m_ys.push_back(it.value());
        } else {
            m_ys.back() = it.value();
        }
    }
    m_count = static_cast<int>(m_xs.size());
    m_yMax = 1.0;
    for (double y : m_ys)
        m_yMax = std::max(m_yMax, y);
    // Leaves headroom above the highest point: a largest value of 2.5 gives a top of 4.
    m_yMax = std::ceil(m_yMax + 1);

    // This overload copies the arrays, so the vectors may change later without affecting the drawn
    // curve.
    if (m_curve)
        m_curve->setSamples(m_xs.data(), m_ys.data(), m_count);
    setThreshold(m_threshold);

    if (m_count >= 21)
        setSymbolSizes(5, 2);
    else
        setSymbolSizes(10, 5);
    replot();
    update();
    repaint();
}

void TrendingCurvePlot::setThreshold(double threshold)
{
    m_threshold = threshold;
    if (m_yMax < 1)
        m_yMax = 1;
    // The threshold's height as a fraction from the top of the canvas: threshold 2 with a top of 4
    // gives 0.5. The clamp keeps the neighbouring stops at s - 0.01 and s + 0.01 within 0 to 1
    // even when the threshold lies above the axis.
    const double s = std::clamp(1.0 - threshold / m_yMax, 0.01, 0.99);
    canvas()->setStyleSheet(QStringLiteral("background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
                                           "stop:0 rgba(255, 0, 0, 50), stop:%1 rgba(255, 0, 0, 50), "
                                           "stop:%2 rgba(255, 255, 0, 200), stop:%3 rgba(0, 255, 0, 50), "
                                           "stop:1.0 rgba(0, 255, 0, 50));")
                                .arg(s - 0.01, 0, 'g')
                                .arg(s, 0, 'g')
                                .arg(s + 0.01, 0, 'g'));

    // The canvas must end exactly at the scale ends, or the colour change would not sit at the
    // threshold on the y axis.
    plotLayout()->setAlignCanvasToScales(true);
    setAxisTitle(QwtPlot::xBottom, tr("Date"));

    QDate baseDate = QDate::currentDate();
    int w = 1;
    if (!m_dates.isEmpty()) {
        baseDate = TrendingPlotDetail::dateOf(m_dates.first());
        w = std::max(1, dayNumber(m_dates.last()) - dayNumber(m_dates.first()));
    }
    // The plot owns the scale draw and deletes the previous one, so a new one with the current
    // base date can be set at each call.
    setAxisScaleDraw(QwtPlot::xBottom, new DateScaleDraw(baseDate));
    // Margin and step both grow with the span: 100 days give an axis from -5 to 105 in steps of 5,
    // 10 days one from -1 to 11 in steps of 1.
    const int m = std::max(1, w / 20);
    setAxisScale(QwtPlot::xBottom, -m, w + m, w < 20 ? 1 : w / 20);
    setAxisMaxMajor(QwtPlot::xBottom, 1);
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    setAxisLabelRotation(QwtPlot::xBottom, -50.0);
    setAxisLabelAlignment(QwtPlot::xBottom, Qt::AlignLeft | Qt::AlignBottom);

    enableAxis(QwtPlot::yLeft, true);
    setAxisTitle(QwtPlot::yLeft, QString::fromUtf8("\u2206E"));
    const double step = m_yMax > 100 ? 10 : m_yMax > 50 ? 5 : m_yMax > 20 ? 2 : 1;
    setAxisScale(QwtPlot::yLeft, 0, m_yMax, step);
    replot();
}

// Takes canvas pixels and selects the nearest point if it is less than 25 pixels away. A miss
// returns false and leaves the earlier selection, marker and tip as they were, but the position is
// remembered even then for onRedrawMarker.
bool TrendingCurvePlot::selectPointAt(const QPoint& canvasPosition)
{
    m_lastMousePosition = canvasPosition;
    if (!m_curve || m_count == 0)
        return false;
    double distance = 0;
    const int index = m_curve->closestPoint(canvasPosition, &distance);
    if (index < 0 || distance >= 25)
        return false;

    m_selected = index;
    const double x = m_xs[index];
    const double y = m_ys[index];
    const QPoint pixel(qRound(transform(QwtPlot::xBottom, x)), qRound(transform(QwtPlot::yLeft, y)));
    m_tipPosition = mapToGlobal(pixel);
    m_tipText = QStringLiteral("%1 : \u2206E %2")
                    .arg(TrendingPlotDetail::dateOf(m_dates.at(index)).toString(Qt::TextDate))
                    .arg(y, 0, 'f', 2);
    m_marker->setValue(x, y);
    m_marker->show();
    replot();
    return true;
}

// Converts through global coordinates because the curve is searched in canvas pixels, not those of
// this widget. A miss hides only the tip, so Delete still acts on the last point hit.
void TrendingCurvePlot::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = canvas()->mapFromGlobal(event->globalPos());
    if (selectPointAt(position))
        QToolTip::showText(m_tipPosition, m_tipText);
    else
        QToolTip::hideText();
}

void TrendingCurvePlot::leaveEvent(QEvent* event)
{
    QToolTip::hideText();
    QwtPlot::leaveEvent(event);
}

void TrendingCurvePlot::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint position = canvas()->mapFromGlobal(event->globalPos());
    // Selecting first makes the menu act on the point under the pointer rather than one hovered
    // earlier.
    if (!selectPointAt(position))
        return;
    QMenu menu(this);
    menu.addAction(m_removeDateAction);
    menu.exec(m_tipPosition);
}

void TrendingCurvePlot::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        onRemoveDate();
        return;
    }
    QwtPlot::keyPressEvent(event);
}

// A null event just clears the selection, without reaching the base class.
void TrendingCurvePlot::showEvent(QShowEvent* event)
{
    if (m_marker)
        m_marker->hide();
    m_selected = -1;
    if (event)
        QwtPlot::showEvent(event);
}

void TrendingCurvePlot::onRemoveDate()
{
    // A hidden marker means no point is visibly chosen, so the keys do nothing then.
    if (!m_marker || !m_marker->isVisible() || m_selected < 0 || m_selected >= m_dates.size())
        return;
    // Copied before the question, so the signal carries the date the user was asked about even if
    // the data changes while the box is open.
    m_removeDate = m_dates.at(m_selected).left(10);
    EditionFacts* facts = EditionFacts::instance();
    const QString title = facts ? facts->applicationName() : QApplication::applicationName();
    const auto answer = QMessageBox::question(QApplication::activeWindow(), title,
                                              tr("Do you want to remove %1?").arg(m_tipText.left(15)),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_marker->hide();
    m_selected = -1;
    emit sgRemoveDate(m_removeDate);
    // After the delay, whichever point then lies at the last pointer position is marked. The timer
    // is dropped if the plot is destroyed first.
    QTimer::singleShot(800, this, &TrendingCurvePlot::onRedrawMarker);
}

void TrendingCurvePlot::onRedrawMarker()
{
    selectPointAt(m_lastMousePosition);
}

void TrendingCurvePlot::onSavePlotAsPDF()
{
    const QString path = SaveFileDialog::getSaveFileName(this, QStringLiteral("PDF File Name"), QString(),
                                                      QStringLiteral("PDF Documents (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!savePlotAsPdf(path, &error))
        QMessageBox::warning(this, QStringLiteral("PDF File Name"), error);
}

bool TrendingCurvePlot::savePlotAsPdf(const QString& path, QString* error)
{
    const QByteArray pdf = PdfInMemory::make(QPrinter::HighResolution, QStringLiteral("Palimor"), [this](QPagedPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        // The plot as it is shown, scaled to the page.
        const QRect page = painter.viewport();
        // A plot of 800 x 400 on a page of 4000 x 3000 is drawn at 4000 x 2000 from the page's top
        // left corner.
        const QSize size = this->size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x(), page.y(), size.width(), size.height());
        painter.setWindow(rect());
        render(&painter);
        return painter.end();
    });
    // Returning here keeps an existing file untouched when nothing was drawn.
    if (pdf.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: the plot could not be drawn").arg(path);
        return false;
    }
    return WholeFile::write(path, pdf, error);
}
