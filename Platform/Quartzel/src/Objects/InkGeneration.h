#pragma once

#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

#include <utility>
#include <vector>

// Generation of one extra ink (CMYK+N): its curve of amounts (0-1) at
// positions (0-100 %), whether the engine may use it intelligently (keeping
// the gamut), the neutral amount and the hue likeness (percent).
struct _QuvInkGeneration final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::InkGeneration;

    struct Settings {
        bool intelligentInk = false;
        std::vector<double> amounts;
        std::vector<double> positions;
        double neutralAmount = 50.0;
        double hueLikeness = 50.0;
    };

    // Checked: at least one point, values in their ranges.
    static Quartzel::RefPtr<_QuvInkGeneration> create(Settings settings);
    Quartzel::RefPtr<_QuvInkGeneration> copy() const { return create(settings); }

    int curvePointCount() const noexcept { return static_cast<int>(settings.amounts.size()); }

    const Settings settings;

private:
    explicit _QuvInkGeneration(Settings settings) : RefCounted(Kind), settings(std::move(settings)) {}
};

namespace Quartzel {
using InkGeneration = ::_QuvInkGeneration;
using InkGenerationPtr = RefPtr<InkGeneration>;
}
