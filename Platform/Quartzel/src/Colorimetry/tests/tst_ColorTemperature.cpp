/*
 * Checks the correlated colour temperature, first from an xy chromaticity and then from an emitted
 * spectrum. Chromaticity rows cover standard illuminants and points on the Planckian locus;
 * spectrum rows build a source of known temperature, reduce it to 36 bands and expect the
 * temperature back. Both functions return a status and write kelvin to an output argument, which
 * may hold a value even when the status is OutOfRange.
 */
#include "TestEnvironment.h"

#include "Colorimetry/ColorTemperature.h"
#include "Colorimetry/SpectralColorimetry.h"

using namespace Colorimetry;

Q_DECLARE_METATYPE(Pair)
Q_DECLARE_METATYPE(Colorimetry::Status)

class ColorTemperatureTest : public QObject {
    Q_OBJECT

private slots:
    void ofChromaticity_data();
    void ofChromaticity();
    void refusals_data();
    void refusals();
    void ofEmittedSpectrum_data();
    void ofEmittedSpectrum();
};

void ColorTemperatureTest::ofChromaticity_data()
{
    QTest::addColumn<Pair>("xy");
    QTest::addColumn<double>("kelvin");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("D65") << Pair{0.3127, 0.3290} << 6504.0 << 2.0;
    QTest::newRow("D50") << Pair{0.34567, 0.35851} << 5003.0 << 3.0;
    QTest::newRow("A") << Pair{0.44757, 0.40745} << 2856.0 << 1.0;
    // Equal-energy white lies off the Planckian locus, so its temperature belongs to the closest
    // point on it and not to a black body of the same colour.
    QTest::newRow("E") << Pair{1.0 / 3.0, 1.0 / 3.0} << 5455.0 << 2.0;
    // Points on the Planckian locus (CIE 015 chromaticities of black bodies).
    QTest::newRow("2000 K") << Pair{0.52669, 0.41331} << 2000.0 << 2.0;
    QTest::newRow("10000 K") << Pair{0.28061, 0.28818} << 10000.0 << 10.0;
}

void ColorTemperatureTest::ofChromaticity()
{
    QFETCH(Pair, xy);
    QFETCH(double, kelvin);
    QFETCH(double, tolerance);
    double result = 0.0;
    QCOMPARE(correlatedColorTemperature(xy, result), Success);
    QVERIFY2(std::fabs(result - kelvin) <= tolerance, qPrintable(QString::number(result, 'f', 2)));
}

void ColorTemperatureTest::refusals_data()
{
    QTest::addColumn<Pair>("xy");
    QTest::addColumn<Colorimetry::Status>("status");
    QTest::newRow("y zero") << Pair{0.3, 0.0} << BadParameter;
    QTest::newRow("not a number") << Pair{std::nan(""), 0.3} << BadValue;
    // A strong green is too far from any black body for a correlated temperature to mean much.
    QTest::newRow("far from the locus") << Pair{0.2, 0.6} << OutOfRange;
    QTest::newRow("redder than 1000 K") << Pair{0.68, 0.31} << OutOfRange;
}

void ColorTemperatureTest::refusals()
{
    QFETCH(Pair, xy);
    QFETCH(Colorimetry::Status, status);
    double result = -1.0;
    QCOMPARE(correlatedColorTemperature(xy, result), status);
    // OutOfRange still delivers a temperature of at least 1000 K, so callers must look at the
    // status and not at the number. The other refusals leave the -1 in place.
    if (status == OutOfRange)
        QVERIFY(result >= 1000.0);
    else
        QCOMPARE(result, -1.0);
}

void ColorTemperatureTest::ofEmittedSpectrum_data()
{
    QTest::addColumn<double>("kelvin");
    QTest::addColumn<bool>("daylight");
    QTest::newRow("black body 3000 K") << 3000.0 << false;
    QTest::newRow("black body 6500 K") << 6500.0 << false;
    QTest::newRow("daylight 5003 K") << 5003.0 << true;
}

void ColorTemperatureTest::ofEmittedSpectrum()
{
    QFETCH(double, kelvin);
    QFETCH(bool, daylight);
    Illuminant source;
    QCOMPARE(daylight ? Illuminant::createDaylight(kelvin, source) : Illuminant::createPlanckian(kelvin, source),
             Success);
    // A 36-band radiance measurement of the source.
    const Spectrum measured = source.spectrum().resampled(SpectralGrid::standard36());
    double result = 0.0;
    QCOMPARE(emissiveCorrelatedColorTemperature(measured, result), Success);
    // The bands stop at 730 nm, which costs a little accuracy.
    QVERIFY2(std::fabs(result - kelvin) < kelvin * 0.003, qPrintable(QString::number(result, 'f', 1)));
}

PALIMOR_TEST_GUILESS_MAIN(ColorTemperatureTest)
#include "tst_ColorTemperature.moc"
