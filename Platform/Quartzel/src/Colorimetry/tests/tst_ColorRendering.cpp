/*
 * Checks the general colour rendering index Ra that is computed from a lamp's spectrum. Lamps come
 * from the Illuminant factories and go as spectra into generalColorRenderingIndex, which returns a
 * status and writes Ra to its second argument. Fluorescent lamps are compared with published
 * values, reference-like sources must come close to 100, and unusable spectra must be refused
 * without touching the output.
 */
#include "TestEnvironment.h"

#include "Colorimetry/ColorRendering.h"
#include "Colorimetry/Illuminant.h"

using namespace Colorimetry;

class ColorRenderingTest : public QObject {
    Q_OBJECT

private slots:
    void publishedIndices_data();
    void publishedIndices();
    void referenceSourcesRenderPerfectly();
    void refusals();
};

void ColorRenderingTest::publishedIndices_data()
{
    // Ra of the CIE fluorescent illuminants as CIE 015 lists them.
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("ra");
    const std::pair<int, double> published[] = {{1, 76}, {2, 64}, {3, 57}, {4, 51}, {5, 72}, {6, 59},
                                                {7, 90}, {8, 95}, {9, 90}, {10, 81}, {11, 83}, {12, 83}};
    for (const auto& [number, ra] : published)
        QTest::addRow("F%d", number) << number << ra;
}

void ColorRenderingTest::publishedIndices()
{
    QFETCH(int, number);
    QFETCH(double, ra);
    Illuminant lamp;
    QCOMPARE(Illuminant::createFluorescent(number, lamp), Success);
    double result = 0.0;
    // The status is checked first, since result would otherwise still be the 0.0 it started with.
    QCOMPARE(generalColorRenderingIndex(lamp.spectrum(), result), Success);
    // The published values are rounded to whole numbers.
    QVERIFY2(std::fabs(result - ra) <= 0.6, qPrintable(QString::number(result, 'f', 2)));
}

void ColorRenderingTest::referenceSourcesRenderPerfectly()
{
    Illuminant source;
    double ra = 0.0;
    QCOMPARE(Illuminant::createPlanckian(2700.0, source), Success);
    QCOMPARE(generalColorRenderingIndex(source.spectrum(), ra), Success);
    QVERIFY2(std::fabs(ra - 100.0) < 0.05, qPrintable(QString::number(ra, 'f', 3)));
    // The CIE method compares a lamp with a black body below 5000 K and with a daylight phase from
    // there on, so 2700 K and 6500 K cover both references.
    QCOMPARE(Illuminant::createDaylight(6500.0, source), Success);
    QCOMPARE(generalColorRenderingIndex(source.spectrum(), ra), Success);
    QVERIFY2(std::fabs(ra - 100.0) < 0.05, qPrintable(QString::number(ra, 'f', 3)));
    // A measured 36-band copy of A.
    QCOMPARE(Illuminant::createStandard(7, source), Success);
    QCOMPARE(generalColorRenderingIndex(source.spectrum().resampled(SpectralGrid::standard36()), ra), Success);
    // The coarser bands no longer match the reference exactly, hence a lower bound of 99 in place
    // of the 0.05 tolerance.
    QVERIFY2(ra > 99.0, qPrintable(QString::number(ra, 'f', 3)));
}

void ColorRenderingTest::refusals()
{
    double ra = -1.0;
    // A green line: no correlated colour temperature.
    std::vector<double> green(36, 0.0);
    green[17] = 1.0;
    QCOMPARE(generalColorRenderingIndex(Spectrum(SpectralGrid::standard36(), green), ra), OutOfRange);
    // An all-zero spectrum has no chromaticity and gives MathError, while an empty value list on
    // the same grid is rejected for its count.
    QCOMPARE(generalColorRenderingIndex(Spectrum(SpectralGrid::standard36(), std::vector<double>(36, 0.0)), ra),
             MathError);
    QCOMPARE(generalColorRenderingIndex(Spectrum(SpectralGrid::standard36(), {}), ra), WrongNumSpectrals);
    // One check at the end covers the three refusals, because ra is passed to each of them and
    // never reset.
    QCOMPARE(ra, -1.0);
}

PALIMOR_TEST_GUILESS_MAIN(ColorRenderingTest)
#include "tst_ColorRendering.moc"
