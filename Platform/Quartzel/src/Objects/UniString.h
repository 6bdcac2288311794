#pragma once

#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

#include <string>

// An engine Unicode string. Immutable once made, so sharing a reference is as
// good as a copy; both the UCS-4 and the UTF-8 forms are kept for the views
// the interface hands out.
struct _QuvUniString final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::UniString;

    static Quartzel::RefPtr<_QuvUniString> fromUtf8(const std::string& utf8);
    static Quartzel::RefPtr<_QuvUniString> fromWide(const std::wstring& text);

    const std::wstring& wide() const noexcept { return wide_; }
    const std::string& utf8() const noexcept { return utf8_; }

private:
    _QuvUniString(std::wstring wide, std::string utf8);

    const std::wstring wide_;
    const std::string utf8_;
};

namespace Quartzel {
using UniString = ::_QuvUniString;
using UniStringPtr = RefPtr<UniString>;
}
