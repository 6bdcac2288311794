/*
 * Reads tags as raw bytes and turns description tags into wide text. A tag is copied whole out of
 * the profile, and the number and text readers check each range against that copy before touching
 * it. The description reader looks at the type signature and hands the tag to the parser for that
 * type; other types give no text.
 */
#include "RawTags.h"

namespace Quartzel {
namespace {

constexpr std::uint32_t TextDescriptionType = 0x64657363; // 'desc'
constexpr std::uint32_t MultiLocalizedType = 0x6D6C7563;  // 'mluc'
constexpr std::uint64_t TagHeaderSize = 8;               // type signature and reserved bytes
constexpr std::uint64_t MlucRecordSize = 12;             // language, country, length, offset

std::optional<std::wstring> textDescription(const RawTag& tag)
{
    const std::optional<std::uint32_t> asciiCount = tag.number32(TagHeaderSize);
    if (!asciiCount)
        return std::nullopt;
    const std::uint64_t asciiStart = TagHeaderSize + 4;
    std::optional<std::wstring> ascii = tag.latin1(asciiStart, *asciiCount);
    if (!ascii)
        return std::nullopt;
    if (!ascii->empty())
        return ascii;
    // The Unicode part: language code, character count, UTF-16BE characters.
    const std::uint64_t unicodeStart = asciiStart + *asciiCount;
    // With an ASCII count of 1 (just the NUL) the Unicode part starts at byte 13, its count is at
    // 17 and its characters at 21.
    const std::optional<std::uint32_t> unicodeCount = tag.number32(unicodeStart + 4);
    if (!unicodeCount)
        return ascii;
    std::optional<std::wstring> unicode = tag.utf16(unicodeStart + 8, std::uint64_t(*unicodeCount) * 2);
    // A missing or damaged Unicode part gives the empty ASCII text, not a failure, since the ASCII
    // part itself was readable.
    return unicode ? unicode : ascii;
}

std::optional<std::wstring> localizedDescription(const RawTag& tag)
{
    const std::optional<std::uint32_t> count = tag.number32(TagHeaderSize);
    const std::optional<std::uint32_t> recordSize = tag.number32(TagHeaderSize + 4);
    const std::uint64_t recordsStart = TagHeaderSize + 8;
    // The order matters: both numbers being present proves that the tag has at least 16 bytes, so
    // the subtraction at the end cannot wrap below zero.
    if (!count || !recordSize || *count == 0 || *recordSize < MlucRecordSize
        || std::uint64_t(*count) * *recordSize > tag.size() - recordsStart)
        return std::nullopt;
    // Every record must lie within the tag, even those not chosen.
    std::optional<std::uint64_t> chosen;
    int chosenRank = 0;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::uint64_t record = recordsStart + i * *recordSize;
        const std::uint16_t language = tag.number16(record).value_or(0);
        const std::uint16_t country = tag.number16(record + 2).value_or(0);
        const std::uint32_t length = tag.number32(record + 4).value_or(1);
        const std::uint32_t offset = tag.number32(record + 8).value_or(0);
        if (length % 2 != 0 || std::uint64_t(offset) + length > tag.size())
            return std::nullopt;
        // Only a higher rank replaces the choice, so the first of equals stays: fr-FR, en-GB,
        // en-US rank 1, 2, 3 and the last wins, while fr-FR, de-DE both rank 1 and the first is
        // kept.
        const int rank = language != 0x656E ? 1 : (country == 0x5553 ? 3 : 2); // "en", "US"
        if (rank > chosenRank) {
            chosen = record;
            chosenRank = rank;
        }
    }
    // A record has been chosen by now: there is at least one, and the lowest rank, 1, beats the
    // starting 0.
    return tag.utf16(*tag.number32(*chosen + 8), *tag.number32(*chosen + 4));
}

}

std::optional<RawTag> RawTag::read(cmsHPROFILE profile, cmsTagSignature signature)
{
    if (!profile || !cmsIsTag(profile, signature))
        return std::nullopt;
    // Without a buffer the call returns just the tag's size; the second call must then deliver
    // exactly that many bytes.
    const cmsUInt32Number size = cmsReadRawTag(profile, signature, nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (cmsReadRawTag(profile, signature, bytes.data(), size) != size)
        return std::nullopt;
    return RawTag(std::move(bytes));
}

std::optional<std::uint32_t> RawTag::number32(std::uint64_t offset) const noexcept
{
    if (!holds(offset, 4))
        return std::nullopt;
    const std::uint8_t* at = bytes_.data() + offset;
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

std::optional<std::uint16_t> RawTag::number16(std::uint64_t offset) const noexcept
{
    if (!holds(offset, 2))
        return std::nullopt;
    return static_cast<std::uint16_t>(bytes_[offset] << 8 | bytes_[offset + 1]);
}

std::optional<std::wstring> RawTag::utf16(std::uint64_t offset, std::uint64_t length) const
{
    if (length % 2 != 0 || !holds(offset, length))
        return std::nullopt;
    std::wstring text;
    // The length was checked against the tag above, so a damaged length cannot cause a huge
    // reservation.
    text.reserve(length / 2);
    for (std::uint64_t i = 0; i < length; i += 2) {
        const std::uint32_t unit = *number16(offset + i);
        if (unit == 0)
            break;
        // A high surrogate at the very end of the range has no partner to read and falls through
        // to the replacement below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 < length) {
            const std::uint32_t low = *number16(offset + i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. One wchar_t takes the
                // whole code point, which needs the 32-bit wchar_t of Unix systems.
                text.push_back(wchar_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD, so the text holds no half pairs.
        text.push_back(unit >= 0xD800 && unit <= 0xDFFF ? wchar_t(0xFFFD) : wchar_t(unit));
    }
    return text;
}

std::optional<std::wstring> RawTag::latin1(std::uint64_t offset, std::uint64_t length) const
{
    if (!holds(offset, length))
        return std::nullopt;
    std::wstring text;
    for (std::uint64_t i = 0; i < length && bytes_[offset + i] != 0; ++i)
        text.push_back(wchar_t(bytes_[offset + i]));
    return text;
}

std::optional<std::wstring> readProfileDescription(cmsHPROFILE profile)
{
    const std::optional<RawTag> tag = RawTag::read(profile, cmsSigProfileDescriptionTag);
    if (!tag)
        return std::nullopt;
    switch (tag->typeSignature()) {
    case TextDescriptionType:
        return textDescription(*tag);
    case MultiLocalizedType:
        return localizedDescription(*tag);
    default:
        return std::nullopt;
    }
}

}
