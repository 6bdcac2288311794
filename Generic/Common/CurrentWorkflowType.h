#pragma once

// The application-wide workflow type and chart colour space, as the
// libraries below the workflow framework read them; the workflow model
// (WorkflowModel::setWorkflowType) keeps them up to date.
class CurrentWorkflowType
{
public:
    // eWorkflowType as a number; 0 at start.
    static int type();
    // TestChartColorSpace as a number; -1 at start.
    static int colorSpace();
    static void set(int type, int colorSpace);
};
