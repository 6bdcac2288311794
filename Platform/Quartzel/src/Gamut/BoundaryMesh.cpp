/*
 * Turns a cloud of L*a*b* colours into a closed triangle mesh and tests colours against such a
 * mesh. The darkest and lightest colours fix a neutral axis, a grid over lightness and hue keeps
 * the index of the most chromatic colour per cell, and the cells become vertex rings between two
 * poles. Empty cells hold -1, so the grid has to be filled after adding colours and before it is
 * read. The containment test needs the mesh alone and sums signed solid angles.
 */
#include "BoundaryMesh.h"

#include "../Objects/Failure.h"
#include "GamutShared.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quartzel {
namespace {


struct Vector {
    double x, y, z;
};

Vector operator-(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Vector& a)
{
    return std::sqrt(dot(a, a));
}

// a* and b* across, L* up.
Vector vectorOf(const cmsCIELab& lab)
{
    return {lab.a, lab.b, lab.L};
}

// The neutral axis of a gamut: the line from its darkest to its lightest
// colour; chroma is measured from it.
class NeutralAxis {
public:
    NeutralAxis(const cmsCIELab& darkest, const cmsCIELab& lightest) : darkest_(darkest), lightest_(lightest) {}

    // a*, b* of a colour relative to the axis at its lightness.
    std::pair<double, double> offset(const cmsCIELab& color) const
    {
        const double span = lightest_.L - darkest_.L;
        // Lightness beyond the axis is clamped to its ends, and an axis without length uses its
        // midpoint instead of dividing by zero. With the darkest colour at L 10, a 2 and the
        // lightest at L 90, a 0, a colour at L 30 gets t = 0.25 and is measured from a = 1.5.
        const double t = span > 0 ? std::clamp((color.L - darkest_.L) / span, 0.0, 1.0) : 0.5;
        return {color.a - (darkest_.a + t * (lightest_.a - darkest_.a)),
                color.b - (darkest_.b + t * (lightest_.b - darkest_.b))};
    }

    int band(double lightness, int bands) const
    {
        const double span = lightest_.L - darkest_.L;
        const int band = span > 0 ? int((lightness - darkest_.L) / span * bands) : 0;
        // The lightest colour computes to one past the last band and is clamped back: from L 10 to
        // 90 in 40 bands, L 90 gives 40 and becomes 39.
        return std::clamp(band, 0, bands - 1);
    }

private:
    cmsCIELab darkest_, lightest_;
};

// The colour of largest chroma in each cell of lightness band by hue step.
class ChromaGrid {
public:
    // Chroma starts at -1 so that even a colour right on the axis, with chroma 0, claims an empty
    // cell. The axis is held by reference and must outlive the grid.
    ChromaGrid(const NeutralAxis& axis, int hueSteps, int bands)
        : axis_(axis), hueSteps_(hueSteps), bands_(bands), best_(size_t(hueSteps * bands), -1),
          chroma_(best_.size(), -1.0)
    {
    }

    void add(const std::vector<cmsCIELab>& colors)
    {
        for (size_t i = 0; i < colors.size(); ++i) {
            const auto [da, db] = axis_.offset(colors[i]);
            const double chroma = std::hypot(da, db);
            const double hue = std::atan2(db, da);
            // A hue of exactly pi computes to hueSteps_ and wraps to step 0, where -pi falls too;
            // with 72 steps, hue 0 lands in step 36.
            const int step = (int(std::floor((hue + Pi) / (2 * Pi) * hueSteps_)) % hueSteps_ + hueSteps_) % hueSteps_;
            const size_t cell = index(axis_.band(colors[i].L, bands_), step);
            if (chroma > chroma_[cell])
                chroma_[cell] = chroma, best_[cell] = int(i);
        }
    }

    // An empty cell takes the colour of the nearest filled cell of its band;
    // a band without colours takes the colours of the nearest band that has
    // some.
    void fillEmptyCells()
    {
        std::vector<int> filledBands;
        for (int band = 0; band < bands_; ++band)
            if (fillBand(band))
                filledBands.push_back(band);
        failUnless(!filledBands.empty(), KZR_MATH_ERROR);
        for (int band = 0; band < bands_; ++band) {
            // A band with colours finds itself at distance 0 and is copied onto itself, so the
            // sources stay intact during the loop. Between two equally near bands the lower one is
            // taken.
            const int source = *std::min_element(filledBands.begin(), filledBands.end(),
                                                 [&](int a, int b) { return std::abs(a - band) < std::abs(b - band); });
            for (int hue = 0; hue < hueSteps_; ++hue)
                best_[index(band, hue)] = best_[index(source, hue)];
        }
    }

    int colorAt(int band, int hue) const { return best_[index(band, hue)]; }

private:
    size_t index(int band, int hue) const { return size_t(band * hueSteps_ + hue); }

    bool fillBand(int band)
    {
        std::vector<int> filled;
        for (int hue = 0; hue < hueSteps_; ++hue)
            if (best_[index(band, hue)] >= 0)
                filled.push_back(hue);
        if (filled.empty())
            return false;
        for (int hue = 0; hue < hueSteps_; ++hue) {
            int nearest = filled.front(), distance = hueSteps_;
            for (int candidate : filled) {
                // The distance goes the short way round the hue circle: of 72 steps, 70 and 1 are
                // 3 apart, not 69. On a tie the lower step wins.
                const int d = std::min(std::abs(candidate - hue), hueSteps_ - std::abs(candidate - hue));
                if (d < distance)
                    nearest = candidate, distance = d;
            }
            best_[index(band, hue)] = best_[index(band, nearest)];
        }
        return true;
    }

    const NeutralAxis& axis_;
    int hueSteps_, bands_;
    // Must stay declared before chroma_, whose initializer reads the size of this vector.
    std::vector<int> best_;
    std::vector<double> chroma_;
};

// Solid angle of a triangle seen from the origin (Van Oosterom and Strackee).
double solidAngle(const Vector& a, const Vector& b, const Vector& c)
{
    const double la = length(a), lb = length(b), lc = length(c);
    const double numerator = dot(a, cross(b, c));
    const double denominator = la * lb * lc + dot(a, b) * lc + dot(a, c) * lb + dot(b, c) * la;
    // The sign follows the order of the corners, and atan2 still gives the right angle where the
    // denominator is zero or negative, as for a large face seen from close by.
    return 2 * std::atan2(numerator, denominator);
}

}

BoundaryMesh chromaMaximaMesh(const std::vector<cmsCIELab>& colors, int hueSteps, int bands)
{
    failUnless(hueSteps >= 3 && bands >= 2, KZR_BAD_PARAMETER);
    failUnless(!colors.empty(), KZR_MATH_ERROR);
    const auto [darkest, lightest] = std::minmax_element(
        colors.begin(), colors.end(), [](const cmsCIELab& a, const cmsCIELab& b) { return a.L < b.L; });
    const NeutralAxis axis(*darkest, *lightest);
    ChromaGrid grid(axis, hueSteps, bands);
    grid.add(colors);
    grid.fillEmptyCells();

    BoundaryMesh mesh;
    mesh.vertices.push_back(*darkest);
    for (int band = 0; band < bands; ++band)
        for (int hue = 0; hue < hueSteps; ++hue) {
            const int color = grid.colorAt(band, hue);
            failUnless(color >= 0, KZR_MATH_ERROR);
            mesh.vertices.push_back(colors[size_t(color)]);
        }
    mesh.vertices.push_back(*lightest);

    // Vertex 0 is the darkest colour, the rings follow band by band, and the lightest colour comes
    // last. The modulo closes a ring: with 72 steps, vertex(0, 72) is 1 again, while vertex(1, 0)
    // is 73.
    auto vertex = [&](int band, int hue) { return 1 + band * hueSteps + (hue % hueSteps); };
    const int top = int(mesh.vertices.size()) - 1;
    for (int hue = 0; hue < hueSteps; ++hue) {
        // The bottom fan runs against the hue direction and the top fan along it, so neighbouring
        // faces pass their common edge in opposite directions. A flipped face would spoil the
        // cancelling of solid angles in meshContains.
        mesh.faces.push_back({0, vertex(0, hue + 1), vertex(0, hue)});
        for (int band = 0; band + 1 < bands; ++band) {
            const int a = vertex(band, hue), b = vertex(band, hue + 1);
            const int c = vertex(band + 1, hue + 1), d = vertex(band + 1, hue);
            mesh.faces.push_back({a, b, c});
            mesh.faces.push_back({a, c, d});
        }
        mesh.faces.push_back({vertex(bands - 1, hue), vertex(bands - 1, hue + 1), top});
    }
    return mesh;
}

bool meshContains(const BoundaryMesh& mesh, const cmsCIELab& color)
{
    if (!std::isfinite(color.L) || !std::isfinite(color.a) || !std::isfinite(color.b))
        return false;
    const Vector point = vectorOf(color);
    double total = 0;
    for (const std::array<int, 3>& face : mesh.faces) {
        const Vector a = vectorOf(mesh.vertices[size_t(face[0])]) - point;
        const Vector b = vectorOf(mesh.vertices[size_t(face[1])]) - point;
        const Vector c = vectorOf(mesh.vertices[size_t(face[2])]) - point;
        if (length(a) == 0 || length(b) == 0 || length(c) == 0)
            return true;
        total += solidAngle(a, b, c);
    }
    // Halfway between the two ideal sums of 0 and 4 pi, which leaves the widest room for rounding
    // errors.
    return std::fabs(total) > 2 * Pi;
}

}
