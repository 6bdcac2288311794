/*
 * Checks the generator's fixed first charts of 50 patches and the optimised charts computed from
 * their measurements, for CMYK and RGB. No instrument is involved: a small ink model turns the
 * target of each patch into a reflectance spectrum, which is attached as its M2 measurement. A
 * first chart is generated, measured this way and passed to the optimising call, and the resulting
 * targets are compared as plain numbers. Identical input must give an identical chart, while a
 * different paper must give a different one. Failure and a result list already in use are covered
 * as well.
 */
#include "LogText.h"
#include "NuboChartGenerator.h"
#include "CmykColorValue.h"
#include "SpectralColorValue.h"
#include "TestEnvironment.h"

#include <QTest>

#include <cmath>

namespace {

// The colour space of a patch is not passed in: CMYK is tried first, then RGB, so the size of the
// result, 4 or 3, tells which it was. A patch with neither gives an empty vector.
QVector<double> targetOf(const Quvx::Patch& patch)
{
    Quvx::ColorValue* value = nullptr;
    if (!patch.targetColor(kQuvColorSpace_CMYK, value) && !patch.targetColor(kQuvColorSpace_RGB, value))
        return {};
    return value->coordinates();
}

// Turns patches into number lists, keeping their order, so that QCOMPARE compares two charts by
// value and position.
QList<QVector<double>> targetsOf(const Quvx::PatchList_t& patches)
{
    QList<QVector<double>> targets;
    for (const Quvx::Patch& patch : patches)
        targets.append(targetOf(patch));
    return targets;
}

// Reflectance of a print: cyan, magenta and yellow absorb their thirds of
// the spectrum, black all of it; RGB values are the absence of those inks.
QVector<double> printedSpectrum(QVector<double> device, double paper)
{
    // RGB from 0 to 255 becomes ink percent: 255 gives 0, 127.5 gives 50 and 0 gives 100. Black
    // stays 0, so dark RGB colours come from the three coloured inks alone.
    if (device.size() == 3)
        device = {100 - device[0] / 2.55, 100 - device[1] / 2.55, 100 - device[2] / 2.55, 0};
    QVector<double> spectrum(36);
    for (int band = 0; band < 36; ++band) {
        const double wavelength = 380 + 10 * band;
        const double absorbs[4] = {wavelength > 570 ? 0.85 : 0.15, wavelength > 480 && wavelength < 600 ? 0.85 : 0.1,
                                   wavelength < 500 ? 0.9 : 0.05, 0.92};
        // Starts from the bare paper and lets each ink multiply it down, so the result stays above
        // 0. Full black leaves 8 percent of the paper: 0.88 * 0.08 = 0.0704. The exponent 0.7
        // makes midtones darker than their share: 50 percent ink counts as about 0.62.
        double reflectance = paper;
        for (int ink = 0; ink < 4; ++ink)
            reflectance *= 1 - absorbs[ink] * std::pow(device[ink] / 100.0, 0.7);
        spectrum[band] = reflectance;
    }
    return spectrum;
}

// The first chart printed and measured in M2.
Quvx::PatchList_t measuredFirstChart(bool cmyk, double paper = 0.88)
{
    Quvx::PatchList_t patches;
    if (cmyk)
        NuboChartGenerator::generateCmykTestChart(patches);
    else
        NuboChartGenerator::generateRgbTestChart(patches);
    // Each spectrum is calculated from the patch's own target, so two calls with the same
    // arguments give equal measurements. The repeat check of the optimised chart relies on that.
    for (Quvx::Patch& patch : patches)
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::SpectralColorValue(printedSpectrum(targetOf(patch), paper), KOVA));
    return patches;
}

// Makes ink amounts comparable in both colour spaces. CMYK values are added up; RGB runs the other
// way and is taken from 765, so white gives 0 and black 765. The grey check uses it on patches 12
// to 17.
double totalInk(const QVector<double>& device)
{
    double total = 0;
    for (double value : device)
        total += value;
    return device.size() == 3 ? 3 * 255 - total : total;
}

}

class tst_NuboChartGenerator : public QObject
{
    Q_OBJECT

private slots:
    void firstChartsAreTheFixedFiftyPatches_data()
    {
        QTest::addColumn<bool>("cmyk");
        QTest::newRow("CMYK") << true;
        QTest::newRow("RGB") << false;
    }

    void firstChartsAreTheFixedFiftyPatches()
    {
        QFETCH(bool, cmyk);
        Quvx::PatchList_t patches;
        QVERIFY(cmyk ? NuboChartGenerator::generateCmykTestChart(patches) : NuboChartGenerator::generateRgbTestChart(patches));
        QCOMPARE(patches.size(), 50);
        const auto first = targetsOf(patches);
        QCOMPARE(first.first().size(), cmyk ? 4 : 3);
        // A second call starts from an empty list.
        QVERIFY(cmyk ? NuboChartGenerator::generateCmykTestChart(patches) : NuboChartGenerator::generateRgbTestChart(patches));
        QCOMPARE(targetsOf(patches), first);
    }

    void optimisedChartsFollowTheMeasurements_data()
    {
        QTest::addColumn<bool>("cmyk");
        QTest::newRow("CMYK") << true;
        QTest::newRow("RGB") << false;
    }

    void optimisedChartsFollowTheMeasurements()
    {
        QFETCH(bool, cmyk);
        // Gives both generators one signature, so the steps below are written once. The bool is
        // captured by value and stays valid for the whole test.
        const auto generate = [cmyk](const Quvx::PatchList_t& measured, Quvx::PatchList_t& result) {
            return cmyk ? NuboChartGenerator::generateOptimizedCmykTestChart(measured, result)
                        : NuboChartGenerator::generateOptimizedRgbTestChart(measured, result);
        };
        Quvx::PatchList_t result;
        QVERIFY(generate(measuredFirstChart(cmyk), result));
        QCOMPARE(result.size(), 50);
        const auto optimised = targetsOf(result);
        // A separate list, because the generator appends to what it is given.
        Quvx::PatchList_t again;
        QVERIFY(generate(measuredFirstChart(cmyk), again));
        QCOMPARE(targetsOf(again), optimised);
        // The correction colours come first: the six greys, from dark to light,
        // take less and less ink.
        for (int grey = 13; grey < 18; ++grey)
            QVERIFY2(totalInk(optimised[grey]) < totalInk(optimised[grey - 1]), qPrintable(QString::number(grey)));
        // Another printer gives another chart.
        Quvx::PatchList_t other;
        // Only the paper changes, from 0.88 to 0.7. That scales the spectra, and the optimised
        // targets must react to it.
        QVERIFY(generate(measuredFirstChart(cmyk, 0.7), other));
        QVERIFY(targetsOf(other) != optimised);
    }

    void aMissingMeasurementFailsAndKeepsTheResult()
    {
        Quvx::PatchList_t measured = measuredFirstChart(true);
        Quvx::Patch unmeasured;
        unmeasured.addTargetColor(new Quvx::CmykColorValue(QVector<double>{0, 0, 0, 0}));
        // 50 measured patches plus this one with a target but no measurement: a single gap has to
        // make the whole call fail.
        measured.append(unmeasured);
        Quvx::PatchList_t result;
        // The log holds the text of the whole program run, so its length is noted and only what is
        // added afterwards is searched.
        const QString before = PalimorTest::mainLogText();
        QVERIFY(!NuboChartGenerator::generateOptimizedCmykTestChart(measured, result));
        QVERIFY(PalimorTest::mainLogText().mid(before.size())
                    .contains(QStringLiteral("NuboChartGenerator::generateOptimizedCmykTestChart(): quvMeasurements() failed.")));
        QVERIFY(result.isEmpty());
    }

    void theOptimisedChartIsAppended()
    {
        Quvx::PatchList_t result;
        NuboChartGenerator::generateRgbTestChart(result);
        // The list already holds the 50 patches of the first chart. The call returns false in this
        // case, yet its own 50 patches are added, which makes 100.
        QVERIFY(!NuboChartGenerator::generateOptimizedRgbTestChart(measuredFirstChart(false), result));
        QCOMPARE(result.size(), 100);
    }
};

PALIMOR_TEST_MAIN(tst_NuboChartGenerator)
#include "tst_NuboChartGenerator.moc"
