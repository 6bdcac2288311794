/*
 * Tests saving and loading of display uniformity measurements, where each cell of a grid holds one
 * patch per grey level. Most tests fill a record with made-up readings, save it through
 * saveMeasurement() and then read the file back, damage it or load it into another grid. The
 * saving class picks the file name itself, so the tests learn it from the document afterwards.
 * Files in the earlier form take a separate path: the version 1.1 class refuses them and the base
 * class imports them but cannot save. A load that fails must leave the target grid without
 * readings.
 */
#include "Cxf3UniformityFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "DisplayUniformityInfo.h"
#include "DisplayUniformityMeasurementModel.h"
#include "EngineString.h"
#include "Exception.h"
#include "LogStreamCapture.h"
#include "LogText.h"
#include "TestEnvironment.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <memory>

using namespace CxfTest;

namespace {

// Every cell's greys measured: white brightest, the values change by cell.
void measureCells(DisplayUniformityInfo& record)
{
    for (int cell = 0; cell < record.uniformityPatches.size(); ++cell) {
        // keys() returns a list of its own, so the loop does not depend on an iterator into the
        // container that is changed inside it.
        for (int grey : record.uniformityPatches[cell].keys()) {
            // Every cell and grey gets a different reading, so swapped cells would show. Cell 4
            // with grey 1 gives Y = 40 * 0.96 = 38.4, X = 36.4992 and Z = 41.8176 - 0.4 = 41.4176.
            // The extra term in Z changes the colour from cell to cell and not just the
            // brightness.
            const double Y = (grey == 0 ? 180.0 : grey == 1 ? 40.0 : 9.0) * (1.0 - 0.01 * cell);
            record.uniformityPatches[cell][grey].addMeasuredColor(
                ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(Y * 0.9505, Y, Y * 1.089 - 0.1 * cell));
        }
    }
}

// An empty vector means that the patch has no emissive reading, which several tests use to show
// that a grid was left untouched. When kelvin is given, a missing colour temperature also empties
// the result.
QVector<double> emissiveXYZ(const Quvx::Patch& patch, double* kelvin = nullptr)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured->color().colorValue(kQuvColorSpace_XYZ, value))
        return {};
    if (kelvin && !measured->colorTemperature(*kelvin))
        return {};
    return value->coordinates();
}

// A file that cannot be opened gives a null string, so callers notice it when they compare or
// search the text.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the name the document chose for itself, or an empty string when creating or saving
// failed. The document object is gone on return, so later reads start from the file.
QString saveMeasurement(DisplayUniformityMeasurementModel& model)
{
    std::unique_ptr<Cxf3UniformityFile1_1> document(Cxf3UniformityFile1_1::create(3));
    if (!document || !document->saveAssetFile(model))
        return QString();
    return document->fileName();
}

// A document of the earlier form: one group of every patch, another application's stamp.
QString writeOlderFile(const QString& path, int patchCount)
{
    Quvx::PatchList_t patches;
    for (int i = 0; i < patchCount; ++i) {
        Quvx::Patch patch;
        // The values fall by one per patch, from 95, 100, 108 for the first to 87, 92, 100 for the
        // ninth, so no two patches are alike.
        patch.addMeasuredColor(ILLUMINATION_EMISSIVE, new Quvx::XYZColorValue(95.0 - i, 100.0 - i, 108.0 - i));
        patches.append(patch);
    }
    Cxf3UniformityFile document(CxfIO::documentLogStream());
    if (!document.addMeasuredColors(patches))
        return QString();
    EngineString application(QStringLiteral("Uniformity Tool"));
    EngineString version(QStringLiteral("1.0"));
    KZRStatus status = KZR_SUCCESS;
    // The stamp has to be set before writeFile(), or it would be missing from the file.
    QuvCxf3SetAppVersion(document.streamHandle(), application.uniString(), version.uniString(), &status);
    // The order of the test matters: a document whose stamp failed is not written, and the caller
    // gets an empty path for either failure.
    return status == KZR_SUCCESS && document.writeFile(path) ? path : QString();
}

}

class tst_Cxf3UniformityFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so each one starts with messages silenced whatever the previous test
    // did.
    void init()
    {
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
    }

    void measurementRoundTrips()
    {
        DisplayUniformityInfo record;
        record.displayName = QStringLiteral("Studio Ø");
        measureCells(record);
        DisplayUniformityMeasurementModel model(&record);
        const QString path = saveMeasurement(model);
        QVERIFY2(!path.isEmpty(), qPrintable(PalimorTest::mainLogText()));
        const QFileInfo info(path);
        // The default record has a three by three grid, and the grid size names the folder the
        // file goes into.
        QCOMPARE(info.dir().dirName(), QStringLiteral("3_3"));
        QVERIFY(info.fileName().startsWith(QStringLiteral("uni_Studio Ø_")));
        QVERIFY(info.fileName().endsWith(QStringLiteral(".duxf")));
        const QString written = readText(path);
        for (int grey = 0; grey < 3; ++grey)
            QVERIFY(written.contains(QStringLiteral("UniformityMeasurement_Gray%1").arg(grey)));

        DisplayUniformityInfo loaded;
        // The same name is given up front because the text of the second save is compared with the
        // first one below.
        loaded.displayName = record.displayName;
        DisplayUniformityMeasurementModel loadedModel(&loaded);
        int version = 0;
        std::unique_ptr<Cxf3UniformityFile1_1> document(Cxf3UniformityFile1_1::open(path, version));
        QCOMPARE(version, 3);
        QVERIFY(document);
        QVERIFY(document->loadAssetFile(path, loadedModel));
        // First, middle and last of the nine cells, counted from 0.
        for (int cell : {0, 4, 8}) {
            for (int grey = 0; grey < 3; ++grey) {
                double kelvin = 0;
                QVERIFY(closeValues(emissiveXYZ(loaded.uniformityPatches.at(cell).value(grey), &kelvin),
                                    emissiveXYZ(record.uniformityPatches.at(cell).value(grey))));
                // The readings have roughly the proportions of daylight at 6500 K, shifted a
                // little by cell, so the range is kept wide and only rejects a nonsensical
                // temperature.
                QVERIFY(kelvin > 3000 && kelvin < 10000);
                // The file holds readings only: the loaded grid keeps the
                // grey each patch shows and where.
                const Quvx::Patch shown = loaded.uniformityPatches.at(cell).value(grey);
                const Quvx::Patch saved = record.uniformityPatches.at(cell).value(grey);
                Quvx::ColorValue* shownTarget = nullptr;
                Quvx::ColorValue* savedTarget = nullptr;
                QVERIFY(shown.targetColor(shownTarget) && shownTarget);
                QVERIFY(saved.targetColor(savedTarget) && savedTarget);
                QCOMPARE(shownTarget->coordinates(), savedTarget->coordinates());
                QCOMPARE(shown.location.row, saved.location.row);
                QCOMPARE(shown.location.column, saved.location.column);
            }
        }
        // With the first file gone, the text read next can only come from the second save, even if
        // both saves chose the same name.
        QFile::remove(path);
        const QString again = saveMeasurement(loadedModel);
        // Saving what was loaded must give the same document again. The dates are stripped because
        // they differ between two saves.
        QCOMPARE(withoutDates(readText(again)), withoutDates(written));
    }

    void savingTwiceInOneSecondOverwrites()
    {
        DisplayUniformityInfo record;
        record.displayName = QStringLiteral("Twice");
        measureCells(record);
        DisplayUniformityMeasurementModel model(&record);
        QString first, second;
        // Two saves across a second boundary name two files: try again without them.
        for (int attempt = 0; attempt < 3 && (first.isEmpty() || first != second); ++attempt) {
            // The pair from the previous attempt is deleted first, otherwise the final count would
            // find those files as well.
            if (!first.isEmpty()) {
                QFile::remove(first);
                QFile::remove(second);
            }
            first = saveMeasurement(model);
            second = saveMeasurement(model);
        }
        QCOMPARE(first, second);
        QVERIFY(QFileInfo::exists(second));
        // Equal names alone would not rule out a second file under a variant of the name, so the
        // folder is searched too.
        QCOMPARE(QDir(QFileInfo(second).path()).entryList({QStringLiteral("uni_Twice_*")}).size(), 1);
    }

    void threeByThreeFileDoesNotFitAFiveByFiveGrid()
    {
        DisplayUniformityInfo record;
        record.displayName = QStringLiteral("Grid");
        measureCells(record);
        DisplayUniformityMeasurementModel model(&record);
        const QString path = saveMeasurement(model);
        QVERIFY(!path.isEmpty());
        DisplayUniformityInfo larger;
        larger.setGridSizeIndex(1);
        // Grid index 1 is the five by five grid, so the record expects 25 patches per grey while
        // the file holds 9.
        larger.createUniformityPatches(1);
        DisplayUniformityMeasurementModel largerModel(&larger);
        int version = 0;
        std::unique_ptr<Cxf3UniformityFile1_1> document(Cxf3UniformityFile1_1::open(path, version));
        PalimorTest::LogStreamCapture log(CxfIO::documentLogStream());
        QVERIFY(!document->loadAssetFile(path, largerModel));
        QVERIFY(log.text().contains(QStringLiteral("Number of patches expected: 25 but read from file: 9")));
        // The count is checked before readings are taken over: even the first cell, which the file
        // could have filled, stays unmeasured.
        QVERIFY(emissiveXYZ(larger.uniformityPatches.first().value(0)).isEmpty());
    }

    void incompleteMeasurementsAreNotSaved()
    {
        DisplayUniformityInfo empty;
        empty.uniformityPatches.clear();
        DisplayUniformityMeasurementModel emptyModel(&empty);
        QVERIFY(saveMeasurement(emptyModel).isEmpty());

        DisplayUniformityInfo record;
        record.displayName = QStringLiteral("Gap");
        measureCells(record);
        // One grey missing from one cell is enough to refuse the whole record.
        record.uniformityPatches[5][1].clearMeasurements();
        DisplayUniformityMeasurementModel model(&record);
        // Created here instead of through saveMeasurement(), because the helper returns an empty
        // name on failure and the test needs the document's own name to show that no such file
        // exists.
        std::unique_ptr<Cxf3UniformityFile1_1> document(Cxf3UniformityFile1_1::create(3));
        PalimorTest::LogStreamCapture capture(CxfIO::documentLogStream());
        QVERIFY(!document->saveAssetFile(model));
        QVERIFY(!QFileInfo::exists(document->fileName()));
        const QString log = capture.text();
        // The failure is logged twice, once where the patch is found wanting and once by the
        // caller that gave up, so the log shows the path it took.
        QVERIFY(log.contains(QStringLiteral("Cxf3UniformityFile::addMeasuredColors(): xrMeasurements() failed.")));
        QVERIFY(log.contains(QStringLiteral("Cxf3UniformityFile1_1::saveAssetFile(): addMeasuredColors()")));
        QVERIFY(!Cxf3UniformityFile1_1::create(2));
    }

    void damagedFileKeepsTheGrid()
    {
        DisplayUniformityInfo record;
        record.displayName = QStringLiteral("Damaged");
        measureCells(record);
        DisplayUniformityMeasurementModel model(&record);
        const QString path = saveMeasurement(model);
        const QString text = readText(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Cuts the text just before the first mention of the second grey, so the file breaks off
        // after a beginning that looks normal.
        file.write(text.left(text.indexOf(QStringLiteral("UniformityMeasurement_Gray1"))).toUtf8());
        file.close();
        DisplayUniformityInfo target;
        DisplayUniformityMeasurementModel targetModel(&target);
        int version = 0;
        // Three outcomes are accepted: open() throws, open() returns null, or the load returns
        // false. The checks after the block apply to all of them.
        try {
            std::unique_ptr<Cxf3UniformityFile1_1> document(Cxf3UniformityFile1_1::open(path, version));
            QVERIFY(!document || !document->loadAssetFile(path, targetModel));
        } catch (const Exception&) {
            // The version probe reports an unreadable file itself.
        }
        // The grid must keep its nine cells and still have no readings, so nothing from the intact
        // first part of the file may have been taken over.
        QCOMPARE(target.uniformityPatches.size(), 9);
        QVERIFY(emissiveXYZ(target.uniformityPatches.first().value(0)).isEmpty());
    }

    void olderFilesAreImportedOnly_data()
    {
        QTest::addColumn<int>("patchCount");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("nine patches") << 9 << true;
        QTest::newRow("four patches") << 4 << false;
    }

    void olderFilesAreImportedOnly()
    {
        QFETCH(int, patchCount);
        QFETCH(bool, accepted);
        const QString path = writeOlderFile(
            WorkspaceUtilities::displayUniformityMeasurementsFolder(3) + QStringLiteral("older.duxf"), patchCount);
        QVERIFY(!path.isEmpty());
        int version = 0;
        // The version is reported even though null is returned, which lets a caller tell an older
        // file from an unusable one and choose the importer.
        QVERIFY(!Cxf3UniformityFile1_1::open(path, version));
        QCOMPARE(version, 2);
        DisplayUniformityInfo record;
        DisplayUniformityMeasurementModel model(&record);
        Cxf3UniformityFile importer(CxfIO::documentLogStream());
        // Nine patches match the nine cells of the default grid; four do not and are refused.
        QCOMPARE(importer.loadAssetFile(path, model), accepted);
        // The message must appear for the refused file and must be absent for the accepted one;
        // comparing with the negated flag covers both rows.
        QCOMPARE(PalimorTest::mainLogText().contains(
                     QStringLiteral("Uniformity measurement set: expected 9 measurements, got %1.").arg(patchCount)),
                 !accepted);
        // Refused in both rows, so a successful import does not make this object able to save.
        QVERIFY(!importer.saveAssetFile(model));
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_Cxf3UniformityFile)
#include "tst_Cxf3UniformityFile.moc"
