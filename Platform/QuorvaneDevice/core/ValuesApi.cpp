// C interface: reference counting, strings, numbers, arrays, dictionaries, data, log.

#include "Coder_p.h"
#include "DeviceObject_p.h"
#include "FrameworkLog_p.h"
#include "Messages_p.h"
#include "Values_p.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

using namespace quvdev;

namespace {

bool sameText(const StringObject* a, const StringObject* b)
{
    return a->length == b->length && std::memcmp(a->text, b->text, a->length) == 0;
}

// Compares by content where a kind has a simple identity: the id of a receipt, the path of a
// device. Numbers compare by value alone, so Boolean 1 equals Integer 1. Arrays and dictionaries
// fall to the default, so two separate ones are unequal even with the same entries.
bool equalObjects(const Object* a, const Object* b)
{
    // The casts below rely on both objects being of the same kind.
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case Kind::String:
        return sameText(static_cast<const StringObject*>(a), static_cast<const StringObject*>(b));
    case Kind::Number:
        return static_cast<const NumberObject*>(a)->value == static_cast<const NumberObject*>(b)->value;
    case Kind::Receipt:
        return static_cast<const ReceiptObject*>(a)->id == static_cast<const ReceiptObject*>(b)->id;
    case Kind::Device:
        return sameText(static_cast<const DeviceObject*>(a)->path.get(), static_cast<const DeviceObject*>(b)->path.get());
    case Kind::Data:
        return static_cast<const DataObject*>(a)->bytes == static_cast<const DataObject*>(b)->bytes;
    default:
        return false;
    }
}

}

extern "C" {

QuvTypeRef QuvRetain(QuvTypeRef object)
{
    retainObject(fromRef(object));
    return object;
}

void QuvRelease(QuvTypeRef object)
{
    releaseObject(fromRef(object));
}

int QuvEqual(QuvTypeRef a, QuvTypeRef b)
{
    // The same object is equal to itself whatever its kind, which is how an array can equal
    // itself. Two nulls count as unequal.
    if (a == b)
        return a != nullptr;
    if (!a || !b)
        return 0;
    return equalObjects(fromRef(a), fromRef(b)) ? 1 : 0;
}

QuvTypeID QuvGetTypeID(QuvTypeRef object)
{
    // The id is the object's Kind value, the same number that the GetTypeID functions of the
    // single kinds return, so callers can compare them directly.
    return object ? QuvTypeID(fromRef(object)->kind) : 0;
}

QuvTypeID QuvStringGetTypeID(void)
{
    return QuvTypeID(Kind::String);
}

QuvTypeID QuvNumberGetTypeID(void)
{
    return QuvTypeID(Kind::Number);
}

QuvTypeID QuvDictionaryGetTypeID(void)
{
    return QuvTypeID(Kind::Dictionary);
}

QuvTypeRef QuvConstStringCreateWithCString(const char* text)
{
    // Equal texts give the same pointer, because the string comes from the intern table and is not
    // a new object.
    return text ? toRef(internString(text)) : nullptr;
}

QuvTypeRef QuvStringCreateWithCString(const char* text)
{
    // release hands the Ref's reference to the caller instead of dropping it at the end of the
    // statement.
    return text ? makeString(QByteArray(text)).release() : nullptr;
}

QuvTypeRef QuvStringWithCStringUsingEncoding(const char* text, int encoding)
{
    return encoding == 0 ? QuvStringCreateWithCString(text) : nullptr;
}

const char* QuvStringGetCString(QuvTypeRef string)
{
    StringObject* s = objectCast<StringObject>(string);
    // The pointer leads into the string object itself, so it is valid only as long as that object
    // lives.
    return s ? s->text : nullptr;
}

int QuvStringGetBoolValue(QuvTypeRef string)
{
    StringObject* s = objectCast<StringObject>(string);
    if (!s)
        return 0;
    // The whole text must match, not just its start: "yes please" goes on to the number test and
    // gives 0.
    if (strcasecmp(s->text, "true") == 0 || strcasecmp(s->text, "yes") == 0)
        return 1;
    // Tested as a double, so "0.5" counts as true although its integer part is 0.
    return leadingNumber(s->text) != 0 ? 1 : 0;
}

double QuvStringGetDoubleValue(QuvTypeRef string)
{
    StringObject* s = objectCast<StringObject>(string);
    return s ? leadingNumber(s->text) : 0;
}

int QuvStringGetIntValue(QuvTypeRef string)
{
    StringObject* s = objectCast<StringObject>(string);
    // strtol stops at the decimal point, so "12.9" gives 12; no rounding takes place.
    return s ? int(std::strtol(s->text, nullptr, 10)) : 0;
}

int QuvNumberGetInteger(QuvTypeRef number)
{
    NumberObject* n = objectCast<NumberObject>(number);
    // The conversion cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    return n ? int(n->value) : 0;
}

double QuvNumberGetFloat(QuvTypeRef number)
{
    NumberObject* n = objectCast<NumberObject>(number);
    return n ? n->value : 0;
}

int QuvNumberGetBoolean(QuvTypeRef number)
{
    NumberObject* n = objectCast<NumberObject>(number);
    // Looks at the stored double, so 0.3 is true here while QuvNumberGetInteger gives 0 for it.
    return n && n->value != 0 ? 1 : 0;
}

QuvIndex QuvArrayGetCount(QuvTypeRef array)
{
    ArrayObject* a = objectCast<ArrayObject>(array);
    return a ? QuvIndex(a->items.size()) : 0;
}

QuvTypeRef QuvArrayGetValueAtIndex(QuvTypeRef array, QuvIndex index)
{
    ArrayObject* a = objectCast<ArrayObject>(array);
    // The sign is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (!a || index < 0 || size_t(index) >= a->items.size())
        return nullptr;
    // The array keeps its reference and none is added; a caller that needs the item beyond the
    // array's life must retain it.
    return toRef(a->items[size_t(index)]);
}

QuvTypeRef QuvDictionaryCreate(void)
{
    // The reference a new object starts with passes to the caller.
    return toRef(new DictionaryObject);
}

void QuvDictionarySetObjectForKey(QuvTypeRef dictionary, QuvTypeRef value, QuvTypeRef key)
{
    DictionaryObject* d = objectCast<DictionaryObject>(dictionary);
    StringObject* k = objectCast<StringObject>(key);
    // If any of the three is missing or the key is not a string, the dictionary stays unchanged.
    // Note the order: the value comes before the key here, but after it in set.
    if (d && k && value)
        d->set(k, fromRef(value));
}

QuvIndex QuvDictionaryGetCount(QuvTypeRef dictionary)
{
    DictionaryObject* d = objectCast<DictionaryObject>(dictionary);
    return d ? QuvIndex(d->entries.size()) : 0;
}

QuvTypeRef QuvDictionaryGetKeyAtIndex(QuvTypeRef dictionary, QuvIndex index)
{
    DictionaryObject* d = objectCast<DictionaryObject>(dictionary);
    // Indexes follow insertion order, and replacing a value does not move its entry.
    if (!d || index < 0 || size_t(index) >= d->entries.size())
        return nullptr;
    return toRef(d->entries[size_t(index)].first);
}

QuvTypeRef QuvDictionaryGetObjectForKey(QuvTypeRef dictionary, QuvTypeRef key)
{
    DictionaryObject* d = objectCast<DictionaryObject>(dictionary);
    StringObject* k = objectCast<StringObject>(key);
    return d && k ? toRef(d->find(k->text, k->length)) : nullptr;
}

QuvIndex QuvDataGetLength(QuvTypeRef data)
{
    DataObject* d = objectCast<DataObject>(data);
    return d ? QuvIndex(d->bytes.size()) : 0;
}

QuvIndex QuvDataGetBytes(QuvTypeRef data, void* buffer, QuvIndex length)
{
    DataObject* d = objectCast<DataObject>(data);
    if (!d || !buffer || length <= 0)
        return 0;
    // Copying starts at the first byte and stops at the shorter length: 10 bytes read into a
    // buffer of 4 give 4. QuvDataGetLength tells the size needed for all of them.
    const QuvIndex count = std::min<QuvIndex>(length, d->bytes.size());
    std::memcpy(buffer, d->bytes.constData(), size_t(count));
    return count;
}

QuvTypeRef QuvCoderCopyDecodedObjectFromData(QuvTypeRef data)
{
    DataObject* d = objectCast<DataObject>(data);
    return d ? Coder::decode(d->bytes).release() : nullptr;
}

void QuvLogWithLevel(int level, const char* format, ...)
{
    if (!format)
        return;
    va_list arguments;
    va_start(arguments, format);
    char buffer[2048];
    // vsnprintf never writes past the buffer: a longer message is cut to 2047 bytes plus the
    // closing NUL.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // The text is formatted before the level is passed on, so a call costs the formatting at any
    // level.
    FrameworkLog::write(level, QString::fromUtf8(buffer));
}

int QuvLogGetLevel(void)
{
    return FrameworkLog::level();
}

}
