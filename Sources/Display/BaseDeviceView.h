#pragma once

#include "VexaDeviceControllerListener.h"

#include <QColor>
#include <QWidget>

#include <string>

class ConfirmationMessage;
class QTimer;
class ScreenPatchesPainter;

namespace Quvx {
class MeasuredColorValue;
class SpectralColorValue;
}

// What a full-screen page asks of the page stack: go on (0) or go back (1).
enum ePageAction { PageActionNext = 0, PageActionPrevious = 1 };

// The base of every full-screen page that shows patches on the display being
// measured: a frameless, stays-on-top, full-screen window that listens to an
// instrument's controller, sends it the measure command and turns a reading
// into the colour values of a display patch. Next and Back pressed while a
// measurement is outstanding take effect when the measurement ends
// (resumePageChange) or the instrument fails.
class BaseDeviceView : public QWidget, public QuorvaneDevice::VexaDeviceControllerListener
{
    Q_OBJECT
public:
    BaseDeviceView(ScreenPatchesPainter* painter, const std::string& deviceName, QWidget* parent);
    ~BaseDeviceView() override;

    // Instrument notifications; the base reacts to mode changes and errors only.
    void stepChanged(QuorvaneDevice::DeviceController* controller, QuorvaneDevice::DeviceControllerStep step) override;
    void measurementsReceived(QuorvaneDevice::DeviceController* controller,
                              const std::vector<QuorvaneDevice::Measurement>& measurements) override;
    void calibrationStarted(QuorvaneDevice::DeviceController* controller) override;
    void calibrationFinished(QuorvaneDevice::DeviceController* controller, bool fromHardware, int errorCode) override;
    void modeChanged(QuorvaneDevice::DeviceController* controller, const std::string& mode) override;
    void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller, int status) override;
    void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(QuorvaneDevice::DeviceController* controller,
                           const std::map<std::string, std::string>& changedAttributes) override;
    void controllerUpdated(QuorvaneDevice::DeviceController* controller) override;
    void measureStarted(QuorvaneDevice::DeviceController* controller, bool fromButton) override;

    // The page stack starts the page through this; the base clears the flags.
    virtual void clearMeasureFlags(ePageAction action);
    // Paints the colour through the patch painter, runs the instrument's
    // events once and blocks 200 ms; nothing without a painter.
    virtual void showPatchColor(const QColor& color);
    // Carries out a Next or Back pressed during the last measurement (Next
    // wins); false when none was pressed.
    virtual bool resumePageChange();
    virtual void beforePageChange();
    virtual void afterPageChange();
    // Sends the measure command to the controller of the page's instrument.
    // A command left without a reading or an error for the answer time-out
    // ends the page backwards with a warning.
    virtual void measure();
    // A reading or an error came from the instrument: the page stops waiting.
    void noteInstrumentAnswer();
    bool isAwaitingAnswer() const { return m_awaitingAnswer; }
    static int answerTimeoutMs();
    static void setAnswerTimeoutMs(int milliseconds);
    virtual void abortToPreviousPage();
    // Asks the user to rest the colorimeter flat on the display; whether the
    // page may go on. The message is deleted before returning.
    virtual bool confirmDeviceResting(ConfirmationMessage* message, const QPoint& position);

    // Adds the reading's values to out; a spectrum is marked emissive and
    // gets XYZ and D50 L*a*b* where they are missing.
    bool processMeasurements(const QuorvaneDevice::Measurement& measurement, Quvx::MeasuredColorValue& out);

    const std::string& deviceName() const { return m_deviceName; }
    void setDeviceName(const std::string& name) { m_deviceName = name; }
    ScreenPatchesPainter* patchPainter() const { return m_painter; }
    QColor patchColor() const { return m_patchColor; }
    bool isIdle() const { return m_idle; }
    bool isNextRequested() const { return m_nextRequested; }
    bool isPreviousRequested() const { return m_previousRequested; }

signals:
    void sgChangePage(ePageAction pageAction);
    void sgFailedToOpen();

protected slots:
    virtual void onPreviousPageClicked();
    virtual void onNextPageClicked();

protected:
    // Adds the reading's values to out; a spectrum is marked emissive and
    // gives XYZ when out holds none. spectrum is the spectral value or null.
    // Errors are logged as owner's processMeasurements.
    static bool addEmissiveValues(const QuorvaneDevice::Measurement& measurement, Quvx::MeasuredColorValue& out,
                                  const char* owner, Quvx::SpectralColorValue*& spectrum);
    void setPatchColor(const QColor& color) { m_patchColor = color; }
    // A page that makes its own patch view installs it here.
    void setPatchPainter(ScreenPatchesPainter* painter) { m_painter = painter; }
    void setIdle(bool idle) { m_idle = idle; }
    // Turns the page to full screen, frameless and on top.
    void applyFullScreenForm();
    // Whether a close request (the window manager's, Alt+F4) leaves the
    // shown page as its Previous does; pages whose Previous ends the run.
    virtual bool closeLeavesAsPrevious() const { return false; }
    void closeEvent(QCloseEvent* event) override;

private:
    void changePage(ePageAction action);
    void onNoAnswer();

    ScreenPatchesPainter* m_painter;
    QColor m_patchColor;
    std::string m_deviceName;
    bool m_idle = false;
    bool m_nextRequested = false;
    bool m_previousRequested = false;
    ConfirmationMessage* m_shownMessage = nullptr;
    QTimer* m_answerWatch;
    bool m_awaitingAnswer = false;
};

Q_DECLARE_METATYPE(ePageAction)
