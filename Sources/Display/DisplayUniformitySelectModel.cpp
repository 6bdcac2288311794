#include "DisplayUniformitySelectModel.h"

#include "DisplayInfo.h"
#include "DisplayUniformityInfo.h"
#include "ProfilesDirectory.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QFileInfo>

namespace {
// Mode of DisplayUniformityInfo::createUniformityPatches: white, grey and dark grey in every cell.
constexpr int allGreyLevels = 1;
}

DisplayUniformitySelectModel::DisplayUniformitySelectModel(DisplayUniformityInfo* record, QObject* parent)
    : QObject(parent)
    , m_record(record)
{
}

DisplayUniformitySelectModel::~DisplayUniformitySelectModel() = default;

void DisplayUniformitySelectModel::createPatches()
{
    m_record->createUniformityPatches(allGreyLevels);
}

void DisplayUniformitySelectModel::setGridSize(int gridIndex)
{
    m_record->setGridSizeIndex(gridIndex);
    m_record->createUniformityPatches(allGreyLevels);
}

QString DisplayUniformitySelectModel::profileFileName() const
{
    return m_record->profilePath.isEmpty() ? QString() : QFileInfo(m_record->profilePath).fileName();
}

void DisplayUniformitySelectModel::selectDisplay(const DisplayInfo& display, int displayIndex)
{
    m_record->displayName = display.name;
    m_record->displayIndex = displayIndex;
    m_record->profilePath = ProfilesDirectory::getInstance()->defaultDisplayProfilePath(displayIndex);
    emit sgUpdateView();
}

void DisplayUniformitySelectModel::notifyWorkflowChanged()
{
    WorkflowSettings::instance()->setNeedToClearCalibration(true);
    emit sgWorkflowChanged(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));
}
