#pragma once

#include <vector>

namespace Quartzel {

// A black-generation curve: black ink amount (0-100 %) against the position
// on the grey axis, from paper white (0) to the darkest black (100). The
// points are (black, position) pairs as the program keeps them.
//
// This header is the one place the separation code asks for black curves;
// the preset family and the interpolation can be swapped for the printer
// profile builder's once it exists, without touching any caller.
class BlackCurve {
public:
    struct Point {
        double black;
        double position;
    };

    // KZR_BAD_PARAMETER for fewer than two points, a null array or values
    // that are not finite. Points are sorted by position; of several points
    // at one position the last one counts.
    static BlackCurve fromPoints(const double* black, const double* position, int count);

    // The preset curve of a strength (0 light ... 7 heavy black): no black up
    // to the black start, then a power curve rising to the maximum black at
    // position 100; stronger presets bend it upwards (exponent 3.0 for
    // strength 0 down to 0.55 for strength 7). KZR_BAD_PARAMETER for other
    // strengths.
    static BlackCurve preset(int strength, double blackStart, double maximumBlack);

    // The black amount at a position: monotone cubic (Fritsch-Carlson)
    // between the points, the end values outside them.
    double blackAt(double position) const;
    double maximumBlack() const;
    const std::vector<Point>& points() const noexcept { return points_; }

private:
    explicit BlackCurve(std::vector<Point> points);

    std::vector<Point> points_;
    std::vector<double> slopes_;
};

}
