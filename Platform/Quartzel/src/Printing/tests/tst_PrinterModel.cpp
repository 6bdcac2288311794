/*
 * Checks the printing classes against numbers that can be worked out by hand or produced by the
 * model itself. Ink sets are small constants, and a chart for the fitting test is printed by a
 * model with known parameters, so no measurement data is needed. Colours are compared by Lab
 * distance with tolerances suited to each calculation. Refusals are tested by turning the thrown
 * Failure into its status code, and each private slot runs as a test of its own under Qt Test.
 */
#include "BlackCurve.h"
#include "InkCharacterization.h"
#include "InkMixingModel.h"
#include "Separator.h"
#include "../../Objects/Failure.h"
#include "TestEnvironment.h"

#include <QtTest>

#include <cmath>

// The printer model under the engine's printer functions: black curves, the
// ink-mixing model, separation and fitting the model to a chart.
using namespace Quartzel;

namespace {

// Returns the status carried by a Failure, or success when nothing is thrown. Any other exception
// passes through and is not mistaken for a refusal.
template <class Call>
KZRStatus statusOf(Call&& call)
{
    try {
        call();
    } catch (const Failure& failure) {
        return failure.status;
    }
    return KZR_SUCCESS;
}

// Four process inks plus one extra, so that channels beyond black are exercised too. The first
// colour is the paper.
const InkSet& fiveInks()
{
    static const InkSet inks{{94, 0.5, -3}, {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}, {62, 58, 70}}};
    return inks;
}

double difference(const cmsCIELab& a, const cmsCIELab& b)
{
    // The plain CIE 1976 distance, the same measure the separator minimises.
    return cmsDeltaE(&a, &b);
}

}

class TestPrinterModel : public QObject
{
    Q_OBJECT
private slots:
    void curveThroughPoints()
    {
        // The points are deliberately out of order; sorted by position they are (0, 0), (30, 0),
        // (65, 40), (90, 80) and (100, 100).
        const double black[] = {100, 0, 0, 40, 80};
        const double position[] = {100, 0, 30, 65, 90};
        const BlackCurve curve = BlackCurve::fromPoints(black, position, 5);
        // Positions outside 0-100 take the value at the nearer end, as does 120 below.
        QCOMPARE(curve.blackAt(-5), 0.0);
        QCOMPARE(curve.blackAt(20), 0.0); // flat stays flat
        QCOMPARE(curve.blackAt(65), 40.0);
        QCOMPARE(curve.blackAt(120), 100.0);
        // Scans the curve in half steps to catch an interpolation that dips or overshoots between
        // points. Steps of 0.5 are exact in binary, so position 100 is included.
        double previous = 0;
        for (double p = 0; p <= 100; p += 0.5) {
            const double k = curve.blackAt(p);
            QVERIFY2(k >= previous - 1e-9 && k <= 100 + 1e-9, qPrintable(QString::number(p)));
            previous = k;
        }
        // Of two points at one position the last counts.
        const double twice[] = {0, 10, 20, 50};
        const double at[] = {0, 50, 50, 100};
        QCOMPARE(BlackCurve::fromPoints(twice, at, 4).blackAt(50), 20.0);
    }

    // Each preset must be zero at its black start and reach its maximum at 100. For strength 8
    // with start 30 and maximum 90, position 65 gives (65 - 30) / 70 * 90 = 45.
    void presets()
    {
        for (int strength = 0; strength <= 8; ++strength) {
            const BlackCurve curve = BlackCurve::preset(strength, 30, 90);
            QCOMPARE(curve.blackAt(30), 0.0);
            QVERIFY(std::fabs(curve.blackAt(100) - 90) < 1e-9);
            QCOMPARE(curve.maximumBlack(), 90.0);
            // Strength 0 has nothing weaker to be compared with, and 8 is left out of the
            // comparison.
            if (strength > 0 && strength < 8)
                QVERIFY(curve.blackAt(60) > BlackCurve::preset(strength - 1, 30, 90).blackAt(60));
        }
        // Strength 8 is the straight line from the black start.
        QVERIFY(std::fabs(BlackCurve::preset(8, 30, 90).blackAt(65) - 45) < 1e-6);
        // A black start at the very edge of the range must still give no black on paper.
        QCOMPARE(BlackCurve::preset(4, 0, 100).blackAt(0), 0.0);
    }

    void curveRefusals()
    {
        const double one[] = {5};
        const double bad[] = {0, std::nan("")};
        const double positions[] = {0, 100};
        // A single point is too few; the accepted call with two points below marks the smallest
        // valid curve.
        QCOMPARE(statusOf([&] { BlackCurve::fromPoints(one, one, 1); }), KZR_BAD_PARAMETER);
        QCOMPARE(statusOf([&] { BlackCurve::fromPoints(bad, positions, 2); }), KZR_BAD_PARAMETER);
        QCOMPARE(statusOf([&] { BlackCurve::fromPoints(nullptr, positions, 2); }), KZR_BAD_PARAMETER);
        QCOMPARE(statusOf([&] { BlackCurve::fromPoints(positions, positions, 2); }), KZR_SUCCESS);
        QCOMPARE(statusOf([] { BlackCurve::preset(9, 30, 100); }), KZR_BAD_PARAMETER);
        QCOMPARE(statusOf([] { BlackCurve::preset(-1, 30, 100); }), KZR_BAD_PARAMETER);
        QCOMPARE(statusOf([] { BlackCurve::preset(3, std::nan(""), 100); }), KZR_BAD_PARAMETER);
    }

    void modelPrintsPaperAndSolids()
    {
        const InkMixingModel model(fiveInks());
        double coverages[5] = {};
        // With no ink the absolute colour is the paper itself, while the relative one is scaled to
        // L* 100.
        QVERIFY(difference(model.absoluteLab(coverages), fiveInks().paper) < 1e-9);
        const cmsCIELab relativePaper = model.relativeLab(coverages);
        QVERIFY(std::fabs(relativePaper.L - 100) < 1e-9 && std::fabs(relativePaper.a) < 1e-9);
        for (int ink = 0; ink < 5; ++ink) {
            // Coverages are cleared on each pass so that exactly one ink is printed solid.
            std::fill(coverages, coverages + 5, 0.0);
            coverages[ink] = 1;
            QVERIFY(difference(model.absoluteLab(coverages), fiveInks().inks[size_t(ink)]) < 1e-6);
        }
        // All inks at once are darker than black alone, and not black as night.
        std::fill(coverages, coverages + 5, 1.0);
        // The upper bound is the L* of solid black in fiveInks. The lower one holds because the
        // model's surface reflection stops the product of five inks from approaching zero.
        const double all = model.absoluteLab(coverages).L;
        QVERIFY(all < 16 && all > 3);
        // A coverage curve that prints 50 % as 70 % makes the tint darker.
        InkMixingModel grown(fiveInks());
        // Between its points the curve is linear, so a nominal 0.25 lies halfway to 0.5 and yields
        // 0.35, as checked below.
        grown.setCoverageCurve(0, {{0, 0}, {0.5, 0.7}, {1, 1}});
        const double half[5] = {0.5, 0, 0, 0, 0};
        QVERIFY(grown.absoluteLab(half).L < model.absoluteLab(half).L - 3);
        QCOMPARE(grown.effectiveCoverage(0, 0.25), 0.35);
    }

    // Covers, in order, a set without inks, a paper without lightness, a colour that is not finite
    // and a Yule-Nielsen factor below 1. The first and last are parameter errors, the middle two
    // value errors.
    void modelRefusals()
    {
        QCOMPARE(statusOf([] { InkMixingModel(InkSet{{95, 0, 0}, {}}); }), KZR_BAD_PARAMETER);
        QCOMPARE(statusOf([] { InkMixingModel(InkSet{{0, 0, 0}, {{50, 0, 0}}}); }), KZR_BAD_VALUE);
        QCOMPARE(statusOf([] { InkMixingModel(InkSet{{95, 0, 0}, {{std::nan(""), 0, 0}}}); }), KZR_BAD_VALUE);
        QCOMPARE(statusOf([] { InkMixingModel(fiveInks(), 0.5); }), KZR_BAD_PARAMETER);
    }

    // Every separation stays within the ink limit; colours the printer can
    // make come back as they were.
    void separationKeepsTheInkLimit_data()
    {
        // The column names must match the QFETCH names in the test, which runs once per row. The
        // black type travels as an int and is cast back to the enum there.
        QTest::addColumn<int>("blackType");
        QTest::addColumn<double>("inkLimit");
        QTest::newRow("UCR/GCR 300") << 0 << 300.0;
        QTest::newRow("automatic 240") << 1 << 240.0;
        QTest::newRow("iterative 300") << 2 << 300.0;
        QTest::newRow("iterative 180") << 2 << 180.0;
    }

    void separationKeepsTheInkLimit()
    {
        QFETCH(int, blackType);
        QFETCH(double, inkLimit);
        const InkMixingModel model(fiveInks());
        const InkModelDevice device(model);
        SeparationSettings settings;
        settings.blackType = BlackType(blackType);
        settings.inkLimit = inkLimit;
        const Separator separator(device, settings);
        // Visits 9 x 9 x 9 = 729 targets, including ones no printer can make such as L* 0 with
        // strong chroma. The limit has to hold for those too, since they push the solver hardest.
        for (double L = 0; L <= 100; L += 12.5)
            for (double a = -100; a <= 100; a += 25)
                for (double b = -100; b <= 100; b += 25) {
                    const Cmyk cmyk = separator.separate({L, a, b});
                    double total = 0;
                    for (double ink : cmyk) {
                        QVERIFY(ink >= 0 && ink <= 1);
                        total += ink;
                    }
                    // The tolerance covers rounding in the sum only; the message names the target
                    // that failed.
                    QVERIFY2(total * 100 <= inkLimit + 1e-6, qPrintable(QString("%1 %2 %3").arg(L).arg(a).arg(b)));
                }
        // These 27 mixes use at most 150 % ink, below the smallest limit of 180 %, so the limit
        // cannot excuse a miss.
        for (double c = 0; c <= 0.5; c += 0.25)
            for (double m = 0; m <= 0.5; m += 0.25)
                for (double y = 0; y <= 0.5; y += 0.25) {
                    const double device5[5] = {c, m, y, 0, 0};
                    const cmsCIELab target = model.relativeLab(device5);
                    // Printed colours are compared, not ink amounts, because the separation may
                    // replace part of the three inks by black.
                    QVERIFY(difference(separator.print(separator.separate(target)), target) < 0.5);
                }
    }

    void blackReplacesGrey()
    {
        const InkMixingModel model(fiveInks());
        const InkModelDevice device(model);
        // Only the curve differs between the two; the other settings keep their defaults.
        SeparationSettings light, heavy;
        light.curve = BlackCurve::preset(0, 30, 100);
        heavy.curve = BlackCurve::preset(7, 30, 100);
        const cmsCIELab grey{45, 0, 0};
        const Cmyk lightGrey = Separator(device, light).separate(grey);
        const Cmyk heavyGrey = Separator(device, heavy).separate(grey);
        // Both separations aim at the same grey, so the one with more black has to use less of the
        // other inks.
        QVERIFY(heavyGrey[3] > lightGrey[3] + 0.1);
        QVERIFY(heavyGrey[0] + heavyGrey[1] + heavyGrey[2] < lightGrey[0] + lightGrey[1] + lightGrey[2]);
        QCOMPARE(statusOf([&] {
                     SeparationSettings wrong;
                     // Zero is just outside the valid range, which is above 0 and up to 400.
                     wrong.inkLimit = 0;
                     Separator(device, wrong);
                 }),
                 KZR_BAD_PARAMETER);
    }

    // A chart printed by a known model gives that model back.
    void characterizationFindsTheModel()
    {
        InkSet inks{{95, 0, -2}, {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}}};
        // A factor other than the default of 2.0, so the fit cannot pass by simply keeping the
        // default.
        InkMixingModel truth(inks, 2.5);
        // Only magenta prints heavier than nominal: 50 % acts as 62 %, the value looked for below.
        truth.setCoverageCurve(1, {{0, 0}, {0.5, 0.62}, {1, 1}});
        truth.setMeasuredOverprints({}); // Neugebauer form, as a measured chart gives
        std::vector<PrintedPatch> chart;
        // Gives 8 x 8 x 3 x 2 = 384 patches. The first is the one without any ink, which the erase
        // below depends on.
        const double steps[] = {0, 0.1, 0.25, 0.4, 0.5, 0.7, 0.85, 1};
        for (double c : steps)
            for (double m : steps)
                for (double y : {0.0, 0.5, 1.0})
                    for (double k : {0.0, 1.0}) {
                        const std::vector<double> coverages{c, m, y, k};
                        chart.push_back({coverages, truth.absoluteLab(coverages.data())});
                    }
        const InkMixingModel fitted = characterizeInks(chart, 4);
        QCOMPARE(fitted.yuleNielsen(), 2.5);
        // Fitted values are allowed a small error, here and in the mean difference over the chart.
        QVERIFY(std::fabs(fitted.effectiveCoverage(1, 0.5) - 0.62) < 0.01);
        QVERIFY(meanDifference(fitted, chart) < 0.3);
        chart.erase(chart.begin()); // no paper patch
        // Without a paper patch the fit has no reference for the bare sheet and must refuse the
        // chart.
        QCOMPARE(statusOf([&] { characterizeInks(chart, 4); }), KZR_TARGET_INVALID_DATA);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code is included at the
// end, after the definition.
PALIMOR_TEST_GUILESS_MAIN(TestPrinterModel)
#include "tst_PrinterModel.moc"
