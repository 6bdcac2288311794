#pragma once

#include "../Icc/ColorEncoding.h"
#include "../Icc/LcmsContext.h"
#include "Color.h"
#include "RefCounted.h"

#include <memory>
#include <vector>

// A colour transform through a chain of ICC profiles, taking and giving
// engine colours (see ColorEncoding for the scales).
struct _QuvTransform final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::Transform;

    // The profiles may be closed once the transform exists. Intent 0-3
    // (3: ICC absolute colorimetric) for every step.
    static Quartzel::RefPtr<_QuvTransform> create(std::unique_ptr<Quartzel::LcmsContext> context,
                                                 const std::vector<cmsHPROFILE>& profiles, int intent);

    Quartzel::ColorPtr apply(const Quartzel::Color& color) const;
    const Quartzel::ColorEncoding& input() const noexcept { return input_; }
    const Quartzel::ColorEncoding& output() const noexcept { return output_; }

private:
    _QuvTransform(std::unique_ptr<Quartzel::LcmsContext> context, cmsHTRANSFORM transform,
                  Quartzel::ColorEncoding input, Quartzel::ColorEncoding output);
    ~_QuvTransform() override;

    std::unique_ptr<Quartzel::LcmsContext> context_;
    cmsHTRANSFORM transform_;
    Quartzel::ColorEncoding input_;
    Quartzel::ColorEncoding output_;
};

namespace Quartzel {
using Transform = ::_QuvTransform;
using TransformPtr = RefPtr<Transform>;
}
