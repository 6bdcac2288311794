/*
 * Turns vectors of owned colours into plain handle arrays for callers and takes such arrays back.
 * Ownership moves out in one of two ways: one reference per array entry, or a list hung on the
 * first colour that holds the rest and the array. releaseColorArray tells the two apart.
 */
#include "ColorArrays.h"

#include "Handles.h"

#include <new>

namespace Quartzel {
namespace {

// Uses calloc because the array is later given to std::free, here or in ~OwnedList; new[] would
// not match.
QuvColorRef* allocateArray(size_t count)
{
    auto* array = static_cast<QuvColorRef*>(std::calloc(count, sizeof(QuvColorRef)));
    if (!array)
        throw std::bad_alloc();
    return array;
}

}

QuvColorRef* handOutColors(std::vector<ColorPtr> colors)
{
    if (colors.empty())
        return nullptr;
    QuvColorRef* array = allocateArray(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        array[i] = colors[i].leak();
    return array;
}

QuvColorRef* handOutColorsOwnedByFirst(std::vector<ColorPtr> colors)
{
    if (colors.empty())
        return nullptr;
    auto list = std::make_unique<Color::OwnedList>();
    list->array = allocateArray(colors.size());
    QuvColorRef* array = list->array;
    for (size_t i = 0; i < colors.size(); ++i)
        array[i] = colors[i].get();
    // Starts at the second colour: a first colour listed among its own others would hold a
    // reference to itself and never be freed.
    list->others.assign(std::make_move_iterator(colors.begin() + 1), std::make_move_iterator(colors.end()));
    colors.front()->adoptList(std::move(list));
    colors.front().leak();
    return array;
}

void releaseColorArray(QuvColorRef* colors, int count) noexcept
{
    if (!colors)
        return;
    // Comparing the array address keeps a plain array whose first colour happens to own a
    // different list on the per-colour path below.
    if (count > 0 && colors[0] && colors[0]->ownedList() && colors[0]->ownedList()->array == colors) {
        colors[0]->release();
        return;
    }
    for (int i = 0; i < count; ++i)
        releaseHandle(colors[i]);
    std::free(colors);
}

std::vector<Color*> colorsFromArray(const QuvColorRef* colors, int count)
{
    failUnless(count > 0, KZR_BAD_PARAMETER);
    requiredPointer(colors);
    std::vector<Color*> result;
    result.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        result.push_back(checkedHandle(colors[i]));
    return result;
}

QuvColorRef* KeptColorArray::keep(std::vector<ColorPtr> colors)
{
    colors_ = std::move(colors);
    handles_.clear();
    for (const ColorPtr& color : colors_)
        handles_.push_back(color.get());
    return handles_.empty() ? nullptr : handles_.data();
}

}
