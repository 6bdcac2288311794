#pragma once

#include "DeviceModelNames.h"

#include <QuorvaneDevice/QuorvaneDevice.h>

#include <QObject>
#include <QString>
#include <QStringList>

class QuvMeasurementSetWrapper;

// Announces the program to the device framework as a named source and
// offers a few operations on instruments chosen by device code, with
// signals for device events and for the response to the last command.
class DeviceSDKWrapper : public QObject
{
    Q_OBJECT
public:
    explicit DeviceSDKWrapper(QObject* parent = nullptr);
    ~DeviceSDKWrapper() override;

    virtual void registerSource();
    virtual bool isAvailable(int code);
    virtual bool isEnabled(int code);
    virtual bool isConnected(int code);
    virtual bool enable(int code);
    virtual bool disable(int code);
    virtual bool isBlackCalibrated(int code);
    virtual bool measure(int code);
    virtual bool lock(int code);
    virtual bool unlock(int code);
    virtual int calibrationStatus(int code);
    virtual bool setMode(const QString& mode, int code);
    virtual QString currentMode(int code);
    virtual QStringList modes(int code);

    // The framework device of a code: 0 the hand-held, 9 the colorimeter.
    QuvDeviceRef getDevice(int code);

signals:
    void sgDeviceState(MeasurementDevice device);
    void sgMeasurementSetReceived(QuvMeasurementSetWrapper* measurementSet, MeasurementDevice device);
    void sgDeviceError(int errorCode, MeasurementDevice device);
    void sgLockCommand(bool success);
    void sgSetModeCommand(bool success);

private:
    static void deviceCallback(void* context, QuvDeviceRef device, unsigned int kind);
    static void responseCallback(void* context, QuvTypeRef response);
    void onControlResponseCallbackImpl(QuvTypeRef response);
    void reportResponse(QuvTypeRef response, QuvTypeRef command);
    // Keeps the receipt of a command just sent, giving the previous one back.
    void keepReceipt(QuvTypeRef receipt);

    QuvTypeRef m_deviceCenter = nullptr;
    QuvTypeRef m_lastReceipt = nullptr;
};
