/*
 * Passes the result page's requests on to the current device-link workflow and to the shared
 * workflow settings. The workflow is looked up again on every call and may be null, so each method
 * that uses it has its own fallback. The name and version live in the workflow's record, the hot
 * folders in WorkflowSettings; the only state declared here is the data-ready flag.
 */
#include "LinkProfileModel.h"

#include "CreateProfileThread.h"
#include "LinkProfileWorkflow.h"
#include "PrinterIccProfileModel.h"
#include "WorkflowSettings.h"

#include <QFileInfo>

LinkProfileModel::LinkProfileModel() = default;

void LinkProfileModel::clearProfileName()
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setLinkProfileName(tr("Default"));
}

void LinkProfileModel::setProfileName(const QString& name)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setLinkProfileName(name);
}

QString LinkProfileModel::profileName()
{
    const LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    return workflow ? workflow->linkSettings().linkProfileName : QString();
}

bool LinkProfileModel::isDataComplete()
{
    const LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    return workflow && QFileInfo::exists(workflow->profilePath(0)) && QFileInfo::exists(workflow->profilePath(1));
}

// The base class's start runs first, then the creation thread gets the link job. It receives the
// address of the workflow's own record, not a copy made here.
void LinkProfileModel::startProfileCreation(const QString& profileName)
{
    LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    if (!workflow)
        return;
    IccProfileModel::startProfileCreation(profileName);
    creationThread()->startLinkProfile(&workflow->linkSettings(), tempProfilePath());
}

QString LinkProfileModel::hotFolder()
{
    return WorkflowSettings::instance()->lastHotFolderSelected();
}

bool LinkProfileModel::isHotFolderUsed()
{
    // "No folder" is stored as a text, not as an empty string, so the test compares with that same
    // text.
    return hotFolder() != PrinterIccProfileModel::noHotFolder();
}

QStringList LinkProfileModel::hotFolders()
{
    return WorkflowSettings::instance()->hotFolders();
}

void LinkProfileModel::setHotFolder(const QString& folder)
{
    WorkflowSettings::instance()->setLastHotFolderSelected(folder);
    // Runs after the new folder is stored, so that the update can see it.
    updateReadyToMakeProfile();
}

void LinkProfileModel::addHotFolder(const QString& folder)
{
    setHotFolder(folder);
    WorkflowSettings::instance()->appendHotFolder(folder);
    // Emitted last, when both the selection and the list have changed.
    emit sgUpdateView();
}

void LinkProfileModel::removeHotFolder(const QString& folder)
{
    const QStringList left = WorkflowSettings::instance()->removeHotFolder(folder);
    // The selection moves even if another folder was removed: with A, B and C and C selected,
    // removing B selects A. Removing the last folder selects the "none" text.
    setHotFolder(left.isEmpty() ? PrinterIccProfileModel::noHotFolder() : left.first());
    emit sgUpdateView();
}

int LinkProfileModel::profileVersion() const
{
    const LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow();
    return workflow ? workflow->linkSettings().profileVersion : -1;
}

void LinkProfileModel::setProfileVersion(int version)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setProfileVersion(version);
}

void LinkProfileModel::setProfileVersion(const QString& text)
{
    if (LinkProfileWorkflow* workflow = WorkFlow::getLinkProfileWorkflow())
        workflow->setProfileVersion(text);
}

// Only stores the flag for isDataReady; no signal is emitted.
void LinkProfileModel::onInitializeData(bool ok)
{
    m_dataReady = ok;
}
