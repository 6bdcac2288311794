#include "ColorChart.h"
#include "ColorChartView.h"
#include "TestEnvironment.h"

#include <QGraphicsRectItem>
#include <QSignalSpy>

class TestColorChartView : public QObject
{
    Q_OBJECT
private slots:
    void viewSelectsWithARubberBandAndNoAnchor()
    {
        ColorChartView view(nullptr);
        QCOMPARE(view.dragMode(), QGraphicsView::RubberBandDrag);
        QCOMPARE(view.rubberBandSelectionMode(), Qt::ContainsItemBoundingRect);
        QCOMPARE(view.transformationAnchor(), QGraphicsView::NoAnchor);
    }

    void rubberBandTakesOnlyWholeSwatches()
    {
        QObject owner;
        auto* chart = new ColorChart(&owner);
        QCOMPARE(chart->parent(), &owner);
        chart->setSceneRect(0, 0, 300, 300);
        auto* inside = chart->addRect(20, 20, 40, 40, QPen(Qt::black), QBrush(Qt::red));
        auto* across = chart->addRect(100, 20, 80, 40, QPen(Qt::black), QBrush(Qt::green));
        inside->setFlag(QGraphicsItem::ItemIsSelectable);
        across->setFlag(QGraphicsItem::ItemIsSelectable);

        ColorChartView view(nullptr);
        view.setScene(chart);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameStyle(0);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QPoint from = view.mapFromScene(QPointF(10, 10));
        const QPoint to = view.mapFromScene(QPointF(130, 80));
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(inside->isSelected());
        QVERIFY(!across->isSelected());
    }

    void resizingAsksForARedraw()
    {
        ColorChartView view(nullptr);
        QSignalSpy redraws(&view, &ColorChartView::sgRedraw);
        view.resize(200, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int afterShow = redraws.count();
        QVERIFY(afterShow >= 1);
        view.resize(320, 240);
        QTRY_VERIFY(redraws.count() > afterShow);
    }
};

PALIMOR_TEST_MAIN(TestColorChartView)
#include "tst_ColorChartView.moc"
