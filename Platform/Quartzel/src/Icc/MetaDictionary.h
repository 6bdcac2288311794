#pragma once

#include "../Objects/NameValueMap.h"

#include <lcms2.h>

namespace Quartzel {

// The 'meta' dictionary of a profile as a map in file order; an empty map
// when the profile has none.
NameValueMapPtr readMetaDictionary(cmsHPROFILE profile);

// Writes the map as the profile's 'meta' dictionary, in the map's order.
void writeMetaDictionary(cmsHPROFILE profile, const NameValueMap& map);

}
