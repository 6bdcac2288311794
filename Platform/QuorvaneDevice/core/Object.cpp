/*
 * Manages the life of framework objects through their atomic count. An object starts at 1 for its
 * creator, so retain, release, release takes it through 2, 1 and 0, and the last step deletes it.
 * Null and permanent objects pass through both calls untouched.
 */
#include "Object_p.h"

#include "DeviceCenter_p.h"
#include "DeviceObject_p.h"
#include "Messages_p.h"
#include "Values_p.h"

namespace quvdev {

static void destroyObject(Object* object)
{
    // Object has no virtual destructor, so the delete must go through the real type for its
    // members to be released. A new kind needs its own case here, or its objects are never freed.
    switch (object->kind) {
    case Kind::String:
        delete static_cast<StringObject*>(object);
        break;
    case Kind::Number:
        delete static_cast<NumberObject*>(object);
        break;
    case Kind::Array:
        delete static_cast<ArrayObject*>(object);
        break;
    case Kind::Dictionary:
        delete static_cast<DictionaryObject*>(object);
        break;
    case Kind::Data:
        delete static_cast<DataObject*>(object);
        break;
    case Kind::Receipt:
        delete static_cast<ReceiptObject*>(object);
        break;
    case Kind::Command:
        delete static_cast<CommandObject*>(object);
        break;
    case Kind::Response:
        delete static_cast<ResponseObject*>(object);
        break;
    case Kind::MeasurementSet:
        delete static_cast<MeasurementSetObject*>(object);
        break;
    case Kind::Measurement:
        delete static_cast<MeasurementObject*>(object);
        break;
    case Kind::MeasurementColor:
        delete static_cast<MeasurementColorObject*>(object);
        break;
    case Kind::Device:
        delete static_cast<DeviceObject*>(object);
        break;
    // The center is permanent, so releaseObject returns before reaching this.
    case Kind::Center:
        break;
    }
}

void retainObject(Object* object)
{
    // Relaxed order is enough, because the caller already holds a reference that keeps the object
    // alive.
    if (object && !object->permanent)
        object->references.fetch_add(1, std::memory_order_relaxed);
}

void releaseObject(Object* object)
{
    if (!object || object->permanent)
        return;
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier writes visible before the delete.
    if (object->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        destroyObject(object);
}

}
