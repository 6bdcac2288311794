/*
 * Checks what happens to the displays when the application quits. The tests start a simulated
 * measuring run, call the quit handler directly and then compare the display log, the keep-awake
 * timer and the calls that reach a fake screen saver service on a private session bus. The
 * workflow type is process-wide state that decides whether the handler acts, so it is set before
 * each quit and put back after each test. The log only grows, so tests compare it with a copy or a
 * count taken beforehand. Two further tests cover the lists of reference printing conditions.
 */
#include "DisplayProfileOptionsInfo.h"
#include "IccFixtures.h"
#include "LogText.h"
#include "LutFixtures.h"
#include "PowerAwareApplication.h"
#include "PrivateBus.h"
#include "QuitDisplayHandler.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "Utilities.h"
#include "WorkflowModel.h"

#include <Quartzel.h>

#include <QAtomicInt>
#include <QDBusConnection>
#include <QTemporaryDir>
#include <QThread>

// The display restore on quit, with no display to reach: installing a
// profile fails, the rest of the sequence is observable.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // The slots run in the service thread while the tests read the counters from their own, hence
    // the atomic integers.
    QAtomicInt held;
    QAtomicInt released;
public slots:
    // The number returned is the cookie a caller hands back to UnInhibit(). It can be fixed
    // because UnInhibit() ignores it and just counts.
    uint Inhibit(const QString&, const QString&)
    {
        held.ref();
        return 5;
    }
    void UnInhibit(uint) { released.ref(); }
    void SimulateActivity() {}
};

class tst_QuitDisplayHandler : public QObject
{
    Q_OBJECT

    PalimorTest::PrivateBus m_sessionBus;
    // Declared before the screen saver that lives in it, so it is destroyed after it. It must have
    // finished by then, because Qt aborts when a running thread is destroyed.
    QThread m_serviceThread;
    FakeScreenSaver m_screenSaver;
    // Stays false when no private bus could be started or registration failed; the check of the
    // screen saver release is then left out.
    bool m_busReady = false;
    QTemporaryDir m_folder;

    // Looks up the connection opened by name in initTestCase(); it does not open a new one.
    static QDBusConnection services() { return QDBusConnection(QStringLiteral("fake-session-services")); }

    // Writes a profile into the temporary folder and returns its path, so a path from here exists
    // on disk, unlike those built with filePath() alone.
    QString displayProfile(const QString& name)
    {
        return IccFixtures::calibratedDisplayProfile(m_folder.filePath(name), {{"CreatorApp", "Palimor"}}, {});
    }

    // A timer counts by being a child of the utilities object, whether it is active or not, so
    // stopping has to remove it for this to become false.
    static bool keepAwakeRunning() { return !Utilities::getInstance()->findChildren<QTimer*>().isEmpty(); }

    // A display run in progress: the system kept awake and the display on.
    void startMeasuringRun()
    {
        Utilities::getInstance()->startKeepAwakeTimer();
        PowerAwareApplication::instance()->preventDisplaySleep();
    }

    static int installLines(const QString& log) { return log.count(QStringLiteral("Installing and Loading profile")); }

private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        LutFixtures::leaveDisplaysAlone();
        QVERIFY(m_folder.isValid());
        // Without a bus the tests still run; only the part that needs the screen saver service is
        // skipped.
        if (!m_sessionBus.start("DBUS_SESSION_BUS_ADDRESS"))
            return;
        // Moved before the thread starts and the object is registered, so its slots run in that
        // thread. A blocking D-Bus call from the test thread can then still be answered.
        m_screenSaver.moveToThread(&m_serviceThread);
        m_serviceThread.start();
        QDBusConnection::connectToBus(QString::fromUtf8(m_sessionBus.address()), QStringLiteral("fake-session-services"));
        // The object is registered before the service name, so a caller that finds the name also
        // finds the object.
        m_busReady = services().registerObject("/org/freedesktop/ScreenSaver", &m_screenSaver, QDBusConnection::ExportAllSlots)
            && services().registerService("org.freedesktop.ScreenSaver");
    }

    void cleanup()
    {
        // Runs after each data row, also after a failed one, so that no timer, sleep block or
        // workflow type carries over into the next.
        Utilities::getInstance()->stopKeepAwakeTimer();
        PowerAwareApplication::instance()->allowDisplaySleep();
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
    }

    void cleanupTestCase()
    {
        m_serviceThread.quit();
        m_serviceThread.wait();
    }

    void restoreReportsEveryFailure_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("expectedText");
        const QString empty = QStringLiteral("Empty profile name. Unable to install and activate");
        QTest::newRow("empty path, original settings") << QString() << true << empty;
        QTest::newRow("empty path, new settings") << QString() << false << empty;
        const QString missing = m_folder.filePath("missing.icc");
        // Both %1 are filled by the single arg() call. The two sentences touch because the second
        // message is appended directly to the first.
        QTest::newRow("missing file") << missing << true
                                      << QString("Error trying to install profile %1. File does not exist."
                                                 "Failed to install and active profile: %1")
                                             .arg(missing);
        // This file exists, so the restore gets as far as the installation and fails there for
        // want of a display, which adds the error code to the text.
        const QString existing = displayProfile("Existing.icc");
        QTest::newRow("no display") << existing << false
                                    << QString("Failed to install profile: %1 on display index: 3. Error Code: %2"
                                               "Failed to install and active profile: %1")
                                           .arg(existing)
                                           .arg(int(KZR_NO_DISPLAYS_FOUND));
    }

    // The monitor settings are restored whatever the profile; the texts follow
    // each other without separator.
    void restoreReportsEveryFailure()
    {
        QFETCH(QString, path);
        QFETCH(bool, before);
        QFETCH(QString, expectedText);
        const QString restoreLine = QStringLiteral("Restore Settings for a non-marendo pass through for monitor index: 3\n");
        // Earlier rows have written the same line, so the check is for one more than before.
        const int restores = PalimorTest::displayLogText().count(restoreLine);
        // Text left over from an earlier call must be replaced, not added to; the exact comparison
        // below would show it.
        QString failure = QStringLiteral("stale text");
        QVERIFY(!restoreDisplayLutsAndActivateProfile(path, 3, before, failure));
        QCOMPARE(failure, expectedText);
        QCOMPARE(PalimorTest::displayLogText().count(restoreLine), restores + 1);
    }

    void quitOutsideDisplayProfilingDoesNothing_data()
    {
        QTest::addColumn<int>("workflowType");
        // Display QA and uniformity use a display too but make no profile, so they belong to the
        // types for which quitting changes nothing.
        QTest::newRow("none") << int(eWorkflowType::Unknown);
        QTest::newRow("printer easy") << int(eWorkflowType::PrinterProfileEasy);
        QTest::newRow("printer pro") << int(eWorkflowType::PrinterProfilePro);
        QTest::newRow("display QA") << int(eWorkflowType::DisplayQA);
        QTest::newRow("display uniformity") << int(eWorkflowType::DisplayUniformity);
    }

    void quitOutsideDisplayProfilingDoesNothing()
    {
        QFETCH(int, workflowType);
        DisplayProfileOptionsInfo options;
        // The new profile really exists, so the handler's inaction can only come from the workflow
        // type and not from a missing file.
        options.setNewProfilePath(displayProfile("New.icc"));
        QuitDisplayHandler handler(&options);
        WorkflowModel::setWorkflowType(eWorkflowType(workflowType), -1);
        startMeasuringRun();
        const int released = m_screenSaver.released.loadAcquire();
        const QString log = PalimorTest::displayLogText();

        handler.aboutToQuit();
        QVERIFY(keepAwakeRunning());
        QCOMPARE(m_screenSaver.released.loadAcquire(), released);
        QCOMPARE(PalimorTest::displayLogText(), log);
    }

    void quitDuringDisplayProfilingKeepsAProfile_data()
    {
        QTest::addColumn<int>("workflowType");
        QTest::addColumn<QString>("previousPath");
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<QString>("kept");
        // The column "kept" follows from which files exist: the new profile if it is there,
        // otherwise the previous one, otherwise none. The "gone" and "Lost.icc" paths are never
        // written.
        const QString previous = displayProfile("Previous.icc");
        const QString fresh = displayProfile("Fresh.icc");
        const QString gone = m_folder.filePath("Gone.icc");
        QTest::newRow("display, no files") << int(eWorkflowType::DisplayProfile) << gone << m_folder.filePath("Lost.icc") << QString();
        QTest::newRow("projector, no paths") << int(eWorkflowType::ProjectorProfile) << QString() << QString() << QString();
        QTest::newRow("display easy, previous only") << int(eWorkflowType::DisplayProfileEasy) << previous << gone << previous;
        QTest::newRow("projector easy, new only") << int(eWorkflowType::ProjectorProfileEasy) << gone << fresh << fresh;
        // With both files present the new profile wins, and a single install line shows that the
        // previous one is not loaded as well.
        QTest::newRow("display, both") << int(eWorkflowType::DisplayProfile) << previous << fresh << fresh;
    }

    void quitDuringDisplayProfilingKeepsAProfile()
    {
        QFETCH(int, workflowType);
        QFETCH(QString, previousPath);
        QFETCH(QString, newPath);
        QFETCH(QString, kept);
        DisplayProfileOptionsInfo options;
        options.setDisplayIndex(1);
        options.setPreviousProfilePath(previousPath);
        options.setNewProfilePath(newPath);
        QuitDisplayHandler handler(&options);
        WorkflowModel::setWorkflowType(eWorkflowType(workflowType), -1);
        startMeasuringRun();
        // Makes sure the timer runs before the quit; otherwise finding it gone afterwards would
        // prove nothing.
        QVERIFY(keepAwakeRunning());
        const int released = m_screenSaver.released.loadAcquire();
        const QString logBefore = PalimorTest::displayLogText();

        handler.aboutToQuit();
        QVERIFY(!keepAwakeRunning());
        // The release travels over D-Bus to another thread, so the counter is polled until it
        // rises instead of being read once.
        if (m_busReady)
            QTRY_COMPARE(m_screenSaver.released.loadAcquire(), released + 1);
        // Cuts off what was logged before the quit, so lines from earlier rows cannot satisfy the
        // checks.
        const QString added = PalimorTest::displayLogText().mid(logBefore.size());
        if (kept.isEmpty()) {
            QCOMPARE(installLines(added), 0);
            // With no profile to keep, the handler still ends the keep-awake state but writes
            // nothing to the log, not even a line about restoring the settings.
            QVERIFY(added.isEmpty());
        } else {
            // No display takes the profile here, so the result is a failure.
            QCOMPARE(installLines(added), 1);
            QVERIFY2(added.contains(QString("Restore Settings for a non-marendo pass through for monitor index: 1\n")), qPrintable(added));
            QVERIFY2(added.contains(QString("INFO  Installing and Loading profile with name [ %1 ] with result [0]\n").arg(kept)),
                     qPrintable(added));
        }
    }

    void quitWithoutOptionsRecordDoesNothing()
    {
        // The workflow type is one for which the handler would act, so the null record alone has
        // to stop it.
        QuitDisplayHandler handler(nullptr);
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        const QString log = PalimorTest::displayLogText();
        handler.aboutToQuit();
        QCOMPARE(PalimorTest::displayLogText(), log);
    }

    void referencePrintingConditionsByTarget_data()
    {
        QTest::addColumn<int>("targetIndex");
        QTest::addColumn<int>("count");
        // Targets 0 and 2 offer the short list and 1 and 3 the full one; an index on either side
        // of that range gives an empty map.
        QTest::newRow("negative") << -1 << 0;
        QTest::newRow("target 0") << 0 << 3;
        QTest::newRow("target 1") << 1 << 26;
        QTest::newRow("target 2") << 2 << 3;
        QTest::newRow("target 3") << 3 << 26;
        QTest::newRow("target 4") << 4 << 0;
    }

    void referencePrintingConditionsByTarget()
    {
        QFETCH(int, targetIndex);
        QFETCH(int, count);
        const QMap<int, QString> conditions = referencePrintingConditions(targetIndex);
        QCOMPARE(conditions.size(), count);
        if (count == 0)
            return;
        // Keys in a map are unique, so a first key of 0, a last key of count - 1 and a size of
        // count together prove that the numbering has no gaps.
        QCOMPARE(conditions.firstKey(), 0);
        QCOMPARE(conditions.lastKey(), count - 1);
        QCOMPARE(conditions.value(0), QStringLiteral("GRACoL 2006 Coated 1"));
        QCOMPARE(conditions.value(1), QStringLiteral("SWOP 2006 Coated 3"));
        QCOMPARE(conditions.value(2), QStringLiteral("SWOP 2006 Coated 5"));
        if (count == 3)
            return;
        // The 23 names that follow the three common ones make up the 26. Values come in key order,
        // so the comparison also fixes the order, with FOGRA9S between FOGRA47L and FOGRA48L.
        const QStringList rest{"FOGRA31L", "FOGRA32L", "FOGRA33L", "FOGRA34L", "FOGRA35L", "FOGRA36L", "FOGRA37L",
                               "FOGRA38L", "FOGRA39L", "FOGRA40L", "FOGRA41L", "FOGRA42L", "FOGRA43L", "FOGRA44L",
                               "FOGRA45L", "FOGRA46L", "FOGRA47L", "FOGRA9S",  "FOGRA48L", "FOGRA49L", "FOGRA50L",
                               "FOGRA51",  "FOGRA52"};
        QCOMPARE(conditions.values().mid(3), rest);
    }

    // A call's map is its own: changing it does not change the next one.
    void referencePrintingConditionsAreFresh()
    {
        QMap<int, QString> first = referencePrintingConditions(1);
        first.clear();
        QCOMPARE(referencePrintingConditions(1).size(), 26);
        QCOMPARE(referencePrintingConditions(2).size(), 3);
    }
};

// The application class is named here because the tests use PowerAwareApplication::instance(),
// which a plain application object would not provide.
PALIMOR_TEST_MAIN_IMPL(PowerAwareApplication, tst_QuitDisplayHandler)
#include "tst_QuitDisplayHandler.moc"
