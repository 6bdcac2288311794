/*
 * Implements the framework's reference-counted value objects and their conversion to and from Qt
 * values. Containers hold one reference to each key and item and give it back in their
 * destructors. The make functions return a Ref that owns the new object, while internString
 * returns a plain pointer into a table that is never freed. The conversions recurse through nested
 * lists and maps.
 */
#include "Values_p.h"

#include <QHash>
#include <QMutex>
#include <QVariantList>
#include <QVariantMap>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace quvdev {

StringObject::StringObject(const QByteArray& utf8, bool isPermanent)
    : Object(Kind::String, isPermanent), text(nullptr), length(size_t(utf8.size()))
{
    // One extra byte holds a closing NUL, so text can be passed to C functions; length does not
    // count it.
    ownedText = new char[length + 1];
    std::memcpy(ownedText, utf8.constData(), length);
    ownedText[length] = '\0';
    text = ownedText;
}

StringObject::~StringObject()
{
    // ownedText stays null for strings made over permanent text, and delete[] on null does
    // nothing.
    delete[] ownedText;
}

ArrayObject::~ArrayObject()
{
    for (Object* item : items)
        releaseObject(item);
}

void ArrayObject::append(Object* item)
{
    retainObject(item);
    items.push_back(item);
}

DictionaryObject::~DictionaryObject()
{
    for (auto& entry : entries) {
        releaseObject(entry.first);
        releaseObject(entry.second);
    }
}

void DictionaryObject::set(StringObject* key, Object* value)
{
    // Retained before the old value is released: if the same object is set again, releasing first
    // could destroy it.
    retainObject(value);
    for (auto& entry : entries) {
        if (entry.first->length == key->length && std::memcmp(entry.first->text, key->text, key->length) == 0) {
            releaseObject(entry.second);
            entry.second = value;
            return;
        }
    }
    // Only a new entry takes a reference to the key. Replacing a value keeps the key object stored
    // first, and its position.
    retainObject(key);
    entries.emplace_back(key, value);
}

Object* DictionaryObject::find(const char* key, size_t keyLength) const
{
    // A linear search in insertion order; set keeps keys unique, so the first match is the only
    // one.
    for (const auto& entry : entries) {
        if (entry.first->length == keyLength && std::memcmp(entry.first->text, key, keyLength) == 0)
            return entry.second;
    }
    return nullptr;
}

Object* DictionaryObject::find(const QString& key) const
{
    const QByteArray utf8 = key.toUtf8();
    return find(utf8.constData(), size_t(utf8.size()));
}

Ref<StringObject> makeString(const QByteArray& utf8)
{
    return Ref<StringObject>::adopt(new StringObject(utf8, false));
}

Ref<StringObject> makeString(const QString& text)
{
    return makeString(text.toUtf8());
}

StringObject* internString(const char* text)
{
    static QMutex mutex;
    static QHash<QByteArray, StringObject*>* table = new QHash<QByteArray, StringObject*>;
    // Null and the empty text share one interned string.
    const QByteArray key(text ? text : "");
    QMutexLocker locker(&mutex);
    // operator[] adds a null entry for a new text, and the reference lets it be filled in place.
    // The lock is held throughout, so two threads asking for the same text get the same object.
    StringObject*& interned = (*table)[key];
    if (!interned)
        interned = new StringObject(key, true);
    return interned;
}

Ref<NumberObject> makeNumber(double value, NumberObject::Type type)
{
    return Ref<NumberObject>::adopt(new NumberObject(value, type));
}

static Ref<Object> arrayFromList(const QVariantList& list)
{
    auto array = Ref<ArrayObject>::adopt(new ArrayObject);
    for (const QVariant& item : list) {
        Ref<Object> element = objectFromVariant(item);
        // Items without a framework form are left out, so later ones move up: a list of 1, an
        // invalid variant and 2 becomes an array of two.
        if (element)
            array->append(element.get());
    }
    return Ref<Object>(array.get());
}

static Ref<Object> dictionaryFromMap(const QVariantMap& map)
{
    auto dictionary = Ref<DictionaryObject>::adopt(new DictionaryObject);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        Ref<Object> value = objectFromVariant(it.value());
        // The temporary key survives because set retains it. Entries whose value cannot be
        // converted are dropped together with their key.
        if (value)
            dictionary->set(makeString(it.key()).get(), value.get());
    }
    return Ref<Object>(dictionary.get());
}

Ref<Object> objectFromVariant(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Ref<Object>(makeString(value.toString()).get());
    case QMetaType::Bool:
        return Ref<Object>(makeNumber(value.toBool() ? 1 : 0, NumberObject::Type::Boolean).get());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Numbers are stored as double, so integers are exact up to 2^53; 9007199254740993 is kept
        // as 9007199254740992. The Integer type makes variantFromObject give back a whole number.
        return Ref<Object>(makeNumber(value.toDouble(), NumberObject::Type::Integer).get());
    case QMetaType::Double:
    case QMetaType::Float:
        return Ref<Object>(makeNumber(value.toDouble(), NumberObject::Type::Real).get());
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return arrayFromList(value.toList());
    case QMetaType::QVariantMap:
        return dictionaryFromMap(value.toMap());
    default:
        return nullptr;
    }
}

// Not every type survives the round trip: a byte array comes back as QString and a string list as
// QVariantList. A QVariantMap sorts by key, so a dictionary's insertion order is lost. Kinds
// without a case here give an invalid QVariant.
QVariant variantFromObject(const Object* object)
{
    if (!object)
        return {};
    switch (object->kind) {
    case Kind::String:
        return static_cast<const StringObject*>(object)->toQString();
    case Kind::Number: {
        auto number = static_cast<const NumberObject*>(object);
        if (number->type == NumberObject::Type::Boolean)
            return number->value != 0;
        if (number->type == NumberObject::Type::Integer)
            return qlonglong(number->value);
        return number->value;
    }
    case Kind::Array: {
        QVariantList list;
        for (const Object* item : static_cast<const ArrayObject*>(object)->items)
            list.append(variantFromObject(item));
        return list;
    }
    case Kind::Dictionary: {
        QVariantMap map;
        for (const auto& entry : static_cast<const DictionaryObject*>(object)->entries)
            map.insert(entry.first->toQString(), variantFromObject(entry.second));
        return map;
    }
    default:
        return {};
    }
}

QString textOf(const Object* object)
{
    return object && object->kind == Kind::String ? static_cast<const StringObject*>(object)->toQString() : QString();
}

double leadingNumber(const char* text)
{
    if (!text)
        return 0;
    // strtod follows the C locale's decimal point; the process locale may differ.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    // Text after the number is ignored: "2.5 mm" gives 2.5, and "abc" gives 0.
    return strtod_l(text, nullptr, cLocale);
}

}
