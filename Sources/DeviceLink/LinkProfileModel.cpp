#include "LinkProfileModel.h"

#include "CreateProfileThread.h"
#include "LinkProfileWorkflow.h"
#include "WorkflowSettings.h"

namespace {

constexpr int CancelledStatus = 53;

LinkProfileWorkflow* currentLinkWorkflow()
{
    return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
}

}

bool LinkProfileModel::isDataComplete()
{
    const LinkProfileWorkflow* workflow = currentLinkWorkflow();
    return workflow && !workflow->hasNoSourceColorSpace() && !workflow->hasNoDestinationColorSpace();
}

void LinkProfileModel::startProfileCreation(const QString& profileName)
{
    IccProfileModel::startProfileCreation(profileName);
    LinkProfileWorkflow* workflow = currentLinkWorkflow();
    if (!workflow) {
        onProfilingThreadFinished(false, CancelledStatus);
        return;
    }
    creationThread()->startLinkProfile(&workflow->linkSettings(), tempProfilePath());
}

QString LinkProfileModel::hotFolder()
{
    return WorkflowSettings::instance()->lastHotFolderSelected();
}

bool LinkProfileModel::isHotFolderUsed()
{
    return hotFolder() != tr("None");
}
