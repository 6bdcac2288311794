/*
 * Fits the ambient-light page to the colorimeter with its own instruction and pictures. A reported
 * mode is handed to the shared checkColorimeter with the spot ambient mode this page needs, along
 * with the picture label and indicator window it works on.
 */
#include "Lumo3DisplayAmbientPageView.h"

#include "DeviceConstants.h"
#include "DisplayInstruments.h"
#include "InstrumentModeCheck.h"
#include "Lumo3DeviceController.h"

Lumo3DisplayAmbientPageView::Lumo3DisplayAmbientPageView(DisplayAmbientPageModel* model,
                                                         const std::string& deviceIdentifier, QWidget* parent)
    : DisplayAmbientPageView(model, deviceIdentifier, parent)
{
}

QString Lumo3DisplayAmbientPageView::instructionText()
{
    return tr("<p>Place your Lumo on your work surface under the lighting conditions you normally use to view your "
              "printed output. Be sure the ambient diffuser is in place over the instrument optics.</p><p>Click "
              "\"Next\" when you are ready</p>");
}

QPixmap Lumo3DisplayAmbientPageView::ambientModePicture()
{
    return QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMode_sm.png"));
}

void Lumo3DisplayAmbientPageView::onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    // The first picture comes from a virtual method, so a subclass can replace it without
    // repeating the check; the second is fixed here.
    InstrumentModeCheck::checkColorimeter(controller, mode, QuorvaneDevice::kQuvDeviceModeSpotAmbientLight,
                                          ambientModePicture(),
                                          QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMeasurement_sm.png")),
                                          pictureLabel(), indicatorWindow());
}

void Lumo3DisplayAmbientPageView::onPreviousPageClicked()
{
    // Without a colorimeter only the LED step is skipped, and the base page still handles the
    // click.
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::colorimeter())
        colorimeter->setLedPulse();
    DisplayAmbientPageView::onPreviousPageClicked();
}
