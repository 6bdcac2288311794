/*
 * Drives IccProfileModel from the start of a build to its reported outcome, with a fake engine
 * behind the real CreateProfileThread. StepModel supplies the answers a concrete step would give,
 * and build starts a profile and turns the one finish signal into a Finish. The tests then look at
 * the copied files, the beeps and the loaded signal. Folders, settings, workflow type, engine and
 * display state are set through statics or singletons, so init puts them back to a known start
 * before each test.
 */
#include "CreateProfileThread.h"
#include "FakeProfileEngine.h"
#include "IDisplayCalibrationState.h"
#include "IccProfileModel.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WholeFile.h"
#include "WorkflowSettings.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// A profile step over a fixed patch list, with a hot folder of its own.
class StepModel : public IccProfileModel
{
public:
    void clearProfileName() override { name.clear(); }
    void setProfileName(const QString& value) override { name = value; }
    QString profileName() override { return name; }
    bool isDataComplete() override { return complete; }
    // An unset folder reads as the text None, while isHotFolderUsed goes by the empty string
    // itself.
    QString hotFolder() override { return hot.isEmpty() ? QStringLiteral("None") : hot; }
    bool isHotFolderUsed() override { return !hot.isEmpty(); }
    int measuredPatchCount() override { return patches.size(); }
    bool hasMeasuredData() override { return !patches.isEmpty(); }
    QList<Quvx::Patch> measuredPatches() override { return patches; }
    bool offersAmbientMonitoring() override { return false; }

    // The subclass part of a start: the thread's inputs, then its start.
    void startProfileCreation(const QString& profileName) override
    {
        // The base part runs first; the thread and the temporary path are fetched only afterwards.
        // The inputs are null because these tests follow the outcome of a build and not its data.
        IccProfileModel::startProfileCreation(profileName);
        creationThread()->startOBCProfile(nullptr, nullptr, nullptr, nullptr, tempProfilePath());
    }

    QString name;
    // Empty means that no hot folder is in use.
    QString hot;
    // Tests clear this to see that incomplete data blocks a build.
    bool complete = true;
    QList<Quvx::Patch> patches;
};

class FakeDisplay : public IDisplayCalibrationState
{
public:
    bool isNativeCalibration() override { return false; }
    bool isSaveCalibrationSupported() override { return true; }
    bool setCalibrationPath(const QString&) override { return true; }
    bool saveCalibrationState(const QString& profilePath) override
    {
        // Noted before the answer is given, so a refused request is listed too.
        saved << profilePath;
        return accept;
    }
    QStringList saved;
    bool accept = true;
};

// The three arguments of sgProfileCreationFinish in their order. The build helper uses status -1
// for its own failures.
struct Finish
{
    bool result;
    QString error;
    int status;
};

}

// The profile step model: builds on the thread, distribution of the profile,
// alert sounds and the reported outcome.
class tst_IccProfileModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The sound hook is static and captures this, so cleanupTestCase has to clear it before
        // the test object goes.
        IccProfileModel::setAlertSound([this](int times) { m_sounds << times; });
        WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
    }

    void init()
    {
        // Each test gets an empty folder tree, so listings and existence checks see only its own
        // files.
        m_root.reset(new QTemporaryDir);
        QDir(m_root->path()).mkpath(QStringLiteral("system"));
        QDir(m_root->path()).mkpath(QStringLiteral("user"));
        QDir(m_root->path()).mkpath(QStringLiteral("hot"));
        IccProfileModel::setProfileFolders(m_root->filePath(QStringLiteral("system")),
                                           m_root->filePath(QStringLiteral("user")));
        m_engine.reset(new FakeProfileEngine);
        CreateProfileThread::setEngine(m_engine.get());
        m_model.reset(new StepModel);
        m_sounds.clear();
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        // By default only the user folder receives a copy. Tests that need other destinations
        // change this themselves.
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(true);
        IccProfileModel::setDisplayCalibrationState(nullptr);
    }

    void cleanup()
    {
        // The model goes first, because its creation thread is what calls the engine.
        m_model.reset();
        CreateProfileThread::setEngine(nullptr);
    }

    void successCopiesInOrderAndReportsOnce()
    {
        m_model->hot = m_root->filePath(QStringLiteral("hot"));
        WorkflowSettings::instance()->setSaveToSystemFolder(true);
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        const Finish finish = build(QStringLiteral("Glossy"));
        QCOMPARE(finish.result, true);
        QCOMPARE(finish.status, 0);
        for (const char* folder : {"hot", "system", "user"})
            QVERIFY(QFile::exists(m_root->filePath(QString::fromLatin1(folder) + QStringLiteral("/Glossy.icc"))));
        // All three destinations get the file, and the path that remains is that of the last copy,
        // the one in the user folder.
        QCOMPARE(m_model->profilePath(), m_root->filePath(QStringLiteral("user/Glossy.icc")));
        // Once the copies are made the temporary profile is removed.
        QVERIFY(!QFile::exists(m_model->tempProfilePath()));
        QCOMPARE(m_sounds, QList<int>{1});
        QCOMPARE(loaded.size(), 1);
        QVERIFY(!m_model->isCreatingProfile());
    }

    void invalidTargetDataStillCopies()
    {
        // The result stays true with a non-zero status: the profile is copied and one beep sounds,
        // but the loaded signal is left out.
        m_engine->status = 79;
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        // A name that already ends in .icm keeps it and gets no .icc added.
        const Finish finish = build(QStringLiteral("Matte.icm"));
        QCOMPARE(finish.status, 79);
        QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("user/Matte.icm"))));
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(m_sounds, QList<int>{1});
    }

    void failedBuildBeepsThriceAndCopiesNothing()
    {
        m_engine->result = false;
        m_engine->status = 12;
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        const Finish finish = build(QStringLiteral("Broken"));
        QCOMPARE(finish.result, false);
        QCOMPARE(finish.status, 12);
        QCOMPARE(finish.error, QStringLiteral("engine failure"));
        QVERIFY(!QFile::exists(m_root->filePath(QStringLiteral("user/Broken.icc"))));
        // Unlike a successful build, a failed one leaves its temporary profile behind, so the test
        // removes it at the end.
        QVERIFY(QFile::exists(m_model->tempProfilePath()));
        QCOMPARE(m_sounds, QList<int>{3});
        QCOMPARE(loaded.size(), 0);
        QFile::remove(m_model->tempProfilePath());
    }

    // A profile name from a document is a file name: folders in it never
    // lead out of the profile folder, and the build's temporary profile lies
    // in the process's own temporary folder.
    void profileNameNeverLeavesTheProfileFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::newRow("parent folders") << "../../../x.icc" << "x.icc";
        QTest::newRow("sub folder") << "sub/dir/Name" << "Name.icc";
        // Backslashes count as folder separators too, so only Evil.icm is left of this name.
        QTest::newRow("backslashes") << "..\\..\\Evil.icm" << "Evil.icm";
        QTest::newRow("absolute") << "/tmp/Abs" << "Abs.icc";
        QTest::newRow("plain") << "Plain" << "Plain.icc";
    }
    void profileNameNeverLeavesTheProfileFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        const Finish finish = build(name);
        QCOMPARE(finish.status, 0);
        QCOMPARE(m_model->profilePath(), m_root->filePath(QStringLiteral("user/") + saved));
        QVERIFY(QFile::exists(m_model->profilePath()));
        // An escaped file would show up as an extra entry here. QDir sorts by name unless told
        // otherwise, which gives the order hot, system, user.
        QCOMPARE(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("hot"), QStringLiteral("system"), QStringLiteral("user")}));
        QCOMPARE(QDir(m_root->filePath(QStringLiteral("user"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{saved});
        QVERIFY(m_model->tempProfilePath().startsWith(WholeFile::privateTempFolder() + QLatin1Char('/')));
        QVERIFY(!QFile::exists(m_model->tempProfilePath()));
        // The static function must agree with the name the build really used, for example
        // sub/dir/Name giving Name.icc.
        QCOMPARE(IccProfileModel::profileFileName(name), saved);
    }

    void failedSystemCopyThenUserCopy()
    {
        WorkflowSettings::instance()->setSaveToSystemFolder(true);
        // The system folder does not exist, so the first copy fails while the one to the user
        // folder can still succeed.
        IccProfileModel::setProfileFolders(m_root->filePath(QStringLiteral("missing/system")),
                                           m_root->filePath(QStringLiteral("user")));
        FakeDisplay display;
        IccProfileModel::setDisplayCalibrationState(&display);
        // Has to exist before the build, as the error box for the failed copy would otherwise wait
        // for a user.
        ModalAnswer answer;
        const Finish finish = build(QStringLiteral("Split"));
        QCOMPARE(finish.status, 1);
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Error saving the profile to:\n%1\n")
                                              .arg(m_root->filePath(QStringLiteral("missing/system/Split.icc")))});
        QCOMPARE(answer.icons.first(), QMessageBox::Critical);
        // One beep despite status 1, because the last copy worked. For the same reason the
        // calibration state is still saved, for the user copy.
        QCOMPARE(m_sounds, QList<int>{1});
        QCOMPARE(display.saved, QStringList{m_root->filePath(QStringLiteral("user/Split.icc"))});
    }

    void failedLastCopySkipsCalibration()
    {
        // Linux lets nobody create folders under /proc, so the last copy fails even when the tests
        // run as root.
        IccProfileModel::setProfileFolders(m_root->filePath(QStringLiteral("system")),
                                           QStringLiteral("/proc/no-such-folder"));
        FakeDisplay display;
        IccProfileModel::setDisplayCalibrationState(&display);
        ModalAnswer answer;
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        const Finish finish = build(QStringLiteral("Lost"));
        QCOMPARE(finish.status, 1);
        QCOMPARE(answer.seen.size(), 1);
        // With the last copy lost the alert is the one for a failure, and neither the calibration
        // state nor the loaded signal follows.
        QCOMPARE(m_sounds, QList<int>{3});
        QVERIFY(display.saved.isEmpty());
        QCOMPARE(loaded.size(), 0);
    }

    void refusedCalibrationStateCountsAsCancelled()
    {
        FakeDisplay display;
        display.accept = false;
        IccProfileModel::setDisplayCalibrationState(&display);
        const Finish finish = build(QStringLiteral("Calibrated"));
        // The copy itself works; the refusal alone turns the outcome into 53, the status a
        // cancelled build reports as well.
        QCOMPARE(finish.status, 53);
        QCOMPARE(m_sounds, QList<int>{3});
    }

    void missingHotFolderIsSkippedSilently()
    {
        m_model->hot = m_root->filePath(QStringLiteral("gone"));
        // Now the missing hot folder is the only destination. The build still ends with status 0
        // and no message, but there is no profile path.
        WorkflowSettings::instance()->setSaveToUserFolder(false);
        ModalAnswer answer;
        const Finish finish = build(QStringLiteral("Nowhere"));
        QCOMPARE(finish.status, 0);
        QVERIFY(answer.seen.isEmpty());
        QVERIFY(m_model->profilePath().isEmpty());
    }

    void scannerStepsGetNoLoadedSignal()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::ScannerProfile, 1);
        WorkflowSettings::instance()->setSaveToUserFolder(false);
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        // The slot is called directly, so only the handling of the end is tested and no thread
        // runs.
        m_model->onProfilingThreadFinished(true, 0);
        QCOMPARE(loaded.size(), 0);
    }

    void cancelStopsTheRunningBuild()
    {
        m_engine->holdBuilds = true;
        QSignalSpy finished(m_model.get(), &IccProfileModel::sgProfileCreationFinish);
        m_model->startProfileCreation(QStringLiteral("Cancelled"));
        // Both the running state and the cancel need a build that has really begun.
        QTRY_VERIFY(m_engine->running);
        QVERIFY(m_model->isCreatingProfile());
        QVERIFY(!m_model->isAllowedToMakeProfile());
        // A profile loaded while the build runs changes nothing.
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        m_model->loadProfile(QStringLiteral("/x/other.icc"));
        QCOMPARE(loaded.size(), 0);
        m_model->cancelProfileCreation();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(finished.first().at(2).toInt(), 53);
        QCOMPARE(m_engine->cancelBuilds, 1);
        // Leaves time for a second finish signal, which must not come.
        QTest::qWait(20);
        QCOMPARE(finished.size(), 1);
        // The build is over, so these further cancels only show which engine call the workflow
        // type selects.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOptimization, 1);
        m_model->cancelProfileCreation();
        QCOMPARE(m_engine->cancelOptimizations, 1);
        WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 1);
        m_model->cancelProfileCreation();
        // Data analysis selects neither call, so the sum stays at one build cancel plus one
        // optimisation cancel.
        QCOMPARE(m_engine->cancelBuilds + m_engine->cancelOptimizations, 2);
    }

    void readiness()
    {
        QSignalSpy ready(m_model.get(), &IccProfileModel::sgReadyToMakeProfile);
        QVERIFY(m_model->isAllowedToMakeProfile());
        // This takes away the last destination, and the ready signal must say so.
        m_model->setSaveToUserFolder(Qt::Unchecked);
        QCOMPARE(ready.last().first().toBool(), false);
        // A hot folder alone is enough as a destination.
        m_model->hot = m_root->filePath(QStringLiteral("hot"));
        QVERIFY(m_model->isAllowedToMakeProfile());
        m_model->complete = false;
        QVERIFY(!m_model->isAllowedToMakeProfile());
        m_model->complete = true;
        m_model->hot.clear();
        m_model->setSaveToSystemFolder(Qt::Checked);
        QCOMPARE(ready.last().first().toBool(), true);
        QVERIFY(WorkflowSettings::instance()->saveToSystemFolder());
    }

    void profileExistsAtChosenDestinations()
    {
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(m_root->filePath(QStringLiteral("system/Here.icc"))).open(QIODevice::WriteOnly);
        QFile(m_root->filePath(QStringLiteral("hot/Hot.icc"))).open(QIODevice::WriteOnly);
        // The file is there, but the system folder is not chosen, so it does not count. The hot
        // folder case below works the same way.
        QVERIFY(!m_model->profileExists(QStringLiteral("Here")));
        WorkflowSettings::instance()->setSaveToSystemFolder(true);
        QVERIFY(m_model->profileExists(QStringLiteral("Here")));
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(false);
        QVERIFY(!m_model->profileExists(QStringLiteral("Hot.icc")));
        m_model->hot = m_root->filePath(QStringLiteral("hot"));
        QVERIFY(m_model->profileExists(QStringLiteral("Hot.icc")));
    }

    void defaultNames()
    {
        const QString date = QDate::currentDate().toString(QStringLiteral("dd-MM-yy"));
        QCOMPARE(m_model->defaultProfileName(QString()), QStringLiteral("Default Profile Name_%1.icc").arg(date));
        // The date goes after the whole given name, extension included, and no new extension
        // follows: on 5 March 2024 abc.icc becomes abc.icc_05-03-24.
        QCOMPARE(m_model->defaultProfileName(QStringLiteral("abc.icc")), QStringLiteral("abc.icc_%1").arg(date));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOptimization, 1);
        QCOMPARE(m_model->defaultProfileName(QStringLiteral("x_opt")), QStringLiteral("x_opt_%1.icc").arg(date));
        // Optimisation adds _opt only where it is lacking, so x and x_opt give the same name.
        QCOMPARE(m_model->defaultProfileName(QStringLiteral("x")), QStringLiteral("x_opt_%1.icc").arg(date));
    }

    void loadingAProfile()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy animate(m_model.get(), &IccProfileModel::sgAnimateUpdate);
        QSignalSpy title(m_model.get(), &IccProfileModel::sgUpdateIndependentTitleString);
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        m_model->loadProfile(QStringLiteral("/p/My.Paper.icc"));
        QCOMPARE(animate.size(), 5);
        // Only the last extension is cut off, so the dot inside My.Paper stays.
        QCOMPARE(title.first().first().toString(), QStringLiteral("My.Paper"));
        // The name comes from the description the engine reports and not from the file name.
        QCOMPARE(m_model->profileName(), QStringLiteral("Loaded description"));
        QCOMPARE(m_model->profilePath(), QStringLiteral("/p/My.Paper.icc"));
        QCOMPARE(loaded.size(), 1);
    }

    void gamutPointsNeedEveryM2Value()
    {
        m_model->patches = {Quvx::Patch(), Quvx::Patch()};
        // Starts as a made-up non-null pointer, so a null afterwards proves that the call reset
        // it. The count likewise has to change from 0 to -1.
        float* points = reinterpret_cast<float*>(0x1);
        int count = 0;
        m_model->measuredGamutPoints(points, count);
        QVERIFY(points == nullptr);
        QCOMPARE(count, -1);
    }

    void cleanupTestCase()
    {
        IccProfileModel::setAlertSound(nullptr);
        delete WorkFlow::currentInstance();
    }

private:
    // Runs one build to its end. A timeout or a wrong number of finish signals comes back as a
    // Finish with status -1, so the caller's comparison fails with a telling text.
    Finish build(const QString& name)
    {
        // The spy is attached before the start, so a signal sent during the start is caught as
        // well.
        QSignalSpy finished(m_model.get(), &IccProfileModel::sgProfileCreationFinish);
        m_model->startProfileCreation(name);
        // wait only sees signals that arrive after it begins. If the finish came earlier it
        // returns false although the spy holds an entry, hence the second condition.
        if (!finished.wait(5000) && finished.isEmpty())
            return {false, QStringLiteral("timeout"), -1};
        QTest::qWait(10);
        if (finished.size() != 1)
            return {false, QStringLiteral("finished %1 times").arg(finished.size()), -1};
        const QList<QVariant> args = finished.first();
        return {args.at(0).toBool(), args.at(1).toString(), args.at(2).toInt()};
    }

    std::unique_ptr<QTemporaryDir> m_root;
    // Declared before the model, so the model is destroyed first if both still exist.
    std::unique_ptr<FakeProfileEngine> m_engine;
    std::unique_ptr<StepModel> m_model;
    // One entry per alert with its number of beeps: a list holding 3 is one alert of three beeps,
    // not three alerts.
    QList<int> m_sounds;
};

PALIMOR_TEST_MAIN(tst_IccProfileModel)
#include "tst_IccProfileModel.moc"
