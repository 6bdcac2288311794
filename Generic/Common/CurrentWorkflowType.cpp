/*
 * Keeps two numbers for the whole process; set() replaces both together, so a caller changing one
 * must pass the other along.
 */
#include "CurrentWorkflowType.h"

namespace CurrentWorkflowTypeState {

int workflowType = 0;
int chartColorSpace = -1;

}

int CurrentWorkflowType::type()
{
    return CurrentWorkflowTypeState::workflowType;
}

int CurrentWorkflowType::colorSpace()
{
    return CurrentWorkflowTypeState::chartColorSpace;
}

void CurrentWorkflowType::set(int type, int colorSpace)
{
    CurrentWorkflowTypeState::workflowType = type;
    CurrentWorkflowTypeState::chartColorSpace = colorSpace;
}
