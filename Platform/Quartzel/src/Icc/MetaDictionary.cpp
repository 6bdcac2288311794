#include "MetaDictionary.h"

#include "../Objects/Failure.h"
#include "RawTags.h"

#include <lcms2_plugin.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quartzel {
namespace {

struct DictionaryFree {
    void operator()(void* dictionary) const noexcept { cmsDictFree(dictionary); }
};

constexpr std::uint32_t DictionaryType = 0x64696374; // 'dict'
constexpr std::uint64_t DictionaryHeaderSize = 16;    // type, reserved, record count, record length

// A text of a record: offset and length within the tag; no text when both are 0.
std::optional<std::wstring> recordText(const RawTag& tag, std::uint64_t field)
{
    const std::uint32_t offset = *tag.number32(field);
    const std::uint32_t length = *tag.number32(field + 4);
    if (offset == 0 && length == 0)
        return std::wstring();
    return tag.utf16(offset, length);
}

// The entries of an ICC 'dict' in file order; false when the tag is damaged.
// Records of 24 and 32 bytes carry localized display texts, not read here.
bool readDictionary(const RawTag& tag, std::vector<std::pair<std::wstring, std::wstring>>& entries)
{
    if (tag.typeSignature() != DictionaryType || tag.size() < DictionaryHeaderSize)
        return false;
    const std::uint64_t count = *tag.number32(8);
    const std::uint64_t recordLength = *tag.number32(12);
    if ((recordLength != 16 && recordLength != 24 && recordLength != 32)
        || count > (tag.size() - DictionaryHeaderSize) / recordLength)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t record = DictionaryHeaderSize + i * recordLength;
        std::optional<std::wstring> name = recordText(tag, record);
        std::optional<std::wstring> value = recordText(tag, record + 8);
        if (!name || !value)
            return false;
        if (!name->empty())
            entries.emplace_back(std::move(*name), std::move(*value));
    }
    return true;
}

}

NameValueMapPtr readMetaDictionary(cmsHPROFILE profile)
{
    NameValueMapPtr map = NameValueMap::create();
    const std::optional<RawTag> tag = RawTag::read(profile, cmsSigMetaTag);
    if (!tag)
        return map;
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    if (!readDictionary(*tag, entries)) {
        cmsSignalError(cmsGetProfileContextID(profile), cmsERROR_CORRUPTION_DETECTED,
                       "The 'meta' dictionary is damaged and was not read");
        return map;
    }
    for (const auto& [name, value] : entries)
        map->set(UniString::fromWide(name), UniString::fromWide(value));
    return map;
}

void writeMetaDictionary(cmsHPROFILE profile, const NameValueMap& map)
{
    std::unique_ptr<void, DictionaryFree> dictionary(cmsDictAlloc(cmsGetProfileContextID(profile)));
    failUnless(bool(dictionary), KZR_MEM_ALLOC_ERROR);
    // LittleCMS writes the entries in the order they were added.
    for (const auto& [name, value] : map.entries()) {
        failUnless(cmsDictAddEntry(dictionary.get(), name->wide().c_str(), value->wide().c_str(), nullptr, nullptr),
                   KZR_ICC_ERROR);
    }
    failUnless(cmsWriteTag(profile, cmsSigMetaTag, dictionary.get()), KZR_ICC_ERROR);
}

}
