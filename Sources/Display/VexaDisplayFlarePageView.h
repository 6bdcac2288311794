#pragma once

#include "DisplayFlarePageView.h"

// The flare page for the hand-held spectrophotometer without its ambient head.
class VexaDisplayFlarePageView : public DisplayFlarePageView
{
    Q_OBJECT
public:
    VexaDisplayFlarePageView(DisplayFlarePageModel* model, ScreenPatchesPainter* painter,
                             const std::string& deviceIdentifier, QWidget* parent);

    QString instructionText() override;
    void onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    virtual QPixmap flarePicture();
};
