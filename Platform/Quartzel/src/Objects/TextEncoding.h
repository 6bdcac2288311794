#pragma once

#include <string>

namespace Quartzel {

// UTF-8 to UCS-4; invalid sequences become U+FFFD.
std::wstring decodeUtf8(const std::string& utf8);
// UCS-4 to UTF-8; values that are no Unicode scalar become U+FFFD.
std::string encodeUtf8(const std::wstring& text);
bool isValidUtf8(const std::string& bytes);
std::wstring decodeLatin1(const std::string& bytes);
// A NUL-terminated copy from malloc, for texts the caller gives back with
// free (QuvUniCStringRelease); throws std::bad_alloc.
char* copyToCString(const std::string& text);

}
