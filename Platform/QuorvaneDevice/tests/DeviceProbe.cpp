/*
 * Records what the device framework reports through its C callbacks and lets a test block until
 * something expected has arrived. The constructor registers the probe as callback context; from
 * then on the static callbacks copy each report into the events and responses lists and pass it to
 * an optional handler. The waiting methods pump the event loop and poll those lists or the device
 * centre, so callbacks can run inside a wait. The free functions at the end read measurement data
 * out of a response the probe has recorded or handed on.
 */
#include "DeviceProbe.h"

#include "DeviceWait.h"

#include "QuorvaneDevice/Simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

DeviceProbe::DeviceProbe(const QString& deviceName)
{
    // With an empty name m_name stays null, and that null is what both registrations receive.
    if (!deviceName.isEmpty())
        m_name = text(deviceName.toUtf8().constData());
    QuvDeviceCenterRegisterDeviceObserver(center(), this, m_name, &DeviceProbe::deviceCallback);
    QuvDeviceCenterRegisterCommandResponseObserver(center(), this, m_name, &DeviceProbe::responseCallback, 1);
}

DeviceProbe::~DeviceProbe()
{
    // Unregisters with the same context and name as the constructor, and does so before the
    // releases, so that the list is no longer being filled while its references are given up.
    QuvDeviceCenterUnregisterDeviceObserver(center(), this, m_name);
    QuvDeviceCenterUnregisterCommandResponseObserver(center(), this, m_name);
    for (const Response& r : responses) {
        QuvRelease(r.receipt);
        QuvRelease(r.response);
    }
}

QuvTypeRef DeviceProbe::center()
{
    return QuvDeviceCenterGetDistributedCenter();
}

QuvTypeRef DeviceProbe::text(const char* value)
{
    return QuvConstStringCreateWithCString(value);
}

QString DeviceProbe::textOf(QuvTypeRef string)
{
    const char* value = QuvStringGetCString(string);
    // A null C string becomes a null QString, so callers can compare or test for empty without a
    // null check.
    return value ? QString::fromUtf8(value) : QString();
}

void DeviceProbe::deviceCallback(void* context, QuvDeviceRef device, unsigned int kind)
{
    auto probe = static_cast<DeviceProbe*>(context);
    DeviceEvent event;
    event.name = textOf(QuvDeviceGetName(device));
    event.path = textOf(QuvDeviceGetPath(device));
    event.kind = kind;
    event.changes = QuvDeviceGetChanges(device);
    event.connected = QuvDeviceGetConnected(device) != 0;
    // Stored before the handler runs, so a handler finds its own event already at the end of the
    // list.
    probe->events.append(event);
    if (probe->onDeviceEvent)
        probe->onDeviceEvent(event);
}

void DeviceProbe::responseCallback(void* context, QuvTypeRef response)
{
    auto probe = static_cast<DeviceProbe*>(context);
    Response r;
    QuvTypeRef command = QuvDeviceCommandResponseCopyCommand(response);
    r.command = textOf(QuvDeviceCommandGetCommandName(command));
    r.path = textOf(QuvDeviceCommandGetDevicePath(command));
    // The receipt is retained before the command copy is released, because the record outlives
    // that copy.
    r.receipt = QuvRetain(QuvDeviceCommandGetReceipt(command));
    r.source = textOf(QuvDeviceCommandGetArgument(command, text("source")));
    QuvRelease(command);
    r.code = QuvDeviceCommandResponseGetCode(response);
    r.response = QuvRetain(response);
    // Without a measurement set the count stays at -1, which keeps "no set" distinct from a set
    // holding 0 measurements.
    if (QuvDeviceCommandResponseContainsMeasurementSet(response)) {
        QuvTypeRef set = QuvDeviceCommandResponseCopyMeasurementSet(response);
        r.measurementCount = int(QuvMeasurementSetGetCount(set));
        QuvRelease(set);
    }
    probe->responses.append(r);
    if (probe->onResponse)
        probe->onResponse(response);
}

bool DeviceProbe::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return PalimorTest::pumpUntil(condition, timeoutMs);
}

bool DeviceProbe::waitForDevice(const QString& name, int timeoutMs)
{
    return waitFor([&] { return device(name) != nullptr; }, timeoutMs);
}

bool DeviceProbe::waitForResponse(const QString& command, int timeoutMs)
{
    // Only responses arriving after this call count. With 4 already recorded, from is 4 and the
    // match must land at index 4 or later, so a reply recorded between send() and this call does
    // not end the wait.
    const int from = responses.size();
    return waitFor([&] { return response(command, from) != nullptr; }, timeoutMs);
}

const DeviceProbe::Response* DeviceProbe::response(const QString& command, int from) const
{
    for (int i = from; i < responses.size(); ++i) {
        if (responses[i].command == command)
            return &responses[i];
    }
    return nullptr;
}

QList<DeviceProbe::Response> DeviceProbe::responsesTo(const QString& command) const
{
    // The copies share the probe's references without retaining them, so they must not be released
    // by the caller or used after the probe is gone.
    QList<Response> list;
    for (const Response& r : responses) {
        if (r.command == command)
            list.append(r);
    }
    return list;
}

QuvDeviceRef DeviceProbe::device(const QString& name) const
{
    return QuvDeviceCenterGetDeviceByName(center(), text(name.toUtf8().constData()));
}

QuvTypeRef DeviceProbe::send(QuvDeviceRef device, const QString& name, const QList<QPair<QString, QString>>& arguments)
{
    QuvTypeRef command = QuvDeviceCommandCreate(text(name.toUtf8().constData()));
    for (const auto& argument : arguments) {
        QuvTypeRef value = QuvStringCreateWithCString(argument.second.toUtf8().constData());
        QuvDeviceCommandSetArgument(command, text(argument.first.toUtf8().constData()), value);
        QuvRelease(value);
    }
    // Retained for the caller, who has to release it; this happens before the command is let go.
    QuvTypeRef receipt = QuvRetain(QuvDeviceSendCommand(device, command));
    QuvRelease(command);
    return receipt;
}

QuvDeviceRef DeviceProbe::plug(const QString& model, const QVariantMap& options)
{
    quvsim::Instrument* instrument = quvsim::World::instance().plug(model, QString(), options);
    if (!instrument)
        return nullptr;
    // Kept in a named variable because the lambda reads its bytes again on every poll. Looking up
    // by path ties the wait to the instrument just plugged, not to another with the same name.
    const QByteArray path = instrument->path().toUtf8();
    auto device = [&] { return QuvDeviceCenterGetDeviceByPath(center(), text(path.constData())); };
    return waitFor([&] { return device() != nullptr; }) ? device() : nullptr;
}

QuvTypeRef measurementOf(QuvTypeRef response, int index, QuvTypeRef* set)
{
    *set = QuvDeviceCommandResponseCopyMeasurementSet(response);
    // The measurement is not retained here, so finish with it before releasing *set.
    return QuvMeasurementSetGetMeasurementAtIndex(*set, index);
}

QVector<double> colorValues(QuvTypeRef color)
{
    QVector<double> values(int(QuvMeasurementColorGetNumberOfValues(color)));
    // The vector is sized first and filled in place: a count of 3 gives room for 3 doubles. A
    // count of 0 skips the read, and a failed read returns an empty vector instead of zeros.
    if (values.isEmpty() || !QuvMeasurementColorGetDoubleValues(color, values.data(), values.size()))
        return {};
    return values;
}

QStringList colorSpaces(QuvTypeRef measurement)
{
    QStringList spaces;
    QuvTypeRef array = QuvMeasurementCopyColorSpaces(measurement);
    for (QuvIndex i = 0; i < QuvArrayGetCount(array); ++i)
        spaces << DeviceProbe::textOf(QuvArrayGetValueAtIndex(array, i));
    // The names are already copied into QStrings, so the array can go.
    QuvRelease(array);
    return spaces;
}

QString colorAttribute(QuvTypeRef color, const char* key)
{
    return DeviceProbe::textOf(QuvMeasurementColorGetAttribute(color, DeviceProbe::text(key)));
}
