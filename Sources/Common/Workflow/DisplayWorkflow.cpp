/*
 * Hands the workflow type to WorkFlow; nothing more is set up.
 */
#include "DisplayWorkflow.h"

DisplayWorkflow::DisplayWorkflow(eWorkflowType type)
    : WorkFlow(type)
{
}

DisplayWorkflow::~DisplayWorkflow() = default;
