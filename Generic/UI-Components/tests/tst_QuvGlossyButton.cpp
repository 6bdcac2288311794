#include "QuvGlossyButton.h"
#include "PageChecks.h"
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

    // A step button of the workflow bar with its picture: the patch count
    // stands clear of the picture's glyph, inside its disc, readable.
    void metaInfoStandsClearOfThePicture_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::newRow("data set A, 1617") << ":/Data-Comparision-Aicon-75x75.png" << "1617";
        QTest::newRow("data set B, 54") << ":/Data-Comparision-Bicon-75x75.png" << "54";
        QTest::newRow("patch set, 1617") << ":/miroskin/workflowbuttons/IconPatchSet.png" << "1617";
        QTest::newRow("test chart, 918") << ":/IconTestChart.png" << "918";
        QTest::newRow("test chart, 1617") << ":/IconTestChart.png" << "1617";
        QTest::newRow("link source, CMYK") << ":/miroskin/workflowbuttons/Profile-icon-75x75.png" << "CMYK";
    }

    void metaInfoStandsClearOfThePicture()
    {
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QuvGlossyButton button(nullptr);
        button.resize(90, 90);
        button.setIcon(QIcon(picture));
        button.setIconSize(QSize(75, 75));
        button.setShowMetaInfo(true);
        const QImage plain = settledImage(button);
        QVERIFY(!plain.isNull());
        button.onUpdateMetaInfo(text);
        const QImage shown = button.grab().toImage();
        QCOMPARE(shown.size(), plain.size());

        QRect drawn;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != plain.pixel(x, y))
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!drawn.isEmpty());
        // Under the text the picture shows only its ground: no line of its
        // glyph, no edge of its disc.
        const QColor ground = PalimorTest::groundColour(plain, drawn);
        QStringList crossed;
        double strongest = 1.0;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            for (int x = drawn.left(); x <= drawn.right(); ++x) {
                if (PalimorTest::contrast(QColor(plain.pixel(x, y)), ground) > 1.5)
                    crossed << QStringLiteral("(%1, %2)").arg(x).arg(y);
                strongest = std::max(strongest, PalimorTest::contrast(QColor(shown.pixel(x, y)), ground));
            }
        }
        QVERIFY2(crossed.isEmpty(), qPrintable(QStringLiteral("text at %1,%2 %3 x %4 crosses the picture at %5")
                                                   .arg(drawn.x()).arg(drawn.y()).arg(drawn.width())
                                                   .arg(drawn.height()).arg(crossed.mid(0, 5).join(' '))));
        QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
    }
};

PALIMOR_TEST_MAIN(TestQuvGlossyButton)
#include "tst_QuvGlossyButton.moc"
