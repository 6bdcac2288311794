#pragma once

#include <lcms2.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Tags read from their raw bytes with bounds checks of our own, for the tag
// types whose LittleCMS readers have had faults on damaged files ('dict',
// 'mluc'): every offset and length is checked against the tag's own size
// before anything is read or allocated.
namespace Quartzel {

class RawTag {
public:
    explicit RawTag(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // The tag's bytes; none when the profile has no such tag or it cannot be read.
    static std::optional<RawTag> read(cmsHPROFILE profile, cmsTagSignature signature);

    const std::uint8_t* data() const noexcept { return bytes_.data(); }
    std::uint64_t size() const noexcept { return bytes_.size(); }
    // The type signature of the tag's first four bytes; 0 when it has none.
    std::uint32_t typeSignature() const noexcept { return number32(0).value_or(0); }

    // Big-endian numbers and texts at an offset from the tag's start; none
    // when they do not lie wholly within the tag.
    std::optional<std::uint32_t> number32(std::uint64_t offset) const noexcept;
    std::optional<std::uint16_t> number16(std::uint64_t offset) const noexcept;
    // UTF-16BE of `length` bytes (an even count), up to its first NUL.
    std::optional<std::wstring> utf16(std::uint64_t offset, std::uint64_t length) const;
    // Latin-1 (of which ASCII is part) of `length` bytes, up to its first NUL.
    std::optional<std::wstring> latin1(std::uint64_t offset, std::uint64_t length) const;

private:
    bool holds(std::uint64_t offset, std::uint64_t length) const noexcept
    {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    std::vector<std::uint8_t> bytes_;
};

// The profile's description ('desc'): the text of a textDescriptionType (its
// ASCII part, else its Unicode part), or of a multiLocalizedUnicodeType the
// entry for en-US, else the first English one, else the first; none when the
// tag is missing or damaged.
std::optional<std::wstring> readProfileDescription(cmsHPROFILE profile);

}
