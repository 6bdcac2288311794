#pragma once

#include "ExtraInkColorValue.h"

namespace Quvx {

// CMYK with two extra inks, colour space 14.
class SixColorValue : public ExtraInkValueOf<14>
{
public:
    using ExtraInkValueOf::ExtraInkValueOf;
    using ExtraInkValueOf::operator=;
    void copy(const SixColorValue&) {}
    using ExtraInkColorValue::plus1;
    using ExtraInkColorValue::plus2;
};

}
