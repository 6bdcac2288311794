/*
 * Keeps one device's client-visible state as framework objects. The identity strings are built
 * once, applyState swaps in a new snapshot, and markRemoved cuts the link to the driver.
 * attributeText reads the current attributes and caches the text of numeric ones in a map that
 * outlives each snapshot.
 */
#include "DeviceObject_p.h"

namespace quvdev {

DeviceObject::DeviceObject(DeviceDriver* deviceDriver, const DeviceIdentity& identity)
    : Object(Kind::Device, false),
      driver(deviceDriver),
      name(makeString(identity.name)),
      serialNumber(makeString(identity.serialNumber)),
      path(makeString(identity.path)),
      mode(makeString(QString())),
      modes(Ref<ArrayObject>::adopt(new ArrayObject)),
      attributes(Ref<DictionaryObject>::adopt(new DictionaryObject))
{
}

void DeviceObject::applyState(const DeviceState& state)
{
    mode = makeString(state.mode);
    // A new array is filled instead of emptying the old one, so whoever still holds the old list
    // sees it unchanged.
    auto modeList = Ref<ArrayObject>::adopt(new ArrayObject);
    for (const QString& m : state.modes)
        modeList->append(makeString(m).get());
    modes = modeList;
    enabled = state.enabled;
    connected = state.connected;
    available = state.available;
    softwareMeasureAvailable = state.softwareMeasureAvailable;
    calibrationStatus = state.calibrationStatus;
    Ref<Object> dictionary = objectFromVariant(state.attributes);
    attributes = Ref<DictionaryObject>(static_cast<DictionaryObject*>(dictionary.get()));
}

// Mode, modes, attributes and the other flags keep their last values.
void DeviceObject::markRemoved()
{
    present = false;
    connected = false;
    driver = nullptr;
}

StringObject* DeviceObject::attributeText(const QString& key)
{
    Object* value = attributes->find(key);
    if (!value)
        return nullptr;
    if (value->kind == Kind::String)
        return static_cast<StringObject*>(value);
    if (value->kind != Kind::Number)
        return nullptr;
    // The text stays the same object while the number does not change, so a
    // caller may keep it for a while.
    const QString number = variantFromObject(value).toString();
    // The map's reference keeps the returned pointer alive. A first use creates an empty Ref,
    // filled below; a number going from 5 to 6 replaces the text object, while a repeated 5
    // returns the same one.
    Ref<StringObject>& text = m_attributeTexts[key];
    if (!text || text->toQString() != number)
        text = makeString(number);
    return text.get();
}

}
