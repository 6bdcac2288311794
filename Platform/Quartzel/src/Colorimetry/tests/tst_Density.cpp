/*
 * Checks density calculation against reference figures, against flat spectra whose density is
 * easily worked out, and against input that must be refused. The helpers build 36-band spectra
 * from 380 to 730 nm, and computeDensity turns one into a vector with a density per channel. Qt
 * Test runs a _data function first, then the test of the same name once per row. The refusal tests
 * preset the output to 9.0 to show that a failed call leaves it alone.
 */
#include "TestEnvironment.h"

#include "Colorimetry/Density.h"

using namespace Colorimetry;

Q_DECLARE_METATYPE(DensityKind)

namespace {

// A bell curve on a floor of 0.05: band 10, at 480 nm, reaches 0.05 + 0.85 = 0.90, while band 35,
// at 730 nm, is practically down to 0.05. The ink thus absorbs long wavelengths, and the last of
// three expected densities is the highest, close to -log10(0.05) = 1.30.
Spectrum cyanInk()
{
    std::vector<double> values;
    for (int band = 0; band < 36; ++band)
        values.push_back(0.05 + 0.85 * std::exp(-std::pow((380.0 + 10.0 * band - 480.0) / 60.0, 2.0)));
    return Spectrum(SpectralGrid::standard36(), values);
}

Spectrum flat(double factor)
{
    return Spectrum(SpectralGrid::standard36(), std::vector<double>(36, factor));
}

}

class DensityTest : public QObject {
    Q_OBJECT

private slots:
    void densitiesOfAnInk_data();
    void densitiesOfAnInk();
    void neutralsHaveTheirDensityOnEveryChannel_data();
    void neutralsHaveTheirDensityOnEveryChannel();
    void statusIIsNotAvailable();
    void badSpectraAreRefused();
};

void DensityTest::densitiesOfAnInk_data()
{
    // ISO 5-3 densities of the ink (its ends held beyond 380 and 730 nm), as
    // computed by python3-colormath's density module.
    QTest::addColumn<DensityKind>("kind");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::newRow("Status T") << DensityKind::StatusT << std::vector<double>{0.1422100001, 0.3382930192, 1.2160316028};
    QTest::newRow("Status A") << DensityKind::StatusA << std::vector<double>{0.1954288886, 0.3715759232, 1.2759438047};
    QTest::newRow("Status M") << DensityKind::StatusM << std::vector<double>{0.1479512173, 0.4435440683, 1.2964897306};
    QTest::newRow("Status E") << DensityKind::StatusE << std::vector<double>{0.2153320455, 0.3382854778, 1.2160012794};
    QTest::newRow("ISO visual") << DensityKind::IsoVisual << std::vector<double>{0.6383514874};
    QTest::newRow("ISO Type 1") << DensityKind::IsoType1 << std::vector<double>{0.7039084270};
    QTest::newRow("ISO Type 2") << DensityKind::IsoType2 << std::vector<double>{0.3338107787};
}

void DensityTest::densitiesOfAnInk()
{
    QFETCH(DensityKind, kind);
    QFETCH(std::vector<double>, expected);
    std::vector<double> densities;
    QCOMPARE(computeDensity(kind, cyanInk(), densities), Success);
    // The size check must precede the loop, which indexes both vectors; a failing QCOMPARE returns
    // from the test.
    QCOMPARE(densities.size(), expected.size());
    QCOMPARE(static_cast<std::size_t>(densityChannelCount(kind)), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(densities[i] - expected[i]) < 1e-9, qPrintable(QString::number(densities[i], 'f', 10)));
}

void DensityTest::neutralsHaveTheirDensityOnEveryChannel_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("density");
    QTest::newRow("paper white") << 1.0 << 0.0;
    QTest::newRow("10 %") << 0.1 << 1.0;
    QTest::newRow("1 %") << 0.01 << 2.0;
    // Zero has no finite logarithm, so density stops at 5.0, that of a factor of 0.00001; negative
    // noise ends there too.
    QTest::newRow("black") << 0.0 << 5.0;
    QTest::newRow("noise below zero") << -0.002 << 5.0;
}

void DensityTest::neutralsHaveTheirDensityOnEveryChannel()
{
    QFETCH(double, factor);
    QFETCH(double, density);
    // With a flat spectrum the channel weighting cancels out, leaving -log10(factor) everywhere:
    // 0.1 gives 1.0.
    for (DensityKind kind : {DensityKind::StatusT, DensityKind::StatusE, DensityKind::IsoVisual, DensityKind::IsoType2}) {
        std::vector<double> densities;
        QCOMPARE(computeDensity(kind, flat(factor), densities), Success);
        for (double value : densities)
            QVERIFY(std::fabs(value - density) < 1e-12);
    }
}

void DensityTest::statusIIsNotAvailable()
{
    std::vector<double> densities{9.0};
    QCOMPARE(computeDensity(DensityKind::StatusI, cyanInk(), densities), ColorSpaceNotSupported);
    QCOMPARE(densities, std::vector<double>{9.0});
    DensityKind kind;
    // Code 28 is still recognised although its density cannot be computed. The && reads kind only
    // after the conversion has set it.
    QVERIFY(densityKindFromCode(28, kind) && kind == DensityKind::StatusI);
    QVERIFY(!densityKindFromCode(20, kind));
    QVERIFY(!densityKindFromCode(29, kind));
}

void DensityTest::badSpectraAreRefused()
{
    std::vector<double> densities{9.0};
    QCOMPARE(computeDensity(DensityKind::StatusT, Spectrum(SpectralGrid::standard36(), {}), densities),
             WrongNumSpectrals);
    std::vector<double> values(36, 0.5);
    // One bad band, here 410 nm, is enough to refuse the whole spectrum.
    values[3] = std::nan("");
    QCOMPARE(computeDensity(DensityKind::StatusT, Spectrum(SpectralGrid::standard36(), values), densities),
             BadValue);
    QCOMPARE(densities, std::vector<double>{9.0});
}

PALIMOR_TEST_GUILESS_MAIN(DensityTest)
#include "tst_Density.moc"
