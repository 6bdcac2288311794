#include "InkLimit.h"

#include "Failure.h"
#include "ParamsChecks.h"

using Quartzel::RefPtr;

RefPtr<_QuvInkLimit> _QuvInkLimit::create(QuvColorSpace colorSpace, int percent)
{
    Quartzel::checkedPrinterColorSpace(colorSpace);
    // Eight channels at full is the most any printer space can carry.
    Quartzel::failUnless(percent >= 1 && percent <= 800, KZR_OUT_OF_RANGE);
    return RefPtr<_QuvInkLimit>::adopt(new _QuvInkLimit(colorSpace, percent));
}
