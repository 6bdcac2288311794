/*
 * Runs the device centre, which turns calls from the drivers into queued events and hands them to
 * the client's observers. Attach, detach, state and response calls end in enqueue; deliverNext
 * takes the events out one by one, driven by the dispatcher or by runLoopOnce. Presence and state
 * are applied at delivery, so observers see them change in queue order. A sent command is tracked
 * by its receipt until a final response, a close, a detach or a time-out ends it. The mutex guards
 * the queue and the two maps and is not held during callbacks.
 */
#include "DeviceCenter_p.h"

#include "BackendRegistry_p.h"
#include "Coder_p.h"
#include "Dispatcher_p.h"
#include "FrameworkLog_p.h"
#include "FrameworkSettings_p.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>

namespace quvdev {

namespace {
// One static object, so clients get the same handle on each call.
CenterObject centerHandle;
DeviceCenter* theCenter = nullptr;

// Runs one observer callback; an exception it lets out is logged and goes no
// further, so the other observers still hear of the event.
template <class Call>
void callObserver(const Call& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        FrameworkLog::write(QuvLogLevelError, QStringLiteral("Observer callback raised: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        FrameworkLog::write(QuvLogLevelError, QStringLiteral("Observer callback raised an unknown exception"));
    }
}
}

DeviceCenter* DeviceCenter::instance()
{
    if (!theCenter) {
        // Set before the backend starts, so that a call to instance() made during the start finds
        // this centre and does not create a second one.
        theCenter = new DeviceCenter;
        theCenter->startBackend();
    }
    // Repeated on each call because the application object may be created after the centre. Once
    // the dispatcher exists this does nothing.
    theCenter->hookIntoEventLoop();
    return theCenter;
}

DeviceCenter* DeviceCenter::existingInstance()
{
    // Null until instance() has run once; asking here does not start a backend.
    return theCenter;
}

CenterObject* DeviceCenter::handle()
{
    return &centerHandle;
}

// The thread that first asks for the centre becomes its GUI thread for good, so the first call
// decides where events can be delivered.
DeviceCenter::DeviceCenter()
    : m_guiThread(QThread::currentThread()),
      m_settings(FrameworkSettings::load(&m_settingsFileFound)),
      m_scheduler(new Scheduler)
{
    // Without the key the logger keeps its level; a value that is not a whole number counts as
    // Info.
    if (m_settings.contains(QStringLiteral("logLevel")))
        FrameworkLog::setLevel(m_settings.value(QStringLiteral("logLevel")).toInt(QuvLogLevelInfo));
}

void DeviceCenter::startBackend()
{
    // Has to come before the lookup, which otherwise would not find the built-in names.
    BackendRegistry::registerBuiltInBackends();
    const QString name = m_settings.value(QStringLiteral("backend")).toString(QStringLiteral("simulator"));
    m_backend = BackendRegistry::create(name);
    if (!m_backend) {
        FrameworkLog::write(QuvLogLevelError, QStringLiteral("Unknown device backend \"%1\"; no devices").arg(name));
        // Clients may be waiting for the enumeration to end, so it is ended here with no devices.
        finishEnumeration();
        return;
    }
    FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("Device backend \"%1\" started").arg(name));
    m_backend->start(this, m_settings);
    // Devices attached during start() are already queued, so the marker comes after them. A
    // backend that enumerates later has to call finishEnumeration() itself, or the flag stays
    // false.
    if (!m_backend->enumeratesAfterStart())
        finishEnumeration();
}

// Queued behind the added events of the devices found so far.
void DeviceCenter::finishEnumeration()
{
    PendingEvent event;
    event.type = PendingEvent::Type::EnumerationFinished;
    enqueue(std::move(event));
}

void DeviceCenter::hookIntoEventLoop()
{
    // Needs an application object and the GUI thread. Until both are there, events stay queued and
    // runLoopOnce() can deliver them.
    if (m_dispatcher || !QCoreApplication::instance() || !isGuiThread())
        return;
    m_dispatcher = new Dispatcher(this);
    m_scheduler->attachToEventLoop();
    QMutexLocker locker(&m_mutex);
    // Events queued before the dispatcher existed woke nobody, so they need this one wake-up.
    if (!m_queue.empty())
        m_dispatcher->wake();
}

void DeviceCenter::registerSourceName(const QString& name)
{
    if (!m_sourceNames.contains(name))
        m_sourceNames.append(name);
    FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("Client \"%1\" registered").arg(name));
}

QStringList DeviceCenter::sourceNames() const
{
    return m_sourceNames;
}

void DeviceCenter::registerDeviceObserver(void* context, const QString* deviceName, QuvDeviceObserverCallback callback)
{
    bool isNew = false;
    RegistrationPtr registration = m_deviceObservers.add(context, deviceName, callback, nullptr, &isNew);
    // A registration that already existed is not told of the present devices a second time.
    if (!isNew)
        return;
    // A new observer hears of the devices already present, in their order.
    for (const Ref<DeviceObject>& device : m_presentDevices) {
        if (deviceName && device->nameText() != *deviceName)
            continue;
        PendingEvent event;
        event.device = device;
        event.kind = QuvDeviceEventAdded;
        // Limits the notice to the new observer; the others have already heard of this device. The
        // event carries no state, so the device keeps what it has at delivery.
        event.onlyRegistration = registration->id;
        enqueue(std::move(event));
    }
}

void DeviceCenter::unregisterDeviceObserver(void* context, const QString* deviceName)
{
    m_deviceObservers.remove(context, deviceName);
}

void DeviceCenter::registerResponseObserver(void* context, const QString* deviceName,
                                            QuvCommandResponseObserverCallback callback)
{
    bool isNew = false;
    // Nothing is replayed for a new response observer, so isNew is not looked at.
    m_responseObservers.add(context, deviceName, nullptr, callback, &isNew);
}

void DeviceCenter::unregisterResponseObserver(void* context, const QString* deviceName)
{
    m_responseObservers.remove(context, deviceName);
}

Ref<ArrayObject> DeviceCenter::copyDevicesWithName(const QString& name) const
{
    auto devices = Ref<ArrayObject>::adopt(new ArrayObject);
    // Holds the devices whose added event has been delivered; one that is attached but still
    // queued is not found.
    for (const Ref<DeviceObject>& device : m_presentDevices) {
        if (device->nameText() == name)
            devices->append(device.get());
    }
    return devices;
}

DeviceObject* DeviceCenter::deviceByPath(const QString& path) const
{
    for (const Ref<DeviceObject>& device : m_presentDevices) {
        if (device->pathText() == path)
            return device.get();
    }
    return nullptr;
}

DeviceObject* DeviceCenter::deviceByName(const QString& name) const
{
    // Several devices may share a name; the one that became present first wins.
    for (const Ref<DeviceObject>& device : m_presentDevices) {
        if (device->nameText() == name)
            return device.get();
    }
    return nullptr;
}

ReceiptObject* DeviceCenter::sendCommand(DeviceObject* device, CommandObject* command)
{
    // Each send gets a new id, so a command object that is sent twice can have its answers told
    // apart.
    command->receipt = Ref<ReceiptObject>::adopt(new ReceiptObject(nextReceiptId(), makeString(QString())));
    command->path = device->path;

    // The driver works on string copies, so later changes to the command object do not reach it.
    DriverCommand request;
    request.receipt = command->receipt->id;
    request.name = command->name->toQString();
    request.devicePath = device->pathText();
    for (const auto& argument : command->arguments)
        request.arguments.append({argument.first->toQString(), argument.second->toQString()});
    FrameworkLog::write(QuvLogLevelDebug, QStringLiteral("Command %1 #%2 to %3").arg(request.name).arg(request.receipt).arg(request.devicePath));

    // The refusal is queued like any other answer, so the caller holds the receipt before an
    // observer hears of it. The command is not tracked, so it cannot time out as well.
    if (!device->present || !device->driver) {
        DriverResponse response;
        response.code = QuvDeviceErrorNotConnected;
        response.command = request;
        queueResponse(device, response);
        return command->receipt.get();
    }
    // Must come before the submit: a driver may answer inside submitCommand, and an untracked
    // receipt would make that answer look late.
    trackCommand(device, request);
    device->driver->submitCommand(request);
    return command->receipt.get();
}

void DeviceCenter::trackCommand(DeviceObject* device, const DriverCommand& command)
{
    {
        QMutexLocker locker(&m_mutex);
        PendingCommand& pending = m_pendingCommands[command.receipt];
        pending.device = Ref<DeviceObject>(device);
        pending.command = command;
        pending.lastActivity = m_scheduler->now();
    }
    const quint64 receipt = command.receipt;
    // The task keeps the receipt number and not the entry, because the command may have ended by
    // the time it runs.
    m_scheduler->schedule(m_commandTimeoutMs, [this, receipt] { checkTimeout(receipt); });
}

qint64 DeviceCenter::clockNow() const
{
    // The logical clock belongs to the GUI thread; drivers elsewhere see wall time.
    return isGuiThread() ? m_scheduler->now() : m_scheduler->wallNow();
}

bool DeviceCenter::noteResponse(const DriverResponse& response)
{
    // Unsolicited responses (a button on the device) carry no receipt yet.
    if (response.command.receipt == 0)
        return true;
    QMutexLocker locker(&m_mutex);
    auto it = m_pendingCommands.find(response.command.receipt);
    if (it == m_pendingCommands.end())
        return false;
    // A final answer ends the tracking, which is why a second one is refused. A partial answer
    // restarts the idle time.
    if (response.final)
        m_pendingCommands.erase(it);
    else
        it->second.lastActivity = clockNow();
    return true;
}

void DeviceCenter::checkTimeout(quint64 receipt)
{
    DriverResponse timedOut;
    Ref<DeviceObject> device;
    {
        QMutexLocker locker(&m_mutex);
        auto it = m_pendingCommands.find(receipt);
        if (it == m_pendingCommands.end())
            return;
        // Progress does not move the timer; the check works out what is left. With 30000 ms, a
        // command sent at 0 and active at 20000 is checked at 30000, found idle for 10000 and
        // checked again 20000 later, at 50000.
        const qint64 idle = m_scheduler->now() - it->second.lastActivity;
        if (idle < m_commandTimeoutMs) {
            m_scheduler->schedule(m_commandTimeoutMs - idle, [this, receipt] { checkTimeout(receipt); });
            return;
        }
        device = it->second.device;
        timedOut.command = it->second.command;
        // Once the entry is gone, an answer that still comes from the driver is dropped by
        // noteResponse.
        m_pendingCommands.erase(it);
    }
    timedOut.code = QuvDeviceErrorCommandTimedOut;
    FrameworkLog::write(QuvLogLevelWarning, QStringLiteral("Command %1 #%2 timed out").arg(timedOut.command.name).arg(receipt));
    // Runs after the lock has been released, since enqueue takes the same non-recursive mutex.
    queueResponse(device.get(), timedOut);
}

Ref<DeviceObject> DeviceCenter::deviceOf(DeviceDriver* driver) const
{
    QMutexLocker locker(&m_mutex);
    auto it = m_driverDevices.find(driver);
    // Returns a counted reference, so the device stays alive for the caller even if its driver
    // detaches right after the unlock.
    return it == m_driverDevices.end() ? Ref<DeviceObject>() : it->second;
}

void DeviceCenter::attachDevice(DeviceDriver* driver)
{
    const DeviceIdentity identity = driver->identity();
    auto device = Ref<DeviceObject>::adopt(new DeviceObject(driver, identity));
    {
        QMutexLocker locker(&m_mutex);
        // Entered before the added event is queued, so that whatever the driver posts next finds
        // its device.
        m_driverDevices[driver] = device;
    }
    FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("Device %1 (%2) attached").arg(identity.name, identity.path));
    PendingEvent event;
    event.device = device;
    event.kind = QuvDeviceEventAdded;
    event.hasState = true;
    // The state is taken now and applied at delivery; later changes queue up behind it.
    event.state = driver->currentState();
    enqueue(std::move(event));
}

void DeviceCenter::detachDevice(DeviceDriver* driver)
{
    Ref<DeviceObject> device;
    {
        QMutexLocker locker(&m_mutex);
        auto it = m_driverDevices.find(driver);
        if (it == m_driverDevices.end())
            return;
        // Taken before the erase, because the removal event still needs the device.
        device = it->second;
        m_driverDevices.erase(it);
        // A gone device answers nothing more: its commands do not time out.
        for (auto pending = m_pendingCommands.begin(); pending != m_pendingCommands.end();) {
            if (pending->second.device.get() == device.get())
                pending = m_pendingCommands.erase(pending);
            else
                ++pending;
        }
    }
    FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("Device %1 (%2) detached").arg(device->nameText(), device->pathText()));
    // Cleared at once, while the device counts as present until the event is delivered. A command
    // sent in between is answered as not connected.
    device->driver = nullptr;
    PendingEvent event;
    event.device = device;
    event.kind = QuvDeviceEventRemoved;
    enqueue(std::move(event));
}

void DeviceCenter::postStateChange(DeviceDriver* driver, const DeviceState& state, QuvDeviceChangeFlags changes)
{
    // A driver that is not attached has no device here, and its change is ignored.
    Ref<DeviceObject> device = deviceOf(driver);
    if (!device)
        return;
    PendingEvent event;
    event.device = device;
    event.kind = QuvDeviceEventChanged;
    event.changes = changes;
    event.hasState = true;
    event.state = state;
    enqueue(std::move(event));
}

void DeviceCenter::postResponse(DeviceDriver* driver, const DriverResponse& response)
{
    Ref<DeviceObject> device = deviceOf(driver);
    if (!device)
        return;
    // A late answer to a command that timed out (or a second last answer) would
    // be taken by the client for the answer to whatever it asked next.
    if (!noteResponse(response)) {
        FrameworkLog::write(QuvLogLevelWarning, QStringLiteral("Late answer to command %1 #%2 dropped")
                                                    .arg(response.command.name)
                                                    .arg(response.command.receipt));
        return;
    }
    queueResponse(device.get(), response);
}

void DeviceCenter::noteProgress(DeviceDriver* driver, quint64 receipt)
{
    Q_UNUSED(driver)
    QMutexLocker locker(&m_mutex);
    auto it = m_pendingCommands.find(receipt);
    // Restarts the idle time without sending the client anything. A receipt that has already ended
    // is ignored.
    if (it != m_pendingCommands.end())
        it->second.lastActivity = clockNow();
}

void DeviceCenter::closeCommand(DeviceDriver* driver, quint64 receipt)
{
    Q_UNUSED(driver)
    QMutexLocker locker(&m_mutex);
    // Ends the command without an answer: no time-out follows, and a response posted for this
    // receipt later is dropped as late.
    m_pendingCommands.erase(receipt);
}

void DeviceCenter::queueResponse(DeviceObject* device, const DriverResponse& response)
{
    PendingEvent event;
    event.type = PendingEvent::Type::Response;
    event.device = Ref<DeviceObject>(device);
    // Built now and not at delivery, so the response keeps the device name of this moment.
    event.response = buildResponse(device, response);
    enqueue(std::move(event));
}

static Ref<MeasurementColorObject> buildColor(const DriverColor& source)
{
    auto color = Ref<MeasurementColorObject>::adopt(new MeasurementColorObject);
    color->colorSpace = makeString(source.colorSpace);
    color->values.assign(source.values.begin(), source.values.end());
    color->hasSpectralRange = source.hasSpectralRange;
    color->spectralStart = source.spectralStart;
    color->spectralEnd = source.spectralEnd;
    for (const QString& entry : source.spectralRangeOverride)
        color->spectralRangeEntries.push_back(makeString(entry));
    for (const auto& attribute : source.attributes)
        color->attributes.emplace_back(makeString(attribute.first), makeString(attribute.second));
    return color;
}

static Ref<MeasurementSetObject> buildMeasurementSet(const QVector<DriverMeasurement>& measurements)
{
    auto set = Ref<MeasurementSetObject>::adopt(new MeasurementSetObject);
    for (const DriverMeasurement& source : measurements) {
        auto measurement = Ref<MeasurementObject>::adopt(new MeasurementObject);
        measurement->mode = makeString(source.mode);
        for (const DriverColor& color : source.colors)
            measurement->colors.push_back(buildColor(color));
        set->measurements.push_back(measurement);
    }
    return set;
}

Ref<ResponseObject> DeviceCenter::buildResponse(DeviceObject* device, const DriverResponse& source) const
{
    auto response = Ref<ResponseObject>::adopt(new ResponseObject);
    response->code = source.code;
    response->sourceDeviceName = device->name;
    if (!source.withoutCommand) {
        // A new command is made from the driver's request, so clients have to match receipts by id
        // and not by object.
        auto command = Ref<CommandObject>::adopt(new CommandObject(makeString(source.command.name)));
        command->path = source.command.devicePath.isEmpty() ? device->path : makeString(source.command.devicePath);
        // An unsolicited response arrives with receipt 0 and gets a fresh id here, after
        // noteResponse has let it through.
        const quint64 receipt = source.command.receipt ? source.command.receipt : nextReceiptId();
        command->receipt = Ref<ReceiptObject>::adopt(new ReceiptObject(receipt, makeString(QString())));
        for (const auto& argument : source.command.arguments)
            command->setArgument(makeString(argument.first), makeString(argument.second));
        response->command = command;
    }
    // Raw bytes pass unchanged, while encoded data gets the Coder's leading tag, by which decode()
    // tells the two apart. Other kinds set no data.
    if (source.dataKind == DriverResponse::DataKind::Raw)
        response->data = Ref<DataObject>::adopt(new DataObject(source.rawData));
    else if (source.dataKind == DriverResponse::DataKind::Encoded)
        response->data = Ref<DataObject>::adopt(new DataObject(Coder::encode(source.encodedData)));
    if (source.hasMeasurementSet)
        response->measurementSet = buildMeasurementSet(source.measurements);
    return response;
}

void DeviceCenter::scheduleTask(qint64 delayMs, std::function<void()> task)
{
    m_scheduler->schedule(delayMs, std::move(task));
}

void DeviceCenter::enqueue(PendingEvent event)
{
    // Callers must not hold the mutex. The wake-up happens under the same lock as the push.
    QMutexLocker locker(&m_mutex);
    m_queue.push_back(std::move(event));
    if (m_dispatcher)
        m_dispatcher->wake();
}

bool DeviceCenter::deliverNext()
{
    PendingEvent event;
    {
        QMutexLocker locker(&m_mutex);
        if (m_queue.empty())
            return false;
        // Taken out of the queue before any callback runs, so a callback that pumps the loop gets
        // the next event and not this one again.
        event = std::move(m_queue.front());
        m_queue.pop_front();
    }
    // Callbacks run without the lock: they may send commands, pump the run loop
    // or open modal dialogs.
    if (event.type == PendingEvent::Type::Device) {
        deliverDeviceEvent(event);
    } else if (event.type == PendingEvent::Type::EnumerationFinished) {
        if (!m_enumerationFinished)
            FrameworkLog::write(QuvLogLevelInfo, QStringLiteral("First device enumeration finished"));
        m_enumerationFinished = true;
    } else {
        deliverResponse(event);
    }
    return true;
}

void DeviceCenter::deliverDeviceEvent(PendingEvent& event)
{
    DeviceObject* device = event.device.get();
    std::vector<RegistrationPtr> recipients;
    if (event.onlyRegistration) {
        // The device may have been removed since the notice was queued; the new observer is then
        // not told that it was added.
        if (!device->present)
            return;
        for (const RegistrationPtr& r : m_deviceObservers.recipientsFor(device->nameText())) {
            if (r->id == event.onlyRegistration)
                recipients.push_back(r);
        }
    } else {
        // Applied before the callbacks, so that observers who query the device read the new state.
        if (event.hasState)
            device->applyState(event.state);
        if (event.kind == QuvDeviceEventAdded && !device->present) {
            device->present = true;
            m_presentDevices.push_back(event.device);
        } else if (event.kind == QuvDeviceEventRemoved) {
            device->markRemoved();
            m_presentDevices.erase(std::remove_if(m_presentDevices.begin(), m_presentDevices.end(),
                                                  [device](const Ref<DeviceObject>& d) { return d.get() == device; }),
                                   m_presentDevices.end());
        } else if (!device->present) {
            // A change queued behind the removal has nobody to tell.
            return;
        }
        recipients = m_deviceObservers.recipientsFor(device->nameText());
    }
    // A stack, because a callback may pump the loop and deliver another event for the same device.
    // callObserver lets no exception out, so the pop below is reached.
    device->changes.push_back(event.changes);
    for (const RegistrationPtr& r : recipients) {
        // Checked again for each call, since an earlier callback may have unregistered this
        // observer.
        if (r->alive && r->deviceCallback)
            callObserver([&] { r->deviceCallback(r->context, toRef(device), event.kind); });
    }
    device->changes.pop_back();
}

void DeviceCenter::deliverResponse(PendingEvent& event)
{
    // Chosen at delivery, so an observer that registered after the command was sent still hears
    // the answer.
    const std::vector<RegistrationPtr> recipients = m_responseObservers.recipientsFor(event.device->nameText());
    for (const RegistrationPtr& r : recipients) {
        if (r->alive && r->responseCallback)
            callObserver([&] { r->responseCallback(r->context, event.response.ref()); });
    }
}

int DeviceCenter::runLoopOnce()
{
    if (!isGuiThread())
        return 0;
    hookIntoEventLoop();
    // Runs first, so that events queued by due tasks are counted in this round.
    m_scheduler->runDueTasks();
    size_t waiting;
    {
        QMutexLocker locker(&m_mutex);
        // The count is fixed up front: with three events waiting whose callbacks queue one each,
        // this call delivers three and leaves three. Otherwise a callback that keeps sending could
        // hold the caller here.
        waiting = m_queue.size();
    }
    int delivered = 0;
    // deliverNext returns false early when a callback has pumped the loop and emptied the queue
    // itself.
    while (waiting-- > 0 && deliverNext())
        ++delivered;
    return delivered;
}

void DeviceCenter::onDispatcherWake()
{
    size_t waiting;
    {
        QMutexLocker locker(&m_mutex);
        // Limited to the events waiting now, so callbacks that queue more cannot starve the event
        // loop.
        waiting = m_queue.size();
    }
    while (waiting-- > 0 && deliverNext()) {
    }
    QMutexLocker locker(&m_mutex);
    // The rest gets a wake-up of its own, and other work can run in between.
    if (!m_queue.empty())
        m_dispatcher->wake();
}

bool DeviceCenter::hasPendingEvents() const
{
    QMutexLocker locker(&m_mutex);
    return !m_queue.empty();
}

void DeviceCenter::deliverAllPending()
{
    if (!isGuiThread())
        return;
    // Unlike runLoopOnce, this also delivers what the callbacks queue, so it ends only when they
    // stop adding events. It runs no scheduled tasks.
    while (deliverNext()) {
    }
}

}
