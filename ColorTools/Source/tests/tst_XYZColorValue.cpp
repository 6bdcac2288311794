/*
 * Checks which XYZ values are accepted, how they convert to u'v', Yxy, Lab and screen colors, and
 * which white a conversion refers to. Many cases convert a white and expect Lab 100, 0, 0, because
 * a mix-up of white points or illuminants shows there as a tint. Failed conversions to another
 * color value have to leave the target alone. White points are kept per display for the whole
 * class, so whitePoints() works on displays 6 and 7 and leaves display 0 to screenColor().
 */
#include "ColorValueTestSupport.h"

#include "LabColorValue.h"
#include "LightingInfo.h"
#include "UVPrimeColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

using namespace Quvx;
using namespace ColorValueTest;

class TestXYZColorValue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void constructionAndChecks()
    {
        LogCapture log;
        // The constructor reports the wrong length but keeps the two values. Reading the missing Z
        // gives -10000, a number no accepted coordinate can have, as negative ones are refused
        // below.
        XYZColorValue two(QVector<double>{1.0, 2.0});
        QCOMPARE(two.coordinates(), QVector<double>({1.0, 2.0}));
        QCOMPARE(two.Z(), -10000.0);
        QVERIFY(log.has("XYZColorValue: Expected 3 coordinates, got 2."));
        log.clear();
        XYZColorValue value(1.0, 2.0, 3.0);
        // checkCoordinates() answers without logging. setCoordinates() turns the same data down,
        // so the negative Y does not reach the object.
        QVERIFY(!value.checkCoordinates({1.0, -0.5, 2.0}));
        QVERIFY(log.lines().isEmpty());
        QVERIFY(!value.setCoordinates({1.0, -0.5, 2.0}));
        QCOMPARE(value.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QCOMPARE(XYZColorValue().toString(), QString("X : 0\t Y : 0\t Z : 0\n"));
        QCOMPARE(XYZColorValue(95.047, 100, 108.883).toString(), QString("X : 95.047\t Y : 100\t Z : 108.883\n"));
    }

    void engineColorOfAnotherSpaceIsRefused()
    {
        LogCapture log;
        XYZColorValue value(1.0, 2.0, 3.0);
        const double lab[3] = {50, 0, 0};
        QuvColorRef color = QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, nullptr);
        // The refused assignment keeps the old coordinates and logs twice, once from the color
        // space check and once from the operator.
        value = color;
        QuvColorRelease(color);
        QCOMPARE(value.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.has("XYZColorValue::checkColorSpace(): QuvColorRef must be XYZ (found colorspace=1)."));
        QVERIFY(log.has("XYZColorValue::operator=(): Attempted to assign from non-XYZ color."));
    }

    void uvPrime()
    {
        UVPrimeColorValue uv;
        QVERIFY(XYZColorValue(95.0, 100.0, 108.9).convertTo(uv));
        // With X + 15Y + 3Z = 1921.7, u' is 4 * 95 / 1921.7 = 0.19774 and v' is 9 * 100 / 1921.7 =
        // 0.46834.
        QVERIFY2(near(uv.coordinates(), {0.19774, 0.46834}, 5e-6), qPrintable(show(uv.coordinates())));

        // Near black the divisor of u' and v' vanishes. The second dark color sums to 0.00009 and
        // is refused, while xyzSum() below accepts 0.0001, so the limit lies between the two.
        for (const XYZColorValue& dark : {XYZColorValue(0, 0, 0), XYZColorValue(0.00003, 0.00003, 0.00003)}) {
            UVPrimeColorValue untouched(QVector<double>{0.1, 0.2});
            XYZColorValue source(dark);
            QVERIFY(!source.convertTo(untouched));
            QCOMPARE(untouched.coordinates(), QVector<double>({0.1, 0.2}));
        }
        double sum = 0.0;
        QVERIFY(XYZColorValue(0.0001, 0.0, 0.0).xyzSum(sum));
        QCOMPARE(sum, 0.0001);
    }

    void whitePoints()
    {
        const XYZColorValue* fallback = XYZColorValue::whitePoint(7);
        QCOMPARE(fallback->coordinates(), QVector<double>({95.0, 100.0, 108.9}));
        XYZColorValue white(90.0, 95.0, 100.0);
        QVERIFY(XYZColorValue::setWhitePoint(&white, 7));
        // Changing the local value afterwards shows that setWhitePoint() stores a copy, so the
        // caller's object need not outlive the call. Display 6 still has the fallback, so the
        // setting is per display.
        white.setCoordinates({1.0, 1.0, 1.0});
        QCOMPARE(XYZColorValue::whitePoint(7)->coordinates(), QVector<double>({90.0, 95.0, 100.0}));
        QCOMPARE(XYZColorValue::whitePoint(6)->coordinates(), QVector<double>({95.0, 100.0, 108.9}));
    }

    void labUnderStandardIlluminants()
    {
        // The white of each illuminant is L* 100, a* = b* = 0 under that illuminant.
        LabColorValue lab;
        XYZColorValue d65White(95.047, 100.0, 108.883);
        QVERIFY(d65White.convertTo(lab, kQuvIlluminant_D65, kQuvObserver_CIE1931_2deg));
        QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.02), qPrintable(show(lab.coordinates())));
        QCOMPARE(lab.illuminant(), kQuvIlluminant_D65);
        // Back to XYZ under the illuminant it was computed for.
        XYZColorValue back;
        // This works only because the Lab value remembers D65: taken against the D50 white, the
        // same L*, a* and b* would give another XYZ.
        QVERIFY(lab.convertTo(back));
        QVERIFY2(near(back.coordinates(), d65White.coordinates(), 0.02), qPrintable(show(back.coordinates())));

        QVERIFY(XYZColorValue(96.422, 100.0, 82.521).convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
        QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.02), qPrintable(show(lab.coordinates())));
        QCOMPARE(lab.illuminant(), kQuvIlluminant_D50);

        LogCapture log;
        LabColorValue untouched(10.0, 1.0, 1.0);
        QVERIFY(!d65White.convertTo(untouched, 99, kQuvObserver_CIE1931_2deg));
        QCOMPARE(untouched.coordinates(), QVector<double>({10.0, 1.0, 1.0}));
        QVERIFY(log.has("XYZColorValue::convertTo(): QuvIlluminantCreateForStandard() failed."));
    }

    void labUnderViewingIlluminants()
    {
        XYZColorValue d65White(95.047, 100.0, 108.883);
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(QuvIlluminantType(kQuvIlluminant_D65)));
        // The white of the viewing light adapts to the D50 white.
        for (int adaptation : {0, 1, 2, 3}) {
            LabColorValue lab(1.0, 1.0, 1.0);
            QVERIFY(d65White.convertTo(lab, lighting, ChromaticAdaptationType(adaptation)));
            QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.05), qPrintable(show(lab.coordinates())));
            // The viewing light is D65, but the Lab value is labelled with the light it was
            // adapted to.
            QCOMPARE(lab.illuminant(), kQuvIlluminant_D50);
        }
        // Without adaptation the D65 white is bluish in D50 Lab.
        LabColorValue plain;
        QVERIFY(d65White.convertTo(plain, lighting, ChromaticAdaptationType(7)));
        // Z against the D50 white is 108.883 / 82.521 = 1.319, with a cube root of about 1.097, so
        // b* is near 200 * (1 - 1.097) = -19, well past the limit.
        QVERIFY2(plain.b() < -10.0, qPrintable(show(plain.coordinates())));

        lighting.setIlluminant(ViewingIlluminant(6504.0));
        LabColorValue daylight;
        QVERIFY(d65White.convertTo(daylight, lighting, ChromaticAdaptationBradford));
        QVERIFY2(near(daylight.coordinates(), {100.0, 0.0, 0.0}, 0.3), qPrintable(show(daylight.coordinates())));
    }

    void defaultViewingIlluminantFails()
    {
        LogCapture log;
        LightingInfo lighting;
        LabColorValue lab(10.0, 0.0, 0.0);
        // Type 7 does no adaptation, yet the viewing light is still needed, so a LightingInfo
        // without one fails.
        QVERIFY(!XYZColorValue(50, 50, 50).convertTo(lab, lighting, ChromaticAdaptationType(7)));
        QCOMPARE(lab.coordinates(), QVector<double>({10.0, 0.0, 0.0}));
        QVERIFY(log.has("Unknown illuminant type"));
    }

    void yxyAndColorTemperature()
    {
        YxyColorValue yxy;
        QVERIFY(XYZColorValue(95.047, 100.0, 108.883).convertTo(yxy));
        // The order is Y, x, y. X + Y + Z is 303.93, so x = 95.047 / 303.93 = 0.3127 and y = 100 /
        // 303.93 = 0.3290.
        QVERIFY2(near(yxy.coordinates(), {100.0, 0.3127, 0.3290}, 1e-4), qPrintable(show(yxy.coordinates())));
        double cct = 0.0;
        QVERIFY(XYZColorValue(95.047, 100.0, 108.883).colorTemperature(cct));
        QVERIFY2(near(cct, 6504.0, 3.0), qPrintable(QString::number(cct)));

        LogCapture log;
        cct = 0.0;
        QVERIFY(!XYZColorValue(100.0, 2.0, 0.0).colorTemperature(cct));
        // The output is written although the call failed, so a caller has to go by the return
        // value and not by the number.
        QVERIFY(cct > 0.0);
        QVERIFY(log.texts().last().startsWith("XYZColorValue::colorTemperature(): QuvGetColorTempFromXYZ() failed. Error="));
    }

    void euclideanDifference()
    {
        XYZColorValue a(1.0, 2.0, 3.0);
        XYZColorValue b(4.0, 6.0, 3.0);
        // Plain distance in XYZ without perceptual weighting: sqrt(3 * 3 + 4 * 4 + 0 * 0) = 5.
        QCOMPARE(a.deltaE(&b), 5.0);
    }

    void displayMeasurementToD50()
    {
        // The display's own white becomes the D50 white.
        XYZColorValue white(180.0, 190.0, 200.0);
        LabColorValue lab;
        QVector<double> noMatrix;
        QVERIFY(XYZColorValue(180.0, 190.0, 200.0).convertToD50(lab, white, noMatrix));
        QVERIFY2(near(lab.coordinates(), {100.0, 0.0, 0.0}, 0.05), qPrintable(show(lab.coordinates())));
        // An empty matrix is accepted, as above, while one with two elements makes the conversion
        // fail.
        QVector<double> badMatrix{1.0, 0.0};
        QVERIFY(!XYZColorValue(90.0, 95.0, 100.0).convertToD50(lab, white, badMatrix));
    }

    void screenColor()
    {
        // Relative to the screen's white: the white itself is full white.
        XYZColorValue white(*XYZColorValue::whitePoint(0));
        QColor colour(1, 2, 3);
        QVERIFY(white.convertToSRGB(colour, XYZColorValue::whitePoint(0), true));
        QVERIFY2(colour.red() >= 253 && colour.green() >= 253 && colour.blue() >= 253, qPrintable(colour.name()));
        // Half of the fallback white 95, 100, 108.9 in each coordinate, so a grey neutral to it.
        // displayRGB() must agree with convertToSRGB() when that is given the white point of the
        // same display.
        XYZColorValue half(47.5, 50.0, 54.45);
        QCOMPARE(half.displayRGB(0), [&] {
            QColor expected;
            half.convertToSRGB(expected, XYZColorValue::whitePoint(0), true);
            return expected;
        }());
        QColor viaLab;
        QVERIFY(half.convertToDisplayRGB(0, viaLab));
        QVERIFY(viaLab.isValid());
    }
};

PALIMOR_TEST_MAIN(TestXYZColorValue)
#include "tst_XYZColorValue.moc"
