/*
 * Fits the flare page to the colorimeter, which is aimed at the display from a distance. A
 * reported mode goes to the shared checkColorimeter with spot emission as the mode needed, the
 * counterpart of the ambient page's spot ambient mode.
 */
#include "Lumo3DisplayFlarePageView.h"

#include "DeviceConstants.h"
#include "DisplayInstruments.h"
#include "InstrumentModeCheck.h"
#include "Lumo3DeviceController.h"

Lumo3DisplayFlarePageView::Lumo3DisplayFlarePageView(DisplayFlarePageModel* model, ScreenPatchesPainter* painter,
                                                     const std::string& deviceIdentifier, QWidget* parent)
    : DisplayFlarePageView(model, painter, deviceIdentifier, parent)
{
}

QString Lumo3DisplayFlarePageView::instructionText()
{
    // The two sentences are translated separately and filled in by one arg call, so a percent sign
    // with a digit inside a translation is not taken for a placeholder.
    return QStringLiteral("<p>%1</p><p>%2</p>")
        .arg(tr("Pull the instrument 12 inches (30cm) away from the surface of your display. At eye level, aim your "
                "instrument optics at the center of your display. Be sure to rotate the ambient diffuser to "
                "instrument rear position."),
             tr("Click \"Next\" when you are ready."));
}

QPixmap Lumo3DisplayFlarePageView::flarePicture()
{
    return QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-FlareMeasure_sm.png"));
}

void Lumo3DisplayFlarePageView::onDeviceMode(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    InstrumentModeCheck::checkColorimeter(controller, mode, QuorvaneDevice::kQuvDeviceModeSpotEmission, flarePicture(),
                                          QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-DisplayMeasure01_sm.png")),
                                          pictureLabel(), indicatorWindow());
}

void Lumo3DisplayFlarePageView::onPreviousPageClicked()
{
    // The LED is set before the base class handles the click; with no colorimeter the page still
    // goes back.
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::colorimeter())
        colorimeter->setLedPulse();
    DisplayFlarePageView::onPreviousPageClicked();
}
