#pragma once

#include "DisplayInstructionPageView.h"

// The instruction page for the colorimeter: checks that its diffuser is away
// from the lens (LED pulse) or asks to turn it (LED flashing, Next and
// Previous disabled), selects the display's correction before measuring and
// asks to rest the instrument flat on the display.
class Lumo3DisplayInstructionPageView : public DisplayInstructionPageView
{
    Q_OBJECT
public:
    Lumo3DisplayInstructionPageView(DisplayInstructionPageModel* model, ScreenPatchesPainter* painter,
                                    const std::string& deviceIdentifier, QWidget* parent);

    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void measure() override;
    QPixmap placementPicture() override;
    void setupPage() override;
    ConfirmationMessage* instrumentMessage() override;
    // The colorimeter measuring on the screen (or aimed at the projection).
    QPixmap measurePicture() const;

protected slots:
    void onPreviousPageClicked() override;
};
