/*
 * Checks three small settings objects of the engine, which are created from plain values and read
 * back through getters. Creation either succeeds and gives an object that returns the same values,
 * or gives a status that names the refusal and no object; the tests check both sides together.
 * Owned wrappers release what was created. The black type is the exception among the values read:
 * it is not passed in but follows from the other settings.
 */
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

#include <limits>

// Ink limit, black generation and extra-ink generation: what they keep, what
// they refuse and the black type the engine derives.
using namespace ParamsTest;

namespace {

using InkLimit = Owned<QuvInkLimitRef, QuvInkLimitRelease>;
using BlackGeneration = Owned<QuvBlackGenerationRef, QuvBlackGenerationRelease>;
using InkGeneration = Owned<QuvInkGenerationRef, QuvInkGenerationRelease>;
using Values = std::vector<double>;

// A NaN compares false with any bound, so a range check written as "below or above" lets it pass.
// The tests expect KZR_BAD_VALUE for it, not KZR_OUT_OF_RANGE.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Two arrays of equal length in the order the getters fill them: black and lightness for black
// generation, amounts and positions for ink generation.
struct Curve {
    Values first, second;
};

// Asks for the number of points first, because the getter refuses a buffer that is too small. The
// status pointer may be null in both calls.
Curve blackCurve(QuvBlackGenerationRef generation)
{
    const int count = QuvBlackGenerationGetCurveNumberOfPoints(generation, nullptr);
    Curve curve{Values(size_t(count)), Values(size_t(count))};
    QuvBlackGenerationGetCurvePoints(generation, curve.first.data(), curve.second.data(), count, nullptr);
    return curve;
}

// Works like blackCurve(), but first holds the amounts and second the positions, the order in
// which creation takes them.
Curve inkCurve(QuvInkGenerationRef generation)
{
    const int count = QuvInkGenerationGetCurveNumberOfPoints(generation, nullptr);
    Curve curve{Values(size_t(count)), Values(size_t(count))};
    QuvInkGenerationGetCurvePoints(generation, curve.first.data(), curve.second.data(), count, nullptr);
    return curve;
}

}

class TestQuartzelInkSettings : public QObject
{
    Q_OBJECT
private slots:
    void inkLimits_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("status");
        // The limit is a sum over the channels at 100 percent each: 400 for four inks, 300 for
        // RGB, 800 for eight channels. The last row goes one past that, to 801.
        QTest::newRow("CMYK 400") << 9 << 400 << 0;
        QTest::newRow("CMYK 287") << 9 << 287 << 0;
        QTest::newRow("RGB 300") << 5 << 300 << 0;
        QTest::newRow("CMYK+4 800") << 16 << 800 << 0;
        // This space is accepted although it names no channels, while Lab and CMY below are
        // refused for the space itself.
        QTest::newRow("no colour space yet") << 29 << 200 << 0;
        QTest::newRow("Lab") << 1 << 300 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("CMY") << 10 << 300 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("zero") << 9 << 0 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("above eight channels") << 16 << 801 << int(KZR_OUT_OF_RANGE);
    }
    void inkLimits()
    {
        QFETCH(int, space);
        QFETCH(int, percent);
        QFETCH(int, status);
        KZRStatus answered = -1;
        InkLimit limit(QuvInkLimitCreate(space, percent, &answered));
        QCOMPARE(answered, status);
        // An object exists exactly when the status is success, so a refusal can't hand out a
        // half-made limit.
        QCOMPARE(limit.get() != nullptr, status == KZR_SUCCESS);
        if (limit) {
            QCOMPARE(QuvInkLimitGetInkValue(limit, &answered), percent);
            QCOMPARE(answered, KZR_SUCCESS);
        }
    }

    void blackGenerationKeepsItsSettings()
    {
        // Point i pairs black[i] with lightness[i]: black rises from 0 to 100 while lightness
        // falls from 100 to 0.
        const Values black{0, 20, 60, 100};
        const Values lightness{100, 70, 30, 0};
        KZRStatus status = -1;
        BlackGeneration generation(
            QuvBlackGenerationCreate(true, false, black.data(), lightness.data(), 4, 6, 35.0, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(QuvBlackGenerationGetUseMaximumBlack(generation, &status));
        QVERIFY(!QuvBlackGenerationGetIsIntelligentBlackEnabled(generation, &status));
        QCOMPARE(QuvBlackGenerationGetBlackWidth(generation, &status), 35.0);
        // The 6 passed as strength at creation is what comes back as the curve type.
        QCOMPARE(QuvBlackGenerationGetCurveType(generation, &status), 6);
        QCOMPARE(QuvBlackGenerationGetCurveNumberOfPoints(generation, &status), 4);
        QCOMPARE(status, KZR_SUCCESS);
        const Curve curve = blackCurve(generation);
        QCOMPARE(curve.first, black);
        QCOMPARE(curve.second, lightness);

        // Room for two of the four points. The call must refuse as a whole: both entries keep
        // their zeros, so no part of the curve is copied. One array can serve for both outputs
        // because nothing may be written.
        Values small(2);
        QuvBlackGenerationGetCurvePoints(generation, small.data(), small.data(), 2, &status);
        QCOMPARE(status, KZR_BUFFER_TOO_SMALL);
        QCOMPARE(small, (Values{0, 0}));
    }

    // The black type follows from the settings: intelligent black is the
    // iterative kind, a curve or a strength is UCR/GCR, neither is automatic.
    void derivedBlackType_data()
    {
        QTest::addColumn<bool>("intelligent");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("strength");
        QTest::addColumn<int>("type");
        // Intelligent black decides first: type 2 comes out with a curve and with a strength
        // alone. Without it, a curve or a strength gives 0, and -1 for both gives 1.
        QTest::newRow("intelligent with curve") << true << 3 << 4 << 2;
        QTest::newRow("intelligent, fixed strength 7") << true << 0 << 7 << 2;
        QTest::newRow("curve") << false << 3 << -1 << 0;
        QTest::newRow("strength only") << false << -1 << 3 << 0;
        QTest::newRow("neither") << false << -1 << -1 << 1;
    }
    void derivedBlackType()
    {
        QFETCH(bool, intelligent);
        QFETCH(int, points);
        QFETCH(int, strength);
        QFETCH(int, type);
        const Values black{0, 50, 100};
        const Values lightness{100, 40, 0};
        KZRStatus status = -1;
        // The arrays are passed only when there are points; counts of 0 and -1 go in with null
        // pointers and are accepted.
        BlackGeneration generation(QuvBlackGenerationCreate(false, intelligent, points > 0 ? black.data() : nullptr,
                                                            points > 0 ? lightness.data() : nullptr, points, strength,
                                                            100.0, &status));
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(QuvBlackGenerationGetBlackType(generation, &status), type);
        // A count of -1 means no curve and reads back as 0.
        QCOMPARE(QuvBlackGenerationGetCurveNumberOfPoints(generation, nullptr), std::max(points, 0));
    }

    void blackGenerationRefusals_data()
    {
        QTest::addColumn<Values>("black");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("strength");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("status");
        // Each row has one fault and is otherwise acceptable. A strength of -1 is allowed and
        // means none, so -2 is the first value below the range.
        QTest::newRow("strength 9") << Values{} << -1 << 9 << 50.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("strength -2") << Values{} << -1 << -2 << 50.0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("width 101") << Values{} << -1 << 4 << 101.0 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("width NaN") << Values{} << -1 << 4 << NaN << int(KZR_BAD_VALUE);
        QTest::newRow("count -2") << Values{} << -2 << 4 << 50.0 << int(KZR_BAD_PARAMETER);
        // A count of 3 promises points that the null arrays don't hold; this must be noticed
        // before they are read.
        QTest::newRow("points without arrays") << Values{} << 3 << 4 << 50.0 << int(KZR_INVALID_PTR);
        QTest::newRow("K above 100") << Values{0, 120} << 2 << 4 << 50.0 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("K NaN") << Values{0, NaN} << 2 << 4 << 50.0 << int(KZR_BAD_VALUE);
    }
    void blackGenerationRefusals()
    {
        QFETCH(Values, black);
        QFETCH(int, count);
        QFETCH(int, strength);
        QFETCH(double, width);
        QFETCH(int, status);
        // Lightness stays at a valid 50 throughout, so only the black values can cause a refusal
        // for a point. It has as many entries as black.
        const Values lightness(black.size(), 50.0);
        KZRStatus answered = -1;
        BlackGeneration generation(QuvBlackGenerationCreate(false, true, black.empty() ? nullptr : black.data(),
                                                            black.empty() ? nullptr : lightness.data(), count,
                                                            strength, width, &answered));
        QCOMPARE(answered, status);
        QVERIFY(!generation);
    }

    // The extra-ink curve presets as the program sends them.
    void inkGenerationPresets_data()
    {
        QTest::addColumn<Values>("positions");
        QTest::addColumn<Values>("amounts");
        // Positions run from 0 to 100 and amounts from 0 to 1, paired by index: curve 0 has no
        // extra ink up to 24 and the full amount from 64 on.
        QTest::newRow("curve 0") << Values{0, 24, 64, 100} << Values{0, 0, 1, 1};
        QTest::newRow("curve 1") << Values{0, 11, 56, 100} << Values{0, 0, 1, 1};
        QTest::newRow("curve 2") << Values{0, 56, 100} << Values{0, 1, 1};
        QTest::newRow("curve 3") << Values{0, 56, 100} << Values{0.5, 1, 1};
        QTest::newRow("curve 4") << Values{0, 100} << Values{1, 1};
    }
    void inkGenerationPresets()
    {
        QFETCH(Values, positions);
        QFETCH(Values, amounts);
        KZRStatus status = -1;
        // Amounts come before positions, and the status stands ahead of the last two values, the
        // neutral amount and the hue likeness. Swapped arrays would be refused or read back the
        // wrong way round.
        InkGeneration generation(QuvInkGenerationCreate(true, amounts.data(), positions.data(), int(amounts.size()),
                                                        &status, 40.0, 65.0));
        QCOMPARE(status, KZR_SUCCESS);
        QVERIFY(QuvInkGenerationGetPreserveGamut(generation, &status));
        QCOMPARE(QuvInkGenerationGetNeutralAmount(generation, &status), 40.0);
        QCOMPARE(QuvInkGenerationGetHueLikeness(generation, &status), 65.0);
        const Curve curve = inkCurve(generation);
        QCOMPARE(curve.first, amounts);
        QCOMPARE(curve.second, positions);
        QCOMPARE(status, KZR_SUCCESS);
    }

    void inkGenerationRefusals()
    {
        const Values amounts{0, 1.5};
        const Values positions{0, 100};
        const Values badPositions{0, 120};
        const Values fine{0, 1};
        // Every entry breaks a single rule and takes the rest from valid arrays, so the status
        // shows which check answered. The hue likeness is a valid 50 for all of them.
        const struct {
            const char* name;
            const double* amounts;
            const double* positions;
            int count;
            double neutral;
            KZRStatus status;
        } refused[] = {{"no points", fine.data(), positions.data(), 0, 50, KZR_BAD_PARAMETER},
                       {"amount 1.5", amounts.data(), positions.data(), 2, 50, KZR_OUT_OF_RANGE},
                       {"position 120", fine.data(), badPositions.data(), 2, 50, KZR_OUT_OF_RANGE},
                       {"neutral 101", fine.data(), positions.data(), 2, 101, KZR_OUT_OF_RANGE},
                       {"no positions", fine.data(), nullptr, 2, 50, KZR_INVALID_PTR}};
        for (const auto& settings : refused) {
            KZRStatus status = -1;
            InkGeneration generation(
                QuvInkGenerationCreate(false, settings.amounts, settings.positions, settings.count, &status,
                                       settings.neutral, 50.0));
            // The loop has no data rows to name a failure, so the entry's name is given as the
            // message.
            QVERIFY2(status == settings.status && !generation, settings.name);
        }
    }

    // Getters given null return the zero of their type and say why in the status.
    void handlesAreChecked()
    {
        KZRStatus status = -1;
        QCOMPARE(QuvInkLimitGetInkValue(nullptr, &status), 0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // 0 is also a real black type, the one for a curve or a strength, so only the status tells
        // this answer from a true one.
        QCOMPARE(QuvBlackGenerationGetBlackType(nullptr, &status), 0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        double x = 0, y = 0;
        // The buffers are real and large enough for one point, which leaves the null handle as the
        // only thing to refuse.
        QuvBlackGenerationGetCurvePoints(nullptr, &x, &y, 1, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QCOMPARE(QuvInkGenerationGetHueLikeness(nullptr, &status), 0.0);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // Releasing null must do nothing; the test passes when the three calls return.
        QuvInkLimitRelease(nullptr);
        QuvBlackGenerationRelease(nullptr);
        QuvInkGenerationRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelInkSettings)
#include "tst_QuartzelInkSettings.moc"
