/*
 * Checks that OBC parameter files written in versions 1.0 and 1.1 load back into the step's chart,
 * its OBC record and the models that watch them. A test fills one OBCModels set, saves it through
 * a document or through the model itself, then opens the file with a second, separate set and
 * compares the two. Signal spies record which workflow steps are announced and in what order. The
 * workflow type is set once for the whole class before the tests run, and the files go into one
 * temporary directory under different names.
 */
#include "Cxf3OBCParametersFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "MeasurementDocumentFixtures.h"
#include "MeasurementModel.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// CMYK patches measured under the conditions given, on the
// second-generation hand-held instrument.
TestChartInfo obcChart(int count, const QList<eIlluminationMode>& conditions)
{
    TestChartInfo chart;
    chart.colorSpace = 1;
    chart.setMeasurementDevice(1);
    Quvx::PatchList_t patches = cmykPatches(count);
    // The last argument varies with the condition, so M0 and M2 are not filled from the same input
    // and a swap between them can be noticed when the spectra are compared.
    for (eIlluminationMode condition : conditions)
        measureSpectral(patches, condition, 3 + condition);
    chart.setPatches(patches, QStringLiteral("All"));
    chart.setMeasurementCalibration(KOVA, eWorkflowType::PrinterProfileOBC);
    return chart;
}

// Gives the record four gray patches under both M0 and M2, so a failure to load in these tests
// cannot come from a gray chart that lacks a condition.
void fillGrayChart(OBCInfo& obc)
{
    Quvx::PatchList_t grays = cmykPatches(4);
    measureSpectral(grays, ILLUMINATION_M0, 11);
    measureSpectral(grays, ILLUMINATION_M2, 17);
    obc.setPatches(grays);
    obc.grayChartType = OBCGrayChartSecondGeneration;
    // The four indices are positions in the patch list set above, so with four patches they run
    // from 0 to 3. They are passed as strings, as the attribute map holds them, and read back as
    // numbers, for example n35Index() as 3.
    obc.fromAttributeMap({{QStringLiteral("TitleString"), QStringLiteral("Graukarte Ü")},
                          {QStringLiteral("GlossLevel"), QStringLiteral("1")}, {QStringLiteral("N8Index"), QStringLiteral("0")},
                          {QStringLiteral("N65Index"), QStringLiteral("1")}, {QStringLiteral("N5Index"), QStringLiteral("2")},
                          {QStringLiteral("N35Index"), QStringLiteral("3")}});
}

// Takes the first argument of each recorded emission, in the order of emission. It relies on
// eWorkflowStep being registered as a meta type, since the spy keeps arguments as QVariant.
QList<int> stepsOf(const QSignalSpy& spy)
{
    QList<int> steps;
    for (const QList<QVariant>& call : spy)
        steps << int(call.at(0).value<eWorkflowStep>());
    return steps;
}

// The models of the OBC step over their own chart and OBC record.
struct OBCModels
{
    TestChartInfo chart;
    OBCInfo obc;
    // The model keeps the addresses of the two members above, which are declared first so that
    // they exist before it and outlive it. Tests therefore assign new content to chart and obc in
    // place; the set as a whole should not be copied, as the pointers would still lead to the
    // source.
    OBCParametersModel model{nullptr, nullptr, &chart, &obc};
};

}

class TestOBCParametersLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSignalSpy can only record arguments of a registered type, so this has to happen before
        // the first spy on a step signal is created.
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        // Messages are swallowed for all tests in this class; those that care about an error look
        // in the log instead.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
    }

    void announcingTellsStepsChartAndView()
    {
        OBCModels models;
        QSignalSpy steps(&models.model, &OBCParametersModel::sgAnimateUpdate);
        QSignalSpy chart(&models.model, &OBCParametersModel::sgTestChartInfoUpdated);
        QSignalSpy grays(&models.model, &OBCParametersModel::sgOBCGreyChartThreadFinished);
        QSignalSpy view(&models.model, &OBCParametersModel::sgUpdateView);
        QCOMPARE(models.model.grayChartState(), -1);
        // The announcement works without a document. It moves the gray chart state from -1 to 1
        // and emits steps 6, 7, 8 and 11 in that order, while the chart, gray chart and view
        // signals each come once.
        QVERIFY(models.model.notifyOBCDataLoaded(nullptr));
        QCOMPARE(stepsOf(steps), (QList<int>{6, 7, 8, 11}));
        QCOMPARE(chart.count(), 1);
        QCOMPARE(grays.count(), 1);
        QCOMPARE(grays.first().at(0).toBool(), true);
        QCOMPARE(view.count(), 1);
        QCOMPARE(models.model.grayChartState(), 1);
    }

    // A version 1.1 file fills the step's chart and OBC record; the
    // measurement model marks its steps and data set 0 gets the conditions,
    // the document's own condition selected.
    // The title the document holds (the OBC record's, written last) wins
    // over the file's name.
    void parametersFileLoadsIntoTheModels()
    {
        const QString path = m_dir.filePath(QStringLiteral("Grau Ö.oxf"));
        OBCModels saved;
        saved.chart = obcChart(5, {ILLUMINATION_M0, ILLUMINATION_M2});
        // Chart title, OBC title and file name are all different here, so the title found after
        // loading shows which of the three was used.
        saved.chart.setTitle(QStringLiteral("Prüfkarte"));
        saved.chart.setSelectedMeasurementCondition(ILLUMINATION_M2);
        fillGrayChart(saved.obc);
        {
            // The inner block destroys the writing document before the same path is opened for
            // reading, so nothing of the writer is still pending or holding the file.
            std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(path, CxfVersion1_1));
            // The overload taking a chart and a record is called on the 1.1 class, so create()
            // must have returned that type for the version asked for.
            QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(document.get())->saveOBCFile(saved.chart, saved.obc));
        }
        OBCModels loaded;
        // This model works on the same chart object that the OBC model loads into, which is why
        // its own steps can be checked after the load.
        MeasurementModel measurements(&loaded.chart);
        // Makes a workflow around the measurement model current for the length of the test. The
        // load reaches that model through it, as load() itself is given only the OBC model.
        CurrentWorkflow current(&measurements, eWorkflowType::PrinterProfileOBC);
        WorkFlow* workflow = current.workflow.get();
        QVERIFY(workflow);
        QSignalSpy green(&measurements, &MeasurementModel::sgAnimateUpdate);
        QSignalSpy announced(&loaded.model, &OBCParametersModel::sgAnimateUpdate);

        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::open(path, version));
        QCOMPARE(version, int(CxfVersion1_1));
        QVERIFY(document->load(&loaded.model));

        QCOMPARE(loaded.chart.patchCount(), 5);
        QCOMPARE(loaded.chart.title(), QStringLiteral("Graukarte Ü"));
        QVERIFY(closeValues(spectralValues(loaded.chart.patches()[3], ILLUMINATION_M2),
                            spectralValues(saved.chart.patches()[3], ILLUMINATION_M2)));
        QCOMPARE(loaded.obc.patches().size(), 4);
        QVERIFY(closeValues(spectralValues(loaded.obc.patches()[2], ILLUMINATION_M0),
                            spectralValues(saved.obc.patches()[2], ILLUMINATION_M0)));
        // Comparing the whole attribute map covers title, gloss level and the four gray indices in
        // one go.
        QCOMPARE(loaded.obc.toAttributeMap(), saved.obc.toAttributeMap());
        // The four announcements are the steps 6, 7, 8 and 11; the measurement model below marks
        // only 6, 7 and 8.
        QCOMPARE(announced.count(), 4);
        QCOMPARE(loaded.model.grayChartState(), 1);
        QCOMPARE(stepsOf(green), (QList<int>{6, 7, 8}));
        QCOMPARE(MeasurementModel::heldConditions(loaded.chart.patchesRef()),
                 (Quvx::IlluminationModeList() << ILLUMINATION_M0 << ILLUMINATION_M2));
    }

    // A chart measured under one condition only is no OBC document: false,
    // the line, and the step's chart and OBC record as they were.
    void singleConditionKeepsTheModels()
    {
        const QString path = m_dir.filePath(QStringLiteral("nur-m2.oxf"));
        OBCModels saved;
        // Only the main chart lacks M0. The gray chart still has both conditions, so the refusal
        // is caused by the chart alone.
        saved.chart = obcChart(3, {ILLUMINATION_M2});
        fillGrayChart(saved.obc);
        {
            std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(path, CxfVersion1_1));
            QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(document.get())->saveOBCFile(saved.chart, saved.obc));
        }
        OBCModels loaded;
        // The target set starts with two patches and its own title while the file holds three, so
        // a partial load would change the count or the title.
        loaded.chart = obcChart(2, {ILLUMINATION_M0, ILLUMINATION_M2});
        loaded.chart.setTitle(QStringLiteral("vorher"));
        QSignalSpy announced(&loaded.model, &OBCParametersModel::sgAnimateUpdate);
        // The capture has to exist before load() runs, or the expected line would be missed.
        LogCapture log;
        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::open(path, version));
        QVERIFY(!document->load(&loaded.model));
        QVERIFY(log.has(QStringLiteral("Cxf3OBCParametersFile1_1::load(): Both M0 and M2 measurements are required for OBC.")));
        QCOMPARE(loaded.chart.patchCount(), 2);
        QCOMPARE(loaded.chart.title(), QStringLiteral("vorher"));
        // The gray patches in the file are complete, yet they must not reach the record either:
        // the load is all or nothing.
        QVERIFY(loaded.obc.patches().isEmpty());
        QCOMPARE(announced.count(), 0);
    }

    // The model's own writer gives a version 1.0 file that loads back.
    void modelFileOfVersion1_0RoundTrips()
    {
        const QString path = m_dir.filePath(QStringLiteral("alt.oxf"));
        OBCModels saved;
        saved.chart = obcChart(4, {ILLUMINATION_M0, ILLUMINATION_M2});
        saved.chart.setTitle(QStringLiteral("Graukarte Ü"));
        fillGrayChart(saved.obc);
        // The model writes the file directly, without a document object. Saving also renames the
        // OBC record after the file, from "Graukarte Ü" to "alt" for alt.oxf.
        QVERIFY(saved.model.saveMeasurementFileWithOBC(path));
        // The file names the OBC record.
        QCOMPARE(saved.obc.title(), QStringLiteral("alt"));

        OBCModels loaded;
        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::open(path, version));
        QCOMPARE(version, int(CxfVersion1_0));
        QVERIFY(document->load(&loaded.model));
        QCOMPARE(loaded.chart.patchCount(), 4);
        // The chart keeps its own title through the round trip, although the OBC record was
        // renamed to "alt" during the save.
        QCOMPARE(loaded.chart.title(), QStringLiteral("Graukarte Ü"));
        QCOMPARE(loaded.obc.patches().size(), 4);
        QCOMPARE(loaded.obc.n35Index(), 3);
        QCOMPARE(loaded.obc.grayChartType, int(OBCGrayChartSecondGeneration));
        QCOMPARE(loaded.model.grayChartState(), 1);
    }

    // Supplies the rows for documentSavesTheModels(), which Qt Test runs once for each version.
    void documentSavesTheModels_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("1.0") << int(CxfVersion1_0);
        QTest::newRow("1.1") << int(CxfVersion1_1);
    }

    // Saving through the document gives a file of its version that loads
    // back; version 1.0 keeps the model's file rather than overwriting it
    // with the document's own empty stream.
    void documentSavesTheModels()
    {
        QFETCH(int, version);
        // The version is part of the name, so the two rows do not read or overwrite each other's
        // file.
        const QString path = m_dir.filePath(QStringLiteral("gespeichert %1.oxf").arg(version));
        OBCModels saved;
        saved.chart = obcChart(4, {ILLUMINATION_M0, ILLUMINATION_M2});
        fillGrayChart(saved.obc);
        {
            // The document is gone before the file is read back, so the check also covers whatever
            // its destruction does to a file the model has already written.
            std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(path, version));
            QVERIFY(document->saveOBCFile(&saved.model));
        }
        OBCModels loaded;
        int read = 0;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::open(path, read));
        // The version found on opening must be the one passed to create(), which shows that the
        // save kept the format asked for.
        QCOMPARE(read, version);
        QVERIFY(document->load(&loaded.model));
        QCOMPARE(loaded.chart.patchCount(), 4);
        QCOMPARE(loaded.obc.patches().size(), 4);
        QVERIFY(closeValues(spectralValues(loaded.obc.patches()[3], ILLUMINATION_M2),
                            spectralValues(saved.obc.patches()[3], ILLUMINATION_M2)));
        QCOMPARE(loaded.obc.n8Index(), 0);
    }

    // Covers two ways in which saving can fail, an empty name and a file in a directory that was
    // never created. Both must return false and leave their own log line, the second one with the
    // path.
    void modelFileNeedsAWritablePath()
    {
        OBCModels models;
        models.chart = obcChart(2, {ILLUMINATION_M0, ILLUMINATION_M2});
        fillGrayChart(models.obc);
        QVERIFY(!models.model.saveMeasurementFileWithOBC(QString()));
        QVERIFY(mainLogText().contains(QStringLiteral("Empty save file name")));
        const QString blocked = m_dir.filePath(QStringLiteral("fehlt/datei.oxf"));
        QVERIFY(!models.model.saveMeasurementFileWithOBC(blocked));
        QVERIFY(mainLogText().contains(QStringLiteral("Could not save file, error opening file. filename: %1").arg(blocked)));
    }

private:
    // Lives as long as the test object, so files stay available across its tests, and is removed
    // with its content afterwards.
    QTemporaryDir m_dir;
};

PALIMOR_TEST_MAIN(TestOBCParametersLoad)
#include "tst_OBCParametersLoad.moc"
