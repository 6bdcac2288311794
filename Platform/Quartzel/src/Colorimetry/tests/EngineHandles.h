/*
 * Wraps the engine's C handles in owning types so that a test releases them even when it returns
 * early. Single handles use unique_ptr with the matching release function, and arrays use a small
 * class that remembers the count needed for release. The helper functions create handles or copy
 * coordinates out of them.
 */
#pragma once

#include "Quartzel.h"

#include <memory>
#include <vector>

// Engine handles that give themselves back, for the interface tests.
namespace EngineHandles {

// The release function is a template argument, so the deleter carries no state. unique_ptr does
// not call it for a null handle.
template <class T, void (*Release)(T*)>
struct Releaser {
    void operator()(T* handle) const { Release(handle); }
};

using Color = std::unique_ptr<_QuvColor, Releaser<_QuvColor, QuvColorRelease>>;
using Definition =
    std::unique_ptr<_QuvColorSpaceDefinition, Releaser<_QuvColorSpaceDefinition, QuvColorSpaceDefinitionRelease>>;
using Illuminant = std::unique_ptr<_QuvIlluminant, Releaser<_QuvIlluminant, QuvIlluminantRelease>>;
using Environment =
    std::unique_ptr<_QuvViewingEnvironment, Releaser<_QuvViewingEnvironment, QuvViewingEnvironmentRelease>>;
using String = std::unique_ptr<_QuvUniString, Releaser<_QuvUniString, QuvUniStringRelease>>;

inline Color color(std::vector<double> values, QuvColorSpace space)
{
    return Color(QuvColorCreate(values.data(), static_cast<int>(values.size()), space, nullptr, nullptr));
}

inline std::vector<double> coordinatesOf(QuvColorRef color)
{
    const int count = QuvColorGetNumberOfCoordinates(color, nullptr);
    // A zero or negative count gives an empty vector instead of a huge allocation.
    std::vector<double> values(count > 0 ? count : 0);
    QuvColorGetCoordinates(color, values.data(), nullptr);
    return values;
}

inline Illuminant standardIlluminant(QuvIlluminantType type)
{
    return Illuminant(QuvIlluminantCreateForStandard(type, nullptr));
}

// An array of colours handed out by the engine, given back with QuvReleaseChart.
class ColorArray {
public:
    ColorArray(QuvColorRef* colors, int count) : colors_(colors), count_(count) {}
    ~ColorArray() { QuvReleaseChart(colors_, count_); }
    // A copy would hold the same pointer and release the array a second time.
    ColorArray(const ColorArray&) = delete;
    ColorArray& operator=(const ColorArray&) = delete;
    QuvColorRef operator[](int i) const { return colors_[i]; }
    bool isNull() const { return colors_ == nullptr; }

private:
    QuvColorRef* colors_;
    int count_;
};

}
