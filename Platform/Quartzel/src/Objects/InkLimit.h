#pragma once

#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

// Total ink limit of a printer profile, in percent of one channel at full.
struct _QuvInkLimit final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::InkLimit;

    // Checked: a printer colour space or none, and 1-800 percent.
    static Quartzel::RefPtr<_QuvInkLimit> create(QuvColorSpace colorSpace, int percent);
    Quartzel::RefPtr<_QuvInkLimit> copy() const { return create(colorSpace, percent); }

    QuvColorSpace colorSpace;
    int percent;

private:
    _QuvInkLimit(QuvColorSpace colorSpace, int percent) : RefCounted(Kind), colorSpace(colorSpace), percent(percent) {}
};

namespace Quartzel {
using InkLimit = ::_QuvInkLimit;
using InkLimitPtr = RefPtr<InkLimit>;
}
