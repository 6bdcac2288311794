#pragma once

#include "DisplayUniformityPageView.h"

// The uniformity grid page for the colorimeter: the page turns grey while
// the ambient diffuser covers the lens, measures with the display's
// correction and asks to rest the instrument flat on the display.
class Lumo3DisplayUniformityPageView : public DisplayUniformityPageView
{
    Q_OBJECT
public:
    Lumo3DisplayUniformityPageView(DisplayUniformityPageModel* model, ScreenPatchesPainter* painter,
                                   const std::string& deviceName, QWidget* parent);
    ~Lumo3DisplayUniformityPageView() override;

    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void setupTexts() override;
    QImage targetImage() override;
    ConfirmationMessage* confirmationMessage() override;

public slots:
    void onDelayedMeasureNextPatch() override;

private:
    QImage* m_targetImage = nullptr;
};
