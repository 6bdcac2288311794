#include "QuvGlossyButton.h"
#include "PaintCounter.h"
#include "TestEnvironment.h"

namespace {

// Strongly red pixels (the check mark) in the lower-right quarter.
int redPixelsInLowerRight(const QImage& image)
{
    int count = 0;
    for (int y = image.height() / 2; y < image.height(); ++y) {
        for (int x = image.width() / 2; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                ++count;
        }
    }
    return count;
}

QImage settledImage(QuvGlossyButton& button)
{
    if (!QTest::qWaitFor([&button] { return button.iconCheckSize() == 28.0; }, 2000))
        return QImage();
    return button.grab().toImage();
}

}

class TestQuvGlossyButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    void startsAsTheFormsExpect()
    {
        QuvGlossyButton button(nullptr);
        QCOMPARE(button.color(), QColor(0, 0, 0, 255));
        QCOMPARE(button.useCheck(), false);
        QCOMPARE(button.isGreen(), false);
        QCOMPARE(button.doMouseHover(), true);
        QVERIFY(button.testAttribute(Qt::WA_Hover));
        QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
        QVERIFY(button.iconCheckSize() < 28.0);
        QTRY_COMPARE_WITH_TIMEOUT(button.iconCheckSize(), 28.0, 1000);
    }

    void propertiesAreSetByName()
    {
        QuvGlossyButton button(nullptr);
        QVERIFY(button.setProperty("color", QColor(101, 101, 101)));
        QVERIFY(button.setProperty("useCheck", true));
        QVERIFY(button.setProperty("doMouseHover", false));
        QCOMPARE(button.color(), QColor(101, 101, 101));
        QVERIFY(button.useCheck());
        QVERIFY(!button.doMouseHover());
    }

    void newCheckValuesRestartTheMarkAnimation_data()
    {
        QTest::addColumn<QString>("property");
        QTest::newRow("useCheck") << "useCheck";
        QTest::newRow("isGreen") << "isGreen";
    }

    void newCheckValuesRestartTheMarkAnimation()
    {
        QFETCH(QString, property);
        QuvGlossyButton button(nullptr);
        QTRY_COMPARE(button.iconCheckSize(), 28.0);
        button.setProperty(qPrintable(property), false);
        QCOMPARE(button.iconCheckSize(), 28.0);
        button.setProperty(qPrintable(property), true);
        QVERIFY(button.iconCheckSize() < 28.0);
        QTRY_COMPARE(button.iconCheckSize(), 28.0);
        button.setProperty(qPrintable(property), true);
        QCOMPARE(button.iconCheckSize(), 28.0);
    }

    void redMarkOnlyWhileNotGreen_data()
    {
        QTest::addColumn<bool>("useCheck");
        QTest::addColumn<bool>("isGreen");
        QTest::addColumn<bool>("marked");
        QTest::newRow("no check") << false << false << false;
        QTest::newRow("to do") << true << false << true;
        QTest::newRow("done") << true << true << false;
        QTest::newRow("green without check") << false << true << false;
    }

    void redMarkOnlyWhileNotGreen()
    {
        QFETCH(bool, useCheck);
        QFETCH(bool, isGreen);
        QFETCH(bool, marked);
        QuvGlossyButton button(nullptr);
        button.resize(75, 75);
        button.setUseCheck(useCheck);
        button.setIsGreen(isGreen);
        const int red = redPixelsInLowerRight(settledImage(button));
        QVERIFY2(marked ? red > 60 : red == 0, qPrintable(QString::number(red)));
    }

    void hoverBrightensAndLeavingDims()
    {
        QuvGlossyButton button(nullptr);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
        QTRY_COMPARE(button.backColorLimit(), 1.0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QTRY_COMPARE(button.backColorLimit(), 0.0);

        button.setDoMouseHover(false);
        QApplication::sendEvent(&button, &enter);
        QTest::qWait(350);
        QCOMPARE(button.backColorLimit(), 0.0);
    }

    void attentionAnimationRepaintsForItsLength()
    {
        QuvGlossyButton button(nullptr);
        button.resize(60, 60);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTRY_COMPARE(button.iconCheckSize(), 28.0);
        QTest::qWait(50);
        PalimorTest::PaintCounter counter;
        button.installEventFilter(&counter);

        // Ticks at 100 ... 500 ms, the last one past the length.
        button.startAnimateUpdate(450);
        QTest::qWait(1500);
        QVERIFY2(counter.paints >= 4 && counter.paints <= 7, qPrintable(QString::number(counter.paints)));
        const int afterRun = counter.paints;
        QTest::qWait(300);
        QCOMPARE(counter.paints, afterRun);

        // Starting again begins a new run.
        button.startAnimateUpdate(250);
        QTest::qWait(900);
        QVERIFY(counter.paints >= afterRun + 2);
    }

    void metaInfoAndProgressArePainted()
    {
        QuvGlossyButton button(nullptr);
        button.resize(75, 75);
        const QImage plain = settledImage(button);

        button.onUpdateMetaInfo("24 patches");
        QCOMPARE(button.metaInfo(), QString("24 patches"));
        QCOMPARE(button.grab().toImage(), plain);
        button.setShowMetaInfo(true);
        QVERIFY(button.grab().toImage() != plain);
        button.onUpdateMetaInfo(QString());
        QCOMPARE(button.grab().toImage(), plain);

        button.onUpdateProgressValue(50);
        QCOMPARE(button.progressValue(), 50);
        QVERIFY(button.grab().toImage() != plain);
        button.onUpdateProgressValue(-1);
        QCOMPARE(button.progressValue(), -1);
        QCOMPARE(button.grab().toImage(), plain);
    }
};

PALIMOR_TEST_MAIN(TestQuvGlossyButton)
#include "tst_QuvGlossyButton.moc"
