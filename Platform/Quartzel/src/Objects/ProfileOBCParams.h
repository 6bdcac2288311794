#pragma once

#include "HeldColorList.h"
#include "NameValueMap.h"
#include "RefCounted.h"

// Optical-brightener compensation parameters of a printer profile: the grey
// chart (targets with their M0 and M2 measurements), the chart spectra
// measured under M0 (UV included) and M2 (UV excluded), and the grey chart's
// attributes. The lists are the object's own copies.
//
// The attribute map stays here; readers of stored printer parameters that
// carry OBC parameters also expect these attributes among the printer
// parameters' custom attributes.
struct _QuvProfileOBCParams final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::OBCParams;
    static Quartzel::RefPtr<_QuvProfileOBCParams> create();
    // Deep copy: colours and attributes are copied too.
    Quartzel::RefPtr<_QuvProfileOBCParams> copy() const;

    Quartzel::HeldColorList grayTargets;
    Quartzel::HeldColorList grayM0;
    Quartzel::HeldColorList grayM2;
    Quartzel::HeldColorList measuredM0;
    Quartzel::HeldColorList measuredM2;
    Quartzel::NameValueMapPtr customAttributes; // null when none were set

private:
    _QuvProfileOBCParams() : RefCounted(Kind) {}
};

namespace Quartzel {
using ProfileOBCParams = ::_QuvProfileOBCParams;
using ProfileOBCParamsPtr = RefPtr<ProfileOBCParams>;
}
