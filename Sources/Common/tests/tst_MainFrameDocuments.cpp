#include "CreateProfileWorkflowModel.h"
#include "Cxf3OBCParametersFile.h"
#include "Cxf3PatchSetFile.h"
#include "CxfMessages.h"
#include "CxfDocumentFixtures.h"
#include "CxfWrapper.h"
#include "DataAnalysisModel.h"
#include "MainFrame.h"
#include "MeasurementModel.h"
#include "ModelFactory.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "../Workflow/tests/ModalAnswer.h"
#include "PatchWedgeView.h"
#include "ReferenceQASettingsView.h"
#include "PrinterChartFixtures.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"
#include "ViewingIlluminant.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowView.h"
#include "WorkflowButton.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

// The main window's workflow documents over the model factory's records, as
// the program builds them at start-up.
class tst_MainFrameDocuments : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TestChartWrapper m_chartWrapper;
    std::unique_ptr<ModelFactory> m_factory;
    std::unique_ptr<MainFrame> m_frame;

    void fillPrinterRecords(int levels, double inkLimit)
    {
        TestChartInfo* chart = m_factory->testChartInfo();
        chart->colorSpace = 1;
        chart->setSelectedMeasurementCondition(ILLUMINATION_M2);
        chart->setPatches(FacadeTest::cmykPatches(levels), QStringLiteral("All"));
        m_factory->profileSettingsInfo()->setColorSpace(1);
        m_factory->profileSettingsInfo()->setInkLimit(inkLimit);
        m_factory->lightingInfo()->setIlluminant(ViewingIlluminant(5000.0));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        StartUp::applyEditionNames();
        QApplication::setQuitOnLastWindowClosed(false);
        CxfMessages::setHandler([](CxfMessages::Kind, const QString& text) { QFAIL(qPrintable(text)); });
        m_factory = std::make_unique<ModelFactory>(&m_chartWrapper, CxfWrapper::getInstance());
        m_frame = std::make_unique<MainFrame>(m_factory.get());
    }

    void cleanupTestCase()
    {
        const QPointer<OBCParametersModel> obcModel = m_frame->obcParametersModel();
        QVERIFY(obcModel);
        m_frame.reset();
        QVERIFY(!obcModel);
        QCOMPARE(WorkFlow::currentInstance()->measurementModel(), static_cast<MeasurementModel*>(nullptr));
        QCOMPARE(DataAnalysisModel::applicationModel(), static_cast<DataAnalysisModel*>(nullptr));
        QCOMPARE(ReferenceQASettingsModel::applicationModel(), static_cast<ReferenceQASettingsModel*>(nullptr));
        m_factory.reset();
    }

    // The workflow state and the workflow objects work on the factory's records.
    void printerModelsComeFromTheFactory()
    {
        CreateProfileWorkflowModel* documents = m_frame->profileWorkflowModel();
        QVERIFY(documents);
        QCOMPARE(documents->testChartInfo(), m_factory->testChartInfo());
        QCOMPARE(documents->profileSettingsInfo(), m_factory->profileSettingsInfo());
        QCOMPARE(documents->measurementModel(), m_factory->measurementModel());
        QCOMPARE(m_frame->workflowModel()->printerTestChartInfo(), m_factory->testChartInfo());
        QCOMPARE(WorkFlow::getInstance()->measurementModel(), m_factory->measurementModel());
    }

    // The window's data-analysis and reference models are the application's,
    // over the measurement model's chart and the factory's QA record.
    void applicationModelsComeWithTheWindow()
    {
        DataAnalysisModel* analysis = m_frame->dataAnalysisModel();
        ReferenceQASettingsModel* reference = m_frame->referenceQASettingsModel();
        QVERIFY(analysis && reference);
        QCOMPARE(DataAnalysisModel::applicationModel(), analysis);
        QCOMPARE(ReferenceQASettingsModel::applicationModel(), reference);
        QCOMPARE(analysis->testChartInfo(), m_factory->measurementModel()->testChartInfo());
        QCOMPARE(analysis->printerQAInfo(), m_factory->printerQAInfo());
        QCOMPARE(reference->testChartInfo(), m_factory->testChartInfo());
        m_factory->printerQAInfo()->controlWedgeType = ReferenceQASettingsModel::JapanColorProofWedgeType;
        QCOMPARE(reference->controlWedgeType(), ReferenceQASettingsModel::JapanColorProofWedgeType);
        m_factory->printerQAInfo()->reset();
    }

    // The OBC step's model is made with the window, over the factory's
    // records, and stays the same whatever workflow becomes current.
    void obcModelComesFromTheFactory()
    {
        OBCParametersModel* model = m_frame->obcParametersModel();
        QVERIFY(model);
        QVERIFY(!model->parent());
        QCOMPARE(model->testChartInfo(), m_factory->testChartInfo());
        QCOMPARE(model->obcInfo(), m_factory->obcInfo());
        QCOMPARE(model->cxfWrapper(), CxfWrapper::getInstance());
        QCOMPARE(model->testChartWrapper(), &m_chartWrapper);
        QCOMPARE(m_frame->profileWorkflowModel()->obcInfo(), model->obcInfo());
        for (eWorkflowType type : {eWorkflowType::PrinterProfileOBC, eWorkflowType::PrinterProfilePro}) {
            m_frame->onWorkFlowTypeChanged(type, 1);
            QCOMPARE(m_frame->obcParametersModel(), model);
        }
    }

    // An OBC document loaded into the window's model fills the factory's
    // chart and OBC records, and the shared measurement model takes it.
    void obcDocumentReachesTheWindowsModel()
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        chart.setMeasurementDevice(1);
        Quvx::PatchList_t patches = CxfTest::cmykPatches(5);
        CxfTest::measureSpectral(patches, ILLUMINATION_M0, 3);
        CxfTest::measureSpectral(patches, ILLUMINATION_M2, 5);
        chart.setPatches(patches, QStringLiteral("All"));
        chart.setMeasurementCalibration(KOVA, eWorkflowType::PrinterProfileOBC);
        OBCInfo obc;
        Quvx::PatchList_t grays = CxfTest::cmykPatches(4);
        CxfTest::measureSpectral(grays, ILLUMINATION_M0, 11);
        CxfTest::measureSpectral(grays, ILLUMINATION_M2, 17);
        obc.setPatches(grays);
        obc.fromAttributeMap({{QStringLiteral("TitleString"), QStringLiteral("Graukarte")},
                              {QStringLiteral("N8Index"), QStringLiteral("2")}});
        const QString path = m_dir.filePath(QStringLiteral("Grau Ö.oxf"));
        {
            std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::create(path, CxfVersion1_1));
            QVERIFY(dynamic_cast<Cxf3OBCParametersFile1_1*>(document.get())->saveOBCFile(chart, obc));
        }

        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfileOBC, 1);
        const TestChartInfo before(*m_factory->testChartInfo());
        fillPrinterRecords(2, 285);
        m_factory->obcInfo()->clear();
        OBCParametersModel* model = m_frame->obcParametersModel();
        QSignalSpy view(model, &OBCParametersModel::sgUpdateView);
        QSignalSpy measured(m_factory->measurementModel(), &MeasurementModel::sgMeasurementFileLoaded);
        int version = 0;
        std::unique_ptr<Cxf3OBCParametersFile> document(Cxf3OBCParametersFile::open(path, version));
        QVERIFY(document);
        QVERIFY(document->load(model));
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 5);
        QCOMPARE(m_factory->obcInfo()->patches().size(), 4);
        QCOMPARE(m_factory->obcInfo()->n8Index(), 2);
        QCOMPARE(view.count(), 1);
        QCOMPARE(model->grayChartState(), 1);
        QVERIFY(!measured.isEmpty());
        *m_factory->testChartInfo() = before;
        m_factory->obcInfo()->clear();
    }

    // A printer workflow saved from the window reads back into the same
    // records after they were changed.
    void printerDocumentSavesAndLoads()
    {
        // Starting the workflow gives it a fresh patch set; the records are
        // filled after that.
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        fillPrinterRecords(2, 285);
        m_frame->workflowModel()->setWorkflowStep(eWorkflowStep::Measurement);
        const QString path = m_dir.filePath(QStringLiteral("Fenster ö.pwxf"));
        QSignalSpy saved(m_frame->workflowModel(), &WorkflowModel::sgWorkflowSaved);
        m_frame->workflowModel()->onSaveWorkFlow(path);
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.first().first().toBool());

        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfileEasy, 1);
        fillPrinterRecords(3, 240);
        QSignalSpy loaded(m_frame->workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        m_frame->workflowModel()->onLoadWorkFlow(path);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(WorkflowModel::getWorkflowType(), static_cast<int>(eWorkflowType::PrinterProfilePro));
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), eWorkflowStep::Measurement);
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 16);
        QCOMPARE(m_factory->profileSettingsInfo()->inkLimit(), 285.0);
    }

    // The printer QA document goes through the factory's QA record.
    void printerQADocumentSavesAndLoads()
    {
        fillPrinterRecords(2, 285);
        PrinterQAInfo* qa = m_factory->printerQAInfo();
        qa->controlWedgeType = 3;
        qa->referenceFileName = QStringLiteral("Referenz.cxf");
        qa->controlWedgePatches = FacadeTest::cmykPatches(2, {{ILLUMINATION_M0, 0}}).mid(0, 5);
        qa->referencePatches = FacadeTest::cmykPatches(2).mid(0, 3);
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterQA, 1);
        const QString path = m_dir.filePath(QStringLiteral("Prüfung.pwxf"));
        QSignalSpy saved(m_frame->workflowModel(), &WorkflowModel::sgWorkflowSaved);
        m_frame->workflowModel()->onSaveWorkFlow(path);
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved.first().first().toBool());

        qa->reset();
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy loaded(m_frame->workflowModel(), &WorkflowModel::sgWorkflowLoaded);
        {
            // The reference page looks for the document's reference file,
            // which is not in the workspace, and says so.
            ModalAnswer answer;
            m_frame->workflowModel()->onLoadWorkFlow(path);
            QVERIFY2(answer.seen.last().startsWith(QLatin1String("Unable to open /")), qPrintable(answer.seen.join('|')));
            QVERIFY(answer.seen.last().endsWith(QLatin1String("/Referenz.cxf file")));
        }
        QCOMPARE(loaded.count(), 1);
        QVERIFY(loaded.first().first().toBool());
        QCOMPARE(WorkflowModel::getWorkflowType(), static_cast<int>(eWorkflowType::PrinterQA));
        QCOMPARE(qa->referenceFileName, QStringLiteral("Referenz.cxf"));
        QCOMPARE(qa->controlWedgePatches.size(), 5);
        QCOMPARE(qa->referencePatches.size(), 3);
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 5);
        // The read chooses the data sets' conditions on the window's model.
        QCOMPARE(m_frame->dataAnalysisModel()->getSelectedMeasurementCondition(2), int(ILLUMINATION_M0));
        QCOMPARE(m_frame->dataAnalysisModel()->getSelectedMeasurementCondition(1), int(ILLUMINATION_M2));
    }

    // Entering the printer QA with no wedge chosen sets the 2009 wedge up on
    // the wedge page, which stands in the test-chart step.
    void printerQAStartsAtTheWedgePage()
    {
        // Answers the reference page, which tells of an empty reference folder.
        ModalAnswer answer;
        m_factory->printerQAInfo()->reset();
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterQA, 1);
        PatchWedgeView* page = m_frame->patchWedgeView();
        QVERIFY(page);
        QCOMPARE(page->_controlWedgeComboBox->count(), 14);
        m_frame->onWorkflowButtonPressed(eWorkflowStep::TestChart);
        QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(page));
        // What the page does when it is shown (the window stays hidden here).
        page->onUpdateView();
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), 0);
        QCOMPARE(m_frame->referenceQASettingsModel()->wedgeChart().patchCount(), 54);
        QCOMPARE(m_factory->testChartInfo()->patchCount(), 54);
        // A wedge measured on the table is taken over by the model and the page.
        Quvx::PatchList_t strip;
        m_frame->referenceQASettingsModel()->setUpControlWedge(12, false);
        strip = m_frame->referenceQASettingsModel()->wedgeChart().patchesRef();
        m_factory->printerQAInfo()->controlWedgeType = 0;
        emit m_factory->measurementModel()->sgControlWedgeMeasurementDropped(12, strip);
        QCOMPARE(m_frame->referenceQASettingsModel()->controlWedgeType(), 12);
        QCOMPARE(page->shownWedgeType(), 12);
        // The reference step shows the reference page, which takes the files
        // dropped on the step's button.
        ReferenceQASettingsView* reference = m_frame->referenceQASettingsView();
        QVERIFY(reference);
        m_frame->onWorkflowButtonPressed(eWorkflowStep::PrinterQAReference);
        QTRY_COMPARE(m_frame->stepArea()->currentWidget(), static_cast<QWidget*>(reference));
        emit m_frame->workflowView()->printerQAReferenceButton()->sgMeasurementDropped(
            QStringLiteral("/no/such/reference.mxf"));
        QCOMPARE(answer.seen.last(), QStringLiteral("Unable to open /no/such/reference.mxf file"));
        m_frame->onWorkFlowTypeChanged(eWorkflowType::PrinterProfilePro, 1);
    }

    // Documents read by the CxF3 classes reach the window's workflow state.
    void documentAttributesReachTheWorkflowState()
    {
        m_frame->workflowModel()->setWorkflowStep(eWorkflowStep::PatchSet);
        Cxf3PatchSetFile1_1 document(CxfIO::documentLogStream());
        QVERIFY(document.addUndefinedTarget());
        QVERIFY(document.addCustomAttributes({{QStringLiteral("WorkflowStep"), QStringLiteral("OBC")}}));
        QVERIFY(document.loadWorkflowAttributes());
        QCOMPARE(m_frame->workflowModel()->getWorkflowStep(), eWorkflowStep::OBC);
    }
};

PALIMOR_TEST_MAIN(tst_MainFrameDocuments)
#include "tst_MainFrameDocuments.moc"
