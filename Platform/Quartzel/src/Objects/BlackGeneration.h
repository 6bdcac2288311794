#pragma once

#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

#include <utility>
#include <vector>

namespace Quartzel {

// How black is generated; the engine derives it from the other settings.
enum class BlackType {
    UcrGcr = 0,    // by the K-versus-L curve or the strength preset
    Automatic = 1, // neither curve nor strength: the engine's own choice
    Iterative = 2, // intelligent black: optimised per colour
};

}

// Black generation of a printer profile: the K-versus-L curve (K 0-100 %
// against L* 0-100) or a strength preset 0-8, maximum black, intelligent
// black and the black width.
struct _QuvBlackGeneration final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::BlackGeneration;

    struct Settings {
        bool useMaximumBlack = false;
        bool intelligentBlack = false;
        std::vector<double> black;     // K of each curve point, percent
        std::vector<double> lightness; // L* of each curve point
        int strength = -1;             // 0-8, -1 none
        double blackWidth = 50.0;      // percent
    };

    // Checked: curve points in 0-100 with one L* per K, strength -1 to 8,
    // black width 0-100.
    static Quartzel::RefPtr<_QuvBlackGeneration> create(Settings settings);
    Quartzel::RefPtr<_QuvBlackGeneration> copy() const { return create(settings); }

    Quartzel::BlackType blackType() const noexcept;
    int curvePointCount() const noexcept { return static_cast<int>(settings.black.size()); }

    const Settings settings;

private:
    explicit _QuvBlackGeneration(Settings settings) : RefCounted(Kind), settings(std::move(settings)) {}
};

namespace Quartzel {
using BlackGeneration = ::_QuvBlackGeneration;
using BlackGenerationPtr = RefPtr<BlackGeneration>;
}
