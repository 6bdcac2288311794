#pragma once

#include "ColorMath.h"

#include <vector>

namespace Quartzel::PrinterProfile {

// Device values of known colours, found by colour: the start points of the
// separation's searches.
class SeedIndex {
public:
    explicit SeedIndex(int channels);

    void add(const Vec3& lab, const double* device);
    void finish(); // call once after the last add

    // Device values of the stored colour nearest to lab (null when empty).
    const double* nearest(const Vec3& lab) const;

private:
    static constexpr double cellSize = 5.0;
    static constexpr int lightnessCells = 22; // -5 .. 105
    static constexpr int opponentCells = 52;  // -130 .. 130

    int cellOf(const Vec3& lab) const;
    void cellCoordinates(const Vec3& lab, int& l, int& a, int& b) const;

    int m_channels;
    std::vector<Vec3> m_colours;
    std::vector<double> m_devices;
    std::vector<int> m_cellStart; // per cell, into m_order
    std::vector<int> m_order;
};

}
