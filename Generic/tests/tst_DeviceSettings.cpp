/*
 * Checks how DeviceSettings turns a stored or connected display instrument into a name, a type
 * number and a model. The stored name lives in the shared WorkflowSettings, so it carries over
 * from test to test; the later tests therefore build their own DeviceSettings on it and set the
 * name they need. The first test has to stay first, since it expects that no name has been stored
 * yet. Refusals are recognised by the text in the display log, which keeps growing during the run,
 * so several tests compare counts taken before and after.
 */
#include "DeviceSettings.h"
#include "FileUtilities.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"

#include <QSignalSpy>

namespace {

QString displayLogText()
{
    // Read anew on each call, so lines logged since the last call are included; a log that cannot
    // be opened reads as empty.
    QFile file(FileUtilities::instance()->logFolder() + "TintoraDisplayLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int countOf(const QString& text, const QString& part)
{
    return text.count(part);
}

}

class TestDeviceSettings : public QObject
{
    Q_OBJECT

    WorkflowSettings* settings = nullptr;

    // Writes past DeviceSettings, so no change signal or type lookup is involved; the tests build
    // their DeviceSettings afterwards.
    void storeName(const QString& name) { settings->setDefaultDisplayDeviceName(name); }

private slots:
    void initTestCase()
    {
        settings = WorkflowSettings::instance();
    }

    void freshFileGivesTheColorimeter()
    {
        // Without a stored default the getters still answer with the colorimeter, so a caller has
        // to ask hasDefaultDisplayDevice() to tell a fallback from a choice.
        QVERIFY(!DeviceSettings::instance()->hasDefaultDisplayDevice());
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceName(), QString("Lumo"));
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceType(), 11);
        QCOMPARE(DeviceSettings::instance()->defaultDisplayDeviceModel(), std::string("Lumo3"));
    }

    void storedNamesAreNormalisedAndTyped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("model");
        // Only the exact short name is expanded to the combined form. "Vexa 2" below keeps its
        // text and gets type 0 because it contains "Vexa".
        QTest::newRow("bare spectrophotometer") << "Vexa" << "Vexa  |  Vexa 2" << 0 << "Vexa";
        QTest::newRow("combined") << "Vexa  |  Vexa 2" << "Vexa  |  Vexa 2" << 0 << "Vexa";
        QTest::newRow("contains the name") << "Vexa 2" << "Vexa 2" << 0 << "Vexa";
        QTest::newRow("colorimeter") << "Lumo" << "Lumo" << 11 << "Lumo3";
        // An empty stored name counts as none and falls back to the colorimeter.
        QTest::newRow("empty") << "" << "Lumo" << 11 << "Lumo3";
        // Matching respects case: the name is passed through unchanged, but it has no type (-1)
        // and no model.
        QTest::newRow("other case") << "vexa" << "vexa" << -1 << "";
    }

    void storedNamesAreNormalisedAndTyped()
    {
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, model);
        storeName(stored);
        DeviceSettings fresh(settings);
        QCOMPARE(fresh.defaultDisplayDeviceName(), name);
        QCOMPARE(fresh.defaultDisplayDeviceType(), type);
        QCOMPARE(QString::fromStdString(fresh.defaultDisplayDeviceModel()), model);
    }

    void undeterminedTypeIsRetriedAndLoggedEachTime()
    {
        storeName("Tristimulus");
        DeviceSettings fresh(settings);
        // Taken after the object is built, so that only the two type queries below can add to the
        // count.
        const int before = countOf(displayLogText(), "Unsupported device type: Tristimulus");
        QCOMPARE(fresh.defaultDisplayDeviceType(), -1);
        // The failed result is not kept: the second query looks the type up again and logs a
        // second line.
        QCOMPARE(fresh.defaultDisplayDeviceType(), -1);
        QCOMPARE(countOf(displayLogText(), "Unsupported device type: Tristimulus"), before + 2);
        QVERIFY(fresh.defaultDisplayDeviceModel().empty());
        QVERIFY(displayLogText().contains("ERROR"));
        QVERIFY(displayLogText().contains("Unsupported display device."));
    }

    void userChoiceStoresAnnouncesAndTypes()
    {
        DeviceSettings fresh(settings);
        QSignalSpy changed(&fresh, &DeviceSettings::sgDefaultDisplayDeviceChanged);
        fresh.setDefaultDisplayDevice("Vexa  |  Vexa 2");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(fresh.defaultDisplayDeviceType(), 0);
        // "x" differs from the expected names, so the comparison passes only with the name that
        // was really stored.
        QCOMPARE(settings->defaultDisplayDeviceName("x"), QString("Vexa  |  Vexa 2"));
        QVERIFY(fresh.hasDefaultDisplayDevice());

        // An unsupported choice is stored and announced; the type stays.
        fresh.setDefaultDisplayDevice("Gantrel");
        QCOMPARE(changed.count(), 2);
        // The stored name and the type now disagree: "Gantrel" is stored while the type is still
        // the 0 from "Vexa  |  Vexa 2".
        QCOMPARE(fresh.defaultDisplayDeviceType(), 0);
        QCOMPARE(settings->defaultDisplayDeviceName("x"), QString("Gantrel"));
    }

    void connectedInstrumentsBecomeTheDefault()
    {
        DeviceSettings fresh(settings);
        QSignalSpy changed(&fresh, &DeviceSettings::sgDefaultDisplayDeviceChanged);
        fresh.onDisplayDeviceConnected("Vexa");
        QCOMPARE(fresh.defaultDisplayDeviceType(), 0);
        QCOMPARE(settings->defaultDisplayDeviceName("x"), QString("Vexa  |  Vexa 2"));
        // The signal handler takes a model, not a stored name: "Lumo3" is turned back into the
        // name "Lumo".
        fresh.onDisplayDeviceConnected("Lumo3");
        QCOMPARE(fresh.defaultDisplayDeviceType(), 11);
        QCOMPARE(fresh.defaultDisplayDeviceName(), QString("Lumo"));
        QCOMPARE(changed.count(), 2);
    }

    void unsupportedConnectedModelStoresAnEmptyName()
    {
        DeviceSettings fresh(settings);
        fresh.onDisplayDeviceConnected("Vexa");
        // Created after the first connection, so only the signal of the unsupported model is
        // counted.
        QSignalSpy changed(&fresh, &DeviceSettings::sgDefaultDisplayDeviceChanged);
        const int before = countOf(displayLogText(), "Unsupported display device.");
        fresh.onDisplayDeviceConnected("Gantrel");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(countOf(displayLogText(), "Unsupported display device."), before + 1);
        // The type lookup ran with the empty name, hence nothing between the colon and the line
        // end.
        QVERIFY(displayLogText().contains("Unsupported device type: \n"));
        // Differs from setDefaultDisplayDevice, which stores an unsupported name as given. The
        // empty name then reads back as "Lumo", while the type stays at the 0 of the instrument
        // connected before.
        QCOMPARE(settings->defaultDisplayDeviceName("x"), QString(""));
        QCOMPARE(fresh.defaultDisplayDeviceName(), QString("Lumo"));
        QCOMPARE(fresh.defaultDisplayDeviceType(), 0);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestDeviceSettings)
#include "tst_DeviceSettings.moc"
