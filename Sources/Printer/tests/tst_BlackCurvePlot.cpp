#include <BlackCurvePicker.h>
#include <BlackCurvePlot.h>
#include <TestEnvironment.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QtTest>

#include <memory>

namespace {

using Points = QVector<QPointF>; // (L, K)

struct Emitted {
    QList<QList<int>> changed; // index, L, K
    QList<QPair<int, int>> added;
    int switches = 0;
};

}

class tst_BlackCurvePlot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void setupBuildsAxesAndCurves();
    void deleteAndBackspaceRemoveTheSelectedPoint();
    void clickAwayAddsAPointWhileThereIsRoom_data();
    void clickAwayAddsAPointWhileThereIsRoom();
    void grabbingInnerPointsSwitchesToCustom_data();
    void grabbingInnerPointsSwitchesToCustom();
    void dragKeepsThePointRules_data();
    void dragKeepsThePointRules();
    void draggingDownLowersEarlierPoints();
    void curveSamplesAreShown();

private:
    void setPoints(const Points& points);
    QPoint pixelOf(double l, double k) const;
    void send(QEvent::Type type, const QPoint& position);
    Points controlPoints() const;

    std::unique_ptr<BlackCurvePlot> m_plot;
    BlackCurvePicker* m_picker = nullptr;
    Emitted m_emitted;
};

void tst_BlackCurvePlot::init()
{
    m_plot.reset(new BlackCurvePlot);
    m_picker = new BlackCurvePicker(m_plot.get());
    m_plot->setupPlot();
    m_plot->resize(500, 420);
    m_plot->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_plot.get()));
    m_emitted = Emitted();
    connect(m_picker, &BlackCurvePicker::sgPointChanged,
            [this](int index, int l, int k) { m_emitted.changed.append({index, l, k}); });
    connect(m_picker, &BlackCurvePicker::sgAddPoint, [this](int l, int k) { m_emitted.added.append({l, k}); });
    connect(m_picker, &BlackCurvePicker::sgSwitch2CustomMode, [this] { ++m_emitted.switches; });
}

void tst_BlackCurvePlot::cleanup()
{
    m_plot.reset();
}

void tst_BlackCurvePlot::setPoints(const Points& points)
{
    QVector<double> l, k;
    for (const QPointF& point : points) {
        l << point.x();
        k << point.y();
    }
    m_plot->setControlPoints(l.constData(), k.constData(), l.size());
    m_plot->replot();
}

QPoint tst_BlackCurvePlot::pixelOf(double l, double k) const
{
    return QPoint(qRound(m_plot->transform(QwtPlot::xBottom, l)), qRound(m_plot->transform(QwtPlot::yRight, k)));
}

void tst_BlackCurvePlot::send(QEvent::Type type, const QPoint& position)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, m_plot->canvas()->mapToGlobal(position), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_plot->canvas(), &event);
}

Points tst_BlackCurvePlot::controlPoints() const
{
    Points points;
    const QwtPlotCurve* curve = m_plot->controlPointsCurve();
    for (size_t i = 0; i < curve->dataSize(); ++i)
        points << curve->sample(i);
    return points;
}

void tst_BlackCurvePlot::setupBuildsAxesAndCurves()
{
    QCOMPARE(m_plot->objectName(), QStringLiteral("_blackCurvePlot"));
    QCOMPARE(m_plot->curve()->title().text(), QStringLiteral("Spline"));
    QCOMPARE(m_plot->controlPointsCurve()->title().text(), QStringLiteral("KL-Values"));
    QCOMPARE(m_plot->curve()->yAxis(), int(QwtPlot::yRight));
    QCOMPARE(m_plot->controlPointsCurve()->yAxis(), int(QwtPlot::yRight));
    for (int axis : {int(QwtPlot::yLeft), int(QwtPlot::yRight), int(QwtPlot::xBottom)}) {
        const QwtScaleDiv& div = m_plot->axisScaleDiv(axis);
        QCOMPARE(div.lowerBound(), 0.0);
        QCOMPARE(div.upperBound(), 100.0);
        QCOMPARE(div.ticks(QwtScaleDiv::MajorTick), (QList<double>{0, 25, 50, 75, 100}));
    }
    QCOMPARE(m_plot->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("K%"));
    QVERIFY(m_plot->axisWidget(QwtPlot::yLeft)->isColorBarEnabled());
    QVERIFY(m_plot->axisWidget(QwtPlot::xBottom)->isColorBarEnabled());
    QCOMPARE(m_plot->curve()->pen().color(), QColor(Qt::white));
    QCOMPARE(m_plot->curve()->pen().width(), 3);
    m_plot->setColors(Qt::magenta, Qt::yellow);
    QCOMPARE(m_plot->curve()->pen().color(), QColor(Qt::yellow));
    QCOMPARE(m_plot->canvas()->whatsThis(), QStringLiteral("Move points with left mouse button"));
    QCOMPARE(m_plot->contextMenuPolicy(), Qt::NoContextMenu);
}

void tst_BlackCurvePlot::deleteAndBackspaceRemoveTheSelectedPoint()
{
    QSignalSpy removed(m_plot.get(), &BlackCurvePlot::sgRemovePoint);
    m_picker->onSelectKLPoint(3);
    QCOMPARE(m_plot->selectedIndex(), 3);
    QTest::keyClick(m_plot.get(), Qt::Key_Delete);
    QTest::keyClick(m_plot.get(), Qt::Key_Backspace);
    QTest::keyClick(m_plot.get(), Qt::Key_A);
    QTest::keyClick(m_plot.get(), Qt::Key_Return);
    QCOMPARE(removed.count(), 2);
    QCOMPARE(removed.at(0).at(0).toInt(), 3);
    QCOMPARE(removed.at(1).at(0).toInt(), 3);
}

void tst_BlackCurvePlot::clickAwayAddsAPointWhileThereIsRoom_data()
{
    QTest::addColumn<int>("pointCount");
    QTest::addColumn<bool>("adds");
    QTest::newRow("5 points") << 5 << true;
    QTest::newRow("11 points") << 11 << true;
    QTest::newRow("12 points") << 12 << false;
}

void tst_BlackCurvePlot::clickAwayAddsAPointWhileThereIsRoom()
{
    QFETCH(int, pointCount);
    QFETCH(bool, adds);
    Points points;
    for (int i = 0; i < pointCount; ++i)
        points << QPointF(i * 100.0 / (pointCount - 1), 90.0 * i / (pointCount - 1) + (i ? 5 : 0));
    setPoints(points);
    const QPoint at = pixelOf(37.8, 12.3);
    send(QEvent::MouseButtonPress, at);
    QCOMPARE(m_picker->selectedIndex(), -1);
    QCOMPARE(m_plot->selectedIndex(), -1);
    if (!adds) {
        QVERIFY(m_emitted.added.isEmpty());
        return;
    }
    QCOMPARE(m_emitted.added.size(), 1);
    // Truncated, not rounded.
    const double l = m_plot->invTransform(QwtPlot::xBottom, at.x());
    const double k = m_plot->invTransform(QwtPlot::yRight, at.y());
    QCOMPARE(m_emitted.added.first(), qMakePair(int(l), int(k)));
    QCOMPARE(m_emitted.added.first(), qMakePair(37, 12));
    QCOMPARE(controlPoints(), points);
}

void tst_BlackCurvePlot::grabbingInnerPointsSwitchesToCustom_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("switches");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("second") << 1 << 0;
    QTest::newRow("third") << 2 << 1;
    QTest::newRow("fourth") << 3 << 1;
    QTest::newRow("last") << 4 << 0;
}

void tst_BlackCurvePlot::grabbingInnerPointsSwitchesToCustom()
{
    QFETCH(int, index);
    QFETCH(int, switches);
    const Points points{{0, 0}, {20, 0}, {45, 30}, {70, 60}, {100, 95}};
    setPoints(points);
    send(QEvent::MouseButtonPress, pixelOf(points[index].x(), points[index].y()) + QPoint(3, -2));
    QCOMPARE(m_picker->selectedIndex(), index);
    QCOMPARE(m_plot->selectedIndex(), index);
    QCOMPARE(m_emitted.switches, switches);
    QVERIFY(m_emitted.added.isEmpty());
    QCOMPARE(m_plot->canvas()->cursor().shape(), Qt::ClosedHandCursor);
    send(QEvent::MouseButtonRelease, pixelOf(points[index].x(), points[index].y()));
    QCOMPARE(m_plot->canvas()->cursor().shape(), Qt::CrossCursor);
    // The point's own symbol stays with the control curve.
    QVERIFY(m_plot->controlPointsCurve()->symbol());
    QCOMPARE(m_plot->controlPointsCurve()->symbol()->style(), QwtSymbol::Rect);
}

void tst_BlackCurvePlot::dragKeepsThePointRules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("expected"); // negative: the value under the mouse
    QTest::newRow("first point stays") << 0 << QPointF(30, 40) << QPointF(0, 0);
    QTest::newRow("second point slides on zero") << 1 << QPointF(30, 40) << QPointF(-1, 0);
    QTest::newRow("last point stays at 100") << 4 << QPointF(60, 80) << QPointF(100, -1);
    QTest::newRow("inner point left of its neighbour") << 2 << QPointF(10, 40) << QPointF(20, -1);
    QTest::newRow("inner point onto its right neighbour") << 2 << QPointF(75, 65) << QPointF(69, 59);
    QTest::newRow("inner point free") << 3 << QPointF(60, 50) << QPointF(-1, -1);
}

void tst_BlackCurvePlot::dragKeepsThePointRules()
{
    QFETCH(int, index);
    QFETCH(QPointF, to);
    QFETCH(QPointF, expected);
    const Points points{{0, 0}, {20, 0}, {45, 30}, {70, 60}, {100, 95}};
    setPoints(points);
    send(QEvent::MouseButtonPress, pixelOf(points[index].x(), points[index].y()));
    QCOMPARE(m_picker->selectedIndex(), index);
    const QPoint target = pixelOf(to.x(), to.y());
    send(QEvent::MouseMove, target);
    const Points moved = controlPoints();
    if (index == 0) {
        QCOMPARE(moved, points);
        QVERIFY(m_emitted.changed.isEmpty());
        return;
    }
    const double mouseL = m_plot->invTransform(QwtPlot::xBottom, target.x());
    const double mouseK = m_plot->invTransform(QwtPlot::yRight, target.y());
    const QPointF want(expected.x() < 0 ? mouseL : expected.x(), expected.y() < 0 ? mouseK : expected.y());
    QCOMPARE(moved[index], want);
    for (int i = 0; i < points.size(); ++i) {
        if (i != index)
            QCOMPARE(moved[i], points[i]);
    }
    QCOMPARE(m_emitted.changed.size(), 1);
    QCOMPARE(m_emitted.changed.last(), (QList<int>{index, int(want.x()), int(want.y())}));
}

void tst_BlackCurvePlot::draggingDownLowersEarlierPoints()
{
    const Points points{{0, 0}, {20, 10}, {45, 30}, {70, 60}, {100, 95}};
    setPoints(points);
    send(QEvent::MouseButtonPress, pixelOf(70, 60));
    const QPoint target = pixelOf(72, 5);
    send(QEvent::MouseMove, target);
    const double k = m_plot->invTransform(QwtPlot::yRight, target.y());
    const Points moved = controlPoints();
    QCOMPARE(moved[2].y(), k);
    QCOMPARE(moved[1].y(), k);
    QCOMPARE(moved[0].y(), 0.0);
    QCOMPARE(moved[3].y(), k);
    // Each lowered point is announced, then the dragged one.
    QCOMPARE(m_emitted.changed.size(), 3);
    QCOMPARE(m_emitted.changed.at(0), (QList<int>{2, 45, int(k)}));
    QCOMPARE(m_emitted.changed.at(1), (QList<int>{1, 20, int(k)}));
    QCOMPARE(m_emitted.changed.at(2).first(), 3);
}

void tst_BlackCurvePlot::curveSamplesAreShown()
{
    const double l[] = {0, 50, 100};
    const double k[] = {0, 40, 100};
    m_plot->setCurveSamples(l, k, 3);
    QCOMPARE(m_plot->curve()->dataSize(), size_t(3));
    QCOMPARE(m_plot->curve()->sample(1), QPointF(50, 40));
    QVERIFY(m_plot->autoReplot());
    const QImage shot = m_plot->grab().toImage();
    QVERIFY(!shot.isNull());
}

PALIMOR_TEST_MAIN(tst_BlackCurvePlot)
#include "tst_BlackCurvePlot.moc"
