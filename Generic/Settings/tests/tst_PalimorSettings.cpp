/*
 * Checks the application settings object against the file it writes: the keys stored on first use,
 * the values read when an entry is missing or unusable, the key names made for asset categories,
 * and what stays on disk after a failed write. The slots share one PalimorSettings object and one
 * file, and no slot starts them afresh. Qt Test runs slots in the order of declaration, so the
 * check of the first-use keys has to come before the slots that store more.
 */
#include "FileSizeLimit.h"
#include "PalimorSettings.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class TestPalimorSettings : public QObject
{
    Q_OBJECT
private slots:
    void firstUseWritesTwoKeys()
    {
        PalimorSettings* settings = PalimorSettings::instance();
        QCOMPARE(PalimorSettings::instance(), settings);
        // QSettings may hold changes in memory for a while; the sync puts the two defaults on disk
        // before the file is examined.
        settings->sync();
        QCOMPARE(settings->fileName(), PalimorTest::homeDir() + "/.config/Marendo/Tintora.conf");
        QSettings file(settings->fileName(), QSettings::IniFormat);
        QStringList keys = file.allKeys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"Last Device Selection Index", "Scanner Target Type"}));
        QCOMPARE(file.value("Last Device Selection Index").toInt(), 0);
        QCOMPARE(file.value("Scanner Target Type").toInt(), -1);
    }

    void defaultsOnRead()
    {
        PalimorSettings* settings = PalimorSettings::instance();
        QCOMPARE(settings->selectedDensityType(), QString("Status T"));
        QCOMPARE(settings->scannerTargetType(), -1);
        QCOMPARE(settings->scannerTargetPath("/fallback.tif"), QString("/fallback.tif"));
        QCOMPARE(settings->updateServer(), QString());
        QVERIFY(settings->uniformityCalibration());
        QVERIFY(settings->toolsMenuExpanded());
        QVERIFY(!settings->includeDensity());
        // Unusable text raises no error: "perhaps" reads as false and "two" as -1, until the
        // setter replaces the latter with 2.
        settings->setValue("Minus Paper", "perhaps");
        QVERIFY(!settings->minusPaper());
        settings->setValue("Scanner Target Type", "two");
        QCOMPARE(settings->scannerTargetType(), -1);
        settings->setScannerTargetType(2);
        QCOMPARE(settings->scannerTargetType(), 2);
    }

    void assetCategoryKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("key");
        QTest::newRow("printer charts") << 6 << 1 << 7 << "Pro Testcharts CMYK node";
        // Type 6 with colour space 1 and step 7 gives "Pro Testcharts CMYK node". Where no colour
        // space appears in the key, the blanks on both sides of its place remain, as in "ICC
        // Profile  node". Both blanks belong to the stored key, so tidying them would lose the
        // saved state.
        QTest::newRow("display profile") << 1 << 1 << 20 << "Display ICC Profile  node";
        QTest::newRow("projector QA") << 12 << 0 << 19 << "Projector QAMeasurements  node";
        QTest::newRow("no prefix, no text") << 5 << 1 << 99 << "CMYK node";
        QTest::newRow("type above 25") << 27 << 3 << 6 << "Patchsets 6COLOR node";
        QTest::newRow("linearization") << 9 << 2 << 10 << "Linearization results  node";
        QTest::newRow("link workflow") << 20 << 4 << 51 << "DeviceLink 7ColorPrinterLink  node";
        QTest::newRow("no colour space") << 7 << -1 << 8 << "Optimization Measurements  node";
        QTest::newRow("eight colours") << 8 << 5 << 11 << "OBC data 8COLOR node";
    }

    void assetCategoryKeys()
    {
        QFETCH(int, type);
        QFETCH(int, colorSpace);
        QFETCH(int, step);
        QFETCH(QString, key);
        // assetCategoryKey receives only the step; workflow type and colour space reach it through
        // WorkflowModel and must be set first.
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), colorSpace);
        QCOMPARE(PalimorSettings::assetCategoryKey(step), key);
        PalimorSettings* settings = PalimorSettings::instance();
        // Each row leaves its key set to true, so a new row that repeats an earlier key would fail
        // here.
        QVERIFY(!settings->isAssetCategoryExpanded(step));
        settings->setAssetCategoryExpanded(step, true);
        QVERIFY(settings->value(key).toBool());
        QVERIFY(settings->isAssetCategoryExpanded(step));
    }

    void referenceFilesHaveTheirOwnKeys()
    {
        PalimorSettings* settings = PalimorSettings::instance();
        QCOMPARE(settings->hctReflectiveReferenceFile("/computed.txt"), QString("/computed.txt"));
        settings->setHctReflectiveReferenceFile("/refs/hct.txt");
        QCOMPARE(settings->hctReflectiveReferenceFile("/computed.txt"), QString("/refs/hct.txt"));
        QCOMPARE(settings->value("HutchColor HCT Reflective Reference File").toString(), QString("/refs/hct.txt"));
        // Storing the reflective file creates neither transmissive key, so the transmissive getter
        // still returns the caller's fallback.
        QVERIFY(!settings->contains("HutchColor HCT Transmissive Reference File"));
        QVERIFY(!settings->contains("HutchColor HCT Transmissive 35mm Reference File"));
        QCOMPARE(settings->hctTransmissiveReferenceFile("/other"), QString("/other"));

        settings->setKodak35mmTransmissiveReferenceFile("/refs/e3.q60");
        QCOMPARE(settings->value("Kodak 35mm Transmissive Reference File").toString(), QString("/refs/e3.q60"));
        settings->setValue("Quorvane Swatchel24 Reference File", "/refs/s24.txt");
        QCOMPARE(settings->swatchel24ReferenceFile(QString()), QString("/refs/s24.txt"));
        QCOMPARE(settings->swatchelSGReferenceFile("/sg"), QString("/sg"));
    }

    // A change written while the disk is full leaves the previous store whole.
    void diskFullKeepsThePreviousStore()
    {
        PalimorSettings* settings = PalimorSettings::instance();
        settings->setValue("Minus Paper", true);
        settings->sync();
        QFile file(settings->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        {
            // The limit equals the present size and 4000 more letters exceed it, so the write
            // cannot finish. The inner block ends the limit before the clean-up.
            const PalimorTest::FileSizeLimit limit(rlim_t(before.size()));
            settings->setValue("Update Server", QString(4000, QLatin1Char('u')));
            settings->sync();
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Hidden files are listed too, so a leftover temporary or lock file with a leading dot
        // would show.
        QCOMPARE(QFileInfo(settings->fileName()).dir().entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Tintora.conf"});
        // Takes the oversized value out of the shared object, so that a later write with room does
        // not store it.
        settings->remove("Update Server");
        settings->sync();
    }
};

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included after it.
PALIMOR_TEST_GUILESS_MAIN(TestPalimorSettings)
#include "tst_PalimorSettings.moc"
