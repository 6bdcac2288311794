/*
 * Checks the engine calls that reduce colours or spectra to one number: colour differences,
 * correlated colour temperature, lux and colour rendering. Some take colour handles, others bare
 * arrays, for which a band count or a fixed layout stands in for the wavelengths. Refusals are
 * checked by status and mostly by the returned value as well: -1 for differences, 0 for lux and
 * for temperatures that cannot be computed.
 */
#include "EngineHandles.h"
#include "TestEnvironment.h"

#include <cmath>

// Colour differences, colour temperature, colour rendering and illuminance
// through the engine interface.
using namespace EngineHandles;

class SpectralQuantityInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    void colourDifferences_data();
    void colourDifferences();
    void colourDifferenceRefusals();
    void colourTemperatureFromXyz();
    void colourTemperatureFromSpectra();
    void illuminance();
    void colourRendering();
};

void SpectralQuantityInterfaceTest::colourDifferences_data()
{
    QTest::addColumn<std::vector<double>>("lab1");
    QTest::addColumn<std::vector<double>>("lab2");
    QTest::addColumn<double>("e76");
    QTest::addColumn<double>("e94");
    QTest::addColumn<double>("cmc");
    QTest::addColumn<double>("e2000");
    // CIEDE2000 from Sharma, Wu and Dalal (2005); the others from their formulas.
    QTest::newRow("large") << std::vector<double>{50, 2.5, 0} << std::vector<double>{73, 25, -18}
                           << std::sqrt(23.0 * 23 + 22.5 * 22.5 + 18 * 18) << 34.689163 << 42.108755 << 27.1492;
    // The formulas disagree clearly on this pair, about 3.18 for the plain distance against 1.2644
    // for CIEDE2000, so calling the wrong one fails.
    QTest::newRow("green") << std::vector<double>{60.2574, -34.0099, 36.2677}
                           << std::vector<double>{60.4626, -34.1751, 39.4387}
                           << std::sqrt(0.2052 * 0.2052 + 0.1652 * 0.1652 + 3.171 * 3.171) << 1.390995 << 1.428230
                           << 1.2644;
    // Every difference term is zero here, so each formula must give 0 and not NaN.
    QTest::newRow("same colour") << std::vector<double>{50, 10, 10} << std::vector<double>{50, 10, 10} << 0.0 << 0.0
                                 << 0.0 << 0.0;
}

void SpectralQuantityInterfaceTest::colourDifferences()
{
    QFETCH(std::vector<double>, lab1);
    QFETCH(std::vector<double>, lab2);
    QFETCH(double, e76);
    QFETCH(double, e94);
    QFETCH(double, cmc);
    QFETCH(double, e2000);
    const Color first = color(lab1, kQuvColorSpace_Lab), second = color(lab2, kQuvColorSpace_Lab);
    KZRStatus status = -1;
    QVERIFY(std::fabs(QuvCalculateDeltaE(first.get(), second.get(), &status) - e76) < 1e-9);
    QCOMPARE(status, KZR_SUCCESS);
    // CIE94 takes its weights from the first colour. In the row "large" its chroma is 2.5, so the
    // chroma weight is 1 + 0.045 * 2.5 = 1.1125; swapping the two colours would give another
    // result.
    QVERIFY(std::fabs(QuvCalculateDeltaE94WithLch(first.get(), second.get(), 1, 1, 1, &status) - e94) < 1e-6);
    QCOMPARE(status, KZR_SUCCESS);
    // The published figures have four decimals, so the tolerance is half a unit of the last one.
    QVERIFY(std::fabs(QuvCalculateDeltaE2000(first.get(), second.get(), 1, 1, 1, &status) - e2000) < 0.5e-4);
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY(std::fabs(QuvCalculateDeltaECMC(first.get(), second.get(), 1, 1, &status) - cmc) < 1e-6);
    QCOMPARE(status, KZR_SUCCESS);
}

void SpectralQuantityInterfaceTest::colourDifferenceRefusals()
{
    const Color lab = color({50, 10, 10}, kQuvColorSpace_Lab);
    const Color xyz = color({20, 20, 20}, kQuvColorSpace_XYZ);
    KZRStatus status = -1;
    // A distance is never negative, so -1 cannot be confused with a result, not even with the 0 of
    // two equal colours.
    QCOMPARE(QuvCalculateDeltaE(lab.get(), xyz.get(), &status), -1.0);
    QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
    QCOMPARE(QuvCalculateDeltaE2000(nullptr, lab.get(), 1, 1, 1, &status), -1.0);
    QCOMPARE(status, KZR_INVALID_HANDLE);
    // The weighting factors end up as divisors, so zero is refused. NaN and negative factors
    // follow, each in a different position.
    QCOMPARE(QuvCalculateDeltaE2000(lab.get(), lab.get(), 0, 1, 1, &status), -1.0);
    QCOMPARE(status, KZR_BAD_PARAMETER);
    QCOMPARE(QuvCalculateDeltaE94WithLch(lab.get(), lab.get(), 1, NAN, 1, &status), -1.0);
    QCOMPARE(status, KZR_BAD_PARAMETER);
    QCOMPARE(QuvCalculateDeltaECMC(lab.get(), lab.get(), 1, -2, &status), -1.0);
    QCOMPARE(status, KZR_BAD_PARAMETER);
}

void SpectralQuantityInterfaceTest::colourTemperatureFromXyz()
{
    KZRStatus status = -1;
    // With Y = 100, X is 100 * 0.3127 / 0.3290 = 95.0456 and Z is 100 * 0.3583 / 0.3290 =
    // 108.9058.
    const double d65[3] = {95.0456, 100.0, 108.9058}; // x 0.3127, y 0.3290
    const double cct = QuvGetColorTempFromXYZ(d65, &status);
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(std::fabs(cct - 6504.0) <= 2.0, qPrintable(QString::number(cct)));
    // Far from the black-body locus: the nearest temperature comes with the error.
    const double green[3] = {20.0, 60.0, 10.0};
    // The returned value is usable although the status is an error, so a caller has to read both.
    QVERIFY(QuvGetColorTempFromXYZ(green, &status) > 1000.0);
    QCOMPARE(status, KZR_OUT_OF_RANGE);
    // Black has X + Y + Z = 0, so x and y would need a division by zero; the call reports a math
    // error and returns 0.
    const double black[3] = {0.0, 0.0, 0.0};
    QCOMPARE(QuvGetColorTempFromXYZ(black, &status), 0.0);
    QCOMPARE(status, KZR_MATH_ERROR);
    QCOMPARE(QuvGetColorTempFromXYZ(nullptr, &status), 0.0);
    QCOMPARE(status, KZR_INVALID_PTR);
}

void SpectralQuantityInterfaceTest::colourTemperatureFromSpectra()
{
    KZRStatus status = -1;
    const Illuminant lamp(QuvIlluminantCreateForTungsten(3200.0, nullptr));
    // The lamp's temperature is known, so sampling its curve and estimating the temperature again
    // has to lead back to 3200 K.
    const Color emitted(QuvComputeIlluminantCurve(lamp.get(), 380.0, 730.0, 10.0, nullptr));
    const double cct = QuvGetColorTempFromSpectralEmissive(emitted.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(std::fabs(cct - 3200.0) < 10.0, qPrintable(QString::number(cct)));
    // 31 values without a range are 400-700 nm.
    const Color emitted31(QuvComputeIlluminantCurve(lamp.get(), 400.0, 700.0, 10.0, nullptr));
    // Only the numbers are carried over, so the new colour no longer says where its bands lie and
    // the engine must infer that from their count.
    const Color bare31 = color(coordinatesOf(emitted31.get()), kQuvColorSpace_Spectral);
    const double cct31 = QuvGetColorTempFromSpectralEmissive(bare31.get(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(std::fabs(cct31 - 3200.0) < 15.0, qPrintable(QString::number(cct31)));
    const Color xyz = color({95, 100, 108}, kQuvColorSpace_XYZ);
    QuvGetColorTempFromSpectralEmissive(xyz.get(), &status);
    QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
    // A white surface under an equal-energy light.
    const std::vector<double> white(36, 0.9);
    // The call takes a pointer without a count, so the caller has to supply all 36 values.
    const double ofWhite = QuvGetColorTempFromSpectralReflectance(white.data(), &status);
    QCOMPARE(status, KZR_SUCCESS);
    // A constant factor of 0.9 dims every band alike and leaves the chromaticity at x = y = 1/3,
    // whose correlated temperature is about 5455 K.
    QVERIFY2(std::fabs(ofWhite - 5455.0) < 5.0, qPrintable(QString::number(ofWhite)));
    QuvGetColorTempFromSpectralReflectance(nullptr, &status);
    QCOMPARE(status, KZR_INVALID_PTR);
}

void SpectralQuantityInterfaceTest::illuminance()
{
    // 1 W/(m2 nm): 683 lm/W times the area under y-bar, 106.857 nm.
    const std::vector<double> flat(36, 1.0);
    KZRStatus status = -1;
    // One array serves both counts: with 31 only its first 31 values are meant, and being flat it
    // has the same value in any band.
    for (int count : {31, 36}) {
        const double lux = QuvGetLUXFromEmissiveSpectral31Or36(flat.data(), 1, count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY2(std::fabs(lux - 683.0 * 106.857) < 683.0 * 106.857 * 0.002, qPrintable(QString::number(lux)));
    }
    // The call without a count must match the other one at 36 bands, so its array has to hold 36
    // values.
    QCOMPARE(QuvGetLUXFromSpectral(flat.data(), &status), QuvGetLUXFromEmissiveSpectral31Or36(flat.data(), 1, 36, nullptr));
    QCOMPARE(status, KZR_SUCCESS);
    // Zero lux is also a valid reading of darkness, so only the status tells a refusal from a
    // measurement.
    QCOMPARE(QuvGetLUXFromEmissiveSpectral31Or36(flat.data(), 1, 35, &status), 0.0);
    QCOMPARE(status, KZR_WRONG_NUM_SPECTRALS);
    QCOMPARE(QuvGetLUXFromEmissiveSpectral31Or36(nullptr, 1, 36, &status), 0.0);
    QCOMPARE(status, KZR_INVALID_PTR);
    std::vector<double> broken = flat;
    // One infinite band, here the very first, spoils the whole reading.
    broken[0] = INFINITY;
    QCOMPARE(QuvGetLUXFromSpectral(broken.data(), &status), 0.0);
    QCOMPARE(status, KZR_BAD_VALUE);
}

void SpectralQuantityInterfaceTest::colourRendering()
{
    const Illuminant lamp(QuvIlluminantCreateForTungsten(3000.0, nullptr));
    const Color emitted(QuvComputeIlluminantCurve(lamp.get(), 380.0, 730.0, 10.0, nullptr));
    const std::vector<double> values = coordinatesOf(emitted.get());
    KZRStatus status = -1;
    // Below 5000 K the reference light is a black body of the same temperature. A 3000 K tungsten
    // curve is thus compared with practically itself and must score close to 100.
    const double ra = QuvGetCRIFromSpectral(values.data(), 36, 0, &status);
    QCOMPARE(status, KZR_SUCCESS);
    QVERIFY2(std::fabs(ra - 100.0) < 0.5, qPrintable(QString::number(ra)));
    // The array still holds 36 values; the count of 30 alone causes the refusal.
    QuvGetCRIFromSpectral(values.data(), 30, 0, &status);
    QCOMPARE(status, KZR_WRONG_NUM_SPECTRALS);
}

PALIMOR_TEST_GUILESS_MAIN(SpectralQuantityInterfaceTest)
#include "tst_SpectralQuantityInterface.moc"
