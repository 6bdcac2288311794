/*
 * Checks that display measurement documents keep patches, targets, measurements, flare values and
 * options through a save and a load, and that incomplete or unreadable data is handled without
 * harm to existing records. FilledStore supplies the same full record to the tests. They save it
 * with one document object and load it with another into fresh records, so that only the file
 * links the two. groupsOfText() shows which object groups a written text holds. The last tests do
 * the same for the texts that CxfWrapper makes without a file.
 */
#include "Cxf3DisplayMeasurementFile.h"
#include "CxfTestSupport.h"
#include "CxfWrapper.h"
#include "DisplayFixtures.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "LabColorValue.h"
#include "LogStreamCapture.h"
#include "LogText.h"
#include "SpectralColorValue.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace DisplayTest;
using CxfTest::withoutDates;

namespace {

// A file that cannot be opened gives a null string, the same as an empty file as far as the
// comparisons go.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The names are sorted so that expected lists do not depend on the order in the document. Text
// that cannot be parsed gives an empty list, which is why tests for a missing group also check
// that another one is present.
QStringList groupsOfText(const QString& text)
{
    Cxf3DisplayMeasurementFile document(CxfIO::documentLogStream());
    QStringList names;
    if (document.parseText(text))
        document.objectTypes(names);
    names.sort();
    return names;
}

// Profile, optimisation, spot and image sets (4, 3, 2, 2 patches), the spot
// colours with L*a*b* and spectral targets, and two flare values.
struct FilledStore
{
    DisplayMeasurementInfo store;
    // The store is given the addresses of these two values, so they are members and live as long
    // as the FilledStore. A copy of the struct would still point to the values of the original.
    Quvx::MeasuredColorValue flare[2];

    FilledStore()
    {
        Quvx::PatchList_t profile = rgbPatches(4);
        measureEmissive(profile, 1);
        Quvx::PatchList_t optimisation = rgbPatches(3, 2);
        measureEmissive(optimisation, 4);
        Quvx::PatchList_t spots = rgbPatches(2, 3);
        // The image patches get targets but, unlike the other three sets, are never measured. No
        // measurement group for them may appear in a document.
        Quvx::PatchList_t image = rgbPatches(2, 5);
        for (int i = 0; i < 2; ++i) {
            // The lightness depends on i, 40 and 41 here, so a patch that comes back in the wrong
            // place is noticed.
            spots[i].addTargetColor(new Quvx::LabColorValue(40.0 + i, 12.5, -7.25, kQuvIlluminant_D50, 0));
            QVector<double> spectrum;
            // Thirty-six bands rising from 0.05 to 0.75 for the first patch and from 0.06 to 0.76
            // for the second, so swapped bands or swapped patches would both show.
            for (int band = 0; band < 36; ++band)
                spectrum.append(0.05 + 0.02 * band + 0.01 * i);
            spots[i].addTargetColor(new Quvx::SpectralColorValue(spectrum, KOVA));
            image[i].addTargetColor(new Quvx::LabColorValue(70.0 - i, -3.0, 18.0, kQuvIlluminant_D50, 0));
        }
        measureEmissive(spots, 7);
        // The first argument is the kind of patch set, and the tests below use the same numbers: 0
        // profile, 1 optimisation, 2 spot colours, 3 image colours.
        store.setMeasurements(0, profile);
        store.setMeasurements(1, optimisation);
        store.setMeasurements(2, spots);
        store.setMeasurements(3, image);
        for (int i = 0; i < 2; ++i) {
            flare[i].setMeasurementCondition(ILLUMINATION_EMISSIVE);
            flare[i].addColorValue(new Quvx::XYZColorValue(0.4 + i, 0.42 + i, 0.45 + i));
        }
        store.setFlareMeasurements({&flare[0], &flare[1]});
    }
};

}

class tst_Cxf3DisplayMeasurementFile : public QObject
{
    Q_OBJECT

private:
    // One folder serves all tests and data rows of the run, so each test uses file names of its
    // own or overwrites what an earlier row left.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void workflowDocumentRoundTrips()
    {
        FilledStore filled;
        DisplayProfileOptionsInfo options;
        options.setGammaValue(2.4);
        options.setStandardChartType(1);
        // The umlaut in the file name and the letters of this value lie outside ASCII, so a wrong
        // text encoding on either way would break the round trip.
        const QMap<QString, QString> attributes = {{QStringLiteral("WorkflowStep"), QStringLiteral("19")},
                                                   {QStringLiteral("Kunde"), QStringLiteral("Ærø Grafik")}};
        Cxf3DisplayMeasurementFile writer(CxfIO::documentLogStream());
        QVERIFY2(writer.saveWorkflowFile(options, filled.store, attributes, path(QStringLiteral("Büro.dwxf")), true),
                 qPrintable(PalimorTest::displayLogText()));
        const QString written = readText(path(QStringLiteral("Büro.dwxf")));
        // The list is in sorted order, as groupsOfText() returns it. Targets, their L*a*b* and
        // spectral values and the measurements form separate groups, and there is none for image
        // measurements.
        QCOMPARE(groupsOfText(written),
                 (QStringList{QStringLiteral("FlareMeasurement"), QStringLiteral("ImageExtractedTarget"),
                              QStringLiteral("ImageExtractedTargetLab"), QStringLiteral("Measurement"),
                              QStringLiteral("OptMeasurement"), QStringLiteral("OptTarget"),
                              QStringLiteral("SpotColorMeasurement"), QStringLiteral("SpotColorTarget"),
                              QStringLiteral("SpotColorTargetLab"),
                              QStringLiteral("SpotColorTargetSpectral"), QStringLiteral("Target")}));

        DisplayProfileOptionsInfo readOptions;
        DisplayMeasurementInfo readStore;
        QMap<QString, QString> readAttributes;
        Cxf3DisplayMeasurementFile reader(CxfIO::documentLogStream());
        QVERIFY(reader.loadWorkflowFile(path(QStringLiteral("Büro.dwxf")), readOptions, readStore, readAttributes, 39));
        QCOMPARE(readAttributes.value(QStringLiteral("Kunde")), QStringLiteral("Ærø Grafik"));
        QCOMPARE(readOptions.gammaValue(), 2.4);
        QCOMPARE(readOptions.standardChartType(), 1);
        QCOMPARE(readStore.displayMeasurements(0).size(), 4);
        QVERIFY(readStore.hasCompleteMeasurements(0));
        QVERIFY(readStore.hasCompleteMeasurements(1));
        // The last of the three optimisation patches is compared, which also shows that the order
        // of the patches was kept.
        QCOMPARE(emissiveXYZ(readStore.displayMeasurements(1).at(2)),
                 emissiveXYZ(filled.store.displayMeasurements(1).at(2)));
        QCOMPARE(targetOf(readStore.displayMeasurements(2).at(1), kQuvColorSpace_Spectral),
                 targetOf(filled.store.displayMeasurements(2).at(1), kQuvColorSpace_Spectral));
        QCOMPARE(targetOf(readStore.displayMeasurements(3).at(0), kQuvColorSpace_Lab),
                 targetOf(filled.store.displayMeasurements(3).at(0), kQuvColorSpace_Lab));
        QCOMPARE(readStore.flareMeasurements().size(), 2);

        // Writing the loaded records again must give the same text apart from the dates. This
        // catches a loss in fields that the comparisons above do not look at.
        Cxf3DisplayMeasurementFile again(CxfIO::documentLogStream());
        QVERIFY(again.saveWorkflowFile(readOptions, readStore, readAttributes, path(QStringLiteral("again.dwxf")), true));
        QCOMPARE(withoutDates(readText(path(QStringLiteral("again.dwxf")))), withoutDates(written));
        // Loading creates the flare values on the heap and the test has to delete them. Those of
        // filled are members and must not be deleted.
        qDeleteAll(readStore.flareMeasurements());
    }

    // A display calibrated in its own tables is profiled with its native white
    // and tone; its workflow document keeps the targets chosen for it, and
    // the record stays calibrated.
    void workflowOfACalibratedDisplayKeepsTheTargets()
    {
        FilledStore filled;
        DisplayProfileOptionsInfo options;
        options.setWhitePointType(DisplayProfileOptionsInfo::DaylightTemperature);
        options.setWhitePointTemperature(5000);
        options.setLuminanceType(DisplayProfileOptionsInfo::LuminanceStandard);
        options.setLuminanceValue(160.0);
        options.setGammaType(DisplayProfileOptionsInfo::GammaSRGB);
        options.setHardwareCalibrated(true);
        Cxf3DisplayMeasurementFile writer(CxfIO::documentLogStream());
        QVERIFY(writer.saveWorkflowFile(options, filled.store, {}, path(QStringLiteral("calibrated.dwxf")), true));
        QVERIFY(options.hardwareCalibrated());

        // The targets are checked in a separate record, so they have to come from the document and
        // not from the options that were saved.
        DisplayProfileOptionsInfo read;
        DisplayMeasurementInfo readStore;
        QMap<QString, QString> attributes;
        Cxf3DisplayMeasurementFile reader(CxfIO::documentLogStream());
        QVERIFY(reader.loadWorkflowFile(path(QStringLiteral("calibrated.dwxf")), read, readStore, attributes, 39));
        // Deleted before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would skip the clean-up.
        qDeleteAll(readStore.flareMeasurements());
        QCOMPARE(read.whitePointType(), int(DisplayProfileOptionsInfo::DaylightTemperature));
        QCOMPARE(read.whitePointTemperature(), 5000);
        QCOMPARE(read.luminanceValue(), 160.0);
        QCOMPARE(read.gammaType(), int(DisplayProfileOptionsInfo::GammaSRGB));
        QVERIFY(readStore.hasCompleteMeasurements(0));
    }

    void patchSetHoldsTargetsOnly()
    {
        FilledStore filled;
        DisplayProfileOptionsInfo options;
        Cxf3DisplayMeasurementFile writer(CxfIO::documentLogStream());
        // The store is fully measured, so the missing measurement and flare groups are due to the
        // false passed as the last argument.
        QVERIFY(writer.saveFile(options, filled.store, path(QStringLiteral("set.dptf")), false));
        const QStringList groups = groupsOfText(readText(path(QStringLiteral("set.dptf"))));
        QVERIFY(!groups.contains(QStringLiteral("Measurement")));
        QVERIFY(!groups.contains(QStringLiteral("FlareMeasurement")));
        // Also guards the two checks before it, which would pass for a text that could not be
        // parsed at all.
        QVERIFY(groups.contains(QStringLiteral("SpotColorTargetSpectral")));

        Cxf3DisplayMeasurementFile measured(CxfIO::documentLogStream());
        QVERIFY(measured.saveFile(options, filled.store, path(QStringLiteral("all.dmxf")), true));
        DisplayProfileOptionsInfo readOptions;
        DisplayMeasurementInfo readStore;
        Cxf3DisplayMeasurementFile reader(CxfIO::documentLogStream());
        // The file was saved with its measurements, yet with 18 as the last argument only the
        // patches arrive: no emissive values and no flare. The workflow test, which passes 39,
        // gets both.
        QVERIFY(reader.loadFile(path(QStringLiteral("all.dmxf")), readOptions, readStore, 18));
        QCOMPARE(readStore.displayMeasurements(0).size(), 4);
        QVERIFY(emissiveXYZ(readStore.displayMeasurements(0).first()).isEmpty());
        QVERIFY(!readStore.hasFlareMeasurements());
    }

    void incompleteKindIsWrittenWithoutMeasurements()
    {
        FilledStore filled;
        // One of four patches loses its measurement. The whole Measurement group then has to be
        // left out, since a group with three entries would no longer match the four targets.
        filled.store.displayMeasurements(0)[2].clearMeasurements();
        DisplayProfileOptionsInfo options;
        Cxf3DisplayMeasurementFile writer(CxfIO::documentLogStream());
        QVERIFY(writer.saveFile(options, filled.store, path(QStringLiteral("gap.dmxf")), true));
        const QStringList groups = groupsOfText(readText(path(QStringLiteral("gap.dmxf"))));
        QVERIFY(groups.contains(QStringLiteral("Target")));
        QVERIFY(!groups.contains(QStringLiteral("Measurement")));

        DisplayProfileOptionsInfo readOptions;
        DisplayMeasurementInfo readStore;
        // Five patches are put in beforehand where the file has two. The load has to replace them,
        // not add to them, hence the size of 2 below.
        readStore.setMeasurements(3, rgbPatches(5));
        Cxf3DisplayMeasurementFile reader(CxfIO::documentLogStream());
        // The capture starts before the load, so the text it holds about the missing Measurement
        // group comes from this reader. The load itself still succeeds.
        PalimorTest::LogStreamCapture log(CxfIO::documentLogStream());
        QVERIFY(reader.loadFile(path(QStringLiteral("gap.dmxf")), readOptions, readStore, 19));
        QCOMPARE(readStore.displayMeasurements(0).size(), 4);
        QVERIFY(!readStore.hasCompleteMeasurements(0));
        QVERIFY(log.text().contains(QStringLiteral("ObjectType: Measurement")));
        QCOMPARE(readStore.displayMeasurements(3).size(), 2);
        qDeleteAll(readStore.flareMeasurements());
    }

    void flareWithoutXYZWritesNothing()
    {
        FilledStore filled;
        // Has a measurement condition but no colour value. It stands second, after a good one, so
        // the save has to check every flare value and leave no file behind when one fails.
        Quvx::MeasuredColorValue bad;
        bad.setMeasurementCondition(ILLUMINATION_EMISSIVE);
        filled.store.setFlareMeasurements({&filled.flare[0], &bad});
        DisplayProfileOptionsInfo options;
        Cxf3DisplayMeasurementFile writer(CxfIO::documentLogStream());
        QVERIFY(!writer.saveFile(options, filled.store, path(QStringLiteral("flare.dmxf")), true));
        QVERIFY(!QFile::exists(path(QStringLiteral("flare.dmxf"))));
    }

    // A document given no stream (the display stream before the streams are
    // made) reports a failed write in the general stream.
    void failedWriteWithoutAStream()
    {
        FilledStore filled;
        DisplayProfileOptionsInfo options;
        PalimorTest::LogStreamCapture log(CxfIO::documentLogStream());
        Cxf3DisplayMeasurementFile writer(nullptr);
        QVERIFY(writer.logStream());
        // The folder nowhere is never created, so the file cannot be opened for writing.
        QVERIFY(!writer.saveFile(options, filled.store, path(QStringLiteral("nowhere/none.dmxf")), true));
        QVERIFY(log.text().contains(QStringLiteral("none.dmxf")));
    }

    // The words half and bare are markers that the test replaces with generated text; the other
    // contents are written to the file as they stand.
    void damagedFilesLeaveTheRecords_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("cut in half") << QStringLiteral("half");
        QTest::newRow("not CxF3") << QStringLiteral("<html><body>Kein CxF</body></html>");
        QTest::newRow("empty") << QString();
        QTest::newRow("CxF3 without display settings") << QStringLiteral("bare");
    }

    void damagedFilesLeaveTheRecords()
    {
        QFETCH(QString, content);
        FilledStore filled;
        DisplayProfileOptionsInfo options;
        Cxf3DisplayMeasurementFile writer(CxfIO::documentLogStream());
        QVERIFY(writer.saveFile(options, filled.store, path(QStringLiteral("whole.dmxf")), true));
        QString text = readText(path(QStringLiteral("whole.dmxf")));
        text = content == QStringLiteral("half") ? text.left(text.size() / 2) : content;
        if (content == QStringLiteral("bare")) {
            Cxf3DisplayMeasurementFile bare(CxfIO::documentLogStream());
            // A document that was given no data still writes a proper CxF frame. Reading it must
            // fail for the lack of display settings, not because of broken XML.
            text = bare.writeToString();
            QVERIFY(text.contains(QStringLiteral("CxF")));
        }
        // The rows share this file name. Truncating ensures that a shorter text, such as the empty
        // one, is not followed by the rest of the row before.
        QFile file(path(QStringLiteral("damaged.dmxf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();

        DisplayProfileOptionsInfo readOptions;
        // Gamma 1.7 and seven patches differ from what the saved file holds, which has four
        // profile patches. A load that fails half-way after changing a record would therefore be
        // seen.
        readOptions.setGammaValue(1.7);
        DisplayMeasurementInfo readStore;
        readStore.setMeasurements(0, rgbPatches(7));
        Cxf3DisplayMeasurementFile reader(CxfIO::documentLogStream());
        QVERIFY(!reader.loadFile(path(QStringLiteral("damaged.dmxf")), readOptions, readStore, 39));
        QCOMPARE(readStore.displayMeasurements(0).size(), 7);
        QCOMPARE(readOptions.gammaValue(), 1.7);
        // The same file is also refused when it is read as a profile, and the patches already in
        // the store must survive that as well.
        Cxf3DisplayMeasurementFile profileReader(CxfIO::documentLogStream());
        QVERIFY(!profileReader.loadFromProfile(path(QStringLiteral("damaged.dmxf")), readOptions, readStore, 19));
        QCOMPARE(readStore.displayMeasurements(0).size(), 7);
    }

    void optionsTextKeepsTheTargets()
    {
        DisplayProfileOptionsInfo options;
        // The record counts as calibrated, but the text must carry the gamma chosen for it, 2.4,
        // and the flag must still be set after the call.
        options.setHardwareCalibrated(true);
        options.setGammaValue(2.4);
        const QString text = CxfWrapper::getInstance()->displayProfileOptionsToCxf(options, 1);
        QVERIFY(!text.isEmpty());
        QVERIFY(options.hardwareCalibrated());
        QuvProfileParamsRef params = CxfWrapper::getInstance()->profileParamsFromCxf(text);
        QVERIFY(params);
        DisplayProfileOptionsInfo read;
        // The calibrated state does not travel with the text: the record read from it has the
        // targets but is not marked as calibrated.
        QVERIFY(read.loadFromDisplayParams(params, 16));
        QVERIFY(!read.hardwareCalibrated());
        QCOMPARE(read.gammaValue(), 2.4);
        // The parameters were created by profileParamsFromCxf() and are released here once read
        // has taken its values from them.
        QuvProfileDisplayParamsRelease(params);

        options.setWhitePointType(5);
        // With this white point type, two measurement values make the conversion fail and the text
        // comes back empty. The calibrated flag has to be intact on this path too.
        options.setWhiteMeasurementValues({1, 2});
        QVERIFY(CxfWrapper::getInstance()->displayProfileOptionsToCxf(options, 1).isEmpty());
        QVERIFY(options.hardwareCalibrated());
    }

    void displayMeasurementsText()
    {
        FilledStore filled;
        // One profile patch without a measurement and an empty optimisation set leave only the
        // profile targets to write. The spot, image and flare data are still in the store, but
        // this text does not include them.
        filled.store.displayMeasurements(0)[1].clearMeasurements();
        filled.store.clearList(1);
        const QString text = CxfWrapper::getInstance()->serializeDisplayMeasurementsToCxf(filled.store, nullptr);
        QCOMPARE(groupsOfText(text), QStringList{QStringLiteral("Target")});

        // Without profile patches there is nothing to serialise, even though the spot and image
        // sets are still filled. The result is an empty text and an entry in the display log.
        filled.store.setMeasurements(0, Quvx::PatchList_t());
        QVERIFY(CxfWrapper::getInstance()->serializeDisplayMeasurementsToCxf(filled.store, nullptr).isEmpty());
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Error marshaling display measurement data to cxf.")));
    }
};

// These tests show no windows or message boxes, so they run without a GUI application, unlike the
// workflow tests.
PALIMOR_TEST_GUILESS_MAIN(tst_Cxf3DisplayMeasurementFile)
#include "tst_Cxf3DisplayMeasurementFile.moc"
