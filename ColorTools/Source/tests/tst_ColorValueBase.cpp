/*
 * Checks what colour values share through ColorValue: arithmetic, comparison, the factories, the
 * link to engine colours and type tests. Values are built directly or by a factory, changed or
 * compared, and then read back through their coordinates and the captured log. A refused operation
 * is expected to leave the coordinates alone and name its reason in the log; convertToSrgb
 * differs, since failure leaves black. The factories hand over objects the caller must delete,
 * while the toLab family returns a typed pointer to the same object.
 */
#include "ColorValueTestSupport.h"

#include "CmykColorValue.h"
#include "DensityColorValue.h"
#include "EightColorValue.h"
#include "FiveColorValue.h"
#include "LabColorValue.h"
#include "LchColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "SevenColorValue.h"
#include "SixColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <memory>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// An engine colour owned by the test.
struct EngineColor {
    explicit EngineColor(QVector<double> values, QuvColorSpace space)
    {
        KZRStatus status = KZR_SUCCESS;
        // The coordinate count comes from the list, so a test can make a spectrum of any length by
        // passing that many values.
        color = QuvColorCreate(values.constData(), values.size(), space, nullptr, &status);
    }
    // The destructor releases the reference, so an EngineColor must not be copied: two copies
    // would release the same colour twice.
    ~EngineColor() { QuvColorRelease(color); }
    QuvColorRef color = nullptr;
};

QVector<double> coordinatesOf(QuvColorRef color)
{
    // The engine call below writes into a bare buffer with no length argument, so the list must
    // first be sized to the colour's own count.
    QVector<double> values(QuvColorGetNumberOfCoordinates(color, nullptr));
    QuvColorGetCoordinates(color, values.data(), nullptr);
    return values;
}

// Tells whether an engine colour carries a user map named "Location". Patch tests use it to see
// whether a value is still tied to its patch.
bool hasLocationMap(QuvColorRef color)
{
    QuvUniStringRef name = QuvUniStringCreate("Location");
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvColorGetUserMap(color, name, &status);
    QuvNameValueMapRelease(map);
    QuvUniStringRelease(name);
    // The map has already been released, so the pointer may be tested for null here but not used.
    return status == KZR_SUCCESS && map;
}

}

class TestColorValueBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void divisionRefusesNearZero_data()
    {
        QTest::addColumn<double>("divisor");
        QTest::addColumn<bool>("divides");
        // The limit is 0.0001 inclusive and applies to the size of the divisor, so -0.0001 divides
        // too, while 0.00009 counts as zero.
        QTest::newRow("0.0001") << 0.0001 << true;
        QTest::newRow("-0.0001") << -0.0001 << true;
        QTest::newRow("0.00009") << 0.00009 << false;
        QTest::newRow("0") << 0.0 << false;
    }
    void divisionRefusesNearZero()
    {
        QFETCH(double, divisor);
        QFETCH(bool, divides);
        LogCapture log;
        XYZColorValue value(1.0, 2.0, 4.0);
        value /= divisor;
        if (divides) {
            // With 0.0001 the coordinates 1, 2, 4 become 10000, 20000, 40000.
            QVERIFY(near(value.coordinates(), {1.0 / divisor, 2.0 / divisor, 4.0 / divisor}, 1e-6));
            QVERIFY(log.lines().isEmpty());
        } else {
            QCOMPARE(value.coordinates(), QVector<double>({1.0, 2.0, 4.0}));
            QVERIFY(log.has("ColorValue::operator/=(): Attempted to divide by zero."));
        }
    }

    void additionNeedsTheSameSpaceAndLength()
    {
        LogCapture log;
        XYZColorValue xyz(1.0, 2.0, 3.0);
        xyz += LabColorValue(50.0, 1.0, 2.0);
        QCOMPARE(xyz.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        // The numbers are the left and right colour spaces: 0 for XYZ, 1 for Lab.
        QVERIFY(log.has("ColorValue::operator+=(): colorspace mismatch (0, 1)."));

        // 31 readings from 400 in steps of 10 end at 700. The colour space matches the other
        // spectrum, so it is the length check, 36 against 31, that refuses the sum.
        SpectralColorValue shortSpectrum(flatSpectrum(0.5, 31), SpectralRange(31, 400.0, 10.0), KOVA);
        SpectralColorValue spectrum(flatSpectrum(0.5), KOVA);
        spectrum += shortSpectrum;
        QCOMPARE(spectrum.coordinates(), flatSpectrum(0.5));
        QVERIFY(log.has("ColorValue::operator+=(): coordinate length mismatch (36, 31)."));

        // A matching operand still adds after the refusals, which shows that they left the value
        // usable.
        xyz += XYZColorValue(0.5, 0.5, 0.5);
        QCOMPARE(xyz.coordinates(), QVector<double>({1.5, 2.5, 3.5}));
    }

    void toleranceIsExclusive()
    {
        LogCapture log;
        XYZColorValue a(1.0, 1.0, 1.0);
        // The difference is exactly 0.5, which a tolerance of 0.5 does not accept.
        XYZColorValue atTolerance(1.5, 1.0, 1.0);
        // Differences of 0.49 above and 0.49 below are both inside, so the sign does not matter.
        XYZColorValue inside(1.49, 0.51, 1.0);
        QVERIFY(!a.withinTolerance(&atTolerance, 0.5));
        QVERIFY(a.withinTolerance(&inside, 0.5));
        RgbColorValue emptyA, emptyB;
        // Two values without coordinates have nothing that differs and count as equal, without a
        // log entry.
        QVERIFY(emptyA.withinTolerance(&emptyB, 0.1));
        QVERIFY(log.lines().isEmpty());

        LabColorValue lab(1.0, 1.0, 1.0);
        // The coordinates are identical, so it is the colour space alone that makes the comparison
        // fail.
        QVERIFY(!a.withinTolerance(&lab, 10.0));
        QVERIFY(log.has("ColorValue::withinTolerance(): Attempted to compare incompatible ColorValues "
                        "(colorspace1=0, colorspace2=1) (size1=3, size2=3)."));
    }

    void matchComparesAtFourDecimals_data()
    {
        QTest::addColumn<double>("mine");
        QTest::addColumn<double>("engine");
        QTest::addColumn<bool>("equal");
        // Digits after the fourth decimal are cut off, not rounded: 0.50009 becomes 0.5000,
        // whereas rounding would give 0.5001.
        QTest::newRow("0.5 and 0.50009") << 0.5 << 0.50009 << true;
        QTest::newRow("0.5 and 0.5001") << 0.5 << 0.5001 << false;
        // The cut goes towards zero, so both sides become 0. Neither rounding down nor a limit on
        // the difference, here 0.00018, would call them equal.
        QTest::newRow("-0.00009 and 0.00009") << -0.00009 << 0.00009 << true;
    }
    void matchComparesAtFourDecimals()
    {
        QFETCH(double, mine);
        QFETCH(double, engine);
        QFETCH(bool, equal);
        LabColorValue lab(50.0, mine, 0.0);
        EngineColor color({50.0, engine, 0.0}, kQuvColorSpace_Lab);
        QCOMPARE(lab.match(color.color), equal);
    }

    void matchRefusesAnotherSpace()
    {
        LogCapture log;
        LabColorValue lab(50.0, 0.0, 0.0);
        EngineColor xyz({50.0, 0.0, 0.0}, kQuvColorSpace_XYZ);
        // The three numbers agree, but the colour space is checked first and the mismatch ends the
        // comparison.
        QVERIFY(!lab.match(xyz.color));
        QVERIFY(log.has("LabColorValue::checkColorSpace(): QuvColorRef must be Lab (found colorspace=0)."));
    }

    void factoryFromEngineColors()
    {
        LogCapture log;
        // The cast selects the overload for engine colours. A null colour gives a null value and,
        // unlike an unsupported space, no log entry.
        QVERIFY(!ColorValue::colorValueFactory(static_cast<QuvColorRef>(nullptr)));
        QVERIFY(log.lines().isEmpty());

        EngineColor labColor({60.0, -5.0, 7.0}, kQuvColorSpace_Lab);
        // The factory's result belongs to the caller, so a unique_ptr takes it at once.
        std::unique_ptr<ColorValue> lab(ColorValue::colorValueFactory(labColor.color));
        LabColorValue* typed = nullptr;
        // typed points at the object that lab owns and must not be deleted or outlive it.
        QVERIFY(lab && lab->toLab(typed));
        QCOMPARE(typed->coordinates(), QVector<double>({60.0, -5.0, 7.0}));
        QCOMPARE(typed->illuminant(), kQuvIlluminant_D50);
        QCOMPARE(typed->observer(), kQuvObserver_CIE1931_2deg);

        EngineColor spectralColor(flatSpectrum(0.4, 31), kQuvColorSpace_Spectral);
        std::unique_ptr<ColorValue> spectral(ColorValue::colorValueFactory(spectralColor.color));
        SpectralColorValue* spectrum = nullptr;
        QVERIFY(spectral && spectral->toSpectral(spectrum));
        // The engine colour is created from bare readings, and the range follows from their
        // number: 31 readings mean 400 to 700.
        QCOMPARE(spectrum->range().count, 31.0);
        QCOMPARE(spectrum->range().start, 400.0);
        QCOMPARE(spectrum->range().end, 700.0);
        QCOMPARE(spectrum->calibrationStandard(), KOVA);

        EngineColor luv({50.0, 1.0, 1.0}, kQuvColorSpace_Luv);
        // The engine accepts Luv, number 2, but the factory has no value class for it and returns
        // null.
        QVERIFY(!ColorValue::colorValueFactory(luv.color));
        QVERIFY(log.has("ColorValue::colorValueFactory: Create class failed for colorspace 2."));
    }

    void factoryByColorSpace_data()
    {
        QTest::addColumn<int>("space");
        // An empty class name marks a colour space for which the factory must return null and log
        // the failure.
        QTest::addColumn<QString>("className");
        QTest::newRow("XYZ") << 0 << "Quvx::XYZColorValue";
        QTest::newRow("Lab") << 1 << "Quvx::LabColorValue";
        QTest::newRow("Yxy") << 4 << "Quvx::YxyColorValue";
        QTest::newRow("RGB") << 5 << "Quvx::RgbColorValue";
        QTest::newRow("CMYK") << 9 << "Quvx::CmykColorValue";
        QTest::newRow("spectral") << 12 << "Quvx::SpectralColorValue";
        QTest::newRow("CMYK+1") << 13 << "Quvx::FiveColorValue";
        QTest::newRow("CMYK+2") << 14 << "Quvx::SixColorValue";
        QTest::newRow("CMYK+3") << 15 << "Quvx::SevenColorValue";
        QTest::newRow("CMYK+4") << 16 << "Quvx::EightColorValue";
        QTest::newRow("LCh") << 17 << "Quvx::LchColorValue";
        QTest::newRow("xy") << 18 << "";
        QTest::newRow("Status M") << 25 << "";
        QTest::newRow("none") << 29 << "";
    }
    void factoryByColorSpace()
    {
        QFETCH(int, space);
        QFETCH(QString, className);
        LogCapture log;
        std::unique_ptr<ColorValue> value(ColorValue::colorValueFactory(QuvColorSpace(space)));
        if (className.isEmpty()) {
            QVERIFY(!value);
            QVERIFY(log.has(QString("ColorValue::factoryHelper(): Create class failed for colorspace %1.").arg(space)));
            return;
        }
        QVERIFY(value);
        QCOMPARE(value->colorSpace(), space);
        // The text of a type name depends on the compiler and may be decorated. The test therefore
        // drops the six characters of "Quvx::" and looks for the bare class name inside it.
        const QString made = QString::fromLatin1(typeid(*value).name());
        QVERIFY2(made.contains(className.mid(6)), qPrintable(made));
        // The overload taking a value must be able to copy whatever the overload taking a colour
        // space has made.
        std::unique_ptr<ColorValue> copy(ColorValue::colorValueFactory(value.get()));
        QVERIFY(copy && copy->colorSpace() == space);
    }

    void copiesOfValuesTheFactoryDoesNotMake()
    {
        LogCapture log;
        DensityColorValue density(1.2, 0.4, 0.8, kQuvColorSpace_DensityStatusM);
        // Copying through the factory goes by colour space, so it fails for density values.
        // duplicate() does not have this limit.
        QVERIFY(!ColorValue::colorValueFactory(&density));
        QVERIFY(log.has("ColorValue::factoryHelper(): Create class failed for colorspace 25."));
        // Colours and patches copy them all the same.
        std::unique_ptr<ColorValue> copy(ColorValue::duplicate(&density));
        QVERIFY(copy);
        QCOMPARE(copy->coordinates(), density.coordinates());
        QCOMPARE(copy->colorSpace(), kQuvColorSpace_DensityStatusM);
    }

    void factoryFromQColor()
    {
        LogCapture log;
        std::unique_ptr<ColorValue> rgb(ColorValue::colorValueFactory(QColor(0, 128, 255), DEV_DEPENDENT_RGB));
        QVERIFY(rgb && rgb->colorSpace() == kQuvColorSpace_RGB);
        // RGB coordinates run from 0 to 255, as in QColor.
        QCOMPARE(rgb->coordinates(), QVector<double>({0.0, 128.0, 255.0}));
        std::unique_ptr<ColorValue> cmyk(ColorValue::colorValueFactory(QColor::fromCmykF(0.1, 0.2, 0.3, 0.4),
                                                                       DEV_DEPENDENT_CMYK));
        QVERIFY(cmyk && cmyk->colorSpace() == kQuvColorSpace_CMYK);
        // CMYK coordinates are percentages, so the fraction 0.1 becomes 10. The tolerance absorbs
        // QColor's rounding to 16-bit components.
        QVERIFY(near(cmyk->coordinates(), {10.0, 20.0, 30.0, 40.0}, 0.01));
        QVERIFY(!ColorValue::colorValueFactory(QColor(Qt::red), DevDependentColorSpace_e(3)));
        QVERIFY(log.has("ColorValue::colorValueFactory: Create class failed for colorspace 3."));
    }

    void engineColorFollowsTheCoordinates()
    {
        XYZColorValue value(10.0, 20.0, 30.0);
        QuvColorRef first = value;
        QCOMPARE(coordinatesOf(first), QVector<double>({10.0, 20.0, 30.0}));
        // The value has already produced an engine colour for 10, 20, 30. The next conversion must
        // reflect the new coordinates instead of handing out the earlier colour.
        QVERIFY(value.setCoordinates({11.0, 21.0, 31.0}));
        QuvColorRef second = value;
        QVERIFY(second);
        QCOMPARE(coordinatesOf(second), QVector<double>({11.0, 21.0, 31.0}));
        QCOMPARE(QuvColorGetColorSpace(second, nullptr), kQuvColorSpace_XYZ);
    }

    void readingAnEngineColor()
    {
        EngineColor color({5.0, 6.0, 7.0}, kQuvColorSpace_XYZ);
        XYZColorValue value;
        value = color.color;
        QCOMPARE(value.coordinates(), QVector<double>({5.0, 6.0, 7.0}));
        // The value keeps its own copy: the caller's colour is untouched.
        QCOMPARE(coordinatesOf(color.color), QVector<double>({5.0, 6.0, 7.0}));
    }

    void assignmentClearsTheParentPatch()
    {
        Patch patch;
        patch.location.page = 1;
        patch.location.row = 2;
        patch.location.column = 3;
        // The patch takes the pointer, and its location is set beforehand so that the value's
        // engine colour can carry it.
        patch.addTargetColor(new LabColorValue(50.0, 1.0, 2.0));
        ColorValue* target = nullptr;
        QVERIFY(patch.targetColor(target));
        QVERIFY(hasLocationMap(*target));
        LabColorValue* lab = nullptr;
        // lab and target are the same object, so what is done through one shows through the other.
        QVERIFY(target->toLab(lab));
        *lab = LabColorValue(40.0, 0.0, 0.0);
        QVERIFY(!lab->parentPatch());
        // The assignment cut the tie to the patch, so the engine colour must no longer carry a
        // location. Setting the parent again brings it back.
        QVERIFY(!hasLocationMap(*target));
        lab->setParentPatch(&patch);
        QVERIFY(hasLocationMap(*target));
    }

    void refusedCoordinatesChangeNothing()
    {
        LogCapture log;
        XYZColorValue value(1.0, 2.0, 3.0);
        QVERIFY(!value.setCoordinates({1.0, -2.0, 3.0}));
        // A wrong count is refused just like a negative coordinate, and the three old numbers
        // survive both attempts.
        QVERIFY(!value.setCoordinates({1.0, 2.0}));
        QCOMPARE(value.coordinates(), QVector<double>({1.0, 2.0, 3.0}));
        QVERIFY(log.has("XYZColorValue: Expected 3 coordinates, got 2."));
    }

    void typeTests()
    {
        FiveColorValue five;
        ColorValue& value = five;
        CmykColorValue* cmyk = nullptr;
        DeviceDependentColorValue* device = nullptr;
        LabColorValue other;
        LabColorValue* lab = &other;
        // A five-colour value is also a CMYK value, and the pointer returned is the object itself.
        QVERIFY(value.toCmyk(cmyk) && cmyk == &five);
        QVERIFY(value.toDeviceDependent(device));
        // A failed type test sets the pointer to null, so lab loses its link to other. Color's
        // lookup by colour space behaves differently and leaves the pointer alone.
        QVERIFY(!value.toLab(lab));
        QVERIFY(!lab);
    }

    void deviceDependentSpaces()
    {
        LogCapture log;
        const QList<QPair<ColorValue*, bool>> cases = {
            {new RgbColorValue(), true},       {new CmykColorValue(), true},    {new FiveColorValue(), true},
            {new EightColorValue(), true},     {new XYZColorValue(), false},    {new LabColorValue(), false},
            {new YxyColorValue(), false},      {new SpectralColorValue(), false}, {new LchColorValue(), false}};
        for (const auto& c : cases) {
            QCOMPARE(c.first->isDeviceDependentColorSpace(), c.second);
            delete c.first;
        }
        QVERIFY(log.lines().isEmpty());
        DensityColorValue density(kQuvColorSpace_DensityStatusT);
        // The answer for a density space is false, but with a log entry, because the function does
        // not know the space. The nine values above are answered silently.
        QVERIFY(!density.isDeviceDependentColorSpace());
        QVERIFY(log.has("ColorValue::isDeviceDependentColorSpace(): Unknown colorSpace 26."));
    }

    void coordinateCountsAndStandardLists()
    {
        LogCapture log;
        QCOMPARE(ColorValue::colorSpaceCoordinateCount(kQuvColorSpace_CMYK), 4);
        QCOMPARE(ColorValue::colorSpaceCoordinateCount(kQuvColorSpace_CMYKPlus4), 8);
        // An unsupported space counts as 0 coordinates and is logged.
        QCOMPARE(ColorValue::colorSpaceCoordinateCount(99), 0);
        QVERIFY(log.has("ColorValue::colorSpaceCoordinateCount(): Unsupported Quv ColorSpace 99."));
        // Spectral comes first in the three lists. Print adds Lab, display adds XYZ, and the
        // combined list holds XYZ before Lab.
        QCOMPARE(ColorValue::printMeasurementColorSpaces(), QVector<QuvColorSpace>({12, 1}));
        QCOMPARE(ColorValue::displayMeasurementColorSpaces(), QVector<QuvColorSpace>({12, 0}));
        QCOMPARE(ColorValue::printAndDisplayMeasurementColorSpaces(), QVector<QuvColorSpace>({12, 0, 1}));
    }

    void srgbOfAValue()
    {
        LogCapture log;
        RgbColorValue rgb(1.0, 2.0, 3.0);
        LabColorValue grey(50.0, 0.0, 0.0);
        QVERIFY(grey.convertToSrgb(rgb));
        // L 50 means Y = (66 / 116)^3 = 0.184, which the sRGB curve turns into 0.466, or about 119
        // of 255.
        QVERIFY2(near(rgb.coordinates(), {119.0, 119.0, 119.0}, 1.5), qPrintable(show(rgb.coordinates())));
        // A value the engine cannot take leaves black behind.
        XYZColorValue broken(QVector<double>{1.0, 2.0});
        // Failure overwrites the grey left in rgb with zeros, so callers must test the result to
        // tell it from real black.
        QVERIFY(!broken.convertToSrgb(rgb));
        QCOMPARE(rgb.coordinates(), QVector<double>({0.0, 0.0, 0.0}));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestColorValueBase)
#include "tst_ColorValueBase.moc"
