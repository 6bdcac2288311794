/*
 * Checks Lab colours: differences, range checks and conversions to and from LCh, XYZ and device
 * coordinates, against values worked out by hand, published ones or the white points of
 * illuminants. Conversions write into an object passed by the caller, and the tests look at what
 * remains in it after a failure as well as at the result. A LogCapture, where one is used, shows
 * which failures are reported and which are silent. The tests build their own values and files, so
 * only initTestCase() has to come first.
 */
#include "ColorValueTestSupport.h"

#include "IccFixtures.h"
#include "LabColorValue.h"
#include "LchColorValue.h"
#include "ProfilesDirectory.h"
#include "RgbColorValue.h"
#include "XYZColorValue.h"

#include <QTemporaryDir>

#include <memory>

using namespace Quvx;
using namespace ColorValueTest;

class TestLabColorValue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void differences_data()
    {
        // The type travels as an int and is cast back in the test, so the enum needs no
        // registration as a metatype.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("first");
        QTest::addColumn<QVector<double>>("second");
        QTest::addColumn<double>("difference");
        // The steps are 10, 3 and 4: 100 + 9 + 16 = 125 under the root. The next row has the same
        // colours but leaves out L*, so 9 + 16 = 25 gives 5.
        QTest::newRow("1976") << 1 << QVector<double>{50, 10, 10} << QVector<double>{60, 13, 14} << std::sqrt(125.0);
        QTest::newRow("a*b* plane") << 2 << QVector<double>{50, 10, 10} << QVector<double>{60, 13, 14} << 5.0;
        // Sharma, Wu and Dalal, pair 1.
        QTest::newRow("2000") << 5 << QVector<double>{50, 2.6772, -79.7751} << QVector<double>{50, 0, -82.7485}
                              << 2.0425;
    }
    void differences()
    {
        QFETCH(int, type);
        QFETCH(QVector<double>, first);
        QFETCH(QVector<double>, second);
        QFETCH(double, difference);
        LabColorValue a(first);
        LabColorValue b(second);
        // The tolerance matches the four decimals to which the expected value of the 2000 row is
        // given.
        QVERIFY2(near(a.deltaE(eDeltaEType(type), &b), difference, 1e-4),
                 qPrintable(QString::number(a.deltaE(eDeltaEType(type), &b))));
    }

    // A difference can't be negative, so -1 marks a failure: here an unknown type, then a value
    // with only two coordinates. Callers have to test for it before using the number.
    void unknownDifference()
    {
        LogCapture log;
        LabColorValue a(50, 0, 0), b(60, 0, 0);
        QCOMPARE(a.deltaE(eDeltaEType(9), &b), -1.0);
        QVERIFY(log.has("LabColorValue::deltaE(): 9: Unknown DeltaE type = 9."));
        LabColorValue incomplete(QVector<double>{50, 0});
        QCOMPARE(incomplete.deltaE(DeltaE1976, &b), -1.0);
        QVERIFY(log.has("LabColorValue::deltaE(): deltaE76 failed."));
    }

    void checksAndSetters()
    {
        LogCapture log;
        // The constructor does not throw for a negative L*; it only logs. a* and b* have far wider
        // limits, with -500 and 500 still accepted.
        LabColorValue dark(-0.1, 0.0, 0.0);
        QVERIFY(log.has("LabColorValue: bad coordinate value(s) = (-0.1, 0, 0)."));
        QVERIFY(LabColorValue().checkCoordinates({0.0, -500.0, 500.0}));
        QVERIFY(!LabColorValue().checkCoordinates({1.0, 2.0}));
        QVERIFY(log.has("LabColorValue: Expected 3 coordinates, got 2."));

        LabColorValue empty(QVector<double>{});
        // A setter changes an existing coordinate and does not create any. L* alone would leave an
        // incomplete colour, so the value stays empty.
        empty.setL(50.0);
        QVERIFY(!empty.hasCoordinates());
        LabColorValue lab(50, 1, 2);
        lab.setB(-3.0);
        QCOMPARE(lab.b(), -3.0);
        QCOMPARE(lab.toString(), QString("L : 50\t a : 1\t b : -3\n"));
    }

    void engineColorOfAnotherSpaceIsRefused()
    {
        LogCapture log;
        // D65 and the 10 degree observer differ from the defaults, so a refused assignment that
        // still reset them would be noticed.
        LabColorValue lab(50.0, 1.0, 2.0, kQuvIlluminant_D65, kQuvObserver_CIE1964_10deg);
        const double xyz[3] = {20, 30, 40};
        QuvColorRef color = QuvColorCreate(xyz, 3, kQuvColorSpace_XYZ, nullptr, nullptr);
        // The assignment has no result to test. A colour of the wrong space leaves coordinates,
        // space and illuminant as they were, and only the log tells of it.
        lab = color;
        QuvColorRelease(color);
        QCOMPARE(lab.colorSpace(), kQuvColorSpace_Lab);
        QCOMPARE(lab.coordinates(), QVector<double>({50.0, 1.0, 2.0}));
        QCOMPARE(lab.illuminant(), kQuvIlluminant_D65);
        QVERIFY(log.has("LabColorValue::checkColorSpace(): QuvColorRef must be Lab (found colorspace=0)."));
    }

    void lchConversions_data()
    {
        QTest::addColumn<QVector<double>>("lch");
        QTest::addColumn<QVector<double>>("lab");
        // a* is C * cos(h) and b* is C * sin(h): for C 20 a hue of 90 gives 0 and 20, and for C 10
        // a hue of 315 gives 7.071 and -7.071.
        QTest::newRow("hue 90") << QVector<double>{50, 20, 90} << QVector<double>{50, 0, 20};
        QTest::newRow("hue 180") << QVector<double>{50, 20, 180} << QVector<double>{50, -20, 0};
        QTest::newRow("hue 315") << QVector<double>{70, 10, 315} << QVector<double>{70, 7.0710678, -7.0710678};
    }
    void lchConversions()
    {
        QFETCH(QVector<double>, lch);
        QFETCH(QVector<double>, lab);
        LchColorValue cylindrical(lch);
        LabColorValue converted;
        QVERIFY(cylindrical.convertTo(converted));
        QVERIFY2(near(converted.coordinates(), lab, 1e-6), qPrintable(show(converted.coordinates())));
        // And back through the engine.
        LchColorValue back;
        // The hue has to return in the range from 0 to 360: a plain arc tangent would give -45 for
        // the last row, not 315.
        QVERIFY(converted.convertTo(back));
        QVERIFY2(near(back.coordinates(), lch, 1e-6), qPrintable(show(back.coordinates())));
    }

    // Both upper limits belong to the valid range: 360 and 100 pass, anything above fails. Chroma
    // is held tighter here than a* and b* are in Lab.
    void lchBounds_data()
    {
        QTest::addColumn<QVector<double>>("lch");
        QTest::addColumn<bool>("valid");
        QTest::newRow("h 360") << QVector<double>{50, 20, 360} << true;
        QTest::newRow("C 100") << QVector<double>{50, 100, 10} << true;
        QTest::newRow("h 360.5") << QVector<double>{50, 20, 360.5} << false;
        QTest::newRow("C 100.1") << QVector<double>{50, 100.1, 10} << false;
        QTest::newRow("L -1") << QVector<double>{-1, 10, 10} << false;
    }
    void lchBounds()
    {
        QFETCH(QVector<double>, lch);
        QFETCH(bool, valid);
        LogCapture log;
        QCOMPARE(LchColorValue().checkCoordinates(lch), valid);
        // A refused value logs exactly one line. Making an empty LchColorValue must log nothing,
        // or the valid rows would fail.
        QCOMPARE(log.lines().size(), valid ? 0 : 1);
    }

    void emptyLchLeavesLabAlone()
    {
        LchColorValue empty;
        // An empty value answers -10000, which no valid L* can be.
        QCOMPARE(empty.L(), -10000.0);
        LabColorValue lab(40.0, 1.0, 1.0);
        // Converting an empty value succeeds but writes nothing, so true alone does not mean that
        // the target holds the converted colour.
        QVERIFY(empty.convertTo(lab));
        QCOMPARE(lab.coordinates(), QVector<double>({40.0, 1.0, 1.0}));
    }

    void xyzUnderOwnIlluminant()
    {
        XYZColorValue xyz;
        // L* 100 without a* and b* is the white point itself: 96.42, 100, 82.5 for the default D50
        // and 109.85, 100, 35.58 for illuminant A. The conversion has to use the illuminant of the
        // value, with no adaptation to another.
        QVERIFY(LabColorValue(100.0, 0.0, 0.0).convertTo(xyz));
        QVERIFY2(near(xyz.coordinates(), {96.42, 100.0, 82.5}, 0.05), qPrintable(show(xyz.coordinates())));
        QVERIFY(LabColorValue(100.0, 0.0, 0.0, kQuvIlluminant_A, kQuvObserver_CIE1931_2deg).convertTo(xyz));
        QVERIFY2(near(xyz.coordinates(), {109.85, 100.0, 35.58}, 0.05), qPrintable(show(xyz.coordinates())));

        LogCapture log;
        XYZColorValue untouched(1.0, 2.0, 3.0);
        // 99 is no known illuminant. The value can be made with it, but the conversion fails and
        // the target keeps its coordinates.
        QVERIFY(!LabColorValue(50.0, 0.0, 0.0, 99, 0).convertTo(untouched));
        QCOMPARE(untouched.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.texts().last().startsWith("LabColorValue::convertTo(XYZ) failed. Error="));
    }

    void profileConversions()
    {
        QTemporaryDir folder;
        const QString scanner = IccFixtures::inputProfile(folder.path());
        LabColorValue lab(100.0, 0.0, 0.0);
        ColorValue* device = nullptr;
        // An input profile is no device of the conversion.
        LogCapture quiet;
        QVERIFY(!lab.convertWithProfile(scanner, device));
        QVERIFY(!device);
        QVERIFY(quiet.lines().isEmpty());

        const QString rgbPrinter = IccFixtures::rgbPrinterProfile(folder.path());
        QVERIFY(lab.convertWithProfile(rgbPrinter, device));
        // A successful conversion hands over a new object that the caller has to delete. The raw
        // pointer stays usable while owned lives.
        std::unique_ptr<ColorValue> owned(device);
        QCOMPARE(device->colorSpace(), kQuvColorSpace_RGB);
        QVERIFY2(near(device->coordinates(), {255.0, 255.0, 255.0}, 1.0), qPrintable(show(device->coordinates())));
        // Starts with one element to show that the old content is replaced, not added to.
        QVector<double> coordinates{1.0};
        QVERIFY(lab.convertWithProfile(rgbPrinter, coordinates));
        QCOMPARE(coordinates, device->coordinates());

        LogCapture log;
        LabColorValue imported(1.0, 1.0, 1.0, kQuvIlluminant_D65, kQuvObserver_CIE1964_10deg);
        // 300 is beyond the 255 of a device channel. The failed import leaves the coordinates
        // alone and is logged.
        QVERIFY(!imported.importWithProfile(rgbPrinter, {300.0, 0.0, 0.0}));
        QCOMPARE(imported.coordinates(), QVector<double>({1.0, 1.0, 1.0}));
        QVERIFY(log.has("LabColorValue::importWithProfile() failed."));
        QVERIFY(!imported.importWithProfile(folder.path() + "/missing.icc", {1.0, 1.0, 1.0}));
        QVERIFY(log.has(QString("Error getting the handle for Lab profile : %1 and device profile : %2")
                            .arg(ProfilesDirectory::getInstance()->labProfilePath(), folder.path() + "/missing.icc")));
        // A successful import also sets illuminant and observer to D50 and 2 degrees, the
        // reference of ICC profiles, in place of the D65 and 10 degrees given above.
        QVERIFY(imported.importWithProfile(rgbPrinter, {255.0, 255.0, 255.0}));
        QVERIFY2(near(imported.coordinates(), {100.0, 0.0, 0.0}, 0.5), qPrintable(show(imported.coordinates())));
        QCOMPARE(imported.illuminant(), kQuvIlluminant_D50);
        QCOMPARE(imported.observer(), kQuvObserver_CIE1931_2deg);

        // A profile file replaced under the same name converts as the new one.
        const LabColorValue red(50.0, 60.0, 30.0);
        QVector<double> throughPrinter;
        QVERIFY(LabColorValue(red).convertWithProfile(rgbPrinter, throughPrinter));
        const QString srgb = ProfilesDirectory::getInstance()->srgbProfilePath();
        QVector<double> throughSrgb;
        QVERIFY(LabColorValue(red).convertWithProfile(srgb, throughSrgb));
        // The two profiles must give clearly different results, or the comparison at the end would
        // prove nothing.
        QVERIFY2(!near(throughPrinter, throughSrgb, 2.0), qPrintable(show(throughPrinter) + " " + show(throughSrgb)));
        // QFile::copy() does not overwrite an existing file, so the old profile has to go first.
        QVERIFY(QFile::remove(rgbPrinter));
        QVERIFY(QFile::copy(srgb, rgbPrinter));
        QVector<double> replaced;
        QVERIFY(LabColorValue(red).convertWithProfile(rgbPrinter, replaced));
        // A transform remembered by path alone would still give the printer's result here.
        QCOMPARE(replaced, throughSrgb);
    }

    void screenColorOfLch()
    {
        // With no chroma the hue has no effect, so both values are the same grey and must look the
        // same on screen, though they start from different spaces.
        LchColorValue lch(QVector<double>{50.0, 0.0, 0.0});
        LabColorValue lab(50.0, 0.0, 0.0);
        QCOMPARE(QColor(lch.displayRGB(0)), QColor(lab.displayRGB(0)));
    }
};

PALIMOR_TEST_MAIN(TestLabColorValue)
#include "tst_LabColorValue.moc"
