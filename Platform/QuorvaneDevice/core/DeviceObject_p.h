#pragma once

#include "QuorvaneDevice/DeviceDriver.h"
#include "Values_p.h"

#include <map>
#include <vector>

namespace quvdev {

// One device as clients see it. The state is a snapshot that changes only when
// the matching event is delivered on the GUI thread, so what a callback reads
// agrees with the event it is told about.
struct DeviceObject : Object {
    static constexpr Kind objectKind = Kind::Device;

    DeviceObject(DeviceDriver* deviceDriver, const DeviceIdentity& identity);

    void applyState(const DeviceState& state);
    // Marks the device gone: not connected, no driver.
    void markRemoved();
    // The attribute as text: strings as they are, numbers in decimal; else null.
    StringObject* attributeText(const QString& key);
    QString nameText() const { return name->toQString(); }
    QString pathText() const { return path->toQString(); }

    DeviceDriver* driver;
    const Ref<StringObject> name;
    const Ref<StringObject> serialNumber;
    const Ref<StringObject> path;

    bool present = false;
    Ref<StringObject> mode;
    Ref<ArrayObject> modes;
    bool enabled = false;
    bool connected = false;
    bool available = false;
    bool softwareMeasureAvailable = false;
    int calibrationStatus = QuvCalibrationStatusUnknown;
    Ref<DictionaryObject> attributes;
    // Change flags of the event being delivered (a stack for nested delivery).
    std::vector<QuvDeviceChangeFlags> changes;

private:
    std::map<QString, Ref<StringObject>> m_attributeTexts;
};

}
