// OBC-corrected measurements: the booth is M2 plus the share of the
// brighteners' glow that makes the matched grey look neutral.

#include "EngineTestSupport.h"
#include "TestEnvironment.h"

#include <QTest>

#include <cmath>

using namespace EngineTest;

namespace {

constexpr int Bands = 36; // 380-730 nm

// A bump in the blue where brighteners emit.
double glow(int band)
{
    const double wavelength = 380 + 10 * band;
    return std::exp(-std::pow((wavelength - 440) / 20, 2));
}

// M2 of a flat grey minus the bump (yellowish), M0 plus it (bluish): the
// middle of the two is the flat, neutral grey.
Color spectrum(double level, double bump)
{
    std::vector<double> values(Bands);
    for (int i = 0; i < Bands; ++i)
        values[size_t(i)] = level + bump * glow(i);
    return color(values, kQuvColorSpace_Spectral);
}

struct Chart {
    std::vector<Color> m0, m2, grays;
    std::vector<QuvColorRef> m0Handles, m2Handles, grayHandles;

    Chart()
    {
        for (double level : {0.9, 0.5, 0.2}) {
            m0.push_back(spectrum(level, 0.1 * level));
            m2.push_back(spectrum(level, 0.02 * level));
        }
        // Grey 0 glows strongly, grey 1 is the one whose middle is neutral.
        for (double bump : {0.12, 0.05}) {
            grays.push_back(spectrum(0.6, bump));
            grays.push_back(spectrum(0.6, -bump));
        }
        for (auto* list : {&m0, &m2, &grays}) {
            auto& handles = list == &m0 ? m0Handles : list == &m2 ? m2Handles : grayHandles;
            for (const Color& c : *list)
                handles.push_back(c.get());
        }
    }
};

std::vector<std::vector<double>> corrected(const Chart& chart, std::vector<QuvColorRef> grays, std::vector<int> indices,
    KZRStatus* status)
{
    int count = -1;
    QuvColorRef* result = QuvOpticalBrightenerSpectralValuesCreate(chart.m0Handles.data(), chart.m2Handles.data(),
        int(chart.m0.size()), int(grays.size() / 2), grays.data(), &count, indices.data(), int(indices.size()), status);
    std::vector<std::vector<double>> values;
    for (int i = 0; result && i < count; ++i)
        values.push_back(coordinates(result[i]));
    if (result)
        QuvReleaseChart(result, count);
    return values;
}

// A printer on brightened paper: lightness from black ink, yellow ink that
// absorbs just where the brighteners emit (cyan the opposite), and glow that
// the inks cover.
struct PrintedChart {
    std::vector<Color> targets, m0, m2;
    std::vector<QuvColorRef> targetHandles, m0Handles, m2Handles;

    PrintedChart()
    {
        for (int l = 1; l <= 9; ++l)
            for (int t = -6; t <= 6; ++t) {
                const double level = l / 10.0;
                const double tilt = t * 0.05;
                std::vector<double> visible(Bands), glowing(Bands);
                for (int i = 0; i < Bands; ++i) {
                    visible[size_t(i)] = level * (1 - tilt * glow(i));
                    glowing[size_t(i)] = visible[size_t(i)] + 0.08 * level * glow(i);
                }
                targets.push_back(color({std::max(0.0, -tilt) / 0.3 * 100, 0, std::max(0.0, tilt) / 0.3 * 100,
                    (1 - level) * 100}, kQuvColorSpace_CMYK));
                m2.push_back(color(visible, kQuvColorSpace_Spectral));
                m0.push_back(color(glowing, kQuvColorSpace_Spectral));
                targetHandles.push_back(targets.back().get());
                m2Handles.push_back(m2.back().get());
                m0Handles.push_back(m0.back().get());
            }
    }
    int count() const { return int(targets.size()); }
};

template <class AnyChart>
double share(const std::vector<double>& value, const AnyChart& chart, size_t patch)
{
    const std::vector<double> m0 = coordinates(chart.m0Handles[patch]);
    const std::vector<double> m2 = coordinates(chart.m2Handles[patch]);
    const int band = 6; // 440 nm
    return (value[band] - m2[band]) / (m0[band] - m2[band]);
}

// The grey chart the engine makes for the standards, each grey as its M2 and
// M0 halves, and the share the correction takes from the greys matched.
struct GreyChart {
    std::vector<Color> halves;
    std::vector<QuvColorRef> values;
    int count = -1;
    int targetSize = 0;
    KZRStatus status = -1;

    GreyChart(const PrintedChart& chart, const std::vector<Color>& standards)
    {
        std::vector<QuvColorRef> standardHandles;
        for (const Color& standard : standards)
            standardHandles.push_back(standard.get());
        QuvColorRef* combined = nullptr;
        QuvColorRef* grays = QuvOpticalBrightenerValuesCreate(chart.m0Handles.data(), chart.m2Handles.data(),
            chart.count(), chart.targetHandles.data(), int(standards.size()), standardHandles.data(), &count, &combined,
            &status);
        if (status != 0)
            return;
        targetSize = int(coordinates(grays[0]).size());
        for (int i = 0; i < count; ++i) {
            const std::vector<double> both = coordinates(combined[i]);
            halves.push_back(color({both.begin(), both.begin() + Bands}, kQuvColorSpace_Spectral));
            halves.push_back(color({both.begin() + Bands, both.end()}, kQuvColorSpace_Spectral));
        }
        for (const Color& half : halves)
            values.push_back(half.get());
        QuvReleaseChart(grays, count);
        QuvReleaseChart(combined, count);
    }

    double shareFound(const PrintedChart& chart, std::vector<int> indices) const
    {
        int corrected = -1;
        KZRStatus result = -1;
        QuvColorRef* made = QuvOpticalBrightenerSpectralValuesCreate(chart.m0Handles.data(), chart.m2Handles.data(),
            chart.count(), count, values.data(), &corrected, indices.data(), int(indices.size()), &result);
        const double found = result == 0 && corrected == chart.count() ? share(coordinates(made[40]), chart, 40) : -1;
        QuvReleaseChart(made, corrected);
        return found;
    }
};

}

class tst_QuartzelOpticalBrightener : public QObject {
    Q_OBJECT

private slots:
    // Grey 1 (the pair +0.05/-0.05 about a flat grey) is neutral halfway
    // between its M0 and M2: every patch gets half its glow, whichever of
    // the pair comes first.
    void theMatchedGreySetsTheShare()
    {
        const Chart chart;
        KZRStatus status = -1;
        const auto values = corrected(chart, chart.grayHandles, {-1, 1, -1, -1}, &status);
        QCOMPARE(status, 0);
        QCOMPARE(int(values.size()), 3);
        for (size_t i = 0; i < values.size(); ++i)
            QVERIFY2(std::fabs(share(values[i], chart, i) - 0.5) < 0.05, qPrintable(QString::number(share(values[i], chart, i))));

        std::vector<QuvColorRef> swapped = chart.grayHandles;
        std::swap(swapped[2], swapped[3]);
        const auto again = corrected(chart, swapped, {-1, 1, -1, -1}, &status);
        QCOMPARE(status, 0);
        QCOMPARE(again, values);
    }

    // Without a matched grey the booth shows the whole glow (M0).
    void noMatchedGreyGivesM0()
    {
        const Chart chart;
        KZRStatus status = -1;
        const auto values = corrected(chart, chart.grayHandles, {-1, -1, 7, -1}, &status);
        QCOMPARE(status, 0);
        for (size_t i = 0; i < values.size(); ++i)
            QCOMPARE(values[i], coordinates(chart.m0Handles[i]));
    }

    // The grey chart holds eighteen greys per standard (rows A to R); the grey
    // the user matches in a booth showing half the glow gives back half the
    // glow, and so on: each grey is neutral at its own row's share.
    void greyChartAndCorrectionAgree()
    {
        const PrintedChart chart;
        std::vector<Color> standards;
        standards.push_back(spectrum(0.6, 0));
        standards.push_back(spectrum(0.3, 0));
        const GreyChart greys(chart, standards);
        QCOMPARE(greys.status, 0);
        QCOMPARE(greys.count, 36);
        QCOMPARE(greys.targetSize, 4);
        // The share found for a matched grey: 0.2, 0.5 and 1.2 of either standard.
        for (const int standard : {0, 18}) {
            const double quarter = greys.shareFound(chart, {standard + 2});
            const double half = greys.shareFound(chart, {standard + 5});
            const double more = greys.shareFound(chart, {standard + 12});
            qInfo("standard %d: %.3f %.3f %.3f", standard / 18, quarter, half, more);
            QVERIFY(std::fabs(quarter - 0.2) < 0.02 && std::fabs(half - 0.5) < 0.02 && std::fabs(more - 1.2) < 0.03);
        }
    }

    // With the whole chart matched (one row per standard's column) each row
    // gives the share it was made for, also for standards that are not quite
    // neutral; the greys that glow more (the lighter ones) count more.
    void matchedRowsGiveTheirShares()
    {
        const PrintedChart chart;
        std::vector<Color> standards;
        for (double level : {0.6, 0.45, 0.3, 0.15})
            standards.push_back(spectrum(level, -0.03 * level)); // a little yellow
        const GreyChart greys(chart, standards);
        QCOMPARE(greys.status, 0);
        QCOMPARE(greys.count, 72);
        QVERIFY(std::fabs(greys.shareFound(chart, {-1, 12, -1, -1}) - 1.2) < 1e-6);
        QVERIFY(std::fabs(greys.shareFound(chart, {7, -1, -1, 7}) - 0.7) < 1e-6);
        const double mixed = greys.shareFound(chart, {5, 5, 5, 15});
        QVERIFY2(mixed > 0.5 && mixed < 0.75, qPrintable(QString::number(mixed)));
        QCOMPARE(greys.shareFound(chart, {-1, -1, -1, -1}), 1.0);
    }

    void refusesWhatItCannotUse()
    {
        const Chart chart;
        KZRStatus status = -1;
        QVERIFY(corrected(chart, {}, {0}, &status).empty());
        QCOMPARE(status, KZR_BAD_PARAMETER);

        Color lab = color({50, 0, 0}, kQuvColorSpace_Lab);
        std::vector<QuvColorRef> m0 = chart.m0Handles;
        m0[1] = lab.get();
        int count = -1;
        std::vector<int> indices = {1};
        QVERIFY(!QuvOpticalBrightenerSpectralValuesCreate(m0.data(), chart.m2Handles.data(), 3, 2,
            chart.grayHandles.data(), &count, indices.data(), 1, &status));
        QCOMPARE(status, KZR_COLORSPACE_MISMATCH);
        QVERIFY(!QuvOpticalBrightenerSpectralValuesCreate(chart.m0Handles.data(), chart.m2Handles.data(), 3, 2,
            chart.grayHandles.data(), nullptr, indices.data(), 1, &status));
        QCOMPARE(status, KZR_INVALID_PTR);
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_QuartzelOpticalBrightener)
#include "tst_QuartzelOpticalBrightener.moc"
