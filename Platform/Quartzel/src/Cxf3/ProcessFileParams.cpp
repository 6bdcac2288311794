/*
 * Resolves an engine key to the name of a colour group, from the caller's map first and from a
 * fixed table of defaults otherwise.
 */
#include "ProcessFileParams.h"

#include "Objects/TextEncoding.h"

#include <utility>

namespace Quartzel::Cxf3 {

std::string defaultColorGroupName(const std::string& key)
{
    static const std::pair<const char*, const char*> defaults[] = {
        {"M0MeasurementsObjectType", "M0_Measurement"},
        {"M1MeasurementsObjectType", "M1_Measurement"},
        {"M2MeasurementsObjectType", "M2_Measurement"},
        {"UVMeasurementsObjectType", "M0_Measurement"},
        {"VisMeasurementsObjectType", "M2_Measurement"},
        {"M0MeasurementsSpecObjectType", "M0_Measurement_spec"},
        {"M1MeasurementsSpecObjectType", "M1_Measurement_spec"},
        {"M2MeasurementsSpecObjectType", "M2_Measurement_spec"},
        {"OBCGrayValuesObjectType", "GrayTarget"},
        {"GrayUVIncludeObjectType", "M0_Gray"},
        {"OBCGrayUVExcludeObjectType", "M2_Gray"},
        {"GrayUVIncludeSpecObjectType", "M0_Gray_spec"},
        {"OBCGrayUVExcludeSpecObjectType", "M2_Gray_spec"},
    };
    // Keys are compared exactly, including case. Different keys may share a group: the M0 and UV
    // measurement keys both give M0_Measurement.
    for (const auto& [name, group] : defaults) {
        if (key == name)
            return group;
    }
    return std::string();
}

}

std::string _QuvCxf3ProcessFileParams::colorGroupName(const std::string& key) const
{
    // An entry of the caller wins even if its text is empty, because only a null pointer falls
    // through to the defaults.
    if (Quartzel::UniStringPtr group = colorGroupNames->value(Quartzel::decodeUtf8(key)))
        return group->utf8();
    return Quartzel::Cxf3::defaultColorGroupName(key);
}
