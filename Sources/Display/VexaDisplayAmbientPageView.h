#pragma once

#include "DisplayAmbientPageView.h"

// The ambient-light page for the hand-held spectrophotometer with its
// ambient-light head.
class VexaDisplayAmbientPageView : public DisplayAmbientPageView
{
    Q_OBJECT
public:
    VexaDisplayAmbientPageView(DisplayAmbientPageModel* model, const std::string& deviceIdentifier, QWidget* parent);

    QString instructionText() override;
    void onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    virtual QPixmap ambientModePicture();
};
