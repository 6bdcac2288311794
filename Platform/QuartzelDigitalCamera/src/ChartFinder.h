#pragma once

#include "ImageFile.h"

#include <array>

namespace QuartzelCamera {

struct Point {
    double x = 0;
    double y = 0;
};

// Top-left, top-right, bottom-right, bottom-left, in pixels of the picture.
using Quad = std::array<Point, 4>;

enum FindStatus : int { Found = 0, Unreadable = 14, NotFound = 79, WrongShape = 80 };

// Finds the patch field of a reference chart: on a reduced copy of the
// picture, the largest dark region is the frame (found again at a level
// half-way to its own, so that dark patches stay out of it); its inner edge,
// sampled row by row and column by column, gives four lines (fitted with
// outliers dropped, so that what dark patches are left does not pull them).
// The lines are refined on the full picture at the strongest dark-to-light step
// across each, intersected, and the result is accepted when the field has
// the proportions of a chart and its cells hold even colours.
class ChartFinder {
public:
    explicit ChartFinder(const ImageFile::Pixels& pixels);

    FindStatus find(Quad& corners) const;

private:
    struct Line {
        double slope = 0;  // along = slope * across + offset
        double offset = 0;
    };

    double luminance(int x, int y) const;
    std::vector<float> reduced(int& width, int& height) const;
    bool refineSide(int side, const Quad& corners, Line& line) const;
    bool evenCells(const Quad& corners, int rows, int columns) const;

    const ImageFile::Pixels& m_pixels;
    int m_factor = 1;
};

}
