/*
 * Runs WorkflowModel against in-memory document stores and checks the state and signals that
 * follow saving, loading and dropping a document. The two fakes keep attribute maps by path, so a
 * test can save through the model, change the current type, then load the same path and see what
 * comes back. Type and color space are static and survive from one test to the next, while init
 * builds a new model and empties the stores. Tests therefore set the pair themselves, apart from
 * the first, which needs it untouched. The current WorkFlow object is static too and is deleted
 * after the last test.
 */
#include "CmykColorValue.h"
#include "CurrentWorkflowType.h"
#include "IDisplayWorkflowDocuments.h"
#include "LabColorValue.h"
#include "ModalAnswer.h"
#include "IPrinterWorkflowDocuments.h"
#include "PrinterQAInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QSignalSpy>

namespace {

using Map = QMap<QString, QString>;

// Display documents kept in memory: a save stores the attributes under the path.
class MemoryDisplayDocuments : public IDisplayWorkflowDocuments
{
public:
    bool saveWorkflow(const QString& path, const Map& attributes) override
    {
        stored.insert(path, attributes);
        return true;
    }
    bool loadWorkflow(const QString& path, Map& attributes) override
    {
        // An unknown path fails and leaves the caller's map as it was, which is how a damaged or
        // absent document is simulated.
        if (!stored.contains(path))
            return false;
        attributes = stored.value(path);
        return true;
    }
    QMap<QString, Map> stored;
};

// Printer documents kept in memory, with the chart they read into.
class MemoryPrinterDocuments : public IPrinterWorkflowDocuments
{
public:
    bool saveWorkflow(const QString& path, Map& attributes) override
    {
        // The map is passed by reference and changed before it is stored, so both the caller and
        // the stored copy receive the profile name.
        attributes.insert(QStringLiteral("ProfileFilename"), QStringLiteral("Glossy.icc"));
        stored.insert(path, attributes);
        savedKind.insert(path, QStringLiteral("printer"));
        return true;
    }
    bool saveQAWorkflow(const QString& path, PrinterQAInfo& qaInfo, Map& attributes) override
    {
        stored.insert(path, attributes);
        // savedKind remembers which save method was used; savingPicksTheWriterByType reads it to
        // tell the QA writer from the ordinary printer writer.
        savedKind.insert(path, QStringLiteral("qa"));
        savedWedgeType = qaInfo.controlWedgeType;
        return true;
    }
    bool loadWorkflow(const QString& path, PrinterQAInfo&, Map& attributes) override
    {
        if (!stored.contains(path))
            return false;
        attributes = stored.value(path);
        // A successful load also sets the chart's color space, from a value the test picks
        // beforehand. A failed load returns earlier and leaves the chart alone.
        chart.colorSpace = chartColorSpace;
        return true;
    }
    bool readAttributes(const QString& path, Map& attributes) override
    {
        // Unlike loadWorkflow, an unknown path empties the caller's map here, since value() then
        // returns a default map; the chart is not touched.
        attributes = stored.value(path);
        return stored.contains(path);
    }
    // Hands out the address of a member, so a test can inspect m_printer.chart and see what the
    // model did to it.
    TestChartInfo* testChartInfo() override { return &chart; }

    QMap<QString, Map> stored;
    QMap<QString, QString> savedKind;
    int savedWedgeType = -1;
    int chartColorSpace = 1;
    TestChartInfo chart;
};

// count CMYK patches, distinct targets; measured in M2 when asked.
QList<Quvx::Patch> cmykPatches(int count, bool measured)
{
    QList<Quvx::Patch> patches;
    for (int n = 0; n < count; ++n) {
        Quvx::Patch patch;
        // The ones digit sets the first channel and the tens digit the second: n = 47 gives 70,
        // 40, 0, 0. Two lists therefore agree on every index they share, and the longer one has
        // extra targets at its end.
        patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{double(n % 10) * 10, double(n / 10) * 10, 0, 0}));
        if (measured)
            patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(double(n), 0, 0));
        patches.append(patch);
    }
    return patches;
}

QList<int> stepsOf(const QSignalSpy& spy)
{
    // Expects the step as first argument of the signal and keeps emission order, repeated steps
    // included.
    QList<int> steps;
    for (const QList<QVariant>& call : spy)
        steps << static_cast<int>(call.first().value<eWorkflowStep>());
    return steps;
}

}

// The application-wide workflow state and the saving, loading and dropping
// of workflow documents.
class tst_WorkflowModel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Also runs before each data row. The static type and color space are not reset here.
        m_qa.reset();
        // Assigning in place keeps the address of m_display, which the model is given below. For
        // the printer store the maps and color spaces are reset; the chart's other contents carry
        // over.
        m_display = MemoryDisplayDocuments();
        m_printer.stored.clear();
        m_printer.savedKind.clear();
        m_printer.chart.colorSpace = -1;
        m_printer.chartColorSpace = 1;
        m_model.reset(new WorkflowModel(&m_qa, &m_display, &m_printer));
    }

    void startsWithNoType()
    {
        // Checked in the first test, before anything has set the pair.
        QCOMPARE(WorkflowModel::getWorkflowType(), 0);
        // Before any choice the color space is -1, which differs from 0, the value a loaded
        // projector document leaves.
        QCOMPARE(WorkflowModel::getColorSpace(), -1);
        QCOMPARE(m_model->getWorkflowStep(), eWorkflowStep::Unknown);
    }

    void updateViewSendsThePair()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 3);
        QSignalSpy spy(m_model.get(), &WorkflowModel::sgWorkFlowTypeChangedUpdateView);
        // Sends the static pair as it stands: the type as first argument, the color space as
        // second.
        m_model->updateView();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).value<eWorkflowType>(), eWorkflowType::PrinterQA);
        QCOMPARE(spy.first().at(1).toInt(), 3);
    }

    void measurementFolders_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("folder");
        // The expected folders are computed for color space 1, the same value the test passes to
        // setWorkflowType; the two have to change together.
        QTest::newRow("optimisation") << 7 << WorkspaceUtilities::optimizationMeasurementsFolder(1);
        QTest::newRow("linearization") << 9 << WorkspaceUtilities::linearizationMeasurementsFolder(1);
        QTest::newRow("printer QA") << 13 << WorkspaceUtilities::qaMeasurementsFolder(1);
        QTest::newRow("measure chart") << 18 << WorkspaceUtilities::measureChartMeasurementsFolder(1);
        QTest::newRow("printer") << 6 << WorkspaceUtilities::measurementsFolder(1);
        // 99 is no known type and has to fall back to the folder that type 6 uses.
        QTest::newRow("outside") << 99 << WorkspaceUtilities::measurementsFolder(1);
    }
    void measurementFolders()
    {
        QFETCH(int, type);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        QTEST(WorkflowModel::currentMeasurementsFolder(), "folder");
    }

    void attributeMapOfEveryDocument()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        m_model->setWorkflowStep(eWorkflowStep::QAReport);
        m_qa.controlWedgeType = 3;
        m_qa.referenceFileName = QStringLiteral("/ref/FOGRA39.txt");
        const Map map = m_model->buildAttributeMap();
        QCOMPARE(map.value("WorkflowType"), QStringLiteral("PrinterQA"));
        QCOMPARE(map.value("WorkflowStep"), QStringLiteral("QA Report"));
        // The wedge is stored as a name, not as the number 3; its wording is left open here, and
        // the next test uses it for a round trip.
        QVERIFY(!map.value("ControlWedgeType").isEmpty());
        QCOMPARE(map.value("ReferenceFileName"), QStringLiteral("/ref/FOGRA39.txt"));
        // Pins the size, so a further attribute in the map makes this test fail until it is listed
        // above.
        QCOMPARE(map.size(), 4);
    }

    void updateFromAttributesTouchesNoColorSpace()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 4);
        m_qa.controlWedgeType = 3;
        // Obtains the name of wedge 3 from the model itself, then sets the type to 0 so that a
        // restored 3 can only come from the map.
        const QString wedgeName = m_model->buildAttributeMap().value("ControlWedgeType");
        m_qa.controlWedgeType = 0;
        QSignalSpy any(m_model.get(), &WorkflowModel::sgWorkFlowTypeChanged);
        m_model->updateFromAttributeMap({{"WorkflowType", "ProjectorProfile"},
                                         {"WorkflowStep", "DisplayProfileOptions"},
                                         {"ControlWedgeType", wedgeName},
                                         {"ReferenceFileName", "ref.txt"},
                                         {"Other", "x"}});
        // 2 is the number of ProjectorProfile. The color space keeps the 4 set at the start, since
        // the map carries none, and the unknown key "Other" has no effect.
        QCOMPARE(WorkflowModel::getWorkflowType(), 2);
        QCOMPARE(WorkflowModel::getColorSpace(), 4);
        // The libraries below the workflow read the same pair.
        QCOMPARE(CurrentWorkflowType::type(), 2);
        QCOMPARE(CurrentWorkflowType::colorSpace(), 4);
        QCOMPARE(m_model->getWorkflowStep(), eWorkflowStep::DisplayProfileOptions);
        QCOMPARE(m_qa.controlWedgeType, 3);
        QCOMPARE(m_qa.referenceFileName, QStringLiteral("ref.txt"));
        // Reading attributes changes the state silently; announcing the change is left to the
        // load.
        QCOMPARE(any.size(), 0);
        // Names that match nothing do not keep the previous values: both the type and the wedge go
        // to 0.
        m_model->updateFromAttributeMap({{"WorkflowType", "NoSuchType"}, {"ControlWedgeType", "NoSuchWedge"}});
        QCOMPARE(WorkflowModel::getWorkflowType(), 0);
        QCOMPARE(m_qa.controlWedgeType, 0);
    }

    void savingPicksTheWriterByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("writer");
        QTest::newRow("display") << 1 << "display";
        QTest::newRow("projector") << 2 << "display";
        QTest::newRow("printer QA") << 13 << "qa";
        QTest::newRow("printer pro") << 6 << "printer";
        QTest::newRow("basic display") << 3 << "display";
        QTest::newRow("basic projector") << 4 << "display";
        // "workflow" stands for neither fake having received the document.
        QTest::newRow("measure chart") << 18 << "workflow";
        QTest::newRow("device link") << 20 << "workflow";
    }
    void savingPicksTheWriterByType()
    {
        QFETCH(int, type);
        QFETCH(QString, writer);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        // The WorkFlow object and the static type are separate state, so both are set to the type
        // under test.
        WorkFlow::createInstance(static_cast<eWorkflowType>(type));
        QSignalSpy saved(m_model.get(), &WorkflowModel::sgWorkflowSaved);
        QSignalSpy selector(m_model.get(), &WorkflowModel::sgRebuildWorkflowSelector);
        QSignalSpy assets(m_model.get(), &WorkflowModel::sgRebuildAssetView);
        m_model->onSaveWorkFlow(QStringLiteral("/doc"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toBool(), true);
        QCOMPARE(selector.size(), 1);
        // A path in the display store decides first. Otherwise savedKind gives "printer" or "qa",
        // and its default "workflow" applies when the path is in neither store.
        const QString used = m_display.stored.contains("/doc") ? QStringLiteral("display")
                                                                : m_printer.savedKind.value("/doc", "workflow");
        QCOMPARE(used, writer);
        // The asset view is rebuilt after display and printer saves, but not after a QA save or
        // one that reached neither store. The selector is rebuilt in all cases.
        QCOMPARE(assets.size(), (writer == "display" || writer == "printer") ? 1 : 0);
    }

    // The basic display and projector workflows keep display documents,
    // which the advanced workflow of the same kind reads back.
    void basicDocumentComesBack_data()
    {
        QTest::addColumn<eWorkflowType>("basic");
        QTest::addColumn<eWorkflowType>("advanced");
        QTest::newRow("display") << eWorkflowType::DisplayProfileEasy << eWorkflowType::DisplayProfile;
        QTest::newRow("projector") << eWorkflowType::ProjectorProfileEasy << eWorkflowType::ProjectorProfile;
    }
    void basicDocumentComesBack()
    {
        QFETCH(eWorkflowType, basic);
        QFETCH(eWorkflowType, advanced);
        WorkflowModel::setWorkflowType(basic, 0);
        WorkFlow::createInstance(basic);
        m_model->onSaveWorkFlow(QStringLiteral("/basic.dwxf"));
        QVERIFY(!m_printer.stored.contains("/basic.dwxf"));
        // The document names the advanced type, not the basic one that was current when it was
        // saved.
        QCOMPARE(m_display.stored.value("/basic.dwxf").value("WorkflowType"), WorkflowModel::workflowTypeName(advanced));
        // Moves to an unrelated type first, so the final comparison can succeed only if the load
        // changed it.
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy loaded(m_model.get(), &WorkflowModel::sgWorkflowLoaded);
        m_model->onLoadWorkFlow(QStringLiteral("/basic.dwxf"));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(WorkflowModel::getWorkflowType(), int(advanced));
    }

    void projectorDocumentComesBackAtTheDisplayStep()
    {
        // Puts the document straight into the store, bypassing the save, to control the exact type
        // and step names that are read.
        m_display.stored.insert("/p.pjxf", {{"WorkflowType", "ProjectorProfile"},
                                            {"WorkflowStep", WorkflowModel::workflowStepName(
                                                                 eWorkflowStep::ProjectorProfileOptions)}});
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy changed(m_model.get(), &WorkflowModel::sgWorkFlowTypeChanged);
        QSignalSpy view(m_model.get(), &WorkflowModel::sgWorkFlowTypeChangedUpdateView);
        QSignalSpy loaded(m_model.get(), &WorkflowModel::sgWorkflowLoaded);
        QSignalSpy jump(m_model.get(), &WorkflowModel::sgJumpToWorkflowStep);
        m_model->onLoadWorkFlow(QStringLiteral("/p.pjxf"));
        // The object and the static type differ on purpose: a projector document is handled by a
        // DisplayProfile object while the current type stays 2. The color space changes from 1 to
        // 0.
        QCOMPARE(WorkFlow::workflowType(), eWorkflowType::DisplayProfile);
        QCOMPARE(WorkflowModel::getWorkflowType(), 2);
        QCOMPARE(WorkflowModel::getColorSpace(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(view.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(stepsOf(jump), QList<int>{16});
    }

    void printerDocumentSignalsInOrder()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        m_model->setWorkflowStep(eWorkflowStep::LightingParameters);
        m_model->onSaveWorkFlow(QStringLiteral("/obc.pwxf"));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        // Makes the loaded chart report 3 while the static pair holds 1, so the 3 expected below
        // proves that the color space follows the chart.
        m_printer.chartColorSpace = 3;
        QSignalSpy animate(m_model.get(), &WorkflowModel::sgAnimateUpdate);
        QSignalSpy changed(m_model.get(), &WorkflowModel::sgWorkFlowTypeChanged);
        QSignalSpy pages(m_model.get(), &WorkflowModel::sgUpdatePageNumInfo);
        QSignalSpy jump(m_model.get(), &WorkflowModel::sgJumpToWorkflowStep);
        m_model->onWorkflowDropped(QStringLiteral("/obc.pwxf"));
        // The whole sequence is compared, so adding, dropping or moving an animated step breaks
        // this test.
        QCOMPARE(stepsOf(animate), (QList<int>{6, 7, 8, 11, 9, 14}));
        // The object is made for the document's own type, which its read
        // fills; the change is announced with the type current before the load.
        QCOMPARE(WorkFlow::workflowType(), eWorkflowType::PrinterProfileOBC);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<eWorkflowType>(), eWorkflowType::PrinterProfilePro);
        QCOMPARE(WorkflowModel::getWorkflowType(), 8);
        QCOMPARE(WorkflowModel::getColorSpace(), 3);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(stepsOf(jump), QList<int>{12});
    }

    void damagedPrinterDocumentFails()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        QSignalSpy pages(m_model.get(), &WorkflowModel::sgUpdatePageNumInfo);
        QSignalSpy loaded(m_model.get(), &WorkflowModel::sgWorkflowLoaded);
        QSignalSpy view(m_model.get(), &WorkflowModel::sgWorkFlowTypeChangedUpdateView);
        // Nothing is stored under this path, so the fake's load returns false. The page numbers
        // are still refreshed once and the failure is reported, but the view is not updated and
        // the earlier pair, 6 and 1, stays.
        m_model->onWorkflowDropped(QStringLiteral("/damaged.pwxf"));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), false);
        QCOMPARE(view.size(), 0);
        // A file that names no type leaves the object of the current type.
        QCOMPARE(WorkFlow::workflowType(), eWorkflowType::PrinterProfilePro);
        QCOMPARE(WorkflowModel::getWorkflowType(), 6);
        QCOMPARE(WorkflowModel::getColorSpace(), 1);
    }

    void otherExtensionsDoNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("text") << "/a.txt";
        // The model compares extensions case-sensitively, whereas WorkflowButton accepts
        // "job.PWXF" in its own test.
        QTest::newRow("other case") << "/a.PWXF";
        QTest::newRow("none") << "/a";
    }
    void otherExtensionsDoNothing()
    {
        QFETCH(QString, path);
        // A readable document exists under the path, so the extension alone can be what stops the
        // load.
        m_printer.stored.insert(path, {{"WorkflowType", "PrinterProfilePro"}});
        WorkFlow* before = WorkFlow::createInstance(eWorkflowType::DataAnalysis);
        QSignalSpy any(m_model.get(), &WorkflowModel::sgAnimateUpdate);
        QSignalSpy loaded(m_model.get(), &WorkflowModel::sgWorkflowLoaded);
        m_model->onWorkflowDropped(path);
        // Comparing pointers shows that the WorkFlow object was not even replaced by one of the
        // same type.
        QCOMPARE(WorkFlow::currentInstance(), before);
        QCOMPARE(any.size() + loaded.size(), 0);
    }

    void printerQADocumentRebuildsTheWedge_data()
    {
        QTest::addColumn<int>("wedge");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("3") << 3 << 50 << 33;
        QTest::newRow("15") << 15 << 35 << 24;
        // Wedges 0 and 16 both give 2 rows by 27 columns, while 3 and 15 have sizes of their own.
        QTest::newRow("0") << 0 << 2 << 27;
        QTest::newRow("16") << 16 << 2 << 27;
    }
    void printerQADocumentRebuildsTheWedge()
    {
        QFETCH(int, wedge);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 2);
        m_qa.controlWedgeType = wedge;
        m_model->onSaveWorkFlow(QStringLiteral("/qa.pwxf"));
        QSignalSpy green(m_model.get(), &WorkflowModel::sgWorkflowStepSetGreen);
        QSignalSpy loaded(m_model.get(), &WorkflowModel::sgWorkflowLoaded);
        m_model->onWorkflowDropped(QStringLiteral("/qa.pwxf"));
        QCOMPARE(loaded.first().first().toBool(), true);
        // The pair held 2 before the drop; 1 comes from chartColorSpace, and the chart itself
        // started at -1 in init.
        QCOMPARE(WorkflowModel::getColorSpace(), 1);
        QCOMPARE(m_printer.chart.colorSpace, 1);
        QTEST(m_printer.chart.numberOfRows(), "rows");
        QTEST(m_printer.chart.numberOfColumns(), "columns");
        // No reference file is set, so a single step turns green. With one, the next test expects
        // more.
        QCOMPARE(stepsOf(green), QList<int>{7});
    }

    void printerQADocumentChecksTheReference_data()
    {
        QTest::addColumn<int>("wedgeSize");
        QTest::addColumn<int>("referenceSize");
        QTest::addColumn<QList<int>>("green");
        // 46 wedge patches are all among the 60 reference targets. With 50 against 48, targets 48
        // and 49 have no match. With 45 against 60 every target matches, but 45 is too few while
        // 46 is enough. Step 7 turns green twice in the first case.
        QTest::newRow("wedge found") << 46 << 60 << QList<int>{8, 9, 7, 7};
        QTest::newRow("wedge not found") << 50 << 48 << QList<int>{7};
        QTest::newRow("wedge too small") << 45 << 60 << QList<int>{7};
    }
    void printerQADocumentChecksTheReference()
    {
        QFETCH(int, wedgeSize);
        QFETCH(int, referenceSize);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
        m_qa.controlWedgeType = 6;
        m_qa.referenceFileName = QStringLiteral("/refs/Proof.rmxf");
        m_model->onSaveWorkFlow(QStringLiteral("/qa.pwxf"));
        // The patch lists are filled after the save. The wedge has no measurements and the
        // reference does, so a measured value in the result must stem from the reference.
        m_qa.controlWedgePatches = cmykPatches(wedgeSize, false);
        m_qa.referencePatches = cmykPatches(referenceSize, true);
        QSignalSpy green(m_model.get(), &WorkflowModel::sgWorkflowStepSetGreen);
        QSignalSpy referenceName(m_model.get(), &WorkflowModel::sgReferenceFileSelected);
        int references = 0;
        int referenceColorSpace = -1;
        Quvx::PatchList_t referencePatches;
        // A lambda instead of a spy lets the test copy color space and patches while the signal is
        // being delivered. It runs inside onWorkflowDropped, so the counters are final when that
        // call returns.
        connect(m_model.get(), &WorkflowModel::sgQAReferenceFileSelected, this, [&](const TestChartInfo& chart) {
            ++references;
            referenceColorSpace = chart.colorSpace;
            referencePatches = chart.patches();
        });
        m_model->onWorkflowDropped(QStringLiteral("/qa.pwxf"));
        QTEST(stepsOf(green), "green");
        QCOMPARE(referenceName.size(), 1);
        // The signal carries the bare file name without "/refs/", and it is sent in all three
        // rows, also when the wedge is not matched.
        QCOMPARE(referenceName.first().first().toString(), QStringLiteral("Proof.rmxf"));
        const bool found = QTest::currentDataTag() == QByteArray("wedge found");
        QCOMPARE(references, found ? 1 : 0);
        if (found) {
            QCOMPARE(referenceColorSpace, 1);
            // The reference is cut down to the wedge: 46 patches, not the 60 it was read with.
            QCOMPARE(referencePatches.size(), wedgeSize);
            Quvx::MeasuredColorValue* measured = nullptr;
            QVERIFY(referencePatches.at(12).measuredColor(ILLUMINATION_M2, measured));
        }
        // The record's own wedge stays unmeasured.
        Quvx::MeasuredColorValue* measured = nullptr;
        QVERIFY(!m_qa.controlWedgePatches.first().measuredColor(ILLUMINATION_M2, measured));
    }

    void linearizationDocumentMarksItsStep()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileLinearization, 1);
        m_model->onSaveWorkFlow(QStringLiteral("/lin.pwxf"));
        QSignalSpy green(m_model.get(), &WorkflowModel::sgWorkflowStepSetGreen);
        m_model->onWorkflowDropped(QStringLiteral("/lin.pwxf"));
        // The mark is on step 10 alone; the QA documents above mark step 7 instead.
        QCOMPARE(stepsOf(green), QList<int>{10});
    }

    void ownDocumentsReplaceTheWorkflow_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("animated");
        QTest::addColumn<bool>("warned");
        // None of these paths is put into a store. The extension alone decides which WorkFlow type
        // is created and which steps are animated.
        QTest::newRow("measure chart") << "/m.cwxf" << 18 << QList<int>{8} << true;
        QTest::newRow("reference chart") << "/m.rwxf" << 19 << QList<int>{8} << true;
        QTest::newRow("device link") << "/m.lwxf" << 20 << QList<int>{43, 44, 45} << false;
    }
    void ownDocumentsReplaceTheWorkflow()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        // Starts from no type at all, so the type found afterwards must come from the extension.
        WorkflowModel::setWorkflowType(eWorkflowType::Unknown, -1);
        QSignalSpy animate(m_model.get(), &WorkflowModel::sgAnimateUpdate);
        QSignalSpy loaded(m_model.get(), &WorkflowModel::sgWorkflowLoaded);
        // Has to exist before the drop, because a message would appear during that call; its seen
        // list then tells whether there was one.
        ModalAnswer modal;
        m_model->onWorkflowDropped(path);
        QCOMPARE(static_cast<int>(WorkFlow::workflowType()), type);
        QTEST(stepsOf(animate), "animated");
        // A missing measurement document is reported to the user.
        QTEST(!modal.seen.isEmpty(), "warned");
        // The document names no type, so it is not taken as loaded.
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), false);
    }

    void restoredStepZeroIsNotForced()
    {
        m_display.stored.insert("/d.dwxf", {{"WorkflowType", "DisplayProfile"}, {"WorkflowStep", "Unknown"}});
        // Gives the model a step that is neither the document's nor the listener's, so the final
        // jump shows which of the three wins.
        m_model->setWorkflowStep(eWorkflowStep::TestChart);
        QSignalSpy jump(m_model.get(), &WorkflowModel::sgJumpToWorkflowStep);
        // A listener moves the step while the state is applied.
        connect(m_model.get(), &WorkflowModel::sgWorkflowLoaded, m_model.get(),
                [this] { m_model->setWorkflowStep(eWorkflowStep::DisplayMeasurement); });
        m_model->onWorkflowDropped(QStringLiteral("/d.dwxf"));
        // The jump follows the step the listener set during sgWorkflowLoaded. "Unknown" from the
        // document does not override it, so the jump has to take place after that signal.
        QCOMPARE(stepsOf(jump), QList<int>{19});
    }

    // The current WorkFlow object is reached through a static call and belongs to no single test,
    // so it is freed once at the end; deleting a null pointer would do no harm.
    void cleanupTestCase() { delete WorkFlow::currentInstance(); }

private:
    PrinterQAInfo m_qa;
    MemoryDisplayDocuments m_display;
    MemoryPrinterDocuments m_printer;
    // Declared last on purpose of lifetime: members are destroyed in reverse order, so the model
    // goes before the three objects it was given pointers to.
    std::unique_ptr<WorkflowModel> m_model;
};

PALIMOR_TEST_MAIN(tst_WorkflowModel)
#include "tst_WorkflowModel.moc"
