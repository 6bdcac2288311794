/*
 * Checks the workflow settings from both sides: values go in through the setters or as raw ini
 * text, and come out through the getters or straight from the file. Most slots begin with
 * reopen(), which builds a new settings object on whatever the file holds at that moment. The file
 * itself passes from slot to slot, so a slot that needs certain contents writes them first, and
 * the first-run check has to stay ahead of all others.
 */
#include "FileSizeLimit.h"
#include "FileUtilities.h"
#include "TestEnvironment.h"
#include "WorkflowSettings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// The name is joined on directly, so the folder text has to end with a separator.
QString iniPath()
{
    return FileUtilities::instance()->productSupportFolder() + "QuvzylG2WorkflowSettings.ini";
}

// A failed QVERIFY in here returns from this helper only: the test is marked as failed, but its
// slot runs on with the old file. Truncating keeps the tail of a longer earlier text from
// surviving.
void writeIni(const QByteArray& text)
{
    QDir().mkpath(FileUtilities::instance()->productSupportFolder());
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A file that cannot be opened gives the same empty result as an empty one, so callers check for
// an expected text before relying on the bytes.
QByteArray readIni()
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh object on whatever the file holds now.
WorkflowSettings* reopen()
{
    // If no object exists, instance() makes one just to be deleted. The destructor has to leave
    // instance() ready to build again, or the next line would return a deleted object.
    delete WorkflowSettings::instance();
    return WorkflowSettings::instance();
}

// What the file holds, after the program's pending changes were written.
QVariant stored(const QString& key)
{
    QSettings file(iniPath(), QSettings::IniFormat);
    file.sync();
    return file.value(key);
}

// Goes past the setters, so a test can plant text that they would not write, such as "True" or
// five coordinates. The sync puts it in the file before the settings object reads again.
void store(const QString& key, const QString& value)
{
    QSettings file(iniPath(), QSettings::IniFormat);
    file.setValue(key, value);
    file.sync();
}

// Tells a replaced file from one rewritten in place, which equal contents could not show. 0 means
// that stat failed.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Kept in sorted order, because it is compared with a sorted key list. The spellings are those of
// the file, "LastProfileOptmizationTestChart" included: one changed letter makes a different key.
const QStringList firstRunKeys{
    "LastLinearizationMeasurements", "LastLinearizationTestChart", "LastOBCMeasurements", "LastOBCTestChart",
    "LastProfileCreationMeasurements", "LastProfileCreationTestChart", "LastProfileOptimizationMeasurements",
    "LastProfileOptmizationTestChart", "LastUsedProfileConfiguration", "MeasurementRGBTolerance",
    "MeasurementTolerance", "NeedToClearCalibration", "ProjectorAlignmentMaxDeltaE",
    "ProjectorWhitePointLightness", "UseEasyMode"};

}

class TestWorkflowSettings : public QObject
{
    Q_OBJECT
private slots:
    void firstRunWritesExactlyTheDefaults()
    {
        // Holds only while nothing has created the settings file, hence instance() here and not
        // reopen() after other slots.
        QVERIFY(!QFile::exists(iniPath()));
        WorkflowSettings* settings = WorkflowSettings::instance();
        QCOMPARE(WorkflowSettings::instance(), settings);

        QSettings file(iniPath(), QSettings::IniFormat);
        // QSettings shows the [General] section of an ini file as keys without a group, so no
        // group may appear.
        QCOMPARE(file.childGroups(), QStringList());
        QStringList keys = file.allKeys();
        keys.sort();
        QCOMPARE(keys, firstRunKeys);
        QCOMPARE(file.value("LastOBCTestChart").toString(), QString("Default"));
        QCOMPARE(file.value("ProjectorWhitePointLightness").toString(), QString("60"));
        QCOMPARE(file.value("ProjectorAlignmentMaxDeltaE").toString(), QString("3"));
        QCOMPARE(file.value("UseEasyMode").toString(), QString("true"));
        QCOMPARE(file.value("MeasurementTolerance").toString(), QString("1.5"));
        QCOMPARE(file.value("MeasurementRGBTolerance").toString(), QString("0.6"));

        // HotFolder is not among the first-run keys: "None" comes from the getter and is not
        // stored. The same goes for the preset, the filter and the section states below.
        QCOMPARE(settings->hotFolders(), QStringList{"None"});
        QCOMPARE(settings->lastPresetSelected(), QString("Custom"));
        QCOMPARE(settings->measurementFilesFilter(), QString("Measurement Files (*.mxf)"));
        QCOMPARE(settings->calibrationPreset(), 1);
        QVERIFY(settings->useEasyMode());
        QVERIFY(settings->performCalibration());
        QVERIFY(settings->checkUpdatesAtStartup());
        QVERIFY(settings->appSettingsNodeExpanded());
        QVERIFY(!settings->patchNodeExpanded());
        QVERIFY(!settings->hasDefaultDisplayDeviceName());
        QCOMPARE(settings->defaultDisplayDeviceName("Lumo"), QString("Lumo"));
    }

    // Defaults fill gaps only: the user's keys and values survive a damaged file.
    void presentKeysAreNeverChanged()
    {
        // The defaults ask whether a key exists, not whether it has a usable value, so the empty
        // UseEasyMode stays empty. The line without an equals sign must not stop the reading of
        // HotFolder after it.
        writeIni("[General]\n"
                 "UseEasyMode=\n"
                 "MeasurementTolerance=2.5\n"
                 "CompanyNames=Acme, Brisk\n"
                 "this line is damaged\n"
                 "HotFolder=/srv/hot\n");
        WorkflowSettings* settings = reopen();
        QSettings file(iniPath(), QSettings::IniFormat);
        QCOMPARE(file.value("UseEasyMode").toString(), QString());
        QCOMPARE(settings->measurementTolerance(), 2.5);
        QCOMPARE(settings->companyNames(), (QStringList{"Acme", "Brisk"}));
        QCOMPARE(settings->hotFolders(), QStringList{"/srv/hot"});
        for (const QString& key : firstRunKeys)
            QVERIFY2(file.contains(key), qPrintable(key));
        // An empty switch is no switch: it reads as the default.
        QVERIFY(!settings->useEasyMode());
    }

    void wrongTypesReadAsDefaults()
    {
        // Each getter has its own fallback: "maybe" gives false for UseEasyMode but true for
        // CheckUpdatesAtStartup. 2.5 is no whole number, so the preset reads as 1. QSettings
        // splits "1,5" at the comma into a list, which is no number, and the tolerance reads as
        // 1.5.
        writeIni("[General]\n"
                 "LastLuminanceValue=bright\n"
                 "CalibrationPreset=2.5\n"
                 "UseEasyMode=maybe\n"
                 "CheckUpdatesAtStartup=maybe\n"
                 "SaveToUserFolder=0\n"
                 "MeasurementTolerance=1,5\n"
                 "ProjectorWhitePointLightness=sixty\n"
                 "LastRGBPrimary= 4 \n");
        WorkflowSettings* settings = reopen();
        QCOMPARE(settings->lastLuminanceValue(), -1);
        QCOMPARE(settings->calibrationPreset(), 1);
        QVERIFY(!settings->useEasyMode());
        QVERIFY(settings->checkUpdatesAtStartup());
        QVERIFY(!settings->saveToUserFolder());
        QCOMPARE(settings->measurementTolerance(), 1.5);
        // Gives 0 and not the first-run 60: the key is present, so the defaults leave "sixty"
        // alone.
        QCOMPARE(settings->projectorWhitePointLightness(), 0);
        QCOMPARE(settings->lastRGBPrimary(), 4);
    }

    void nameLists()
    {
        WorkflowSettings* settings = reopen();
        settings->setPrinterNames({"A", "", "B"});
        settings->setPaperNames({"A", "", "B"});
        settings->setSubstrateNames({"", ""});
        QCOMPARE(settings->printerNames(), (QStringList{"A", "B"}));
        QCOMPARE(settings->paperNames(), (QStringList{"A", "", "B"}));
        QCOMPARE(settings->substrateNames(), QStringList());
        // A comma separates list entries in the ini file, so this name has to be written in quotes
        // to come back as one entry. Reopening makes it pass through the file.
        settings->setJobIdNames({"Job, with comma"});
        QCOMPARE(reopen()->jobIdNames(), QStringList{"Job, with comma"});
    }

    void perWorkflowMemory_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("chartKey");
        QTest::addColumn<QString>("measurementsKey");
        QTest::newRow("basic printer") << 5 << "LastProfileCreationTestChart" << "LastProfileCreationMeasurements";
        QTest::newRow("profiling") << 6 << "LastProfileCreationTestChart" << "LastProfileCreationMeasurements";
        QTest::newRow("optimization") << 7 << "LastProfileOptmizationTestChart"
                                      << "LastProfileOptimizationMeasurements";
        QTest::newRow("OBC") << 8 << "LastOBCTestChart" << "LastOBCMeasurements";
        QTest::newRow("linearization") << 9 << "LastLinearizationTestChart" << "LastLinearizationMeasurements";
    }

    void perWorkflowMemory()
    {
        QFETCH(int, type);
        QFETCH(QString, chartKey);
        QFETCH(QString, measurementsKey);
        // Empties the file for each row, so that a name stored by an earlier row cannot satisfy
        // this one.
        writeIni("");
        WorkflowSettings* settings = reopen();
        settings->setLastTestChart(type, "chart.txf");
        settings->setLastMeasurements(type, "meas.mxf");
        QCOMPARE(stored(chartKey).toString(), QString("chart.txf"));
        QCOMPARE(stored(measurementsKey).toString(), QString("meas.mxf"));
        // Type 5 writes under the profiling keys but does not read them: after storing
        // "chart.txf", lastTestChart(5) still gives "Default" and lastMeasurements(5) an empty
        // text.
        const bool printer = type >= 6;
        QCOMPARE(settings->lastTestChart(type), printer ? QString("chart.txf") : QString("Default"));
        QCOMPARE(settings->lastMeasurements(type), printer ? QString("meas.mxf") : QString());
    }

    void optimizationMeasurementsFallBackToItsChart()
    {
        WorkflowSettings* settings = reopen();
        settings->setLastTestChart(7, "opt.txf");
        // For type 7 the stored name "Default" stands for the chart in use, so the getter answers
        // "opt.txf"; another name comes back unchanged.
        settings->setLastMeasurements(7, "Default");
        QCOMPARE(settings->lastMeasurements(7), QString("opt.txf"));
        settings->setLastMeasurements(7, "opt.mxf");
        QCOMPARE(settings->lastMeasurements(7), QString("opt.mxf"));
    }

    void primariesInOneText()
    {
        WorkflowSettings* settings = reopen();
        // Numbers are stored with six significant digits, so a third comes back as 0.333333.
        // QCOMPARE on doubles is too strict to accept that as 1.0 / 3.0.
        settings->setLastRGBPrimaryXy(0.64, 0.33, 0.3, 0.6, 0.15, 1.0 / 3.0);
        QCOMPARE(stored("LastRGBPrimary_xy").toString(),
                 QString("0.64 0.33 0.3 0.6 0.15 0.333333"));
        double v[6] = {};
        QVERIFY(settings->lastRGBPrimaryXy(v[0], v[1], v[2], v[3], v[4], v[5]));
        QCOMPARE(v[0], 0.64);
        QCOMPARE(v[5], 0.333333);

        // The text is split at single blanks: the first has five parts, and the doubled blank in
        // the second adds an empty seventh part.
        const char* refused[] = {"0.1 0.2 0.3 0.4 0.5", "0.1 0.2  0.3 0.4 0.5 0.6", ""};
        for (const char* text : refused) {
            store("LastRGBPrimary_uv", text);
            // The value 9 occurs in none of the texts, so finding it afterwards proves that a
            // refused text wrote nothing.
            double u[6] = {9, 9, 9, 9, 9, 9};
            QVERIFY(!settings->lastRGBPrimaryUv(u[0], u[1], u[2], u[3], u[4], u[5]));
            QCOMPARE(u[0], 9.0);
            QCOMPARE(u[5], 9.0);
        }
        // Only the number of parts decides the result: "x" is the second of six, so the call
        // returns true and that coordinate becomes 0.
        store("LastRGBPrimary_uv", "0.1 x 0.3 0.4 0.5 0.6");
        double u[6] = {9, 9, 9, 9, 9, 9};
        QVERIFY(settings->lastRGBPrimaryUv(u[0], u[1], u[2], u[3], u[4], u[5]));
        QCOMPARE(u[1], 0.0);
    }

    void switchesKeptAsTexts()
    {
        WorkflowSettings* settings = reopen();
        // Only the exact lower-case "true" switches these two on. "TRUE" turns PerformCalibration
        // off, although a missing key reads as on.
        store("FastModeOn", "True");
        QVERIFY(!settings->fastModeOn());
        settings->setFastModeOn(true);
        QCOMPARE(stored("FastModeOn").toString(), QString("true"));
        QVERIFY(settings->fastModeOn());
        store("PerformCalibration", "TRUE");
        QVERIFY(!settings->performCalibration());
    }

    void toleranceEditedWhileRunning()
    {
        WorkflowSettings* settings = reopen();
        QCOMPARE(settings->measurementTolerance(), 1.5);
        QByteArray text = readIni();
        // Guards the replacements below, which would silently do nothing if the text were not
        // there. It is there because perWorkflowMemory emptied the file and the defaults were
        // written anew.
        QVERIFY(text.contains("MeasurementTolerance=1.5\n"));
        text.replace("MeasurementTolerance=1.5\n", "MeasurementTolerance=2.25\n");
        text.replace("MeasurementRGBTolerance=0.6\n", "MeasurementRGBTolerance=0.125\n");
        // QSettings compares size and modification time to decide whether to read a file again;
        // the pause gives the edit a later time.
        QTest::qWait(20);
        writeIni(text);
        QCOMPARE(settings->measurementTolerance(), 2.25);
        QCOMPARE(settings->measurementRGBTolerance(), 0.125);
    }

    // A change replaces the file through a new one, so a crash never leaves half a file.
    void fileIsReplacedWhole()
    {
        WorkflowSettings* settings = reopen();
        const ino_t before = inodeOf(iniPath());
        // Without this check a failed stat, which gives 0, would let the comparison after the
        // write pass for the wrong reason.
        QVERIFY(before != 0);
        settings->setClientNames({"Client"});
        delete settings;
        QVERIFY(inodeOf(iniPath()) != before);
        QVERIFY(readIni().contains("ClientNames=Client"));
        QCOMPARE(QDir(FileUtilities::instance()->productSupportFolder()).entryList(QDir::Files),
                 QStringList{"QuvzylG2WorkflowSettings.ini"});
    }

    // A change written while the disk is full leaves the previous file whole.
    void diskFullKeepsThePreviousFile()
    {
        WorkflowSettings* settings = reopen();
        settings->setClientNames({"Client"});
        const QByteArray before = readIni();
        QVERIFY(before.contains("ClientNames=Client"));
        {
            // 200 names of 14 letters need at least 2800 bytes in place of the single "Client", so
            // the new content cannot fit in the old size.
            const PalimorTest::FileSizeLimit limit(rlim_t(before.size()));
            settings->setClientNames(QVector<QString>(200, QStringLiteral("Another client")).toList());
            // Must happen inside the block: after it the limit is gone, and the destructor would
            // write the long list successfully.
            delete settings; // writes the change
        }
        QCOMPARE(readIni(), before);
        QCOMPARE(QDir(FileUtilities::instance()->productSupportFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"QuvzylG2WorkflowSettings.ini"});
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestWorkflowSettings)
#include "tst_WorkflowSettings.moc"
