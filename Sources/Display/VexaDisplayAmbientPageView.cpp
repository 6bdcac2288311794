/*
 * Fits the ambient-light page to the hand-held instrument with its own text, picture and mode
 * check. A device mode report refreshes the picture and then has the reporting controller checked
 * against spot ambient light, with the indicator window handed to that check.
 */
#include "VexaDisplayAmbientPageView.h"

#include "DeviceConstants.h"
#include "DisplayInstruments.h"
#include "InstrumentModeCheck.h"

#include <QLabel>

VexaDisplayAmbientPageView::VexaDisplayAmbientPageView(DisplayAmbientPageModel* model,
                                                       const std::string& deviceIdentifier, QWidget* parent)
    : DisplayAmbientPageView(model, deviceIdentifier, parent)
{
}

QString VexaDisplayAmbientPageView::instructionText()
{
    return tr("<p>Place your %1 on your work surface under the lighting conditions you normally use to view your "
              "printed output. Be sure to attach the ambient light calibration head to the Vexa device.</p><p>Click "
              "\"Next\" when you are ready</p>")
        .arg(QString::fromStdString(deviceName()));
}

QPixmap VexaDisplayAmbientPageView::ambientModePicture()
{
    // The generation is asked at each call, so the picture follows the instrument found at that
    // moment.
    return QPixmap(DisplayInstruments::isSecondGenerationHandHeld()
                       ? QStringLiteral(":/deviceimages/VexaGen2/Vexa_AmbientLight_sm.png")
                       : QStringLiteral(":/deviceimages/VexaLuminationAmbient_sm.png"));
}

// The reported mode text is ignored; the check gets the controller itself.
void VexaDisplayAmbientPageView::onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string&)
{
    pictureLabel()->setPixmap(ambientModePicture());
    InstrumentModeCheck::checkHandHeld(controller, QuorvaneDevice::kQuvDeviceModeSpotAmbientLight, indicatorWindow());
}
