/*
 * Checks what loading a measurement document as an anchor or reference changes beyond the object
 * passed to load(). Each test writes a document to a temporary file, sets up printer measurements
 * in the PELD standard, loads the document and compares the charts, the current workflow and,
 * where present, the data-analysis model. The loader is handed only the target chart or settings
 * model and reaches the rest through shared application state, so the printer objects have to
 * exist before load() is called. Documents of version 1.1 convert the printer measurements to
 * their own standard, and refused ones must change nothing.
 */
#include "Cxf3MeasurementFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "DataAnalysisModel.h"
#include "MeasurementDocumentFixtures.h"
#include "MeasurementModel.h"
#include "PatchVec.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// The printer measurement model over a chart measured in PELD, inside the
// current optimisation workflow.
struct PrinterMeasurements
{
    // Members are initialised before this body runs, so the chart is already filled when its
    // patches are declared to be in PELD.
    PrinterMeasurements() { Quvx::PatchVec(chart.patchesRef()).declareCalibration(PELD); }

    // The order of these three members matters: the model takes the chart's address and the
    // workflow takes the model's. C++ initialises members in order of declaration and destroys
    // them in reverse, so each one outlives its user.
    TestChartInfo chart = measuredChart(4, PELD);
    MeasurementModel model{&chart};
    CurrentWorkflow current{&model, eWorkflowType::PrinterProfileOptimization};

    WorkFlow& workflow() { return *current.workflow; }
};

// The standard the patch's spectrum of the condition is in; -2 without one.
int spectralStandard(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    Quvx::SpectralColorValue* spectral = nullptr;
    // The order of the conditions matters, since each call fills the pointer that the next one
    // uses. The fallback of -2 also stays distinct from -1, which charts report as their
    // calibration in anchorOfVersion1_0().
    if (!patch.measuredColor(condition, measured) || !measured->color().colorValue(kQuvColorSpace_Spectral, value) ||
        !value->toSpectral(spectral))
        return -2;
    return spectral->calibrationStandard();
}

// The caller owns the returned file, and the version number is dropped. In calls such as
// openDocument(path)->load(anchor) the temporary lives until the end of the full expression, so
// the file object is gone by the next statement and the checks see only what load() left behind.
std::unique_ptr<Cxf3MeasurementFile> openDocument(const QString& path)
{
    int version = 0;
    return std::unique_ptr<Cxf3MeasurementFile>(Cxf3MeasurementFile::open(path, version));
}

}

class TestCxf3ReferenceLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOptimization, 1);
    }

    // The anchor chart gets the document (its stored title wins over the
    // file name); the printer measurements are converted to its standard;
    // the reference set takes its condition.
    void anchorChartTakesTheDocument()
    {
        const QString path = m_dir.filePath(QStringLiteral("Anker ü.mxf"));
        // Five patches in KOVA against the printer's four in PELD: both the count and the standard
        // show which chart a value came from.
        TestChartInfo written = measuredChart(5, KOVA);
        written.setSelectedMeasurementCondition(ILLUMINATION_M2);
        written.setTitle(QStringLiteral("Ankerkarte ü"));
        QVERIFY(writeMeasurementDocument(path, CxfVersion1_1, written));
        PrinterMeasurements printer;
        // Confirms the starting point. Without it, finding KOVA after the load would not prove
        // that a conversion took place.
        QCOMPARE(spectralStandard(printer.chart.patches()[1], ILLUMINATION_M2), int(PELD));

        TestChartInfo anchor;
        QVERIFY(openDocument(path)->load(anchor));

        QCOMPARE(anchor.title(), QStringLiteral("Ankerkarte ü"));
        QCOMPARE(anchor.patchCount(), 5);
        QVERIFY(closeValues(spectralValues(anchor.patches()[3], ILLUMINATION_M0),
                            spectralValues(written.patches()[3], ILLUMINATION_M0)));
        QCOMPARE(int(anchor.targetCalibration), int(KOVA));
        QCOMPARE(int(printer.chart.measurementCalibration), int(KOVA));
        QCOMPARE(int(printer.chart.targetCalibration), int(KOVA));
        // Checks the patch itself as well as the chart's calibration fields, because changing the
        // label alone would leave the spectra in the old standard.
        QCOMPARE(spectralStandard(printer.chart.patches()[1], ILLUMINATION_M2), int(KOVA));
        // The written chart also holds M0 readings, but an anchor passes on only its selected
        // condition. A reference settings model gets both, as referenceModelTakesTheDocument()
        // shows.
        QCOMPARE(printer.workflow().illuminationModes(1), Quvx::IlluminationModeList() << ILLUMINATION_M2);
        QCOMPARE(printer.workflow().measurementCondition(1), int(ILLUMINATION_M2));
    }

    // The anchor column picks which load() overload is called and the measured column picks the
    // document: readings without a known standard, or targets with no readings at all. Both
    // overloads must refuse with the same log line.
    void refusals_data()
    {
        QTest::addColumn<bool>("anchor");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QString>("line");
        const QString none = QStringLiteral("Cxf3MeasurementFile1_1::load(): Did not find measurements.");
        const QString unknown =
            QStringLiteral("Cxf3MeasurementFile1_1::load(): Reference measurements do not have a known calibration.");
        QTest::newRow("anchor, no measurements") << true << false << none;
        QTest::newRow("anchor, unknown standard") << true << true << unknown;
        QTest::newRow("reference, no measurements") << false << false << none;
        QTest::newRow("reference, unknown standard") << false << true << unknown;
    }

    // A refused anchor or reference leaves the printer measurements, the
    // workflow and the data-analysis model alone.
    void refusals()
    {
        QFETCH(bool, anchor);
        QFETCH(bool, measured);
        QFETCH(QString, line);
        const QString path = m_dir.filePath(QStringLiteral("abgelehnt.mxf"));
        TestChartInfo written = measuredChart(3, CALIBRATION_STANDARD_UNKNOWN);
        QVERIFY(measured ? writeMeasurementDocument(path, CxfVersion1_1, written) : writeTargetsOnly(path, 3));
        PrinterMeasurements printer;
        PrinterQAInfo qa;
        // Both models are built for the anchor rows too, so those rows also show that a refused
        // anchor does not reach them.
        DataAnalysisModel analysis(nullptr, &printer.chart, &qa, nullptr);
        ReferenceQASettingsModel reference(nullptr, &printer.chart, &qa);

        LogCapture log;
        TestChartInfo chart;
        QVERIFY(anchor ? !openDocument(path)->load(chart) : !openDocument(path)->load(&reference));
        QVERIFY(log.has(line));
        // Here -1 means that no condition has been selected, which is the state before any load.
        QCOMPARE(reference.selectedReferenceCondition(), -1);
        QCOMPARE(analysis.getSelectedMeasurementCondition(2), -1);
        QVERIFY(qa.controlWedgePatches.isEmpty());
        // A refusal has to come before the conversion starts. If it came later, the printer chart
        // could be left partly or wholly in another standard.
        QCOMPARE(int(printer.chart.measurementCalibration), int(PELD));
        QCOMPARE(int(printer.chart.targetCalibration), int(PELD));
        QCOMPARE(spectralStandard(printer.chart.patches()[1], ILLUMINATION_M2), int(PELD));
        QVERIFY(printer.workflow().illuminationModes(1).isEmpty());
        QCOMPARE(printer.workflow().measurementCondition(1), -1);
    }

    void referenceModelTakesTheDocument_data()
    {
        // Without a data-analysis model the load still fills the reference chart and the workflow
        // but returns false, so false does not mean that nothing changed.
        QTest::addColumn<bool>("analysed");
        QTest::newRow("with data-analysis model") << true;
        QTest::newRow("without: read, but false") << false;
    }

    // The reference chart gets the document, the printer measurements its
    // standard, the reference set its conditions; the data-analysis model
    // takes the first condition for set B and the converted measurements.
    void referenceModelTakesTheDocument()
    {
        QFETCH(bool, analysed);
        const QString path = m_dir.filePath(QStringLiteral("Referenz ä.mxf"));
        TestChartInfo written = measuredChart(5, KOVA);
        written.setTitle(QStringLiteral("Referenzkarte"));
        QVERIFY(writeMeasurementDocument(path, CxfVersion1_1, written));
        PrinterMeasurements printer;
        PrinterQAInfo qa;
        // Built before the load and never passed to it; the loader has to find the model by
        // itself. The row without one leaves a null pointer here.
        std::unique_ptr<DataAnalysisModel> analysis(analysed ? new DataAnalysisModel(nullptr, &printer.chart, &qa, nullptr) : nullptr);
        ReferenceQASettingsModel model(nullptr, &printer.chart, &qa);

        // The return value depends only on whether the analysis model exists. The checks up to the
        // early return below hold for both rows.
        QCOMPARE(openDocument(path)->load(&model), analysed);

        TestChartInfo& reference = model.referenceChart();
        QCOMPARE(reference.title(), QStringLiteral("Referenzkarte"));
        QCOMPARE(reference.patchCount(), 5);
        QCOMPARE(int(reference.targetCalibration), int(KOVA));
        QCOMPARE(int(printer.chart.targetCalibration), int(KOVA));
        QCOMPARE(spectralStandard(printer.chart.patches()[2], ILLUMINATION_M0), int(KOVA));
        // Both conditions in the document are listed, and the first of them, M0, becomes the
        // selected one.
        QCOMPARE(printer.workflow().illuminationModes(1),
                 Quvx::IlluminationModeList() << ILLUMINATION_M0 << ILLUMINATION_M2);
        QCOMPARE(printer.workflow().measurementCondition(1), int(ILLUMINATION_M0));
        QCOMPARE(model.selectedReferenceCondition(), int(ILLUMINATION_M0));
        if (!analysed)
            return;
        QCOMPARE(analysis->getSelectedMeasurementCondition(2), int(ILLUMINATION_M0));
        // Four is the size of the printer chart; the reference has five patches. The control wedge
        // is therefore filled from the converted printer measurements, not from the document.
        QCOMPARE(qa.controlWedgePatches.size(), 4);
        QCOMPARE(spectralStandard(qa.controlWedgePatches[3], ILLUMINATION_M2), int(KOVA));
        QCOMPARE(int(printer.chart.measurementCalibration), int(KOVA));
    }

    // Version 1.0: the reference chart and the analysis model's conditions
    // (M2 for B, the measured chart's for A).
    void referenceOfVersion1_0()
    {
        const QString path = m_dir.filePath(QStringLiteral("altreferenz.mxf"));
        TestChartInfo written = measuredChart(3, KOVA);
        written.setTitle(QStringLiteral("Altreferenz"));
        QVERIFY(writeMeasurementDocument(path, CxfVersion1_0, written));
        PrinterMeasurements printer;
        // Gives set A a condition that differs from the M2 expected for set B, so the two results
        // below cannot be mixed up.
        printer.chart.setSelectedMeasurementCondition(ILLUMINATION_M0);
        PrinterQAInfo qa;
        DataAnalysisModel analysis(nullptr, &printer.chart, &qa, nullptr);
        ReferenceQASettingsModel model(nullptr, &printer.chart, &qa);

        QVERIFY(openDocument(path)->load(&model));
        QCOMPARE(model.referenceChart().title(), QStringLiteral("Altreferenz"));
        QCOMPARE(model.referenceChart().patchCount(), 3);
        // Compared with closeValues() instead of for equality, as the spectra have been through a
        // text file.
        QVERIFY(closeValues(spectralValues(model.referenceChart().patches()[1], ILLUMINATION_M2),
                            spectralValues(written.patches()[1], ILLUMINATION_M2)));
        QCOMPARE(analysis.getSelectedMeasurementCondition(2), int(ILLUMINATION_M2));
        QCOMPARE(analysis.getSelectedMeasurementCondition(1), int(ILLUMINATION_M0));
        // Only agreement between the two charts is checked, not which standard they share.
        QCOMPARE(int(model.referenceChart().targetCalibration), int(printer.chart.targetCalibration));
    }

    // Version 1.0: only the standard and the workflow's M2; no patches.
    // The data keep the standard they were stored in, so the chart's is -1.
    void anchorOfVersion1_0()
    {
        const QString path = m_dir.filePath(QStringLiteral("alt.mxf"));
        TestChartInfo written = measuredChart(3, KOVA);
        QVERIFY(writeMeasurementDocument(path, CxfVersion1_0, written));
        PrinterMeasurements printer;
        TestChartInfo anchor;
        // The load returns true although the anchor receives no patches. Code that needs patches
        // from an anchor has to check the count itself.
        QVERIFY(openDocument(path)->load(anchor));
        QCOMPARE(anchor.patchCount(), 0);
        QCOMPARE(int(anchor.targetCalibration), -1);
        QCOMPARE(int(anchor.measurementCalibration), -1);
        // The printer chart stays in PELD: unlike a version 1.1 anchor, this one triggers no
        // conversion.
        QCOMPARE(int(printer.chart.measurementCalibration), int(PELD));
        QCOMPARE(printer.workflow().illuminationModes(1), Quvx::IlluminationModeList() << ILLUMINATION_M2);
        QCOMPARE(printer.workflow().measurementCondition(1), int(ILLUMINATION_M2));
    }

private:
    QTemporaryDir m_dir;
};

PALIMOR_TEST_MAIN(TestCxf3ReferenceLoad)
#include "tst_Cxf3ReferenceLoad.moc"
