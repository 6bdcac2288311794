// The panel of the guided full-screen pages, its adjustment gauges and the
// placement pictures and captions.

#include "DisplayMeasurePatchesUtility.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "QualityIndicatorRGB.h"
#include "QualityIndicatorV.h"
#include "QualityIndicator_IndicatorV.h"
#include "TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Counts how often the panel is put in place.
class CountingWindow : public MonitorCalibrationIndicatorWindow
{
public:
    using MonitorCalibrationIndicatorWindow::MonitorCalibrationIndicatorWindow;
    using MonitorCalibrationIndicatorWindow::move;
    // The base class's move is virtual, so moves the panel makes itself are counted too. Because
    // this override hides the other overloads, the using declaration above brings them back.
    void move(const QPoint& position) override
    {
        ++moves;
        MonitorCalibrationIndicatorWindow::move(position);
    }
    int moves = 0;
};

// The widgets of the panel's content column in their order (spacings and stretches left out).
QList<QWidget*> columnWidgets(MonitorCalibrationIndicatorWindow& window)
{
    // A layout item that is a spacing or stretch has no widget and returns null, which is how
    // those are left out.
    QList<QWidget*> widgets;
    for (int i = 0; i < window.contentColumn()->count(); ++i)
        if (QWidget* widget = window.contentColumn()->itemAt(i)->widget())
            widgets << widget;
    return widgets;
}

// The rows of the caption in which white text was drawn.
QList<int> textRows(const QPixmap& caption)
{
    // The caption's background has a red value of 100, so the limit of 200 picks out the bright
    // core of the text and skips its faint smoothed edges. The break lists a row once, and the
    // rows come out in ascending order.
    const QImage image = caption.toImage();
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) > 200) {
                rows << y;
                break;
            }
    return rows;
}

}

// The cases build the widgets directly, without a controller or instrument, and check them through
// their accessors. Most put the panel on a plain page widget, as a child of it; the gauge cases
// use the gauges on their own.
class tst_CalibrationIndicators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(palimor); }
    void labelOrderKeepsTheButtonsLast();
    void qualityIndicatorShowsOnce();
    void singleGauge_data();
    void singleGauge();
    void channelGauge_data();
    void channelGauge();
    void thumbFollowsTheClampedLevel_data();
    void thumbFollowsTheClampedLevel();
    void hiddenGaugesForgetTheirThumb();
    void panelKeepsClicksAndSetsTheArrow();
    void placementAndPictures();
    void captionWrapsIntoTwoLines();
};

void tst_CalibrationIndicators::labelOrderKeepsTheButtonsLast()
{
    QWidget page;
    MonitorCalibrationIndicatorWindow window(&page);
    auto* first = new QLabel(QStringLiteral("first"));
    auto* second = new QLabel(QStringLiteral("second"));
    window.addWidget(first);
    window.addWidget(second);
    page.show();
    window.show();
    QList<QWidget*> widgets = columnWidgets(window);
    // The third widget is taken from the list itself, so this fixes the places of the title and
    // the picture; the task label is checked separately at index 3.
    QCOMPARE(widgets.mid(0, 3), (QList<QWidget*>{window.titleLabel(), window.imageLabel(), widgets.at(2)}));
    QCOMPARE(widgets.indexOf(window.taskLabel()), 3);
    QCOMPARE(widgets.mid(widgets.size() - 3), (QList<QWidget*>{first, second, window.buttonRow()}));

    auto* third = new QLabel(QStringLiteral("third"));
    window.addWidget(third);
    // A label added while the panel is open is checked after hiding and showing it again; by then
    // the button row must be last once more, after the new label.
    window.hide();
    window.show();
    widgets = columnWidgets(window);
    QCOMPARE(widgets.mid(widgets.size() - 2), (QList<QWidget*>{third, window.buttonRow()}));
    QCOMPARE(window.width(), 300);
    QVERIFY(window.nextButton()->isDefault());
    QCOMPARE(window.nextButton()->text(), QStringLiteral("Next  "));
    // In a right-to-left layout Qt draws a button's icon to the right of its text.
    QCOMPARE(window.nextButton()->layoutDirection(), Qt::RightToLeft);
}

void tst_CalibrationIndicators::qualityIndicatorShowsOnce()
{
    QWidget page;
    CountingWindow window(&page);
    page.show();
    window.show();
    QCOMPARE(window.qualityIndicator()->width(), 280);
    // Showing the window may already have placed it, so counting starts here.
    window.moves = 0;
    window.showQualityIndicator(true);
    QCOMPARE(window.moves, 1);
    QCOMPARE(window.qualityIndicator()->width(), 200);
    // Asking for the state it already has must not place the panel again.
    window.showQualityIndicator(true);
    QCOMPARE(window.moves, 1);
    window.showQualityIndicator(false);
    QCOMPARE(window.moves, 2);
    QVERIFY(!window.qualityIndicator()->isVisible());
    // Setting a level brings a hidden indicator back by itself, and does so without moving the
    // panel.
    window.setQualityLevel(0.05);
    QVERIFY(window.qualityIndicator()->isVisible());
    QCOMPARE(window.moves, 2);
}

void tst_CalibrationIndicators::singleGauge_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("ok");
    QTest::newRow("on target") << 0.0 << false << false << true;
    // The limit of 0.1 belongs to the OK range on both sides. With a gauge of (reached - target) /
    // 20, that is 2 cd/m2 either way.
    QTest::newRow("+0.1") << 0.1 << false << false << true;
    QTest::newRow("-0.1") << -0.1 << false << false << true;
    // A level above the target shows the down arrow: the arrows give the direction to turn the
    // control, not the side of the error.
    QTest::newRow("above") << 0.11 << false << true << false;
    QTest::newRow("below") << -0.11 << true << false << false;
}

void tst_CalibrationIndicators::singleGauge()
{
    QFETCH(double, level);
    QFETCH(bool, up);
    QFETCH(bool, down);
    QFETCH(bool, ok);
    QualityIndicatorV indicator;
    indicator.show();
    // Until a first level is set there is nothing to judge, so neither an arrow nor the OK mark
    // may show.
    QVERIFY(!indicator.upArrow()->isVisible() && !indicator.downArrow()->isVisible() && !indicator.okMark()->isVisible());
    indicator.setQualityLevel(level);
    QCOMPARE(indicator.upArrow()->isVisible(), up);
    QCOMPARE(indicator.downArrow()->isVisible(), down);
    QCOMPARE(indicator.okMark()->isVisible(), ok);
    QVERIFY(indicator.gauge()->isShown());
}

void tst_CalibrationIndicators::channelGauge_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("ok");
    // A channel has a narrower OK range than the single gauge: 0.02 still passes and 0.021 already
    // asks for less.
    QTest::newRow("+0.02") << 0.02 << false << false << true;
    QTest::newRow("-0.02") << -0.02 << false << false << true;
    QTest::newRow("0.021") << 0.021 << false << true << false;
    QTest::newRow("-0.03") << -0.03 << true << false << false;
}

void tst_CalibrationIndicators::channelGauge()
{
    QFETCH(double, level);
    QFETCH(bool, up);
    QFETCH(bool, down);
    QFETCH(bool, ok);
    QualityIndicatorRGB indicator;
    indicator.show();
    indicator.setGreenLevel(level);
    QCOMPARE(indicator.upArrow(QualityIndicatorRGB::Green)->isVisible(), up);
    QCOMPARE(indicator.downArrow(QualityIndicatorRGB::Green)->isVisible(), down);
    QCOMPARE(indicator.okMark(QualityIndicatorRGB::Green)->isVisible(), ok);
    // Only green was given a level, so the other channels must not claim to be on target.
    QVERIFY(!indicator.okMark(QualityIndicatorRGB::Red)->isVisible());
    QVERIFY(!indicator.okMark(QualityIndicatorRGB::Blue)->isVisible());
}

void tst_CalibrationIndicators::thumbFollowsTheClampedLevel_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("top");
    // The level is clamped to -1..1 and the top is (1 - level) * 62: 3.0 becomes 1.0 and gives 0,
    // while -0.5 gives 1.5 * 62 = 93.
    QTest::newRow("far above") << 3.0 << 1.0 << 0;
    QTest::newRow("on target") << 0.0 << 0.0 << 62;
    QTest::newRow("half below") << -0.5 << -0.5 << 93;
    QTest::newRow("far below") << -7.0 << -1.0 << 124;
}

void tst_CalibrationIndicators::thumbFollowsTheClampedLevel()
{
    QFETCH(double, level);
    QFETCH(double, stored);
    QFETCH(int, top);
    QualityIndicator_IndicatorV gauge;
    QCOMPARE(gauge.size(), QSize(21, 129));
    gauge.setQualityLevel(level);
    // Renders the gauge without showing it, so that the thumb's position is read after a paint.
    gauge.grab();
    QCOMPARE(gauge.level(), stored);
    QCOMPARE(gauge.thumbTop(), top);
}

void tst_CalibrationIndicators::hiddenGaugesForgetTheirThumb()
{
    QualityIndicatorV single;
    single.setQualityLevel(0.4);
    single.hide();
    // The single gauge is never shown on screen here, so isShown() tells of the thumb's own state
    // and not of the widget's visibility.
    QVERIFY(!single.gauge()->isShown());
    // The same level as before has to bring the thumb back, so hiding must not leave the old level
    // to be taken as unchanged.
    single.setQualityLevel(0.4);
    QVERIFY(single.gauge()->isShown());

    QualityIndicatorRGB channels;
    channels.show();
    channels.setRedLevel(0.4);
    channels.hide();
    channels.show();
    channels.setRedLevel(0.4);
    // Unlike the single gauge, a channel given the same level again after hiding keeps its thumb
    // hidden, while its arrow is still updated. The thumb needs a level that differs from the last
    // one.
    QVERIFY(!channels.gauge(QualityIndicatorRGB::Red)->isShown());
    QVERIFY(channels.downArrow(QualityIndicatorRGB::Red)->isVisible());

    // A first level equal to the starting level shows OK but no thumb.
    channels.setBlueLevel(0.0);
    QVERIFY(channels.okMark(QualityIndicatorRGB::Blue)->isVisible());
    QVERIFY(!channels.gauge(QualityIndicatorRGB::Blue)->isShown());
}

void tst_CalibrationIndicators::panelKeepsClicksAndSetsTheArrow()
{
    int pageClicks = 0;
    class ClickPage : public QWidget
    {
    public:
        int* clicks = nullptr;

    protected:
        // Qt passes a mouse press that a child ignores on to its parent, so this counter would
        // rise if the panel let a click through.
        void mousePressEvent(QMouseEvent*) override { ++*clicks; }
    } page;
    page.clicks = &pageClicks;
    page.resize(800, 600);
    MonitorCalibrationIndicatorWindow window(&page);
    page.show();
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
    QCOMPARE(pageClicks, 0);
    // The point lies outside the panel and shows that the page does count clicks, so the zero
    // above means something.
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(700, 500));
    QCOMPARE(pageClicks, 1);
    QEvent enter(QEvent::Enter);
    // Sent by hand, as no real pointer enters the window in a test.
    QApplication::sendEvent(&window, &enter);
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);

    QSignalSpy next(&window, &MonitorCalibrationIndicatorWindow::sgNextPageClicked);
    QSignalSpy previous(&window, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked);
    window.nextButton()->click();
    // click() on a disabled button does nothing, so the signal must stay silent.
    window.setPreviousEnabled(false);
    window.previousButton()->click();
    QCOMPARE(next.count(), 1);
    QCOMPARE(previous.count(), 0);
}

void tst_CalibrationIndicators::placementAndPictures()
{
    DisplayMeasurePatchesUtility* utility = DisplayMeasurePatchesUtility::getInstance();
    QCOMPARE(DisplayMeasurePatchesUtility::getInstance(), utility);
    QWidget page;
    CountingWindow window(&page);
    // The qualified call goes past the counting override and gives the panel a position that a
    // wrong move would change.
    window.QFrame::move(40, 50);
    window.moves = 0;
    // With false the panel stays where it is, and a null window is accepted even when placing is
    // asked for.
    utility->placeIndicatorWindow(&window, 3, false);
    utility->placeIndicatorWindow(nullptr, 3, true);
    QCOMPARE(window.moves, 0);
    QCOMPARE(window.pos(), QPoint(40, 50));
    utility->placeIndicatorWindow(&window, 3, true);
    QCOMPARE(window.pos(), QPoint(0, 0));
    QCOMPARE(window.moves, 1);
    QCOMPARE(utility->monitorPicture().size(), QSize(53, 70));
    QCOMPARE(utility->uniformityMonitorPicture().size(), QSize(53, 70));
    QCOMPARE(utility->projectorPicture().size(), QSize(53, 40));
}

void tst_CalibrationIndicators::captionWrapsIntoTwoLines()
{
    DisplayMeasurePatchesUtility* utility = DisplayMeasurePatchesUtility::getInstance();
    const QPixmap caption = utility->taskCaption(QStringLiteral("Contrast"));
    QCOMPARE(caption.size(), QSize(282, 34));
    QCOMPARE(caption.toImage().pixel(0, 0), qRgb(100, 100, 100));
    const QList<int> oneLine = textRows(caption);
    QVERIFY(!oneLine.isEmpty());
    // Keeps a margin of at least 8 rows free above the text.
    QVERIFY(oneLine.first() >= 8);
    const QList<int> twoLines = textRows(utility->taskCaption(
        QStringLiteral("A caption long enough to need a second line in the panel of the page")));
    // The margin of 4 rows keeps letters that reach below the line, which "Contrast" lacks, from
    // passing as a second line.
    QVERIFY(twoLines.last() > oneLine.last() + 4);
}

PALIMOR_TEST_MAIN(tst_CalibrationIndicators)
#include "tst_CalibrationIndicators.moc"
