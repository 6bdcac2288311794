/*
 * Fits the flare page to the hand-held instrument with aiming instructions, a picture for its
 * generation and a check for spot emission. Each device mode report runs the picture update and
 * then the check.
 */
#include "VexaDisplayFlarePageView.h"

#include "DeviceConstants.h"
#include "DisplayInstruments.h"
#include "InstrumentModeCheck.h"
#include "VexaDeviceController.h"

#include <QLabel>

VexaDisplayFlarePageView::VexaDisplayFlarePageView(DisplayFlarePageModel* model, ScreenPatchesPainter* painter,
                                                   const std::string& deviceIdentifier, QWidget* parent)
    : DisplayFlarePageView(model, painter, deviceIdentifier, parent)
{
}

QString VexaDisplayFlarePageView::instructionText()
{
    // The two-argument form fills both places in one pass, so a place marker inside the first
    // translation would not be replaced by the second text.
    return QStringLiteral("<p>%1</p><p>%2</p>")
        .arg(tr("Pull the instrument 12 inches (30cm) away from the surface of your display. At eye level, aim your "
                "instrument optics at the center of your display. Be sure to remove the ambient light calibration "
                "head from the Vexa device."),
             tr("Click \"Next\" when you are ready."));
}

QPixmap VexaDisplayFlarePageView::flarePicture()
{
    // Asked anew at each call, so the picture set on a mode report matches the instrument
    // generation found then.
    return QPixmap(DisplayInstruments::isSecondGenerationHandHeld()
                       ? QStringLiteral(":/deviceimages/VexaGen2/Vexa-FlareMeasure_sm.png")
                       : QStringLiteral(":/deviceimages/Vexa-FlareMeasure_sm.png"));
}

// The instrument of the hand-held's identifier decides, not the one reporting.
void VexaDisplayFlarePageView::onDeviceMode(QuorvaneDevice::DeviceController*, const std::string&)
{
    pictureLabel()->setPixmap(flarePicture());
    InstrumentModeCheck::checkHandHeld(DisplayInstruments::handHeld(), QuorvaneDevice::kQuvDeviceModeSpotEmission,
                                       indicatorWindow());
}
