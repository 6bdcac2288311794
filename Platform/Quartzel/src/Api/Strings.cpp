/*
 * Converts between C strings and string handles. Creation takes UTF-8, wide or multibyte text, and
 * failures inside these calls yield a null pointer instead of a status. Text comes back either as
 * a copy that the caller frees or as a pointer to characters the caller doesn't own.
 */
#include "ApiCall.h"
#include "../Objects/TextEncoding.h"
#include "../Objects/UniString.h"
#include "Quartzel/QuartzelStrings.h"

#include <cstdlib>
#include <cstring>

using namespace Quartzel;

namespace {

UniString* checkedString(QuvUniStringRef string)
{
    return checkedHandle(string);
}


}

QuvUniStringRef QuvUniStringCreate(const char* utf8) noexcept
{
    return apiQuiet<QuvUniStringRef>(nullptr, [&] { return UniString::fromUtf8(requiredPointer(utf8)).leak(); });
}

QuvUniStringRef QuvUniStringCreateFromUtf8(const char* utf8) noexcept
{
    return QuvUniStringCreate(utf8);
}

QuvUniStringRef QuvUniStringCreateFromWide(const wchar_t* ucs4) noexcept
{
    return apiQuiet<QuvUniStringRef>(nullptr, [&] { return UniString::fromWide(requiredPointer(ucs4)).leak(); });
}

QuvUniStringRef QuvUniStringCreateFromMBCS(const char* text) noexcept
{
    return apiQuiet<QuvUniStringRef>(nullptr, [&] {
        const std::string bytes = requiredPointer(text);
        // Bytes that aren't valid UTF-8 are read as Latin-1: a lone E9 byte after "caf" becomes é.
        if (isValidUtf8(bytes))
            return UniString::fromUtf8(bytes).leak();
        return UniString::fromWide(decodeLatin1(bytes)).leak();
    });
}

void QuvUniStringRelease(QuvUniStringRef string) noexcept
{
    releaseHandle(string);
}

// The caller owns the copy and gives it back through QuvUniCStringRelease.
char* QuvUniStringCopyCStringData(QuvUniStringRef string) noexcept
{
    return apiQuiet<char*>(nullptr, [&] { return copyToCString(checkedString(string)->utf8()); });
}

char* QuvUniStringCopyCString(QuvUniStringRef string) noexcept
{
    return QuvUniStringCopyCStringData(string);
}

void QuvUniCStringRelease(char* text) noexcept
{
    // Frees with the C library, so copyToCString must allocate to match; null is allowed.
    std::free(text);
}

const wchar_t* QuvUniStringToWide(QuvUniStringRef string) noexcept
{
    return apiQuiet<const wchar_t*>(nullptr, [&] { return checkedString(string)->wide().c_str(); });
}

// Not a copy, so it must not go to QuvUniCStringRelease.
const char* QuvUniStringToUtf8(QuvUniStringRef string) noexcept
{
    return apiQuiet<const char*>(nullptr, [&] { return checkedString(string)->utf8().c_str(); });
}
