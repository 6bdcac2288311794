/*
 * Finds the width and byte order of XML text from its first bytes, then walks it once with a
 * Scanner for that unit size. The scanner jumps from one '<' to the next, passes over constructs
 * whose content is not markup, and keeps a running depth and an attribute count for each start
 * tag. It stops at the first breach with a message, and an empty string means none was found.
 */
#include "XmlLimits.h"

#include <initializer_list>

namespace XmlLimits {
namespace {

// Walks the markup of text in code units of one size; all it looks for is ASCII.
template <class Unit>
class Scanner
{
public:
    Scanner(const Unit* text, size_t size) : m_text(text), m_size(size) {}

    std::string run()
    {
        int depth = 0;
        size_t at = 0;
        while (at < m_size) {
            if (m_text[at] != '<') {
                ++at;
            } else if (startsWith(at, "<!--")) {
                at = after(at + 4, "-->");
            } else if (startsWith(at, "<![CDATA[")) {
                at = after(at + 9, "]]>");
            } else if (startsWith(at, "<?")) {
                at = after(at + 2, "?>");
            } else if (startsWith(at, "<!")) {
                // Comments and CDATA sections start with "<!" as well, so they have to be tested
                // before this branch.
                const size_t start = at;
                bool subset = false;
                at = declarationEnd(at + 2, subset);
                if (subset)
                    return refusal(start, "a document type with declarations of its own");
            } else if (startsWith(at, "</")) {
                --depth;
                at = after(at + 2, ">");
            } else {
                const size_t start = at;
                int attributes = 0;
                at = tagEnd(at + 1, attributes);
                if (attributes > MostAttributes)
                    return refusal(start, "an element with more than " + std::to_string(MostAttributes) + " attributes");
                // at is just past the '>', so at - 2 is the unit before it: for "<b/>" at offset
                // 0, at is 4 and m_text[2] is '/'. A tag cut off by the end of the text gives
                // m_size + 1, which the first test keeps from being read.
                const bool empty = at <= m_size && m_text[at - 2] == '/';
                if (!empty && ++depth > MostDepth)
                    return refusal(start, "elements nested deeper than " + std::to_string(MostDepth) + " levels");
            }
        }
        return std::string();
    }

private:
    bool startsWith(size_t at, const char* ascii) const
    {
        for (; *ascii; ++ascii, ++at) {
            if (at >= m_size || m_text[at] != Unit(*ascii))
                return false;
        }
        return true;
    }

    // Just past the first match from `from`, or the end.
    size_t after(size_t from, const char* ascii) const
    {
        // Without a match the result is m_size, which ends the walk in run().
        for (size_t at = from; at < m_size; ++at) {
            if (m_text[at] == Unit(*ascii) && startsWith(at, ascii))
                return at + std::char_traits<char>::length(ascii);
        }
        return m_size;
    }

    // Just past the quoted value that starts at `at`.
    size_t quotedEnd(size_t at) const
    {
        const Unit quote = m_text[at];
        for (++at; at < m_size; ++at) {
            if (m_text[at] == quote)
                return at + 1;
        }
        return m_size;
    }

    // Just past the '>' that ends a start tag; every '=' outside a value
    // begins one attribute's value.
    size_t tagEnd(size_t at, int& attributes) const
    {
        while (at < m_size) {
            const Unit c = m_text[at];
            if (c == '>')
                return at + 1;
            // Quoted values are skipped whole, so a '>' or '=' inside one neither ends the tag nor
            // counts.
            if (c == '"' || c == '\'') {
                at = quotedEnd(at);
                continue;
            }
            if (c == '=')
                ++attributes;
            ++at;
        }
        return m_size + 1;
    }

    // Just past the '>' of a declaration; `subset` when it holds declarations in brackets.
    size_t declarationEnd(size_t at, bool& subset) const
    {
        while (at < m_size) {
            const Unit c = m_text[at];
            if (c == '>')
                return at + 1;
            if (c == '[') {
                subset = true;
                return at;
            }
            // Brackets inside quotes, as in SYSTEM "r[1].dtd", are no declarations.
            at = c == '"' || c == '\'' ? quotedEnd(at) : at + 1;
        }
        return m_size;
    }

    std::string refusal(size_t at, const std::string& what) const
    {
        size_t line = 1;
        for (size_t i = 0; i < at && i < m_size; ++i)
            line += m_text[i] == '\n' ? 1 : 0;
        return "line " + std::to_string(line) + ": " + what;
    }

    const Unit* m_text;
    size_t m_size;
};

// Builds each unit from its bytes by shifting, so neither the host's byte order nor the alignment
// of the data matters. Big-endian 00 3C gives 0x00 << 8 | 0x3C, which is '<'. Bytes left over at
// the end that fill no unit are dropped.
template <class Unit>
std::string checkUnits(const unsigned char* bytes, size_t size, bool bigEndian)
{
    constexpr size_t width = sizeof(Unit);
    std::basic_string<Unit> units(size / width, Unit(0));
    for (size_t i = 0; i < units.size(); ++i) {
        unsigned long value = 0;
        for (size_t b = 0; b < width; ++b)
            value |= static_cast<unsigned long>(bytes[i * width + b]) << (8 * (bigEndian ? width - 1 - b : b));
        units[i] = Unit(value);
    }
    return Scanner<Unit>(units.data(), units.size()).run();
}

// Takes a list with a length and not a C string, since the patterns contain zero bytes.
bool startsWith(const unsigned char* bytes, size_t size, std::initializer_list<unsigned char> start)
{
    if (size < start.size())
        return false;
    size_t i = 0;
    for (const unsigned char byte : start) {
        if (bytes[i++] != byte)
            return false;
    }
    return true;
}

}

std::string check(const char* data, size_t size)
{
    // Unsigned, as a signed char would never equal 0xFE or 0xFF.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // By the byte-order mark, else by how '<' is written.
    if (startsWith(bytes, size, {0x00, 0x00, 0xFE, 0xFF}) || startsWith(bytes, size, {0x00, 0x00, 0x00, '<'}))
        return checkUnits<char32_t>(bytes, size, true);
    // The four-byte patterns must come before the two-byte ones: FF FE 00 00 also starts with the
    // UTF-16 mark FF FE, and '<' 00 00 00 with '<' 00.
    if (startsWith(bytes, size, {0xFF, 0xFE, 0x00, 0x00}) || startsWith(bytes, size, {'<', 0x00, 0x00, 0x00}))
        return checkUnits<char32_t>(bytes, size, false);
    if (startsWith(bytes, size, {0xFE, 0xFF}) || startsWith(bytes, size, {0x00, '<'}))
        return checkUnits<char16_t>(bytes, size, true);
    if (startsWith(bytes, size, {0xFF, 0xFE}) || startsWith(bytes, size, {'<', 0x00}))
        return checkUnits<char16_t>(bytes, size, false);
    // In UTF-8 the bytes of a character beyond ASCII are all 0x80 or above, so none is mistaken
    // for markup. Empty data ends here too and is accepted.
    return Scanner<char>(data, size).run();
}

}
