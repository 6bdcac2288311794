#pragma once

#include "DisplayAmbientPageView.h"

// The ambient-light page for the colorimeter, whose diffuser must cover the lens.
class Lumo3DisplayAmbientPageView : public DisplayAmbientPageView
{
    Q_OBJECT
public:
    Lumo3DisplayAmbientPageView(DisplayAmbientPageModel* model, const std::string& deviceIdentifier, QWidget* parent);

    QString instructionText() override;
    void onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    virtual QPixmap ambientModePicture();

protected slots:
    void onPreviousPageClicked() override;
};
