#pragma once

#include "CalibrationResult.h"

#include <QObject>

class BaseDeviceView;
class BaseDisplayController;
class DisplayProfileOptionsInfo;

namespace Quvx {
class RgbColorValue;
}

// Hands one hardware adjustment of the measured display to its display
// controller and turns the controller's end into one result code.
class DisplayDDCPageModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayDDCPageModel(DisplayProfileOptionsInfo* options);

    void setDisplayController(BaseDisplayController* controller) { m_controller = controller; }
    BaseDisplayController* displayController() const { return m_controller; }
    // The controller reports its steps and progress to the page.
    void setCalibrationView(BaseDeviceView* view);
    // One run: connection check, initialisation, then the controller's adjustment.
    void start();

    // Stops the running adjustment (the user left the page): the controller
    // is let go and ends its run; no result code follows. False when none runs.
    bool cancel();

    bool isInitialized() const { return m_initialized; }
    bool isConnected() const { return m_connected; }

signals:
    void sgDisplayPatchForDDC(int red, int green, int blue);
    void sgCalibrationDone(eCalibrationResult success, int status);
    void sgDDCError();
    void sgIsAppleDisplay(bool, bool);
    void sgDisplayHasInternalLUTs(bool);
    void sgDisplayColor(Quvx::RgbColorValue&);

public slots:
    virtual void onDisplayPatchForDDC(int red, int green, int blue);
    virtual void onFinishDDC(bool ddcFailed);
    virtual void onFinishDDC(bool ddcFailed, int statusCode);

private slots:
    void onDeviceOffScreen();
    void onMeasurementError(int errorCode);

private:
    void beginCalibration();
    void connectController();
    void disconnectController();
    void fail(eCalibrationResult result);

    DisplayProfileOptionsInfo* m_options;
    BaseDisplayController* m_controller = nullptr;
    bool m_initialized = false;
    bool m_connected = false;
};
