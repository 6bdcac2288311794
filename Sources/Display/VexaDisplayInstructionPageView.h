#pragma once

#include "DisplayInstructionPageView.h"

// The instruction page for the hand-held spectrophotometer: puts it into its
// emission mode and keeps the panel disabled until it reports that mode.
class VexaDisplayInstructionPageView : public DisplayInstructionPageView
{
    Q_OBJECT
public:
    VexaDisplayInstructionPageView(DisplayInstructionPageModel* model, ScreenPatchesPainter* painter,
                                   const std::string& deviceIdentifier, QWidget* parent);

    QPixmap placementPicture() override;
    void ensureMeasurementMode() override;
};
