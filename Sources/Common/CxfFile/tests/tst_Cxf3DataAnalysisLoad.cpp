/*
 * Tests reading measurement documents into a DataAnalysisModel, which keeps two data sets: 1 is A
 * and 2 is B. The main test writes a document from a known chart, loads it into one set and checks
 * that set's patches, name, condition and update signal, and that the other set is left alone.
 * Control-wedge workflows take another path: no model or set is passed, and loading selects
 * conditions on the model that was made last. A selected condition of -1 means none has been
 * chosen.
 */
#include "Cxf3ControlWedgeMeasurementFile.h"
#include "Cxf3MeasurementFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "DataAnalysisModel.h"
#include "MeasurementDocumentFixtures.h"
#include "PrinterQAInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// A printer-QA workflow of a wedge measured under M0 and M2 and a reference
// measured under M2, read back into qa.
bool wedgeWorkflowRoundTrip(const QString& path, PrinterQAInfo& qa)
{
    PrinterQAInfo saved;
    saved.controlWedgePatches = cmykPatches(4);
    measureSpectral(saved.controlWedgePatches, ILLUMINATION_M0, 2);
    measureSpectral(saved.controlWedgePatches, ILLUMINATION_M2, 7);
    saved.referencePatches = cmykPatches(4);
    measureLab(saved.referencePatches, ILLUMINATION_M2);
    // One patch is enough here: the chart gives the document its colour space and standard, while
    // the patches written are those of saved.
    TestChartInfo chart = measuredChart(1);
    std::unique_ptr<Cxf3ControlWedgeMeasurementFile> writer(Cxf3ControlWedgeMeasurementFile::create(path, CxfVersion1_1));
    writer->setMeasuredChart(&chart);
    if (!writer->saveWedgeWorkflow(saved, {}))
        return false;
    int version = 0;
    std::unique_ptr<Cxf3ControlWedgeMeasurementFile> reader(Cxf3ControlWedgeMeasurementFile::open(path, version));
    QMap<QString, QString> attributes;
    reader->setMeasuredChart(&chart);
    return reader->loadWedgeWorkflow(qa, attributes);
}

// A document read as part of a workflow document.
class WorkflowDocument : public Cxf3MeasurementFile1_1
{
public:
    // The workflow mark changes what load returns for a file without measurements: true instead of
    // false.
    explicit WorkflowDocument(const QString& path)
        : Cxf3MeasurementFile1_1(stream0())
    {
        setFilePath(path);
        setWorkflowDocument();
    }
};

}

// Each test writes its own files and makes its own models, so patches, conditions and signal
// counts start from nothing.
class TestCxf3DataAnalysisLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 1);
    }

    void measurementsReadIntoEitherSet_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("set");
        // Both versions are written from the same chart with M0 and M2, yet 1.1 data select M0 and
        // 1.0 data M2, so the expected condition depends on the version.
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("standard");
        // Version 1.0 data keep the standard they were stored in (no target
        // standard outside optimisation and QA), so the set's standard is -1.
        QTest::newRow("1.1 into A") << int(CxfVersion1_1) << 1 << int(ILLUMINATION_M0) << int(KOVA);
        QTest::newRow("1.1 into B") << int(CxfVersion1_1) << 2 << int(ILLUMINATION_M0) << int(KOVA);
        QTest::newRow("1.0 into A") << int(CxfVersion1_0) << 1 << int(ILLUMINATION_M2) << -1;
        QTest::newRow("1.0 into B") << int(CxfVersion1_0) << 2 << int(ILLUMINATION_M2) << -1;
    }

    // The set gets the patches, the file path as name and the conditions;
    // the other set stays empty; set A's standard is the chart's
    // measurement standard, set B's its target standard.
    void measurementsReadIntoEitherSet()
    {
        QFETCH(int, version);
        QFETCH(int, set);
        QFETCH(int, selected);
        QFETCH(int, standard);
        const QString path = m_dir.filePath(QStringLiteral("Satz %1 %2 ä.mxf").arg(version).arg(set));
        TestChartInfo written = measuredChart(6);
        QVERIFY(writeMeasurementDocument(path, version, written));

        TestChartInfo modelChart;
        PrinterQAInfo qa;
        DataAnalysisModel model(nullptr, &modelChart, &qa, nullptr);
        QSignalSpy updatesA(&model, &DataAnalysisModel::sgUpdateDataSetA);
        QSignalSpy updatesB(&model, &DataAnalysisModel::sgUpdateDataSetB);
        int read = 0;
        std::unique_ptr<Cxf3MeasurementFile> document(Cxf3MeasurementFile::open(path, read));
        QCOMPARE(read, version);
        QVERIFY(document->load(&model, set));

        const int other = set == 1 ? 2 : 1;
        QCOMPARE(model.patches(set).size(), 6);
        // Patch 4 under M2 stands for the others; its spectrum has seed 11, which no other patch
        // of the six has under either condition.
        QVERIFY(closeValues(spectralValues(model.patches(set)[4], ILLUMINATION_M2), spectralValues(written.patches()[4], ILLUMINATION_M2)));
        QCOMPARE(model.dataSetName(set), path);
        QVERIFY(model.patches(other).isEmpty());
        QVERIFY(model.dataSetName(other).isEmpty());
        Quvx::IlluminationModeList choices;
        QVERIFY(model.getIlluminationChoices(set, choices));
        QCOMPARE(choices, (Quvx::IlluminationModeList() << ILLUMINATION_M0 << ILLUMINATION_M2));
        QCOMPARE(model.getSelectedMeasurementCondition(set), selected);
        QCOMPARE(model.getSelectedMeasurementCondition(other), -1);
        QCOMPARE(updatesA.count(), set == 1 ? 1 : 0);
        QCOMPARE(updatesB.count(), set == 2 ? 1 : 0);
        if (set == 1)
            QCOMPARE(int(modelChart.measurementCalibration), standard);
        else
            QCOMPARE(int(modelChart.targetCalibration), standard);
    }

    // Without measurements the model keeps what it had; only a workflow
    // document counts that as read.
    void documentWithoutMeasurementsLeavesTheModel()
    {
        const QString path = m_dir.filePath(QStringLiteral("ohne.mxf"));
        QVERIFY(writeTargetsOnly(path, 3));
        TestChartInfo modelChart;
        PrinterQAInfo qa;
        DataAnalysisModel model(nullptr, &modelChart, &qa, nullptr);
        // Two patches and a name are put in by hand, so a load that cleared or replaced set 1
        // would be seen; the file has three patches.
        model.patches(1) = cmykPatches(2);
        model.setDataSetName(1, QStringLiteral("vorher"));
        QSignalSpy updates(&model, &DataAnalysisModel::sgUpdateDataSetA);

        LogCapture log;
        // The same file is loaded twice: the plain document returns false and logs why, the
        // workflow one returns true. The checks at the end cover both, so neither may touch the
        // model.
        Cxf3MeasurementFile1_1 plain(stream0());
        plain.setFilePath(path);
        QVERIFY(!plain.load(&model, 1));
        QVERIFY(log.has(QStringLiteral("Cxf3MeasurementFile1_1::load(): Did not find measurements.")));

        WorkflowDocument workflow(path);
        QVERIFY(workflow.load(&model, 1));

        QCOMPARE(model.patches(1).size(), 2);
        QCOMPARE(model.dataSetName(1), QStringLiteral("vorher"));
        QCOMPARE(model.getSelectedMeasurementCondition(1), -1);
        QCOMPARE(updates.count(), 0);
    }

    // A control-wedge workflow read selects the wedge's condition for set A
    // and the reference's for set B on the model made last, while it lives.
    void wedgeWorkflowSelectsOnTheApplicationModel()
    {
        const QString path = m_dir.filePath(QStringLiteral("keil.pwxf"));
        TestChartInfo modelChart;
        PrinterQAInfo qa;
        // Made first so that it is no longer the application model once the next one exists; its
        // condition must stay -1 throughout.
        DataAnalysisModel earlier(nullptr, &modelChart, &qa, nullptr);
        {
            DataAnalysisModel model(nullptr, &modelChart, &qa, nullptr);
            QCOMPARE(DataAnalysisModel::applicationModel(), &model);
            QSignalSpy updatesA(&model, &DataAnalysisModel::sgUpdateDataSetA);
            QSignalSpy updatesB(&model, &DataAnalysisModel::sgUpdateDataSetB);
            PrinterQAInfo read;
            // No model is handed to the round trip; the selection reaches the one made last. The
            // wedge has M0 and M2, of which M0 is selected; the reference has only M2.
            QVERIFY(wedgeWorkflowRoundTrip(path, read));
            QCOMPARE(model.getSelectedMeasurementCondition(1), int(ILLUMINATION_M0));
            QCOMPARE(model.getSelectedMeasurementCondition(2), int(ILLUMINATION_M2));
            QCOMPARE(updatesA.count(), 1);
            QCOMPARE(updatesB.count(), 1);
            QCOMPARE(earlier.getSelectedMeasurementCondition(2), -1);
        }
        // The role does not fall back to earlier when the inner model is destroyed: the pointer
        // becomes null.
        QVERIFY(!DataAnalysisModel::applicationModel());
        PrinterQAInfo read;
        // With no application model there is nothing to select on, and the load must still
        // succeed.
        QVERIFY(wedgeWorkflowRoundTrip(path, read));
        QCOMPARE(read.controlWedgePatches.size(), 4);
        QCOMPARE(earlier.getSelectedMeasurementCondition(2), -1);
    }

    // 0 and 3 lie just outside the two valid numbers. The file itself has measurements, so the
    // refusal comes from the set number, and both sets stay empty.
    void onlySetsOneAndTwoAreRead()
    {
        const QString path = m_dir.filePath(QStringLiteral("drei.mxf"));
        TestChartInfo written = measuredChart(2);
        QVERIFY(writeMeasurementDocument(path, CxfVersion1_1, written));
        TestChartInfo modelChart;
        PrinterQAInfo qa;
        DataAnalysisModel model(nullptr, &modelChart, &qa, nullptr);
        for (int set : {0, 3}) {
            Cxf3MeasurementFile1_1 document(stream0());
            document.setFilePath(path);
            QVERIFY(!document.load(&model, set));
        }
        QVERIFY(model.patches(1).isEmpty());
        QVERIFY(model.patches(2).isEmpty());
    }

private:
    // Holds the files of all tests and is deleted with this object, so paths must differ between
    // tests and rows.
    QTemporaryDir m_dir;
};

PALIMOR_TEST_GUILESS_MAIN(TestCxf3DataAnalysisLoad)
#include "tst_Cxf3DataAnalysisLoad.moc"
