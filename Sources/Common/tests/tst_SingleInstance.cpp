/*
 * Checks that a second start of the program hands over to the running one and then ends. The
 * edition names come first, since the instance id is made of them. The second slot minimises a
 * window, starts the staged program and expects one activation message, the window in front and
 * the main log intact.
 */
#include "FileUtilities.h"
#include "Logger.h"
#include "PowerAwareApplication.h"
#include "StartUp.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QSignalSpy>
#include <QWidget>

// This test process is the running instance; the staged program is started as the second one.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { StartUp::applyEditionNames(); }

    void oneInstancePerEdition()
    {
        PowerAwareApplication* app = PowerAwareApplication::instance();
        QVERIFY(app);
        QCOMPARE(app->id(), QString("Marendo.Tintora"));
        QVERIFY(!app->isRunning());
    }

    void secondStartRaisesTheFirstWindow()
    {
        PowerAwareApplication* app = PowerAwareApplication::instance();
        QWidget window;
        app->setActivationWindow(&window);
        window.showMinimized();
        // Another window takes the focus first, so the later change of active window has to come
        // from the message.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        // Written before the second start, this line would be lost if that start opened the log
        // afresh.
        Logger::mainLog()->info("first instance running");
        QSignalSpy received(app, &PowerAwareApplication::messageReceived);

        QProcess second;
        // The child needs no display of its own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(PalimorTest::stageDir() + "/bin/Palimor", QStringList());
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QVERIFY(!window.isMinimized());
        // The second start sent only the activation and started nothing: the main log is untouched.
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QString(StartUp::ActivationMessage));
        QFile log(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("first instance running"));
    }
};

PALIMOR_TEST_MAIN_IMPL(PowerAwareApplication, TestSingleInstance)
#include "tst_SingleInstance.moc"
