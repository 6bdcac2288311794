/*
 * Chooses the placement picture by instrument generation and page kind, and brings the hand-held
 * into an emission mode. The indicator window is enabled only when the instrument is already in
 * such a mode.
 */
#include "VexaDisplayInstructionPageView.h"

#include "DeviceConstants.h"
#include "DisplayInstruments.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "VexaDeviceController.h"

VexaDisplayInstructionPageView::VexaDisplayInstructionPageView(DisplayInstructionPageModel* model,
                                                               ScreenPatchesPainter* painter,
                                                               const std::string& deviceIdentifier, QWidget* parent)
    : DisplayInstructionPageView(model, painter, deviceIdentifier, parent)
{
}

QPixmap VexaDisplayInstructionPageView::placementPicture()
{
    const bool secondGeneration = DisplayInstruments::isSecondGenerationHandHeld();
    if (isProjectorPage())
        return QPixmap(secondGeneration ? QStringLiteral(":/deviceimages/VexaGen2/Vexa_ProjectorScreen_sm.png")
                                        : QStringLiteral(":/deviceimages/ProjectorScreen_sm.png"));
    return QPixmap(secondGeneration ? QStringLiteral(":/deviceimages/VexaGen2/Vexa_DisplaySetup_sm.png")
                                    : QStringLiteral(":/deviceimages/VexaMonitorCal_place_sm.png"));
}

void VexaDisplayInstructionPageView::ensureMeasurementMode()
{
    QuorvaneDevice::VexaDeviceController* handHeld = DisplayInstruments::handHeld();
    // Without an instrument there is nothing to switch, so the window is disabled and no request
    // is sent.
    if (!handHeld) {
        indicatorWindow()->setEnabled(false);
        return;
    }
    // An instrument already in an emission mode gets no new request.
    if (DisplayInstruments::isEmissionMode(handHeld->currentMode())) {
        indicatorWindow()->setEnabled(true);
        return;
    }
    // The window is disabled even though the mode was just requested; a later call that finds an
    // emission mode enables it.
    handHeld->setMeasurementMode(QuorvaneDevice::kQuvDeviceModeSpotEmission);
    indicatorWindow()->setEnabled(false);
}
