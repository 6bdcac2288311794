#pragma once

#include "WorkflowTypes.h"

#include <functional>

// The main window makes the pages of a workflow type when a workflow of it is
// first created: WorkFlow::createInstance calls the maker with the new type
// before the old workflow goes.
namespace WorkflowPages {

void setMaker(std::function<void(eWorkflowType)> maker);
void make(eWorkflowType type);

}
