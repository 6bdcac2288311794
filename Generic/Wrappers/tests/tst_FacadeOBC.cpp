/*
 * Exercises the facade's OBC path from measured patches to an embedded profile document and back.
 * Small helpers make patches whose M0 spectrum glows in the blue and whose M2 spectrum does not,
 * so a test can tell from one band whether the two conditions were swapped. The same patches feed
 * the correction of measurements, the building of printer parameters and the job document that is
 * written into a test profile and loaded again. The facade and the settings are prepared once in
 * initTestCase() and shared by the tests. The failure cases also check that the caller's output
 * object keeps its earlier content.
 */
#include "Cxf3PatchSetFile.h"
#include "CxfTestSupport.h"
#include "LogText.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "OBCInfo.h"
#include "PatchVec.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "ViewingIlluminant.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Quvx;

namespace {

using PalimorTest::mainLogText;

// A 36-band reflectance (380-730 nm) with extra blue glow at 420-470 nm.
SpectralColorValue* spectrum(double level, double glow)
{
    QVector<double> values;
    // Band 4 is 380 + 4 * 10 = 420 nm and band 9 is 470 nm. With level 0.2 and glow 0.12, bands 4
    // to 9 hold 0.32 and the others 0.2.
    for (int band = 0; band < 36; ++band)
        values << level + (band >= 4 && band <= 9 ? glow : 0.0);
    return new SpectralColorValue(values, eDeviceCalibrationStandard(1));
}

// A patch with an RGB target, at a row, measured under the conditions asked.
Patch measuredPatch(int row, double level, bool m0, bool m2)
{
    Patch patch;
    // The row goes into the first coordinate, so patches of different rows have different targets:
    // row 1 gives 20, 100, 200 and row 4 gives 80, 100, 200.
    patch.addTargetColor(new RgbColorValue(QVector<double>{row * 20.0, 100.0, 200.0}));
    patch.location.row = row;
    // With neither condition asked for, the patch keeps its target but has no measurement.
    if (m0)
        patch.addMeasuredColor(ILLUMINATION_M0, spectrum(level, 0.12));
    if (m2)
        patch.addMeasuredColor(ILLUMINATION_M2, spectrum(level, 0.0));
    return patch;
}

// Rows count from 1 while the level starts at 0.2 and grows by 0.15, so four patches have the
// levels 0.2, 0.35, 0.5 and 0.65. With the glow added the highest value is 0.77, still below full
// reflectance.
QList<Patch> measuredPatches(int count, bool m0, bool m2)
{
    QList<Patch> patches;
    for (int i = 0; i < count; ++i)
        patches << measuredPatch(i + 1, 0.2 + 0.15 * i, m0, m2);
    return patches;
}

// A neutral counterpart of measuredPatch(): level 0.6 gives the target L* 60 with a and b at zero.
// The glow is 0.05 here, against 0.12 for the chart patches.
Patch grayPatch(double level, bool m0, bool m2)
{
    Patch patch;
    patch.addTargetColor(new LabColorValue(100 * level, 0, 0));
    if (m0)
        patch.addMeasuredColor(ILLUMINATION_M0, spectrum(level, 0.05));
    if (m2)
        patch.addMeasuredColor(ILLUMINATION_M2, spectrum(level, 0.0));
    return patch;
}

// Three grays from light to dark, at levels 0.6, 0.4 and 0.2. Tests that count grays after a round
// trip expect this 3.
QList<Patch> grayPatches(bool m0 = true, bool m2 = true)
{
    return {grayPatch(0.6, m0, m2), grayPatch(0.4, m0, m2), grayPatch(0.2, m0, m2)};
}

// Releases the parameters when the test function ends. A failing QVERIFY returns from the function
// at once, so a release written at its end would be skipped. Keep one Params for each reference,
// because a copy would release it again.
struct Params
{
    QuvProfilePrinterParamsRef ref;
    ~Params()
    {
        if (ref)
            QuvProfilePrinterParamsRelease(ref);
    }
};

}

class FacadeOBCTest : public QObject
{
    Q_OBJECT

private:
    QuartzelSDKWrapper* facade_ = nullptr;
    ProfileSettingsInfo settings_;
    ViewingIlluminant light_{QuvIlluminantType(1)};
    // Positions 0 to 2 fit the three patches of grayPatches(); the -1 in the fourth place points
    // at none of them, and correctedMeasurements() expects the call to succeed with it.
    const int indices_[4] = {0, 1, 2, -1};

private slots:
    void initTestCase()
    {
        facade_ = QuartzelSDKWrapper::instance();
        settings_.setColorSpace(1);
    }

    void correctedMeasurements()
    {
        QList<Patch> measured = measuredPatches(4, true, true);
        QList<Patch> grays = grayPatches();
        QList<Patch> corrected;
        // The result list starts empty and the call fills it, one corrected patch for each
        // measured patch and in the same order, which the loop below relies on when it compares by
        // index.
        QVERIFY(facade_->getOBCCorrectedMeasurements(measured, grays, indices_, 4, corrected));
        QCOMPARE(corrected.size(), measured.size());
        for (int i = 0; i < corrected.size(); ++i) {
            // Two conditions go in and one comes out: the corrected values are filed under M2,
            // with row and target taken over from the measured patch.
            QCOMPARE(corrected[i].mConditionString(), QStringLiteral("M2"));
            QCOMPARE(corrected[i].location.row, measured[i].location.row);
            ColorValue* target = nullptr;
            QVERIFY(corrected[i].targetColor(target));
            QCOMPARE(target->coordinates(), measured[i].targetColors().at(0)->coordinates());
        }
        // The measured patches keep both conditions.
        QCOMPARE(measured[0].mConditionString(), QStringLiteral("M0/M2"));
    }

    void correctionRefusals_data()
    {
        QTest::addColumn<bool>("measuredM0");
        QTest::addColumn<bool>("measuredM2");
        QTest::addColumn<int>("grayKind"); // 0 none, 1 unmeasured, 2 measured colour without values
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("colorToolsLine");
        // The first two rows use grays that would fail as well, yet they expect the extraction
        // error and no line from PatchVec. That fixes the order: M0 and M2 are taken from the
        // chart patches before the grays are combined.
        QTest::newRow("no M0") << false << true << 2 << QStringLiteral("Error extracting M0 measurements.") << false;
        QTest::newRow("no M2") << true << false << 2 << QStringLiteral("Error extracting M2 measurements.") << false;
        QTest::newRow("no grays") << true << true << 0 << QStringLiteral("Error combining gray measurements.") << false;
        QTest::newRow("unmeasured grays") << true << true << 1 << QStringLiteral("Error combining gray measurements.")
                                          << false;
        QTest::newRow("gray without values") << true << true << 2
                                             << QStringLiteral("Error combining gray measurements.") << true;
    }
    void correctionRefusals()
    {
        QFETCH(bool, measuredM0);
        QFETCH(bool, measuredM2);
        QFETCH(int, grayKind);
        QFETCH(QString, error);
        QFETCH(bool, colorToolsLine);
        // Created anew for each data row, so the PatchVec line is looked for among this row's
        // messages.
        CxfTest::LogCapture log;
        QList<Patch> measured = measuredPatches(3, measuredM0, measuredM2);
        QList<Patch> grays;
        if (grayKind == 1)
            grays = grayPatches(false, false);
        if (grayKind == 2) {
            grays = {grayPatch(0.5, false, false)};
            // This gray has an entry for M2 but a null colour inside it. It gets further than an
            // unmeasured gray and fails when its colour value is asked for, which is what writes
            // the extra PatchVec line.
            grays[0].addMeasuredColor(new MeasuredColorValue(ILLUMINATION_M2, nullptr));
        }
        // The output list is filled beforehand with a patch at row 9. After the refusal it must
        // still hold exactly that patch, so a caller can go on using its old list when the call
        // returns false.
        QList<Patch> corrected = {measuredPatch(9, 0.5, true, true)};
        QVERIFY(!facade_->getOBCCorrectedMeasurements(measured, grays, indices_, 4, corrected));
        QVERIFY(mainLogText().contains(QStringLiteral("QuartzelSDKWrapper::getOBCCorrectedMeasurements(): ") + error));
        QCOMPARE(log.has(QStringLiteral("PatchVec::quvCombineMeasurements(): colorValue() failed.")), colorToolsLine);
        QCOMPARE(corrected.size(), 1);
        QCOMPARE(corrected[0].location.row, 9);
    }

    void obcParametersFromTheChart_data()
    {
        QTest::addColumn<bool>("withGrays");
        QTest::addColumn<bool>("chartM0");
        QTest::addColumn<bool>("attached");
        // Whether OBC parameters are attached depends on the chart having both M0 and M2. Missing
        // grays don't prevent it; they just lead to a gray count of 0.
        QTest::newRow("grays and both conditions") << true << true << true;
        QTest::newRow("no grays, both conditions") << false << true << true;
        QTest::newRow("chart measured under M2 only") << true << false << false;
    }
    void obcParametersFromTheChart()
    {
        QFETCH(bool, withGrays);
        QFETCH(bool, chartM0);
        QFETCH(bool, attached);
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setPatches(measuredPatches(4, chartM0, true), QStringLiteral("All"));
        OBCInfo obc;
        obc.setTitle(QStringLiteral("Grey chart 7"));
        if (withGrays)
            obc.setPatches(grayPatches());
        // The returned reference goes straight into Params, so it is released on every way out,
        // including the early return further down.
        Params params{facade_->createPrinterProfileParams(settings_, light_, chart, obc)};
        QVERIFY(params.ref);
        KZRStatus status = KZR_SUCCESS;
        QuvProfileOBCParamsRef held = QuvProfilePrinterParamsGetOBCParams(params.ref, &status);
        QCOMPARE(held != nullptr, attached);
        // For a chart without M0 the null result is the expected one and has been compared
        // already; the remaining checks read through this reference.
        if (!held)
            return;
        QuvColorRef* m0 = nullptr;
        QuvColorRef* m2 = nullptr;
        int count = 0;
        QuvProfileOBCParamsGetMeasuredUVSpectrals(held, &m0, &m2, &count, &status);
        QCOMPARE(count, 4);
        QuvColorRef* targets = nullptr;
        // Set back to zero so that the 4 from the previous call can't pass for a gray count.
        count = 0;
        QuvProfileOBCParamsGetGrayPatches(held, &targets, &m0, &m2, &count, &status);
        QCOMPARE(count, withGrays ? 3 : 0);
        if (withGrays) {
            // Handed over as targets, M2, M0 and read back as targets, M0, M2.
            double m0Blue[36] = {};
            // Both buffers have room for the 36 bands that spectrum() creates.
            double m2Blue[36] = {};
            QuvColorGetCoordinates(m0[0], m0Blue, nullptr);
            QuvColorGetCoordinates(m2[0], m2Blue, nullptr);
            // Band 5 is 430 nm, inside the glow. For the first gray M0 is 0.6 + 0.05 = 0.65 there
            // and M2 is 0.6, so swapped arrays would turn the comparison round.
            QVERIFY(m0Blue[5] > m2Blue[5]);
        }
    }

    void grayWithoutM2FailsTheWholeBuild()
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setPatches(measuredPatches(2, true, true), QStringLiteral("All"));
        OBCInfo obc;
        // The first gray is complete and the second lacks M2. One such gray makes the whole call
        // return null, rather than parameters without grays.
        obc.setPatches({grayPatch(0.5, true, true), grayPatch(0.3, true, false)});
        QVERIFY(!facade_->createPrinterProfileParams(settings_, light_, chart, obc));
        QVERIFY(mainLogText().contains(
            QStringLiteral("QuartzelSDKWrapper::createPrinterProfileParams(): gray M2 lookup failed.")));
    }

private:
    // A printer profile carrying a job document with the chart's targets and
    // the parameters (with OBC parameters when asked), as the OBC build embeds it.
    QString profileWithJob(const QString& path, bool withObc, bool stamped)
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setTitle(QStringLiteral("OBC chart"));
        chart.setPatches(measuredPatches(4, true, true), QStringLiteral("All"));
        OBCInfo obc;
        obc.setPatches(grayPatches());
        obc.setN8Index(2);
        Params params{withObc ? facade_->createPrinterProfileParams(settings_, light_, chart, obc)
                              : facade_->createPrinterProfileParams(settings_)};
        QList<Patch> patches = chart.patches();
        QVector<_QuvColor*> targets;
        // An empty path reports any failure in here, and the callers check for it before they use
        // the profile.
        if (!params.ref || !PatchVec(patches).quvTargets(targets))
            return QString();
        Cxf3PatchSetFile1_1 document(CxfTest::stream0());
        // The stamp decides whether createCxf3ProcessFileParams() accepts the document:
        // obcInfoFromAProfile() asks for it and succeeds, while profilesWithoutObcParameters()
        // leaves it out and expects null.
        if (stamped)
            document.addCurrentVersionInfo();
        if (!document.addColors(targets.data(), targets.size(), Cxf3PatchSetFile::TargetGroup, params.ref)
            || !document.addProfileParams(params.ref))
            return QString();
        // The creator tag says OBCPrinter even when withObc is false. A refusal to load such a
        // profile therefore comes from the parameters in the document and not from the tag.
        return IccFixtures::taggedProfile(path, 4, {{"CreatorApp", "Palimor"}, {"CreatorType", "OBCPrinter"}},
                                          document.writeToString().toUtf8());
    }

private slots:
    void obcInfoFromAProfile()
    {
        QTemporaryDir folder;
        const QString path = profileWithJob(folder.filePath(QStringLiteral("obc.icc")), true, true);
        QVERIFY(!path.isEmpty());
        OBCInfo info;
        // On failure the last 600 characters of the log are shown, enough for the latest messages
        // without printing the whole log.
        QVERIFY2(facade_->loadOBCInfoFromProfile(path, info), qPrintable(mainLogText().right(600)));
        const QList<Patch> grays = info.patches();
        QCOMPARE(grays.size(), 3);
        for (const Patch& gray : grays) {
            MeasuredColorValue* m0 = nullptr;
            MeasuredColorValue* m2 = nullptr;
            QVERIFY(gray.measuredColor(ILLUMINATION_M0, m0) && gray.measuredColor(ILLUMINATION_M2, m2));
            ColorValue* glowing = nullptr;
            ColorValue* plain = nullptr;
            QVERIFY(m0->color().colorValue(glowing) && m2->color().colorValue(plain));
            // Targets, M0, M2 as read; the glow belongs to M0.
            QVERIFY(glowing->coordinates().at(5) > plain->coordinates().at(5));
        }
        QuvCxf3ProcessFileParamsRef groups = facade_->createCxf3ProcessFileParams(path);
        QVERIFY(groups);
        // Released by hand; the check above has already left the function if the reference is
        // null.
        QuvCxf3ProcessFileParamsRelease(groups);
    }

    void profilesWithoutObcParameters()
    {
        QTemporaryDir folder;
        const QString path = profileWithJob(folder.filePath(QStringLiteral("printer.icc")), false, false);
        QVERIFY(!path.isEmpty());
        OBCInfo info;
        // The title serves as a marker: a failed load must leave both the title and the empty
        // patch list as they were.
        info.setTitle(QStringLiteral("kept"));
        QVERIFY(!facade_->loadOBCInfoFromProfile(path, info));
        QVERIFY(mainLogText().contains(QStringLiteral("Failed to get OBC Params Reference (must not be an OBC profile; "
                                                      "Error Code: ")));
        QCOMPARE(info.title(), QStringLiteral("kept"));
        QVERIFY(!info.containsPatches());
        // A document without the version stamp of version 1.1.
        QVERIFY(!facade_->createCxf3ProcessFileParams(path));
    }

    void profilesWithoutObcData()
    {
        QTemporaryDir folder;
        // The profile is valid but gets an empty document, so loading stops at the extraction
        // step, earlier than for a document that merely lacks OBC parameters.
        const QString plain = IccFixtures::taggedProfile(folder.filePath(QStringLiteral("plain.icc")), 4,
                                                         {{"CreatorApp", "Palimor"}}, QByteArray());
        OBCInfo info;
        info.setTitle(QStringLiteral("kept"));
        QVERIFY(!facade_->loadOBCInfoFromProfile(plain, info));
        QVERIFY(mainLogText().contains(QStringLiteral("Failed to extract cxf data from the profile - ") + plain));
        QCOMPARE(info.title(), QStringLiteral("kept"));
        QVERIFY(!info.containsPatches());
        QVERIFY(!facade_->createCxf3ProcessFileParams(plain));
    }
};

PALIMOR_TEST_GUILESS_MAIN(FacadeOBCTest)
#include "tst_FacadeOBC.moc"
