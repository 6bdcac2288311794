/*
 * Fills the shared printer records, links those that follow the chart, and passes their addresses
 * to the step models it makes. Whatever one model writes into a record is there for the next one
 * without being handed on. The create methods return a new object at each call, while the
 * measurement model is made once, on demand, and also goes into the profile workflow model. The
 * models are given plain pointers into the factory, so they must be gone before it is.
 */
#include "ModelFactory.h"

#include "AssetsModel.h"
#include "CreateProfileWorkflowModel.h"
#include "EditionFacts.h"
#include "LightingParametersModel.h"
#include "MeasurementModel.h"
#include "NuboMeasurementModel.h"
#include "NuboPatchSetModel.h"
#include "OBCParametersModel.h"
#include "PatchSetModel.h"
#include "PrinterIccProfileModel.h"
#include "PrinterProfileSettingsModel.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartModel.h"

ModelFactory::ModelFactory(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper)
    : m_chartWrapper(chartWrapper)
    , m_cxfWrapper(cxfWrapper)
    , m_measurementModel(nullptr)
{
    // Filled first, because the chart and the profile settings are handed its address below.
    m_plusNColorInfo.loadDefaults();
    m_testChartInfo.reset();
    m_testChartInfo.setPlusNColorInfo(&m_plusNColorInfo, false);
    m_profileSettingsInfo.reset(true);
    m_profileSettingsInfo.setPlusNColorInfo(&m_plusNColorInfo, false);
    m_lightingInfo.clear();
    m_obcInfo.clear();

    // Connected after the resets, so nothing a reset emits reaches the dependent records. Both
    // ends are members, so the links last as long as the factory.
    connect(&m_testChartInfo, &TestChartInfo::sgGrayChartTypeUpdated, &m_obcInfo, &OBCInfo::onGrayChartUpdated);
    connect(&m_testChartInfo, &TestChartInfo::sgTestChartUpdated, &m_obcInfo, &OBCInfo::onTestChartUpdated);
    connect(&m_testChartInfo, &TestChartInfo::sgInkLimitUpdated, &m_profileSettingsInfo,
            &ProfileSettingsInfo::onInkLimitUpdated);
}

AssetsModel* ModelFactory::createAssetsModel()
{
    return new AssetsModel(m_cxfWrapper);
}

TestChartModel* ModelFactory::createTestChartModel()
{
    return new TestChartModel(m_chartWrapper, m_cxfWrapper, &m_testChartInfo);
}

PatchSetModel* ModelFactory::createPatchSetModel()
{
    return new PatchSetModel(m_chartWrapper, m_cxfWrapper, &m_testChartInfo);
}

NuboPatchSetModel* ModelFactory::createNuboPatchSetModel()
{
    return new NuboPatchSetModel(m_chartWrapper, m_cxfWrapper, &m_testChartInfo);
}

OBCParametersModel* ModelFactory::createOBCParametersModel()
{
    return new OBCParametersModel(m_cxfWrapper, m_chartWrapper, &m_testChartInfo, &m_obcInfo);
}

LightingParametersModel* ModelFactory::createLightingParametersModel()
{
    return new LightingParametersModel(m_cxfWrapper, &m_testChartInfo, &m_lightingInfo);
}

PrinterProfileSettingsModel* ModelFactory::createPrinterProfileSettingsModel()
{
    auto* model = new PrinterProfileSettingsModel(m_cxfWrapper, &m_profileSettingsInfo, &m_testChartInfo, &m_obcInfo,
                                                  &m_plusNColorInfo);
    // The lighting record is not a constructor argument of this model; without this call it would
    // not get it.
    model->setLightingInfo(&m_lightingInfo);
    return model;
}

PrinterIccProfileModel* ModelFactory::createPrinterIccProfileModel()
{
    return new PrinterIccProfileModel(&m_testChartInfo, &m_profileSettingsInfo, &m_lightingInfo, &m_obcInfo,
                                      &m_plusNColorInfo);
}

ReferenceQASettingsModel* ModelFactory::createReferenceQASettingsModel()
{
    return new ReferenceQASettingsModel(m_chartWrapper, &m_testChartInfo, &m_printerQAInfo, nullptr);
}

CreateProfileWorkflowModel* ModelFactory::createProfileWorkflowModel()
{
    // Also makes the shared measurement model if there is none yet.
    return new CreateProfileWorkflowModel(&m_testChartInfo, &m_obcInfo, &m_profileSettingsInfo, &m_lightingInfo,
                                          measurementModel(), m_cxfWrapper);
}

ModelFactory::~ModelFactory()
{
    // Runs before the members are destroyed, so the chart record the model points to still exists.
    delete m_measurementModel;
}

MeasurementModel* ModelFactory::measurementModel()
{
    // The edition is asked only when a model has to be made; later calls return the same object.
    if (!m_measurementModel) {
        if (EditionFacts::instance()->isPrinterMakerEdition())
            m_measurementModel = new NuboMeasurementModel(m_chartWrapper, &m_testChartInfo);
        else
            m_measurementModel = new MeasurementModel(m_chartWrapper, &m_testChartInfo);
    }
    return m_measurementModel;
}

// The header only forward-declares the model types. Deleting here, where they are complete, is
// what makes their destructors run.
void ModelFactory::deleteModel(AssetsModel* model) { delete model; }
void ModelFactory::deleteModel(TestChartModel* model) { delete model; }
void ModelFactory::deleteModel(PatchSetModel* model) { delete model; }
void ModelFactory::deleteModel(OBCParametersModel* model) { delete model; }
void ModelFactory::deleteModel(LightingParametersModel* model) { delete model; }
void ModelFactory::deleteModel(PrinterProfileSettingsModel* model) { delete model; }
void ModelFactory::deleteModel(PrinterIccProfileModel* model) { delete model; }
void ModelFactory::deleteModel(ReferenceQASettingsModel* model) { delete model; }
void ModelFactory::deleteModel(CreateProfileWorkflowModel* model) { delete model; }
void ModelFactory::deleteModel(MeasurementModel* model)
{
    // Forgetting the shared model keeps the destructor from deleting it twice and lets the next
    // request make a new one.
    if (model == m_measurementModel)
        m_measurementModel = nullptr;
    delete model;
}
