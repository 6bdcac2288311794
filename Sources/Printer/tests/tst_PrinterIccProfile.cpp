/*
 * Drives the printer profile model and its page with a fake build engine, so no test computes a
 * real profile. Each test starts from fresh chart, settings, OBC and ink objects, a new model and
 * a temporary root folder. The workflow type, the workflow settings, the engine pointer and the
 * default locale are shared by the whole process, so init() and cleanup() put them into a known
 * state. Tests call the model's methods and the page's slots directly. Builds run on another
 * thread, so their outcome is read from the finish signal or the engine's counters once the event
 * loop has turned.
 */
#include "ObcChartFixture.h"

#include "../../Common/Workflow/tests/FakeProfileEngine.h"
#include "ModalAnswer.h"

#include <CreateProfileThread.h>
#include <LogText.h>
#include <OBCInfo.h>
#include <PlusNColor.h>
#include <IccFixtures.h>
#include <PrinterIccProfileModel.h>
#include <PrinterIccProfileView.h>
#include <QuvShrinkWidget.h>
#include <ProfileSettingsInfo.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkFlow.h>
#include <WorkflowModel.h>
#include <WorkflowSettings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using PalimorTest::mainLogText;

namespace {

// Day, month and two-digit year joined by hyphens, the form expected in the %1 place of a default
// profile name.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd-MM-yy"));
}

// Carries the three arguments of the finish signal in their order. The defaults describe a build
// that never reported, so a caller that checks result first fails on a timeout instead of reading
// stale values.
struct Finish
{
    bool result = false;
    QString error;
    // Stays -1 until a build reports; 0, 53, 79 and 129 are the statuses used in the tests, so -1
    // cannot be mistaken for one of them.
    int status = -1;
};

}

// The printer profile step: when a profile may be built, its default name,
// the hot folders, basic-mode settings and the builds on the profile thread.
class tst_PrinterIccProfile : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init(). What is set here is never undone between tests.
    void initTestCase()
    {
        // Replaces the alert with a callable that does nothing, so a finished build makes no noise
        // during the run.
        IccProfileModel::setAlertSound([](int) {});
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
    }

    // Runs before every test and, for tests with a data table, before every row, so no row sees
    // the chart, settings or files of the row before it.
    void init()
    {
        m_root.reset(new QTemporaryDir);
        // The hot folder has to exist before a build can copy into it. Tests that need a folder
        // that is absent name one outside these three.
        for (const char* folder : {"system", "user", "hot"})
            QDir(m_root->path()).mkpath(QString::fromLatin1(folder));
        IccProfileModel::setProfileFolders(m_root->filePath(QStringLiteral("system")),
                                           m_root->filePath(QStringLiteral("user")));
        // The settings object outlives a single test, so the destinations are cleared each time. A
        // test that needs a destination switches on the user folder or adds a hot folder itself.
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(false);
        WorkflowSettings::instance()->setHotFolders({PrinterIccProfileModel::noHotFolder()});
        WorkflowSettings::instance()->setLastHotFolderSelected(PrinterIccProfileModel::noHotFolder());
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        // The earlier engine is deleted by this reset. That is sound because cleanup() has already
        // taken its pointer out of CreateProfileThread.
        m_engine.reset(new FakeProfileEngine);
        // The thread class receives a plain pointer; m_engine stays the owner and must live as
        // long as a build may use it.
        CreateProfileThread::setEngine(m_engine.get());
        m_chart.reset(new TestChartInfo);
        m_settings.reset(new ProfileSettingsInfo);
        m_obc.reset(new OBCInfo);
        m_inks.reset(new PlusNColorInfo);
        // The model gets plain pointers to the four objects, which the fixture goes on owning.
        // They have to be created before it and destroyed after it.
        m_model.reset(new PrinterIccProfileModel(m_chart.get(), m_settings.get(), nullptr, m_obc.get(), m_inks.get()));
    }

    // The model goes first, while the chart, settings, inks and engine it works with are still
    // alive. Only then is the engine pointer withdrawn. The default locale is restored for all
    // tests, since the naming test changes it for the whole process.
    void cleanup()
    {
        m_model.reset();
        CreateProfileThread::setEngine(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    // The type column is cast to eWorkflowType: in these tables 5 is the basic workflow, 6 the
    // advanced one, 7 optimisation and 8 OBC. The incomplete OBC rows each take one thing away
    // from "OBC complete": the M2 readings, the N8 index or the grey chart.
    void dataReadyNeedsEveryPatchInTheCondition_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("withM2");
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("grayChart");
        QTest::addColumn<int>("n8");
        QTest::addColumn<bool>("ready");
        QTest::newRow("empty chart") << 6 << false << true << int(ILLUMINATION_M0) << true << 0 << false;
        QTest::newRow("selected M2 measured") << 6 << true << true << int(ILLUMINATION_M2) << false << -1 << true;
        QTest::newRow("selected M2 missing") << 6 << true << false << int(ILLUMINATION_M2) << false << -1 << false;
        QTest::newRow("nothing selected") << 5 << true << true << -1 << false << -1 << false;
        QTest::newRow("OBC complete") << 8 << true << true << int(ILLUMINATION_M0) << true << 0 << true;
        QTest::newRow("OBC with M0 only") << 8 << true << false << int(ILLUMINATION_M0) << true << 0 << false;
        QTest::newRow("OBC without N8") << 8 << true << true << int(ILLUMINATION_M0) << true << -1 << false;
        QTest::newRow("OBC without grey chart") << 8 << true << true << int(ILLUMINATION_M0) << false << 0 << false;
    }

    // Checks that complete data depend on the selected condition and, for OBC, on both M0 and M2
    // plus a grey chart with its N8 patch. The row "OBC with M0 only" has M0 selected and fully
    // measured, yet must still be refused for want of M2.
    void dataReadyNeedsEveryPatchInTheCondition()
    {
        QFETCH(int, type);
        QFETCH(bool, fill);
        QFETCH(bool, withM2);
        QFETCH(int, condition);
        QFETCH(bool, grayChart);
        QFETCH(int, n8);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        // A row without fill keeps the chart as constructed, with no patches at all, which must
        // not count as "every patch measured".
        if (fill)
            ObcChartFixture::fill(*m_chart, true, withM2);
        m_chart->setSelectedMeasurementCondition(condition);
        // One grey patch is enough here: it sits at index 0, which is what the n8 column names in
        // the complete row. Index -1 means that no N8 patch is known.
        if (grayChart)
            m_obc->setPatches({ObcChartFixture::printedPatch(8, 0, true)});
        // Set even when there are no grey patches, so the row without a grey chart has a plausible
        // index 0 that points at nothing.
        m_obc->setN8Index(n8);
        QTEST(m_model->isDataComplete(), "ready");
        // A destination alone does not allow a build without the data.
        WorkflowSettings::instance()->setSaveToUserFolder(true);
        QTEST(m_model->isAllowedToMakeProfile(), "ready");
    }

    // The reason column holds the start of the message after its fixed opening; an empty reason
    // marks the row in which the build must go ahead. A measured value of 1000 lies beyond the end
    // of the fixture chart, so no reading is removed.
    void saveSaysWhatIsMissing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("measured"); // patches left measured; -1 for no chart
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no chart") << 6 << -1 << int(ILLUMINATION_M0) << QStringLiteral("the workflow has no measured chart");
        QTest::newRow("nothing measured") << 6 << 0 << int(ILLUMINATION_M0) << QStringLiteral("the chart has not been measured");
        QTest::newRow("measurement left off") << 5 << 40 << int(ILLUMINATION_M0)
                                              << QStringLiteral("not every patch of the chart has been measured in M0");
        // With no condition selected the sentence must end at "measured." and name no condition;
        // the line break in the expected text pins that.
        QTest::newRow("measurement left off, no condition yet") << 5 << 40 << -1
                                                                << QStringLiteral("not every patch of the chart has been measured.\n");
        QTest::newRow("another condition chosen") << 6 << 1000 << int(ILLUMINATION_M1)
                                                  << QStringLiteral("not every patch of the chart has been measured in M1");
        // Each patch has its M0 reading, but the fixture is filled without M2, so only the
        // correction's own demand remains to be reported.
        QTest::newRow("brightener correction") << 8 << 1000 << int(ILLUMINATION_M0)
                                               << QStringLiteral("the optical brightener correction needs");
        QTest::newRow("complete") << 6 << 1000 << int(ILLUMINATION_M0) << QString();
    }

    // With chart data that do not suffice, the page names what is missing and
    // Save Profile says it again without starting a build.
    void saveSaysWhatIsMissing()
    {
        QFETCH(int, type);
        QFETCH(int, measured);
        QFETCH(int, condition);
        QFETCH(QString, reason);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        if (measured >= 0) {
            // Filled without M2 in every row, which is what makes the brightener correction row
            // incomplete.
            ObcChartFixture::fill(*m_chart, true, false);
            Quvx::PatchList_t patches = m_chart->patches();
            // Clears the tail of the chart. With measured at 40, patches 0 to 39 keep their
            // readings and the rest lose them; with 0, all are cleared; with 1000 the loop body
            // never runs.
            for (int i = measured; i < patches.size(); ++i)
                patches[i].clearMeasurements();
            // The readings were cleared in a local list, so it has to be handed back for the chart
            // to change.
            m_chart->setPatches(patches, Quvx::kPatchCategoryAll);
        }
        m_chart->setSelectedMeasurementCondition(condition);
        WorkflowSettings::instance()->setSaveToUserFolder(true);
        PrinterIccProfileView page(m_model.get());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Read before the click, because the box that Save raises is compared with what the page
        // was already showing.
        const QString shown = page.form().label_5->text();
        // Must exist before the click: the slot may open a message box, and this object answers it
        // and keeps its text in seen.
        ModalAnswer answer;
        page.on_createProfileButton_clicked();
        if (reason.isEmpty()) {
            QCOMPARE(shown, QStringLiteral("Click the button below to begin creating your new profile."));
            // The build starts on another thread, so the counter is awaited. Waiting for the poll
            // to end as well keeps the page and model from being torn down while the build is
            // still at work.
            QTRY_COMPARE(m_engine->builds, 1);
            QTRY_VERIFY(!page.isPollingProgress());
            return;
        }
        QVERIFY2(shown.startsWith(QStringLiteral("The profile cannot be saved: ") + reason), qPrintable(shown));
        QCOMPARE(answer.seen, QStringList{shown});
        // A build started by mistake would reach the engine a little later on its own thread.
        // Without this pause the zero count below could pass before that happened.
        QTest::qWait(200);
        QCOMPARE(m_engine->builds, 0);
        // The user folder is the destination chosen above, so an empty folder shows that nothing
        // was written there.
        QVERIFY(QDir(m_root->filePath(QStringLiteral("user"))).isEmpty());
    }

    // The English and German rows keep the chart title in the name, while the Japanese and Chinese
    // rows expect a name without it. Type 7 puts "_opt" between title and date.
    void defaultNameFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("english") << QLocale(QLocale::English) << 6 << QStringLiteral("Glossy 918_%1.icc");
        QTest::newRow("japanese") << QLocale(QLocale::Japanese) << 6 << QStringLiteral("Chart 918 Patches_%1.icc");
        QTest::newRow("chinese") << QLocale(QLocale::Chinese) << 5 << QStringLiteral("Chart 918 Patches_%1.icc");
        QTest::newRow("optimisation") << QLocale(QLocale::German) << 7 << QStringLiteral("Glossy 918_opt_%1.icc");
    }

    void defaultNameFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, type);
        QFETCH(QString, expected);
        // Has to come before the first profileName() call, since that call settles the name and
        // stores it.
        QLocale::setDefault(locale);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        m_chart->setTitle(QStringLiteral("Glossy 918"));
        // Gives the chart 918 default-constructed patches; they need no readings, as only the name
        // is under test.
        m_chart->setPatches(QVector<Quvx::Patch>(918).toList(), Quvx::kPatchCategoryAll);
        // Replaces %1 with the current date; the locale must not alter the form of the date.
        QCOMPARE(m_model->profileName(), expected.arg(today()));
        // The name is kept: a later title does not change it.
        QCOMPARE(m_settings->profileFileName, expected.arg(today()));
        m_chart->setTitle(QStringLiteral("Other"));
        QCOMPARE(m_model->profileName(), expected.arg(today()));
    }

    // A chart update takes the title as the profile name as it stands, with no date or extension.
    // Whether a workflow change then empties that name depends on the flag last given to
    // onInitializeData().
    void chartUpdateAndWorkflowChangeSetTheName()
    {
        QSignalSpy reset(m_model.get(), &IccProfileModel::sgResetView);
        m_chart->setTitle(QStringLiteral("Matte"));
        m_model->onTestChartInfoUpdated();
        QCOMPARE(m_model->profileName(), QStringLiteral("Matte"));
        QCOMPARE(reset.size(), 1);

        // With false the name "Matte" survives the workflow change; the same change after true,
        // below, empties it.
        m_model->onInitializeData(false);
        m_model->workflowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QCOMPARE(m_settings->profileFileName, QStringLiteral("Matte"));
        m_model->onInitializeData(true);
        // Created after the first workflow change, so that only the second one is counted.
        QSignalSpy changed(m_model.get(), &IccProfileModel::sgWorkFlowTypeChanged);
        m_model->workflowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QVERIFY(m_settings->profileFileName.isEmpty());
        QCOMPARE(changed.size(), 1);
    }

    // Only basic CMYK, colour space 1, gets a 400 limit and maximum black. RGB and CMYK+2 get 300
    // without it. The advanced row expects the 250 set by the test, so nothing was reset.
    void basicModeResetsTheSettingsForTheColorSpace_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<double>("inkLimit");
        QTest::addColumn<bool>("maximumBlack");
        QTest::newRow("basic CMYK") << 5 << 1 << 400.0 << true;
        QTest::newRow("basic RGB") << 5 << 0 << 300.0 << false;
        QTest::newRow("basic CMYK+2") << 5 << 3 << 300.0 << false;
        QTest::newRow("advanced keeps") << 6 << 1 << 250.0 << false;
    }

    void basicModeResetsTheSettingsForTheColorSpace()
    {
        QFETCH(int, type);
        QFETCH(int, colorSpace);
        // The starting values are chosen to differ from what the basic workflow sets: a limit of
        // 250 matches neither 300 nor 400, and intelligent black is off where it must end up on. A
        // reset that did not happen would therefore show.
        m_settings->setColorSpace(1);
        m_settings->setInkLimit(250);
        m_settings->setIntelligentBlack(false);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), colorSpace);
        m_model->workflowTypeChanged(static_cast<eWorkflowType>(type), colorSpace);
        QTEST(m_settings->inkLimit(), "inkLimit");
        QTEST(m_settings->useMaximumBlack, "maximumBlack");
        if (type == 5) {
            QCOMPARE(m_settings->colorSpace(), colorSpace);
            QVERIFY(m_settings->intelligentBlack());
            // Compares addresses: the settings must refer to the very ink object the model was
            // given, not to one of equal content.
            QCOMPARE(m_settings->plusNColorInfo(), m_inks.get());
        }
    }

    // The list may hold the same folder twice, and a removal takes out one entry at a time. Adding
    // selects the new folder; removing selects whatever is then first in the list, whether or not
    // the removed folder was the selected one.
    void hotFoldersKeepDuplicatesAndSelectTheFirstAfterRemoval()
    {
        const QString none = PrinterIccProfileModel::noHotFolder();
        const QString hot = m_root->filePath(QStringLiteral("hot"));
        QVERIFY(!m_model->isHotFolderUsed());
        QSignalSpy view(m_model.get(), &PrinterIccProfileModel::sgUpdateView);
        QSignalSpy ready(m_model.get(), &IccProfileModel::sgReadyToMakeProfile);
        m_model->addHotFolder(hot);
        m_model->addHotFolder(hot);
        QCOMPARE(m_model->hotFolders(), (QStringList{none, hot, hot}));
        QCOMPARE(m_model->hotFolder(), hot);
        QVERIFY(m_model->isHotFolderUsed());
        // Both additions count, the duplicate included: each one updates the view and announces
        // readiness again.
        QCOMPARE(view.size(), 2);
        QCOMPARE(ready.size(), 2);

        // A folder that is not listed leaves the list alone, but the selection still moves from
        // the hot folder to the first entry and the view is updated a third time.
        m_model->removeHotFolder(QStringLiteral("/not/listed"));
        QCOMPARE(m_model->hotFolders(), (QStringList{none, hot, hot}));
        QCOMPARE(m_model->hotFolder(), none);
        QCOMPARE(view.size(), 3);
        m_model->removeHotFolder(hot);
        QCOMPARE(m_model->hotFolders(), (QStringList{none, hot}));

        // An emptied list selects none.
        m_model->removeHotFolder(none);
        m_model->removeHotFolder(hot);
        QVERIFY(m_model->hotFolders().isEmpty());
        QVERIFY(!m_model->isHotFolderUsed());
    }

    // The check before a build fails in the optimisation workflow when the profile to optimise is
    // missing. The caller gets a message with the bare file name, while the log gets the full
    // path.
    void optimisationNeedsItsProfile()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOptimization, 1);
        // The "gone" folder is never created, so the path cannot exist.
        m_chart->setOptimizeProfile(m_root->filePath(QStringLiteral("gone/Press.icc")));
        QString error;
        QVERIFY(!m_model->checkBeforeProfileCreation(error));
        QVERIFY(error.contains(QStringLiteral("\"Press.icc\" could not be found")));
        QVERIFY(mainLogText().contains(QStringLiteral("Could not find profile path [%1] for optimization.")
                                           .arg(m_chart->optimizeProfile())));
        // An empty file is enough to pass: the point here is that the file is found, not what it
        // contains.
        QFile file(m_root->filePath(QStringLiteral("Press.icc")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_chart->setOptimizeProfile(file.fileName());
        // The failed check above left its message in this string; without clearing it the check
        // for an empty error would fail.
        error.clear();
        QVERIFY(m_model->checkBeforeProfileCreation(error));
        QVERIFY(error.isEmpty());
        // Other workflows do not look at the path.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        m_chart->setOptimizeProfile(QString());
        QVERIFY(m_model->checkBeforeProfileCreation(error));
    }

    // The status column is what the fake engine is told to return. Status 79 still counts as a
    // build, so the copy must be made. For OBC the engine's patchCount is expected to be -1
    // instead of the 118 of the other rows.
    void buildsReachTheEngineAndTheHotFolder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("patchCount");
        QTest::newRow("advanced") << 6 << 0 << 118;
        QTest::newRow("basic, invalid target data still builds") << 5 << 79 << 118;
        QTest::newRow("OBC") << 8 << 0 << -1;
    }

    // Follows a build from the model through the profile thread to the engine and on to the hot
    // folder. Afterwards the copy is there and the temporary profile is gone.
    void buildsReachTheEngineAndTheHotFolder()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        ObcChartFixture::fill(*m_chart);
        // Set before the build starts, because the engine runs on another thread from then on.
        m_engine->status = status;
        m_model->addHotFolder(m_root->filePath(QStringLiteral("hot")));
        QSignalSpy loaded(m_model.get(), &IccProfileModel::sgProfileLoaded);
        const Finish finish = build(QStringLiteral("Press"));
        QVERIFY(finish.result);
        QCOMPARE(finish.status, status);
        QTEST(m_engine->patchCount, "patchCount");
        QCOMPARE(m_engine->builds, 1);
        // Shows that the engine was called on a thread other than the test's own, which keeps the
        // interface responsive during a build.
        QVERIFY(m_engine->buildThread != QThread::currentThread());
        QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("hot/Press.icc"))));
        QVERIFY(!QFile::exists(m_model->tempProfilePath()));
        // The finished profile is loaded only for status 0. With 79 it is delivered to the hot
        // folder but not loaded.
        QCOMPARE(loaded.size(), status == 0 ? 1 : 0);
    }

    // Cancelling ends the build through the same finish signal as any other outcome, with status
    // 53, and leaves no copy in the hot folder.
    void cancelStopsTheRunningBuild()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        ObcChartFixture::fill(*m_chart);
        // Keeps the build from completing by itself. If this were set after the start, the build
        // could be over before the cancel arrives.
        m_engine->holdBuilds = true;
        m_model->addHotFolder(m_root->filePath(QStringLiteral("hot")));
        QSignalSpy finished(m_model.get(), &IccProfileModel::sgProfileCreationFinish);
        m_model->startProfileCreation(QStringLiteral("Held"));
        // Waits until the engine is really inside the build, so the cancel meets a running build
        // and not one still waiting to start.
        QTRY_VERIFY(m_engine->running);
        // Data and destination are complete, so the refusal comes from the build in progress: a
        // second one must not start beside it.
        QVERIFY(!m_model->isAllowedToMakeProfile());
        m_model->cancelProfileCreation();
        QTRY_COMPARE(finished.size(), 1);
        // The third argument of the finish signal is the status; 53 stands for a cancelled build
        // in these tests.
        QCOMPARE(finished.at(0).at(2).toInt(), 53);
        QCOMPARE(m_engine->cancelBuilds, 1);
        QVERIFY(!QFile::exists(m_root->filePath(QStringLiteral("hot/Held.icc"))));
    }


    void pageShowsThePrinterRows()
    {
        m_chart->setTitle(QStringLiteral("Glossy"));
        m_model->addHotFolder(m_root->filePath(QStringLiteral("hot")));
        PrinterIccProfileView page(m_model.get());
        Ui::IccProfileForm& form = page.form();
        // The page is never shown in this test, so isVisible() would be false for every child.
        // isHidden() tells whether a widget was hidden explicitly.
        QVERIFY(form.profileVersionButton->isHidden() && form.versionLine->isHidden());
        QVERIFY(form.profileVersionWidget->isHidden());
        QVERIFY(!form.titleBarWidget->isHidden());
        QVERIFY(!form.hotFolderWidget->isHidden());
        // The casts give the list a single element type; with mixed widget pointers the compiler
        // could not deduce one for the loop.
        for (QWidget* widget : {static_cast<QWidget*>(form.gamutButton), static_cast<QWidget*>(form.resultsButton),
                                static_cast<QWidget*>(form.lutsButton), static_cast<QWidget*>(form.baButton),
                                static_cast<QWidget*>(form.cbPreviewImages)})
            QVERIFY(widget->isHidden());

        page.onUpdateView();
        QCOMPARE(form._titleLabel->text(), QStringLiteral("Glossy"));
        QCOMPARE(form.profileNameLineEdit->text(), m_model->profileName());
        // Two entries: "None", set up in init(), and the folder added above.
        QCOMPARE(form.cbHotFolder->count(), 2);
        QCOMPARE(form.cbHotFolder->currentText(), m_root->filePath(QStringLiteral("hot")));
        QVERIFY(form.btnHotFolferMinus->isEnabled());
        QVERIFY(!form.includecxfWidget->isHidden());

        // Removing the selected folder selects "None", which cannot be removed.
        page.on_btnHotFolferMinus_clicked();
        QCOMPARE(form.cbHotFolder->count(), 1);
        QCOMPARE(form.cbHotFolder->currentText(), PrinterIccProfileModel::noHotFolder());
        QVERIFY(!form.btnHotFolferMinus->isEnabled());

        // Basic profiling embeds no CxF3 choice; the box sets the settings' option.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileEasy, 1);
        page.onUpdateView();
        QVERIFY(form.includecxfWidget->isHidden());
        page.on__enableCxfChk_clicked(false);
        // The slot has to write through to the shared settings record and also bring up the
        // warning label.
        QVERIFY(!m_settings->enableCxfData());
        QVERIFY(!form._disableCxfWarningLbl->isHidden());
    }

    // Readings that change while the page is open reset the page; its Save
    // button then follows whether the new data allow a build.
    void chartUpdateKeepsSaveFollowingTheData()
    {
        // The destination is there from the start, so the button's state in this test depends on
        // the chart data alone.
        m_model->addHotFolder(m_root->filePath(QStringLiteral("hot")));
        PrinterIccProfileView page(m_model.get());
        page.show();
        QPushButton* save = page.form().createProfileButton;
        QVERIFY(!save->isEnabled());
        // Filled with M2 and then switched to M2, so every patch has a reading in the selected
        // condition before the update is announced.
        ObcChartFixture::fill(*m_chart, true, true);
        m_chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
        m_model->onTestChartInfoUpdated();
        QVERIFY(save->isEnabled());
        // An emptied chart must take the permission back, so the button is tested in both
        // directions.
        m_chart->setPatches({}, Quvx::kPatchCategoryAll);
        m_model->onTestChartInfoUpdated();
        QVERIFY(!save->isEnabled());
    }

    // The warning depends on the selected hot folder: with "None" there is nothing to warn about.
    void unwritableHotFolderShowsTheWarning()
    {
        PrinterIccProfileView page(m_model.get());
        page.updateDistributionAvailability();
        QVERIFY(page.form().hotFolderWarning->isHidden());
        // The folder is named but never created. Writing there fails whatever rights the user
        // running the test has, which a read-only folder would not guarantee.
        m_model->setHotFolder(m_root->filePath(QStringLiteral("missing")));
        page.updateDistributionAvailability();
        QVERIFY(!page.form().hotFolderWarning->isHidden());
    }

    // Both start slots need a loaded profile. Without one each shows a message and emits nothing;
    // with one each emits its path together with the workflow to start.
    void iterativeStartsNeedAProfile()
    {
        PrinterIccProfileView page(m_model.get());
        QSignalSpy start(&page, &PrinterIccProfileView::sgStartIterativeProfileWithProfileName);
        {
            // The inner scope ends this answerer before the next one is created, so the two never
            // compete for a box.
            ModalAnswer answer;
            page.onIterativeProfileClicked();
            page.onDuruvAzovovoClicked();
            QCOMPARE(answer.seen, (QStringList{QStringLiteral("No profile to load."),
                                              QStringLiteral("No profile to load.")}));
        }
        QCOMPARE(start.size(), 0);
        const QString path = IccFixtures::rgbPrinterProfile(m_root->path());
        {
            // Its gamut cannot be shown without measurements.
            ModalAnswer answer;
            // Loading raises a message box here, hence the answerer in this scope; the profile
            // counts as loaded all the same.
            m_model->loadProfile(path);
        }
        page.onIterativeProfileClicked();
        page.onDuruvAzovovoClicked();
        QCOMPARE(start.size(), 2);
        QCOMPARE(start.at(0).at(0).toString(), path);
        // The first slot asks for optimisation and the second for the swatch proof; the path they
        // send is the same.
        QCOMPARE(start.at(0).at(1).value<eWorkflowType>(), eWorkflowType::PrinterProfileOptimization);
        QCOMPARE(start.at(1).at(1).value<eWorkflowType>(), eWorkflowType::SwatchelProof);
    }

    // The meta column lists the progress texts one tick must produce. With no build running the
    // advanced workflow reports none, while type 13 reports "0%".
    void progressIsPolledWhileABuildRuns_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("meta");
        QTest::newRow("no build running") << 6 << QStringList();
        QTest::newRow("not a printer build") << 13 << QStringList{QStringLiteral("0%")};
    }

    // Covers the poll's whole life: stopping when idle, starting twice, one tick, and stopping.
    void progressIsPolledWhileABuildRuns()
    {
        QFETCH(int, type);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        PrinterIccProfileView page(m_model.get());
        QStringList meta;
        QList<int> values;
        connect(&page, &IccProfileView::sgUpdateMetaInfo, this, [&meta](const QString& text) { meta << text; });
        connect(&page, &IccProfileView::sgUpdateProgressValue, this, [&values](int value) { values << value; });
        // Stopping a poll that was never started must not emit the texts that clear the progress
        // display.
        page.onRunProgressTimer(false);
        QVERIFY(meta.isEmpty() && values.isEmpty());
        page.onRunProgressTimer(true);
        // The second start must reuse the timer. Two timers would poll twice as often, and one
        // might go on after the stop.
        page.onRunProgressTimer(true);
        QVERIFY(page.isPollingProgress());
        QCOMPARE(page.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        // Runs a tick by hand. The event loop does not turn between the start and the check, so
        // the timer itself cannot add a second text.
        page.onTimeout();
        QTEST(meta, "meta");
        page.onRunProgressTimer(false);
        QVERIFY(!page.isPollingProgress());
        // Stopping clears the display with an empty text and the value -1, so no old percentage
        // stays behind.
        QCOMPARE(meta.last(), QString());
        QCOMPARE(values.last(), -1);
    }

    // Status 53 decides the message whether or not success is set. The error text "boom" appears
    // for a failure with status 0, whereas status 129 brings its own explanation instead. The
    // green column follows success alone, so it is true even for a cancelled build that reports
    // success.
    void endOfBuildReportsByStatus_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("green");
        QTest::addColumn<QString>("message");
        QTest::newRow("built") << true << 0 << true << QStringLiteral("Profile saved successfully.");
        QTest::newRow("invalid target data") << true << 79 << true << QStringLiteral("Profile saved successfully.");
        QTest::newRow("cancelled") << true << 53 << true << QStringLiteral("Profile creation has been cancelled.");
        QTest::newRow("cancelled, engine failure") << false << 53 << false
                                                   << QStringLiteral("Profile creation has been cancelled.");
        QTest::newRow("failed with status 0") << false << 0 << false << QStringLiteral("Error creating profile.\n\nboom");
        QTest::newRow("no white patch") << false << 129 << false
                                        << QStringLiteral("Error creating profile.\n\nThe test chart is missing the "
                                                          "white patch.");
    }

    // Calls the finish slot directly with each outcome, without any build, and checks the box, the
    // step colour, the asset view and the page shown.
    void endOfBuildReportsByStatus()
    {
        QFETCH(bool, success);
        QFETCH(int, status);
        QFETCH(QString, message);
        PrinterIccProfileView page(m_model.get());
        // Started by hand so that the finish slot has a running poll to stop.
        page.onRunProgressTimer(true);
        QSignalSpy green(&page, &PrinterIccProfileView::sgWorkflowStepSetGreen);
        QSignalSpy rebuild(&page, &PrinterIccProfileView::sgRebuildAssetView);
        ModalAnswer answer;
        page.onProfileCreationFinish(success, QStringLiteral("boom"), status);
        QCOMPARE(answer.seen.size(), 1);
        // Only the beginning is compared, so the message may go on after the expected text.
        QVERIFY2(answer.seen.first().startsWith(message), qPrintable(answer.seen.first()));
        QCOMPARE(green.size(), 1);
        QCOMPARE(green.at(0).at(0).value<eWorkflowStep>(), eWorkflowStep::IccProfile);
        QTEST(green.at(0).at(1).toBool(), "green");
        // The condition groups as (success && status != 53) ? 1 : 0. A success with status 0 or 79
        // rebuilds the assets; a success with 53 leaves no new profile and rebuilds nothing.
        QCOMPARE(rebuild.size(), success && status != 53 ? 1 : 0);
        // Compares two truth values: the options page must be in front exactly when a profile was
        // built and not cancelled.
        QCOMPARE(page.form().profileViewStackedWidget->currentWidget() == page.form().optionsPage,
                 success && status != 53);
        QVERIFY(!page.isPollingProgress());
    }

    // A workflow change empties the page's profile list: Compare, offered
    // after a build, is offered again only once a profile is built or loaded;
    // the step is no longer done.
    void workflowChangeLeavesNothingToCompare_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("basic profiling") << int(eWorkflowType::PrinterProfileEasy);
        QTest::newRow("advanced profiling") << int(eWorkflowType::PrinterProfilePro);
    }
    void workflowChangeLeavesNothingToCompare()
    {
        QFETCH(int, type);
        PrinterIccProfileView page(m_model.get());
        QPushButton* compare = page.form().compareProfileButton;
        QVERIFY(!compare->isEnabled());
        {
            // The scope ends the answerer once the success box is closed. Reporting a finished
            // build is enough to offer Compare; no profile file is needed.
            ModalAnswer answer;
            page.onProfileCreationFinish(true, QString(), 0);
            QCOMPARE(answer.seen.size(), 1);
        }
        QVERIFY(compare->isEnabled());
        // Created after the finish slot has run, because that slot emits the same signal and would
        // be counted too.
        QSignalSpy green(&page, &PrinterIccProfileView::sgWorkflowStepSetGreen);
        // Sets the process-wide type first; the next call then has the model pass the change on to
        // the page.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        m_model->workflowTypeChanged(static_cast<eWorkflowType>(type), 1);
        QCOMPARE(page.form().profileViewStackedWidget->currentWidget(), page.form().profileNotGenPage);
        QVERIFY(!compare->isEnabled());
        QCOMPARE(green.size(), 1);
        QCOMPARE(green.at(0).at(0).value<eWorkflowStep>(), eWorkflowStep::IccProfile);
        QVERIFY(!green.at(0).at(1).toBool());
    }

    // Runs the whole path from the page: the typed name, the build on the thread, the copy in the
    // hot folder, the new chart title and the messages at the end.
    void pageBuildsCopiesAndShowsTheProfile()
    {
        ObcChartFixture::fill(*m_chart);
        m_chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
        m_chart->setTitle(QStringLiteral("Glossy"));
        m_model->addHotFolder(m_root->filePath(QStringLiteral("hot")));
        // Holds the build so that the poll and the Cancel button can be checked while it is still
        // running.
        m_engine->holdBuilds = true;
        PrinterIccProfileView page(m_model.get());
        page.onUpdateView();
        // Typed after onUpdateView(), which fills the field from the model and would overwrite an
        // earlier text.
        page.form().profileNameLineEdit->setText(QStringLiteral("Press"));
        QSignalSpy finished(m_model.get(), &IccProfileModel::sgProfileCreationFinish);
        // Has to outlive the click, since the boxes open only after the build has ended, while the
        // test waits further down.
        ModalAnswer answer;
        page.on_createProfileButton_clicked();
        QCOMPARE(m_settings->profileFileName, QStringLiteral("Press"));
        QVERIFY(page.isPollingProgress());
        QVERIFY(!page.form().cancelProfileButton->isHidden());
        QTRY_VERIFY(m_engine->running);
        // Lets the held build run to its end; up to here no finish signal may be expected.
        m_engine->release();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("hot/Press.icc"))));
        // The chart takes over the name the profile was built under, replacing "Glossy".
        QCOMPARE(m_chart->title(), QStringLiteral("Press"));
        QVERIFY(!page.isPollingProgress());
        // The engine here writes no real profile, so its gamut cannot be shown.
        QTRY_COMPARE(answer.seen.size(), 2);
        // The other box is the report on the build. The check does not depend on which of the two
        // comes first.
        QVERIFY(answer.seen.contains(QStringLiteral("Unsupported profile type.")));
    }

    // Cancels from the page rather than from the model, so the page's own state is checked as well
    // as the engine.
    void cancelButtonStopsTheBuildAndThePoll()
    {
        ObcChartFixture::fill(*m_chart);
        m_chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
        m_model->addHotFolder(m_root->filePath(QStringLiteral("hot")));
        m_engine->holdBuilds = true;
        PrinterIccProfileView page(m_model.get());
        page.onUpdateView();
        QSignalSpy finished(m_model.get(), &IccProfileModel::sgProfileCreationFinish);
        ModalAnswer answer;
        page.on_createProfileButton_clicked();
        QTRY_VERIFY(m_engine->running);
        page.on_cancelProfileButton_clicked();
        // The poll ends with the click, before the build has reported, and the button is disabled
        // so that a second cancel cannot be sent.
        QVERIFY(!page.isPollingProgress());
        QVERIFY(!page.form().cancelProfileButton->isEnabled());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(m_engine->cancelBuilds, 1);
        // Awaited, because the box may follow the finish signal by a turn of the event loop.
        QTRY_COMPARE(answer.seen, QStringList{QStringLiteral("Profile creation has been cancelled.")});
        QCOMPARE(page.form().profileViewStackedWidget->currentWidget(), page.form().profileNotGenPage);
    }

    // Tries to add a profile's gamut to the page. Each attempt here is refused, and the message
    // tells an unreadable file from a profile whose data cannot be used.
    void profileGamutFromTheProfileData()
    {
        const QString path = IccFixtures::rgbPrinterProfile(m_root->path());
        PrinterIccProfileView page(m_model.get());
        m_settings->setEnableCxfData(false);
        {
            // Without the CxF3 data the workflow chart's first reading chooses the condition.
            ModalAnswer answer;
            // The chart is still empty, so there is no first reading to give a condition. The
            // second call names a file that does not exist and is refused for its type.
            QVERIFY(!page.addLoadedProfile(path, true));
            QVERIFY(!page.addLoadedProfile(m_root->filePath(QStringLiteral("none.icc")), true));
            QCOMPARE(answer.seen, (QStringList{QStringLiteral("Error loading data from profile."),
                                              QStringLiteral("Unsupported profile type.")}));
            QCOMPARE(answer.titles.first(), QStringLiteral("Profile loading error"));
        }
        // A matrix profile has no AToB table to sample: nothing reaches the gamut view.
        m_chart->setPatches({ObcChartFixture::printedPatch(5, 0, true)}, Quvx::kPatchCategoryAll);
        ModalAnswer answer;
        // The same profile again, now with one reading in the chart: the condition can be chosen,
        // so the refusal comes from the sampling instead.
        QVERIFY(!page.addLoadedProfile(path, true));
        QCOMPARE(answer.seen, QStringList{QStringLiteral("Error loading data from profile.")});
        QVERIFY(page.gamutDescriptions().isEmpty());
        // The workflow chart must come through the failed load unchanged, with its single patch.
        QCOMPARE(m_chart->patchesRef().size(), 1);
    }

private:
    // Starts a build and turns the event loop until the finish signal arrives, for at most five
    // seconds. The spy is connected before the start so that an early signal is not lost. On a
    // timeout the defaults of Finish are returned.
    Finish build(const QString& name)
    {
        Finish finish;
        QSignalSpy finished(m_model.get(), &IccProfileModel::sgProfileCreationFinish);
        m_model->startProfileCreation(name);
        // wait() returns false when nothing arrives during the wait itself, even if the signal
        // came earlier. Checking the list as well keeps such a build from being taken for a
        // timeout.
        if (!finished.wait(5000) && finished.isEmpty())
            return finish;
        finish.result = finished.at(0).at(0).toBool();
        finish.error = finished.at(0).at(1).toString();
        finish.status = finished.at(0).at(2).toInt();
        return finish;
    }

    // Members are destroyed in reverse order, so the model, declared last, goes before the objects
    // it points to, and the temporary folder goes last of all.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<FakeProfileEngine> m_engine;
    std::unique_ptr<TestChartInfo> m_chart;
    std::unique_ptr<ProfileSettingsInfo> m_settings;
    std::unique_ptr<OBCInfo> m_obc;
    std::unique_ptr<PlusNColorInfo> m_inks;
    std::unique_ptr<PrinterIccProfileModel> m_model;
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
PALIMOR_TEST_MAIN(tst_PrinterIccProfile)
#include "tst_PrinterIccProfile.moc"
