#pragma once

#include "DisplayMeasureTestPatchesView.h"

// The test-patch page for the colorimeter: its LED flashes twice when the
// patches end.
class Lumo3DisplayMeasureTestPatchesView : public DisplayMeasureTestPatchesView
{
public:
    Lumo3DisplayMeasureTestPatchesView(DisplayMeasureTestPatchesModel* model, QWidget* parent,
                                       const std::string& deviceIdentifier);

    void finishMeasuring(bool ok, QString message) override;
};
