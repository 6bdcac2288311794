#pragma once

#include "Object_p.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

// The plain value objects of the framework: strings, numbers, arrays,
// dictionaries and data.
namespace quvdev {

struct StringObject : Object {
    static constexpr Kind objectKind = Kind::String;

    // A permanent string over text that lives as long as the process.
    constexpr StringObject(const char* permanentText, size_t textLength)
        : Object(Kind::String, true), text(permanentText), length(textLength)
    {
    }
    StringObject(const QByteArray& utf8, bool isPermanent);
    ~StringObject();

    QString toQString() const { return QString::fromUtf8(text, int(length)); }
    QByteArray toUtf8() const { return QByteArray(text, int(length)); }

    const char* text;
    size_t length;
    char* ownedText = nullptr;
};

struct NumberObject : Object {
    static constexpr Kind objectKind = Kind::Number;
    enum class Type { Integer, Real, Boolean };

    NumberObject(double numberValue, Type numberType) : Object(Kind::Number, false), value(numberValue), type(numberType) {}

    const double value;
    const Type type;
};

struct ArrayObject : Object {
    static constexpr Kind objectKind = Kind::Array;

    ArrayObject() : Object(Kind::Array, false) {}
    ~ArrayObject();
    void append(Object* item);

    std::vector<Object*> items;
};

struct DictionaryObject : Object {
    static constexpr Kind objectKind = Kind::Dictionary;

    DictionaryObject() : Object(Kind::Dictionary, false) {}
    ~DictionaryObject();
    // Replaces the value of an equal key in place, else appends.
    void set(StringObject* key, Object* value);
    Object* find(const char* key, size_t keyLength) const;
    Object* find(const QString& key) const;

    std::vector<std::pair<StringObject*, Object*>> entries;
};

struct DataObject : Object {
    static constexpr Kind objectKind = Kind::Data;

    explicit DataObject(const QByteArray& data) : Object(Kind::Data, false), bytes(data) {}

    const QByteArray bytes;
};

Ref<StringObject> makeString(const QString& text);
Ref<StringObject> makeString(const QByteArray& utf8);
// The one permanent string of that text (made on first request).
StringObject* internString(const char* text);
Ref<NumberObject> makeNumber(double value, NumberObject::Type type);

// Framework object for a Qt value: strings, numbers, booleans, string lists,
// lists and maps (nested). Other values give null.
Ref<Object> objectFromVariant(const QVariant& value);
// The Qt value of a framework object (inverse of objectFromVariant).
QVariant variantFromObject(const Object* object);

// The text of a string object, empty for anything else.
QString textOf(const Object* object);
// The leading decimal number of a text (C locale); 0 when there is none.
double leadingNumber(const char* text);

}
