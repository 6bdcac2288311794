#include "CGATSNumbers.h"

#include <QtGlobal>

#include <charconv>
#include <limits>

namespace CGATSNumbers {

namespace {
// Longest field taken by the quick conversion.
const int quickLength = 48;

bool isDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

// Powers of ten that a double holds exactly.
const double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const quint64 exactMantissaLimit = quint64(1) << 53;

// An optional '-', digits and at most one '.'. With fewer than 2^53 as the
// digits' integer and at most 22 decimals, both operands of the division are
// exact, so its rounding is the correct rounding of the decimal number.
bool quickDecimal(const QStringRef& field, double& value)
{
    const int length = field.size();
    const QChar* chars = field.unicode();
    const bool negative = length > 0 && chars[0] == QLatin1Char('-');
    quint64 mantissa = 0;
    int decimals = -1;
    bool hasDigit = false;
    for (int i = negative ? 1 : 0; i < length; ++i) {
        const ushort c = chars[i].unicode();
        if (isDigit(c)) {
            mantissa = mantissa * 10 + (c - '0');
            if (mantissa >= exactMantissaLimit)
                return false;
            hasDigit = true;
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (!hasDigit || decimals > 22)
        return false;
    value = double(mantissa) / exactPowersOfTen[decimals < 0 ? 0 : decimals];
    if (negative)
        value = -value;
    return true;
}

// Copies a field of digits, '.', '-', 'e', 'E' and '+' into text; false for
// any other character or a field that does not fit.
bool copyDecimalField(const QStringRef& field, char* text)
{
    const int length = field.size();
    if (length == 0 || length > quickLength)
        return false;
    const QChar* chars = field.unicode();
    for (int i = 0; i < length; ++i) {
        const ushort c = chars[i].unicode();
        if (!isDigit(c) && c != '.' && c != '-' && c != 'e' && c != 'E' && c != '+')
            return false;
        text[i] = char(c);
    }
    // A leading sign other than '-' is left to Qt, which takes it.
    return text[0] != '+';
}
}

double toDouble(const QStringRef& field)
{
    double value = 0.0;
    if (quickDecimal(field, value))
        return value;
    char text[quickLength];
    if (copyDecimalField(field, text)) {
        const char* end = text + field.size();
        const std::from_chars_result result = std::from_chars(text, end, value);
        if (result.ec == std::errc() && result.ptr == end)
            return value;
    }
    return field.toDouble();
}

std::optional<int> narrowed(qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

int toInt(const QStringRef& field)
{
    // Up to nine digits cannot overflow an int.
    const int length = field.size();
    if (length == 0 || length > 9)
        return field.toInt();
    const QChar* chars = field.unicode();
    int value = 0;
    for (int i = 0; i < length; ++i) {
        const ushort c = chars[i].unicode();
        if (!isDigit(c))
            return field.toInt();
        value = value * 10 + (c - '0');
    }
    return value;
}

}
