/*
 * Checks which page SlidingStackedWidget slides to, from which side it enters and when the slide
 * ends, using page positions, the current index and the count of animationFinished. Apart from the
 * empty-stack test, the tests work on a fresh four-page stack of 200 by 100 with a signal spy,
 * made by init and freed by cleanup. The index changes only at the end of a slide, so tests call
 * settle before checking it. settle also clears the count, so a later zero means that no further
 * slide has finished.
 */
#include "SlidingStackedWidget.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

class TestSlidingStackedWidget : public QObject
{
    Q_OBJECT

    SlidingStackedWidget* stack = nullptr;
    QSignalSpy* finished = nullptr;

    QWidget* page(int index) { return stack->widget(index); }

    void settle()
    {
        QTRY_VERIFY(finished->count() > 0);
        // Cleared so that the next settle waits for its own slide and not for this one.
        finished->clear();
    }

private slots:
    void init()
    {
        stack = new SlidingStackedWidget(nullptr);
        for (int i = 0; i < 4; ++i)
            stack->addWidget(new QWidget());
        // The size sets the start offsets the tests expect: 200 sideways and 100 up or down.
        stack->resize(200, 100);
        stack->setSpeed(40);
        stack->show();
        QVERIFY(QTest::qWaitForWindowExposed(stack));
        finished = new QSignalSpy(stack, &SlidingStackedWidget::animationFinished);
    }

    void cleanup()
    {
        // The spy goes before the stack it watches.
        delete finished;
        delete stack;
    }

    void slideToAHigherPage()
    {
        const QPoint home = page(0)->pos();
        stack->slideInIdx(2);
        // The new page starts beside the frame on the right.
        QCOMPARE(page(2)->pos(), QPoint(200, 0));
        QCOMPARE(stack->currentIndex(), 0);
        settle();
        QCOMPARE(stack->currentIndex(), 2);
        QCOMPARE(page(2)->pos(), QPoint(0, 0));
        QVERIFY(page(0)->isHidden());
        QCOMPARE(page(0)->pos(), home);
    }

    void slideToTheCurrentPageDoesNothing()
    {
        stack->slideInIdx(0);
        QTest::qWait(100);
        QCOMPARE(finished->count(), 0);
        // Still idle: the next slide runs.
        stack->slideInIdx(1);
        settle();
        QCOMPARE(stack->currentIndex(), 1);
    }

    void indicesBeyondTheEnds()
    {
        // Index 4 wraps to page 0, which is already current, so nothing slides.
        stack->slideInIdx(4);
        QTest::qWait(0);
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(finished->count(), 0);

        // The side follows the index asked for, not the page reached: -1 leads to page 3 but
        // enters from the left, and 4 asked from page 3 leads to page 0 from the right.
        stack->slideInIdx(-1);
        QCOMPARE(page(3)->pos(), QPoint(-200, 0));
        settle();
        QCOMPARE(stack->currentIndex(), 3);

        stack->slideInIdx(4);
        QCOMPARE(page(0)->pos(), QPoint(200, 0));
        settle();
        QCOMPARE(stack->currentIndex(), 0);
    }

    void nextAndPreviousAtTheEnds()
    {
        stack->slideInPrev();
        QTest::qWait(100);
        QCOMPARE(finished->count(), 0);
        // Jumps without a slide, so the finish count stays at zero for the check that follows.
        stack->setCurrentIndex(3);
        stack->slideInNext();
        QTest::qWait(100);
        QCOMPARE(finished->count(), 0);

        stack->setWrap(true);
        stack->slideInNext();
        settle();
        QCOMPARE(stack->currentIndex(), 0);
        stack->slideInPrev();
        settle();
        QCOMPARE(stack->currentIndex(), 3);
    }

    void secondSlideWhileSlidingIsDropped()
    {
        stack->slideInIdx(1);
        stack->slideInIdx(3);
        settle();
        QCOMPARE(stack->currentIndex(), 1);
        // Long enough for a queued slide to finish, which shows that the second request was
        // dropped and not postponed.
        QTest::qWait(100);
        QCOMPARE(finished->count(), 0);
        QCOMPARE(stack->currentIndex(), 1);
    }

    // A page shown at once ends the running slide: the pages go back in
    // place, only the asked page shows and the slide never finishes.
    void showPageNowEndsTheSlide_data()
    {
        QTest::addColumn<int>("shown");
        QTest::newRow("another page") << 3;
        QTest::newRow("the page left") << 0;
        QTest::newRow("the page coming in") << 2;
    }

    void showPageNowEndsTheSlide()
    {
        QFETCH(int, shown);
        const QPoint home = page(0)->pos();
        // Slow enough that the slide is still running when showPageNow interrupts it.
        stack->setSpeed(600);
        stack->slideInIdx(2);
        QVERIFY(stack->isAnimating());
        stack->showPageNow(page(shown));
        QVERIFY(!stack->isAnimating());
        QCOMPARE(stack->currentIndex(), shown);
        for (int i = 0; i < stack->count(); ++i) {
            QCOMPARE(page(i)->isHidden(), i != shown);
            QCOMPARE(page(i)->pos(), home);
        }
        // Waits beyond the 600 ms of the interrupted slide, so a late finish would be caught.
        QVERIFY(!QTest::qWaitFor([this] { return finished->count() > 0; }, PalimorTest::waitMs(800)));
        QCOMPARE(stack->currentIndex(), shown);
        // Idle again: the next slide runs.
        stack->setSpeed(40);
        stack->slideInIdx(1);
        settle();
        QCOMPARE(stack->currentIndex(), 1);
    }

    void verticalSlides()
    {
        stack->setVerticalMode();
        stack->setSpeed(600);
        stack->slideInIdx(2);
        // From above, while the old page leaves downwards.
        QCOMPARE(page(2)->pos(), QPoint(0, -100));
        // Both positions are read in mid-slide, which the speed of 600 leaves time for.
        QTRY_VERIFY_WITH_TIMEOUT(page(0)->pos().y() > 0, 500);
        QVERIFY(page(2)->pos().y() < 0);
        QTRY_VERIFY_WITH_TIMEOUT(finished->count() > 0, 5000);
        finished->clear();
        stack->setSpeed(40);
        stack->slideInIdx(1);
        // From page 2 to the lower page 1 the direction turns round, so the page starts below the
        // frame.
        QCOMPARE(page(1)->pos(), QPoint(0, 100));
        settle();
        QCOMPARE(stack->currentIndex(), 1);
    }

    void emptyStackIgnoresSlides()
    {
        SlidingStackedWidget empty(nullptr);
        QSignalSpy done(&empty, &SlidingStackedWidget::animationFinished);
        empty.slideInIdx(0);
        empty.slideInIdx(-1);
        empty.slideInNext();
        // With wrapping on, a step back would look for a last page, and an empty stack has none.
        empty.setWrap(true);
        empty.slideInPrev();
        QTest::qWait(50);
        QCOMPARE(done.count(), 0);
        QCOMPARE(empty.currentIndex(), -1);
    }
};

PALIMOR_TEST_MAIN(TestSlidingStackedWidget)
#include "tst_SlidingStackedWidget.moc"
