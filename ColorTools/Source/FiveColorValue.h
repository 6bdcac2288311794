#pragma once

#include "ExtraInkColorValue.h"

namespace Quvx {

// CMYK with one extra ink, colour space 13.
class FiveColorValue : public ExtraInkValueOf<13>
{
public:
    using ExtraInkValueOf::ExtraInkValueOf;
    using ExtraInkValueOf::operator=;
    void copy(const FiveColorValue&) {}
    using ExtraInkColorValue::plus1;
};

}
