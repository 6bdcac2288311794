#include "MetaDictionary.h"

#include "../Objects/Failure.h"

#include <memory>
#include <vector>

namespace Quartzel {
namespace {

struct DictionaryFree {
    void operator()(void* dictionary) const noexcept { cmsDictFree(dictionary); }
};

}

NameValueMapPtr readMetaDictionary(cmsHPROFILE profile)
{
    NameValueMapPtr map = NameValueMap::create();
    auto* dictionary = static_cast<cmsHANDLE>(cmsReadTag(profile, cmsSigMetaTag));
    if (!dictionary)
        return map;
    // LittleCMS lists the entries last read first; the map keeps file order.
    std::vector<const cmsDICTentry*> entries;
    for (const cmsDICTentry* entry = cmsDictGetEntryList(dictionary); entry; entry = cmsDictNextEntry(entry))
        entries.push_back(entry);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const cmsDICTentry* entry = *it;
        if (!entry->Name)
            continue;
        map->set(UniString::fromWide(entry->Name), UniString::fromWide(entry->Value ? entry->Value : L""));
    }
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
