/*
 * Checks four colour-difference formulas on Lab pairs: CIEDE2000, CIE76, CIE94 and CMC. CIEDE2000
 * is held against a published table and LittleCMS, CMC against LittleCMS, and CIE94 and CIE76
 * against worked values. The tables feed the test slots through Qt Test's _data mechanism, one row
 * per colour pair. Order of the two colours matters for CIE94, where the first is the standard,
 * but must not matter for CIEDE2000.
 */
#include "TestEnvironment.h"

#include "Colorimetry/ColorDifference.h"

#include <lcms2.h>

using Colorimetry::Triple;

// Lets Qt Test keep a Triple in a QVariant, which the lab1 and lab2 columns depend on.
Q_DECLARE_METATYPE(Triple)

class ColorDifferenceTest : public QObject {
    Q_OBJECT

private slots:
    void deltaE2000MatchesPublishedPairs_data();
    void deltaE2000MatchesPublishedPairs();
    void deltaE2000WeightsDivideTheirTerm();
    void deltaE76IsEuclidean();
    void deltaE94_data();
    void deltaE94();
    void deltaECmcAgreesWithLittleCms_data();
    void deltaECmcAgreesWithLittleCms();
};

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical
// observations", Table 1: L*a*b* of both colours and the difference.
static const double sharmaPairs[34][7] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
    {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
    {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
    {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
    {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
    {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
    {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

// Pairs 9 to 12 differ by 0.0001 in one b*, yet the result jumps from 7.1792 to 7.2195 between
// pairs 10 and 11. The hue difference passes 180 degrees there and the mean hue moves to the
// opposite side, so a wrong comparison in that branch shows up in these rows.
void ColorDifferenceTest::deltaE2000MatchesPublishedPairs_data()
{
    QTest::addColumn<Triple>("lab1");
    QTest::addColumn<Triple>("lab2");
    QTest::addColumn<double>("expected");
    for (int i = 0; i < 34; ++i) {
        // Columns 0 to 2 are the first colour, 3 to 5 the second and 6 the difference. Row names
        // count from 1, as the published table does.
        const double* p = sharmaPairs[i];
        QTest::addRow("pair %d", i + 1) << Triple{p[0], p[1], p[2]} << Triple{p[3], p[4], p[5]} << p[6];
    }
}

void ColorDifferenceTest::deltaE2000MatchesPublishedPairs()
{
    QFETCH(Triple, lab1);
    QFETCH(Triple, lab2);
    QFETCH(double, expected);
    // The published differences are rounded to four decimals.
    QVERIFY(std::fabs(Colorimetry::deltaE2000(lab1, lab2, 1, 1, 1) - expected) <= 0.5e-4 + 1e-12);
    // Swapping the colours flips the signs of the lightness, chroma and hue differences together.
    // These enter as squares or as a product of two, so the result must stay the same.
    QVERIFY(std::fabs(Colorimetry::deltaE2000(lab2, lab1, 1, 1, 1) - expected) <= 0.5e-4 + 1e-12);
}

void ColorDifferenceTest::deltaE2000WeightsDivideTheirTerm()
{
    // A pure lightness difference: doubling kL halves the difference, kC and kH
    // have no effect. LittleCMS computes the same weighted formula.
    const Triple lab1{40.0, 0.0, 0.0}, lab2{50.0, 0.0, 0.0};
    // The mean lightness is 45, so SL = 1 + 0.015 * 25 / sqrt(45) = 1.0559 and the difference is
    // 10 / 1.0559 = 9.47, which kL = 2 halves to about 4.74.
    const double plain = Colorimetry::deltaE2000(lab1, lab2, 1, 1, 1);
    QCOMPARE(Colorimetry::deltaE2000(lab1, lab2, 2, 1, 1), plain / 2.0);
    QCOMPARE(Colorimetry::deltaE2000(lab1, lab2, 1, 3, 3), plain);
    // With lightness, chroma and hue all differing and three unequal weights, a weight applied to
    // the wrong term changes the result.
    const cmsCIELab a{36.4612, 47.8580, 18.3852}, b{36.2715, 50.5065, 21.2231};
    QVERIFY(std::fabs(Colorimetry::deltaE2000({a.L, a.a, a.b}, {b.L, b.a, b.b}, 1.5, 0.8, 2.0)
                      - cmsCIE2000DeltaE(&a, &b, 1.5, 0.8, 2.0))
            < 1e-9);
}

void ColorDifferenceTest::deltaE76IsEuclidean()
{
    // The squared differences are 100 + 9 + 16 = 125.
    QCOMPARE(Colorimetry::deltaE76({50, 10, 10}, {60, 13, 14}), std::sqrt(125.0));
    // QCOMPARE scales its tolerance for doubles with the smaller operand, so against 0.0 the
    // result has to be exactly zero.
    QCOMPARE(Colorimetry::deltaE76({50, 10, 10}, {50, 10, 10}), 0.0);
}

void ColorDifferenceTest::deltaE94_data()
{
    // Values of the CIE 116-1995 formula with the graphic-arts constants, the
    // first colour being the standard.
    QTest::addColumn<Triple>("lab1");
    QTest::addColumn<Triple>("lab2");
    QTest::addColumn<double>("kL");
    QTest::addColumn<double>("expected");
    // The standard's chroma is 2.5, so SC = 1 + 0.045 * 2.5 = 1.1125 and SH = 1 + 0.015 * 2.5 =
    // 1.0375.
    QTest::newRow("large") << Triple{50, 2.5, 0} << Triple{73, 25, -18} << 1.0 << 34.689163;
    // With the chroma of 30.8 as standard, SC grows to 2.386 and SH to 1.462, so the same two
    // colours lie closer together.
    QTest::newRow("large, standard swapped") << Triple{73, 25, -18} << Triple{50, 2.5, 0} << 1.0 << 26.139752;
    QTest::newRow("green") << Triple{60.2574, -34.0099, 36.2677} << Triple{60.4626, -34.1751, 39.4387} << 1.0
                           << 1.390995;
    // Chroma 0 in the standard makes both SC and SH 1, which leaves the plain distance sqrt(1 + 4)
    // = 2.236068.
    QTest::newRow("neutral standard") << Triple{50, 0, 0} << Triple{50, -1, 2} << 1.0 << 2.236068;
    // Only the lightness term shrinks: 23 squared is 529, and dividing by kL squared gives 132.25.
    QTest::newRow("kL 2") << Triple{50, 2.5, 0} << Triple{73, 25, -18} << 2.0 << 28.400494;
}

void ColorDifferenceTest::deltaE94()
{
    QFETCH(Triple, lab1);
    QFETCH(Triple, lab2);
    QFETCH(double, kL);
    QFETCH(double, expected);
    // The expected values carry six decimals, so their rounding alone can take up to half of this
    // tolerance.
    QVERIFY(std::fabs(Colorimetry::deltaE94(lab1, lab2, kL, 1, 1) - expected) < 1e-6);
}

void ColorDifferenceTest::deltaECmcAgreesWithLittleCms_data()
{
    QTest::addColumn<Triple>("lab1");
    QTest::addColumn<Triple>("lab2");
    QTest::addColumn<double>("lightness");
    QTest::addColumn<double>("chroma");
    QTest::newRow("1:1 blue") << Triple{50, 2.6772, -79.7751} << Triple{50, 0, -82.7485} << 1.0 << 1.0;
    // L* of the first colour is below 16, where CMC replaces its lightness formula by the constant
    // 0.511.
    QTest::newRow("1:1 dark") << Triple{6.7747, -0.2908, -2.4247} << Triple{5.8714, -0.0985, -2.2286} << 1.0 << 1.0;
    QTest::newRow("2:1 red") << Triple{36.4612, 47.858, 18.3852} << Triple{36.2715, 50.5065, 21.2231} << 2.0 << 1.0;
    // CMC uses a different hue term between 164 and 345 degrees. This pair and the blue one fall
    // inside that range, the red one at about 21 degrees outside it.
    QTest::newRow("1:1 hue 200") << Triple{60, -30, -11} << Triple{62, -28, -9} << 1.0 << 1.0;
    QTest::newRow("1:1 far") << Triple{50, 2.5, 0} << Triple{73, 25, -18} << 1.0 << 1.0;
}

void ColorDifferenceTest::deltaECmcAgreesWithLittleCms()
{
    QFETCH(Triple, lab1);
    QFETCH(Triple, lab2);
    QFETCH(double, lightness);
    QFETCH(double, chroma);
    // The first colour is the standard for both functions; CMC takes its weights from it, so
    // swapping a and b would change the result.
    const cmsCIELab a{lab1[0], lab1[1], lab1[2]}, b{lab2[0], lab2[1], lab2[2]};
    QVERIFY(std::fabs(Colorimetry::deltaECmc(lab1, lab2, lightness, chroma) - cmsCMCdeltaE(&a, &b, lightness, chroma))
            < 1e-9);
}

// The class has no header, so its meta-object code comes in through the .moc include below.
PALIMOR_TEST_GUILESS_MAIN(ColorDifferenceTest)
#include "tst_ColorDifference.moc"
