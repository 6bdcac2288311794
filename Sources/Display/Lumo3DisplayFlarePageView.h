#pragma once

#include "DisplayFlarePageView.h"

// The flare page for the colorimeter, whose diffuser must be away from the lens.
class Lumo3DisplayFlarePageView : public DisplayFlarePageView
{
    Q_OBJECT
public:
    Lumo3DisplayFlarePageView(DisplayFlarePageModel* model, ScreenPatchesPainter* painter,
                              const std::string& deviceIdentifier, QWidget* parent);

    QString instructionText() override;
    void onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    virtual QPixmap flarePicture();

protected slots:
    void onPreviousPageClicked() override;
};
