#pragma once

#include "PatchSetModel.h"

// The patch-set step model of the all-in-one device.
class NuboPatchSetModel : public PatchSetModel
{
    Q_OBJECT
public:
    using PatchSetModel::PatchSetModel;
};
