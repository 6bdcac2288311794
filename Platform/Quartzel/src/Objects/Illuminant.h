#pragma once

#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"
#include "UniString.h"

#include <vector>

// A light source: its type, name, colour temperature and spectral power
// distribution (values from `spectrumStart` nm, `spectrumInterval` nm apart).
struct _QuvIlluminant final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::Illuminant;

    explicit _QuvIlluminant(QuvIlluminantType type) : RefCounted(Kind), type(type) {}

    QuvIlluminantType type;
    Quartzel::UniStringPtr name;
    double cct = 0.0; // kelvin; 0 when not known
    double spectrumStart = 380.0;
    double spectrumInterval = 10.0;
    std::vector<double> spectrum;
};

// The viewing conditions a printer profile is computed for.
struct _QuvViewingEnvironment final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::ViewingEnvironment;

    explicit _QuvViewingEnvironment(Quartzel::RefPtr<_QuvIlluminant> illuminant)
        : RefCounted(Kind), illuminant(std::move(illuminant))
    {
    }

    Quartzel::RefPtr<_QuvIlluminant> illuminant;
};

namespace Quartzel {
using Illuminant = ::_QuvIlluminant;
using IlluminantPtr = RefPtr<Illuminant>;
using ViewingEnvironment = ::_QuvViewingEnvironment;
using ViewingEnvironmentPtr = RefPtr<ViewingEnvironment>;
}
