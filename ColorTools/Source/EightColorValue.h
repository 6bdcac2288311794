/*
 * Fixes the extra-ink template to four inks and makes the four protected ink readers public, while
 * checks and profile choice stay in the shared base class.
 */
#pragma once

#include "ExtraInkColorValue.h"

namespace Quvx {

// CMYK with four extra inks, colour space 16.
class EightColorValue : public ExtraInkValueOf<16>
{
public:
    using ExtraInkValueOf::ExtraInkValueOf;
    using ExtraInkValueOf::operator=;
    void copy(const EightColorValue&) {}
    using ExtraInkColorValue::plus1;
    using ExtraInkColorValue::plus2;
    using ExtraInkColorValue::plus3;
    using ExtraInkColorValue::plus4;
};

}
