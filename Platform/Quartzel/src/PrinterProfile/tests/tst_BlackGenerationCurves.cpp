/*
 * Checks the curves that say how much black to use at each position from 0 to 100. Presets are
 * tested for their end points, order and refusals; the interpolation for passing through its
 * points without overshoot, for its handling of unsorted, repeated and single points, and for bad
 * arguments; and the largest black for presets and hand-made curves. A preset returns amounts and
 * positions as two parallel arrays, which the tests feed straight into the interpolation. Slots
 * ending in _data fill a table, and Qt Test runs the slot of the same name once for each row.
 */
#include "BlackGenerationCurves.h"
#include "TestEnvironment.h"

#include <cmath>
#include <limits>

using namespace Quartzel::PrinterProfile;

// Qt Test stores table cells as QVariant, so the type must be declared before addColumn and QFETCH
// can use it.
Q_DECLARE_METATYPE(BlackGeneration)

class BlackGenerationCurvesTest : public QObject {
    Q_OBJECT

private:
    // Reads a curve at a single position by passing arrays of length one to the interpolation.
    static double amountAt(const BlackCurvePoints& curve, double position)
    {
        double amount = 0;
        interpolateBlackCurve(curve.amounts.data(), curve.positions.data(), int(curve.amounts.size()), &position,
            &amount, 1);
        return amount;
    }

private slots:
    void presetsRunFromBlackStartToMaximumBlack_data()
    {
        QTest::addColumn<int>("strength");
        QTest::addColumn<double>("blackStart");
        QTest::addColumn<double>("maximumBlack");
        // These nine strengths are the whole accepted range; presetsRefuseBadArguments tries -1
        // and 9 just outside it.
        for (int strength = 0; strength <= 8; ++strength)
            QTest::newRow(qPrintable(QStringLiteral("strength %1").arg(strength))) << strength << 30.0 << 100.0;
        QTest::newRow("start 0") << 4 << 0.0 << 100.0;
        // A start above the maximum is valid, because the start is a position along the curve and
        // the maximum is an amount of black.
        QTest::newRow("start 90, max 87") << 7 << 90.0 << 87.0;
    }

    void presetsRunFromBlackStartToMaximumBlack()
    {
        QFETCH(int, strength);
        QFETCH(double, blackStart);
        QFETCH(double, maximumBlack);
        BlackCurvePoints curve;
        // QCOMPARE needs the same type on both sides, hence the cast of the status.
        QCOMPARE(presetBlackCurve(strength, blackStart, maximumBlack, curve), int(StatusSuccess));
        // The checks below index the first two points and the last, so the size has to be settled
        // first.
        QVERIFY(curve.amounts.size() >= 4);
        QCOMPARE(curve.amounts.size(), curve.positions.size());
        // (0, 0), (0, start) ... (maximum, 100), as the settings page and the
        // read-back of black start and maximum black expect.
        QCOMPARE(curve.amounts[0], 0.0);
        // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero:
        // only an exact 0 passes.
        QCOMPARE(curve.positions[0], 0.0);
        QCOMPARE(curve.amounts[1], 0.0);
        QCOMPARE(curve.positions[1], blackStart);
        QCOMPARE(curve.amounts.back(), maximumBlack);
        QCOMPARE(curve.positions.back(), 100.0);
        for (size_t i = 1; i < curve.amounts.size(); ++i) {
            // Equal neighbours are allowed: with a black start of 0 the first two points coincide.
            QVERIFY(curve.positions[i] >= curve.positions[i - 1]);
            QVERIFY(curve.amounts[i] >= curve.amounts[i - 1]);
        }
        // No black before the black start, whatever the interpolation does.
        QCOMPARE(amountAt(curve, blackStart * 0.5), 0.0);
    }

    void strongerPresetsPutMoreBlackIntoTheMidTones()
    {
        // Starting at -1 makes the weakest preset give more than 0 at the mid tone. After that
        // each step must add more than 1: if one strength gives 5, the next must exceed 6.
        double previous = -1;
        // The order is only asked of strengths 0 to 7, although 8 is accepted as well.
        for (int strength = 0; strength <= 7; ++strength) {
            BlackCurvePoints curve;
            QCOMPARE(presetBlackCurve(strength, 30, 100, curve), int(StatusSuccess));
            // Position 65 lies halfway between the black start of 30 and the end at 100.
            const double midTone = amountAt(curve, 65);
            QVERIFY2(midTone > previous + 1, qPrintable(QStringLiteral("strength %1: %2").arg(strength).arg(midTone)));
            previous = midTone;
        }
    }

    void presetsRefuseBadArguments_data()
    {
        QTest::addColumn<int>("strength");
        QTest::addColumn<double>("blackStart");
        QTest::addColumn<double>("maximumBlack");
        // Every ordered comparison with NaN is false, so a plain test for too small or too large
        // would let it through; it needs a check of its own.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("strength -1") << -1 << 30.0 << 100.0;
        QTest::newRow("strength 9") << 9 << 30.0 << 100.0;
        QTest::newRow("start NaN") << 4 << nan << 100.0;
        QTest::newRow("maximum NaN") << 4 << 30.0 << nan;
    }

    void presetsRefuseBadArguments()
    {
        QFETCH(int, strength);
        QFETCH(double, blackStart);
        QFETCH(double, maximumBlack);
        BlackCurvePoints curve;
        QCOMPARE(presetBlackCurve(strength, blackStart, maximumBlack, curve), int(StatusBadParameter));
    }

    // The settings page samples 200 values at positions 0, 0, 1, 1, ... 99, 99.
    void interpolationPassesThroughPointsWithoutOvershoot()
    {
        const double amounts[] = {0, 0, 20, 70, 95, 100};
        const double positions[] = {0, 30, 50, 70, 90, 100};
        double samples[200], result[200];
        // The integer division makes the pairs, so position p is found at index 2p.
        for (int k = 0; k < 200; ++k)
            samples[k] = k / 2;
        QCOMPARE(interpolateBlackCurve(amounts, positions, 6, samples, result, 200), int(StatusSuccess));
        for (int i = 0; i < 6; ++i) {
            const int k = int(positions[i]) * 2;
            // Position 50 is at index 100, but position 100 would be at 200, past the end of the
            // samples, so the last point is not compared.
            if (k < 200)
                QVERIFY(std::fabs(result[k] - amounts[i]) < 1e-9);
        }
        for (int k = 1; k < 200; ++k) {
            // The small slack is for rounding. A plain cubic spline could dip below 0 where the
            // flat start meets the rise at 30, and would fail here.
            QVERIFY(result[k] >= result[k - 1] - 1e-12); // monotone like the points
            QVERIFY(result[k] >= 0 && result[k] <= 100);
        }
        QCOMPARE(result[40], 0.0); // flat part before the black start stays flat
    }

    void interpolationKeepsLocalShapeOfUnevenPoints()
    {
        // Hand-made points that go up and down: no value beyond its neighbours.
        const double amounts[] = {0, 60, 20, 80};
        const double positions[] = {0, 30, 60, 100};
        // Covers the falling stretch from 60 down to 20, both ends included. Both ends are turning
        // points, where a smooth curve tends to swing past its points.
        for (double position = 30; position <= 60; position += 1.5) {
            double amount = 0;
            QCOMPARE(interpolateBlackCurve(amounts, positions, 4, &position, &amount, 1), int(StatusSuccess));
            QVERIFY2(amount <= 60 + 1e-9 && amount >= 20 - 1e-9, qPrintable(QString::number(amount)));
        }
    }

    void interpolationSortsPointsAndLetsTheLaterOfTwoEqualPositionsCount()
    {
        // Sorted, the points are (0, 0), (50, 10), (50, 50) and (100, 100) as position and amount.
        // Of the two at 50 the one given later wins, so the sort has to keep their order.
        const double amounts[] = {100, 0, 10, 50};
        const double positions[] = {100, 0, 50, 50};
        // The outer two positions lie beyond the points, where the end amounts are held: 0 at -10
        // and 100 at 120.
        const double at[] = {-10, 50, 120};
        double result[3];
        QCOMPARE(interpolateBlackCurve(amounts, positions, 4, at, result, 3), int(StatusSuccess));
        QCOMPARE(result[0], 0.0);
        QCOMPARE(result[1], 50.0);
        QCOMPARE(result[2], 100.0);
    }

    void interpolationOfOnePointIsConstant()
    {
        const double amount = 42, position = 10;
        const double at[] = {0, 50, 100};
        double result[3];
        QCOMPARE(interpolateBlackCurve(&amount, &position, 1, at, result, 3), int(StatusSuccess));
        for (double value : result)
            QCOMPARE(value, 42.0);
    }

    void interpolationRefusesBadArguments()
    {
        // The same array serves as amounts, positions and samples, so each call below differs from
        // a valid one in a single argument.
        const double values[] = {0, 100};
        double out[2];
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double withNan[] = {0, nan};
        QCOMPARE(interpolateBlackCurve(values, values, 0, values, out, 2), int(StatusBadParameter));
        QCOMPARE(interpolateBlackCurve(nullptr, values, 2, values, out, 2), int(StatusBadParameter));
        QCOMPARE(interpolateBlackCurve(values, values, 2, nullptr, out, 2), int(StatusBadParameter));
        QCOMPARE(interpolateBlackCurve(values, values, 2, values, nullptr, 2), int(StatusBadParameter));
        QCOMPARE(interpolateBlackCurve(values, values, 2, values, out, -1), int(StatusBadParameter));
        QCOMPARE(interpolateBlackCurve(withNan, values, 2, values, out, 2), int(StatusBadParameter));
        // With no samples to compute, null sample and result pointers are accepted.
        QCOMPARE(interpolateBlackCurve(values, values, 2, nullptr, nullptr, 0), int(StatusSuccess));
    }

    // The most black a black generation asks for anywhere on its curve.
    void largestBlackOfTheCurve_data()
    {
        QTest::addColumn<BlackGeneration>("black");
        QTest::addColumn<double>("largest");
        BlackGeneration preset;
        preset.strength = 2;
        preset.maximumBlack = 87;
        QTest::newRow("preset") << preset << 87.0;
        BlackGeneration hump;
        // Each pair is amount, then position: black peaks at 95 at position 70 and falls to 80 at
        // the end, so reading just the last point would give the wrong answer.
        hump.curve = {{0, 0}, {0, 30}, {95, 70}, {80, 100}};
        QTest::newRow("own curve rising above its end") << hump << 95.0;
        BlackGeneration over;
        over.curve = {{0, 0}, {120, 100}};
        QTest::newRow("amount above 100") << over << 100.0;
        BlackGeneration none;
        // Without a curve and with a strength outside the presets nothing limits black, so the
        // full 100 is expected.
        none.strength = -1;
        QTest::newRow("no curve: no limit") << none << 100.0;
    }

    void largestBlackOfTheCurve()
    {
        QFETCH(BlackGeneration, black);
        QFETCH(double, largest);
        QCOMPARE(largestBlack(black), largest);
    }
};

PALIMOR_TEST_GUILESS_MAIN(BlackGenerationCurvesTest)
#include "tst_BlackGenerationCurves.moc"
