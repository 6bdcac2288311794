#include "FileUtilities.h"
#include "StartUp.h"
#include "TestEnvironment.h"

#include <QProcess>

class TestStartUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    void editionNames()
    {
        StartUp::applyEditionNames();
        QCOMPARE(QCoreApplication::organizationName(), QString("Marendo"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Tintora"));
    }

    void styleSheet()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        app->setStyleSheet(QString());
        QVERIFY(!StartUp::applyStyleSheet(*app, ":/no-such-stylesheet.qss"));
        QVERIFY(app->styleSheet().isEmpty());
        QVERIFY(StartUp::applyStyleSheet(*app, ":/stylesheet.qss"));
        QVERIFY(app->styleSheet().contains("QWidget[styleSheet=setuppage]"));
    }

    // The staged program starts, shows its window and keeps running until stopped.
    void stagedProgramRuns()
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(PalimorTest::stageDir() + "/bin/Palimor", QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        QVERIFY2(!program.waitForFinished(2500),
                 qPrintable(QString("Palimor ended early with status %1: %2")
                                .arg(program.exitCode())
                                .arg(QString::fromLocal8Bit(program.readAllStandardError()))));
        program.terminate();
        QVERIFY(program.waitForFinished(5000));

        // The main window attached the six colour-tools log files.
        const QString logs = FileUtilities::instance()->logFolder();
        for (const char* suffix : {"Logger.txt", "DisplayLogger.txt", "LinkLogger.txt", "ScannerLogger.txt",
                                   "MeasurementLogger.txt", "QualityLogger.txt"})
            QVERIFY2(QFileInfo::exists(logs + "Tintora" + suffix), suffix);
        const QString product = FileUtilities::instance()->productSupportFolder();
        QVERIFY(QFileInfo(product + "SpotColors").isDir());
        QVERIFY(QFileInfo::exists(product + "QuvzylG2WorkflowSettings.ini"));
    }
};

PALIMOR_TEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
