/*
 * Converts text between UTF-8 bytes and wide strings, and also reads Latin-1 and makes C strings.
 * decodeUtf8 and isValidUtf8 both step through the bytes with decodeSequence, so they agree on
 * what is valid; the first puts a replacement character where the second gives up. encodeUtf8
 * replaces values that are not Unicode scalar values, so its output is well-formed.
 */
#include "TextEncoding.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Quartzel {
namespace {

constexpr wchar_t ReplacementCharacter = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx, so only the top two bits are compared.
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts and the bits it carries; 0 for a
// byte that cannot start one.
int sequenceLength(unsigned char lead, char32_t& bits)
{
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0F;
        return 3;
    }
    // Stops at 0xF4, since a higher lead byte would give values above 0x10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

bool isScalarValue(char32_t value)
{
    // 0xD800 to 0xDFFF are surrogates, which UTF-8 must not carry.
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// Decodes one sequence at position; returns its length, or 0 when invalid.
size_t decodeSequence(const std::string& utf8, size_t position, char32_t& value)
{
    const int length = sequenceLength(static_cast<unsigned char>(utf8[position]), value);
    // Catches a sequence cut off by the end of the text before the loop reads past it.
    if (length == 0 || position + length > utf8.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[position + i]);
        if (!isContinuation(byte))
            return 0;
        // Each byte adds six bits: E2 82 AC starts with 0x02, becomes 0x82, then 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // Smallest value that needs each length, indexed by length. It refuses overlong forms: E0 80
    // 80 decodes to 0, below 0x800.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || !isScalarValue(value))
        return 0;
    return static_cast<size_t>(length);
}

}

std::wstring decodeUtf8(const std::string& utf8)
{
    std::wstring text;
    text.reserve(utf8.size());
    size_t position = 0;
    while (position < utf8.size()) {
        char32_t value = 0;
        const size_t length = decodeSequence(utf8, position, value);
        text.push_back(length ? static_cast<wchar_t>(value) : ReplacementCharacter);
        // After a bad byte, decoding resumes at the very next one: 41 FF 42 gives A, a replacement
        // character and B. A cut-off E2 82 gives two replacements.
        position += length ? length : 1;
    }
    return text;
}

bool isValidUtf8(const std::string& bytes)
{
    size_t position = 0;
    while (position < bytes.size()) {
        char32_t value = 0;
        const size_t length = decodeSequence(bytes, position, value);
        if (!length)
            return false;
        position += length;
    }
    return true;
}

std::string encodeUtf8(const std::wstring& text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (wchar_t character : text) {
        char32_t value = static_cast<char32_t>(character);
        // The replacement then takes the three-byte branch below and comes out as EF BF BD.
        if (!isScalarValue(value))
            value = ReplacementCharacter;
        if (value < 0x80) {
            utf8.push_back(static_cast<char>(value));
        } else if (value < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (value >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            // The reverse of decoding: 0x20AC splits into 0x2, 0x02 and 0x2C, giving E2 82 AC.
            utf8.push_back(static_cast<char>(0xE0 | (value >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (value >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return utf8;
}

std::wstring decodeLatin1(const std::string& bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    // Latin-1 bytes equal their code points. The unsigned cast matters where char is signed:
    // without it 0xE9 would widen as a negative number instead of U+00E9.
    for (char byte : bytes)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    return text;
}

char* copyToCString(const std::string& text)
{
    // The memory comes from malloc, so the owner must release it with free, not delete. The extra
    // byte holds the terminator.
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}
