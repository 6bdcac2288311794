/*
 * Checks the device profile records, the blocked-display list and the correction-set lookup
 * against the real settings store and files on disk. Values are written through the record manager
 * and read back either through it or through a separate QSettings object. Qt Test runs the slots
 * in the order they are declared, and some rely on that: the profile file names test expects the
 * records for "Office" and "A" left by earlier slots.
 */
#include "AppLayout.h"
#include "Customization.h"
#include "DDCBlockedDisplays.h"
#include "DeviceMatrixSelector.h"
#include "DeviceProfileRecordManager.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "LogText.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the same native user store by organization and application name, as a second object beside
// the manager's. The sync() on each call picks up what was written elsewhere since the last one;
// the tests call the manager's sync() first so that its values are there to be read.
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

// Replaces the whole file. The name is appended directly, so the folder text has to end in a
// separator for the file to land inside it. A failing QVERIFY leaves just this helper: the calling
// test is marked as failed but goes on.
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

    // Asking for an unknown display must not create a record, which the last check confirms. The
    // empty record is recognised by kind -1; brightness and contrast are on in it, so a caller
    // that ignores the kind would take them as enabled.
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
        // The three flags are brightness, contrast and RGB gains, in that order. Brightness off
        // and gains on both differ from the empty record's defaults, so these two checks can't
        // pass on a record that was never stored.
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

    // A stored reminder of 14 is read back as 0 because this customization has no tray program.
    // The profile file name written here is also what profileFileNamesFollowTheGroups() later
    // finds for "Office".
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
        // The expected text includes the number in the log's location part, so a change to that
        // number fails the test even when the message stays the same.
        QVERIFY(text.contains("DeviceProfileRecordManager:162 : Unsupported device type: 5"));
    }

    // Each call gives the complete set of connected displays. After {A, B} and then {A}, A is
    // stored as "1" and B as "0"; after an empty list A is "0" too. Records are flagged, not
    // deleted, so the count of names stays the same.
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

    // The two lists run in parallel, so an index found in the names is valid in the files. A
    // display without a profile contributes an empty string instead of being left out, which would
    // shift the entries after it.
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
        // Lines are compared exactly: "Office " keeps its trailing space and so doesn't match
        // "Office", "KQT 24" fails on case, and the blank line blocks a display with an empty
        // name. The first check ran before this file was written, so the list can't be fixed at
        // the first lookup.
        writeProductFile("DDC-BlockedDisplays.txt", "Office \nStudio 27\n\nkqt 24\n");
        QVERIFY(DDCBlockedDisplays::isDisplayBlocked("Studio 27"));
        QVERIFY(!DDCBlockedDisplays::isDisplayBlocked("Office"));
        QVERIFY(DDCBlockedDisplays::isDisplayBlocked("Office "));
        QVERIFY(!DDCBlockedDisplays::isDisplayBlocked("KQT 24"));
        QVERIFY(DDCBlockedDisplays::isDisplayBlocked(""));
    }

    // Keys match regardless of case and at any depth used here, as the entry inside Group shows.
    // An InternalKey wins over Type, so "Panel" gives 23 and not 3, and of two equal keys the
    // later one counts. A missing type or unknown key gives type 9. A matrix already in the record
    // beats the list: 7, although "Panel" is listed.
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

    // The list in the product folder is the user's own; without it the one
    // installed with the program in its Resources folder is read.
    void correctionSetListFile_data()
    {
        // A null QByteArray means that the file is not created at all, which differs from an empty
        // file.
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("installed");
        QTest::addColumn<QString>("expected");
        // The error line of the display log (%1: the installed list's path),
        // empty when none is written.
        QTest::addColumn<QString>("error");
        // Both lists hold the same key with different types, so the result tells which file was
        // read: 18 for the installed one, 4 for the user's own.
        const QByteArray fourK("<DisplayList><Display Key=\"KQT1641\" Type=\"18\"/></DisplayList>");
        const QByteArray other("<DisplayList><Display Key=\"KQT1641\" Type=\"4\"/></DisplayList>");
        QTest::newRow("installed only") << QByteArray() << fourK << "Generic Type 18" << QString();
        QTest::newRow("own first") << other << fourK << "Generic Type 4" << QString();
        QTest::newRow("own only") << other << QByteArray() << "Generic Type 4" << QString();
        // The text breaks off after one complete entry. That entry stays usable, hence type 5; a
        // fall back to the installed list would give 18.
        QTest::newRow("malformed own, installed not read")
            << QByteArray("<DisplayList><Display Key=\"KQT1641\" Type=\"5\"/><Display") << fourK << "Generic Type 5"
            << "Error parsing xml: ";
        QTest::newRow("none") << QByteArray() << QByteArray() << "Generic Type 9" << "Failed to parse xml file %1";
        // A stream parser takes minutes over thousands of attributes: refused before parsing.
        QByteArray crowded("<DisplayList><Display Key=\"KQT1641\" Type=\"5\"");
        // The names a0 to a4999 are distinct, so the XML stays well formed and it is the number of
        // attributes that gets it refused. The result is 9, neither the 5 in this list nor the 18
        // in the installed one.
        for (int i = 0; i < 5000; ++i)
            crowded += " a" + QByteArray::number(i) + "=\"\"";
        crowded += "/></DisplayList>";
        QTest::newRow("own beyond the attribute limit") << crowded << fourK << "Generic Type 9" << "Error parsing xml: ";
    }

    void correctionSetListFile()
    {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, installed);
        QFETCH(QString, expected);
        QFETCH(QString, error);
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QVERIFY(QDir(program.path()).mkpath("bin") && QDir(program.path()).mkpath("Resources"));
        AppLayout::setApplicationDirOverride(program.filePath("bin"));
        const QString ownPath = FileUtilities::instance()->productSupportFolder() + "displayTechTypes.xml";
        // Has to be asked for after the override is set, so that it points into the temporary
        // program folder.
        const QString installedPath = AppLayout::resourcesDir("displayTechTypes.xml");
        // Clears the list left by correctionSets() or an earlier row, since a leftover would be
        // read before the installed one.
        QFile::remove(ownPath);
        if (!own.isNull())
            writeProductFile("displayTechTypes.xml", own);
        if (!installed.isNull()) {
            QFile file(installedPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(installed);
        }
        // The log goes on growing from row to row; the part after this position belongs to the
        // current row.
        const int logStart = displayLog().size();
        {
            // The inner block ends the selector's life before the override is taken back and the
            // files are removed.
            DeviceMatrixSelector selector;
            QCOMPARE(selector.technologyType(DeviceProfileRecord(), "kqt1641"), expected);
        }
        AppLayout::setApplicationDirOverride(QString());
        QFile::remove(ownPath);
        const QString log = displayLog().mid(logStart);
        // A row without an expected error must log no ERROR at all. Otherwise %1, where present,
        // is replaced by the installed list's path, which is known only now because the folder is
        // temporary.
        if (error.isEmpty())
            QVERIFY2(!log.contains("ERROR"), qPrintable(log));
        else
            QVERIFY2(log.contains(error.contains("%1") ? error.arg(installedPath) : error), qPrintable(log));
    }

private:
    static QString displayLog() { return PalimorTest::displayLogText(); }
};

PALIMOR_TEST_GUILESS_MAIN(TestDeviceProfileRecords)
#include "tst_DeviceProfileRecords.moc"
