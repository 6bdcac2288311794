/*
 * Builds CMYK printer profiles through the facade and checks the returned status, the written
 * file, the white point and the creation log. Each test makes its own chart with cmykChart() or
 * cmykPatches() and writes into a temporary folder. The workflow type is global state that affects
 * the build, so the tests that produce a profile set it first. A build counts as successful with
 * status 0 and also with 79, which marks doubtful measurement data.
 */
#include "BlackCoordinate.h"
#include "MeasuredColorValue.h"
#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "LogText.h"
#include "PrinterChartFixtures.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using FacadeTest::cmykPatches;
using PalimorTest::mainLogText;

namespace {

// The patches are measured under M2 by default, and the selected condition is set to match them.
TestChartInfo cmykChart()
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
    chart.setPatches(cmykPatches(4), QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

// An unreadable or missing file gives an empty string, so the text checks in creationLog() fail on
// it without a separate test for existence.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

}

class TestFacadePrinterBuild : public QObject
{
    Q_OBJECT

private slots:
    void emptyMeasurementsAreRefused()
    {
        QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
        QTemporaryDir dir;
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        TestChartInfo chart = cmykChart();
        // The facade doesn't return -1 here, so a leftover -1 would show that the call never set
        // the status.
        int status = -1;
        // The chart itself has patches; the empty list is the separate argument. That argument
        // alone must lead to the refusal, before any file is created.
        QVERIFY(!facade->createPrinterProfile(dir.filePath("none.icc"), settings, lighting, chart, {}, status));
        QCOMPARE(status, int(KZR_BAD_PARAMETER));
        // A progress of -1 stands for no build running, and it must be back at that value after a
        // refusal as well as after a finished build.
        QCOMPARE(facade->profileBuildProgress(), -1);
        QVERIFY(!QFile::exists(dir.filePath("none.icc")));
    }

    // The white point is rewritten after a build, except in basic printer profiling.
    void buildAndWhitePoint_data()
    {
        QTest::addColumn<int>("workflowType");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("advanced") << 6 << true;
        QTest::newRow("basic") << 5 << false;
    }

    void buildAndWhitePoint()
    {
        QFETCH(int, workflowType);
        QFETCH(bool, rewritten);
        // Has to come before the build, since this setting decides whether the white point is
        // rewritten afterwards.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(workflowType), 1);
        QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printer.icc"));
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        settings.profileWhitePointType = 1;
        // A bluish white that the chart's own paper doesn't have, so finding it in the profile
        // shows that it was written there and not measured.
        settings.profileWhitePoint = Quvx::LabColorValue(90.0, 3.0, -6.0);
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
        TestChartInfo chart = cmykChart();
        int status = -1;
        QVERIFY2(facade->createPrinterProfile(path, settings, lighting, chart, chart.patches(), status),
                 qPrintable(mainLogText()));
        QVERIFY2(status == 0 || status == 79, qPrintable(QString::number(status)));
        QCOMPARE(facade->profileBuildProgress(), -1);
        const QString log = mainLogText();
        // The log may hold lines of earlier builds, so the last occurrence of each message is
        // compared.
        QVERIFY(log.lastIndexOf("START profile creation in createPrinterProfile()")
                < log.lastIndexOf("Done with createPrinterProfile()"));

        Quvx::LabColorValue white;
        QVERIFY(facade->getProfileWhitePoint(path, white));
        // L* and b* must both lie within 0.5 of the set point: 89.7 and -6.2 would pass, 89.7 and
        // -5.0 would not.
        const bool isSetPoint = qAbs(white.L() - 90.0) < 0.5 && qAbs(white.b() + 6.0) < 0.5;
        QCOMPARE(isSetPoint, rewritten);
    }

    // Repeated patches whose readings differ more than a sound print allows:
    // the profile is written and counts as built, with the doubtful-data status.
    void doubtfulReadingsStillBuild()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        QuartzelSDKWrapper* facade = QuartzelSDKWrapper::instance();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doubtful.icc"));
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
        TestChartInfo chart = cmykChart();
        Quvx::PatchList_t patches = chart.patches();
        Quvx::Patch repeated;
        // The index counts from 0 and the sample number from 1. With n patches in the list the new
        // one gets index n and sample number n + 1, so both must be taken before it is appended.
        repeated.index = patches.size();
        repeated.location.sampleId = patches.size() + 1;
        repeated.location.sampleName = QString::number(patches.size() + 1);
        Quvx::ColorValue* target = nullptr;
        QVERIFY(patches[100].targetColor(target));
        // Same device values as patch 100 but in a colour object of its own. The equal target is
        // what makes the two readings a repeat of one colour.
        repeated.addTargetColor(new Quvx::CmykColorValue(target->coordinates()));
        Quvx::MeasuredColorValue* reading = nullptr;
        Quvx::LabColorValue lab;
        QVERIFY(patches[100].measuredColor(ILLUMINATION_M2, reading) && reading->convertToDefaultLab(lab));
        // Both readings 2.5 to 3.5 CIEDE2000 from their mean.
        repeated.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(lab.L() + 7, lab.a(), lab.b()));
        patches << repeated;
        chart.setCorePatches(patches);
        // Confirms that the chart kept the repeated patch; had it been dropped as a duplicate, the
        // build below would see no conflicting readings.
        QCOMPARE(chart.patches().size(), patches.size());
        int status = -1;
        QVERIFY2(facade->createPrinterProfile(path, settings, lighting, chart, chart.patches(), status),
                 qPrintable(mainLogText()));
        // Stricter than in buildAndWhitePoint(): a plain 0 would mean that the conflict went
        // unnoticed.
        QCOMPARE(status, 79);
        QVERIFY(QFile::exists(path));
    }

    void creationLog()
    {
        QTemporaryDir dir;
        const QString keep = QDir::currentPath();
        // The log is written under a fixed name in the current folder, so the test moves to a
        // temporary one and goes back at the end.
        QVERIFY(QDir::setCurrent(dir.path()));
        ProfileSettingsInfo settings;
        settings.setBlackCoordinates({BlackCoordinate(0, 100), BlackCoordinate(50, 40), BlackCoordinate(100, 0)});
        // The log shows whole degrees with the fraction cut off: 45.9 appears as 45, where
        // rounding would give 46.
        settings.setGeometry(45.9);
        Quvx::PatchList_t patches = cmykPatches(2);
        // The patch count is an argument of its own, apart from the list. Two levels for each of
        // four inks give 2 * 2 * 2 * 2 = 16 patches, hence rows 0 to 15.
        QuartzelSDKWrapper::instance()->writeProfileCreationLog(QStringLiteral("Probe"), settings, 16, patches);
        QString text = fileText(QStringLiteral("creating_profile_log.txt"));
        QVERIFY(text.startsWith("ProfileName = Probe\n"));
        QVERIFY(text.contains("num KL values= 3\nK values =  0.000000 50.000000 100.000000\n"
                              "L values=  100.000000 40.000000 0.000000\n"));
        QVERIFY(text.contains("\nGeometry = 45\n"));
        QVERIFY(text.contains("Number of Patches = 16\n[0] -> 0.000000\t0.000000\t0.000000\t0.000000\t95.000000\t"));
        QVERIFY(text.contains("[15] -> 100.000000\t100.000000\t100.000000\t100.000000\t"));

        // One patch without an M2 measurement: the settings, the error, no rows.
        Quvx::PatchList_t mixed = cmykPatches(2);
        // Sixteen measured patches and one without any measurement make 17. The single gap
        // suppresses all rows, including those of the sixteen good patches.
        mixed << cmykPatches(2, {}).first();
        QuartzelSDKWrapper::instance()->writeProfileCreationLog(QStringLiteral("Probe"), settings, 17, mixed);
        text = fileText(QStringLiteral("creating_profile_log.txt"));
        QVERIFY(text.contains("Number of Patches = 17\nError getting M2 measurements from patches\n"));
        // The first call did write such a row, so its absence also shows that the file is replaced
        // and not appended to.
        QVERIFY(!text.contains("[0] ->"));
        QVERIFY(QDir::setCurrent(keep));
    }
};

PALIMOR_TEST_MAIN(TestFacadePrinterBuild)
#include "tst_FacadePrinterBuild.moc"
