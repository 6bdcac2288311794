/*
 * Converts between doubles and text with to_chars and from_chars, which ignore the locale, so the
 * decimal sign is always a point. Parsing goes through parseToken for single numbers and lists
 * alike, and bad input gives an empty optional instead of an exception.
 */
#include "CxfNumbers.h"

#include <charconv>
#include <cmath>

namespace Quartzel::Cxf3 {
namespace {

bool isBlank(QChar c)
{
    // Other kinds of space, such as a no-break space, do not separate list items; they stay in the
    // token and make it fail.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// One number of ASCII characters; from_chars takes no leading '+'.
std::optional<double> parseToken(const QChar* begin, const QChar* end)
{
    if (begin != end && *begin == QLatin1Char('+'))
        ++begin;
    char buffer[64];
    const auto length = end - begin;
    // Refuses an empty token, a lone "+" and anything of 64 characters or more.
    if (length <= 0 || length >= static_cast<std::ptrdiff_t>(sizeof buffer))
        return std::nullopt;
    for (std::ptrdiff_t i = 0; i < length; ++i) {
        const ushort code = begin[i].unicode();
        // Must come before the cast, which would cut a wider code down to some unrelated
        // character.
        if (code > 127)
            return std::nullopt;
        buffer[i] = static_cast<char>(code);
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(buffer, buffer + length, value);
    // The whole token has to be used, so "1.5x" fails. from_chars also accepts "inf" and "nan",
    // which the last test turns away; "1e999" fails as out of range.
    if (error != std::errc() || stop != buffer + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}

std::string formatNumber(double value)
{
    // -0.0 compares equal to 0.0, so this assignment drops the sign.
    if (value == 0.0)
        value = 0.0; // no "-0"
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so 32 are enough and the error
    // code needs no test.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatNumberList(const std::vector<double>& values)
{
    std::string text;
    text.reserve(values.size() * 8);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ' ';
        text += formatNumber(values[i]);
    }
    return text;
}

std::optional<double> parseNumber(QStringRef text)
{
    const QStringRef trimmed = text.trimmed();
    return parseToken(trimmed.constData(), trimmed.constData() + trimmed.size());
}

std::optional<std::vector<double>> parseNumberList(QStringRef text)
{
    std::vector<double> values;
    const QChar* position = text.constData();
    const QChar* const end = position + text.size();
    while (true) {
        while (position != end && isBlank(*position))
            ++position;
        if (position == end)
            break;
        const QChar* tokenEnd = position;
        while (tokenEnd != end && !isBlank(*tokenEnd))
            ++tokenEnd;
        const std::optional<double> value = parseToken(position, tokenEnd);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        position = tokenEnd;
    }
    // An empty list is refused although formatNumberList writes one as empty text; callers that
    // allow empty lists must test for that first.
    if (values.empty())
        return std::nullopt;
    return values;
}

}
