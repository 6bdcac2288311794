/*
 * Connects the scanner's profile page to the current workflow and the stored settings. Profile
 * name, patches and ICC version live in the ScannerProfileWorkflow, which is fetched anew on each
 * call and may be null; hot folders live in WorkflowSettings. Changes to the folder list are
 * stored first and announced to the view last.
 */
#include "ScannerIccProfileModel.h"

#include "CreateProfileThread.h"
#include "OptionNames.h"
#include "PalimorSettings.h"
#include "ScannerProfileWorkflow.h"
#include "StringsFactory.h"
#include "WorkflowSettings.h"

ScannerIccProfileModel::ScannerIccProfileModel() = default;

ScannerIccProfileModel::~ScannerIccProfileModel() = default;

QString ScannerIccProfileModel::noHotFolder()
{
    StringsFactory* strings = StringsFactory::getInstance();
    // An empty text is taken as the sign that the strings have not been loaded yet.
    if (strings->none.isEmpty())
        strings->init();
    return strings->none;
}

void ScannerIccProfileModel::clearProfileName()
{
    if (ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow())
        workflow->profileFileName.clear();
}

void ScannerIccProfileModel::setProfileName(const QString& name)
{
    if (ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow())
        workflow->profileFileName = name;
}

QString ScannerIccProfileModel::profileName()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    if (!workflow)
        return QString();
    // The default is stored on first reading, so after clearProfileName the next call makes a new
    // default name.
    if (workflow->profileFileName.isEmpty())
        workflow->profileFileName = defaultProfileName(QStringLiteral("Scanner"));
    return workflow->profileFileName;
}

bool ScannerIccProfileModel::isDataComplete()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    return workflow && workflow->canBuildProfile();
}

void ScannerIccProfileModel::startProfileCreation(const QString& name)
{
    // The base class runs first, and the thread is looked up only afterwards; without one, no
    // scanner profile is started.
    IccProfileModel::startProfileCreation(name);
    if (creationThread())
        creationThread()->startScannerProfile(tempProfilePath());
}

QString ScannerIccProfileModel::hotFolder()
{
    return WorkflowSettings::instance()->lastHotFolderSelected();
}

bool ScannerIccProfileModel::isHotFolderUsed()
{
    // "No folder" is itself an entry, the "None" text, so use is decided by comparing with that
    // text.
    return hotFolder() != noHotFolder();
}

int ScannerIccProfileModel::measuredPatchCount()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    return workflow ? workflow->patches().size() : 0;
}

bool ScannerIccProfileModel::hasMeasuredData()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    return workflow && workflow->hasReferenceValues();
}

QList<Quvx::Patch> ScannerIccProfileModel::measuredPatches()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    return workflow ? workflow->patches() : QList<Quvx::Patch>();
}

QStringList ScannerIccProfileModel::hotFolders()
{
    return WorkflowSettings::instance()->hotFolders();
}

void ScannerIccProfileModel::selectHotFolder(const QString& folder)
{
    WorkflowSettings::instance()->setLastHotFolderSelected(folder);
    // The chosen folder bears on whether a profile can be made, so readiness is worked out again
    // after every selection.
    updateReadyToMakeProfile();
}

void ScannerIccProfileModel::addHotFolder(const QString& folder)
{
    selectHotFolder(folder);
    QStringList folders = hotFolders();
    folders.append(folder);
    WorkflowSettings::instance()->setHotFolders(folders);
    emit sgUpdateView();
}

// The list normally keeps its "None"; when nothing is left, none is selected.
void ScannerIccProfileModel::removeHotFolder(const QString& folder)
{
    QStringList folders = hotFolders();
    // Only the first match goes; a folder listed twice stays once. The first remaining entry is
    // then selected, even if another folder than the removed one was selected.
    folders.removeOne(folder);
    WorkflowSettings::instance()->setHotFolders(folders);
    selectHotFolder(folders.isEmpty() ? noHotFolder() : folders.first());
    emit sgUpdateView();
}

void ScannerIccProfileModel::onProfileFinished()
{
}

void ScannerIccProfileModel::onVersionSelected(const QString& text)
{
    // The choice is saved even when there is no workflow to receive it.
    PalimorSettings::instance()->setValue(QStringLiteral("Scanner Icc Version"), text);
    const int key = OptionTable::code(iccVersionNames(), text, 0);
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    if (!workflow)
        return;
    // Key 2 gives index 1 and embedded choice 2; any other key is itself the index, with -1 as the
    // embedded choice.
    workflow->versionIndex = key == 2 ? 1 : key;
    workflow->embeddedVersionChoice = key == 2 ? 2 : -1;
}
