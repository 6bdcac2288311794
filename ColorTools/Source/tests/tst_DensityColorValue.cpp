/*
 * Checks density values, whose coordinates are blue, green and red and whose colour space is
 * chosen at construction. The colour space check accepts just the density space the value was made
 * with, and the coordinate check wants three numbers, none negative.
 */
#include "ColorValueTestSupport.h"

#include "DensityColorValue.h"

using namespace Quvx;
using namespace ColorValueTest;

class TestDensityColorValue : public QObject
{
    Q_OBJECT

private slots:
    void statusValues()
    {
        DensityColorValue statusT(kQuvColorSpace_DensityStatusT);
        QCOMPARE(statusT.colorSpace(), kQuvColorSpace_DensityStatusT);
        // With a colour space alone the three densities start at 0; an empty list, as below,
        // leaves them missing and they read -10000.
        QCOMPARE(QVector<double>({statusT.blue(), statusT.green(), statusT.red()}), QVector<double>({0.0, 0.0, 0.0}));
        DensityColorValue empty(QVector<double>{}, kQuvColorSpace_DensityStatusA);
        QCOMPARE(empty.red(), -10000.0);
        QCOMPARE(DensityColorValue(1.5, 0.25, 2, kQuvColorSpace_DensityStatusE).toString(),
                 QString("blue: 1.5\t green: 0.25\t red: 2\n"));
    }

    void colorSpaceMustBeTheValuesOwn()
    {
        LogCapture log;
        DensityColorValue rgbSpace(kQuvColorSpace_RGB);
        // RGB is no density space, so it is refused even though it is the value's own.
        QVERIFY(!rgbSpace.checkColorSpace(kQuvColorSpace_RGB));
        QVERIFY(!rgbSpace.checkColorSpace(kQuvColorSpace_DensityISOVisual));
        DensityColorValue statusM(kQuvColorSpace_DensityStatusM);
        QVERIFY(statusM.checkColorSpace(kQuvColorSpace_DensityStatusM));
        QVERIFY(!statusM.checkColorSpace(kQuvColorSpace_DensityStatusA));
        QCOMPARE(log.count("DensityColorValue::checkColorSpace(): QuvColorRef must be current density type "
                           "(found colorspace=24)."),
                 1);
        // Four checks were made and one passed, so three refusals leave three lines and the
        // constructors add none.
        QCOMPARE(log.lines().size(), 3);
    }

    void coordinateChecks()
    {
        LogCapture log;
        DensityColorValue value(kQuvColorSpace_DensityStatusT);
        // Zero is a valid density, while -0.01 is not.
        QVERIFY(value.checkCoordinates({1.2, 0.0, 0.8}));
        QVERIFY(!value.checkCoordinates({1.2, -0.01, 0.8}));
        QVERIFY(log.has("DensityColorValue: bad coordinate value(s) = (1.2, -0.01, 0.8)."));
        QVERIFY(!value.checkCoordinates({1.2, 0.8}));
        QVERIFY(log.has("DensityColorValue: Expected 3 coordinates, got 2."));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestDensityColorValue)
#include "tst_DensityColorValue.moc"
