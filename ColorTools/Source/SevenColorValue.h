/*
 * Draws construction and engine assignment from the shared extra-ink template and makes the
 * accessors of three extra inks public.
 */
#pragma once

#include "ExtraInkColorValue.h"

namespace Quvx {

// CMYK with three extra inks, colour space 15.
class SevenColorValue : public ExtraInkValueOf<15>
{
public:
    using ExtraInkValueOf::ExtraInkValueOf;
    using ExtraInkValueOf::operator=;
    void copy(const SevenColorValue&) {}
    using ExtraInkColorValue::plus1;
    using ExtraInkColorValue::plus2;
    using ExtraInkColorValue::plus3;
};

}
