#pragma once

#include "DeviceObject_p.h"
#include "Messages_p.h"
#include "ObserverRegistry_p.h"
#include "Scheduler_p.h"

#include "QuorvaneDevice/DeviceDriver.h"

#include <QJsonObject>
#include <QMutex>
#include <QThread>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace quvdev {

class Dispatcher;

// The handle clients get for the distributed centre.
struct CenterObject : Object {
    static constexpr Kind objectKind = Kind::Center;
    constexpr CenterObject() : Object(Kind::Center, true) {}
};

// An event waiting for delivery on the GUI thread.
struct PendingEvent {
    enum class Type { Device, Response, EnumerationFinished };
    Type type = Type::Device;
    Ref<DeviceObject> device;
    unsigned kind = 0;
    QuvDeviceChangeFlags changes = 0;
    bool hasState = false;
    DeviceState state;
    // Deliver to this registration only (the present-device notice of a new observer).
    quint64 onlyRegistration = 0;
    Ref<ResponseObject> response;
};

// The distributed device centre: devices, observers, the event queue and its
// delivery on the GUI thread, command receipts and time-outs. It is the host of
// the driver backends.
class DeviceCenter : public DriverHost
{
public:
    static DeviceCenter* instance();
    static CenterObject* handle();
    static DeviceCenter* existingInstance();

    void registerSourceName(const QString& name);
    QStringList sourceNames() const;
    void registerDeviceObserver(void* context, const QString* deviceName, QuvDeviceObserverCallback callback);
    void unregisterDeviceObserver(void* context, const QString* deviceName);
    void registerResponseObserver(void* context, const QString* deviceName, QuvCommandResponseObserverCallback callback);
    void unregisterResponseObserver(void* context, const QString* deviceName);

    Ref<ArrayObject> copyDevicesWithName(const QString& name) const;
    DeviceObject* deviceByPath(const QString& path) const;
    DeviceObject* deviceByName(const QString& name) const;
    int runLoopOnce();
    // Gives the command a fresh receipt and the device path and hands it to the driver.
    ReceiptObject* sendCommand(DeviceObject* device, CommandObject* command);

    void attachDevice(DeviceDriver* driver) override;
    void detachDevice(DeviceDriver* driver) override;
    void postStateChange(DeviceDriver* driver, const DeviceState& state, QuvDeviceChangeFlags changes) override;
    void postResponse(DeviceDriver* driver, const DriverResponse& response) override;
    void closeCommand(DeviceDriver* driver, quint64 receipt) override;
    void noteProgress(DeviceDriver* driver, quint64 receipt) override;
    void scheduleTask(qint64 delayMs, std::function<void()> task) override;

    Scheduler& scheduler() { return *m_scheduler; }
    const QJsonObject& settings() const { return m_settings; }
    bool settingsFileFound() const override { return m_settingsFileFound; }
    void finishEnumeration() override;
    // Whether the first enumeration's devices have been reported (GUI thread).
    bool enumerationFinished() const { return m_enumerationFinished; }
    // Time without any response after which a command is answered with -1024.
    void setCommandTimeout(qint64 milliseconds) override { m_commandTimeoutMs = milliseconds; }
    qint64 commandTimeout() const { return m_commandTimeoutMs; }
    bool isGuiThread() const { return QThread::currentThread() == m_guiThread; }
    // Delivers queued events until none is left (tests and tools).
    void deliverAllPending();
    bool hasPendingEvents() const;
    void onDispatcherWake();

private:
    DeviceCenter();
    void startBackend();
    void hookIntoEventLoop();
    void enqueue(PendingEvent event);
    bool deliverNext();
    void deliverDeviceEvent(PendingEvent& event);
    void deliverResponse(PendingEvent& event);
    Ref<DeviceObject> deviceOf(DeviceDriver* driver) const;
    Ref<ResponseObject> buildResponse(DeviceObject* device, const DriverResponse& response) const;
    void queueResponse(DeviceObject* device, const DriverResponse& response);
    void trackCommand(DeviceObject* device, const DriverCommand& command);
    // False when the response answers a command that has already ended.
    bool noteResponse(const DriverResponse& response);
    void checkTimeout(quint64 receipt);
    qint64 clockNow() const;

    QThread* m_guiThread = nullptr;
    // Set while m_settings is read, so declared before it.
    bool m_settingsFileFound = false;
    QJsonObject m_settings;
    std::unique_ptr<Scheduler> m_scheduler;
    Dispatcher* m_dispatcher = nullptr;
    std::unique_ptr<DriverBackend> m_backend;
    QStringList m_sourceNames;
    ObserverRegistry m_deviceObservers;
    ObserverRegistry m_responseObservers;
    std::vector<Ref<DeviceObject>> m_presentDevices;
    bool m_enumerationFinished = false;

    mutable QMutex m_mutex;
    std::map<DeviceDriver*, Ref<DeviceObject>> m_driverDevices;
    std::deque<PendingEvent> m_queue;

    struct PendingCommand {
        Ref<DeviceObject> device;
        DriverCommand command;
        qint64 lastActivity = 0;
    };
    std::map<quint64, PendingCommand> m_pendingCommands;
    qint64 m_commandTimeoutMs = 30000;
};

}
