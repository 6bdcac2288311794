/*
 * Tests the settings service and the vendor interface on a system without a vendor monitor. The
 * interface is called directly for its return values, while the service is judged by its results
 * and by the lines it adds to the display log. Both are shared instances that live on from test to
 * test, and so does the log, so the checks compare log counts before and after a call instead of
 * expecting fixed totals.
 */
#include "Cncs_MarendoIF.h"
#include "LogText.h"
#include "LutFixtures.h"
#include "MarendoUtil.h"
#include "StartUp.h"
#include "TestEnvironment.h"

// The vendor settings service over the vendor interface of this platform,
// which never finds a vendor monitor.
class tst_MarendoUtil : public QObject
{
    Q_OBJECT

    static int countOf(const QString& text, const QString& line) { return text.count(line); }

private slots:
    void initTestCase()
    {
        StartUp::applyEditionNames();
        LutFixtures::leaveDisplaysAlone();
    }

    void oneSharedInstance()
    {
        MarendoUtil* first = MarendoUtil::getInstance();
        QVERIFY(first);
        QCOMPARE(MarendoUtil::getInstance(), first);
        // With no parent, no other QObject deletes the shared instance along with its children.
        QVERIFY(!first->parent());
        QCOMPARE(Cncs_MarendoIF_mac::getInstance(), Cncs_MarendoIF_mac::getInstance());
    }

    void vendorInterfaceFindsNoMonitor()
    {
        Cncs_MarendoIF_mac* vendor = Cncs_MarendoIF_mac::getInstance();
        qint16 monitor = -1;
        // Not found is reported as -1 here, while the calls further down answer 0.
        QCOMPARE(vendor->queryMonitor(&monitor, 10, 10), -1);
        QCOMPARE(monitor, qint16(-1));
        // The index is left alone, whatever the caller preset.
        monitor = 3;
        QCOMPARE(vendor->queryMonitor(&monitor, 10, 10), -1);
        QCOMPARE(monitor, qint16(3));
        QCOMPARE(vendor->isMonitorPresent(), 0);
        QCOMPARE(vendor->calibrate(nullptr, 0, 120.0, 0.3127, 0.3290), 0);
        Cncs_MarendoSettings settings;
        QCOMPARE(vendor->saveSettings(0, &settings), 0);
        QCOMPARE(vendor->restoreSettings(0, &settings), 0);
        const QVector<quint16> lut(768, 100);
        QCOMPARE(vendor->setLuts(0, lut.constData()), 0);
        QCOMPARE(vendor->commitLuts(0), 0);

        // The remaining calls are made through the base type, as code that knows only the common
        // interface would make them.
        Cncs_MarendoIF_base* base = vendor;
        QCOMPARE(base->open(), 0);
        QCOMPARE(base->lastErrorCode(), 0x80000011u);
        base->close();
        QCOMPARE(base->monitorCount(), 0);
    }

    // The before flag does not appear in the expected log lines, so both values must give the same
    // result.
    void settingsPassThrough_data()
    {
        QTest::addColumn<int>("displayIndex");
        QTest::addColumn<bool>("before");
        QTest::newRow("display 0, before") << 0 << true;
        QTest::newRow("display 0, after") << 0 << false;
        QTest::newRow("display 2, before") << 2 << true;
        QTest::newRow("display 17, after") << 17 << false;
    }

    // Each call succeeds and writes one line naming the display index.
    void settingsPassThrough()
    {
        QFETCH(int, displayIndex);
        QFETCH(bool, before);
        MarendoUtil* util = MarendoUtil::getInstance();
        // The closing line break is part of the match; without it, a search for index 1 would also
        // count the lines for index 17.
        const QString saveLine = QString("INFO  Save Settings for a non-marendo pass through for monitor index: %1\n").arg(displayIndex);
        const QString restoreLine = QString("INFO  Restore Settings for a non-marendo pass through for monitor index: %1\n").arg(displayIndex);
        // Display 0 comes up in two rows, so the second row already finds the first one's lines: a
        // count of 1 must become 2.
        const int saved = countOf(PalimorTest::displayLogText(), saveLine);
        const int restored = countOf(PalimorTest::displayLogText(), restoreLine);

        QVERIFY(util->saveSettings(displayIndex, before));
        QCOMPARE(countOf(PalimorTest::displayLogText(), saveLine), saved + 1);
        // Saving must not write a restore line, and the restore below must not write a save line.
        QCOMPARE(countOf(PalimorTest::displayLogText(), restoreLine), restored);

        QVERIFY(util->restoreSettings(displayIndex, before));
        QCOMPARE(countOf(PalimorTest::displayLogText(), restoreLine), restored + 1);
        QCOMPARE(countOf(PalimorTest::displayLogText(), saveLine), saved + 1);
    }

    // Callers join error texts; a failed load must add nothing to them.
    void loadingLutsFailsWithoutText()
    {
        MarendoUtil* util = MarendoUtil::getInstance();
        QVERIFY(!util->isVendorMonitor(0));
        QVERIFY(!util->isVendorMonitor(1));
        // Starts with text in it, so that the check below shows the call clears the string and
        // does not merely leave it untouched.
        QString errorText = QStringLiteral("left from before");
        QVERIFY(!util->setLutsFromProfile(0, QStringLiteral("/no/such/profile.icc"), errorText));
        QVERIFY(errorText.isEmpty());
    }
};

PALIMOR_TEST_MAIN(tst_MarendoUtil)
#include "tst_MarendoUtil.moc"
