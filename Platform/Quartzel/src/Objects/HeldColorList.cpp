/*
 * Keeps owned colours and a parallel array of their raw handles in step; assign rebuilds both, and
 * the copying operations end there.
 */
#include "HeldColorList.h"

namespace Quartzel {

void HeldColorList::assignCopies(const std::vector<Color*>& colors)
{
    // Copies are finished before assign runs, so a copy that throws leaves the held list
    // unchanged.
    std::vector<ColorPtr> copies;
    copies.reserve(colors.size());
    for (const Color* color : colors)
        copies.push_back(color->copy());
    assign(std::move(copies));
}

void HeldColorList::assign(std::vector<ColorPtr> colors)
{
    colors_ = std::move(colors);
    handles_.clear();
    handles_.reserve(colors_.size());
    for (const ColorPtr& color : colors_)
        handles_.push_back(color.get());
}

HeldColorList HeldColorList::deepCopy() const
{
    std::vector<Color*> originals;
    originals.reserve(colors_.size());
    for (const ColorPtr& color : colors_)
        originals.push_back(color.get());
    HeldColorList result;
    result.assignCopies(originals);
    return result;
}

}
