#include "CreateProfileThread.h"

#include "LinkProfileWorkflow.h"
#include "OBCInfo.h"
#include "TestChartInfo.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"

namespace {
IProfileBuildEngine* s_engine = nullptr;
}

CreateProfileThread::CreateProfileThread(eWorkflowType type)
    : m_type(type)
{
    qRegisterMetaType<eWorkflowType>("eWorkflowType");
}

CreateProfileThread::~CreateProfileThread() = default;

void CreateProfileThread::setEngine(IProfileBuildEngine* engine)
{
    s_engine = engine;
}

IProfileBuildEngine* CreateProfileThread::engine()
{
    return s_engine;
}

// The build reads a copy of the chart made here, on the caller's thread: the
// chart itself stays with the pages that show it and may change meanwhile,
// and the copy's patches are its own (the build writes engine handles into
// the values it reads).
void CreateProfileThread::useCopyOf(const TestChartInfo* chart)
{
    m_chart.reset(chart ? new TestChartInfo(*chart) : nullptr);
}

void CreateProfileThread::startPrinterProfile(TestChartInfo* chart, ProfileSettingsInfo* settings,
                                              LightingInfo* lighting, const QString& outputPath)
{
    // A running build keeps what it was given (starting again does nothing then).
    if (isRunning())
        return;
    useCopyOf(chart);
    if (m_chart)
        m_patches = m_chart->patchesRef();
    m_settings = settings;
    m_lighting = lighting;
    m_profileToOptimize = chart ? chart->optimizeProfile() : QString();
    m_outputPath = outputPath;
    start();
}

void CreateProfileThread::startOBCProfile(TestChartInfo* chart, ProfileSettingsInfo* settings, LightingInfo* lighting,
                                          OBCInfo* obc, const QString& outputPath)
{
    // A running build keeps what it was given (starting again does nothing then).
    if (isRunning())
        return;
    useCopyOf(chart);
    m_settings = settings;
    m_lighting = lighting;
    // The grey chart and its picks are copied for the same reason.
    m_obc.reset(obc ? new OBCInfo : nullptr);
    if (obc)
        *m_obc = *obc;
    m_outputPath = outputPath;
    start();
}

void CreateProfileThread::startDisplayProfile(QuvDisplayProfileObjectRef object, const QString& profileName,
                                              const QString& outputPath, bool alreadyBuilt)
{
    m_displayObject = object;
    m_profileName = profileName;
    m_outputPath = outputPath;
    m_buildBeforeSave = !alreadyBuilt;
    start();
}

void CreateProfileThread::startScannerProfile(const QString& outputPath)
{
    m_outputPath = outputPath;
    start();
}

void CreateProfileThread::startLinkProfile(const LinkProfileInfo* settings, const QString& outputPath)
{
    m_linkSettings = settings;
    m_outputPath = outputPath;
    start();
}

bool CreateProfileThread::buildDisplayProfile()
{
    if (!m_displayObject)
        return false;
    if (m_buildBeforeSave && !s_engine->buildDisplayProfileObject(m_displayObject))
        return false;
    return s_engine->saveDisplayProfileObject(m_displayObject, m_profileName, m_outputPath);
}

void CreateProfileThread::run()
{
    int status = 0;
    bool result = true;
    const int type = static_cast<int>(m_type);
    const bool builds = type >= 1 && type <= 8;
    if (builds && !s_engine) {
        result = false;
    } else if (type >= 1 && type <= 4) {
        result = buildDisplayProfile();
    } else if (type == 5 || type == 6) {
        result = s_engine->createPrinterProfile(m_outputPath, m_settings, m_lighting, m_chart.get(), m_patches,
                                                status);
    } else if (type == 7) {
        WorkFlow* workflow = WorkFlow::currentInstance();
        const int condition = workflow ? workflow->measurementCondition(1) : -1;
        result = s_engine->optimizePrinterProfile(m_outputPath, m_profileToOptimize, m_settings, m_chart.get(),
                                                  m_patches, m_optimizationText, condition,
                                                  static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()), status);
    } else if (type == 8) {
        result = s_engine->createOBCPrinterProfile(m_outputPath, m_chart.get(), m_settings, m_lighting, m_obc.get(),
                                                   status);
    } else if (type == 20) {
        LinkProfileWorkflow* link = WorkFlow::getLinkProfileWorkflow();
        result = link && link->createProfile(status);
    } else if (type == 16 || type == 17) {
        // Scanner profiles are built by the scanner workflow object itself.
        WorkFlow* workflow = WorkFlow::currentInstance();
        result = workflow && workflow->buildProfile(m_outputPath, status);
    }
    m_lastError.clear();
    if (!result)
        m_lastError = s_engine ? s_engine->lastErrorText() : QStringLiteral("No profile engine.");
    emit sgProfilingThreadFinished(result, status);
}
