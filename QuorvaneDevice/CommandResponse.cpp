/*
 * Reads a framework response and wraps its parts in typed objects. A missing command, data or
 * measurement set raises a DeviceException instead of giving an empty result, so
 * containsMeasurements lets a caller check before asking for measurements.
 */
#include "CommandResponse.h"

#include "DeviceException.h"

namespace QuorvaneDevice {

CommandResponse::CommandResponse(QuvTypeRef response, bool owned)
    : Type(response, owned)
{
}

int CommandResponse::errorCode() const
{
    return QuvDeviceCommandResponseGetCode(HELD_REFERENCE());
}

Command CommandResponse::command() const
{
    QuvTypeRef command = QuvDeviceCommandResponseCopyCommand(HELD_REFERENCE());
    if (!command)
        THROW_DEVICE_EXCEPTION("NULL value");
    // The Copy call hands over a reference, so this wrapper owns it, while data() wraps a borrowed
    // one.
    return Command(command, true);
}

std::string CommandResponse::devicePath() const
{
    // The path is read from the answered command, so a response without one throws here too.
    return command().devicePath();
}

Data CommandResponse::data() const
{
    QuvTypeRef data = QuvDeviceCommandResponseGetData(HELD_REFERENCE());
    if (!data)
        THROW_DEVICE_EXCEPTION("NULL value");
    return Data(data, false);
}

bool CommandResponse::containsMeasurements() const
{
    return QuvDeviceCommandResponseContainsMeasurementSet(HELD_REFERENCE()) != 0;
}

std::vector<Measurement> CommandResponse::measurements() const
{
    QuvTypeRef set = QuvDeviceCommandResponseCopyMeasurementSet(HELD_REFERENCE());
    if (!set)
        THROW_DEVICE_EXCEPTION("NULL value");
    std::vector<Measurement> result;
    const QuvIndex count = QuvMeasurementSetGetCount(set);
    for (QuvIndex index = 0; index < count; ++index) {
        QuvTypeRef measurement = QuvMeasurementSetGetMeasurementAtIndex(set, index);
        // Null entries are skipped, so the result can be shorter than the set's count.
        if (measurement)
            result.emplace_back(measurement, false);
    }
    // The measurements hold references of their own.
    QuvRelease(set);
    return result;
}

}
