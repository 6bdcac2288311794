/*
 * Decodes the framework's encoded data into plain C++ texts, one map per array element and in
 * array order. The decoded object lives only during the call and the result holds its own strings,
 * so it stays valid afterwards. A null element, key or value ends the decoding with an exception,
 * and the entries read so far are dropped.
 */
#include "Data.h"

#include "DeviceException.h"
#include "FrameworkText.h"

namespace QuorvaneDevice {

namespace {

// Releases the decoded object on every way out.
struct DecodedObject
{
    explicit DecodedObject(QuvTypeRef object) : ref(object) {}
    ~DecodedObject() { QuvRelease(ref); }
    QuvTypeRef ref;
};

}

Data::Data(QuvTypeRef data, bool owned)
    : Type(data, owned)
{
}

std::vector<std::map<std::string, std::string>> Data::arrayFromData() const
{
    const DecodedObject decoded(QuvCoderCopyDecodedObjectFromData(typeRef()));
    if (!decoded.ref)
        THROW_DEVICE_EXCEPTION("NULL value");
    std::vector<std::map<std::string, std::string>> result;
    // An empty array gives an empty vector, not an exception.
    const QuvIndex count = QuvArrayGetCount(decoded.ref);
    for (QuvIndex index = 0; index < count; ++index) {
        QuvTypeRef element = QuvArrayGetValueAtIndex(decoded.ref, index);
        if (!element)
            THROW_DEVICE_EXCEPTION("NULL value");
        std::map<std::string, std::string> entries;
        const QuvIndex entryCount = QuvDictionaryGetCount(element);
        for (QuvIndex entry = 0; entry < entryCount; ++entry) {
            QuvTypeRef key = QuvDictionaryGetKeyAtIndex(element, entry);
            if (!key)
                THROW_DEVICE_EXCEPTION("NULL value");
            QuvTypeRef value = QuvDictionaryGetObjectForKey(element, key);
            if (!value)
                THROW_DEVICE_EXCEPTION("NULL value");
            // If two keys give the same text, the later value replaces the earlier one.
            entries[textOf(key)] = textOf(value);
        }
        result.push_back(entries);
    }
    return result;
}

}
