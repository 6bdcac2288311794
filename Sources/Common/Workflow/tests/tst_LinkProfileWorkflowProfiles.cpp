/*
 * Checks how a device-link workflow takes in ICC profiles, saves and reloads its documents, hands
 * its settings to the next workflow and builds the link. One source and one destination printer
 * profile are written to a temporary folder at the start, and the tests load them, or copies and
 * variants, into a freshly created current workflow, with index 0 as the source and index 1 as the
 * destination. Signal spies count what the workflow and its model report, while ModalAnswer
 * collects the message boxes, so an empty list there means the user saw nothing. Builds run on
 * their own thread and are awaited through the model's finish signal.
 */
#include "CreateProfileThread.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "IccFixtures.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileWorkflow.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The callers search this text with contains() and do not compare it whole, since other lines may
// stand in the same log.
QString linkLogText()
{
    return PalimorTest::logText(QStringLiteral("LinkLogger.txt"));
}

// A file that cannot be opened gives an empty string, so two unreadable files would compare as
// equal. documentRoundTrip therefore checks that both saves succeeded before it compares the
// texts.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes a new device-link workflow the current instance and hands out a pointer that the caller
// does not own. The cast gives null when the current instance is of another type. After a second
// call the tests work only with the newer pointer.
LinkProfileWorkflow* newLinkWorkflow()
{
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

}

// Profiles, documents, last settings and the build of the device-link workflow.
class tst_LinkProfileWorkflowProfiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests. The handlers set here and the two profiles stay in place for the
    // whole run, so a test that needs to delete or alter a profile must work on a copy.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSignalSpy stores signal arguments as QVariant, so the step type must be known to the
        // meta-type system before the spies on step signals can read it back.
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        // Replaces the message handler with one that does nothing, and the next line answers each
        // question about the condition with 1, so neither can stop an unattended run.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        CxfMessages::setConditionHandler([] { return 1; });
        // Collects the requested number of alert sounds instead of playing them. The build tests
        // read the list: a finished build leaves {1}, a cancelled one {3}.
        IccProfileModel::setAlertSound([this](int times) { m_alerts << times; });
        WorkflowModel::setWorkflowType(eWorkflowType::DeviceLinkProfile, -1);
        // The space and the umlaut in the name take a non-ASCII path through profile loading and
        // through the saved documents.
        m_source = m_dir.filePath(QStringLiteral("Quelle ä.icc"));
        m_destination = m_dir.filePath(QStringLiteral("Ziel.icc"));
        // The source is measured in M1 only and the destination in M1 and M2, both with M1 as the
        // chart's own condition. The differing mode lists let the tests tell which profile's chart
        // a side holds.
        QVERIFY(LinkTest::makePrinterProfile(m_source, LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1)));
        QVERIFY(LinkTest::makePrinterProfile(m_destination,
                                             LinkTest::cmykChart({{ILLUMINATION_M1, 0}, {ILLUMINATION_M2, 2}},
                                                                 ILLUMINATION_M1)));
    }

    // Qt Test calls this before each test function and each data row. Deleting the kept settings
    // means that lastSettingsCarryOver can only find a file written during its own run, and
    // clearing the alerts lets the build tests compare the complete list.
    void init()
    {
        QFile::remove(LinkProfileWorkflow::lastSettingsPath());
        m_alerts.clear();
    }

    void loadsAPrinterProfileWithItsChart()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // A value far from 50 is set first, so the 50.0 expected below can only come from the
        // load. This is the counterpart of outsideProfileKeepsThePerceptualValues, where the
        // profile brings no parameters and the earlier value stays.
        workflow->setSaturation(1, 7);
        QSignalSpy views(workflow, &LinkProfileWorkflow::sgUpdateView);
        QSignalSpy cleared(workflow, &LinkProfileWorkflow::sgClearLinkProfileResults);
        ModalAnswer answer;
        QVERIFY(workflow->loadProfile(1, m_destination));
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(workflow->profilePath(1), m_destination);
        int space = 0;
        QVERIFY(workflow->profileColorSpace(1, space));
        QCOMPARE(space, int(kQuvColorSpace_CMYK));
        QCOMPARE(workflow->profileChartInfo(1)->patchCount(), 81);
        QCOMPARE(QList<eIlluminationMode>(workflow->illuminationModes(1)), (QList<eIlluminationMode>{ILLUMINATION_M1, ILLUMINATION_M2}));
        QCOMPARE(workflow->measurementCondition(1), int(ILLUMINATION_M1));
        // Only index 1 was loaded. The source side must still report -1, its value for no
        // condition, which shows that the two sides are kept apart.
        QCOMPARE(workflow->measurementCondition(0), -1);
        QCOMPARE(workflow->measurementCalibration(1), int(KOVA));
        QVERIFY(workflow->profileParametersPresent(1));
        QCOMPARE(workflow->saturation(1), 50.0);
        QCOMPARE(views.count(), 1);
        QCOMPARE(cleared.count(), 1);
        QVERIFY(workflow->profilePath(0).isEmpty());
    }

    // The chart's own condition when the first patch has it (M0 before the later M2).
    void conditionFollowsTheChartWhenMeasured_data()
    {
        QTest::addColumn<int>("chartCondition");
        QTest::addColumn<int>("chosen");
        QTest::newRow("chart states M0") << int(ILLUMINATION_M0) << int(ILLUMINATION_M0);
        QTest::newRow("chart states M2") << int(ILLUMINATION_M2) << int(ILLUMINATION_M2);
    }

    void conditionFollowsTheChartWhenMeasured()
    {
        QFETCH(int, chartCondition);
        QFETCH(int, chosen);
        // The condition is part of the file name because both data rows write into the same
        // folder.
        const QString path = m_dir.filePath(QStringLiteral("m0m2-%1.icc").arg(chartCondition));
        // The chart holds M0 and M2 in both rows, so only the condition it states can decide which
        // of them is chosen.
        TestChartInfo chart = LinkTest::cmykChart({{ILLUMINATION_M0, 0}, {ILLUMINATION_M2, 1}},
                                                  static_cast<eIlluminationMode>(chartCondition));
        QVERIFY(LinkTest::makePrinterProfile(path, chart));
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // The source profile goes in first and leaves M1 at this index. Neither row expects M1, so
        // a condition left over from the earlier profile would be noticed after the second load.
        QVERIFY(workflow->loadProfile(0, m_source));
        QCOMPARE(workflow->measurementCondition(0), int(ILLUMINATION_M1));
        QVERIFY(workflow->loadProfile(0, path));
        QCOMPARE(workflow->measurementCondition(0), chosen);
        QCOMPARE(workflow->profileChartInfo(0)->selectedMeasurementCondition(), chosen);
    }

    void otherKindsAreRefusedSilently_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("display") << "display";
        QTest::newRow("device link") << "link";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("other index") << "index";
    }

    // A valid profile is loaded first, then the refused one. The refusal must return false, show
    // no message, send no view update and leave the path, chart, modes and condition of the first
    // profile as they were.
    void otherKindsAreRefusedSilently()
    {
        QFETCH(QString, kind);
        QString path = m_source;
        int index = 0;
        if (kind == QLatin1String("display"))
            path = IccFixtures::displayProfile(m_dir.path());
        else if (kind == QLatin1String("link"))
            path = IccFixtures::deviceLinkProfile(m_dir.path());
        else if (kind == QLatin1String("missing"))
            path = m_dir.filePath(QStringLiteral("nowhere.icc"));
        else
            index = 2;
        // An empty path from a fixture would make the refusal below say nothing about the kind of
        // profile meant by the row.
        QVERIFY(!path.isEmpty());
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        // Attached after the valid load, whose own view update would otherwise be counted.
        QSignalSpy views(workflow, &LinkProfileWorkflow::sgUpdateView);
        ModalAnswer answer;
        QVERIFY(!workflow->loadProfile(index, path));
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(views.count(), 0);
        QCOMPARE(workflow->profilePath(0), m_source);
        QCOMPARE(workflow->profileChartInfo(0)->patchCount(), 81);
        QCOMPARE(QList<eIlluminationMode>(workflow->illuminationModes(0)), QList<eIlluminationMode>{ILLUMINATION_M1});
        QCOMPARE(workflow->measurementCondition(0), int(ILLUMINATION_M1));
    }

    // Profiles of another program chosen in a new link workflow: the link
    // takes their colours as they are (neutral perceptual saturation and
    // contrast), not at half their contrast and chroma.
    void outsideProfilesLinkWithNeutralPerceptualValues()
    {
        const QString path = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
        if (!QFile::exists(path))
            QSKIP("ghostscript's CMYK profile is not installed (libgs-common)");
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        ModalAnswer answer;
        // The same file serves as source and destination, so both sides are checked for the
        // neutral value of 50. Nothing sets saturation or contrast beforehand, unlike in the next
        // test.
        for (int index : {0, 1}) {
            QVERIFY2(workflow->loadProfile(index, path), qPrintable(answer.seen.join(QLatin1Char('|'))));
            QVERIFY(!workflow->profileParametersPresent(index));
            QCOMPARE(workflow->saturation(index), 50.0);
            QCOMPARE(workflow->contrast(index), 50.0);
        }
    }

    // A profile of another program loads from its colour tables; its flag
    // stays false and the earlier perceptual values stay.
    void outsideProfileKeepsThePerceptualValues()
    {
        const QString path = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
        if (!QFile::exists(path))
            QSKIP("ghostscript's CMYK profile is not installed (libgs-common)");
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // 61 and 39 both differ from the neutral 50, so a load that reset them would be seen. The
        // flag is set to true for the same reason: the load has to clear it.
        workflow->setSaturation(0, 61);
        workflow->setContrast(0, 39);
        workflow->setProfileParametersPresent(0, true);
        ModalAnswer answer;
        QVERIFY2(workflow->loadProfile(0, path), qPrintable(answer.seen.join(QLatin1Char('|'))));
        QCOMPARE(answer.seen, QStringList());
        QVERIFY(!workflow->hasNoSourceColorSpace());
        QVERIFY(!workflow->profileParametersPresent(0));
        QCOMPARE(workflow->saturation(0), 61.0);
        QCOMPARE(workflow->contrast(0), 39.0);
        QCOMPARE(workflow->measurementCondition(0), int(ILLUMINATION_M1));
    }

    // The link's total ink coverage starts at the ink limit of the destination
    // the user chooses (300 in these profiles), also when another program made
    // it and only its tables tell the limit; a source leaves it as it was.
    void inkCoverageStartsAtTheChosenDestination_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<int>("coverage");
        QTest::newRow("destination") << 1 << false << 300;
        QTest::newRow("source") << 0 << false << 280;
        QTest::newRow("outside destination") << 1 << true << 300;
        QTest::newRow("outside source") << 0 << true << 280;
    }

    void inkCoverageStartsAtTheChosenDestination()
    {
        QFETCH(int, index);
        QFETCH(bool, outside);
        // The outside rows use a copy of the destination without its own data, so the limit of 300
        // has to be worked out from the tables.
        const QString path = outside ? IccFixtures::withoutOwnData(m_destination, m_dir.filePath("elsewhere.icc"))
                                     : m_destination;
        QVERIFY(!path.isEmpty());
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // The settings are read, changed in one field and written back, which leaves the other
        // fields alone. 280 differs from the profile's 300: a destination must raise it to 300,
        // while a source that touched it would no longer show 280.
        LinkProfileInfo settings = workflow->linkSettings();
        settings.totalInkCoverage = 280;
        workflow->setLinkSettings(settings);
        ModalAnswer answer;
        QVERIFY(workflow->loadProfile(index, path));
        QCOMPARE(answer.seen, QStringList());
        // QTEST compares with the value in the named column of the current data row.
        QTEST(workflow->linkSettings().totalInkCoverage, "coverage");
    }

    // A workflow document keeps the ink coverage it was saved with.
    void documentKeepsItsInkCoverage()
    {
        // Choosing the destination sets 300, which is then lowered to 260 and saved. Loading the
        // document brings the destination back too, but this must not count as a new choice by the
        // user, or the coverage would return to 300.
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        QVERIFY(workflow->loadProfile(1, m_destination));
        LinkProfileInfo settings = workflow->linkSettings();
        QCOMPARE(settings.totalInkCoverage, 300);
        settings.totalInkCoverage = 260;
        workflow->setLinkSettings(settings);
        const QString path = m_dir.filePath(QStringLiteral("lowered.lwxf"));
        WorkFlow::AttributeMap attributes;
        QVERIFY(workflow->saveWorkflow(path, attributes));

        LinkProfileWorkflow* loaded = newLinkWorkflow();
        ModalAnswer answer;
        QVERIFY(loaded->loadWorkflow(path, attributes));
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(loaded->profilePath(1), m_destination);
        QCOMPARE(loaded->linkSettings().totalInkCoverage, 260);
    }

    // Written, read into a new workflow and written again: the same text.
    void documentRoundTrip()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        QVERIFY(workflow->loadProfile(1, m_destination));
        workflow->setToneRange(LinkProfileWorkflow::Black, 35);
        workflow->setPreserveColor(LinkProfileWorkflow::Black, true);
        workflow->setSmoothing(1, 12.5);
        workflow->setCurrentStep(eWorkflowStep::DeviceLinkProfileSettings);
        const QString first = m_dir.filePath(QStringLiteral("Verbindung ä.lwxf"));
        // What the caller passes to saveWorkflow is not copied into the document; the last check
        // of this test looks for this name in the written text.
        WorkFlow::AttributeMap unused{{QStringLiteral("NotWritten"), QStringLiteral("1")}};
        QVERIFY(workflow->saveWorkflow(first, unused));

        LinkProfileWorkflow* loaded = newLinkWorkflow();
        WorkFlow::AttributeMap attributes;
        ModalAnswer answer;
        QVERIFY(loaded->loadWorkflow(first, attributes));
        QCOMPARE(answer.seen, QStringList());
        QCOMPARE(attributes.value(QStringLiteral("WorkflowType")), QStringLiteral("DeviceLinkProfile"));
        QCOMPARE(attributes.value(QStringLiteral("WorkflowStep")), QStringLiteral("DeviceLinkProfileSettings"));
        QCOMPARE(loaded->profilePath(1), m_destination);
        QCOMPARE(loaded->measurementCondition(1), int(ILLUMINATION_M1));
        QCOMPARE(loaded->toneRange(LinkProfileWorkflow::Black), 35);
        QCOMPARE(loaded->smoothing(1), 12.5);
        const QString second = m_dir.filePath(QStringLiteral("again.lwxf"));
        QVERIFY(loaded->saveWorkflow(second, attributes));
        // The two saves happen at different moments, so the dates are taken out first. Comparing
        // the whole text also covers values that are not checked singly above, such as the
        // preserved black.
        QCOMPARE(CxfTest::withoutDates(fileText(second)), CxfTest::withoutDates(fileText(first)));
        QVERIFY(!fileText(first).contains(QStringLiteral("NotWritten")));
    }

    // A saved device-link workflow reopens through the workflow model although
    // device links have no chart colour space, and keeps its iccMAX choice.
    void savedWorkflowReopensFromTheModel()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        QVERIFY(workflow->loadProfile(1, m_destination));
        // This one text choice is stored as two numbers, profileVersion 1 and
        // embeddedProfileVersion 2, and both must come back from the document.
        workflow->setProfileVersion(QStringLiteral("Version 4 (IccMAX Compatible)"));
        workflow->setCurrentStep(eWorkflowStep::DeviceLinkProfileSettings);
        const QString path = m_dir.filePath(QStringLiteral("reopen.lwxf"));
        WorkFlow::AttributeMap unused;
        QVERIFY(workflow->saveWorkflow(path, unused));

        // Forgets the workflow type, so that the model has to find it in the document and cannot
        // keep the one set earlier.
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
        WorkflowModel model(nullptr, nullptr, nullptr);
        QSignalSpy loaded(&model, &WorkflowModel::sgWorkflowLoaded);
        QSignalSpy jump(&model, &WorkflowModel::sgJumpToWorkflowStep);
        ModalAnswer answer;
        model.onWorkflowDropped(path);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::DeviceLinkProfile));
        QCOMPARE(WorkflowModel::getColorSpace(), -1);
        QCOMPARE(jump.size(), 1);
        QCOMPARE(jump.first().first().value<eWorkflowStep>(), eWorkflowStep::DeviceLinkProfileSettings);
        // Loading through the model leaves a link workflow as the current one, so it is fetched
        // anew here instead of using the pointer from before the save.
        LinkProfileWorkflow* reopened = WorkFlow::getLinkProfileWorkflow();
        QVERIFY(reopened);
        QCOMPARE(reopened->profilePath(0), m_source);
        QCOMPARE(reopened->linkSettings().profileVersion, 1);
        QCOMPARE(reopened->linkSettings().embeddedProfileVersion, 2);
        QCOMPARE(answer.seen, QStringList());
    }

    // The settings and names load; the missing profile is reported a second later.
    void documentWithAMissingProfile()
    {
        // A copy is used because it is deleted after the save, and m_destination must remain for
        // the other tests.
        const QString copy = m_dir.filePath(QStringLiteral("gone.icc"));
        QVERIFY(QFile::copy(m_destination, copy));
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        QVERIFY(workflow->loadProfile(1, copy));
        workflow->setColorRange(LinkProfileWorkflow::Red, 17);
        const QString path = m_dir.filePath(QStringLiteral("missing.lwxf"));
        WorkFlow::AttributeMap attributes;
        QVERIFY(workflow->saveWorkflow(path, attributes));
        QVERIFY(QFile::remove(copy));

        LinkProfileWorkflow* loaded = newLinkWorkflow();
        ModalAnswer answer;
        // False here does not mean that nothing was loaded: the colour range, the path of the
        // absent profile and the attributes are all filled in. damagedDocumentLoadsNothing shows
        // the other kind of false, where the workflow stays unchanged.
        QVERIFY(!loaded->loadWorkflow(path, attributes));
        QCOMPARE(loaded->colorRange(LinkProfileWorkflow::Red), 17);
        QCOMPARE(loaded->profilePath(1), copy);
        QCOMPARE(attributes.value(QStringLiteral("DestinationProfileName")), copy);
        // No message may appear during the load itself. The next check runs the event loop for up
        // to three seconds until the delayed one arrives.
        QCOMPARE(answer.seen, QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(answer.seen, QStringList{QStringLiteral("Destination Profile not found: %1").arg(copy)},
                                  3000);
        QCOMPARE(answer.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
    }

    void damagedDocumentLoadsNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not CxF3") << QByteArray("<html><body>link</body></html>");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedDocumentLoadsNothing()
    {
        QFETCH(QByteArray, contents);
        const QString path = m_dir.filePath(QStringLiteral("damaged.lwxf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // Set before the load, so that a damaged document which reset or overwrote the settings
        // would be noticed.
        workflow->setToneRange(LinkProfileWorkflow::Cyan, 44);
        ModalAnswer answer;
        WorkFlow::AttributeMap attributes;
        QVERIFY(!workflow->loadWorkflow(path, attributes));
        QCOMPARE(workflow->toneRange(LinkProfileWorkflow::Cyan), 44);
        QVERIFY(workflow->profilePath(0).isEmpty());
        // Waits beyond the one second after which an absent profile is reported, so a late message
        // would still be caught.
        QTest::qWait(1300);
        QCOMPARE(answer.seen, QStringList());
    }

    // The settings, not the profiles, carry over to the next device-link
    // workflow. They are kept in the user's data folder, not in the shared
    // temporary folder where any user may put a file.
    void lastSettingsCarryOver()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        workflow->setColorRange(LinkProfileWorkflow::Green, 23);
        workflow->setCurrentStep(eWorkflowStep::DeviceLinkProfile);
        // Nothing here asks for the settings to be saved. They must be on disk by the time a
        // workflow of another type has taken the place of the link workflow.
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        const QFileInfo kept(LinkProfileWorkflow::lastSettingsPath());
        QVERIFY(kept.isFile());
        const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // The added slash makes this a test for the folder itself: without it, a path in
        // "/home/u/data2" would pass as lying in "/home/u/data".
        QVERIFY2(!dataFolder.isEmpty() && kept.absoluteFilePath().startsWith(dataFolder + QLatin1Char('/')),
                 qPrintable(kept.absoluteFilePath()));
        QVERIFY2(!kept.absoluteFilePath().startsWith(QDir::tempPath() + QLatin1Char('/')),
                 qPrintable(kept.absoluteFilePath()));
        QCOMPARE(QDir::temp().entryList({QStringLiteral("*.lsxf")}, QDir::Files), QStringList());

        // Built directly and not through createInstance, so that the spies are attached before
        // activate() runs. The settings are expected only after that call, and the signals counted
        // below come from it.
        LinkProfileWorkflow next;
        QSignalSpy marks(&next, &LinkProfileWorkflow::sgWorkflowStepSetGreen);
        QSignalSpy cleared(&next, &LinkProfileWorkflow::sgClearLinkProfileResults);
        next.activate();
        QCOMPARE(next.colorRange(LinkProfileWorkflow::Green), 23);
        QVERIFY(next.profilePath(0).isEmpty());
        // The earlier workflow stood at the link step, but the step is not carried over: without
        // profiles the new one begins with choosing the source.
        QCOMPARE(next.currentStep(), eWorkflowStep::SelectSourceProfile);
        QCOMPARE(next.dataSetLabelA(), QStringLiteral("Source"));
        QCOMPARE(next.dataSetLabelB(), QStringLiteral("Destination"));
        QCOMPARE(cleared.count(), 1);
        // Every step starts unbuilt, the link's own too.
        QCOMPARE(marks.count(), 3);
        QCOMPARE(marks.at(0).at(0).value<eWorkflowStep>(), eWorkflowStep::SelectSourceProfile);
        QCOMPARE(marks.at(1).at(0).value<eWorkflowStep>(), eWorkflowStep::SelectDestinationProfile);
        QCOMPARE(marks.at(2).at(0).value<eWorkflowStep>(), eWorkflowStep::DeviceLinkProfile);
        for (const QList<QVariant>& mark : qAsConst(marks))
            QCOMPARE(mark.at(1).toBool(), false);
    }

    // The result page's build: one finish, the link in the user's folder.
    void buildOnTheProfileThread()
    {
        LinkProfileWorkflow* workflow = loadedWorkflow(0);
        QVERIFY(workflow);
        LinkProfileModel& model = workflow->profileModel();
        QVERIFY(model.isDataComplete());
        QSignalSpy finished(&model, &IccProfileModel::sgProfileCreationFinish);
        model.startProfileCreation(QStringLiteral("Zeitung auf Bogen"));
        // The spy is attached after the build has started and may miss a signal sent before that.
        // This is why the count below is checked as at most one and not as exactly one.
        QSignalSpy threadFinished(model.creationThread(), &CreateProfileThread::sgProfilingThreadFinished);
        QVERIFY(finished.wait(60000));
        // Keeps the event loop running a little longer, so that a second finish signal would
        // arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        // The third argument of the finish signal is the status: 0 for a completed build, 53 in
        // the cancel test below.
        QCOMPARE(finished.at(0).at(2).toInt(), 0);
        QVERIFY(threadFinished.count() <= 1);
        const QString built = IccProfileModel::userProfileFolder() + QStringLiteral("Zeitung auf Bogen.icc");
        QCOMPARE(QuartzelSDKWrapper::instance()->getProfileType(built), 256);
        QVERIFY(!QFile::exists(model.tempProfilePath()));
        QCOMPARE(m_alerts, QList<int>{1});
        QVERIFY(linkLogText().contains(QStringLiteral("Done with LinkProfileWorkflow::createProfile()")));
    }

    // Cancelled while the engine renders: a failure with the cancel status
    // and nothing distributed.
    void cancelStopsTheBuild()
    {
        LinkProfileWorkflow* workflow = loadedWorkflow(4);
        QVERIFY(workflow);
        LinkProfileModel& model = workflow->profileModel();
        QSignalSpy finished(&model, &IccProfileModel::sgProfileCreationFinish);
        QSignalSpy progress(workflow, &LinkProfileWorkflow::sgUpdateProgressValue);
        QSignalSpy percent(workflow, &LinkProfileWorkflow::sgUpdateMetaInfo);
        model.startProfileCreation(QStringLiteral("Abgebrochen"));
        // Calls the progress slot by hand every 5 ms until a first value is reported, so the
        // cancel falls into a running build. The loop also ends if the build finishes early; the
        // check after it then fails the test instead of letting it wait without end.
        while (progress.isEmpty() && finished.isEmpty()) {
            QMetaObject::invokeMethod(workflow, "onProfileTimeout");
            QTest::qWait(5);
        }
        QVERIFY(finished.isEmpty());
        model.cancelProfileCreation();
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(2).toInt(), 53);
        // The text and the number come from the same progress step, for example 7 and "7%".
        QCOMPARE(percent.first().first().toString(), QStringLiteral("%1%").arg(progress.first().first().toInt()));
        QVERIFY(!QFile::exists(IccProfileModel::userProfileFolder() + QStringLiteral("Abgebrochen.icc")));
        QCOMPARE(m_alerts, QList<int>{3});
        QVERIFY(linkLogText().contains(QStringLiteral("Device link profile build canceled.")));
    }

    // An engine failure leaves the build as false with the engine's status.
    void engineFailureIsLoggedWithItsStatus()
    {
        const QString copy = m_dir.filePath(QStringLiteral("vanishing.icc"));
        QVERIFY(QFile::copy(m_destination, copy));
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QVERIFY(workflow->loadProfile(0, m_source));
        QVERIFY(workflow->loadProfile(1, copy));
        // "Color": the engine itself reads the vanished destination.
        LinkProfileInfo settings = workflow->linkSettings();
        settings.linkBlackGenerationType = 0;
        workflow->setLinkSettings(settings);
        // Deleted only after both loads have succeeded, so the failure arises in the build and not
        // while the profile is being chosen.
        QVERIFY(QFile::remove(copy));
        int status = -1;
        // Called directly on this thread without the model, so the result and the status can be
        // read as soon as it returns. The status must differ from 0 for success and 53 for cancel,
        // and the same number must stand in the log.
        QVERIFY(!workflow->createProfile(status));
        QVERIFY(status != 0 && status != 1 && status != 53);
        QVERIFY(linkLogText().contains(QStringLiteral("error creating device link profile. Error Code: %1").arg(status)));
    }

    void progressWithoutABuildReportsNothing()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        QSignalSpy progress(workflow, &LinkProfileWorkflow::sgUpdateProgressValue);
        QSignalSpy percent(workflow, &LinkProfileWorkflow::sgUpdateMetaInfo);
        // The same slot that reports progress in cancelStopsTheBuild must send neither the number
        // nor the text while no build is running.
        QMetaObject::invokeMethod(workflow, "onProfileTimeout");
        QCOMPARE(progress.count(), 0);
        QCOMPARE(percent.count(), 0);
    }

private:
    // Prepares a workflow with both profiles and the given table size. The settings go in before
    // the profiles, because loading the destination then sets its ink limit on top of them; the
    // other order would overwrite it with the default. A failed load gives null, which the caller
    // checks, since QVERIFY contains a plain return and cannot be used in a function that returns
    // a value.
    LinkProfileWorkflow* loadedWorkflow(int tableSize)
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileInfo settings;
        settings.linkTableSize = tableSize;
        workflow->setLinkSettings(settings);
        if (!workflow->loadProfile(0, m_source) || !workflow->loadProfile(1, m_destination))
            return nullptr;
        return workflow;
    }

    // Removes its folder with all profiles and documents when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_source;
    QString m_destination;
    // Filled by the alert handler from initTestCase and emptied by init, so it holds the alerts of
    // the current test only.
    QList<int> m_alerts;
};

// Supplies the main function. The class has Q_OBJECT inside a .cpp file, so the generated moc code
// must be included after it.
PALIMOR_TEST_MAIN(tst_LinkProfileWorkflowProfiles)
#include "tst_LinkProfileWorkflowProfiles.moc"
