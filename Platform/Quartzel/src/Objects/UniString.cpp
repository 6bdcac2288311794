/*
 * Makes strings whose two forms agree, by converting the input to the other encoding and back. The
 * round trip puts U+FFFD for invalid input into both forms, so neither keeps malformed text from
 * the caller.
 */
#include "UniString.h"

#include "TextEncoding.h"

_QuvUniString::_QuvUniString(std::wstring wide, std::string utf8)
    : RefCounted(Kind), wide_(std::move(wide)), utf8_(std::move(utf8))
{
}

Quartzel::RefPtr<_QuvUniString> _QuvUniString::fromUtf8(const std::string& utf8)
{
    std::wstring wide = Quartzel::decodeUtf8(utf8);
    std::string clean = Quartzel::encodeUtf8(wide);
    return Quartzel::RefPtr<_QuvUniString>::adopt(new _QuvUniString(std::move(wide), std::move(clean)));
}

Quartzel::RefPtr<_QuvUniString> _QuvUniString::fromWide(const std::wstring& text)
{
    std::string utf8 = Quartzel::encodeUtf8(text);
    std::wstring clean = Quartzel::decodeUtf8(utf8);
    return Quartzel::RefPtr<_QuvUniString>::adopt(new _QuvUniString(std::move(clean), std::move(utf8)));
}
