/*
 * Checks chromaticity values: Yxy to XYZ and Lab, xy to and from u'v', and the limits their
 * coordinates must keep. Qt Test runs initTestCase first, then the slots in declared order, with
 * bounds_data supplying the rows for bounds. Several tests hand a conversion an output that
 * already holds known numbers, so a failure can be shown to leave it alone. LogCapture has to
 * exist before the call whose message is examined.
 */
#include "ColorValueTestSupport.h"

#include "LabColorValue.h"
#include "UVPrimeColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"
#include "xyColorValue.h"

using namespace Quvx;
using namespace ColorValueTest;

class TestChromaticityValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void yxyToXyz()
    {
        XYZColorValue xyz;
        QVERIFY(YxyColorValue(100.0, 0.3127, 0.329).convertTo(xyz));
        // X = x * Y / y = 0.3127 * 100 / 0.329 = 95.046 and Z = (1 - x - y) * Y / y = 108.906.
        QVERIFY2(near(xyz.coordinates(), {95.046, 100.0, 108.906}, 5e-4), qPrintable(show(xyz.coordinates())));

        LogCapture log;
        XYZColorValue untouched(1.0, 2.0, 3.0);
        // A y of 0.0005 is refused as well, so the guard covers values near zero and not just zero
        // itself.
        QVERIFY(!YxyColorValue(100.0, 0.3, 0.0005).convertTo(untouched));
        QCOMPARE(untouched.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.texts().last().endsWith(" -> Cannot convert Yxy to XYZ when y == 0."));
    }

    void yxyToLab()
    {
        LabColorValue lab;
        // These are the chromaticity coordinates of D50 itself, so with Y = 100 the result is the
        // white point: L 100, a and b near 0.
        QVERIFY(YxyColorValue(100.0, 0.3457, 0.3585).convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.1), qPrintable(show(lab.coordinates())));
        LabColorValue untouched(5.0, 5.0, 5.0);
        QVERIFY(!YxyColorValue(100.0, 0.3, 0.3).convertTo(untouched, 99, kQuvObserver_CIE1931_2deg));
        QCOMPARE(untouched.coordinates(), QVector<double>({5.0, 5.0, 5.0}));
    }

    void yxySetters()
    {
        LogCapture log;
        YxyColorValue yxy(50.0, 0.3, 0.3);
        // The setter logs the bad value but still stores it, unlike a conversion, which refuses.
        yxy.setY(-1.0);
        QCOMPARE(yxy.Y(), -1.0);
        QVERIFY(log.has("YxyColorValue: bad coordinate value(s) = (-1, 0.3, 0.3)."));
        YxyColorValue empty(QVector<double>{});
        // Setting one coordinate of an empty value must not create coordinates.
        empty.setx(0.2);
        QVERIFY(!empty.hasCoordinates());
        QCOMPARE(yxy.toString(), QString("<Not yet implemented>"));
    }

    void xyFromAndToUvPrime()
    {
        UVPrimeColorValue uv;
        QCOMPARE(uv.u(), -10000.0);
        QVERIFY(uv.fromxy(0.3127, 0.329));
        // The divisor is -2x + 12y + 3 = 6.3226, so u' = 4x / 6.3226 = 0.19783 and v' = 9y /
        // 6.3226 = 0.46832.
        QVERIFY2(near(uv.coordinates(), {0.19783, 0.46832}, 5e-6), qPrintable(show(uv.coordinates())));
        double x = 0.0, y = 0.0;
        QVERIFY(uv.convertToxy(x, y));
        QVERIFY(near(x, 0.3127, 1e-12) && near(y, 0.329, 1e-12));

        UVPrimeColorValue none;
        // Here -2x + 12y + 3 = -3 + 0 + 3 = 0, so no u'v' exists.
        QVERIFY(!none.fromxy(1.5, 0.0));
        QVERIFY(!none.hasCoordinates());
        // The way back divides by 6u' - 16v' + 12, which is 0 - 12 + 12 = 0 at this point.
        UVPrimeColorValue pole(QVector<double>{0.0, 0.75});
        x = y = 7.0;
        QVERIFY(!pole.convertToxy(x, y));
        QCOMPARE(x, 7.0);
    }

    void bounds_data()
    {
        QTest::addColumn<bool>("uv");
        QTest::addColumn<QVector<double>>("coordinates");
        QTest::addColumn<bool>("valid");
        // The upper limits are inclusive: 0.75 and 0.85 pass, 0.76 and 0.86 do not.
        QTest::newRow("xy corner") << false << QVector<double>{0.75, 0.85} << true;
        QTest::newRow("xy x 0.76") << false << QVector<double>{0.76, 0.5} << false;
        QTest::newRow("xy y 0.86") << false << QVector<double>{0.5, 0.86} << false;
        QTest::newRow("u'v' corner") << true << QVector<double>{0.6, 0.6} << true;
        QTest::newRow("u'v' u 0.61") << true << QVector<double>{0.61, 0.3} << false;
        QTest::newRow("u'v' three") << true << QVector<double>{0.1, 0.1, 0.1} << false;
    }
    void bounds()
    {
        QFETCH(bool, uv);
        QFETCH(QVector<double>, coordinates);
        QFETCH(bool, valid);
        LogCapture log;
        const bool passed = uv ? UVPrimeColorValue().checkCoordinates(coordinates)
                               : xyColorValue().checkCoordinates(coordinates);
        QCOMPARE(passed, valid);
        // A refusal writes exactly one log line and a pass writes none.
        QCOMPARE(log.lines().size(), valid ? 0 : 1);
    }

    void xyValue()
    {
        xyColorValue xy;
        QCOMPARE(xy.coordinates(), QVector<double>({0.0, 0.0}));
        // Both numbers lie beyond the limits tested in bounds, yet setValue stores them.
        xy.setValue(0.9, 0.9);
        QCOMPARE(xy.x(), 0.9);
        xy.sety(0.4);
        QCOMPARE(xy.coordinates(), QVector<double>({0.9, 0.4}));
        QVERIFY(xy.inputProfile().isEmpty());
    }

    void uvPrimeOfSaturatedRed()
    {
        // The u' of deep red lies beyond 0.6: the u'v' value refuses it and
        // the conversion says so.
        UVPrimeColorValue uv(QVector<double>{0.2, 0.2});
        LogCapture log;
        // u' = 4X / (X + 15Y + 3Z) = 160 / 265 = 0.604, just over the limit.
        QVERIFY(!XYZColorValue(40.0, 15.0, 0.0).convertTo(uv));
        QCOMPARE(uv.coordinates(), QVector<double>({0.2, 0.2}));
    }
};

PALIMOR_TEST_MAIN(TestChromaticityValues)
#include "tst_ChromaticityValues.moc"
