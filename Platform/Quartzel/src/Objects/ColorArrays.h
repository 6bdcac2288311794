#pragma once

#include "Color.h"

#include <cstdlib>
#include <vector>

// What the first colour of a list released through it holds: the other
// colours and the array itself.
struct _QuvColor::OwnedList {
    std::vector<Quartzel::ColorPtr> others;
    QuvColorRef* array = nullptr;
    ~OwnedList() { std::free(array); }
};

namespace Quartzel {

// Hands colours out as an array the caller gives back with QuvReleaseChart;
// the caller holds one reference per colour. No colours give null.
QuvColorRef* handOutColors(std::vector<ColorPtr> colors);

// Hands colours out as a list that is released by releasing its first colour.
QuvColorRef* handOutColorsOwnedByFirst(std::vector<ColorPtr> colors);

// QuvReleaseChart: releases the colours and the array; a list owned by its
// first colour goes back through that colour.
void releaseColorArray(QuvColorRef* colors, int count) noexcept;

// The colours of a caller's array: KZR_BAD_PARAMETER for a count below 1,
// KZR_INVALID_PTR for a null array, handle checks for each colour.
std::vector<Color*> colorsFromArray(const QuvColorRef* colors, int count);

// An array an object keeps and hands out; valid until the next keep() or the
// owner's end.
class KeptColorArray {
public:
    QuvColorRef* keep(std::vector<ColorPtr> colors);
    int size() const noexcept { return static_cast<int>(handles_.size()); }

private:
    std::vector<ColorPtr> colors_;
    std::vector<QuvColorRef> handles_;
};

}
