#pragma once

#include "Lumo3DisplayInstructionPageView.h"

// Shown after the test patches with the colorimeter: asks the user to turn
// the ambient diffuser back over the lens. Next measures nothing; Previous
// stays disabled. Every reading is taken by then, so Escape leaves as Next
// does; the panel says so while the diffuser is off the lens.
class Lumo3DisplayInstructionAmbientView : public Lumo3DisplayInstructionPageView
{
    Q_OBJECT
public:
    Lumo3DisplayInstructionAmbientView(DisplayInstructionPageModel* model, ScreenPatchesPainter* painter,
                                       const std::string& deviceIdentifier, QWidget* parent);

    ConfirmationMessage* instrumentMessage() override;
    bool showsAdjustableControls() override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;

protected:
    // Escape ends the run as measured while the diffuser stays off the lens,
    // also when the keyboard stayed with the window under the page (a window
    // manager need not hand it to a page that opens by itself).
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

protected slots:
    void onNextPageClicked() override;
};
