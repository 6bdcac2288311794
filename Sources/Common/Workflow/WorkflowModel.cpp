#include "WorkflowModel.h"

eWorkflowType WorkflowModel::s_workflowType = eWorkflowType::Unknown;
int WorkflowModel::s_colorSpace = -1;

int WorkflowModel::getWorkflowType()
{
    return static_cast<int>(s_workflowType);
}

int WorkflowModel::getColorSpace()
{
    return s_colorSpace;
}

void WorkflowModel::setWorkflowType(eWorkflowType type, int colorSpace)
{
    s_workflowType = type;
    s_colorSpace = colorSpace;
}
