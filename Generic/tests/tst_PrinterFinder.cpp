/*
 * Runs the engine's printer finder, and the PrinterListUtil on top of it, against a CUPS scheduler
 * that the test starts for itself. Setup adds two queues and points the process's CUPS client at
 * that scheduler; the tests then compare names, drivers and answers with what those queues are
 * known to be. The client's server name is process-wide state, so a test that changes it has to
 * put it back. Qt Test runs slots in declaration order, and the last one stops the scheduler, so a
 * test that needs queues must be declared before it.
 */
#include "PrinterListUtil.h"
#include "PrivateCups.h"
#include "TestEnvironment.h"
#include "TextConversions.h"

#include <Quartzel.h>
#include <cups/cups.h>

#include <QTest>

namespace {

// Owns one engine handle for the length of a test. Copying is disabled because two destructors
// would release the same handle. Calls made through it overwrite status, so a test must check it
// before the next call.
struct Finder {
    QuvPrinterFinderRef handle = nullptr;
    KZRStatus status = KZR_SUCCESS;
    Finder() { handle = QuvPrinterFinderObjectCreate(&status); }
    ~Finder() { QuvPrinterFinderObjectRelease(handle, nullptr); }
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    QStringList names()
    {
        QStringList result;
        const int count = QuvPrinterFinderGetNumberOfPrinters(handle, &status);
        for (int i = 0; i < count; ++i) {
            // The engine's string is released once its text has been taken over into a QString.
            QuvUniStringRef name = QuvPrinterFinderGetPrinterName(handle, i, &status);
            result << fromUniString(name);
            QuvUniStringRelease(name);
        }
        return result;
    }
    // The query is passed as a function pointer, so one path of conversion and release serves both
    // the host name and the IP address.
    QString text(decltype(&QuvPrinterFinderGetHostName) query, const QString& printer)
    {
        QuvUniStringRef name = toUniString(printer);
        QuvUniStringRef value = query(handle, name, &status);
        QuvUniStringRelease(name);
        const QString result = fromUniString(value);
        QuvUniStringRelease(value);
        return result;
    }
    bool answer(decltype(&QuvPrinterFinderIsCMYKPrinter) query, const QString& printer)
    {
        QuvUniStringRef name = toUniString(printer);
        const bool result = query(handle, name, &status);
        QuvUniStringRelease(name);
        return result;
    }
};

// Points the process's CUPS client at a server (libcups keeps the name it read first).
void useServer(const QString& server)
{
    qputenv("CUPS_SERVER", server.toLatin1());
    // The null name drops the one libcups remembers, so the next lookup takes the variable set
    // above.
    cupsSetServer(nullptr);
}

}

class tst_PrinterFinder : public QObject
{
    Q_OBJECT

    PalimorTest::PrivateCups m_cups;

private slots:
    void initTestCase()
    {
        // A value inherited from the shell would add a virtual printer and break the exact list
        // comparisons.
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        if (!m_cups.start())
            QSKIP(qPrintable(QStringLiteral("skipped: %1").arg(m_cups.skipReason())));
        QVERIFY(m_cups.addStandardQueues());
        useServer(m_cups.server());
    }

    void listsTheQueuesOfCups()
    {
        Finder finder;
        QCOMPARE(finder.status, KZR_SUCCESS);
        // Order is compared too: Palimor_PS must come first, since the driver name below is asked
        // for by index 0.
        QCOMPARE(finder.names(), (QStringList{QStringLiteral("Palimor_PS"), QStringLiteral("Palimor_Raster")}));
        QuvUniStringRef driver = QuvPrinterFinderGetDriverName(finder.handle, 0, &finder.status);
        QCOMPARE(fromUniString(driver), QStringLiteral("Palimor Test PostScript CMYK"));
        QuvUniStringRelease(driver);
        QCOMPARE(finder.status, KZR_SUCCESS);
    }

    void answersPerQueue_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("postScript");
        QTest::addColumn<bool>("cmyk");
        QTest::newRow("PostScript") << QStringLiteral("Palimor_PS") << true << true;
        QTest::newRow("raster") << QStringLiteral("Palimor_Raster") << false << false;
    }

    void answersPerQueue()
    {
        QFETCH(QString, queue);
        QFETCH(bool, postScript);
        QFETCH(bool, cmyk);
        Finder finder;
        QCOMPARE(finder.answer(&QuvPrinterFinderIsPostscriptPrinter, queue), postScript);
        QCOMPARE(finder.answer(&QuvPrinterFinderIsCMYKPrinter, queue), cmyk);
        QCOMPARE(finder.text(&QuvPrinterFinderGetHostName, queue), QStringLiteral("127.0.0.1"));
        QCOMPARE(finder.text(&QuvPrinterFinderGetIPAddress, queue), QStringLiteral("127.0.0.1"));
        QCOMPARE(finder.status, KZR_SUCCESS);
    }

    void refusesUnknownPrintersAndIndexes()
    {
        Finder finder;
        finder.answer(&QuvPrinterFinderIsCMYKPrinter, QStringLiteral("No such queue"));
        QCOMPARE(finder.status, KZR_NOT_PRESENT);
        // With two queues the valid indexes are 0 and 1, so 2 is the first one out of range.
        QCOMPARE(QuvPrinterFinderGetPrinterName(finder.handle, 2, &finder.status), nullptr);
        QCOMPARE(finder.status, KZR_OUT_OF_RANGE);
        QCOMPARE(QuvPrinterFinderGetNumberOfPrinters(nullptr, &finder.status), 0);
        QCOMPARE(finder.status, KZR_INVALID_HANDLE);
        // Releasing a null handle counts as success and replaces the error left by the call
        // before.
        QuvPrinterFinderObjectRelease(nullptr, &finder.status);
        QCOMPARE(finder.status, KZR_SUCCESS);
    }

    void virtualPrinterOnlyWhileTheSimulatorRuns()
    {
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        Finder withSimulator;
        // The variable matters when a finder is created: the first one keeps its virtual printer
        // although the variable is gone before it is asked.
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        Finder without;
        QCOMPARE(withSimulator.names(), without.names() << QStringLiteral("Quorvane Virtual Printer"));
        QVERIFY(withSimulator.answer(&QuvPrinterFinderIsPostscriptPrinter, QStringLiteral("Quorvane Virtual Printer")));
        QVERIFY(withSimulator.answer(&QuvPrinterFinderIsCMYKPrinter, QStringLiteral("Quorvane Virtual Printer")));
    }

    void printerListUtilListsThemThroughTheEngine()
    {
        PrinterListUtil list;
        QCOMPARE(list.printerNames(), (QStringList{QStringLiteral("Palimor_PS"), QStringLiteral("Palimor_Raster")}));
        QCOMPARE(list.cmykPrinterNames(), QStringList{QStringLiteral("Palimor_PS")});
        QCOMPARE(list.rgbPrinterNames(), QStringList{QStringLiteral("Palimor_Raster")});
        QVERIFY(list.isPostscriptPrinter(QStringLiteral("Palimor_PS")));
        QVERIFY(!list.isPostscriptPrinter(QStringLiteral("Palimor_Raster")));
        QCOMPARE(list.printerList().first().driverName, QStringLiteral("Palimor Test PostScript CMYK"));
    }

    void noSchedulerGivesNoPrinters()
    {
        useServer(QStringLiteral("127.0.0.1:%1").arg(PalimorTest::PrivateCups::freePort()));
        Finder finder;
        QCOMPARE(finder.status, KZR_SUCCESS);
        QCOMPARE(finder.names(), QStringList());
        useServer(m_cups.server());
    }

    void stoppedSchedulerGivesNoPrinters()
    {
        m_cups.stop();
        Finder finder;
        QCOMPARE(finder.status, KZR_SUCCESS);
        QCOMPARE(finder.names(), QStringList());
        // Without a scheduler the count is 0, not an error value.
        QCOMPARE(PrinterListUtil().numberOfPrinters(), 0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_PrinterFinder)
#include "tst_PrinterFinder.moc"
