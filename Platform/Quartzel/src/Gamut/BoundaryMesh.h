#pragma once

#include <lcms2.h>

#include <array>
#include <vector>

namespace Quartzel {

// A closed triangle mesh in L*a*b*. Faces list vertex indices, oriented so
// that their normals point out of the solid.
struct BoundaryMesh {
    std::vector<cmsCIELab> vertices;
    std::vector<std::array<int, 3>> faces;
};

// The gamut boundary of a cloud of colours by its chroma maxima: the
// lightness range between the darkest and the lightest colour is split into
// bands and the hue circle into steps, and each cell keeps its colour of
// largest chroma, measured from the neutral axis (the line from the darkest
// to the lightest colour). These colours are the rings of a
// latitude-longitude mesh whose poles are the darkest and the lightest
// colour; the mesh is closed by construction: every edge lies in exactly two
// faces. An empty cell takes the colour of the nearest filled cell of its
// band (or of the nearest band with colours), so every vertex is one of the
// given colours. KZR_BAD_PARAMETER for fewer than three hue steps or two
// bands, KZR_MATH_ERROR without colours.
BoundaryMesh chromaMaximaMesh(const std::vector<cmsCIELab>& colors, int hueSteps, int bands);

// Whether a colour lies inside the closed mesh, by its generalized winding
// number (the solid angles of the faces seen from the colour add up to 4 pi
// inside and to 0 outside). Colours on a vertex count as inside.
bool meshContains(const BoundaryMesh& mesh, const cmsCIELab& color);

}
