/*
 * Stores name and value pairs in a vector, in insertion order, and finds names by a linear search
 * on their exact wide text. Both set overloads and append end in the same search-then-replace
 * step, which keeps each name unique.
 */
#include "NameValueMap.h"

using Quartzel::RefPtr;
using Quartzel::UniStringPtr;

RefPtr<_QuvNameValueMap> _QuvNameValueMap::create()
{
    return RefPtr<_QuvNameValueMap>::adopt(new _QuvNameValueMap());
}

// The copy has its own entry list but shares the string objects. Since set replaces pointers and
// not text, changing one map leaves the other alone.
RefPtr<_QuvNameValueMap> _QuvNameValueMap::copy() const
{
    auto result = create();
    result->entries_ = entries_;
    return result;
}

_QuvNameValueMap::Entry* _QuvNameValueMap::find(const std::wstring& name)
{
    for (Entry& entry : entries_) {
        if (entry.first->wide() == name)
            return &entry;
    }
    return nullptr;
}

void _QuvNameValueMap::set(UniStringPtr name, UniStringPtr value)
{
    // Setting A=1, B=2, A=3 leaves A=3, B=2: the first name object and its position stay.
    if (Entry* entry = find(name->wide()))
        entry->second = std::move(value);
    else
        entries_.emplace_back(std::move(name), std::move(value));
}

void _QuvNameValueMap::set(const std::string& nameUtf8, const std::string& valueUtf8)
{
    set(Quartzel::UniString::fromUtf8(nameUtf8), Quartzel::UniString::fromUtf8(valueUtf8));
}

void _QuvNameValueMap::append(const _QuvNameValueMap& other)
{
    // Copy first: appending a map to itself must not walk a growing list.
    const std::vector<Entry> added = other.entries_;
    for (const Entry& entry : added)
        set(entry.first, entry.second);
}

UniStringPtr _QuvNameValueMap::value(const std::wstring& name) const
{
    for (const Entry& entry : entries_) {
        if (entry.first->wide() == name)
            return entry.second;
    }
    return nullptr;
}

QuvUniStringRef* _QuvNameValueMap::namesArray()
{
    // The pointers are borrowed, with no reference added, so callers must not release them.
    namesArray_.clear();
    namesArray_.reserve(entries_.size());
    for (const Entry& entry : entries_)
        namesArray_.push_back(entry.first.get());
    return namesArray_.data();
}
