/*
 * Checks which records ModelFactory hands to the models it creates, and who owns those models.
 * Each test builds its own factory from the TestChartWrapper kept by the test object and the
 * CxfWrapper singleton, then mostly compares pointers: a model is wired correctly when its getter
 * returns the very record that the factory's getter returns. Two tests write through one record
 * and read through another object, which shows that the records are live and not copied. The last
 * three destroy the factory or a model and watch QPointers to see what went with it.
 */
#include "AssetsModel.h"
#include "CreateProfileWorkflowModel.h"
#include "CxfWrapper.h"
#include "LightingParametersModel.h"
#include "MeasurementModel.h"
#include "ModelFactory.h"
#include "NuboMeasurementModel.h"
#include "NuboPatchSetModel.h"
#include "OBCParametersModel.h"
#include "PatchSetModel.h"
#include "PrinterIccProfileModel.h"
#include "PrinterProfileSettingsModel.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartModel.h"
#include "TestChartWrapper.h"
#include "TestEnvironment.h"

#include <QPointer>

#include <memory>

namespace {

// One default-constructed patch is enough to make a record non-empty; what the patch holds does
// not matter to the tests.
Quvx::PatchList_t onePatch()
{
    Quvx::PatchList_t patches;
    patches.append(Quvx::Patch());
    return patches;
}

}

class tst_ModelFactory : public QObject
{
    Q_OBJECT

private:
    // Each factory gets the address of this object, so it has to outlive them; they are locals of
    // the test methods.
    TestChartWrapper m_chartWrapper;
    // Obtained from getInstance(), so it is only passed on and compared here and not deleted.
    CxfWrapper* const m_cxfWrapper = CxfWrapper::getInstance();

private slots:
    void recordsAreSetUpAndShared()
    {
        ModelFactory factory(&m_chartWrapper, m_cxfWrapper);
        // Both comparisons are of pointers: the chart and the profile settings must refer to the
        // factory's one colour record, and an equal copy would not do.
        QCOMPARE(factory.testChartInfo()->plusNColorInfo(), factory.plusNColorInfo());
        QCOMPARE(factory.profileSettingsInfo()->plusNColorInfo(), factory.plusNColorInfo());
        QCOMPARE(factory.linkProfileSettings()->linkProfileName, QStringLiteral("DeviceLinkProfile"));
    }

    void everyModelGetsTheFactoryRecords()
    {
        ModelFactory factory(&m_chartWrapper, m_cxfWrapper);
        TestChartInfo* chart = factory.testChartInfo();

        // The create calls return raw pointers that the caller must delete. Each goes straight
        // into a unique_ptr because a failing QCOMPARE returns from the method early and would
        // otherwise leak the model.
        std::unique_ptr<AssetsModel> assets(factory.createAssetsModel());
        QCOMPARE(assets->cxfWrapper(), m_cxfWrapper);

        std::unique_ptr<TestChartModel> testChart(factory.createTestChartModel());
        QCOMPARE(testChart->testChartWrapper(), &m_chartWrapper);
        QCOMPARE(testChart->cxfWrapper(), m_cxfWrapper);
        QCOMPARE(testChart->testChartInfo(), chart);

        // Both kinds are held by their base type, so one loop checks the same wiring for each.
        std::unique_ptr<PatchSetModel> patchSets[] = {std::unique_ptr<PatchSetModel>(factory.createPatchSetModel()),
                                                      std::unique_ptr<PatchSetModel>(factory.createNuboPatchSetModel())};
        for (const auto& model : patchSets) {
            QCOMPARE(model->testChartWrapper(), &m_chartWrapper);
            QCOMPARE(model->cxfWrapper(), m_cxfWrapper);
            QCOMPARE(model->testChartInfo(), chart);
        }
        // The loop cannot tell the two kinds apart. The cast would give null for a plain
        // PatchSetModel, so it proves that the second create call made the derived class.
        QVERIFY(qobject_cast<NuboPatchSetModel*>(patchSets[1].get()));

        std::unique_ptr<OBCParametersModel> obc(factory.createOBCParametersModel());
        QCOMPARE(obc->cxfWrapper(), m_cxfWrapper);
        QCOMPARE(obc->testChartWrapper(), &m_chartWrapper);
        QCOMPARE(obc->testChartInfo(), chart);
        QCOMPARE(obc->obcInfo(), factory.obcInfo());

        std::unique_ptr<LightingParametersModel> lighting(factory.createLightingParametersModel());
        QCOMPARE(lighting->cxfWrapper(), m_cxfWrapper);
        QCOMPARE(lighting->testChartInfo(), chart);
        QCOMPARE(lighting->lightingInfo(), factory.lightingInfo());

        std::unique_ptr<PrinterProfileSettingsModel> settings(factory.createPrinterProfileSettingsModel());
        QCOMPARE(settings->cxfWrapper(), m_cxfWrapper);
        QCOMPARE(settings->profileSettingsInfo(), factory.profileSettingsInfo());
        QCOMPARE(settings->testChartInfo(), chart);
        QCOMPARE(settings->obcInfo(), factory.obcInfo());
        QCOMPARE(settings->plusNColorInfo(), factory.plusNColorInfo());

        std::unique_ptr<PrinterIccProfileModel> profile(factory.createPrinterIccProfileModel());
        QCOMPARE(profile->testChartInfo(), chart);
        QCOMPARE(profile->profileSettingsInfo(), factory.profileSettingsInfo());
        QCOMPARE(profile->lightingInfo(), factory.lightingInfo());
        QCOMPARE(profile->obcInfo(), factory.obcInfo());
        QCOMPARE(profile->plusNColorInfo(), factory.plusNColorInfo());

        std::unique_ptr<ReferenceQASettingsModel> qa(factory.createReferenceQASettingsModel());
        QCOMPARE(qa->testChartWrapper(), &m_chartWrapper);
        QCOMPARE(qa->testChartInfo(), chart);
        QCOMPARE(qa->printerQAInfo(), factory.printerQAInfo());
        // Without a QObject parent the unique_ptr is the sole owner, and no parent can delete the
        // model a second time.
        QVERIFY(!qa->parent());
    }

    void theMeasurementModelIsMadeOnceAndShared()
    {
        ModelFactory factory(&m_chartWrapper, m_cxfWrapper);
        // Held as a plain pointer, unlike the results of the create calls, because the factory
        // keeps this model and deletes it.
        MeasurementModel* model = factory.measurementModel();
        QVERIFY(model);
        QCOMPARE(factory.measurementModel(), model);
        QCOMPARE(model->testChartInfo(), factory.testChartInfo());
        QCOMPARE(model->testChartWrapper(), &m_chartWrapper);
        // This edition is not the printer maker's.
        QVERIFY(!qobject_cast<NuboMeasurementModel*>(model));

        // The document model is a new object for the caller but points at the shared measurement
        // model. Being declared after the factory, it is destroyed first, while the records it
        // points to still exist.
        std::unique_ptr<CreateProfileWorkflowModel> documents(factory.createProfileWorkflowModel());
        QCOMPARE(documents->measurementModel(), model);
        QCOMPARE(documents->testChartInfo(), factory.testChartInfo());
        QCOMPARE(documents->obcInfo(), factory.obcInfo());
        QCOMPARE(documents->profileSettingsInfo(), factory.profileSettingsInfo());
        QCOMPARE(documents->lightingInfo(), factory.lightingInfo());
        QCOMPARE(documents->cxfWrapper(), m_cxfWrapper);
    }

    void theDocumentModelAnswersFromTheRecords()
    {
        ModelFactory factory(&m_chartWrapper, m_cxfWrapper);
        std::unique_ptr<CreateProfileWorkflowModel> documents(factory.createProfileWorkflowModel());
        // The records change after the model was created, so a model that had copied the values in
        // its constructor would fail here.
        factory.testChartInfo()->colorSpace = 3;
        factory.profileSettingsInfo()->profileFileName = QStringLiteral("Press.icc");
        QCOMPARE(documents->colorSpace(), 3);
        QCOMPARE(documents->profileFileName(), QStringLiteral("Press.icc"));
    }

    void chartChangesReachTheOtherRecords()
    {
        ModelFactory factory(&m_chartWrapper, m_cxfWrapper);
        factory.testChartInfo()->setInkLimit(280);
        QCOMPARE(factory.profileSettingsInfo()->inkLimit(), 280.0);

        OBCInfo* obc = factory.obcInfo();
        // The OBC record is filled first, so that the checks further down see a real reset and not
        // merely its initial state.
        obc->setPatches(onePatch());
        obc->setN8Index(2);
        // New chart patches must empty the OBC record: its patches go, and the index falls from 2
        // to -1.
        factory.testChartInfo()->setPatches(onePatch(), Quvx::kPatchCategoryAll);
        QVERIFY(!obc->containsPatches());
        QCOMPARE(obc->n8Index(), -1);

        // Device 1 comes first so that the gray chart type has to go to 1 and then back to 0. With
        // 0 alone the check could pass on the starting value.
        for (int device : {1, 0}) {
            factory.testChartInfo()->setMeasurementDevice(device);
            QCOMPARE(obc->grayChartType, device == 1 ? 1 : 0);
        }
    }

    // What the create operations make is the caller's and outlives the
    // factory; the shared measurement model is the factory's and goes with it.
    void destroyingTheFactoryKeepsTheCallersModels()
    {
        auto factory = std::make_unique<ModelFactory>(&m_chartWrapper, m_cxfWrapper);
        // A QPointer turns null when its object is destroyed, so the test can ask whether a model
        // still lives without touching freed memory.
        QPointer<MeasurementModel> measurement = factory->measurementModel();
        QPointer<TestChartModel> chart = factory->createTestChartModel();
        QPointer<CreateProfileWorkflowModel> documents = factory->createProfileWorkflowModel();
        factory.reset();
        QVERIFY(!measurement);
        QVERIFY(chart);
        QVERIFY(documents);
        // With the factory gone, nothing else deletes these two.
        delete chart;
        delete documents;
    }

    void deleteModelTakesNull()
    {
        ModelFactory factory(&m_chartWrapper, m_cxfWrapper);
        // A bare nullptr carries no model type, so the cast names one for the call.
        factory.deleteModel(static_cast<PatchSetModel*>(nullptr));
        QPointer<PatchSetModel> model = factory.createNuboPatchSetModel();
        // The pointer is checked right after the call, with no event loop in between, so the
        // deletion has to happen at once and not through deleteLater().
        factory.deleteModel(model.data());
        QVERIFY(!model);
    }

    // The shared model given back is made anew on the next request, and the
    // factory's end does not delete it a second time.
    void deletingTheSharedMeasurementModel()
    {
        auto factory = std::make_unique<ModelFactory>(&m_chartWrapper, m_cxfWrapper);
        QPointer<MeasurementModel> first = factory->measurementModel();
        // The factory must also forget its own pointer here; otherwise the next measurementModel()
        // would return the deleted object.
        factory->deleteModel(first.data());
        QVERIFY(!first);
        QPointer<MeasurementModel> second = factory->measurementModel();
        QVERIFY(second);
        // The second model needs the same wiring as the first, not just a new address.
        QCOMPARE(second->testChartInfo(), factory->testChartInfo());
        factory.reset();
        QVERIFY(!second);
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_ModelFactory)
#include "tst_ModelFactory.moc"
