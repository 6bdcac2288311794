#include "SpotColorPatchSetModel.h"

#include "CxfWrapper.h"
#include "DataAnalysisModel.h"
#include "Logger.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"

#include <QFileInfo>

SpotColorPatchSetModel::SpotColorPatchSetModel(CxfWrapper* cxfWrapper)
    : m_chartInfo(new TestChartInfo())
    , m_cxfWrapper(cxfWrapper)
{
    m_chartInfo->reset();
}

SpotColorPatchSetModel::~SpotColorPatchSetModel()
{
    delete m_chartInfo;
}

CxfWrapper* SpotColorPatchSetModel::wrapper() const
{
    return m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
}

void SpotColorPatchSetModel::setTargetColorProfilePath(const QString& path)
{
    BasePatchSetModel::setTargetColorProfilePath(path);
    m_chartInfo->setOptimizeProfile(path);
}

Quvx::PatchList_t* SpotColorPatchSetModel::patches()
{
    return &m_chartInfo->spotPatchesRef();
}

void SpotColorPatchSetModel::setPatches(const Quvx::PatchList_t& patches, const QString& name)
{
    m_chartInfo->setSpotColors(patches);
    BasePatchSetModel::setPatches(patches, name);
}

void SpotColorPatchSetModel::clearPatches(bool notify)
{
    m_chartInfo->clearSpotColors();
    BasePatchSetModel::clearPatches(notify);
}

// In a QA workflow the compared data set B is read under M2.
void SpotColorPatchSetModel::announceLoaded()
{
    const int type = WorkflowModel::getWorkflowType();
    if ((type == 10 || type == 12) && DataAnalysisModel::applicationModel())
        DataAnalysisModel::applicationModel()->setSelectedMeasurementCondition(2, 2);
    emit sgPatchesChanged();
}

bool SpotColorPatchSetModel::loadFromColors(const QuvColorVec_t& colors)
{
    Quvx::PatchList_t loaded;
    const bool converted = wrapper()->colorsToDeviceFromQuvColorRef(colors.data(), static_cast<int>(colors.size()),
                                                                    m_targetColorProfilePath, loaded);
    if (!converted) {
        m_patchSetName.clear();
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error loading spot patches"));
        return false;
    }
    m_chartInfo->addSpotColors(loaded);
    m_patchSetName = tr("Spot Colors");
    announceLoaded();
    return true;
}

bool SpotColorPatchSetModel::loadFromFile(const QString& path)
{
    Quvx::PatchList_t loaded;
    if (!wrapper()->readMeasurementsFromFile(m_targetColorProfilePath, path, loaded)) {
        m_patchSetName.clear();
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error loading patch file : %1").arg(path));
        return false;
    }
    m_chartInfo->addSpotColors(loaded);
    m_patchSetName = QFileInfo(path).completeBaseName();
    announceLoaded();
    return true;
}
