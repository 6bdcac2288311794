/*
 * Builds optimisation charts from ICC profiles and measures them against Little CMS. The _data
 * slots supply the rows; the slot of the same name makes a chart for each row and checks its
 * status, device values, locations and, where a limit is given, how closely it covers the
 * printable colours. Coverage is found by converting chart patches and random device colours to
 * Lab with the same profile and taking the worst distance to the nearest patch. Other slots check
 * refused input and that a repeated call gives the same chart.
 */
#include "PrinterTestSupport.h"

#include <QSet>

#include <algorithm>
#include <numeric>

#include <random>

// Optimisation charts of printer profiles: device colours with locations
// that start with paper and solids and spread evenly over the gamut.
using namespace EngineTest;
using namespace PrinterTest;

namespace {

// Owns the chart array and releases it with the count stored beside it, so the two must stay in
// step. A copy would release the array twice, which is why makeTarget hands it out in a
// unique_ptr.
struct Target {
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = -1;
    ~Target() { QuvReleaseChart(colors, count); }
};

std::unique_ptr<Target> makeTarget(const QString& profile, int count)
{
    auto target = std::make_unique<Target>();
    // The temporary made by text() lives until the end of this statement, long enough for the call
    // to read the path.
    target->colors = QuvOptimizedTargetCreateFromProfile(text(profile).get(), count, &target->status);
    // A refused call leaves no array, so the count becomes 0 and the destructor does not claim
    // patches that were never made.
    target->count = target->colors ? count : 0;
    return target;
}

// Little CMS pixel format for ink values held as doubles. CMYK has its own constant; other counts
// step up from PT_MCH1, so 6 channels give PT_MCH1 + 5, the six-colour type. BYTES_SH(0) together
// with FLOAT_SH(1) is how the library marks a double.
unsigned inkFormat(int channels)
{
    return channels == 4 ? unsigned(TYPE_CMYK_DBL)
                         : unsigned(COLORSPACE_SH(PT_MCH1 + channels - 1) | CHANNELS_SH(channels) | BYTES_SH(0) | FLOAT_SH(1));
}

}

class TestQuartzelOptimizationTarget : public QObject
{
    Q_OBJECT
private slots:
    void charts_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("channels");
        // Top of the device range: 100 for ink percentages and 255 for RGB.
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("coverage");
        // Coverage: the largest distance from a printable colour to the nearest
        // chart colour. A CMYK+2 chart made from separations alone (no extra
        // ink but the solids) missed the extra inks' colours by 38 units.
        QTest::newRow("CMYK, 200") << "CMYK-Profile.icc" << 200 << int(kQuvColorSpace_CMYK) << 4 << 100.0 << 16.0;
        // Three patches cannot hold paper and four solids, so the negative coverage ends charts()
        // before the solids and the distances are checked.
        QTest::newRow("CMYK, 3") << "CMYK-Profile.icc" << 3 << int(kQuvColorSpace_CMYK) << 4 << 100.0 << -1.0;
        QTest::newRow("sRGB, 150") << "sRGB-Profile.icc" << 150 << int(kQuvColorSpace_RGB) << 3 << 255.0 << 20.0;
        QTest::newRow("CMYK+2, 120") << "CMYK_2-Profile.icc" << 120 << int(kQuvColorSpace_CMYKPlus2) << 6 << 100.0
                                     << 23.0;
    }

    void charts()
    {
        QFETCH(QString, profile);
        QFETCH(int, count);
        QFETCH(int, space);
        QFETCH(int, channels);
        QFETCH(double, largest);
        QFETCH(double, coverage);
        const auto target = makeTarget(builtinProfile(profile), count);
        QCOMPARE(target->status, KZR_SUCCESS);
        QVERIFY(target->colors);
        QSet<QString> places, devices;
        std::vector<std::vector<double>> chart;
        for (int i = 0; i < count; ++i) {
            QuvColorRef patch = target->colors[i];
            KZRStatus status = -1;
            QCOMPARE(int(QuvColorGetColorSpace(patch, &status)), space);
            const std::vector<double> device = coordinates(patch);
            QCOMPARE(int(device.size()), channels);
            QString key;
            for (double value : device) {
                // The small tolerance admits rounding at both ends of the range, not real
                // overshoot.
                QVERIFY(value >= -1e-9 && value <= largest + 1e-9);
                // Three decimals decide whether patches are equal: 12.0001 and 12.0002 both become
                // "12.000" and would count as a repeat.
                key += QString::number(value, 'f', 3) + ' ';
            }
            devices.insert(key);
            chart.push_back(device);
            QCOMPARE(locationValue(patch, "Page"), QStringLiteral("1"));
            QCOMPARE(locationValue(patch, "SampleID"), QString::number(i + 1));
            // The separator keeps places apart: row 1, column 12 gives "1/12" and row 11, column 2
            // gives "11/2", which would both read "112" without it.
            places.insert(locationValue(patch, "Row") + '/' + locationValue(patch, "Column"));
        }
        QCOMPARE(devices.size(), count); // no patch twice
        QCOMPARE(places.size(), count);  // one place each
        // Paper first: no ink, or RGB white.
        const double paper = space == kQuvColorSpace_RGB ? 255.0 : 0.0;
        for (double value : chart[0])
            QCOMPARE(value, paper);
        if (coverage < 0)
            return;
        // Every solid is on the chart.
        for (int ink = 0; space != kQuvColorSpace_RGB && ink < channels; ++ink) {
            // The search compares doubles exactly, so a solid must be stored as precisely 100 in
            // one channel and 0 in the others; 99.999 would not be found.
            std::vector<double> solid(size_t(channels), 0.0);
            solid[size_t(ink)] = largest;
            QVERIFY2(std::find(chart.begin(), chart.end(), solid) != chart.end(), qPrintable(QString::number(ink)));
        }
        // Even coverage: any printable colour has a chart colour near it.
        const unsigned format = space == kQuvColorSpace_RGB ? unsigned(TYPE_RGB_DBL) : inkFormat(channels);
        // Little CMS takes RGB doubles from 0 to 1 but ink doubles from 0 to 100, so only RGB
        // patches are divided, 255 becoming 1.0.
        const double scale = space == kQuvColorSpace_RGB ? 255.0 : 1.0;
        const LcmsLab judge(builtinProfile(profile), format, INTENT_RELATIVE_COLORIMETRIC);
        QVERIFY(judge.isValid());
        std::vector<cmsCIELab> chartLabs;
        // Taken by value, so the scaling does not change the stored chart.
        for (std::vector<double> device : chart) {
            for (double& value : device)
                value /= scale;
            chartLabs.push_back(judge.lab(device.data()));
        }
        const LcmsProfile lcms = openLcms(builtinProfile(profile));
        const double inkLimit = cmsDetectTAC(lcms.get());
        // The fixed seed repeats the same samples on each run, so a failing distance can be
        // reproduced.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> amount(0.0, space == kQuvColorSpace_RGB ? 1.0 : 100.0);
        double farthest = 0;
        // Skipped samples are not replaced. With a limit of 300, amounts of 90, 80, 70 and 90 add
        // up to 330 and are left out, so ink profiles may be judged on fewer than 2000 colours.
        for (int sample = 0; sample < 2000; ++sample) {
            std::vector<double> device(static_cast<size_t>(channels), 0.0);
            for (double& value : device)
                value = amount(random);
            // Ink totals the profile's separations never reach stay out.
            if (space != kQuvColorSpace_RGB && std::accumulate(device.begin(), device.end(), 0.0) > inkLimit)
                continue;
            const cmsCIELab lab = judge.lab(device.data());
            double nearest = 1e9;
            for (const cmsCIELab& chartLab : chartLabs)
                nearest = std::min(nearest, deltaE(lab, chartLab));
            // Keeps the worst of the nearest distances. If one sample lies 5 from its closest
            // patch and another 14, the result is 14, which passes a limit of 16.
            farthest = std::max(farthest, nearest);
        }
        QVERIFY2(farthest < coverage, qPrintable(QString::number(farthest)));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("status");
        const QString cmyk = builtinProfile("CMYK-Profile.icc");
        QTest::newRow("no patches") << cmyk << 0 << int(KZR_BAD_PARAMETER);
        QTest::newRow("negative count") << cmyk << -5 << int(KZR_BAD_PARAMETER);
        // A count that is too large has a status of its own, distinct from the one for zero or
        // negative counts.
        QTest::newRow("too many") << cmyk << 5001 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("L*a*b* profile") << builtinProfile("Lab-Profile.icm") << 50 << int(KZR_COLORSPACE_NOTSUPPORTED);
        // A file that cannot be opened: the status of opening it.
        const QString missing = QStringLiteral("/no/such/profile.icc");
        KZRStatus opening = KZR_SUCCESS;
        // The expected status is taken from a real attempt to open the path, so the row follows
        // whatever code openProfile reports.
        openProfile(missing, &opening);
        QVERIFY(opening != KZR_SUCCESS);
        QTest::newRow("missing file") << missing << 50 << int(opening);
    }

    void refusals()
    {
        QFETCH(QString, profile);
        QFETCH(int, count);
        QFETCH(int, status);
        const auto target = makeTarget(profile, count);
        QVERIFY(!target->colors);
        QCOMPARE(int(target->status), status);
    }

    void nullPath()
    {
        // Starts as success, so the call itself has to write a failure; which failure is left
        // open.
        KZRStatus status = KZR_SUCCESS;
        QVERIFY(!QuvOptimizedTargetCreateFromProfile(nullptr, 50, &status));
        QVERIFY(status != KZR_SUCCESS);
    }

    // Chart making must be repeatable: two separate calls have to give equal coordinates patch by
    // patch, in the same order.
    void sameProfileSameChart()
    {
        const auto first = makeTarget(builtinProfile("CMYK-Profile.icc"), 60);
        const auto second = makeTarget(builtinProfile("CMYK-Profile.icc"), 60);
        QCOMPARE(second->status, KZR_SUCCESS);
        for (int i = 0; i < 60; ++i)
            QCOMPARE(coordinates(second->colors[i]), coordinates(first->colors[i]));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelOptimizationTarget)
#include "tst_QuartzelOptimizationTarget.moc"
