#pragma once

#include "Color.h"

#include <vector>

namespace Quartzel {

// Colours a parameter object holds as its own copies, and the array of their
// handles it hands out. The array stays valid until the list is assigned
// again or its owner goes; callers neither release it nor its colours.
class HeldColorList {
public:
    HeldColorList() = default;
    HeldColorList(const HeldColorList&) = delete;
    HeldColorList& operator=(const HeldColorList&) = delete;
    HeldColorList(HeldColorList&&) = default;
    HeldColorList& operator=(HeldColorList&&) = default;

    // Holds deep copies of the given colours.
    void assignCopies(const std::vector<Color*>& colors);
    // Holds the given colours as they are (for readers that made them).
    void assign(std::vector<ColorPtr> colors);
    HeldColorList deepCopy() const;

    const std::vector<ColorPtr>& colors() const noexcept { return colors_; }
    int count() const noexcept { return static_cast<int>(colors_.size()); }
    bool empty() const noexcept { return colors_.empty(); }
    // Null when the list is empty.
    QuvColorRef* handles() noexcept { return handles_.empty() ? nullptr : handles_.data(); }

private:
    std::vector<ColorPtr> colors_;
    std::vector<QuvColorRef> handles_;
};

}
