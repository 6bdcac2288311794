#pragma once

// The driver interface of the device framework: what a backend (the simulated
// instruments, later real hardware) implements and what the framework's core
// offers it. Drivers may run on any thread; every DriverHost call is thread-safe
// and only queues work for the GUI thread, where the callbacks are delivered.

#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>

namespace quvdev {

using TextPairs = QVector<QPair<QString, QString>>;

// A command as the driver receives it. receipt 0 marks a device-initiated
// (unsolicited) message; the host then gives it a fresh receipt.
struct QUV_DEVICE_EXPORT DriverCommand {
    quint64 receipt = 0;
    QString name;
    QString devicePath;
    TextPairs arguments;

    QString argument(const QString& key) const;
    bool hasArgument(const QString& key) const;
    void setArgument(const QString& key, const QString& value);
};

// One colour of a measurement: its colour space, values and attributes.
struct QUV_DEVICE_EXPORT DriverColor {
    QString colorSpace;
    QVector<double> values;
    bool hasSpectralRange = false;
    double spectralStart = 0;
    double spectralEnd = 0;
    // Entries of the spectral range as the framework hands them out; normally
    // (start, end), a driver may give a malformed range on purpose.
    QStringList spectralRangeOverride;
    TextPairs attributes;

    QString attribute(const QString& key) const;
    void setAttribute(const QString& key, const QString& value);
};

struct QUV_DEVICE_EXPORT DriverMeasurement {
    QString mode;
    QVector<DriverColor> colors;
};

struct QUV_DEVICE_EXPORT DriverResponse {
    enum class DataKind { None, Raw, Encoded };

    int code = 0;
    DriverCommand command;
    // A response that carries no command at all (a broken device message).
    bool withoutCommand = false;
    bool hasMeasurementSet = false;
    QVector<DriverMeasurement> measurements;
    DataKind dataKind = DataKind::None;
    QByteArray rawData;
    // Encoded with the framework's coder (strings, numbers, lists and maps).
    QVariant encodedData;
    // False while more responses to the same command follow (row scans).
    bool final = true;
};

struct QUV_DEVICE_EXPORT DeviceIdentity {
    QString name;
    QString serialNumber;
    QString path;
};

// What the framework shows of a device. Attribute values: QString, numbers,
// bool, QStringList (arrays) and QVariantMap (dictionaries).
struct QUV_DEVICE_EXPORT DeviceState {
    QString mode;
    QStringList modes;
    bool enabled = true;
    bool connected = true;
    bool available = true;
    bool softwareMeasureAvailable = true;
    int calibrationStatus = QuvCalibrationStatusUnknown;
    QVariantMap attributes;

    // The change flags that lead from previous to this state.
    QuvDeviceChangeFlags changesFrom(const DeviceState& previous) const;
};

class QUV_DEVICE_EXPORT DeviceDriver
{
public:
    virtual ~DeviceDriver();
    virtual DeviceIdentity identity() const = 0;
    virtual DeviceState currentState() const = 0;
    // Takes a command sent by a client. Must not block; the answer goes through
    // DriverHost::postResponse.
    virtual void submitCommand(const DriverCommand& command) = 0;
};

class QUV_DEVICE_EXPORT DriverHost
{
public:
    virtual ~DriverHost();
    // The device becomes present (clients hear kind 1) with its current state.
    virtual void attachDevice(DeviceDriver* driver) = 0;
    // The device is gone (clients hear kind 2); the driver may be deleted after.
    virtual void detachDevice(DeviceDriver* driver) = 0;
    virtual void postStateChange(DeviceDriver* driver, const DeviceState& state, QuvDeviceChangeFlags changes) = 0;
    virtual void postResponse(DeviceDriver* driver, const DriverResponse& response) = 0;
    // Ends a command that gets no further response (a cancelled row scan).
    virtual void closeCommand(DeviceDriver* driver, quint64 receipt) = 0;
    // The device still works on the command (a calibration of minutes): its
    // time-out starts again, and clients hear nothing.
    virtual void noteProgress(DeviceDriver* driver, quint64 receipt) = 0;
    // Time without any response after which a command is answered with -1024.
    virtual void setCommandTimeout(qint64 milliseconds) = 0;
    // Runs a task on the GUI thread after delayMs of the framework's logical clock.
    virtual void scheduleTask(qint64 delayMs, std::function<void()> task) = 0;
    // Whether the settings came from a file (a new user has none).
    virtual bool settingsFileFound() const { return true; }
    // The devices present at start have all been attached: the framework's
    // first enumeration is over (clients hear it after those devices).
    virtual void finishEnumeration() {}
};

// A source of devices (the simulator, a hardware family), chosen in the
// framework's settings under "backend".
class QUV_DEVICE_EXPORT DriverBackend
{
public:
    virtual ~DriverBackend();
    virtual void start(DriverHost* host, const QJsonObject& settings) = 0;
    virtual void stop() = 0;
    // True when the devices present at start are attached after start returns;
    // the backend then calls DriverHost::finishEnumeration once they are.
    virtual bool enumeratesAfterStart() const { return false; }
};

using DriverBackendFactory = std::function<std::unique_ptr<DriverBackend>()>;

// Registers a backend under a name; the built-in simulator is "simulator".
QUV_DEVICE_EXPORT void registerDriverBackend(const QString& name, DriverBackendFactory factory);

// The framework's settings file as read now ($XDG_CONFIG_HOME/quorvane-device/
// device.json, or QUV_DEVICE_CONFIG); an empty object when it is missing or unreadable.
QUV_DEVICE_EXPORT QJsonObject readFrameworkSettings();

// Whether a platform layer of another library ("usb", "ddc") runs on the simulated
// world: its key says "simulator" or a real layer's name; without the key it
// follows "backend" (the simulator by default).
QUV_DEVICE_EXPORT bool layerUsesSimulator(const QJsonObject& settings, const QString& key);

}
