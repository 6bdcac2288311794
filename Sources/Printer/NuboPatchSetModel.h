#pragma once

#include "PatchSetModel.h"

// The patch-set step model of the all-in-one device: its first chart is the
// engine's fixed RGB or CMYK chart ("RGB 50 Patches", "CMYK 50 Patches"),
// whatever patch count is asked for.
class NuboPatchSetModel : public PatchSetModel
{
    Q_OBJECT
public:
    using PatchSetModel::PatchSetModel;

    void updateForWorkflowType(bool reset) override;
    int minimumPatchCount() override;
    int generatePatches() override;
    void resetChartDefaults() override;
    void initializePatches(int count) override;
};
