#pragma once

#include "WorkflowTypes.h"

#include <QObject>

// The application-wide workflow state: the current workflow type and the
// chart colour space that goes with it (-1 none, 0 RGB, 1 CMYK, 2 to 5 CMYK
// with one to four extra inks).
class WorkflowModel : public QObject
{
    Q_OBJECT
public:
    // The current eWorkflowType; 0 until a workflow is chosen.
    static int getWorkflowType();
    // The current chart colour space; -1 until one is chosen.
    static int getColorSpace();
    // Stores both as the current pair.
    static void setWorkflowType(eWorkflowType type, int colorSpace);

private:
    static eWorkflowType s_workflowType;
    static int s_colorSpace;
};
