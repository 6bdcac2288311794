#pragma once

#include <lcms2.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The private ICC tag in which a profile carries its CxF3 document: tag
// signature 'QCx3', its data of the UTF-8 text type 'utf8' (type signature,
// four reserved bytes, the UTF-8 text and a closing NUL). The profile
// builder writes it with writeCxfProfileTag; QuvProfileGetCxfDataBuffer and
// QuvCxf3ProfileOpenStream read it.
namespace Quartzel::Cxf3 {

constexpr cmsTagSignature CxfProfileTagSignature = static_cast<cmsTagSignature>(0x51437833); // 'QCx3'
constexpr std::uint32_t Utf8TypeSignature = 0x75746638;                                       // 'utf8'
constexpr std::uint32_t TextTypeSignature = 0x74657874;                                       // 'text'

std::vector<std::uint8_t> encodeCxfProfileTag(const std::string& utf8);
// The text of the tag's data; empty when the data is no text tag. A 7-bit
// 'text' tag is accepted too.
std::optional<std::string> decodeCxfProfileTag(const std::uint8_t* data, size_t size);

// The CxF3 text of an open profile; empty when it carries none.
std::optional<std::string> readCxfProfileTag(cmsHPROFILE profile);
// Adds or replaces the tag; false when LittleCMS refuses it.
bool writeCxfProfileTag(cmsHPROFILE profile, const std::string& utf8);

// The CxF3 text of a profile file; empty when it carries none. Throws the
// statuses of opening a profile (KZR_FILE_OPEN_ERROR, KZR_NOT_VALID_ICC, ...).
std::optional<std::string> readCxfTextOfProfileFile(const std::string& pathUtf8);

}
