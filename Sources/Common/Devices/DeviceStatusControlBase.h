#pragma once

#include <QCoreApplication>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <memory>

namespace Ui {
class DeviceStatusBaseWidget;
}

namespace QuorvaneDevice {
class DeviceController;
}

// The status panel of a measuring page: the instrument's picture with its
// calibration state, measurement condition and scan mode, a title, a message
// and a page counter. The owning page forwards its controller's events; each
// instrument family decides what they show.
class DeviceStatusControlBase : public QWidget
{
    // The texts shared by every panel are translated in this class's context.
    Q_DECLARE_TR_FUNCTIONS(DeviceStatusControlBase)

public:
    explicit DeviceStatusControlBase(QWidget* parent = nullptr);
    ~DeviceStatusControlBase() override;

    virtual void showDeviceNotFound() = 0;
    virtual void showDeviceFound(QuorvaneDevice::DeviceController* controller) = 0;
    virtual void modeChanged(QuorvaneDevice::DeviceController* controller);
    virtual void deviceError(QuorvaneDevice::DeviceController* controller, int errorCode) = 0;
    virtual void calibrationStarted();
    virtual void calibrationFinished(QuorvaneDevice::DeviceController* controller, int errorCode);
    virtual void calibrationStatusChanged(QuorvaneDevice::DeviceController* controller);
    virtual void measurementStarted();
    virtual void setDevicePixmap(const QPixmap& pixmap);
    virtual void setCalibrationState(const QString& text, const QPixmap& pixmap);
    virtual void setModePixmaps(const QPixmap& filterPixmap, const QPixmap& uvPixmap);
    virtual void setBarcodePixmap(const QPixmap& pixmap);
    virtual void setScanModePixmap(const QPixmap& pixmap);
    virtual void setStandardPixmap(const QPixmap& pixmap);
    virtual void setWarningPixmap(const QPixmap& pixmap);
    virtual void showError(int errorCode);
    virtual void clearError();

    void setMessageText(const QString& text);
    void setStatusText(const QString& text);
    void setPageCounter(int page, int pageCount);
    // -1 hides the page number and its icon.
    void setPageNumber(int page);

    // ":/miroskin/Devices/<name>-332x92.png".
    static QPixmap devicePicture(const QString& name);

protected:
    // Device picture, not-found title, message, no condition, scan mode, warning or badge.
    void showNotFoundState(const QString& title, bool hidePageNumber);
    // The standard badge shown and the error cleared.
    void showFoundBadge();
    // 1 ready, 0 and -1 not calibrated; other statuses change nothing.
    void showCalibrationState(int status);
    // The condition pictures of the illumination mode M0 or M2; others are logged.
    void showIlluminationCondition(int illuminationMode, const QString& panelName);
    // Success clears the error and shows the calibration state; a failure shows the text.
    void showCalibrationResult(QuorvaneDevice::DeviceController* controller, int errorCode, const QString& errorText);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::DeviceStatusBaseWidget> m_ui;
    const QPixmap m_calibratedPixmap;
    const QPixmap m_notCalibratedPixmap;
    const QPixmap m_notCalibratedPixmap2;
    const QPixmap m_noDevicePixmap;
    const QPixmap m_uvIncludedPixmap;
    const QPixmap m_m0m2Pixmap;
    const QPixmap m_uvCutPixmap;
    const QPixmap m_obcPixmap;
    const QPixmap m_dualScanPixmap;
    const QPixmap m_m012Pixmap;
    const QPixmap m_barcodePixmap;
    const QPixmap m_spotPixmap;
    const QPixmap m_screenPixmap;
    const QPixmap m_ambientPixmap;
    const QPixmap m_singleScanPixmap;
    const QPixmap m_standardPixmap;
    const QPixmap m_errorPixmap;

private:
    void fitMessage();

    // The message's box of the form; a longer message grows it downwards.
    QRect m_messageBox;
};
