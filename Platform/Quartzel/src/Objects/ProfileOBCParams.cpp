/*
 * Creates brightener-compensation parameters and copies them deeply, so that a copy shares no
 * colour list or attribute map with its source.
 */
#include "ProfileOBCParams.h"

using Quartzel::RefPtr;

RefPtr<_QuvProfileOBCParams> _QuvProfileOBCParams::create()
{
    return RefPtr<_QuvProfileOBCParams>::adopt(new _QuvProfileOBCParams());
}

RefPtr<_QuvProfileOBCParams> _QuvProfileOBCParams::copy() const
{
    auto result = create();
    result->grayTargets = grayTargets.deepCopy();
    result->grayM0 = grayM0.deepCopy();
    result->grayM2 = grayM2.deepCopy();
    result->measuredM0 = measuredM0.deepCopy();
    result->measuredM2 = measuredM2.deepCopy();
    // A null map stays null in the copy, which keeps "none set" distinct from an empty map.
    if (customAttributes)
        result->customAttributes = customAttributes->copy();
    return result;
}
