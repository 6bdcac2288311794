/*
 * Checks how illuminants are created from a type number, a daylight or black body temperature, or
 * a measured spectrum, and what they then report. The create functions return a status and fill an
 * Illuminant passed by reference; the tests then read its spectrum, type, name, white point or
 * colour temperature. White points are compared as x, y chromaticities, so the overall level of a
 * spectrum does not matter. Data-driven tests get their rows from the _data function of the same
 * name, which Qt Test runs first.
 */
#include "TestEnvironment.h"

#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/Illuminant.h"

using namespace Colorimetry;

// Both enums are used as test data columns, which Qt stores as variants, so its meta type system
// has to know them.
Q_DECLARE_METATYPE(Colorimetry::Status)
Q_DECLARE_METATYPE(Observer)

namespace {

// Reduces the white point to x, y. If there is no white point the result is -1, -1, which no real
// light has, so a comparison with tabulated values fails.
Pair chromaticityOf(const Illuminant& illuminant, Observer observer)
{
    Triple white{0, 0, 0};
    if (illuminant.whitePoint(observer, white) != Success)
        return {-1, -1};
    return xyzToXy(white, white);
}

}

class IlluminantTest : public QObject {
    Q_OBJECT

private slots:
    void standardWhitePoints_data();
    void standardWhitePoints();
    void standardTypesAndNames();
    void unsupportedStandardTypes_data();
    void unsupportedStandardTypes();
    void daylightFollowsTheCieFormula();
    void daylightRange_data();
    void daylightRange();
    void viewingDaylight_data();
    void viewingDaylight();
    void planckianMatchesIlluminantA();
    void planckianRange();
    void customSpectrum();
    void badCustomSpectra_data();
    void badCustomSpectra();
    void correlatedColorTemperatures();
};

void IlluminantTest::standardWhitePoints_data()
{
    // CIE 015 chromaticities of the standard illuminants.
    QTest::addColumn<int>("type");
    QTest::addColumn<Observer>("observer");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("tolerance");
    const Observer two = Observer::TwoDegree, ten = Observer::TenDegree;
    QTest::newRow("D65 2") << 3 << two << 0.31272 << 0.32903 << 1e-4;
    QTest::newRow("D50 2") << 1 << two << 0.34567 << 0.35851 << 1e-4;
    QTest::newRow("A 2") << 7 << two << 0.44757 << 0.40745 << 1e-4;
    QTest::newRow("D55 2") << 2 << two << 0.33242 << 0.34743 << 1e-4;
    QTest::newRow("D75 2") << 4 << two << 0.29902 << 0.31485 << 1e-4;
    QTest::newRow("E 2") << 9 << two << 1.0 / 3.0 << 1.0 / 3.0 << 1e-4;
    // The fluorescent lamps get three times the tolerance of the other illuminants.
    QTest::newRow("F2 2") << 11 << two << 0.37208 << 0.37529 << 3e-4;
    QTest::newRow("F7 2") << 13 << two << 0.31292 << 0.32933 << 3e-4;
    QTest::newRow("F11 2") << 17 << two << 0.38052 << 0.37713 << 3e-4;
    QTest::newRow("D65 10") << 3 << ten << 0.31382 << 0.33100 << 1e-4;
    QTest::newRow("D50 10") << 1 << ten << 0.34773 << 0.35952 << 1e-4;
    QTest::newRow("A 10") << 7 << ten << 0.45117 << 0.40594 << 1e-4;
}

void IlluminantTest::standardWhitePoints()
{
    QFETCH(int, type);
    QFETCH(Observer, observer);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, tolerance);
    Illuminant illuminant;
    QCOMPARE(Illuminant::createStandard(type, illuminant), Success);
    const Pair xy = chromaticityOf(illuminant, observer);
    // On failure the message shows the computed pair with five decimals, as many as the table has.
    QVERIFY2(std::fabs(xy[0] - x) <= tolerance && std::fabs(xy[1] - y) <= tolerance,
             qPrintable(QString("%1, %2").arg(xy[0], 0, 'f', 5).arg(xy[1], 0, 'f', 5)));
}

void IlluminantTest::standardTypesAndNames()
{
    // The numbers are not consecutive, and the F lamps shift halfway: 10 to 12 are F1 to F3
    // (number minus 9), but 13 to 18 are F7 to F12 (number minus 6). Types 5 and 6 are missing
    // because they need a temperature and come from createDaylight and createPlanckian.
    const struct {
        int type;
        const char* name;
    } cases[] = {{1, "D50"}, {2, "D55"}, {3, "D65"}, {4, "D75"}, {7, "A"},    {9, "E"},    {10, "F1"},
                 {11, "F2"}, {12, "F3"}, {13, "F7"}, {14, "F8"}, {15, "F9"}, {16, "F10"}, {17, "F11"}, {18, "F12"}};
    for (const auto& c : cases) {
        Illuminant illuminant;
        QCOMPARE(Illuminant::createStandard(c.type, illuminant), Success);
        QCOMPARE(static_cast<int>(illuminant.type()), c.type);
        QCOMPARE(illuminant.name(), std::string(c.name));
        QVERIFY(illuminant.spectrum().isValid());
    }
}

void IlluminantTest::unsupportedStandardTypes_data()
{
    QTest::addColumn<int>("type");
    // 0 and 5 are valid types of an existing illuminant, custom and daylight, but createStandard
    // cannot make them from the number alone.
    for (int type : {-1, 0, 5, 8, 19, 29})
        QTest::addRow("%d", type) << type;
}

void IlluminantTest::unsupportedStandardTypes()
{
    QFETCH(int, type);
    Illuminant illuminant;
    // The name serves as a marker: it must survive the refused call, so a failure does not
    // overwrite the caller's illuminant.
    illuminant.setName("untouched");
    QCOMPARE(Illuminant::createStandard(type, illuminant), WrongIlluminant);
    QCOMPARE(illuminant.name(), std::string("untouched"));
}

void IlluminantTest::daylightFollowsTheCieFormula()
{
    // The CIE computes D65 from S0, S1 and S2 at 6504 K; its table and the
    // formula differ by rounding only.
    Illuminant formula, table;
    QCOMPARE(Illuminant::createDaylight(6504.0, formula), Success);
    QCOMPARE(Illuminant::createStandard(3, table), Success);
    // The 5 nm steps are exact in a double, so the loop does reach 830 nm, after 107 comparisons.
    for (double wavelength = 300.0; wavelength <= 830.0; wavelength += 5.0)
        QVERIFY(std::fabs(formula.spectrum().valueAt(wavelength) - table.spectrum().valueAt(wavelength)) < 0.05);
    QCOMPARE(static_cast<int>(formula.type()), 5);
    double kelvin = 0.0;
    QCOMPARE(formula.correlatedColorTemperature(kelvin), Success);
    // The temperature reported is the one asked for.
    QCOMPARE(kelvin, 6504.0);
    // The nominal temperatures of D50, D55 and D75; only acceptance is checked for these.
    for (double nominal : {5003.0, 5503.0, 7504.0})
        QCOMPARE(Illuminant::createDaylight(nominal, formula), Success);
}

void IlluminantTest::daylightRange_data()
{
    QTest::addColumn<double>("kelvin");
    QTest::addColumn<Colorimetry::Status>("status");
    // Both limits belong to the range, so 4000 and 25000 succeed while one kelvin beyond either is
    // refused.
    QTest::newRow("lowest") << 4000.0 << Success;
    QTest::newRow("highest") << 25000.0 << Success;
    QTest::newRow("minus one") << -1.0 << OutOfRange;
    QTest::newRow("too warm") << 3999.0 << OutOfRange;
    QTest::newRow("too cool") << 25001.0 << OutOfRange;
    QTest::newRow("not a number") << std::nan("") << BadValue;
    // Infinity also lies above 25000, yet the answer is BadValue, so the check for finite input
    // takes precedence over the range check.
    QTest::newRow("infinite") << HUGE_VAL << BadValue;
}

void IlluminantTest::daylightRange()
{
    QFETCH(double, kelvin);
    QFETCH(Colorimetry::Status, status);
    Illuminant illuminant;
    QCOMPARE(Illuminant::createDaylight(kelvin, illuminant), status);
}

void IlluminantTest::viewingDaylight_data()
{
    // From 4000 K up the CIE daylight; below it, down to 1000 K, the black
    // body of the temperature, down to 2500 K; both of the daylight type.
    QTest::addColumn<double>("kelvin");
    QTest::addColumn<Colorimetry::Status>("status");
    QTest::addColumn<bool>("blackBody");
    // Black bodies run from 2500 K inclusive to just below 4000 K, where the daylight series takes
    // over: 3999 is still a black body and 4000 is not. In the refused rows the blackBody flag has
    // no effect, as the test returns before reading it.
    QTest::newRow("lowest") << 2500.0 << Success << true;
    QTest::newRow("warm room") << 3000.0 << Success << true;
    QTest::newRow("below the daylight series") << 3999.0 << Success << true;
    QTest::newRow("daylight series") << 4000.0 << Success << false;
    QTest::newRow("D65") << 6504.0 << Success << false;
    QTest::newRow("highest") << 25000.0 << Success << false;
    QTest::newRow("too warm") << 2499.0 << OutOfRange << false;
    QTest::newRow("candle") << 1000.0 << OutOfRange << false;
    QTest::newRow("zero") << 0.0 << OutOfRange << false;
    QTest::newRow("too cool") << 25001.0 << OutOfRange << false;
    QTest::newRow("not a number") << std::nan("") << BadValue << false;
}

void IlluminantTest::viewingDaylight()
{
    QFETCH(double, kelvin);
    QFETCH(Colorimetry::Status, status);
    QFETCH(bool, blackBody);
    Illuminant viewing;
    QCOMPARE(Illuminant::createViewingDaylight(kelvin, viewing), status);
    if (status != Success)
        return;
    Illuminant expected;
    // The reference comes from the function that should have been used internally, so the spectra
    // have to agree at every wavelength compared, not just roughly.
    QCOMPARE(blackBody ? Illuminant::createPlanckian(kelvin, expected) : Illuminant::createDaylight(kelvin, expected),
             Success);
    for (double wavelength = 300.0; wavelength <= 830.0; wavelength += 5.0)
        QCOMPARE(viewing.spectrum().valueAt(wavelength), expected.spectrum().valueAt(wavelength));
    // The type stays Daylight below 4000 K too, although the spectrum is then that of a black
    // body. Code that needs to tell the two apart cannot rely on the type.
    QCOMPARE(viewing.type(), IlluminantType::Daylight);
    double nominal = 0.0;
    QCOMPARE(viewing.correlatedColorTemperature(nominal), Success);
    QCOMPARE(nominal, kelvin);
}

void IlluminantTest::planckianMatchesIlluminantA()
{
    // A is a black body of 2848 K with the old c2 = 1.435e-2, i.e. 2856 K today.
    Illuminant a, blackBody;
    QCOMPARE(Illuminant::createStandard(7, a), Success);
    // Planck's law depends on c2 / (wavelength * temperature), so raising the temperature in the
    // same ratio as c2 keeps the curve's shape: 2848 * 1.4388 / 1.435 = 2855.54 K.
    QCOMPARE(Illuminant::createPlanckian(2848.0 * 1.4388 / 1.435, blackBody), Success);
    const Pair xyA = chromaticityOf(a, Observer::TwoDegree);
    const Pair xyBlackBody = chromaticityOf(blackBody, Observer::TwoDegree);
    QVERIFY(std::fabs(xyA[0] - xyBlackBody[0]) < 1e-6 && std::fabs(xyA[1] - xyBlackBody[1]) < 1e-6);
    // Black body spectra are scaled to 100 at 560 nm.
    QCOMPARE(blackBody.spectrum().valueAt(560.0), 100.0);
    QCOMPARE(static_cast<int>(blackBody.type()), 6);
}

void IlluminantTest::planckianRange()
{
    Illuminant illuminant;
    QCOMPARE(Illuminant::createPlanckian(99.0, illuminant), OutOfRange);
    QCOMPARE(Illuminant::createPlanckian(-2856.0, illuminant), OutOfRange);
    QCOMPARE(Illuminant::createPlanckian(std::nan(""), illuminant), BadValue);
    // 100 K is the lowest temperature accepted. The exponent c2 / (wavelength * temperature) is
    // then about 257 at 560 nm and 480 at 300 nm, so the values span a huge range, and the white
    // point must still come out finite.
    QCOMPARE(Illuminant::createPlanckian(100.0, illuminant), Success);
    Triple white;
    QCOMPARE(illuminant.whitePoint(Observer::TwoDegree, white), Success);
    QVERIFY(isFinite(white));
}

void IlluminantTest::customSpectrum()
{
    // A measured SPD with D65's shape gives D65's white.
    Illuminant d65, custom;
    QCOMPARE(Illuminant::createStandard(3, d65), Success);
    // The grid is start, step and count, so it ends at 380 + 35 * 10 = 730 nm. Cutting off the
    // ends and using coarser steps moves the white slightly, hence the wider tolerance of 0.002
    // below.
    QCOMPARE(Illuminant::createCustom(d65.spectrum().resampled({380.0, 10.0, 36}), custom), Success);
    QCOMPARE(static_cast<int>(custom.type()), 0);
    const Pair xy = chromaticityOf(custom, Observer::TwoDegree);
    QVERIFY(std::fabs(xy[0] - 0.3127) < 2e-3 && std::fabs(xy[1] - 0.3290) < 2e-3);
    custom.setName("Booth");
    QCOMPARE(custom.name(), std::string("Booth"));
}

void IlluminantTest::badCustomSpectra_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("value");
    QTest::addColumn<Colorimetry::Status>("status");
    // One band is as useless as none, since it does not describe a curve.
    QTest::newRow("no bands") << 0 << 1.0 << WrongNumSpectrals;
    QTest::newRow("one band") << 1 << 1.0 << WrongNumSpectrals;
    QTest::newRow("not a number") << 36 << std::nan("") << BadValue;
    // The values are valid numbers, but a light without any power has no white point.
    QTest::newRow("all dark") << 36 << 0.0 << WrongIlluminant;
}

void IlluminantTest::badCustomSpectra()
{
    QFETCH(int, count);
    QFETCH(double, value);
    QFETCH(Colorimetry::Status, status);
    Illuminant illuminant;
    // The vector is as long as the grid says, so the rows with 0 and 1 bands are refused for the
    // count itself and not for a mismatch.
    QCOMPARE(Illuminant::createCustom(Spectrum({380.0, 10.0, count}, std::vector<double>(count, value)), illuminant),
             status);
    // A spectrum whose count differs from its grid.
    QCOMPARE(Illuminant::createCustom(Spectrum({380.0, 10.0, 36}, std::vector<double>(31, 1.0)), illuminant),
             WrongNumSpectrals);
}

void IlluminantTest::correlatedColorTemperatures()
{
    Illuminant illuminant;
    double kelvin = 0.0;
    QCOMPARE(Illuminant::createStandard(7, illuminant), Success);
    QCOMPARE(illuminant.correlatedColorTemperature(kelvin), Success);
    // Illuminant A reports its nominal temperature, while F2 below only has to lie between 4215
    // and 4245 K.
    QCOMPARE(kelvin, 2856.0);
    QCOMPARE(Illuminant::createStandard(11, illuminant), Success);
    QCOMPARE(illuminant.correlatedColorTemperature(kelvin), Success);
    QVERIFY2(std::fabs(kelvin - 4230.0) < 15.0, qPrintable(QString::number(kelvin))); // F2, cool white
}

PALIMOR_TEST_GUILESS_MAIN(IlluminantTest)
#include "tst_Illuminant.moc"
