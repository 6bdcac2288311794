/*
 * Exercises profile files that can carry a measurement job: creating one for a version number,
 * opening one from an ICC profile, building a profile with the job embedded, and recovering
 * patches from a profile's AToB table. Builds take their printer parameters from the callbacks
 * held by PrinterParamsSteps, which the tests swap to record calls or force failures. A build's
 * outcome shows in three places that the tests compare: the return value, the status argument and
 * the captured log. Files are written to one temporary directory shared by the tests, so names are
 * kept apart or stale files removed first.
 */
#include "Cxf3ProfileFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "IccFixtures.h"
#include "LabColorValue.h"
#include "LightingInfo.h"
#include "PrinterChartFixtures.h"
#include "PrinterJobFixtures.h"
#include "ProfileSettingsInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// A CMYK chart of levels^4 patches measured (L*a*b*) under the condition on
// a smooth, made-up printer.
TestChartInfo gridChart(int levels, eIlluminationMode condition)
{
    // The patch count grows with the fourth power: 2 levels give 16 patches, 3 give 81 and 4 give
    // 256. The fixed patch indexes used by the tests below depend on these counts.
    const Quvx::PatchList_t patches = FacadeTest::cmykPatches(levels, {{condition, 0}});
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setSelectedMeasurementCondition(condition);
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, static_cast<eWorkflowType>(6));
    return chart;
}

// Owns a progress handle for one scope. A failing QVERIFY returns from the test function at once,
// so the release sits in the destructor to be reached on that path too.
struct Progress {
    QuvProgressControlRef handle = QuvProgressControlObjectCreate(100, nullptr);
    ~Progress() { QuvProgressControlObjectRelease(handle); }
};

}

// Qt Test runs each private slot as a test, apart from the reserved names: initTestCase() runs
// once at the start and cleanup() after every test or data row. A slot ending in _data supplies
// the rows for the slot it is named after.
class TestCxf3ProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The handler ignores its arguments, so messages raised by the code under test are dropped
        // and the tests judge results by return values and logs.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(6), 1);
    }

    // Installed steps are shared state that outlives a test, and some of them write to a list
    // local to the test. Putting back a default set after every test, including a failed one,
    // keeps those dangling references from being called later.
    void cleanup() { PrinterParamsSteps::install(PrinterParamsSteps()); }

    // An empty kind means that create() must return null. Only versions 2 and 3 yield an object; 1
    // is the number that openFromProfile() reports for a profile without a job, and it cannot be
    // created.
    void createFollowsTheVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("kind");
        QTest::newRow("1.1") << 3 << "1.1";
        QTest::newRow("1.0") << 2 << "1.0";
        QTest::newRow("profile without data") << 1 << "";
        QTest::newRow("unknown") << 0 << "";
        QTest::newRow("newer") << 4 << "";
    }

    void createFollowsTheVersion()
    {
        QFETCH(int, version);
        QFETCH(QString, kind);
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(QStringLiteral("/x/Job.icc"), version));
        if (kind.isEmpty()) {
            QVERIFY(!job);
            return;
        }
        QVERIFY(job);
        // Both sides are booleans, so the check works in both directions: version 3 must be the
        // 1.1 class, and version 2 must not be.
        QCOMPARE(bool(dynamic_cast<Cxf3ProfileFile1_1*>(job.get())), kind == QLatin1String("1.1"));
        QCOMPARE(job->filePath(), QStringLiteral("/x/Job.icc"));
        QVERIFY(job->hasCxfData());
        // A job that has only been created cannot name a profile colour space yet. It has to
        // answer false without logging, because this is a normal state and not an error.
        QuvColorSpace space = kQuvColorSpace_None;
        LogCapture log;
        QVERIFY(!job->profileColorSpace(space));
        QVERIFY(log.lines().isEmpty());
    }

    void profileWithoutJobOpensAsExternal()
    {
        const QString path = IccFixtures::rgbPrinterProfile(m_dir.path());
        QVERIFY(!path.isEmpty());
        // Starts at a value that no case here expects, so the 1 checked below must have been
        // written by openFromProfile().
        int version = -1;
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::openFromProfile(path, version));
        QVERIFY(job);
        QCOMPARE(version, 1);
        // A plain ICC profile is wrapped in the external class: it has a name and a colour space,
        // but no job data. Its filePath() stays empty although the profile was opened from a real
        // path, so callers cannot use filePath() to find the profile again.
        QVERIFY(dynamic_cast<Cxf3ExternalProfileFile*>(job.get()));
        QVERIFY(!job->hasCxfData());
        QCOMPARE(job->name(), QFileInfo(path).completeBaseName());
        QVERIFY(job->filePath().isEmpty());
        QuvColorSpace space = kQuvColorSpace_None;
        QVERIFY(job->profileColorSpace(space));
        QCOMPARE(space, kQuvColorSpace_RGB);
    }

    void unreadableProfileGivesNullSilently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Empty bytes stand for no file at all; the test then skips writing.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a profile") << QByteArray("plain text, no ICC header");
    }

    void unreadableProfileGivesNullSilently()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("unreadable.icc"));
        // Both rows use the same path. Without the removal, a file left by another row would turn
        // the missing case into an unreadable one.
        QFile::remove(path);
        if (!bytes.isEmpty())
            QVERIFY(writeBytes(path, bytes));
        LogCapture log;
        int version = -1;
        // Null is the only sign of failure here: neither a missing file nor a file of the wrong
        // format may leave a line in the log.
        QVERIFY(!Cxf3ProfileFile::openFromProfile(path, version));
        QVERIFY(log.lines().isEmpty());
    }

    void version10JobRefusesToBuild()
    {
        const QString path = m_dir.filePath(QStringLiteral("refused.icc"));
        // Version 2 can be created, as createFollowsTheVersion() shows, but not built. The refusal
        // therefore has to come from saveProfile().
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(path, 2));
        TestChartInfo chart = gridChart(2, ILLUMINATION_M2);
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        QStringList calls;
        PrinterParamsSteps::install(cmykBuildSteps(calls));
        LogCapture log;
        KZRStatus status = 17;
        QVERIFY(!job->saveProfile(chart, settings, lighting, nullptr, status));
        // The whole list is compared, so the refusal must be the only thing logged.
        QCOMPARE(log.texts(), QStringList{
            QStringLiteral("Cxf3ProfileFile::saveProfile(%1): creating v1.0 profiles is not supported.").arg(path)});
        // The refusal comes before the parameter steps: neither was called, and no file was begun.
        QVERIFY(calls.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Without installed steps the job fills its parameters through the engine facade.
    void buildThroughTheFacade()
    {
        // Uses the real engine steps where the other build tests install recording ones, so
        // settings and lighting have to be filled in far enough for the engine to accept them.
        PrinterParamsSteps::install(PrinterParamsSteps::facadeSteps());
        const QString path = m_dir.filePath(QStringLiteral("facade.icc"));
        TestChartInfo chart = gridChart(4, ILLUMINATION_M2);
        ProfileSettingsInfo settings;
        settings.setColorSpace(1);
        LightingInfo lighting;
        lighting.setIlluminant(ViewingIlluminant(kQuvIlluminant_D50));
        Progress progress;
        KZRStatus status = -1;
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(path, 3));
        LogCapture log;
        QVERIFY2(job->saveProfile(chart, settings, lighting, progress.handle, status),
                 qPrintable(log.texts().join(QLatin1Char('\n'))));
        // A true return does not imply status 0: this test also accepts 79, and
        // cancelledBuildReportsSuccess() gets true with 53. Code that needs to know how the build
        // ended must read the status as well.
        QVERIFY2(status == 0 || status == 79, qPrintable(QString::number(status)));
        int version = 0;
        // Opening the result through a fresh object shows that the profile reached the disk and
        // can be recognised as CMYK.
        std::unique_ptr<Cxf3ProfileFile> read(Cxf3ProfileFile::openFromProfile(path, version));
        QVERIFY(read);
        QuvColorSpace space = kQuvColorSpace_None;
        QVERIFY(read->profileColorSpace(space));
        QCOMPARE(space, kQuvColorSpace_CMYK);
    }

    // The built profile carries the job, which reads back as the chart.
    void buildEmbedsTheJob()
    {
        // The space and the umlaut check that the path survives writing and reading; name() must
        // return the same text below.
        const QString path = m_dir.filePath(QStringLiteral("Drucker Ä.icc"));
        TestChartInfo chart = gridChart(4, ILLUMINATION_M2);
        ProfileSettingsInfo settings;
        settings.profileWhitePointType = 1;
        settings.profileWhitePoint = Quvx::LabColorValue(96.5, 0.25, -2.5);
        LightingInfo lighting;
        QStringList calls;
        PrinterParamsSteps::install(cmykBuildSteps(calls));
        Progress progress;
        KZRStatus status = -1;
        {
            // The inner scope destroys the writing job and its log capture before anything is
            // read, so the checks that follow rely on the file and not on state kept in this
            // object.
            std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(path, 3));
            LogCapture log;
            QVERIFY(job->saveProfile(chart, settings, lighting, progress.handle, status));
            QCOMPARE(status, 0);
            // Lines that withoutRecordDefaults() filters out are tolerated; any other line fails
            // the test.
            QCOMPARE(withoutRecordDefaults(log.lines()), QStringList());
        }
        // Each step runs exactly once, settings before lighting. The failing-step rows further
        // down rely on the same order.
        QCOMPARE(calls, (QStringList{QStringLiteral("settings"), QStringLiteral("lighting")}));

        int version = 0;
        std::unique_ptr<Cxf3ProfileFile> read(Cxf3ProfileFile::openFromProfile(path, version));
        QVERIFY(read);
        QCOMPARE(version, 3);
        QVERIFY(dynamic_cast<Cxf3ProfileFile1_1*>(read.get()));
        QVERIFY(read->hasCxfData());
        QCOMPARE(read->name(), QStringLiteral("Drucker Ä"));
        QuvColorSpace space = kQuvColorSpace_None;
        QVERIFY(read->profileColorSpace(space));
        QCOMPARE(space, kQuvColorSpace_CMYK);

        TestChartInfo loaded;
        QVERIFY(read->load(loaded, 6));
        QCOMPARE(loaded.patchCount(), chart.patchCount());
        // The chart has 4^4 = 256 patches, so this takes the first, the last and one in between.
        for (int i : {0, 77, 255}) {
            // The getters hand out pointers through their last argument. Nothing here deletes
            // them, so they must not be used after their chart is gone.
            Quvx::MeasuredColorValue* measured = nullptr;
            Quvx::ColorValue* value = nullptr;
            QVERIFY(loaded.patchesRef()[i].measuredColor(ILLUMINATION_M2, measured));
            QVERIFY(measured->color().colorValue(kQuvColorSpace_Lab, value));
            Quvx::MeasuredColorValue* original = nullptr;
            Quvx::ColorValue* expected = nullptr;
            QVERIFY(chart.patchesRef()[i].measuredColor(ILLUMINATION_M2, original));
            QVERIFY(original->color().colorValue(kQuvColorSpace_Lab, expected));
            QCOMPARE(value->coordinates(), expected->coordinates());
        }
        // The embedded job read as a measurement file.
        Quvx::PatchList_t embedded;
        // The chart was measured under M2 only, yet M1 is requested and the colours are found
        // under M1 below. The condition passed in decides where the readings are filed; it does
        // not select among stored ones.
        QVERIFY(read->readEmbeddedCxf(path, embedded, kQuvColorSpace_CMYK, ILLUMINATION_M1));
        QCOMPARE(embedded.size(), chart.patchCount());
        Quvx::MeasuredColorValue* m1 = nullptr;
        QVERIFY(embedded[9].measuredColor(ILLUMINATION_M1, m1));
        // Every attribute the settings can express must come back under the same name and with the
        // same text. An attribute added to toCustomAttributes() is covered here without a change
        // to the test.
        for (const auto& pair : settings.toCustomAttributes().toStdMap()) {
            QString value;
            QVERIFY2(read->customAttribute(pair.first, value), qPrintable(pair.first));
            QCOMPARE(value, pair.second);
        }
    }

    // Rows follow the order of the build: measurements first, then the settings step, then the
    // lighting step. The calls column lists the steps that were reached, including the one that
    // failed.
    void buildStopsAtTheFirstFailingStep_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("unmeasured patch") << "unmeasured"
            << "Failed to create measurement QuvColor Array from list of patches in createPrinterProfile()"
            << QStringList();
        // A missing step and a failing step log the same message. Only the recorded calls tell
        // them apart: none here, "settings" in the next row.
        QTest::newRow("settings step missing") << "no settings step" << "Error saving profile settings info"
                                               << QStringList();
        QTest::newRow("settings step fails") << "settings fail" << "Error saving profile settings info"
                                             << QStringList{"settings"};
        QTest::newRow("lighting step fails") << "lighting fail" << "Error saving lighting info"
                                             << QStringList{"settings", "lighting"};
    }

    void buildStopsAtTheFirstFailingStep()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QStringList, calls);
        const QString path = m_dir.filePath(QStringLiteral("failed.icc"));
        // Three levels give 81 patches, so index 40 is the middle one. A single unmeasured patch
        // is enough to stop the build.
        TestChartInfo chart = gridChart(3, ILLUMINATION_M2);
        if (failure == QLatin1String("unmeasured"))
            chart.patchesRef()[40].clearMeasurements();
        QStringList made;
        // Starts from a complete working set; a row then replaces at most one step, so the failure
        // can come from nowhere else.
        PrinterParamsSteps steps = cmykBuildSteps(made);
        if (failure == QLatin1String("no settings step"))
            steps.fromSettings = nullptr;
        if (failure == QLatin1String("settings fail")) {
            // The facade's settings step releases the parameters when it fails.
            steps.fromSettings = [&made](QuvProfilePrinterParamsRef params, ProfileSettingsInfo&) {
                made << QStringLiteral("settings");
                // Since the step has already released the parameters, saveProfile() must not
                // release them again after a false return.
                QuvProfilePrinterParamsRelease(params);
                return false;
            };
        }
        if (failure == QLatin1String("lighting fail")) {
            // Unlike the settings step above, this one returns false without touching the
            // parameters.
            steps.viewIlluminant = [&made](QuvProfilePrinterParamsRef, LightingInfo&) {
                made << QStringLiteral("lighting");
                return false;
            };
        }
        PrinterParamsSteps::install(steps);
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        KZRStatus status = -1;
        LogCapture log;
        {
            std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(path, 3));
            QVERIFY(!job->saveProfile(chart, settings, lighting, nullptr, status));
        }
        const QStringList texts = withoutRecordDefaults(log.texts());
        QCOMPARE(texts.size(), 1);
        // Only the end of the line is compared, which leaves out whatever prefix the logging code
        // puts in front.
        QVERIFY2(texts.first().endsWith(message), qPrintable(texts.first()));
        QCOMPARE(made, calls);
        // No failure in these rows may leave a file behind, not even a partial one.
        QVERIFY(!QFile::exists(path));
    }

    void cancelledBuildReportsSuccess()
    {
        const QString path = m_dir.filePath(QStringLiteral("cancelled.icc"));
        TestChartInfo chart = gridChart(3, ILLUMINATION_M0);
        QStringList calls;
        PrinterParamsSteps::install(cmykBuildSteps(calls));
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        Progress progress;
        // The stop is requested before the build begins, which makes the cancellation repeatable
        // instead of dependent on timing.
        QuvProgressControlStopProcess(progress.handle, nullptr);
        KZRStatus status = -1;
        LogCapture log;
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(path, 3));
        // Cancelling counts as success in the return value. Status 53, the log line and the
        // absence of a file are what set it apart from a finished build.
        QVERIFY(job->saveProfile(chart, settings, lighting, progress.handle, status));
        QCOMPARE(status, 53);
        QCOMPARE(withoutRecordDefaults(log.texts()),
                 QStringList{QStringLiteral("QuvCxf3CreateProfileAdv() canceled by user. 53")});
        QVERIFY(!QFile::exists(path));
    }

    // A condition of -1 sends the row through load(), which has to ask for one; any other value
    // goes straight to loadFromAToB(). The questions column counts how often the handler may be
    // called.
    void chartFromTheAToBTable_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("questions");
        QTest::newRow("given M1") << 1 << 0 << 1 << 0;
        QTest::newRow("asked, M0") << -1 << 0 << 0 << 1;
        QTest::newRow("asked, M2") << -1 << 2 << 2 << 1;
        // An answer beyond the last condition is limited to M2: 7 becomes 2.
        QTest::newRow("asked, above M2") << -1 << 7 << 2 << 1;
    }

    void chartFromTheAToBTable()
    {
        QFETCH(int, condition);
        QFETCH(int, answer);
        QFETCH(int, expected);
        QFETCH(int, questions);
        int asked = 0;
        CxfMessages::setConditionHandler([&] {
            ++asked;
            return answer;
        });
        const QString path = PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/CMYK-Profile.icc");
        int version = 0;
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::openFromProfile(path, version));
        QVERIFY(job);
        TestChartInfo chart;
        const bool loaded = condition == -1 ? job->load(chart, 6) : job->loadFromAToB(chart, condition);
        // The handler refers to locals of this function, so it is taken out right after the load,
        // before a check on the result can return.
        CxfMessages::setConditionHandler(nullptr);
        QVERIFY(loaded);
        QCOMPARE(asked, questions);
        QCOMPARE(chart.selectedMeasurementCondition(), expected);
        QVERIFY(chart.patchCount() > 0);
        // Every patch needs both halves: the reading under the chosen condition and the CMYK
        // target it belongs to.
        for (const Quvx::Patch& patch : chart.patches()) {
            Quvx::MeasuredColorValue* measured = nullptr;
            Quvx::ColorValue* target = nullptr;
            QVERIFY(patch.measuredColor(static_cast<eIlluminationMode>(expected), measured));
            QVERIFY(patch.targetColor(kQuvColorSpace_CMYK, target));
        }
    }

    void aToBOfAProfileWithoutTheTableFails()
    {
        // This profile can be opened normally; what fails is only the later request for its table.
        // The chart must then stay empty.
        const QString path = IccFixtures::displayProfile(m_dir.path());
        int version = 0;
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::openFromProfile(path, version));
        QVERIFY(job);
        TestChartInfo chart;
        QVERIFY(!job->loadFromAToB(chart, 2));
        // The expected text stops before the error code, so the test does not depend on its
        // number.
        QVERIFY(mainLogText().contains(
            QStringLiteral("Failed to read data from A2B tag for profile %1. Error code: ").arg(path)));
        QCOMPARE(chart.patchCount(), 0);
    }

    void profileWithoutJobHasNoEmbeddedData()
    {
        const QString path = IccFixtures::rgbPrinterProfile(m_dir.path());
        const QString temporary = QDir::tempPath() + QStringLiteral("/tmp.cxf");
        // A file of this name left by an earlier run would make the last check fail for the wrong
        // reason.
        QFile::remove(temporary);
        int version = 0;
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::openFromProfile(path, version));
        Quvx::PatchList_t patches;
        QVERIFY(!job->readEmbeddedCxf(path, patches, kQuvColorSpace_RGB, ILLUMINATION_M2));
        QVERIFY(patches.isEmpty());
        // The failed read must not leave its temporary file in the system's shared temporary
        // directory.
        QVERIFY(!QFile::exists(temporary));
    }

    // The AToB sample is appended after the patches already in the list.
    void aToBColorsAppendMeasuredPatches()
    {
        const QString path = PalimorTest::stageDir() + QStringLiteral("/Resources/Profiles/CMYK-Profile.icc");
        // The job serves only to reach readAToBColors(); the profile to read is given by the
        // argument, not by the job's own path.
        std::unique_ptr<Cxf3ProfileFile> job(Cxf3ProfileFile::create(QString(), 3));
        Quvx::PatchList_t patches = cmykPatches(2);
        QVERIFY(job->readAToBColors(path, patches, ILLUMINATION_M1));
        QVERIFY(patches.size() > 2);
        Quvx::MeasuredColorValue* measured = nullptr;
        // The patches that were already in the list keep their place and gain no measurement; the
        // last patch, which was appended, has one.
        QVERIFY(!patches[1].measuredColor(ILLUMINATION_M1, measured));
        QVERIFY(patches.last().measuredColor(ILLUMINATION_M1, measured));
        const int size = patches.size();
        // A read that fails must leave the list as it was, including the patches appended by the
        // successful call before it.
        QVERIFY(!job->readAToBColors(m_dir.filePath(QStringLiteral("fehlt.icc")), patches, ILLUMINATION_M1));
        QCOMPARE(patches.size(), size);
        QVERIFY(mainLogText().contains(QStringLiteral("Failed to read data from A2B tag for profile %1")
                                           .arg(m_dir.filePath(QStringLiteral("fehlt.icc")))));
    }

private:
    // Deletes the directory and everything the tests wrote into it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

PALIMOR_TEST_MAIN(TestCxf3ProfileFile)
#include "tst_Cxf3ProfileFile.moc"
