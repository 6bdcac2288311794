/*
 * Holds a patch list with its name and target profile path, as default behaviour that subclasses
 * can override. A new profile path first clears the RGB values of the measured colours and then
 * calls the virtual updatePatches(), so a subclass recomputes from cleared values. Replacing the
 * list emits sgPatchesChanged, while clearing it does so on request.
 */
#include "BasePatchSetModel.h"

#include "DataAnalysisModel.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "WorkflowModel.h"
#include "WorkflowTypes.h"

BasePatchSetModel::BasePatchSetModel() = default;

BasePatchSetModel::~BasePatchSetModel() = default;

void BasePatchSetModel::setTargetColorProfilePath(const QString& path)
{
    m_targetColorProfilePath = path;
    for (Quvx::Patch& patch : m_patches) {
        const int count = patch.measuredColors().size();
        for (int i = 0; i < count; ++i) {
            Quvx::MeasuredColorValue* measured = nullptr;
            // A measurement that cannot be fetched is logged and skipped, so the remaining ones
            // are still cleared.
            if (!patch.measuredColorByIndex(static_cast<unsigned long>(i), measured) || !measured) {
                Logger::mainLog()->error(
                    LOG_LOCATION,
                    QStringLiteral("BasePatchSetModel::setTargetColorProfilePath(): Error getting measurement %1.").arg(i));
                continue;
            }
            // The cast allows clearing through the reference that color() returns, without copying
            // the colour.
            const_cast<Quvx::Color&>(measured->color()).clearRGB();
        }
    }
    updatePatches();
}

QString BasePatchSetModel::targetColorProfilePath() const
{
    return m_targetColorProfilePath;
}

Quvx::PatchList_t* BasePatchSetModel::patches()
{
    return &m_patches;
}

void BasePatchSetModel::setPatches(Quvx::PatchList_t& patches, const QString& name)
{
    // A caller may pass back the list it got from patches(); the copy is then skipped, but the
    // name and signal still follow.
    if (&patches != &m_patches)
        m_patches = patches;
    patchSetName = name;
    emit sgPatchesChanged();
}

void BasePatchSetModel::clearPatches(bool notify)
{
    m_patches.clear();
    patchSetName.clear();
    if (notify)
        emit sgPatchesChanged();
}

void BasePatchSetModel::updatePatches()
{
}

void BasePatchSetModel::selectDisplayQACondition(int condition)
{
    const auto type = static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
    DataAnalysisModel* analysis = DataAnalysisModel::applicationModel();
    if ((type == eWorkflowType::DisplayQA || type == eWorkflowType::ProjectorQA) && analysis)
        analysis->setSelectedMeasurementCondition(2, condition);
}
