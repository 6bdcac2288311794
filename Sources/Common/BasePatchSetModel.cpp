#include "BasePatchSetModel.h"

#include "Color.h"
#include "Logger.h"
#include "MeasuredColorValue.h"

BasePatchSetModel::BasePatchSetModel()
    : QObject(nullptr)
{
}

BasePatchSetModel::~BasePatchSetModel() = default;

void BasePatchSetModel::setTargetColorProfilePath(const QString& path)
{
    m_targetColorProfilePath = path;
    for (Quvx::Patch& patch : m_patches) {
        const int count = patch.mConditionList().size();
        for (int index = 0; index < count; ++index) {
            Quvx::MeasuredColorValue* measured = nullptr;
            if (!patch.measuredColorByIndex(static_cast<unsigned long>(index), measured) || !measured) {
                Logger::mainLog()->error(
                    LOG_LOCATION,
                    QStringLiteral("BasePatchSetModel::setTargetColorProfilePath(): Error getting measurement %1.")
                        .arg(index));
                continue;
            }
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

void BasePatchSetModel::setPatches(const Quvx::PatchList_t& patches, const QString& name)
{
    if (&patches != &m_patches)
        m_patches = patches;
    m_patchSetName = name;
    emit sgPatchesChanged();
}

void BasePatchSetModel::clearPatches(bool notify)
{
    m_patches.clear();
    m_patchSetName.clear();
    if (notify)
        emit sgPatchesChanged();
}

void BasePatchSetModel::updatePatches()
{
}
