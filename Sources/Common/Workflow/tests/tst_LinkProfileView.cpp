/*
 * Checks the device-link result page and the model behind it, from the progress timer and build
 * outcome to names, hot folders and dropped links. The model keeps its name and version in the
 * current workflow's record, so several tests make a printer workflow current to see page or model
 * do nothing. initTestCase() writes two real CMYK profiles once, and the other tests load or drop
 * them by path. One test runs the whole way: it loads both profiles, builds a link, waits for the
 * finish signal, reads the result labels and hands the new file on to optimization.
 */
#include "Exception.h"
#include "IccFixtures.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileView.h"
#include "LinkProfileWorkflow.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Makes a device-link workflow current and returns it. The tests do not delete it, and those that
// make another workflow current afterwards no longer use this pointer.
LinkProfileWorkflow* newLinkWorkflow()
{
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

}

// The device-link result page: progress polling, build outcome, results.
class tst_LinkProfileView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test. If a check in here fails, the tests are not run, so
    // they can rely on both profiles being on disk.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSignalSpy can only record argument types known to the meta-type system. Without these
        // registrations the spies could not hand back the step, type and record that the tests
        // read with value().
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        qRegisterMetaType<eWorkflowType>("eWorkflowType");
        qRegisterMetaType<LinkProfileInfo>("LinkProfileInfo");
        // Replaces the alert sound with an empty function, so the tests run silently.
        IccProfileModel::setAlertSound([](int) {});
        WorkflowModel::setWorkflowType(eWorkflowType::DeviceLinkProfile, -1);
        // The names contain spaces, so the label and path checks also cover file names of that
        // kind.
        m_source = m_dir.filePath(QStringLiteral("source side.icc"));
        m_destination = m_dir.filePath(QStringLiteral("destination side.icc"));
        // Both profiles are made from the same chart settings, so in these tests they differ by
        // path and file name.
        QVERIFY(LinkTest::makePrinterProfile(m_source, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
        QVERIFY(LinkTest::makePrinterProfile(m_destination, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
    }

    // A null model is refused by the constructor and by setModel(). After the refused call the
    // view still has to hold the model it had before.
    void onlyALinkModelIsTaken()
    {
        QVERIFY_EXCEPTION_THROWN(LinkProfileView(nullptr), Exception);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        QCOMPARE(view.linkModel(), &workflow->profileModel());
        QVERIFY_EXCEPTION_THROWN(view.setModel(nullptr), Exception);
        QCOMPARE(view.linkModel(), &workflow->profileModel());
    }

    // The timer polls the workflow current when it starts; stopping it
    // resets the bar's progress once.
    void progressTimerPollsTheWorkflow()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        QSignalSpy values(&view, &IccProfileView::sgUpdateProgressValue);
        QSignalSpy texts(&view, &IccProfileView::sgUpdateMetaInfo);
        view.onRunProgressTimer(true);
        // A second start must not add a second timer, or the workflow would be polled twice each
        // second.
        view.onRunProgressTimer(true);
        // The search is limited to direct children, so timers that belong to nested widgets are
        // not counted.
        QCOMPARE(view.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        auto* timer = view.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(view.isProgressTimerRunning());
        QCOMPARE(timer->interval(), 1000);
        // disconnect() returns true only if the connection existed, which proves that the timer is
        // wired to this workflow. It also cuts the connection, so no poll can disturb the counts
        // below.
        QVERIFY(QObject::disconnect(timer, SIGNAL(timeout()), workflow, SLOT(onProfileTimeout())));
        QVERIFY(values.isEmpty());

        view.onRunProgressTimer(false);
        // The second stop finds no running timer and has to stay silent, so one reset is counted:
        // a progress value of -1 and an empty text.
        view.onRunProgressTimer(false);
        QVERIFY(!view.isProgressTimerRunning());
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.first().first().toInt(), -1);
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.first().first().toString(), QString());

        // Without a device-link workflow the timer stays idle.
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        view.onRunProgressTimer(true);
        QVERIFY(!view.isProgressTimerRunning());
        view.onRunProgressTimer(false);
    }

    // Result and status are separate: a cancelled build arrives with result true and status 53,
    // and another nonzero status changes the page without any message.
    void buildOutcomeSetsPageAndMark_data()
    {
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << 53 << "profileNotGenPage" << "Profile creation has been cancelled.";
        QTest::newRow("other status") << true << 7 << "profileNotGenPage" << QString();
        // A failure only reports; the page stays where the build left it.
        QTest::newRow("failed") << false << 12 << "profileGenPage" << "Error creating profile";
    }

    void buildOutcomeSetsPageAndMark()
    {
        QFETCH(bool, result);
        QFETCH(int, status);
        QFETCH(QString, page);
        QFETCH(QString, message);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        // Starts on the page shown during a build, so the failed row, which stays there, can be
        // told apart from the rows that move to the empty page.
        view.form().profileViewStackedWidget->setCurrentWidget(view.form().profileGenPage);
        // The timer has to be running beforehand, or the check that the outcome stops it would
        // prove nothing.
        view.onRunProgressTimer(true);
        QSignalSpy marks(&view, &LinkProfileView::sgWorkflowStepSetGreen);
        QSignalSpy assets(&view, &LinkProfileView::sgRebuildAssetView);
        ModalAnswer answer;
        view.onProfileCreationFinish(result, QStringLiteral("unused"), status);
        // An empty message column stands for no dialog at all, not for a dialog with empty text.
        QCOMPARE(answer.seen, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(view.form().profileViewStackedWidget->currentWidget()->objectName(), page);
        QCOMPARE(marks.count(), 1);
        QCOMPARE(marks.first().at(0).value<eWorkflowStep>(), eWorkflowStep::DeviceLinkProfile);
        // The mark repeats the result flag unchanged, so the cancelled row also sends true. The
        // status does not affect it.
        QCOMPARE(marks.first().at(1).toBool(), result);
        // None of these outcomes leaves a new file, so the asset list must not be rebuilt. A
        // completed build sends that signal once.
        QVERIFY(assets.isEmpty());
        QVERIFY(!view.isProgressTimerRunning());
        QVERIFY(view.form().compareProfileButton->isHidden());
    }

    void iterativeStartTakesTheLastProfile_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("profile loaded") << true;
        QTest::newRow("nothing made yet") << false;
    }

    // The bar's iterative button starts profile optimization from the link
    // made or loaded last; without one it only warns.
    void iterativeStartTakesTheLastProfile()
    {
        QFETCH(bool, loaded);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileModel& model = workflow->profileModel();
        // The view is created before the profile is loaded, so it has to ask the model at the time
        // of the click and not remember an answer from its construction.
        LinkProfileView view(&model);
        if (loaded)
            model.loadProfile(m_source);
        QSignalSpy starts(&view, &LinkProfileView::sgStartIterativeProfileWithProfileName);
        ModalAnswer answer;
        view.onIterativeProfileClicked();
        QCOMPARE(answer.seen, loaded ? QStringList() : QStringList{"No profile to load."});
        QCOMPARE(answer.icons, loaded ? QList<QMessageBox::Icon>() : QList<QMessageBox::Icon>{QMessageBox::Warning});
        QCOMPARE(starts.count(), loaded ? 1 : 0);
        if (loaded) {
            QCOMPARE(starts.first().at(0).toString(), m_source);
            // The signal names the workflow to open next, printer profile optimization, together
            // with the full path of the profile to start from.
            QCOMPARE(starts.first().at(1).value<eWorkflowType>(), eWorkflowType::PrinterProfileOptimization);
        }
    }

    void clearingResultsShowsTheEmptyPage()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        // Starts from the results page, so the change to the empty page can be seen.
        view.form().profileViewStackedWidget->setCurrentWidget(view.form().linkResultsPage);
        view.onClearLinkProfileResults();
        QCOMPARE(view.form().profileViewStackedWidget->currentWidget(), view.form().profileNotGenPage);
    }

    // A real build started from the page: the timer runs while it builds,
    // and the results name the files without their folders.
    void realBuildShowsItsProfiles()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // Index 0 is the source and index 1 the destination, here as in the other calls that take
        // a profile index.
        QVERIFY(workflow->loadProfile(0, m_source));
        QVERIFY(workflow->loadProfile(1, m_destination));
        LinkProfileModel& model = workflow->profileModel();
        LinkProfileView view(&model);
        // The test connects the finish signal to the page itself. The single mark counted below
        // shows that the outcome was handled once; a second connection would double it.
        connect(&model, &IccProfileModel::sgProfileCreationFinish, &view, &LinkProfileView::onProfileCreationFinish);
        QSignalSpy finished(&model, &IccProfileModel::sgProfileCreationFinish);
        QSignalSpy marks(&view, &LinkProfileView::sgWorkflowStepSetGreen);
        QSignalSpy assets(&view, &LinkProfileView::sgRebuildAssetView);
        view.form().profileNameLineEdit->setText(QStringLiteral("Paper link"));
        // setText() does not send editingFinished(), so the name in the field would not reach the
        // record by itself. The model is given the same name directly.
        model.setProfileName(QStringLiteral("Paper link"));
        ModalAnswer answer;
        QVERIFY(view.onCreateAndSaveProfile());
        // The call returns while the build is still going on, so the timer has to be running at
        // this point.
        QVERIFY(view.isProgressTimerRunning());
        // Waits up to 60 seconds, but returns as soon as the signal arrives. The time is only used
        // up when the build hangs or is very slow.
        QVERIFY(finished.wait(60000));
        // The third argument is the status, and 0 is the value that leads to the results page.
        QCOMPARE(finished.first().at(2).toInt(), 0);
        QVERIFY(!view.isProgressTimerRunning());
        QCOMPARE(view.form().profileViewStackedWidget->currentWidget(), view.form().linkResultsPage);
        QCOMPARE(view.form().lblSourceProfile->text(), QStringLiteral("Source Profile: source side.icc"));
        QCOMPARE(view.form().lblDestinationProfile->text(),
                 QStringLiteral("Destination Profile: destination side.icc"));
        QCOMPARE(view.form().lblDeviceLinkProfile->text(), QStringLiteral("Device Link Profile: Paper link.icc"));
        QCOMPARE(marks.count(), 1);
        QVERIFY(marks.first().at(1).toBool());
        QCOMPARE(assets.count(), 1);
        QCOMPARE(assets.first().first().value<eWorkflowType>(), eWorkflowType::DeviceLinkProfile);
        // A loaded profile names the last built file in the name field.
        view.form().profileNameLineEdit->clear();
        view.onProfileLoaded();
        QCOMPARE(view.form().profileNameLineEdit->text(), QStringLiteral("Paper link.icc"));

        QSignalSpy starts(&view, &LinkProfileView::sgStartIterativeProfileWithProfileName);
        view.onIterativeProfileClicked();
        QCOMPARE(starts.count(), 1);
        // Only the file name is compared, since the build chooses the folder. The next check makes
        // sure that the path as a whole leads to a real file.
        QCOMPARE(QFileInfo(starts.first().at(0).toString()).fileName(), QStringLiteral("Paper link.icc"));
        QVERIFY(QFileInfo::exists(starts.first().at(0).toString()));
    }

    // The model answers from the current workflow only when it is a device-link one.
    void modelWithoutLinkWorkflowDoesNothing()
    {
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        // The model is created without a workflow of its own, so each call has to cope with
        // finding no link workflow.
        LinkProfileModel model;
        model.setProfileName(QStringLiteral("Kept nowhere"));
        model.clearProfileName();
        model.setProfileVersion(0);
        // The setters above had nowhere to write, so the getters give their fallbacks: an empty
        // name and version -1.
        QCOMPARE(model.profileName(), QString());
        QCOMPARE(model.profileVersion(), -1);
        QVERIFY(!model.isDataComplete());
        // Starting a build without a link workflow must not create a thread or leave the model in
        // the creating state.
        model.startProfileCreation(QStringLiteral("Nothing"));
        QVERIFY(!model.creationThread());
        QVERIFY(!model.isCreatingProfile());
        QVERIFY(model.measuredPatches().isEmpty());
    }

    // The model stores no name itself. What is set through one instance can be read from the
    // record and through a second instance.
    void modelKeepsTheNameInTheRecord()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileModel& model = workflow->profileModel();
        QCOMPARE(model.profileName(), QStringLiteral("DeviceLinkProfile"));
        model.setProfileName(QStringLiteral("Coated to uncoated"));
        QCOMPARE(workflow->linkSettings().linkProfileName, QStringLiteral("Coated to uncoated"));
        // Another model instance reads the same workflow.
        QCOMPARE(LinkProfileModel().profileName(), QStringLiteral("Coated to uncoated"));
        model.clearProfileName();
        // Clearing writes the text "Default". That is neither an empty string nor the name a new
        // workflow starts with, "DeviceLinkProfile".
        QCOMPARE(workflow->linkSettings().linkProfileName, QStringLiteral("Default"));
        model.setProfileVersion(0);
        QCOMPARE(model.profileVersion(), 0);
    }

    // Version 5 gives the same pair as the iccMAX text, 1 and 2, so both count as one kind. A text
    // without a number sets the version to -1 and does not keep the earlier one.
    void modelVersionTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("variant");
        QTest::newRow("version 2") << "ICC Version 2" << 0 << -1;
        QTest::newRow("version 4") << "ICC Version 4" << 1 << -1;
        QTest::newRow("iccMAX") << "ICC Version 4 (iccMAX)" << 1 << 2;
        QTest::newRow("version 5") << "ICC Version 5" << 1 << 2;
        QTest::newRow("no number") << "ICC" << -1 << -1;
    }

    void modelVersionTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, version);
        QFETCH(int, variant);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // Uses the overload that takes a text; the other tests pass the version as a number.
        workflow->profileModel().setProfileVersion(text);
        QCOMPARE(workflow->profileModel().profileVersion(), version);
        QCOMPARE(workflow->linkSettings().embeddedProfileVersion, variant);
    }

    void modelInputsAreBothFiles_data()
    {
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<bool>("destinationExists");
        QTest::newRow("both") << true << true;
        QTest::newRow("source missing") << false << true;
        QTest::newRow("destination missing") << true << false;
    }

    // The data is complete when both paths lead to existing files, so one absent file on either
    // side is enough to block a build.
    void modelInputsAreBothFiles()
    {
        QFETCH(bool, sourceExists);
        QFETCH(bool, destinationExists);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        const QString missing = m_dir.filePath(QStringLiteral("gone.icc"));
        // Here the paths are set without loading a profile, so the check depends on the files and
        // not on an earlier load.
        workflow->setProfilePath(0, sourceExists ? m_source : missing);
        workflow->setProfilePath(1, destinationExists ? m_destination : missing);
        QCOMPARE(workflow->profileModel().isDataComplete(), sourceExists && destinationExists);
    }

    // "None" is no hot folder; duplicates are kept and removed one at a time.
    void modelHotFolderList()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileModel& model = workflow->profileModel();
        // The folder list lives in a settings object shared by the tests, so it is set to a known
        // state first. Otherwise folders added by another test would be counted too.
        WorkflowSettings::instance()->setHotFolders({QStringLiteral("None")});
        model.setHotFolder(QStringLiteral("None"));
        QVERIFY(!model.isHotFolderUsed());
        // The spies are created after the first selection, so the 3 counted below stands for two
        // additions and one removal.
        QSignalSpy views(&model, &LinkProfileModel::sgUpdateView);
        QSignalSpy ready(&model, &IccProfileModel::sgReadyToMakeProfile);
        const QString folder = m_dir.path();
        model.addHotFolder(folder);
        model.addHotFolder(folder);
        QCOMPARE(model.hotFolders(), (QStringList{QStringLiteral("None"), folder, folder}));
        // Adding a folder also selects it.
        QCOMPARE(model.hotFolder(), folder);
        QVERIFY(model.isHotFolderUsed());
        // Removes one of the two equal entries. The other stays in the list, but the selection
        // goes back to "None" all the same.
        model.removeHotFolder(folder);
        QCOMPARE(model.hotFolders(), (QStringList{QStringLiteral("None"), folder}));
        QCOMPARE(model.hotFolder(), QStringLiteral("None"));
        QVERIFY(!model.isHotFolderUsed());
        QCOMPARE(views.count(), 3);
        QCOMPARE(ready.count(), 3);
        // The second entry removed leaves "None" as the only one.
        model.setHotFolder(folder);
        model.removeHotFolder(folder);
        QCOMPARE(model.hotFolders(), QStringList{QStringLiteral("None")});
        QCOMPARE(model.hotFolder(), QStringLiteral("None"));
    }

    void linkNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QString() << false;
        // One character above the limit of 60, while the valid row below sits exactly on it.
        QTest::newRow("61 characters") << QString(61, QLatin1Char('a')) << false;
        QTest::newRow("slash") << "Press/Proof" << false;
        QTest::newRow("umlaut") << QStringLiteral("Zeitungsdruck \u00fc") << false;
        // The pattern has 10 characters, so six repeats give exactly 60. It holds capitals, small
        // letters, digits, the space and every permitted sign.
        QTest::newRow("60 allowed characters")
            << QStringLiteral("Az09. _-+,").repeated(6) << true;
    }

    // Create and the name field refuse a bad name with one message and start nothing.
    void linkNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        const QString message = QStringLiteral(
            "The profile name can only be 60 characters long and can only contain the following characters: \n "
            "[a-z][A-Z][0-9]. _-+,\n Please remove all other characters from the name and try again.");
        QCOMPARE(LinkProfileView::isValidLinkName(name), valid);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        view.form().profileNameLineEdit->setText(name);
        ModalAnswer answer;
        // Called by name through the meta-object, because setText() does not send the signal that
        // would normally run this slot.
        QMetaObject::invokeMethod(&view, "on_profileNameLineEdit_editingFinished");
        // A refused name must not reach the record, which keeps the name a new workflow has.
        QCOMPARE(workflow->linkSettings().linkProfileName, valid ? name : QStringLiteral("DeviceLinkProfile"));
        // Nothing is ready to build here: a good name passes on without a message.
        view.form().createProfileButton->setEnabled(true);
        QMetaObject::invokeMethod(&view, "on_createProfileButton_clicked");
        // A bad name is reported twice, once by the field and once by the button, with the same
        // text both times.
        QCOMPARE(answer.seen, valid ? QStringList() : (QStringList{message, message}));
        QVERIFY(!workflow->profileModel().creationThread());
    }

    // The %1 in the warning is replaced by the path that could not be found, so the full message
    // is compared and not just its start.
    void droppedLinkPassesOnItsProfiles_data()
    {
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<bool>("destinationExists");
        QTest::addColumn<QString>("warning");
        QTest::newRow("both present") << true << true << QString();
        QTest::newRow("source gone") << false << true << "Cannot load source profile:\n%1";
        QTest::newRow("destination gone") << true << false << "Cannot load destination profile:\n%1";
    }

    // The profiles named in a dropped link go to their pages; a vanished one
    // ends the drop with a warning and no settings.
    void droppedLinkPassesOnItsProfiles()
    {
        QFETCH(bool, sourceExists);
        QFETCH(bool, destinationExists);
        QFETCH(QString, warning);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        const QString gone = m_dir.filePath(QStringLiteral("vanished press.icc"));
        const QString source = sourceExists ? m_source : gone;
        const QString destination = destinationExists ? m_destination : gone;
        // Writes a profile whose meta data names both sides, a version and an old link name, as a
        // dropped link would carry them.
        const QString link = IccFixtures::profileWithMetaData(
            m_dir.path(), QStringLiteral("dropped link.icc"),
            {{QStringLiteral("DeviceLinkSourceProfileName"), source},
             {QStringLiteral("DeviceLinkDestinationProfileName"), destination},
             {QStringLiteral("ProfileVersion"), QStringLiteral("0")},
             {QStringLiteral("LinkProfileName"), QStringLiteral("Old name")}});
        // The pages load what the page passes on.
        connect(&view, &LinkProfileView::sgSourceProfileDropped, workflow,
                [workflow](const QString& path) { workflow->loadProfile(0, path); });
        connect(&view, &LinkProfileView::sgDestinationProfileDropped, workflow,
                [workflow](const QString& path) { workflow->loadProfile(1, path); });
        QSignalSpy sources(&view, &LinkProfileView::sgSourceProfileDropped);
        QSignalSpy destinations(&view, &LinkProfileView::sgDestinationProfileDropped);
        QSignalSpy settings(&view, &LinkProfileView::sgDeviceLinkProfileSettingsDropped);
        ModalAnswer answer;
        view.onProfileDropped(link);
        QCOMPARE(answer.seen, warning.isEmpty() ? QStringList() : QStringList{warning.arg(gone)});
        QCOMPARE(sources.count(), sourceExists ? 1 : 0);
        // The source is handled first. If it is gone, the destination is not passed on either; if
        // only the destination is gone, the source has already been sent when the warning comes.
        QCOMPARE(destinations.count(), sourceExists && destinationExists ? 1 : 0);
        QCOMPARE(settings.count(), warning.isEmpty() ? 1 : 0);
        if (!warning.isEmpty())
            return;
        const auto record = settings.first().first().value<LinkProfileInfo>();
        QCOMPARE(record.sourceProfileName, m_source);
        QCOMPARE(record.destinationProfileName, m_destination);
        QCOMPARE(record.profileVersion, 0);
        // The old name in the link's meta data is not taken over. The new link gets the default
        // name, so it does not go by the name of the dropped one.
        QCOMPARE(record.linkProfileName, QStringLiteral("DeviceLinkProfile"));
        QCOMPARE(record.workflowStep, eWorkflowStep::SelectSourceProfile);
        int code = 0;
        // The colour space has to match what the workflow read from the loaded source profile.
        QVERIFY(workflow->profileColorSpace(0, code));
        QCOMPARE(record.sourceColorSpace, code);
    }

    // A profile without link meta data gives the defaults with the current paths.
    void droppedPlainProfileGivesTheDefaults()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // Only the destination is loaded, so the record sent on has to show a filled side and an
        // empty side next to each other.
        QVERIFY(workflow->loadProfile(1, m_destination));
        LinkProfileView view(&workflow->profileModel());
        QSignalSpy sources(&view, &LinkProfileView::sgSourceProfileDropped);
        QSignalSpy settings(&view, &LinkProfileView::sgDeviceLinkProfileSettingsDropped);
        ModalAnswer answer;
        view.onProfileDropped(m_source);
        // A path without a file is treated like a profile without link data: no message, but a
        // second record is sent, which is why two are counted.
        view.onProfileDropped(m_dir.filePath(QStringLiteral("no such file.icc")));
        QCOMPARE(answer.seen, QStringList());
        QVERIFY(sources.isEmpty());
        QCOMPARE(settings.count(), 2);
        const auto record = settings.first().first().value<LinkProfileInfo>();
        const LinkProfileInfo defaults;
        QCOMPARE(record.sourceProfileName, QString());
        QCOMPARE(record.destinationProfileName, m_destination);
        QCOMPARE(record.sourceColorSpace, defaults.sourceColorSpace);
        // The destination's colour space comes from the loaded profile, so it has to differ from
        // the default, while the source without a profile keeps its default.
        QVERIFY(record.destinationColorSpace != defaults.destinationColorSpace);
        QCOMPARE(record.linkBlackGenerationType, defaults.linkBlackGenerationType);
        QCOMPARE(record.sourceSmoothing, defaults.sourceSmoothing);
        QCOMPARE(record.linkProfileName, defaults.linkProfileName);
        // Another workflow takes no drops.
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        view.onProfileDropped(m_source);
        QCOMPARE(settings.count(), 2);
    }

    void cancelStopsTheTimerAndTheButton()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileView view(&workflow->profileModel());
        view.onRunProgressTimer(true);
        // No build is running, so the button is enabled by hand. A disabled button ignores
        // click(), and the test would see nothing happen.
        view.form().cancelProfileButton->setEnabled(true);
        // The spy is created after the timer has started, so the single -1 it records comes from
        // the stop that the click causes.
        QSignalSpy values(&view, &IccProfileView::sgUpdateProgressValue);
        view.form().cancelProfileButton->click();
        QVERIFY(!view.form().cancelProfileButton->isEnabled());
        QVERIFY(!view.isProgressTimerRunning());
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.first().first().toInt(), -1);
    }

    // Shown, the page makes the settings step current, so a saved workflow reopens there.
    void showingThePageMakesTheSettingsStepCurrent()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // Starts on a different step, so the change made by showing the page can be seen.
        workflow->setCurrentStep(eWorkflowStep::SelectDestinationProfile);
        LinkProfileView view(&workflow->profileModel());
        view.show();
        QCOMPARE(workflow->currentStep(), eWorkflowStep::DeviceLinkProfileSettings);
    }

    // The combo lists the model's folders and selects its choice; minus is
    // offered only for a real folder.
    void hotFolderControls()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileModel& model = workflow->profileModel();
        WorkflowSettings::instance()->setHotFolders({QStringLiteral("None"), m_dir.path()});
        // The folder is selected in capitals while the list holds it as written. The combo still
        // has to find index 1, so the comparison ignores case.
        model.setHotFolder(m_dir.path().toUpper());
        LinkProfileView view(&model);
        view.onUpdateView();
        QComboBox* folders = view.form().cbHotFolder;
        QCOMPARE(folders->count(), 2);
        QCOMPARE(folders->currentIndex(), 1);
        QVERIFY(view.form().btnHotFolferMinus->isEnabled());
        // The slot is called directly with the text, as if the user had picked the entry. The
        // minus button has to follow at once, without a refresh.
        view.on_cbHotFolder_activated(QStringLiteral("None"));
        QCOMPARE(model.hotFolder(), QStringLiteral("None"));
        QVERIFY(!view.form().btnHotFolferMinus->isEnabled());
        view.on_cbHotFolder_activated(m_dir.path());
        // Refreshes the combo after the choice, so that list and selection agree with the model
        // before the folder is removed.
        view.onUpdateView();
        view.on_btnHotFolferMinus_clicked();
        QCOMPARE(model.hotFolders(), QStringList{QStringLiteral("None")});
        // The combo has to shrink as a result of the removal itself; the test does not call
        // onUpdateView() again.
        QCOMPARE(folders->count(), 1);
        QCOMPARE(folders->currentText(), QStringLiteral("None"));
    }

private:
    // The folder is removed from disk when the test object is destroyed, so the profiles and links
    // written into it last for the whole run and leave nothing behind.
    QTemporaryDir m_dir;
    // Both paths are filled in initTestCase(). The tests only read them, since a changed path or
    // file would affect the tests that follow.
    QString m_source;
    QString m_destination;
};

PALIMOR_TEST_MAIN(tst_LinkProfileView)
#include "tst_LinkProfileView.moc"
