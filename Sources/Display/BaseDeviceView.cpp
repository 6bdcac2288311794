/*
 * Common ground of the full-screen pages that show a colour patch and measure it with an
 * instrument. A page change is held back while a measurement runs: the click handlers only note
 * the wish, and resumePageChange() carries it out later. m_idle is the gate for this, closed by
 * measure() and clearMeasureFlags() and opened whenever the page is to be left. A timer started
 * with each measure command sends the user back if no answer comes, and noteInstrumentAnswer()
 * stops it. The remaining methods turn a measurement into colour values and derive those the
 * instrument did not deliver.
 */
#include "BaseDeviceView.h"

#include "ConfirmationMessage.h"
#include "DeviceController.h"
#include "DisplayInstruments.h"
#include "DisplayPatchTiming.h"
#include "EditionFacts.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"
#include "MeasuredColorValue.h"
#include "ScreenPatchesPainter.h"
#include "SpectralColorValue.h"
#include "Utilities.h"
#include "WorkflowModel.h"
#include "XYZColorValue.h"

#include <QMessageBox>
#include <QTimer>

namespace BaseDeviceViewLocal {

constexpr unsigned long PaintSettleMs = 200;
// Beyond the instrument framework's command time-out (30 s) and the longest
// adaptive integration.
int answerTimeoutMs = 45000;

// Projector workflows are treated separately in confirmDeviceResting(), where they need no
// confirmation message.
bool isProjectorWorkflow(int type)
{
    return type == int(eWorkflowType::ProjectorProfile) || type == int(eWorkflowType::ProjectorProfileEasy)
           || type == int(eWorkflowType::ProjectorQA);
}

}

BaseDeviceView::BaseDeviceView(ScreenPatchesPainter* painter, const std::string& deviceName, QWidget* parent)
    : QWidget(parent)
    , m_painter(painter)
    , m_deviceName(deviceName)
    , m_answerWatch(new QTimer(this))
{
    // Makes the type known to Qt by name, so sgChangePage can also be delivered through a queued
    // connection. The static variable limits this to the first page built.
    static const int registered = qRegisterMetaType<ePageAction>("ePageAction");
    Q_UNUSED(registered)
    m_answerWatch->setSingleShot(true);
    connect(m_answerWatch, &QTimer::timeout, this, &BaseDeviceView::onNoAnswer);
    applyFullScreenForm();
}

BaseDeviceView::~BaseDeviceView() = default;

void BaseDeviceView::applyFullScreenForm()
{
    // Changing the window flags hides a widget that is already visible, so a page in use has to be
    // shown again after this.
    setWindowState(Qt::WindowFullScreen);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void BaseDeviceView::stepChanged(QuorvaneDevice::DeviceController*, QuorvaneDevice::DeviceControllerStep) {}

void BaseDeviceView::measurementsReceived(QuorvaneDevice::DeviceController*,
                                          const std::vector<QuorvaneDevice::Measurement>&)
{
}

void BaseDeviceView::calibrationStarted(QuorvaneDevice::DeviceController*) {}

void BaseDeviceView::calibrationFinished(QuorvaneDevice::DeviceController*, bool, int) {}

// A measurement under way is not waited for; the page is left at once.
void BaseDeviceView::modeChanged(QuorvaneDevice::DeviceController*, const std::string&)
{
    Logger::displayInfo(QStringLiteral("Device mode changed"));
    abortToPreviousPage();
}

void BaseDeviceView::calibrationStatusChanged(QuorvaneDevice::DeviceController*, int) {}

void BaseDeviceView::deviceError(QuorvaneDevice::DeviceController*, int errorCode)
{
    Logger::displayInfo(QStringLiteral("Error measuring with device. Error code : [%1]").arg(errorCode));
    // Changes only the remembered colour. The painter keeps its own until the next
    // showPatchColor().
    m_patchColor = QColor(Qt::white);
    abortToPreviousPage();
}

void BaseDeviceView::attributesChanged(QuorvaneDevice::DeviceController*, const std::map<std::string, std::string>&)
{
}

void BaseDeviceView::controllerUpdated(QuorvaneDevice::DeviceController*) {}

void BaseDeviceView::measureStarted(QuorvaneDevice::DeviceController*, bool) {}

// Closes the gate and forgets earlier clicks, so a wish from the previous patch does not end the
// next one.
void BaseDeviceView::clearMeasureFlags(ePageAction)
{
    m_idle = false;
    m_nextRequested = false;
    m_previousRequested = false;
}

// Without a painter nothing happens, and the remembered colour stays too. Otherwise the colour is
// set before the repaint is requested. update() only schedules painting, so events are processed
// before the wait; a measurement started earlier could catch the old patch.
void BaseDeviceView::showPatchColor(const QColor& color)
{
    if (!m_painter)
        return;
    m_patchColor = color;
    m_painter->setColorToDraw(color);
    m_painter->setStartPainting(true);
    update();
    Utilities::getInstance()->processDeviceEvents();
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(BaseDeviceViewLocal::PaintSettleMs));
}

// Carries out a page change asked for during a measurement; if both directions were requested,
// next wins. The gate is opened first, or the click handler would only note the wish again. True
// tells the caller that the page is being left, so no further patch should be measured.
bool BaseDeviceView::resumePageChange()
{
    if (m_nextRequested) {
        m_idle = true;
        onNextPageClicked();
        return true;
    }
    if (m_previousRequested) {
        m_idle = true;
        onPreviousPageClicked();
        return true;
    }
    return false;
}

void BaseDeviceView::beforePageChange() {}

void BaseDeviceView::afterPageChange() {}

void BaseDeviceView::measure()
{
    QuorvaneDevice::DeviceController* controller = QuorvaneDevice::DeviceController::controllerForDevice(m_deviceName);
    // Without a controller neither the gate nor the timer is touched, so page changes keep working
    // as before.
    if (!controller) {
        Logger::displayInfo(QStringLiteral("BaseDeviceView:: Could not find Device Controller"));
        return;
    }
    m_idle = false;
    Logger::displayInfo(QStringLiteral("BaseDeviceView:: Sending command to measure"));
    m_awaitingAnswer = true;
    // The watch starts before the command goes out, so an answer that arrives during the call can
    // already stop it.
    m_answerWatch->start(BaseDeviceViewLocal::answerTimeoutMs);
    controller->measure();
}

// Has to be called when the instrument answers, or the timer will later treat a finished
// measurement as unanswered.
void BaseDeviceView::noteInstrumentAnswer()
{
    m_awaitingAnswer = false;
    m_answerWatch->stop();
}

int BaseDeviceView::answerTimeoutMs()
{
    return BaseDeviceViewLocal::answerTimeoutMs;
}

// Applies to all pages from their next measure command on; a timer already running keeps its old
// length.
void BaseDeviceView::setAnswerTimeoutMs(int milliseconds)
{
    BaseDeviceViewLocal::answerTimeoutMs = milliseconds;
}

void BaseDeviceView::onNoAnswer()
{
    // A page that is no longer on screen must not send the user back or open a message.
    if (!m_awaitingAnswer || !isVisible())
        return;
    m_awaitingAnswer = false;
    Logger::displayError(LOG_LOCATION, QStringLiteral("BaseDeviceView:: No answer to the measure command within %1 ms")
                                           .arg(BaseDeviceViewLocal::answerTimeoutMs));
    // The page is left before the message opens, because the message blocks here until the user
    // closes it.
    abortToPreviousPage();
    QMessageBox::warning(Utilities::getInstance()->mainWindow(), EditionFacts::instance()->applicationName(),
                         tr("The measurement device did not answer. Make sure that it is connected and calibrated, "
                            "then start the measurement again."));
}

// Opens the gate first, so the previous page is reached even in the middle of a measurement.
void BaseDeviceView::abortToPreviousPage()
{
    m_idle = true;
    onPreviousPageClicked();
}

// Closed, the page would be gone with the run still waiting on it (the
// display kept on the linear measuring profile).
void BaseDeviceView::closeEvent(QCloseEvent* event)
{
    if (isVisible() && closeLeavesAsPrevious())
        abortToPreviousPage();
    QWidget::closeEvent(event);
}

// Both directions end here. The watch is stopped before anything else, so it cannot fire for a
// page that has been left.
void BaseDeviceView::changePage(ePageAction action)
{
    noteInstrumentAnswer();
    beforePageChange();
    emit sgChangePage(action);
    afterPageChange();
}

void BaseDeviceView::onNextPageClicked()
{
    // Noted even when the gate is closed, which is how resumePageChange() learns of the click.
    m_nextRequested = true;
    if (m_idle)
        changePage(PageActionNext);
}

void BaseDeviceView::onPreviousPageClicked()
{
    m_previousRequested = true;
    if (m_idle)
        changePage(PageActionPrevious);
}

// Tells whether measuring may go on. Ambient mode gives false. In projector workflows any other
// mode is enough. Elsewhere a message is needed: if its choice is pending, the user's answer
// decides, and on a hidden page, where it is not shown, that answer is no.
bool BaseDeviceView::confirmDeviceResting(ConfirmationMessage* message, const QPoint& position)
{
    // A message still open from an earlier call is only hidden here; the call that opened it
    // deletes it once its exec() returns.
    if (m_shownMessage) {
        m_shownMessage->hide();
        m_shownMessage = nullptr;
    }
    QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::colorimeter();
    if (!colorimeter)
        return false;
    const int type = WorkflowModel::getWorkflowType();
    const bool ambient = DisplayInstruments::isAmbientMode(colorimeter->currentMode());
    const bool projector = BaseDeviceViewLocal::isProjectorWorkflow(type);
    bool answer = false;
    if (message && !ambient && !projector && isVisible() && message->isChoicePending()) {
        message->move(position);
        m_shownMessage = message;
        answer = message->exec() == QMessageBox::Ok;
    }
    bool result = !ambient;
    if (!projector && !message)
        result = false;
    else if (!projector && message->isChoicePending())
        result = answer;
    delete message;
    m_shownMessage = nullptr;
    return result;
}

bool BaseDeviceView::addEmissiveValues(const QuorvaneDevice::Measurement& measurement, Quvx::MeasuredColorValue& out,
                                       const char* owner, Quvx::SpectralColorValue*& spectrum)
{
    // Cleared first, so the caller never sees an old pointer when the first step fails.
    spectrum = nullptr;
    if (!out.addColorValues(measurement)) {
        Logger::displayError(LOG_LOCATION,
                             QStringLiteral("%1::processMeasurements(): addColorValue() failed.").arg(QLatin1String(owner)));
        return false;
    }
    Quvx::ColorValue* found = nullptr;
    // No spectrum is not an error: the method returns true with a null pointer, and the values
    // stay as the instrument gave them. Callers must check the pointer before using it.
    if (!out.color().colorValue(kQuvColorSpace_Spectral, found) || !found || !found->toSpectral(spectrum)) {
        spectrum = nullptr;
        return true;
    }
    spectrum->setDisplayMethod(1);
    // An XYZ value from the instrument takes precedence; it is calculated from the spectrum only
    // when missing.
    if (out.color().colorValue(kQuvColorSpace_XYZ, found))
        return true;
    auto* xyz = new Quvx::XYZColorValue();
    // The new value passes to out only when it was added. If the conversion or the adding fails,
    // it still belongs to this method and is deleted.
    if (!spectrum->convertEmissiveTo(*xyz) || !out.addColorValue(xyz)) {
        delete xyz;
        Logger::displayError(LOG_LOCATION, QStringLiteral("%1::processMeasurements(): Convert-Spectral-to-XYZ failed.")
                                               .arg(QLatin1String(owner)));
        return false;
    }
    return true;
}

// Adds a Lab value where the instrument gave none. That needs a spectrum, so without one the
// measurement is accepted without Lab. When a step fails, values added before it remain in out.
bool BaseDeviceView::processMeasurements(const QuorvaneDevice::Measurement& measurement, Quvx::MeasuredColorValue& out)
{
    Quvx::SpectralColorValue* spectrum = nullptr;
    if (!addEmissiveValues(measurement, out, "BaseDeviceView", spectrum))
        return false;
    if (!spectrum)
        return true;
    Quvx::ColorValue* found = nullptr;
    if (!out.color().colorValue(kQuvColorSpace_Lab, found)) {
        auto* lab = new Quvx::LabColorValue();
        // The derived Lab value is for illuminant D50 and the 2-degree observer; one that came
        // with the measurement is kept as it is.
        if (!spectrum->convertTo(*lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg) || !out.addColorValue(lab)) {
            delete lab;
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("BaseDeviceView::processMeasurements(): Convert-Spectral-to-Lab failed."));
            return false;
        }
    }
    return true;
}
