// C interface: the device centre, devices, commands, receipts and responses.

#include "DeviceCenter_p.h"

using namespace quvdev;

namespace {

// The centre behind a handle; null for anything that is not the centre.
DeviceCenter* centerOf(QuvTypeRef center)
{
    // The handle is only a typed token with no state of its own, so after the type check the work
    // goes to the singleton. The call also starts the centre if it does not exist yet.
    return objectCast<CenterObject>(center) ? DeviceCenter::instance() : nullptr;
}

// The device name of a registration: null for "all devices".
bool registrationName(QuvTypeRef name, QString* text)
{
    // False leaves *text untouched; the callers then pass a null name pointer on, which the centre
    // reads as no filter.
    if (!name)
        return false;
    *text = textOf(fromRef(name));
    return true;
}

// Builds a command by name, sends it and returns its receipt with a reference that the caller
// owns. Returns null when the handle is not a device.
QuvTypeRef sendNamedCommand(QuvDeviceRef device, const char* name, const char* argumentKey, QuvTypeRef argumentValue)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    if (!d)
        return nullptr;
    auto command = Ref<CommandObject>::adopt(new CommandObject(makeString(QByteArray(name))));
    StringObject* value = objectCast<StringObject>(argumentValue);
    // A value that is not a string is dropped and the command goes out without the argument, so
    // callers that depend on it must check first.
    if (argumentKey && value)
        command->setArgument(makeString(QByteArray(argumentKey)), Ref<StringObject>(value));
    ReceiptObject* receipt = DeviceCenter::instance()->sendCommand(d, command.get());
    // The command holds the only other reference to the receipt and is released on return, so
    // without this one the caller would get a freed object.
    retainObject(receipt);
    return toRef(receipt);
}

}

extern "C" {

QuvTypeRef QuvDeviceCenterGetDistributedCenter(void)
{
    // Called for its effect: the first call creates the centre and starts the backend. The handle
    // alone is a static object and would do neither.
    DeviceCenter::instance();
    return toRef(DeviceCenter::handle());
}

void QuvDeviceCenterRegisterSourceName(QuvTypeRef center, QuvTypeRef sourceName)
{
    if (DeviceCenter* c = centerOf(center))
        c->registerSourceName(textOf(fromRef(sourceName)));
}

void QuvDeviceCenterRegisterDeviceObserver(QuvTypeRef center, void* context, QuvTypeRef deviceName,
                                           QuvDeviceObserverCallback callback)
{
    DeviceCenter* c = centerOf(center);
    if (!c || !callback)
        return;
    QString name;
    // The pointer refers to the local string, so it is valid only for the length of this call.
    c->registerDeviceObserver(context, registrationName(deviceName, &name) ? &name : nullptr, callback);
}

void QuvDeviceCenterUnregisterDeviceObserver(QuvTypeRef center, void* context, QuvTypeRef deviceName)
{
    DeviceCenter* c = centerOf(center);
    if (!c)
        return;
    QString name;
    c->unregisterDeviceObserver(context, registrationName(deviceName, &name) ? &name : nullptr);
}

void QuvDeviceCenterRegisterCommandResponseObserver(QuvTypeRef center, void* context, QuvTypeRef deviceName,
                                                    QuvCommandResponseObserverCallback callback, int allResponses)
{
    // The flag changes nothing: registration goes the same way for zero and non-zero.
    Q_UNUSED(allResponses)
    DeviceCenter* c = centerOf(center);
    if (!c || !callback)
        return;
    QString name;
    c->registerResponseObserver(context, registrationName(deviceName, &name) ? &name : nullptr, callback);
}

void QuvDeviceCenterUnregisterCommandResponseObserver(QuvTypeRef center, void* context, QuvTypeRef deviceName)
{
    DeviceCenter* c = centerOf(center);
    if (!c)
        return;
    QString name;
    c->unregisterResponseObserver(context, registrationName(deviceName, &name) ? &name : nullptr);
}

QuvTypeRef QuvDeviceCenterCopyDevicesWithName(QuvTypeRef center, QuvTypeRef deviceName)
{
    DeviceCenter* c = centerOf(center);
    // The caller owns the returned array. A name without a match gives an empty array; null means
    // that the centre handle was wrong.
    return c ? c->copyDevicesWithName(textOf(fromRef(deviceName))).release() : nullptr;
}

QuvDeviceRef QuvDeviceCenterGetDeviceByPath(QuvTypeRef center, QuvTypeRef path)
{
    DeviceCenter* c = centerOf(center);
    // The device is borrowed from the centre's list of present devices. No reference is added, so
    // a client that keeps it must retain it.
    return c && path ? toRef(c->deviceByPath(textOf(fromRef(path)))) : nullptr;
}

QuvDeviceRef QuvDeviceCenterGetDeviceByName(QuvTypeRef center, QuvTypeRef deviceName)
{
    DeviceCenter* c = centerOf(center);
    return c && deviceName ? toRef(c->deviceByName(textOf(fromRef(deviceName)))) : nullptr;
}

int QuvDeviceCenterRunLoopOnce(QuvTypeRef center)
{
    DeviceCenter* c = centerOf(center);
    // Gives the number of events delivered by this call, which is 0 for a wrong handle and when
    // called off the GUI thread.
    return c ? c->runLoopOnce() : 0;
}

int QuvDeviceCenterIsEnumerationFinished(QuvTypeRef center)
{
    DeviceCenter* c = centerOf(center);
    // Turns to 1 when the end marker is delivered, not when it is queued, so a client that waits
    // for it must keep events flowing.
    return c && c->enumerationFinished() ? 1 : 0;
}

QuvTypeRef QuvDeviceGetSerialNumber(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    // The object still belongs to the device: this getter and those like it below add no
    // reference.
    return d ? d->serialNumber.ref() : nullptr;
}

QuvTypeRef QuvDeviceGetPath(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d ? d->path.ref() : nullptr;
}

QuvTypeRef QuvDeviceGetName(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d ? d->name.ref() : nullptr;
}

QuvTypeRef QuvDeviceGetMode(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d ? d->mode.ref() : nullptr;
}

QuvTypeRef QuvDeviceGetModes(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d ? d->modes.ref() : nullptr;
}

int QuvDeviceGetEnabled(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d && d->enabled ? 1 : 0;
}

int QuvDeviceGetConnected(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    // Both flags must hold, so a device that has been removed, or whose added event is still
    // queued, reads as not connected.
    return d && d->present && d->connected ? 1 : 0;
}

int QuvDeviceGetAvailable(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d && d->available ? 1 : 0;
}

int QuvDeviceGetSoftwareMeasureAvailable(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d && d->softwareMeasureAvailable ? 1 : 0;
}

QuvCalibrationStatus QuvDeviceGetCalibrationStatus(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d ? d->calibrationStatus : QuvCalibrationStatusUnknown;
}

QuvDeviceChangeFlags QuvDeviceGetChanges(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    // Flags are stacked during delivery. If a callback for flags 1 pumps the loop and flags 4
    // arrive for the same device, this gives 4 inside the inner callback and 1 again after it.
    // Outside a delivery the stack is empty and the result is 0.
    return d && !d->changes.empty() ? d->changes.back() : 0;
}

QuvTypeRef QuvDeviceGetAttributes(QuvDeviceRef device)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d ? d->attributes.ref() : nullptr;
}

QuvTypeRef QuvDeviceGetAttributeForKey(QuvDeviceRef device, QuvTypeRef key)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d && key ? toRef(d->attributes->find(textOf(fromRef(key)))) : nullptr;
}

QuvTypeRef QuvDeviceGetAttributeForKeyAsArray(QuvDeviceRef device, QuvTypeRef key)
{
    QuvTypeRef value = QuvDeviceGetAttributeForKey(device, key);
    // Hands back the same borrowed value, and null when the attribute is missing or is not an
    // array.
    return objectCast<ArrayObject>(value) ? value : nullptr;
}

QuvTypeRef QuvDeviceGetAttribute(QuvDeviceRef device, QuvTypeRef key)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    return d && key ? toRef(d->attributeText(textOf(fromRef(key)))) : nullptr;
}

QuvTypeRef QuvDeviceSendCommand(QuvDeviceRef device, QuvTypeRef command)
{
    DeviceObject* d = objectCast<DeviceObject>(device);
    CommandObject* c = objectCast<CommandObject>(command);
    if (!d || !c)
        return nullptr;
    // The receipt is borrowed from the command, unlike those of the named send functions below.
    // Sending the same command again replaces it, so a client that needs the old one must retain
    // it.
    return toRef(DeviceCenter::instance()->sendCommand(d, c));
}

QuvTypeRef QuvDeviceSendEnableCommand(QuvDeviceRef device, int enable)
{
    return sendNamedCommand(device, enable ? "Enable" : "Disable", nullptr, nullptr);
}

QuvTypeRef QuvDeviceSendMeasureCommand(QuvDeviceRef device)
{
    return sendNamedCommand(device, "Measure", nullptr, nullptr);
}

QuvTypeRef QuvDeviceSendLockCommand(QuvDeviceRef device)
{
    return sendNamedCommand(device, "Lock", nullptr, nullptr);
}

QuvTypeRef QuvDeviceSendUnlockCommand(QuvDeviceRef device)
{
    return sendNamedCommand(device, "Unlock", nullptr, nullptr);
}

QuvTypeRef QuvDeviceSendSetModeCommand(QuvDeviceRef device, QuvTypeRef mode)
{
    // Checked here because sendNamedCommand would drop a value of another type and still send
    // SetMode, without its Mode argument.
    if (!objectCast<StringObject>(mode))
        return nullptr;
    return sendNamedCommand(device, "SetMode", "Mode", mode);
}

QuvTypeRef QuvDeviceCommandCreate(QuvTypeRef name)
{
    StringObject* n = objectCast<StringObject>(name);
    // The reference from creation passes to the caller, who has to release it.
    return n ? toRef(new CommandObject(Ref<StringObject>(n))) : nullptr;
}

QuvTypeRef QuvDeviceCommandWithInfo(QuvTypeRef name, QuvTypeRef info, int flags)
{
    Q_UNUSED(flags)
    QuvTypeRef command = QuvDeviceCommandCreate(name);
    // A name that is not a string gave no command; the cast is then null, the copying is skipped
    // and null is returned.
    auto* c = objectCast<CommandObject>(command);
    DictionaryObject* d = objectCast<DictionaryObject>(info);
    if (c && d) {
        for (const auto& entry : d->entries) {
            // Entries of other kinds are skipped without notice. The check on the kind is also
            // what makes the static_cast valid.
            if (entry.second->kind == Kind::String)
                c->setArgument(Ref<StringObject>(entry.first), Ref<StringObject>(static_cast<StringObject*>(entry.second)));
        }
    }
    return command;
}

QuvTypeRef QuvDeviceCommandGetCommandName(QuvTypeRef command)
{
    CommandObject* c = objectCast<CommandObject>(command);
    return c ? c->name.ref() : nullptr;
}

QuvTypeRef QuvDeviceCommandGetDevicePath(QuvTypeRef command)
{
    CommandObject* c = objectCast<CommandObject>(command);
    // Filled in by sendCommand for sent commands and by buildResponse for those inside a response.
    return c ? c->path.ref() : nullptr;
}

QuvTypeRef QuvDeviceCommandGetReceipt(QuvTypeRef command)
{
    CommandObject* c = objectCast<CommandObject>(command);
    return c ? c->receipt.ref() : nullptr;
}

void QuvDeviceCommandSetArgument(QuvTypeRef command, QuvTypeRef key, QuvTypeRef value)
{
    CommandObject* c = objectCast<CommandObject>(command);
    StringObject* k = objectCast<StringObject>(key);
    StringObject* v = objectCast<StringObject>(value);
    // Nothing is set unless all three handles have the right type; the caller gets no sign of a
    // refusal.
    if (c && k && v)
        c->setArgument(Ref<StringObject>(k), Ref<StringObject>(v));
}

QuvTypeRef QuvDeviceCommandGetArgument(QuvTypeRef command, QuvTypeRef key)
{
    CommandObject* c = objectCast<CommandObject>(command);
    return c && key ? toRef(c->argument(textOf(fromRef(key)))) : nullptr;
}

QuvTypeRef QuvReceiptCreate(QuvTypeRef name)
{
    StringObject* n = objectCast<StringObject>(name);
    // The id comes from the same source as those of sent commands. A name that is not a string
    // gives a receipt with an empty name, not null.
    return toRef(new ReceiptObject(nextReceiptId(), n ? Ref<StringObject>(n) : makeString(QString())));
}

int QuvDeviceCommandResponseGetCode(QuvTypeRef response)
{
    ResponseObject* r = objectCast<ResponseObject>(response);
    return r ? r->code : 0;
}

QuvTypeRef QuvDeviceCommandResponseCopyCommand(QuvTypeRef response)
{
    ResponseObject* r = objectCast<ResponseObject>(response);
    // All observers are handed the same response object, so each caller gets its own copy of the
    // command to own and change. Null when the response was built without a command.
    return r && r->command ? r->command->copy().release() : nullptr;
}

QuvTypeRef QuvDeviceCommandResponseGetData(QuvTypeRef response)
{
    ResponseObject* r = objectCast<ResponseObject>(response);
    return r ? r->data.ref() : nullptr;
}

int QuvDeviceCommandResponseContainsMeasurementSet(QuvTypeRef response)
{
    ResponseObject* r = objectCast<ResponseObject>(response);
    // Tells whether a set exists, not whether it holds anything: a set with no measurements gives
    // 1 too.
    return r && r->measurementSet ? 1 : 0;
}

QuvTypeRef QuvDeviceCommandResponseCopyMeasurementSet(QuvTypeRef response)
{
    ResponseObject* r = objectCast<ResponseObject>(response);
    if (!r || !r->measurementSet)
        return nullptr;
    // The copy is a new reference to the one shared set, not a duplicate. The caller has to
    // release it.
    retainObject(r->measurementSet.get());
    return r->measurementSet.ref();
}

QuvTypeRef QuvDeviceCommandResponseGetSourceDeviceName(QuvTypeRef response)
{
    ResponseObject* r = objectCast<ResponseObject>(response);
    // The name is the one the device had when the response was queued.
    return r ? r->sourceDeviceName.ref() : nullptr;
}

}
