/*
 * Asks the facade for displays in a process whose display variables have been cleared, then checks
 * the empty list, the zero count and the message in the display log file.
 */
#include "FileUtilities.h"
#include "Logger.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTest>

// Without a display server the list is empty and the failure is logged.
class TestFacadeDisplaysWithoutX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both variables must go before the first facade call, or a desktop session could supply
        // real displays.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }

    void emptyListAndALogLine()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        QVERIFY(facade->getDisplayList().isEmpty());
        QCOMPARE(facade->displayCount(), 0);
        QFile log(FileUtilities::instance()->logFolder() + Logger::applicationLogName("DisplayLogger.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains("Error in getting display list: "));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestFacadeDisplaysWithoutX)
#include "tst_FacadeDisplaysWithoutX.moc"
