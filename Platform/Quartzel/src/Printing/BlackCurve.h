#pragma once

#include <memory>
#include <vector>

namespace Quartzel {

namespace PrinterProfile {
class MonotoneCurve;
}

// A black-generation curve: black ink amount (0-100 %) against the position
// on the grey axis, from paper white (0) to the darkest black (100). The
// points are (black, position) pairs as the program keeps them.
//
// This header is the one place the separation code asks for black curves.
// The preset family and the interpolation are the printer-profile builder's
// (PrinterProfile/BlackGenerationCurves), so a preview separates with the
// same curves a profile is built with.
class BlackCurve {
public:
    struct Point {
        double black;
        double position;
    };

    // KZR_BAD_PARAMETER for fewer than two points, a null array or values
    // that are not finite. Of several points at one position the last counts.
    static BlackCurve fromPoints(const double* black, const double* position, int count);

    // The builder's preset curve of a strength 0-8 (0 light to 7 heavy
    // black, 8 the straight line) for a black start and a maximum black.
    // KZR_BAD_PARAMETER for other strengths or values that are not finite.
    static BlackCurve preset(int strength, double blackStart, double maximumBlack);

    // The black amount at a position: shape-preserving cubic between the
    // points, the end values outside them.
    double blackAt(double position) const;
    double maximumBlack() const;

private:
    explicit BlackCurve(std::vector<Point> points);

    std::vector<Point> points_;
    std::shared_ptr<const PrinterProfile::MonotoneCurve> curve_;
};

}
