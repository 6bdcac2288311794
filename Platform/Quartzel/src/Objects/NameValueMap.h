#pragma once

#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"
#include "UniString.h"

#include <string>
#include <utility>
#include <vector>

// A text-to-text map that keeps insertion order. Adding a name that is there
// already replaces its value in place (the last value wins).
struct _QuvNameValueMap final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::NameValueMap;
    using Entry = std::pair<Quartzel::UniStringPtr, Quartzel::UniStringPtr>;

    static Quartzel::RefPtr<_QuvNameValueMap> create();
    Quartzel::RefPtr<_QuvNameValueMap> copy() const;

    void set(Quartzel::UniStringPtr name, Quartzel::UniStringPtr value);
    void set(const std::string& nameUtf8, const std::string& valueUtf8);
    void append(const _QuvNameValueMap& other);
    // Null when the name is absent.
    Quartzel::UniStringPtr value(const std::wstring& name) const;
    const std::vector<Entry>& entries() const noexcept { return entries_; }
    size_t size() const noexcept { return entries_.size(); }

    // The array the map hands out for its names: valid until the next call.
    QuvUniStringRef* namesArray();

private:
    _QuvNameValueMap() : RefCounted(Kind) {}
    Entry* find(const std::wstring& name);

    std::vector<Entry> entries_;
    std::vector<QuvUniStringRef> namesArray_;
};

namespace Quartzel {
using NameValueMap = ::_QuvNameValueMap;
using NameValueMapPtr = RefPtr<NameValueMap>;
}
