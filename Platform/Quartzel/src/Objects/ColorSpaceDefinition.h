#pragma once

#include "Illuminant.h"
#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"

namespace Quartzel {

// What a definition converts to beyond a plain colour space.
enum class DefinitionKind {
    Plain,      // colourSpace under illuminant and observer
    StandardRGB, // sRGB, 0-255
    Density,    // an ISO 5-3 density of colourSpace 21-28
};

}

// A target for conversions: a colour space with the illuminant and observer
// (or the density or RGB standard) that fix its meaning.
struct _QuvColorSpaceDefinition final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::ColorSpaceDefinition;

    _QuvColorSpaceDefinition(Quartzel::DefinitionKind kind, QuvColorSpace colorSpace,
                             Quartzel::IlluminantPtr illuminant, QuvObserverType observer)
        : RefCounted(Kind), kind(kind), colorSpace(colorSpace), illuminant(std::move(illuminant)), observer(observer)
    {
    }

    Quartzel::DefinitionKind kind;
    QuvColorSpace colorSpace;
    Quartzel::IlluminantPtr illuminant; // null: D50
    QuvObserverType observer;
};

namespace Quartzel {
using ColorSpaceDefinition = ::_QuvColorSpaceDefinition;
using ColorSpaceDefinitionPtr = RefPtr<ColorSpaceDefinition>;
}
