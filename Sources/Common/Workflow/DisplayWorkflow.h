#pragma once

#include "WorkFlow.h"

// The workflow object of the display and projector profiling and QA types.
class DisplayWorkflow : public WorkFlow
{
public:
    explicit DisplayWorkflow(eWorkflowType type);
    ~DisplayWorkflow() override;

    void setDisplayFlag(bool flag) { m_displayFlag = flag; }
    bool displayFlag() const { return m_displayFlag; }

private:
    bool m_displayFlag = true;
};
