/*
 * Tests the calls that build colour patch charts and linearization patches: patch counts, ink
 * limits, repeatable output and the status given for bad arguments. Helpers fill a Chart from one
 * creating call, with the InkLimit handle living just as long as that call, and the tests then
 * read the patches back through chart.values(). Types are passed as plain numbers: 0 to 9 have a
 * count set by the type, 10 to 12 are compared with reference files, and the higher ones used here
 * take a requested count and a ratio.
 */
#include "ChartTestSupport.h"
#include "TestEnvironment.h"

#include <QTest>

#include <lcms2.h>

#include <set>

using ChartTest::Chart;
using ChartTest::InkLimit;

namespace {

// Reads one entry of the colour's user map named "Location". A colour without that map gives a
// null QString. The value is copied into a QString before it and the map are released, so nothing
// returned depends on either handle.
QString locationValue(QuvColorRef color, const char* key)
{
    EngineTest::String name = EngineTest::text(QStringLiteral("Location"));
    QuvNameValueMapRef map = QuvColorGetUserMap(color, name.get(), nullptr);
    if (!map)
        return QString();
    EngineTest::String keyText = EngineTest::text(QString::fromLatin1(key));
    QuvUniStringRef value = QuvNameValueMapGetValue(map, keyText.get(), nullptr);
    const QString text = EngineTest::toQString(value);
    QuvUniStringRelease(value);
    QuvNameValueMapRelease(map);
    return text;
}

// Leaves the result in chart: the colours as the return value, count and status through pointers.
// The ink limit is a local, so its handle is gone once this returns.
void createFixed(Chart& chart, int type, QuvColorSpace space, int limit)
{
    InkLimit inkLimit(space, limit);
    chart.colors = QuvChartCreate(type, inkLimit.handle, &chart.count, &chart.status, 0);
}

// Like createFixed, but the caller also chooses the patch count, the ratio and the extra inks as
// L*a*b* values. The handles vector borrows from inks, so both have to stay alive until the call
// returns. Without inkLabs the call gets an ink count of 0.
void createVariable(Chart& chart, int type, QuvColorSpace space, int limit, int ratio, int count,
                    const std::vector<std::vector<double>>& inkLabs = {})
{
    InkLimit inkLimit(space, limit);
    std::vector<EngineTest::Color> inks;
    std::vector<QuvColorRef> handles;
    for (const auto& lab : inkLabs) {
        inks.push_back(EngineTest::color(lab, kQuvColorSpace_Lab));
        handles.push_back(inks.back().get());
    }
    // The literal 3 is the number of coordinates per ink colour; refusesBadRequests passes 2 here
    // and expects KZR_BAD_PARAMETER.
    chart.colors = QuvChartCreateAdv(type, inkLimit.handle, handles.data(), int(handles.size()), 3, ratio, count,
                                     &chart.count, &chart.status);
}

// Mean L* of CMYK values through the program's built-in CMYK profile.
double meanLightness(const std::vector<std::vector<double>>& cmyk)
{
    // The input is in percent, 0 to 100, as TYPE_CMYK_DBL expects. The intent is relative
    // colorimetric, so the lightness is relative to the profile's paper. The list must not be
    // empty, because the sum is divided by its size.
    cmsHPROFILE device = cmsOpenProfileFromFile(PALIMOR_STAGE_DIR "/Resources/Profiles/CMYK-Profile.icc", "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform = cmsCreateTransform(device, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    double sum = 0;
    for (const auto& value : cmyk) {
        const double in[4] = {value[0], value[1], value[2], value[3]};
        cmsCIELab out{};
        cmsDoTransform(transform, in, &out, 1);
        sum += out.L;
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(lab);
    cmsCloseProfile(device);
    return sum / double(cmyk.size());
}

// L*a*b* values for the extra inks of the CMYK+N rows. A row with n inks takes the first n, so the
// order matters and a row can't ask for more than four.
const std::vector<std::vector<double>> FourInks = {{65, 55, 85}, {55, -70, 25}, {48, 68, 45}, {30, 25, -60}};

}

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so the QFETCH
// names and types must match the columns added there. A slot without such a partner runs once.
class tst_QuartzelChartPatchSets : public QObject
{
    Q_OBJECT

private slots:
    void fixedChartsHaveTheirCounts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("count");
        // Both arrays are indexed by type and have to stay aligned: type 5, for example, is a
        // chart of 328 patches in space 9. Space 5 has three channels per patch here and space 9
        // has four.
        const int counts[] = {50, 50, 343, 729, 1728, 328, 530, 917, 1379, 2989};
        const int spaces[] = {9, 5, 5, 5, 5, 9, 9, 9, 9, 9};
        for (int type = 0; type < 10; ++type)
            QTest::addRow("type %d", type) << type << spaces[type] << counts[type];
    }

    void fixedChartsHaveTheirCounts()
    {
        QFETCH(int, type);
        QFETCH(int, space);
        QFETCH(int, count);
        // The expected count is the same for the three limits, so a tighter limit may change ink
        // amounts but must not drop patches.
        for (int limit : {200, 300, 400}) {
            Chart chart;
            createFixed(chart, type, space, limit);
            QCOMPARE(chart.status, KZR_SUCCESS);
            QCOMPARE(chart.count, count);
            const auto values = chart.values();
            std::set<std::vector<double>> distinct(values.begin(), values.end());
            // Allows two repeats in total: a chart of 50 patches needs at least 48 distinct
            // values.
            QVERIFY(distinct.size() >= values.size() - 2); // paper may repeat
            for (const auto& value : values) {
                QCOMPARE(int(value.size()), space == 5 ? 3 : 4);
                if (space == 9)
                    QVERIFY2(ChartTest::total(value) <= limit + 1e-9, qPrintable(QString::number(ChartTest::total(value))));
            }
            // A second chart from the same arguments must hold the same values in the same order,
            // so generation can't depend on chance or on earlier calls.
            Chart again;
            createFixed(again, type, space, limit);
            QCOMPARE(again.values(), values);
        }
    }

    void standardChartsAreThePublishedSets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("count");
        // The order of the patches in the file counts as well, since the test compares position by
        // position.
        QTest::newRow("ECI 2002") << 10 << QStringLiteral("FOGRA29L.ti3") << 1485;
        QTest::newRow("IT8.7/3") << 11 << QStringLiteral("TR002.ti3") << 928;
        QTest::newRow("IT8.7/4") << 12 << QStringLiteral("FOGRA39L.ti3") << 1617;
    }

    void standardChartsAreThePublishedSets()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(int, count);
        const auto published = ChartTest::cgatsCmyk(QStringLiteral("/usr/share/color/icc/") + file);
        if (published.empty())
            QSKIP("icc-profiles-free is not installed");
        // This check has to come before the loops, which index published up to count.
        QCOMPARE(int(published.size()), count);
        // The same values are expected at 200 and at 400, so for these types the ink limit must
        // not alter the patches.
        for (int limit : {200, 400}) {
            Chart chart;
            createFixed(chart, type, kQuvColorSpace_CMYK, limit);
            QCOMPARE(chart.status, KZR_SUCCESS);
            QCOMPARE(chart.count, count);
            const auto values = chart.values();
            for (int i = 0; i < count; ++i)
                QCOMPARE(values[size_t(i)], std::vector<double>(published[size_t(i)].begin(), published[size_t(i)].end()));
        }
    }

    void variableChartsKeepCountAndInkLimit_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("inks");
        for (int limit : {200, 300, 400})
            QTest::addRow("CMYK variable %d %%", limit) << 17 << 9 << limit << 401 << 0;
        QTest::newRow("RGB variable") << 18 << 5 << 300 << 800 << 0;
        // In the CMYK+N rows the type and the space have the same number. The limit of 500 %
        // equals five channels at 100 %, and 800 % equals eight, so those rows leave full coverage
        // possible; the 300 % and 400 % rows force a cut.
        QTest::newRow("CMYK+1 500 %") << 13 << 13 << 500 << 600 << 1;
        QTest::newRow("CMYK+3 300 %") << 15 << 15 << 300 << 500 << 3;
        QTest::newRow("CMYK+4 800 %") << 16 << 16 << 800 << 1600 << 4;
        QTest::newRow("CMYK+4 400 %") << 16 << 16 << 400 << 333 << 4;
    }

    void variableChartsKeepCountAndInkLimit()
    {
        QFETCH(int, type);
        QFETCH(int, space);
        QFETCH(int, limit);
        QFETCH(int, count);
        QFETCH(int, inks);
        // Copies the first inks entries; 0 gives an empty list for the plain CMYK and RGB rows.
        const std::vector<std::vector<double>> labs(FourInks.begin(), FourInks.begin() + inks);
        Chart chart;
        createVariable(chart, type, space, limit, 50, count, labs);
        QCOMPARE(chart.status, KZR_SUCCESS);
        QCOMPARE(chart.count, count);
        const auto values = chart.values();
        std::set<std::vector<double>> distinct(values.begin(), values.end());
        // This is an exact match, unlike the fixed charts: 401 patches must give 399 distinct
        // values, so a repeat of anything besides paper fails.
        QCOMPARE(int(distinct.size()), count - 2); // paper three times
        for (const auto& value : values) {
            // There is no tolerance here, so even a rounding excess over the limit fails.
            if (space != kQuvColorSpace_RGB)
                QVERIFY(ChartTest::total(value) <= limit);
        }
        QCOMPARE(QuvColorGetColorSpace(chart.colors[0], nullptr), space);
        Chart again;
        createVariable(again, type, space, limit, 50, count, labs);
        QCOMPARE(again.values(), values);
        // Sample numbers start at 1 while the array starts at 0. With 401 patches, indexes 0, 200
        // and 400 must read "1", "201" and "401".
        for (int i : {0, count / 2, count - 1})
            QCOMPARE(locationValue(chart.colors[i], "SampleID"), QString::number(i + 1));
    }

    void darkerRatiosGiveDarkerCharts()
    {
        // Starts above the highest L* of 100, so the first ratio passes this comparison. After
        // that the mean must fall strictly from one ratio to the next, with type, limit and count
        // held constant.
        double previous = 101;
        for (int ratio : {0, 25, 50, 75, 100}) {
            Chart chart;
            createVariable(chart, 17, kQuvColorSpace_CMYK, 400, ratio, 400);
            QCOMPARE(chart.status, KZR_SUCCESS);
            const double lightness = meanLightness(chart.values());
            QVERIFY2(lightness < previous, qPrintable(QStringLiteral("ratio %1: L* %2").arg(ratio).arg(lightness)));
            previous = lightness;
        }
    }

    void linearChartsHaveRampsAndOnePaper_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("steps");
        QTest::newRow("RGB 2") << 5 << 3 << 2;
        QTest::newRow("CMYK 28") << 9 << 4 << 28;
        QTest::newRow("CMYK+4 11") << 16 << 8 << 11;
    }

    void linearChartsHaveRampsAndOnePaper()
    {
        QFETCH(int, space);
        QFETCH(int, channels);
        QFETCH(int, steps);
        Chart chart;
        chart.colors = QuvLinearizationPatchesCreate(space, steps, &chart.count, &chart.status);
        QCOMPARE(chart.status, KZR_SUCCESS);
        // The ramps share one paper patch, so each channel adds steps - 1 patches. CMYK with 28
        // steps gives 4 * 27 + 1 = 109, and RGB with 2 steps gives 4.
        QCOMPARE(chart.count, channels * (steps - 1) + 1);
        const auto values = chart.values();
        // Paper is full value in RGB and no ink elsewhere, so an RGB ramp ends at 0 where an ink
        // ramp ends at 100.
        const double paper = space == kQuvColorSpace_RGB ? 255 : 0;
        QCOMPARE(values[0], std::vector<double>(size_t(channels), paper));
        // The last patch of each ramp is the channel's solid.
        for (int channel = 0; channel < channels; ++channel) {
            // Skips the paper patch and the ramps of earlier channels, then goes to the end of
            // this one. With 28 steps, channel 0 ends at index 27 and channel 1 at 1 + 27 + 26 =
            // 54.
            const auto& solid = values[size_t(1 + channel * (steps - 1) + steps - 2)];
            QCOMPARE(solid[size_t(channel)], space == kQuvColorSpace_RGB ? 0.0 : 100.0);
        }
    }

    void linearizedChartsNeedEightPointsPerChannel_data()
    {
        QTest::addColumn<int>("perChannel");
        QTest::addColumn<int>("expected");
        // The paper counts as a point of each channel, so 7 steps make 8 points, and 4 * 7 + 1 =
        // 29 measurements. With 6 steps, cyan, magenta and yellow have 7 points, one too few.
        QTest::newRow("29 measurements") << 7 << int(KZR_SUCCESS);
        QTest::newRow("too few for a channel") << 6 << int(KZR_BAD_PARAMETER);
    }

    void linearizedChartsNeedEightPointsPerChannel()
    {
        QFETCH(int, perChannel);
        QFETCH(int, expected);
        // A linear CMYK chart measured as L*a*b*: each ink darkens and tints.
        std::vector<EngineTest::Color> targets, measured;
        targets.push_back(EngineTest::color({0, 0, 0, 0}, kQuvColorSpace_CMYK));
        measured.push_back(EngineTest::color({95, 0, -2}, kQuvColorSpace_Lab));
        const double hues[4][2] = {{-30, -40}, {60, -5}, {-5, 80}, {0, 0}};
        for (int channel = 0; channel < 4; ++channel) {
            // Black keeps 7 steps in both rows, so the failing row is short in the other three
            // channels.
            const int steps = channel == 3 ? 7 : perChannel;
            for (int step = 1; step <= steps; ++step) {
                const double f = double(step) / steps;
                std::vector<double> cmyk(4, 0.0);
                cmyk[size_t(channel)] = 100.0 * f;
                targets.push_back(EngineTest::color(cmyk, kQuvColorSpace_CMYK));
                // The square root makes lightness drop quickly in the light tints: step 1 of 7
                // gives about 76 and the solid gives 45. The tint grows in proportion to f.
                measured.push_back(EngineTest::color({95 - 50 * std::sqrt(f), hues[channel][0] * f, hues[channel][1] * f},
                                                     kQuvColorSpace_Lab));
            }
        }
        // The handles are collected after both colour lists are complete. Entry i of one list must
        // be the measurement of entry i of the other, which is why targets and measured are always
        // filled in pairs.
        std::vector<QuvColorRef> targetHandles, measuredHandles;
        for (size_t i = 0; i < targets.size(); ++i) {
            targetHandles.push_back(targets[i].get());
            measuredHandles.push_back(measured[i].get());
        }
        InkLimit inkLimit(kQuvColorSpace_CMYK, 300);
        Chart chart;
        chart.colors = QuvChartCreateAdvWithLinearization(17, inkLimit.handle, nullptr, 0, 50, 400, &chart.count,
                                                          targetHandles.data(), measuredHandles.data(),
                                                          int(targets.size()), &chart.status);
        QCOMPARE(int(chart.status), expected);
        if (expected == KZR_SUCCESS) {
            QCOMPARE(chart.count, 400);
            for (const auto& value : chart.values())
                QVERIFY(ChartTest::total(value) <= 300);
        }
    }

    void refusesBadRequests_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("expected");
        // The first number selects the case in refusesBadRequests, so the two have to be changed
        // together.
        QTest::newRow("type -1") << 0 << int(KZR_INVALID_TARGET_TYPE);
        QTest::newRow("type 19") << 1 << int(KZR_INVALID_TARGET_TYPE);
        QTest::newRow("type 25") << 2 << int(KZR_INVALID_TARGET_TYPE);
        QTest::newRow("no ink limit") << 3 << int(KZR_INVALID_HANDLE);
        QTest::newRow("ratio 101") << 4 << int(KZR_OUT_OF_RANGE);
        QTest::newRow("two coordinates") << 5 << int(KZR_BAD_PARAMETER);
        QTest::newRow("ink count of another type") << 6 << int(KZR_BAD_PARAMETER);
        QTest::newRow("linear grey") << 7 << int(KZR_COLORSPACE_NOTSUPPORTED);
        QTest::newRow("linear one step") << 8 << int(KZR_BAD_PARAMETER);
        QTest::newRow("no count pointer") << 9 << int(KZR_INVALID_PTR);
        QTest::newRow("CMYK ink limit over 400 %") << 10 << int(KZR_OUT_OF_RANGE);
    }

    void refusesBadRequests()
    {
        QFETCH(int, call);
        QFETCH(int, expected);
        // A valid CMYK limit for the cases that test something else, so that the bad argument
        // under test decides the status.
        InkLimit inkLimit(kQuvColorSpace_CMYK, 300);
        Chart chart;
        switch (call) {
        case 0:
        case 1:
        case 2:
            chart.colors = QuvChartCreate(call == 0 ? -1 : call == 1 ? 19 : 25, inkLimit.handle, &chart.count, &chart.status, 0);
            break;
        case 3:
            chart.colors = QuvChartCreate(5, nullptr, &chart.count, &chart.status, 0);
            break;
        case 4:
        case 5:
        case 6:
            // Case 4 changes just the ratio, case 5 just the coordinate count. Case 6 asks for
            // type 13, which gets one extra ink in the variable chart test, without giving any.
            chart.colors = QuvChartCreateAdv(call == 6 ? 13 : 17, inkLimit.handle, nullptr, 0, call == 5 ? 2 : 3,
                                             call == 4 ? 101 : 50, 400, &chart.count, &chart.status);
            break;
        case 7:
        case 8:
            chart.colors = QuvLinearizationPatchesCreate(call == 7 ? kQuvColorSpace_Gray : kQuvColorSpace_CMYK, call == 7 ? 5 : 1,
                                                         &chart.count, &chart.status);
            break;
        case 9:
            // The result is checked here because it isn't stored in chart. The colour and count
            // checks after the switch then see the values that chart started with.
            QCOMPARE(QuvChartCreate(0, inkLimit.handle, nullptr, &chart.status, 0), nullptr);
            break;
        default: {
            // Four channels at 100 % can't exceed 400 %, so 500 is out of range for CMYK.
            InkLimit tooMuch(kQuvColorSpace_CMYK, 500);
            chart.colors = QuvChartCreate(7, tooMuch.handle, &chart.count, &chart.status, 0);
            break;
        }
        }
        // A refused request must set the status, return no array and leave the count at 0.
        QCOMPARE(int(chart.status), expected);
        QCOMPARE(chart.colors, nullptr);
        QCOMPARE(chart.count, 0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_QuartzelChartPatchSets)
#include "tst_QuartzelChartPatchSets.moc"
