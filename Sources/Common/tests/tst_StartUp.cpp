/*
 * Follows the program from its start-up steps to its end. The earlier slots call the StartUp
 * functions inside the test process; the last three run the staged program as a child and observe
 * it through /proc, its lock file, its output and the files it leaves. Test and child share the
 * log folder and the stored settings, which is why settings are synchronised around a child's run
 * and put back after use. The edition names are applied first because the instance id depends on
 * them.
 */
#include "AppLayout.h"
#include "Exception.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "PalimorSettings.h"
#include "PathHandler.h"
#include "PowerAwareApplication.h"
#include "ProxyTrap.h"
#include "SingleInstanceGuard.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "UpdateChecker.h"
#include "WorkflowSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <csignal>

namespace {

// An unreadable log gives an empty string, so a check for some text in it then fails instead of
// passing unnoticed.
QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the first message box on screen, or null when there is none, so it can be polled.
// Visibility matters because a closed box may stay among the top-level widgets until it is
// deleted.
QMessageBox* visibleMessageBox()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

void removeTranslators()
{
    // Installed translators are children of the application object. Deleting a QTranslator also
    // takes it out of use, so source texts appear again afterwards.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
}

void startProgram(QProcess& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    // This only asks for the start; callers use waitForStarted() before they rely on the process
    // id.
    program.start(PalimorTest::stageDir() + "/bin/Palimor", QStringList());
}

// True once the program catches SIGTERM, which it does from the moment its
// main window stands; false if it ends or takes longer than the timeout.
bool waitForTerminationHandler(QProcess& program, int timeoutMs = PalimorTest::waitMs(20000))
{
    // The path is built once, so the program must already be running when this function is called.
    const QString status = QString("/proc/%1/status").arg(program.processId());
    QElapsedTimer timer;
    timer.start();
    while (program.state() == QProcess::Running && timer.elapsed() < timeoutMs) {
        // The file is opened again in each round to get the current state of the process.
        QFile file(status);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                // SigCgt is a hexadecimal mask in which signal n has bit n - 1. SIGTERM is 15, so
                // the value is shifted by 14 and the lowest bit tested: a mask of 4000 means it is
                // caught. mid(7) drops the label "SigCgt:".
                if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1)
                    return true;
            }
        }
        // Waiting this way keeps the event loop running, which lets QProcess notice that the child
        // has ended.
        QTest::qWait(50);
    }
    return false;
}

// Reads the process id recorded in the lock file without taking the lock, since constructing a
// QLockFile does not acquire it. The result is 0 when no information can be read.
qint64 instanceLockHolder()
{
    QLockFile lock(SingleInstanceGuard::lockFilePath(PowerAwareApplication::instanceId()));
    qint64 pid = 0;
    return lock.getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

}

class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(palimor);
        StartUp::applyEditionNames();
    }

    void editionNames()
    {
        // The names were already applied in initTestCase(); applying them again must change
        // nothing.
        StartUp::applyEditionNames();
        QCOMPARE(QCoreApplication::organizationName(), QString("Marendo"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Tintora"));
    }

    // The images folder is found through the path registry by its key.
    void imagesFolderRegistered()
    {
        // The key can be looked up only after this call. The registered folder has no slash at its
        // end; filePath() puts one in before the file name.
        StartUp::registerSharedPaths();
        QVERIFY(!AppLayout::imagesDir().isEmpty());
        QCOMPARE(PathHandler::path("IMAGES"), AppLayout::imagesDir());
        QCOMPARE(PathHandler::filePath("IMAGES", QStringLiteral("ZoomInCursor.png")),
                 AppLayout::imagesDir() + QStringLiteral("/ZoomInCursor.png"));
    }

    void styleSheet()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        // Starting from an empty sheet shows that the failed load leaves it alone and that the
        // text found later comes from the second call.
        app->setStyleSheet(QString());
        QVERIFY(!StartUp::applyStyleSheet(*app, ":/no-such-stylesheet.qss"));
        QVERIFY(app->styleSheet().isEmpty());
        QVERIFY(StartUp::applyStyleSheet(*app, ":/stylesheet.qss"));
        QVERIFY(app->styleSheet().contains("QWidget[styleSheet=setuppage]"));
    }

    // The outcome tells the guarded function what to do: 1 and 2 throw, other values are returned.
    // Returned values pass through unchanged, so -1 stays -1, while both exceptions end as 2.
    void exitStatus_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logged");
        QTest::newRow("normal end") << 0 << 0 << "";
        QTest::newRow("no style sheet") << -1 << -1 << "";
        QTest::newRow("program exception") << 1 << 2 << "Exception: Settings file damaged";
        QTest::newRow("standard exception") << 2 << 2 << "Exception: vector too long";
    }

    // An exception escaping the program is logged with its text and ends it with status 2.
    void exitStatus()
    {
        QFETCH(int, outcome);
        QFETCH(int, status);
        QFETCH(QString, logged);
        const int result = StartUp::runGuarded([outcome]() -> int {
            // The 7 handed to the exception does not become the exit status, which is 2 for both
            // kinds.
            if (outcome == 1)
                throw Exception("Settings file damaged", 7);
            if (outcome == 2)
                throw std::length_error("vector too long");
            return outcome;
        });
        QCOMPARE(result, status);
        // Rows without an expected text have no exception to look for in the log.
        if (!logged.isEmpty()) {
            QVERIFY2(mainLogText().contains("ERROR  "), qPrintable(mainLogText()));
            QVERIFY2(mainLogText().contains(logged), qPrintable(mainLogText()));
        }
    }

    void translatorsInstalled()
    {
#ifndef TEST_TRANSLATIONS_DIR
        QSKIP("lrelease was not found at build time");
#else
        // The 3 counts the translators installed: one for the program and two for Qt, the same
        // file names that translatorsMissing() looks for.
        QCOMPARE(StartUp::installTranslators(*QCoreApplication::instance(), TEST_TRANSLATIONS_DIR, "de"), 3);
        QCOMPARE(QCoreApplication::translate("TestStartUp", "Loading user interface..."),
                 QString::fromUtf8("Benutzeroberfläche wird geladen..."));
        // Qt's own texts come from Qt's translation folder.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        // The next slot expects no translator below the application object, and the English text
        // has to return as well.
        removeTranslators();
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
#endif
    }

    // Missing files are logged one by one and start-up goes on.
    void translatorsMissing()
    {
        // The empty folder and the made-up language make all three files fail, giving 0 and one
        // log line for each.
        QTemporaryDir empty;
        QCOMPARE(StartUp::installTranslators(*QCoreApplication::instance(), empty.path(), "xx_YY"), 0);
        QVERIFY(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty());
        const QString log = mainLogText();
        for (const char* file : {"tintora_xx_YY", "qt_xx_YY", "qtbase_xx_YY"})
            QVERIFY2(log.contains(QString("Translation file %1 not loaded from %2").arg(file, empty.path())), file);
    }

    // A check needs both the start-up option and a feed address; each of the other two rows lacks
    // one of them.
    void updateCheck_data()
    {
        QTest::addColumn<bool>("checkAtStartUp");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("checks");
        // The edition has no feed of its own, so by default nothing is fetched.
        QTest::newRow("defaults") << true << "" << false;
        QTest::newRow("user's feed") << true << "https://updates.example.invalid/appcast.xml" << true;
        QTest::newRow("user's feed, no check at start-up")
            << false << "https://updates.example.invalid/appcast.xml" << false;
    }

    void updateCheck()
    {
        QFETCH(bool, checkAtStartUp);
        QFETCH(QString, server);
        QFETCH(bool, checks);
        // The local proxy takes the request, so the test reaches no outside server. It is declared
        // before the checker and therefore outlives it.
        PalimorTest::ProxyTrap proxy;
        QVERIFY(proxy.start());
        WorkflowSettings::instance()->setCheckUpdatesAtStartup(checkAtStartUp);
        if (server.isEmpty())
            PalimorSettings::instance()->remove("UpdateServer");
        else
            PalimorSettings::instance()->setValue("UpdateServer", server);

        // No check means a null pointer, so the result itself tells whether one was started.
        const std::unique_ptr<UpdateChecker> checker = StartUp::startUpdateCheck(nullptr);
        QCOMPARE(bool(checker), checks);
        if (checks) {
            // An https feed asks the proxy for a tunnel first, hence CONNECT and port 443.
            QTRY_COMPARE(proxy.requestLines(), QStringList{"CONNECT updates.example.invalid:443 HTTP/1.1"});
        } else {
            // An unwanted request would arrive with a delay, so the trap gets 200 ms before its
            // connections are counted.
            QTest::qWait(200);
            QCOMPARE(proxy.connectionCount(), 0);
        }
        // The settings last beyond this row, so the feed is removed and the option switched on
        // again; updateNotice() needs it on.
        PalimorSettings::instance()->remove("UpdateServer");
        WorkflowSettings::instance()->setCheckUpdatesAtStartup(true);
    }

    void updateNotice()
    {
        QTemporaryDir folder;
        QFile feed(folder.filePath("appcast.xml"));
        QVERIFY(feed.open(QIODevice::WriteOnly));
        // The title says only "Tintora 9", so the "9.0" expected in the notice and the log has to
        // come from the enclosure's version.
        feed.write("<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>"
                   "<item><title>Tintora 9</title><sparkle:releaseNotesLink>https://example.com/notes.html"
                   "</sparkle:releaseNotesLink><enclosure url=\"https://example.com/t.tar.gz\" sparkle:version=\"9.0\"/>"
                   "</item></channel></rss>");
        feed.close();
        // The feed is given as a file URL, so this test needs neither network nor proxy.
        PalimorSettings::instance()->setValue("UpdateServer", QUrl::fromLocalFile(feed.fileName()).toString());

        // The checker is kept until the end of the slot because the notice appears only once the
        // event loop runs.
        const std::unique_ptr<UpdateChecker> checker = StartUp::startUpdateCheck(nullptr);
        QVERIFY(checker);
        QMessageBox* notice = nullptr;
        // The assignment is intended: the macro repeats it until a box is visible, and the pointer
        // is then used below.
        QTRY_VERIFY((notice = visibleMessageBox()));
        QVERIFY(notice->text().contains("9.0"));
        QVERIFY(notice->text().contains("https://example.com/notes.html"));
        QVERIFY(mainLogText().contains("Update available: Tintora 9.0"));
        // Closed here so that no box stays open for the slots that follow.
        notice->close();
        PalimorSettings::instance()->remove("UpdateServer");
    }

    // The staged program starts, shows its window and keeps running until stopped.
    void stagedProgramRuns()
    {
        QProcess program;
        startProgram(program);
        QVERIFY2(program.waitForStarted(PalimorTest::waitMs(5000)), qPrintable(program.errorString()));
        // Running into the timeout is the wanted result. If the program does end early, its status
        // and error output go into the message.
        QVERIFY2(!program.waitForFinished(2500),
                 qPrintable(QString("Palimor ended early with status %1: %2")
                                .arg(program.exitCode())
                                .arg(QString::fromLocal8Bit(program.readAllStandardError()))));
        // Until the handler is in place, SIGTERM would kill the process by default instead of
        // ending it in an orderly way.
        QVERIFY(waitForTerminationHandler(program));
        program.terminate();
        QVERIFY(program.waitForFinished(PalimorTest::waitMs(5000)));

        // The main window attached the six colour-tools log files.
        const QString logs = FileUtilities::instance()->logFolder();
        // A desktop program writes nothing to the terminal in normal use.
        const QByteArray output = program.readAllStandardOutput() + program.readAllStandardError();
        QVERIFY2(!output.contains(logs.toUtf8()), output.constData());
        // Every form's slots find their signals.
        QVERIFY2(!output.contains("connectSlotsByName") && !output.contains("QObject::connect"), output.constData());
        // Each suffix is appended to "Tintora", the main log being "TintoraLogger.txt".
        for (const char* suffix : {"Logger.txt", "DisplayLogger.txt", "LinkLogger.txt", "ScannerLogger.txt",
                                   "MeasurementLogger.txt", "QualityLogger.txt"})
            QVERIFY2(QFileInfo::exists(logs + "Tintora" + suffix), suffix);
        const QString product = FileUtilities::instance()->productSupportFolder();
        QVERIFY(QFileInfo(product + "SpotColors").isDir());
        QVERIFY(QFileInfo::exists(product + "QuvzylG2WorkflowSettings.ini"));
    }

    // Ending the session closes the window as the user does: the layout is
    // stored and the program ends with status 0.
    void terminationQuitsCleanly()
    {
        // With the old value removed and written out before the start, a layout found afterwards
        // must come from the child.
        PalimorSettings::instance()->remove("geometry");
        PalimorSettings::instance()->sync();
        QProcess program;
        startProgram(program);
        QVERIFY(program.waitForStarted(PalimorTest::waitMs(5000)));
        QVERIFY(!program.waitForFinished(2500));
        QVERIFY(waitForTerminationHandler(program));
        program.terminate();
        // Ending stores the layout and closes the logs: seconds on a busy machine.
        QVERIFY(program.waitForFinished(PalimorTest::waitMs(15000)));
        // A process killed by SIGTERM would report CrashExit, so this shows that the signal was
        // handled.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // Brings in what the child stored, which this process has not yet seen.
        PalimorSettings::instance()->sync();
        QVERIFY(!PalimorSettings::instance()->value("geometry").toByteArray().isEmpty());
    }

    // A killed instance leaves its lock; the next start takes over and later starts end at once.
    void startAfterKilledInstance()
    {
        QProcess first;
        startProgram(first);
        QVERIFY(first.waitForStarted(PalimorTest::waitMs(5000)));
        // The kill must wait until the lock names the first process; otherwise there might be no
        // lock left behind to take over.
        QTRY_COMPARE_WITH_TIMEOUT(instanceLockHolder(), first.processId(), PalimorTest::waitMs(5000));
        // SIGKILL cannot be caught, so the program has no chance to remove its lock.
        first.kill();
        QVERIFY(first.waitForFinished(PalimorTest::waitMs(5000)));

        QProcess second;
        startProgram(second);
        QVERIFY(second.waitForStarted(PalimorTest::waitMs(5000)));
        QVERIFY2(!second.waitForFinished(2500), "the start after a killed instance ended");
        // Staying alive is not enough: the lock must now carry the second process id.
        QTRY_COMPARE_WITH_TIMEOUT(instanceLockHolder(), second.processId(), PalimorTest::waitMs(5000));

        QProcess third;
        startProgram(third);
        // This time the holder is alive, so the third start must end with status 0 and leave the
        // second running.
        QVERIFY(third.waitForFinished(PalimorTest::waitMs(5000)));
        QCOMPARE(third.exitStatus(), QProcess::NormalExit);
        QCOMPARE(third.exitCode(), 0);
        QCOMPARE(second.state(), QProcess::Running);
        // The last instance is stopped and waited for, so that none keeps the lock after the test.
        second.terminate();
        QVERIFY(second.waitForFinished(PalimorTest::waitMs(5000)));
    }
};

PALIMOR_TEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
