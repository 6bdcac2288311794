#include "LinkProfileSettingsData.h"

#include "WorkflowModel.h"

void LinkProfileSettingsData::toAttributeMap(QMap<QString, QString>& attributes) const
{
    attributes.insert(QStringLiteral("WorkflowType"), WorkflowModel::workflowTypeName(eWorkflowType::DeviceLinkProfile));
    attributes.insert(QStringLiteral("WorkflowStep"), WorkflowModel::workflowStepName(currentStep));
    attributes.insert(QStringLiteral("LinkProfileName"), linkProfileName);
    attributes.insert(QStringLiteral("SourceProfileName"), sourceProfilePath);
    attributes.insert(QStringLiteral("DestinationProfileName"), destinationProfilePath);
    attributes.insert(QStringLiteral("SourceColorSpace"), QString::number(sourceColorSpace));
    attributes.insert(QStringLiteral("DestinationColorSpace"), QString::number(destinationColorSpace));
}
