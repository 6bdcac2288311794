/*
 * Tests the colorimetry functions directly on spectra: reflectance to XYZ and Lab, emission to
 * absolute XYZ, and bare bands to lux. Expected values come from published white points, from the
 * area under the luminous efficiency curve, and from an independent 5 nm summation written out
 * here. Further tests feed in malformed spectra and check that the status is right and the output
 * arguments keep their earlier contents.
 */
#include "TestEnvironment.h"

#include "Colorimetry/ColorConversions.h"
#include "Colorimetry/SpectralColorimetry.h"

#include <functional>

using namespace Colorimetry;

// Qt Test carries column values through the meta-type system, so types used with addColumn and
// QFETCH are declared here, at global scope and before their first use.
Q_DECLARE_METATYPE(Colorimetry::Status)
Q_DECLARE_METATYPE(Observer)
Q_DECLARE_METATYPE(SpectralGrid)
Q_DECLARE_METATYPE(Triple)

namespace {

// The outcome of createStandard is not looked at, so this suits only type numbers known to exist;
// the tests pass 1, 3, 7, 9 and 17.
Illuminant standardIlluminant(int type)
{
    Illuminant illuminant;
    Illuminant::createStandard(type, illuminant);
    return illuminant;
}

Spectrum sampled(const SpectralGrid& grid, const std::function<double(double)>& curve)
{
    std::vector<double> values(grid.count);
    for (int band = 0; band < grid.count; ++band)
        values[band] = curve(grid.wavelength(band));
    return Spectrum(grid, values);
}

// A smooth bump on a floor of 0.05 with its peak of 0.90 at 480 nm. At 540 nm it is 0.05 + 0.85 /
// e, about 0.363. Being curved, it makes the result depend on how values between bands are read.
double cyanReflectance(double wavelength)
{
    return 0.05 + 0.85 * std::exp(-std::pow((wavelength - 480.0) / 60.0, 2.0));
}

// The CIE summation at 5 nm over 360-830 nm of illuminant, observer and the
// reflectance read linearly between its samples (the end samples beyond).
Triple summedAt5nm(const Spectrum& factors, const Illuminant& illuminant, Observer observer)
{
    Triple xyz{0, 0, 0};
    double whiteY = 0.0;
    // Multiples of 5 are exact in a double, so the loop reliably reaches 830 and takes 95 steps.
    for (double wavelength = 360.0; wavelength <= 830.0; wavelength += 5.0) {
        const double power = illuminant.spectrum().valueAt(wavelength);
        const Triple cmf = colorMatchingAt(observer, wavelength);
        for (int k = 0; k < 3; ++k)
            xyz[k] += power * cmf[k] * factors.valueOrEdgeAt(wavelength);
        // Only y-bar is summed without the reflectance, which gives the Y of a perfect white under
        // the same light.
        whiteY += power * cmf[1];
    }
    // Dividing by the white's Y puts white at 100 and cancels both the scale of the illuminant and
    // the 5 nm step, so neither has to appear in the sums.
    return {xyz[0] * 100.0 / whiteY, xyz[1] * 100.0 / whiteY, xyz[2] * 100.0 / whiteY};
}

}

class SpectralColorimetryTest : public QObject {
    Q_OBJECT

private slots:
    void perfectWhiteGivesTheIlluminantWhite_data();
    void perfectWhiteGivesTheIlluminantWhite();
    void reflectiveXyzMatchesTheCieSummation_data();
    void reflectiveXyzMatchesTheCieSummation();
    void thirtyOneAndThirtySixBandsAgree();
    void emissiveIsAbsolute();
    void illuminance_data();
    void illuminance();
    void badSpectraAreRefused_data();
    void badSpectraAreRefused();
    void illuminanceNeedsAKnownLayout();
};

// D65 appears with both observers. Their Z values, 108.883 and 107.304, differ by far more than
// the tolerance, so mixing up the observers cannot pass.
void SpectralColorimetryTest::perfectWhiteGivesTheIlluminantWhite_data()
{
    // CIE 015 white points, Y = 100.
    QTest::addColumn<int>("type");
    QTest::addColumn<Observer>("observer");
    QTest::addColumn<Triple>("white");
    QTest::newRow("D50 2") << 1 << Observer::TwoDegree << Triple{96.422, 100.0, 82.521};
    QTest::newRow("D65 2") << 3 << Observer::TwoDegree << Triple{95.047, 100.0, 108.883};
    QTest::newRow("A 2") << 7 << Observer::TwoDegree << Triple{109.850, 100.0, 35.585};
    QTest::newRow("D65 10") << 3 << Observer::TenDegree << Triple{94.811, 100.0, 107.304};
}


void SpectralColorimetryTest::perfectWhiteGivesTheIlluminantWhite()
{
    QFETCH(int, type);
    QFETCH(Observer, observer);
    QFETCH(Triple, white);
    // White must come out the same from both layouts, although the 31 bands cover only 400 to 700
    // nm.
    for (const SpectralGrid& grid : {SpectralGrid::standard36(), SpectralGrid::standard31()}) {
        // A factor of 1.0 in every band reflects all the light, so the XYZ is that of the
        // illuminant itself.
        const Spectrum perfect(grid, std::vector<double>(grid.count, 1.0));
        Triple xyz, illuminantWhite, lab;
        QCOMPARE(reflectiveXyz(perfect, standardIlluminant(type).spectrum(), observer, xyz, illuminantWhite), Success);
        // The CIE sums at 1 nm; at 5 nm Z of the 10 degree observer is 0.02 higher.
        for (int k = 0; k < 3; ++k)
            QVERIFY2(std::fabs(xyz[k] - white[k]) < 0.025, qPrintable(QString::number(xyz[k], 'f', 4)));
        // Lab is relative to the illuminant's white, so a perfect white is 100, 0, 0. No published
        // table is involved, which allows 1e-9 here against 0.025 for XYZ.
        QCOMPARE(reflectiveLab(perfect, standardIlluminant(type), observer, lab), Success);
        QVERIFY(std::fabs(lab[0] - 100.0) < 1e-9 && std::fabs(lab[1]) < 1e-9 && std::fabs(lab[2]) < 1e-9);
    }
}

void SpectralColorimetryTest::reflectiveXyzMatchesTheCieSummation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Observer>("observer");
    QTest::addColumn<SpectralGrid>("grid");
    QTest::newRow("D50 2, 36 bands") << 1 << Observer::TwoDegree << SpectralGrid::standard36();
    QTest::newRow("D65 10, 31 bands") << 3 << Observer::TenDegree << SpectralGrid::standard31();
    // 18 bands from 385 nm end at 385 + 17 * 20 = 725 nm, so most 5 nm steps fall between bands
    // and are interpolated.
    QTest::newRow("F11 2, 20 nm from 385") << 17 << Observer::TwoDegree << SpectralGrid{385.0, 20.0, 18};
    QTest::newRow("A 10, 5 nm") << 7 << Observer::TenDegree << SpectralGrid{380.0, 5.0, 81};
    // The 2 nm step does not divide 5 nm: 405 nm, for instance, lies halfway between the bands at
    // 404 and 406.
    QTest::newRow("E 2, 2 nm") << 9 << Observer::TwoDegree << SpectralGrid{400.0, 2.0, 151};
}

void SpectralColorimetryTest::reflectiveXyzMatchesTheCieSummation()
{
    QFETCH(int, type);
    QFETCH(Observer, observer);
    QFETCH(SpectralGrid, grid);
    const Illuminant illuminant = standardIlluminant(type);
    const Spectrum factors = sampled(grid, cyanReflectance);
    Triple xyz, white;
    QCOMPARE(reflectiveXyz(factors, illuminant.spectrum(), observer, xyz, white), Success);
    // The tolerance of 1e-9 leaves room for rounding only. A change of step, range or edge rule in
    // reflectiveXyz has to be made in summedAt5nm too.
    const Triple expected = summedAt5nm(factors, illuminant, observer);
    for (int k = 0; k < 3; ++k)
        QVERIFY2(std::fabs(xyz[k] - expected[k]) < 1e-9,
                 qPrintable(QString("%1 instead of %2").arg(xyz[k], 0, 'f', 9).arg(expected[k], 0, 'f', 9)));
}

void SpectralColorimetryTest::thirtyOneAndThirtySixBandsAgree()
{
    // A spectrum flat outside 400-700 nm has the same colour in both layouts.
    const auto curve = [](double wavelength) { return cyanReflectance(std::clamp(wavelength, 400.0, 700.0)); };
    // The curve keeps its 400 and 700 nm values beyond those ends, just as the 31-band layout
    // extends its end samples. Both calls therefore integrate the same function and may differ by
    // rounding only.
    Triple lab36, lab31;
    const Illuminant d50 = standardIlluminant(1);
    QCOMPARE(reflectiveLab(sampled(SpectralGrid::standard36(), curve), d50, Observer::TwoDegree, lab36), Success);
    QCOMPARE(reflectiveLab(sampled(SpectralGrid::standard31(), curve), d50, Observer::TwoDegree, lab31), Success);
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(lab36[k] - lab31[k]) < 1e-9);
}

void SpectralColorimetryTest::emissiveIsAbsolute()
{
    // A radiance with D65's shape, 0.01 W/(sr m2 nm) at 560 nm.
    const Illuminant d65 = standardIlluminant(3);
    // The illuminant is 100 at 560 nm, so dividing by 10000 gives the radiance of 0.01 there.
    const Spectrum radiance =
        sampled(SpectralGrid::standard36(), [&d65](double w) { return d65.spectrum().valueAt(w) / 10000.0; });
    Triple xyz;
    QCOMPARE(emissiveXyz(radiance, Observer::TwoDegree, xyz), Success);
    const Pair xy = xyzToXy(xyz, xyz);
    QVERIFY(std::fabs(xy[0] - 0.3127) < 2e-3 && std::fabs(xy[1] - 0.3290) < 2e-3);
    // 683 lm/W times the luminance-weighted integral, 1.0567 W/(sr m2) for the
    // whole of D65 (the bands stop at 730 nm).
    QVERIFY2(std::fabs(xyz[1] - 683.0 * 1.0567) < 683.0 * 1.0567 * 0.002, qPrintable(QString::number(xyz[1])));
    // Doubling the radiance must double Y. A result scaled to a white of 100 would not change at
    // all, so this shows that nothing is normalised.
    Triple doubled;
    std::vector<double> values = radiance.values();
    for (double& value : values)
        value *= 2.0;
    QCOMPARE(emissiveXyz(Spectrum(radiance.grid(), values), Observer::TwoDegree, doubled), Success);
    QVERIFY(std::fabs(doubled[1] - 2.0 * xyz[1]) < 1e-9);
}

void SpectralColorimetryTest::illuminance_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("36 bands") << 36;
    QTest::newRow("31 bands") << 31;
}

void SpectralColorimetryTest::illuminance()
{
    QFETCH(int, count);
    // 1 W/(m2 nm) everywhere: 683 lm/W times the area under y-bar, 106.857 nm.
    const std::vector<double> flat(count, 1.0);
    double lux = 0.0;
    QCOMPARE(illuminanceFromBands(flat.data(), count, lux), Success);
    // The expected value is about 72983 lux with a margin of 0.2 percent, roughly 146 lux, for
    // both band counts.
    QVERIFY2(std::fabs(lux - 683.0 * 106.857) < 683.0 * 106.857 * 0.002, qPrintable(QString::number(lux)));
}

void SpectralColorimetryTest::badSpectraAreRefused_data()
{
    QTest::addColumn<SpectralGrid>("grid");
    QTest::addColumn<int>("valueCount");
    QTest::addColumn<double>("value");
    QTest::addColumn<Colorimetry::Status>("status");
    // The grid and the value list agree on zero here, so comparing their sizes would not be enough
    // to refuse it.
    QTest::newRow("zero bands") << SpectralGrid{380.0, 10.0, 0} << 0 << 0.5 << WrongNumSpectrals;
    QTest::newRow("fewer values than bands") << SpectralGrid::standard36() << 31 << 0.5 << WrongNumSpectrals;
    // A zero step would put all 36 bands at one wavelength. It counts as a fault of the layout,
    // not of the values.
    QTest::newRow("zero step") << SpectralGrid{380.0, 0.0, 36} << 36 << 0.5 << WrongNumSpectrals;
    QTest::newRow("not a number") << SpectralGrid::standard36() << 36 << std::nan("") << BadValue;
    QTest::newRow("infinite") << SpectralGrid::standard31() << 31 << HUGE_VAL << BadValue;
}

void SpectralColorimetryTest::badSpectraAreRefused()
{
    QFETCH(SpectralGrid, grid);
    QFETCH(int, valueCount);
    QFETCH(double, value);
    QFETCH(Colorimetry::Status, status);
    // The constructor reports nothing about a mismatch between grid and values; the refusal comes
    // from the calculations below.
    const Spectrum spectrum(grid, std::vector<double>(valueCount, value));
    // Recognisable starting values show whether a refused call wrote to its outputs.
    Triple xyz{1, 2, 3}, white{4, 5, 6};
    QCOMPARE(reflectiveXyz(spectrum, standardIlluminant(1).spectrum(), Observer::TwoDegree, xyz, white), status);
    QCOMPARE(emissiveXyz(spectrum, Observer::TenDegree, xyz), status);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(xyz, (Triple{1, 2, 3}));
    QCOMPARE(white, (Triple{4, 5, 6}));
}

void SpectralColorimetryTest::illuminanceNeedsAKnownLayout()
{
    // A bare band count says the layout: 31 or 36 bands only.
    const std::vector<double> values(40, 1.0);
    // No successful call gives a negative illuminance from these bands, so -1 serves as a marker.
    // Each call below is refused, and the single check at the end covers them all.
    double lux = -1.0;
    for (int count : {0, 1, 30, 35, 37, 40})
        QCOMPARE(illuminanceFromBands(values.data(), count, lux), WrongNumSpectrals);
    // The count is valid here, so the null pointer alone causes the refusal, with a status
    // different from that of a wrong count.
    QCOMPARE(illuminanceFromBands(nullptr, 36, lux), BadParameter);
    std::vector<double> broken(36, 1.0);
    // A single NaN in the middle is enough to refuse the whole spectrum.
    broken[7] = std::nan("");
    QCOMPARE(illuminanceFromBands(broken.data(), 36, lux), BadValue);
    QCOMPARE(lux, -1.0);
}

PALIMOR_TEST_GUILESS_MAIN(SpectralColorimetryTest)
#include "tst_SpectralColorimetry.moc"
