#pragma once

#include "DisplayUniformityPageView.h"

// The uniformity grid page for the hand-held spectrophotometer: a press of
// the instrument's button measures the cell's greys.
class VexaDisplayUniformityPageView : public DisplayUniformityPageView
{
    Q_OBJECT
public:
    VexaDisplayUniformityPageView(DisplayUniformityPageModel* model, ScreenPatchesPainter* painter,
                                  const std::string& deviceName, QWidget* parent);
    ~VexaDisplayUniformityPageView() override;

    void measureStarted(QuorvaneDevice::DeviceController* controller, bool fromButton) override;
    QImage targetImage() override;

private:
    QImage* m_targetImage = nullptr;
};
