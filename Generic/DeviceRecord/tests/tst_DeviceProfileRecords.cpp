#include "Customization.h"
#include "DDCBlockedDisplays.h"
#include "DeviceMatrixSelector.h"
#include "DeviceProfileRecordManager.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

QSettings* store()
{
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                              Customization::getInstance()->organizationName(),
                              Customization::getInstance()->applicationName());
    settings.sync();
    return &settings;
}

QVariant storedValue(const QString& key)
{
    return store()->value(key);
}

void writeProductFile(const QString& name, const QByteArray& content)
{
    FileUtilities::instance()->ensureFolder(FileUtilities::instance()->productSupportFolder());
    QFile file(FileUtilities::instance()->productSupportFolder() + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

DisplayInfo display(const QString& name)
{
    DisplayInfo info;
    info.name = name;
    return info;
}

}

class TestDeviceProfileRecords : public QObject
{
    Q_OBJECT

    DeviceProfileRecordManager* manager = nullptr;

private slots:
    void initTestCase()
    {
        manager = DeviceProfileRecordManager::instance();
        QCOMPARE(manager, DeviceProfileRecordManager::instance());
    }

    void unrecordedDisplayGivesTheEmptyRecord()
    {
        const DeviceProfileRecord record = manager->deviceRecord(DeviceKindDisplay, "Never Seen");
        QCOMPARE(record.kind, -1);
        QVERIFY(record.deviceName.isEmpty());
        QVERIFY(record.brightness);
        QVERIFY(record.contrast);
        QVERIFY(!record.rgbGains);
        QVERIFY(record.calibrationMatrix.isEmpty());
        QCOMPARE(record.reminder, 0);
        QVERIFY(!manager->recordedDisplayNames().contains("Never Seen"));
    }

    void optionsReadBack()
    {
        manager->writeDisplayOptions("Studio 27", "Generic Type 4", false, true, true);
        DeviceProfileRecord record = manager->deviceRecord(DeviceKindDisplay, "Studio 27");
        QCOMPARE(record.kind, int(DeviceKindDisplay));
        QCOMPARE(record.deviceName, QStringLiteral("Studio 27"));
        QCOMPARE(record.calibrationMatrix, QStringLiteral("Generic Type 4"));
        QVERIFY(!record.brightness);
        QVERIFY(record.contrast);
        QVERIFY(record.rgbGains);
        // Projectors share the displays' records; printers have their own group.
        QCOMPARE(manager->deviceRecord(DeviceKindProjector, "Studio 27").calibrationMatrix, QStringLiteral("Generic Type 4"));
        QCOMPARE(manager->deviceRecord(DeviceKindPrinter, "Studio 27").kind, -1);
        manager->sync();
        QCOMPARE(storedValue("Devices/Displays/Studio 27/CalibrationMatrix").toString(), QStringLiteral("Generic Type 4"));
    }

    void noTrayProgramNoReminder()
    {
        QVERIFY(!Customization::getInstance()->supportsTrayApplication());
        manager->setDisplayValue("Reminder", 14, "Office");
        manager->setDisplayValue("ProfileFilename", "Office.icc", "Office");
        const DeviceProfileRecord record = manager->deviceRecord(DeviceKindDisplay, "Office");
        QCOMPARE(record.kind, 0);
        QCOMPARE(record.reminder, 0);
        // File name and date are not part of the record read back.
        QVERIFY(record.profileFilename.isEmpty());
        QVERIFY(!record.createdDate.isValid());
    }

    void unsupportedKindIsLogged()
    {
        QCOMPARE(manager->deviceRecord(5, "Office").kind, -1);
        QFile log(FileUtilities::instance()->logFolder() + Logger::applicationLogName("DisplayLogger.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY(text.contains("DeviceProfileRecordManager:162 : Unsupported device type: 5"));
    }

    void connectedDisplays()
    {
        manager->setConnectedDisplays({display("A"), display("B")});
        manager->setConnectedDisplays({display("A")});
        manager->sync();
        QCOMPARE(storedValue("Devices/Displays/A/DisplayConnected").toString(), QStringLiteral("1"));
        QCOMPARE(storedValue("Devices/Displays/B/DisplayConnected").toString(), QStringLiteral("0"));
        const int recorded = manager->recordedDisplayNames().size();
        manager->setConnectedDisplays({});
        manager->sync();
        QCOMPARE(storedValue("Devices/Displays/A/DisplayConnected").toString(), QStringLiteral("0"));
        QCOMPARE(manager->recordedDisplayNames().size(), recorded);
        // Names differing only in case are different records.
        manager->setConnectedDisplays({display("a")});
        QCOMPARE(manager->recordedDisplayNames().size(), recorded + 1);
    }

    void profileFileNamesFollowTheGroups()
    {
        const QStringList names = manager->recordedDisplayNames();
        const QStringList files = manager->displayProfileFilenames();
        QCOMPARE(files.size(), names.size());
        QCOMPARE(files.at(names.indexOf("Office")), QStringLiteral("Office.icc"));
        QCOMPARE(files.at(names.indexOf("A")), QString());
    }

    void blockedDisplays()
    {
        QVERIFY(!DDCBlockedDisplays::isDisplayBlocked("Office"));
        writeProductFile("DDC-BlockedDisplays.txt", "Office \nStudio 27\n\nkqt 24\n");
        QVERIFY(DDCBlockedDisplays::isDisplayBlocked("Studio 27"));
        QVERIFY(!DDCBlockedDisplays::isDisplayBlocked("Office"));
        QVERIFY(DDCBlockedDisplays::isDisplayBlocked("Office "));
        QVERIFY(!DDCBlockedDisplays::isDisplayBlocked("KQT 24"));
        QVERIFY(DDCBlockedDisplays::isDisplayBlocked(""));
    }

    void correctionSets()
    {
        writeProductFile("displayTechTypes.xml",
                         "<DisplayList><Display Key=\"Wide Gamut Pro\" Type=\"4\" Name=\"x\"/>"
                         "<Group><Display Key=\"Panel\" Type=\"3\" InternalKey=\"Generic Type 23\"/></Group>"
                         "<Display Key=\"Twice\" Type=\"1\"/><Display Key=\"Twice\" Type=\"2\"/>"
                         "<Display Type=\"5\"/><Display Key=\"NoType\"/></DisplayList>");
        DeviceMatrixSelector selector;
        DeviceProfileRecord none;
        QCOMPARE(selector.technologyType(none, "WIDE GAMUT PRO"), QStringLiteral("Generic Type 4"));
        QCOMPARE(selector.technologyType(none, "wide gamut pro"), QStringLiteral("Generic Type 4"));
        QCOMPARE(selector.technologyType(none, "Panel"), QStringLiteral("Generic Type 23"));
        QCOMPARE(selector.technologyType(none, "Twice"), QStringLiteral("Generic Type 2"));
        QCOMPARE(selector.technologyType(none, "NoType"), QStringLiteral("Generic Type 9"));
        QCOMPARE(selector.technologyType(none, "Unknown"), QStringLiteral("Generic Type 9"));
        DeviceProfileRecord stored;
        stored.calibrationMatrix = "Generic Type 7";
        QCOMPARE(selector.technologyType(stored, "Panel"), QStringLiteral("Generic Type 7"));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestDeviceProfileRecords)
#include "tst_DeviceProfileRecords.moc"
