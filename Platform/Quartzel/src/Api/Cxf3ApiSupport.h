#pragma once

#include "ApiCall.h"
#include "../Cxf3/CxfFailure.h"
#include "../Cxf3/CxfStreams.h"
#include "../Cxf3/CxfWriter.h"
#include "../Objects/UniString.h"

#include <string>
#include <vector>

// Helpers of the exported CxF3 functions.
namespace Quartzel::Cxf3 {

// The text of an engine string; KZR_INVALID_HANDLE for null.
inline std::string textOf(QuvUniStringRef string)
{
    return checkedHandle(string)->utf8();
}

// A name the call cannot do without: KZR_BAD_PARAMETER when empty.
inline std::string nameOf(QuvUniStringRef string)
{
    std::string name = textOf(string);
    failUnless(!name.empty(), KZR_BAD_PARAMETER);
    return name;
}

// Replaces the stream's document by the text's (Stream::read).
inline void readIntoStream(Stream& stream, QuvUniStringRef text)
{
    const std::string utf8 = textOf(text);
    stream.read(utf8.data(), utf8.size());
}

// The document as a new engine string for the caller.
inline QuvUniStringRef documentString(const Document& document)
{
    return UniString::fromUtf8(writeDocument(document)).leak();
}

// A new engine string for the caller, who releases it.
inline void giveString(QuvUniStringRef* out, const std::string& utf8)
{
    QuvUniStringRef* target = requiredPointer(out); // checked before the string is made
    *target = UniString::fromUtf8(utf8).leak();
}

// Error texts go to the caller as a new string; a string the caller had put
// there stays the caller's.
inline void giveErrorText(QuvUniStringRef* error, const std::string& utf8) noexcept
{
    if (!error)
        return;
    try {
        *error = UniString::fromUtf8(utf8).leak();
    } catch (...) {
    }
}

// apiCall that also hands the failure's text to an error out-parameter.
template <class Result, class Body>
Result cxfCall(KZRStatus* status, QuvUniStringRef* error, Result failed, Body&& body) noexcept
{
    return apiCall(status, failed, [&]() -> Result {
        try {
            return body();
        } catch (const DocumentFailure& failure) {
            giveErrorText(error, failure.message);
            throw;
        } catch (const Failure& failure) {
            giveErrorText(error, messageOfStatus(failure.status));
            throw;
        }
    });
}

template <class Body>
void cxfCall(KZRStatus* status, QuvUniStringRef* error, Body&& body) noexcept
{
    cxfCall(status, error, 0, [&] {
        body();
        return 0;
    });
}

// The group of a document: KZR_COLORGROUP_ID_NOT_FOUND when it has none of
// that name.
inline ColorGroup& groupOf(Document& document, const std::string& name)
{
    ColorGroup* group = document.findGroup(name);
    failUnless(group != nullptr, KZR_COLORGROUP_ID_NOT_FOUND);
    return *group;
}

// A measurement record: KZR_COLORSPEC_ID_NOT_FOUND when the document has none.
inline ColorSpecification& recordOf(Document& document, const std::string& id)
{
    ColorSpecification* colorSpec = document.findSpecification(id);
    failUnless(colorSpec != nullptr, KZR_COLORSPEC_ID_NOT_FOUND);
    return *colorSpec;
}

// Colours handed out as an array the stream keeps: KZR_CXF_NO_DATA when
// there are none.
inline void giveColors(Stream& stream, std::vector<ColorPtr> colors, QuvColorRef** out, int* count)
{
    requiredPointer(out);
    requiredPointer(count);
    failUnless(!colors.empty(), KZR_CXF_NO_DATA);
    *count = static_cast<int>(colors.size());
    *out = stream.keepColors(std::move(colors));
}

}
