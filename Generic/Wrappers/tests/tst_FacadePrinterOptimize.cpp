/*
 * Optimises an existing CMYK printer profile with new measurements and checks the result through
 * lcms2, independently of the facade. initTestCase() builds one reference profile that the tests
 * share, with two measurement conditions in its embedded data. The optimize() helper runs the
 * facade and returns the result, status, user message and just the log text that the run added.
 * Some tests expect a refusal before the engine runs, others compare colours, embedded data or
 * white point of the output, and the last cancels a run from a second thread. init() resets the
 * white point settings between tests.
 */
#include "EngineString.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "LogText.h"
#include "PrinterChartFixtures.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <lcms2.h>

#include <atomic>
#include <thread>

using FacadeTest::cmykPatches;
using FacadeTest::printerLab;
using PalimorTest::mainLogText;

namespace {

// The selected condition is passed in separately from the patches, so a test can select a
// condition that the patches weren't measured under.
TestChartInfo chartOf(const Quvx::PatchList_t& patches, int selectedCondition)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setSelectedMeasurementCondition(selectedCondition);
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(7));
    return chart;
}

// Absolute L*a*b* of CMYK (percent) through the printer profile.
class ProfileLab
{
public:
    // If the file can't be opened or the transform can't be made, m_transform stays null and
    // isValid() reports it; nothing is thrown.
    explicit ProfileLab(const QString& path)
    {
        cmsHPROFILE printer = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
        cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
        if (printer)
            m_transform = cmsCreateTransform(printer, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC,
                                             cmsFLAGS_NOCACHE);
        // An lcms2 transform keeps what it needs from its profiles, so both can be closed as soon
        // as it has been created.
        cmsCloseProfile(lab);
        if (printer)
            cmsCloseProfile(printer);
    }
    ~ProfileLab()
    {
        if (m_transform)
            cmsDeleteTransform(m_transform);
    }
    bool isValid() const { return m_transform != nullptr; }
    // Needs a valid transform and four ink values from 0 to 100, as one CMYK pixel is read from
    // the vector.
    cmsCIELab lab(const QVector<double>& cmyk) const
    {
        cmsCIELab value{};
        cmsDoTransform(m_transform, cmyk.constData(), &value, 1);
        return value;
    }

private:
    cmsHTRANSFORM m_transform = nullptr;
};

QVector<double> cmykOf(const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    return patch.targetColor(target) && target ? target->coordinates() : QVector<double>();
}

// Mean ΔE*ab between the profile and the patches' M2 measurements.
double meanDistance(const QString& profilePath, const Quvx::PatchList_t& patches)
{
    // Opened once for the whole list, so the patches share one transform.
    const ProfileLab profile(profilePath);
    // A real distance can't be negative, so -1 can stand for a profile or a patch that could not
    // be read. The caller's limits reject it.
    if (!profile.isValid())
        return -1;
    double sum = 0;
    for (const Quvx::Patch& patch : patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::LabColorValue lab;
        if (!patch.measuredColor(ILLUMINATION_M2, measured) || !measured->convertToDefaultLab(lab))
            return -1;
        const cmsCIELab wanted{lab.L(), lab.a(), lab.b()};
        const cmsCIELab got = profile.lab(cmykOf(patch));
        // This is the plain Euclidean distance in L*a*b*: a patch that differs by 4 in L* alone
        // adds 4.
        sum += cmsDeltaE(&wanted, &got);
    }
    // A mean over the patches, so charts of different size can be compared with the same limits.
    return sum / patches.size();
}

QString embeddedDocument(const QString& profilePath)
{
    EngineString path(profilePath);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef text = QuvProfileGetCxfDataBuffer(path.uniString(), &status);
    // The text is converted to a QString before the engine string is released, so the returned
    // document doesn't depend on it.
    const QString document = EngineString(text).text();
    if (text)
        QuvUniStringRelease(text);
    return document;
}

// What one run of optimize() left behind. The starting values, false and -1, differ from those of
// a successful run, so an output that was never set doesn't look like success.
struct Optimization
{
    bool result = false;
    int status = -1;
    QString userError;
    QString log; // what the run added to the main log
};

}

class TestFacadePrinterOptimize : public QObject
{
    Q_OBJECT

private:
    Optimization optimize(const QString& output, const QString& reference, TestChartInfo& chart,
                          const Quvx::PatchList_t& patches, int profileCondition, int workflowType = 7)
    {
        Optimization run;
        // The log grows over the whole test program. Remembering its length lets the tests also
        // check that a message is absent, without being misled by earlier runs.
        const int logStart = mainLogText().size();
        run.result = QuartzelSDKWrapper::instance()->optimizePrinterProfile(output, reference, m_settings, chart, patches,
                                                                            run.userError, profileCondition,
                                                                            workflowType, run.status);
        run.log = mainLogText().mid(logStart);
        return run;
    }

    // Each test uses its own name, because several of them check that no output file exists.
    QString outputPath(const QString& name) const { return m_dir.filePath(name + QStringLiteral(".icc")); }

    // Lives as long as the test object, so the reference profile stays available to all the tests.
    QTemporaryDir m_dir;
    ProfileSettingsInfo m_settings;
    QString m_reference; // built from M2, with M1 measured 5 L* darker in its data

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
        m_settings.setColorSpace(1);
        m_reference = outputPath(QStringLiteral("reference"));
        // The same patches carry two readings: M2 without a shift and M1 with L* lowered by 5.
        // That difference later shows which group an optimisation has used.
        TestChartInfo chart = chartOf(cmykPatches(4, {{ILLUMINATION_M1, -5}, {ILLUMINATION_M2, 0}}), ILLUMINATION_M2);
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
        int status = -1;
        QVERIFY2(QuartzelSDKWrapper::instance()->createPrinterProfile(m_reference, m_settings, lighting, chart,
                                                                      chart.patches(), status),
                 qPrintable(mainLogText()));
        // selectedConditionPicksTheMeasuredGroup() depends on both groups being embedded, so a
        // reference without them fails here and not there.
        const QString document = embeddedDocument(m_reference);
        QVERIFY(document.contains(QStringLiteral("M1_Measurement")));
        QVERIFY(document.contains(QStringLiteral("M2_Measurement")));
    }

    // Qt Test calls this before each test function and each data row. Two tests set a white point,
    // which would otherwise carry over into the next ones.
    void init()
    {
        m_settings.profileWhitePointType = 0;
        m_settings.profileWhitePoint = Quvx::LabColorValue();
    }

    void emptyPatchListMakesNoEngineCall()
    {
        TestChartInfo chart = chartOf(cmykPatches(3), ILLUMINATION_M2);
        // The chart has patches, but the list passed beside it is empty. The empty log shows that
        // the call returns before it reports any work.
        const Optimization run = optimize(outputPath(QStringLiteral("empty")), m_reference, chart, {}, 2);
        QVERIFY(!run.result);
        QCOMPARE(run.status, int(KZR_BAD_PARAMETER));
        QVERIFY(run.userError.isEmpty());
        QVERIFY(run.log.isEmpty());
        QVERIFY(!QFile::exists(outputPath(QStringLiteral("empty"))));
    }

    // New measurements must hold the condition the profile was made under.
    void refusesMeasurementsOfAnotherCondition_data()
    {
        QTest::addColumn<int>("profileCondition");
        // The patches are measured under M2, so condition 1 is missing from them. The second row
        // passes -1, which matches no condition and is refused in the same way.
        QTest::newRow("profile made under M1, measured under M2") << 1;
        QTest::newRow("no condition in the workflow") << -1;
    }

    void refusesMeasurementsOfAnotherCondition()
    {
        QFETCH(int, profileCondition);
        TestChartInfo chart = chartOf(cmykPatches(3), ILLUMINATION_M2);
        const Optimization run = optimize(outputPath(QStringLiteral("mismatch")), m_reference, chart, chart.patches(),
                                          profileCondition);
        QVERIFY(!run.result);
        QCOMPARE(run.userError, QStringLiteral("The profile's measurement condition does not match the selected "
                                               "measurement condition. To optimize a profile the same measurement "
                                               "condition is required."));
        // The number in brackets is the condition asked for, so the rows expect [1] and [-1].
        QVERIFY2(run.log.contains(
                     QStringLiteral("Measurement data does not contain profile measurement condition to optimized [%1]")
                         .arg(profileCondition)),
                 qPrintable(run.log));
        // A successful run logs this line, so its absence shows that the condition is checked
        // before the profile is examined for OBC.
        QVERIFY(!run.log.contains(QStringLiteral("Is not an OBC Profile.")));
        QVERIFY(!QFile::exists(outputPath(QStringLiteral("mismatch"))));
        QCOMPARE(QuartzelSDKWrapper::instance()->profileOptimizationProgress(), -1);
    }

    void obcProfileNeedsM0AndM2()
    {
        // The creator tag alone makes this an OBC profile for the facade; its embedded document is
        // empty.
        const QString reference = IccFixtures::taggedProfile(
            outputPath(QStringLiteral("obc reference")), 4,
            {{QStringLiteral("CreatorType"), QStringLiteral("OBCPrinter")}}, QByteArray());
        QVERIFY(!reference.isEmpty());
        TestChartInfo chart = chartOf(cmykPatches(3, {{ILLUMINATION_M0, 0}}), ILLUMINATION_M0);
        // Condition 0 agrees with the M0 patches, so the run passes the condition check and gets
        // as far as the OBC check, which then finds M2 missing.
        const Optimization run = optimize(outputPath(QStringLiteral("obc")), reference, chart, chart.patches(), 0);
        QVERIFY(!run.result);
        QCOMPARE(run.userError, QStringLiteral("The measured data does not contain M0 and M2 measurement. To optimize "
                                               "an OBC profile, you need both."));
        QVERIFY(run.log.contains(reference + QStringLiteral(" Is an OBC Profile.")));
        QVERIFY2(run.log.contains(QStringLiteral(" -> Failed to read UVIncluded and UVExcluded measurements. To "
                                                 "optimize an OBC profile, you need both.")),
                 qPrintable(run.log));
        QVERIFY(!QFile::exists(outputPath(QStringLiteral("obc"))));
    }

    // A printer now printing 4 L* darker pulls the profile towards it; the
    // settings' white point replaces the profile's except in basic profiling.
    void optimisationFollowsTheNewMeasurements_data()
    {
        QTest::addColumn<int>("workflowType");
        QTest::addColumn<bool>("whitePointRewritten");
        QTest::newRow("optimisation workflow") << 7 << true;
        QTest::newRow("basic printer profiling") << 5 << false;
    }

    void optimisationFollowsTheNewMeasurements()
    {
        QFETCH(int, workflowType);
        QFETCH(bool, whitePointRewritten);
        m_settings.profileWhitePointType = 1;
        m_settings.profileWhitePoint = Quvx::LabColorValue(90.0, 3.0, -6.0);
        const QString output = outputPath(QStringLiteral("optimised %1").arg(workflowType));
        // The new chart is the reference printer with L* lowered by 4 under M2, the condition the
        // reference was built from.
        TestChartInfo chart = chartOf(cmykPatches(3, {{ILLUMINATION_M2, -4}}), ILLUMINATION_M2);
        const Optimization run = optimize(output, m_reference, chart, chart.patches(), 2, workflowType);
        QVERIFY2(run.result, qPrintable(run.log));
        // Doubtful data still counts as success, as it does for a newly built profile.
        QVERIFY2(run.status == 0 || run.status == KZR_TARGET_INVALID_DATA, qPrintable(QString::number(run.status)));
        QVERIFY(run.userError.isEmpty());
        QVERIFY(run.log.contains(m_reference + QStringLiteral(" Is not an OBC Profile.")));
        QCOMPARE(QuartzelSDKWrapper::instance()->profileOptimizationProgress(), -1);

        Quvx::LabColorValue white;
        QVERIFY(QuartzelSDKWrapper::instance()->getProfileWhitePoint(output, white));
        // The same set point and the same 0.5 limits on L* and b* as in the settings above; a*
        // isn't compared.
        const bool isSetPoint = qAbs(white.L() - 90.0) < 0.5 && qAbs(white.b() + 6.0) < 0.5;
        QCOMPARE(isSetPoint, whitePointRewritten);
        if (!whitePointRewritten) {
            // Absolute colours depend on the profile's own white point.
            const double before = meanDistance(m_reference, chart.patches());
            const double after = meanDistance(output, chart.patches());
            qInfo("distance to the new measurements: reference %.2f, optimised %.2f", before, after);
            // Makes sure there is something to correct: the shift of 4 L* must show up in the
            // reference before an improvement can mean anything.
            QVERIFY(before > 3.0);
            // The distance has to fall by more than half, so from 4.0 to below 2.0. The lower
            // limit rejects the -1 of a failed reading.
            QVERIFY(after >= 0 && after < 0.5 * before);
        }
        // The optimised profile must carry embedded colour data again, which a later optimisation
        // can start from.
        QVERIFY(embeddedDocument(output).contains(QStringLiteral("<cc:Object ")));
    }

    // The chart's condition picks the measured group of the reference's
    // embedded data: M1 for 1, M2 for 2 and for none.
    void selectedConditionPicksTheMeasuredGroup_data()
    {
        QTest::addColumn<int>("selectedCondition");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("otherGroup");
        QTest::addColumn<double>("shift");
        const QString m1 = QStringLiteral("M1_Measurement"), m2 = QStringLiteral("M2_Measurement");
        QTest::newRow("none") << -1 << m2 << m1 << 0.0;
        QTest::newRow("M2") << 2 << m2 << m1 << 0.0;
        // The shift is the L* offset with which initTestCase() gave the group its readings: -5 for
        // M1 and 0 for M2.
        QTest::newRow("M1") << 1 << m1 << m2 << -5.0;
    }

    void selectedConditionPicksTheMeasuredGroup()
    {
        QFETCH(int, selectedCondition);
        QFETCH(QString, group);
        QFETCH(QString, otherGroup);
        QFETCH(double, shift);
        const QString output = outputPath(QStringLiteral("group %1").arg(selectedCondition));
        // Same printer, other device values: the reference's own patches stay.
        TestChartInfo chart = chartOf(cmykPatches(3), selectedCondition);
        // The profile condition stays at 2 in all three rows and agrees with the M2 patches. What
        // varies is the condition selected in the chart, so that alone decides the group.
        const Optimization run = optimize(output, m_reference, chart, chart.patches(), 2);
        QVERIFY2(run.result, qPrintable(run.log));
        const QString document = embeddedDocument(output);
        QVERIFY(document.contains(group));
        // The reference holds both groups, so the output must have dropped the one that wasn't
        // picked.
        QVERIFY(!document.contains(otherGroup));

        const ProfileLab profile(output);
        QVERIFY(profile.isValid());
        const double third = 100.0 / 3;
        const cmsCIELab got = profile.lab({third, third, 0, third});
        // The first component of the fixture's printer colour is L*, shifted as the group's
        // readings were.
        const double expected = printerLab(third, third, 0, third, shift)[0];
        qInfo("L* %.2f, printer of the group %.2f", got.L, expected);
        // The groups are 5 L* apart, so with a limit of 1 a profile made from the wrong one fails.
        QVERIFY(qAbs(got.L - expected) < 1.0);
    }

    // A cancel during the engine call: true, status 53, no white point.
    void cancelDuringTheEngineCall()
    {
        // A white point is requested on purpose: without it, the missing white point step after
        // the cancel would prove nothing.
        m_settings.profileWhitePointType = 1;
        m_settings.profileWhitePoint = Quvx::LabColorValue(90.0, 3.0, -6.0);
        QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
        const QString output = outputPath(QStringLiteral("cancelled"));
        TestChartInfo chart = chartOf(cmykPatches(3, {{ILLUMINATION_M2, -4}}), ILLUMINATION_M2);
        // Both flags are shared between the test thread and the cancelling thread, so they are
        // atomic.
        std::atomic<bool> finished{false};
        std::atomic<bool> cancelSent{false};
        std::thread canceller([&] {
            // Progress is negative until the engine call is running, and a cancel is meant to
            // arrive during that call. The finished flag ends the wait if the run is over before
            // any progress was seen.
            while (!finished && facade->profileOptimizationProgress() < 0)
                std::this_thread::yield();
            if (!finished)
                cancelSent = facade->cancelProfileOptimization();
        });
        const Optimization run = optimize(output, m_reference, chart, chart.patches(), 2);
        finished = true;
        // Joined before the first check, since a failing check returns from the function and
        // destroying a thread that is still joinable ends the program.
        canceller.join();
        // Without this a run that finished before the cancel was sent could be mistaken for a
        // cancelled one.
        QVERIFY(cancelSent);
        QVERIFY2(run.result, qPrintable(run.log));
        QCOMPARE(run.status, int(KZR_STATUS_CANCELLED));
        QVERIFY(run.log.contains(QStringLiteral("QuvProfileCreateOptimizedAdv() canceled by user. 53")));
        // Setting the white point would leave this name in the log, so its absence shows that the
        // step was skipped.
        QVERIFY2(!run.log.contains(QStringLiteral("QuvEditableICCProfile")), qPrintable(run.log));
        QVERIFY(!QFile::exists(output));
        QCOMPARE(facade->profileOptimizationProgress(), -1);
    }
};

PALIMOR_TEST_MAIN(TestFacadePrinterOptimize)
#include "tst_FacadePrinterOptimize.moc"
