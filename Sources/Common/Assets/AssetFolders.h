#pragma once

#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

// The workspace folders of the kinds without a chart colour space, in the
// shape of the per-colour-space folders, for the tables of the asset views.
namespace AssetFolders {

inline QString lighting(int) { return WorkspaceUtilities::lightingParametersFolder(); }
inline QString deviceLinkSettings(int) { return WorkspaceUtilities::deviceLinkProfileSettingsFolder(); }
inline QString displayOptions(int) { return WorkspaceUtilities::displayProfileOptionsFolder(); }
inline QString displaySettings(int) { return WorkspaceUtilities::displayProfileSettingsFolder(); }
inline QString displayPatchSets(int) { return WorkspaceUtilities::displayPatchSetsFolder(); }
inline QString displayMeasurements(int) { return WorkspaceUtilities::displayMeasurementsFolder(); }
inline QString displayWorkflows(int) { return WorkspaceUtilities::displayWorkflowsFolder(); }
inline QString projectorOptions(int) { return WorkspaceUtilities::projectorProfileOptionsFolder(); }
inline QString projectorSettings(int) { return WorkspaceUtilities::projectorProfileSettingsFolder(); }
inline QString projectorMeasurements(int) { return WorkspaceUtilities::projectorMeasurementsFolder(); }
inline QString projectorWorkflows(int) { return WorkspaceUtilities::projectorWorkflowsFolder(); }
inline QString deviceLinkWorkflows(int) { return WorkspaceUtilities::deviceLinkProfilingWorkflowsFolder(); }
// Saved printer workflows of the current workflow type.
inline QString printerWorkflows(int colorSpace)
{
    return WorkspaceUtilities::printerProfileWorkflowsFolder(WorkflowModel::getWorkflowType(), colorSpace);
}

}
