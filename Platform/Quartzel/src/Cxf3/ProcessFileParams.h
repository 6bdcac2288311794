#pragma once

#include "Objects/NameValueMap.h"
#include "Objects/RefCounted.h"
#include "Objects/UniString.h"

#include <optional>
#include <string>

// Which colour groups of a profile's embedded CxF3 document a profile build
// uses: the document's group for each engine key ("M2MeasurementsObjectType",
// "GrayUVIncludeSpecObjectType", ...) and the group and colour
// colorSpec chosen for an optimisation. Keys the caller leaves out fall
// back to the engine's own names (defaultColorGroupName).
struct _QuvCxf3ProcessFileParams final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::Cxf3ProcessFileParams;

    _QuvCxf3ProcessFileParams() : RefCounted(Kind), colorGroupNames(Quartzel::NameValueMap::create()) {}

    // The group of a key: the caller's, else the engine's default; empty for
    // an unknown key.
    std::string colorGroupName(const std::string& key) const;

    Quartzel::NameValueMapPtr colorGroupNames;
    std::string selectedColorGroup;
    std::string selectedColorSpecification;
};

namespace Quartzel {
using Cxf3ProcessFileParams = ::_QuvCxf3ProcessFileParams;
using Cxf3ProcessFileParamsPtr = RefPtr<Cxf3ProcessFileParams>;
}

namespace Quartzel::Cxf3 {

// The engine's group for each of the thirteen keys: the groups of a version
// 1.1 measurement document ("M2_Measurement", "M0_Gray_spec", ...); empty for
// an unknown key.
std::string defaultColorGroupName(const std::string& key);

}
