/*
 * Packs CxF3 text into the bytes of a private ICC tag and unpacks it again. Encoding and decoding
 * work on bytes alone; the read and write functions pass those bytes from and to an open profile,
 * and the file variant opens the profile first.
 */
#include "CxfProfileTag.h"

#include "Icc/RawTags.h"
#include "Objects/Profile.h"

#include <cstring>

namespace Quartzel::Cxf3 {
namespace {

constexpr size_t HeaderSize = 8; // type signature and reserved bytes

std::uint32_t bigEndianAt(const std::uint8_t* data)
{
    return std::uint32_t(data[0]) << 24 | std::uint32_t(data[1]) << 16 | std::uint32_t(data[2]) << 8 | data[3];
}

}

std::vector<std::uint8_t> encodeCxfProfileTag(const std::string& utf8)
{
    std::vector<std::uint8_t> data(HeaderSize, 0);
    // Stores the signature high byte first: i = 0 shifts by 24 and gives 0x75, i = 3 shifts by 0
    // and gives 0x38.
    for (int i = 0; i < 4; ++i)
        data[size_t(i)] = static_cast<std::uint8_t>(Utf8TypeSignature >> (24 - 8 * i));
    data.insert(data.end(), utf8.begin(), utf8.end());
    data.push_back(0);
    return data;
}

std::optional<std::string> decodeCxfProfileTag(const std::uint8_t* data, size_t size)
{
    if (!data || size < HeaderSize)
        return std::nullopt;
    const std::uint32_t type = bigEndianAt(data);
    if (type != Utf8TypeSignature && type != TextTypeSignature)
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(data + HeaderSize);
    // Stops at the first NUL or at the end of the data, so text without a closing NUL reads too.
    const size_t length = strnlen(text, size - HeaderSize);
    return std::string(text, length);
}

std::optional<std::string> readCxfProfileTag(cmsHPROFILE profile)
{
    const std::optional<RawTag> tag = RawTag::read(profile, CxfProfileTagSignature);
    if (!tag)
        return std::nullopt;
    return decodeCxfProfileTag(tag->data(), size_t(tag->size()));
}

bool writeCxfProfileTag(cmsHPROFILE profile, const std::string& utf8)
{
    const std::vector<std::uint8_t> data = encodeCxfProfileTag(utf8);
    return cmsWriteRawTag(profile, CxfProfileTagSignature, data.data(), static_cast<cmsUInt32Number>(data.size()));
}

std::optional<std::string> readCxfTextOfProfileFile(const std::string& pathUtf8)
{
    const ProfilePtr profile = Profile::open(pathUtf8);
    return readCxfProfileTag(profile->handle());
}

}
