/*
 * Arranges the instruction page by the position of the colorimeter's diffuser. setupPage reads the
 * current mode and passes it to modeChanged, which either builds the normal page through the base
 * class or asks for the diffuser to be turned, and then has the user confirm that the instrument
 * is resting. measure hands over to the shared routine that applies the display correction.
 * Pictures differ between projector and monitor pages.
 */
#include "Lumo3DisplayInstructionPageView.h"

#include "ConfirmationMessage.h"
#include "Customization.h"
#include "DeviceController.h"
#include "DisplayInstruments.h"
#include "InstrumentModeCheck.h"
#include "DisplaySelector.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"
#include "MonitorCalibrationIndicatorWindow.h"

#include <QLabel>

namespace Lumo3InstructionPageLocal {

constexpr int ControlsHeight = 390;
constexpr int DiffuserHeight = 100;
constexpr int DiffuserPanelHeight = 250;

QString colorimeterPicture(const char* name)
{
    // Only the monitor pictures take the prefix from Customization; the projector pictures use
    // fixed paths.
    return Customization::getInstance()->colorimeterResourcePrefix() + QLatin1String(name);
}

}

Lumo3DisplayInstructionPageView::Lumo3DisplayInstructionPageView(DisplayInstructionPageModel* model,
                                                                 ScreenPatchesPainter* painter,
                                                                 const std::string& deviceIdentifier, QWidget* parent)
    : DisplayInstructionPageView(model, painter, deviceIdentifier, parent)
{
}

void Lumo3DisplayInstructionPageView::modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(controller);
    MonitorCalibrationIndicatorWindow* indicator = indicatorWindow();
    // Both buttons stay off while the page is rearranged and the resting question is open;
    // confirmDeviceResting decides them at the end.
    indicator->setNextEnabled(false);
    indicator->setPreviousEnabled(false);
    if (!DisplayInstruments::isAmbientMode(mode)) {
        if (colorimeter)
            colorimeter->setLedPulse();
        // The call has to name the base class: the override in this class calls modeChanged, so a
        // virtual call would recurse without end.
        DisplayInstructionPageView::setupPage();
        if (showsAdjustableControls()) {
            // Brings back the panels that the covered-lens branch hides, with the minimum height
            // of 390 they had to give up there.
            instructionsPanel()->show();
            controlsPanel()->show();
            indicator->setMinimumHeight(Lumo3InstructionPageLocal::ControlsHeight);
        }
    } else {
        if (colorimeter)
            colorimeter->setLedFlash();
        // A projector page only changes its text and picture; its panels and window size stay as
        // they are.
        if (isProjectorPage()) {
            instructionLabel()->setText(
                tr("Ambient diffuser is covering the lens. Please rotate to projector measurement position."));
        } else {
            instructionLabel()->setText(tr("Ambient diffuser is covering the lens. Please rotate to the rear position."));
            instructionsPanel()->hide();
            controlsPanel()->hide();
            // The minimum has to drop before the resize, because Qt does not let a widget shrink
            // below it: with 390 still in force, the requested 250 would end up as 390.
            indicator->setMinimumHeight(Lumo3InstructionPageLocal::DiffuserHeight);
            indicator->resize(indicator->width(), Lumo3InstructionPageLocal::DiffuserPanelHeight);
        }
        pictureLabel()->setPixmap(measurePicture());
    }
    // instrumentMessage is virtual, so a subclass can supply another message without repeating
    // this method.
    const bool ok = confirmDeviceResting(instrumentMessage(), QPoint(700, 0));
    indicator->setPreviousEnabled(ok);
    indicator->setNextEnabled(ok);
}

void Lumo3DisplayInstructionPageView::measure()
{
    // The routine receives the step out of the idle state as a callback and runs it at its own
    // point. The callback captures this, so the page must still exist when it is called.
    InstrumentModeCheck::measureWithDisplayCorrection(deviceName(), [this] { setIdle(false); });
}

QPixmap Lumo3DisplayInstructionPageView::placementPicture()
{
    if (isProjectorPage())
        return QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-ProjectorScreen_sm.png"));
    return QPixmap(Lumo3InstructionPageLocal::colorimeterPicture("Lumo3-MonitorCal_place_sm.png"));
}

QPixmap Lumo3DisplayInstructionPageView::measurePicture() const
{
    if (isProjectorPage())
        return QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-ProjectorMeasure01_sm.png"));
    return QPixmap(Lumo3InstructionPageLocal::colorimeterPicture("Lumo3-DisplayMeasure01_sm.png"));
}

void Lumo3DisplayInstructionPageView::setupPage()
{
    // Title and image are set even without a colorimeter. In that case modeChanged is not called,
    // and so the base setupPage it would reach does not run either.
    setTitleAndImage();
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::colorimeter())
        modeChanged(colorimeter, colorimeter->currentMode());
}

ConfirmationMessage* Lumo3DisplayInstructionPageView::instrumentMessage()
{
    return InstrumentModeCheck::colorimeterRestingMessage(this);
}

void Lumo3DisplayInstructionPageView::onPreviousPageClicked()
{
    // modeChanged may have left the LED flashing for a covered lens; going back returns it to the
    // pulse.
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::colorimeter())
        colorimeter->setLedPulse();
    DisplayInstructionPageView::onPreviousPageClicked();
}
