/*
 * Adapts the uniformity page to the position of the colorimeter's ambient diffuser. A mode change
 * and a text setup both end in modeChanged, which picks the LED signal, text, fill and picture for
 * the mode and then asks for the instrument to be rested. The next and previous buttons stay
 * disabled until that request returns, and its answer decides whether they come back.
 */
#include "Lumo3DisplayUniformityPageView.h"

#include "DisplayInstruments.h"
#include "InstrumentModeCheck.h"
#include "Lumo3DeviceController.h"
#include "MonitorCalibrationIndicatorWindow.h"

#include <QLabel>

Lumo3DisplayUniformityPageView::Lumo3DisplayUniformityPageView(DisplayUniformityPageModel* model,
                                                               ScreenPatchesPainter* painter,
                                                               const std::string& deviceName, QWidget* parent)
    : DisplayUniformityPageView(model, painter, deviceName, parent)
{
}

Lumo3DisplayUniformityPageView::~Lumo3DisplayUniformityPageView()
{
    delete m_targetImage;
}

void Lumo3DisplayUniformityPageView::modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(controller);
    MonitorCalibrationIndicatorWindow* panel = indicatorWindow();
    panel->setNextEnabled(false);
    panel->setPreviousEnabled(false);
    if (!DisplayInstruments::isAmbientMode(mode)) {
        if (colorimeter)
            colorimeter->setLedPulse();
        // The base version is named explicitly, because the virtual setupTexts calls modeChanged
        // and would recurse without end.
        DisplayUniformityPageView::setupTexts();
        setGreyFill(false);
        repaint();
        pictureLabel()->hide();
    } else {
        if (colorimeter)
            colorimeter->setLedFlash();
        instructionLabel()->setText(tr("Ambient diffuser is covering the lens. Please rotate to the rear position."));
        setGreyFill(true);
        // repaint draws at once instead of waiting for the event loop, so the new fill is in place
        // before the resting confirmation is requested.
        repaint();
        pictureLabel()->setPixmap(QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-DisplayMeasure01_sm.png")));
        pictureLabel()->show();
    }
    const bool ok = confirmDeviceResting(confirmationMessage(), QPoint(700, 0));
    panel->setPreviousEnabled(ok);
    panel->setNextEnabled(ok);
}

void Lumo3DisplayUniformityPageView::setupTexts()
{
    setupTitle();
    // Without a colorimeter only the title is set, since the remaining texts depend on its mode.
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::colorimeter())
        modeChanged(colorimeter, colorimeter->currentMode());
}

QImage Lumo3DisplayUniformityPageView::targetImage()
{
    // Loaded on first use and kept until the destructor; the returned QImage shares its pixels
    // with this one until either is modified.
    if (!m_targetImage)
        m_targetImage = new QImage(QStringLiteral(":/Lumo3PositionDevice.png"));
    return *m_targetImage;
}

ConfirmationMessage* Lumo3DisplayUniformityPageView::confirmationMessage()
{
    return InstrumentModeCheck::colorimeterRestingMessage(this);
}

void Lumo3DisplayUniformityPageView::onDelayedMeasureNextPatch()
{
    InstrumentModeCheck::measureWithDisplayCorrection(deviceName(), [this] { setIdle(false); });
}
