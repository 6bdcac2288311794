/*
 * Reverses the sense of the colorimeter's instruction page: here ambient mode is the goal and
 * enables Next, while other modes flash the LED and ask for a turn. The inherited setupPage feeds
 * the current mode to modeChanged, which sets LED, text, picture and buttons. Escape leaves
 * through onNextPageClicked, caught either by keyPressEvent or by an application-wide event filter
 * that is installed while the page is shown.
 */
#include "Lumo3DisplayInstructionAmbientView.h"

#include "Customization.h"
#include "DisplayInstruments.h"
#include "Lumo3DeviceController.h"
#include "MonitorCalibrationIndicatorWindow.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

namespace InstructionAmbientLocal {

constexpr int IndicatorHeight = 100;

// A file of this name in the working directory stands for a diffuser in place.
bool automationFileExists()
{
    // On Windows this is an absolute path; on systems without drive letters the whole string is
    // one plain file name, looked up in the working directory.
    return QFile::exists(QStringLiteral("C:\\automation"));
}

}

Lumo3DisplayInstructionAmbientView::Lumo3DisplayInstructionAmbientView(DisplayInstructionPageModel* model,
                                                                       ScreenPatchesPainter* painter,
                                                                       const std::string& deviceIdentifier,
                                                                       QWidget* parent)
    : Lumo3DisplayInstructionPageView(model, painter, deviceIdentifier, parent)
{
}

ConfirmationMessage* Lumo3DisplayInstructionAmbientView::instrumentMessage()
{
    return nullptr;
}

bool Lumo3DisplayInstructionAmbientView::showsAdjustableControls()
{
    return false;
}

void Lumo3DisplayInstructionAmbientView::onNextPageClicked()
{
    // The base handler is deliberately not called: this page only moves on and hides itself.
    emit sgChangePage(PageActionNext, eWorkflowType::DisplayProfile);
    hidePage();
}

void Lumo3DisplayInstructionAmbientView::keyPressEvent(QKeyEvent* event)
{
    // Once the page is hidden, a further Escape goes to the base class and does not ask for the
    // next page a second time.
    if (event->key() == Qt::Key_Escape && isVisible()) {
        onNextPageClicked();
        return;
    }
    Lumo3DisplayInstructionPageView::keyPressEvent(event);
}

void Lumo3DisplayInstructionAmbientView::showEvent(QShowEvent* event)
{
    Lumo3DisplayInstructionPageView::showEvent(event);
    // A filter on the application object sees the events of widgets in other windows too. Showing
    // the page again does not double it, as Qt moves a filter that is already installed.
    qApp->installEventFilter(this);
}

void Lumo3DisplayInstructionAmbientView::hideEvent(QHideEvent* event)
{
    // Without this the hidden page would go on inspecting every event of the application.
    qApp->removeEventFilter(this);
    Lumo3DisplayInstructionPageView::hideEvent(event);
}

bool Lumo3DisplayInstructionAmbientView::eventFilter(QObject* watched, QEvent* event)
{
    // The order of the tests matters: the event may be cast to a key event only once its type is
    // known, and watched may be a QWindow, so isWidgetType has to hold before the widget cast
    // below. An open modal dialog keeps Escape for itself.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && isVisible() && !QApplication::activeModalWidget() && watched->isWidgetType()) {
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // When the page is a window of its own, a key pressed in it is left to keyPressEvent.
        // Returning true consumes a key from another window, so that window does not act on the
        // same Escape.
        if (window != this && !isAncestorOf(window) && window->isVisible()) {
            onNextPageClicked();
            return true;
        }
    }
    return Lumo3DisplayInstructionPageView::eventFilter(watched, event);
}

void Lumo3DisplayInstructionAmbientView::modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode)
{
    // May be null; then the LED stays as it is, while text, picture and buttons still follow the
    // mode.
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::asColorimeter(controller);
    MonitorCalibrationIndicatorWindow* indicator = indicatorWindow();
    indicator->setPreviousEnabled(false);
    indicator->setMinimumHeight(InstructionAmbientLocal::IndicatorHeight);
    // With the automation file present any mode passes as in position, so Next is enabled and the
    // LED pulses without the diffuser being turned.
    const bool inPosition = DisplayInstruments::isAmbientMode(mode) || InstructionAmbientLocal::automationFileExists();
    if (inPosition) {
        if (colorimeter)
            colorimeter->setLedPulse();
        instructionLabel()->setText(tr("Ambient diffuser is in the correct position. Click Next to proceed."));
        pictureLabel()->setPixmap(QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMode_sm.png")));
    } else {
        if (colorimeter)
            colorimeter->setLedFlash();
        // Next stays off until the diffuser is turned; Escape is the way on without it.
        const QString turn = Customization::getInstance()->useAlternateStyle()
                                 ? tr("Ambient diffuser is not covering the lens. Please rotate it to cover the lens.")
                                 : tr("Ambient diffuser is not covering the lens. Please rotate to the ambient "
                                      "monitoring position.");
        instructionLabel()->setText(turn + QStringLiteral("\n\n")
                                    + tr("Press Esc to finish without turning the diffuser: the measurements are kept."));
        pictureLabel()->setPixmap(QPixmap(QStringLiteral(":/deviceimages/Lumo3/Lumo3-AmbientMeasurement_sm.png")));
    }
    indicator->setNextEnabled(inPosition);
}
