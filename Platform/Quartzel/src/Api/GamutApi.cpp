/*
 * Builds a gamut boundary from a profile file, lets callers read its mesh by index, and tests
 * whether a colour lies inside. Creation reports a status; the readers have none and answer 0 or
 * false when a handle, index or pointer is refused. Callers ask for the counts first and then
 * fetch vertices and faces below them.
 */
#include "ApiCall.h"
#include "../Icc/ColorEncoding.h"
#include "../Objects/UniString.h"
#include "../Gamut/GamutBoundary.h"
#include "Quartzel/QuartzelProfiles.h"

using namespace Quartzel;

namespace {

constexpr int LabDimensions = 3;

// The mesh still belongs to the boundary, so the pointer is good only while the caller's handle
// is.
const BoundaryMesh* meshOf(QuvGamutBoundaryRef boundary)
{
    return &checkedHandle(boundary)->mesh();
}

}

QuvGamutBoundaryRef QuvExtractGamutBoundary3DFromProfile(QuvUniStringRef path, int dimensions, int mode,
                                                         KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string profilePath = checkedHandle(path)->utf8();
        failUnless(dimensions == LabDimensions, KZR_BAD_PARAMETER);
        // The integer is compared with the two known values first, because the cast to the enum
        // below checks nothing.
        failUnless(mode == int(GamutBoundary::Detail::Checks) || mode == int(GamutBoundary::Detail::Drawing),
                   KZR_BAD_PARAMETER);
        return GamutBoundary::fromProfile(profilePath, GamutBoundary::Detail(mode)).leak();
    });
}

int QuvGetNumberOfGamutBoundaryVertices(QuvGamutBoundaryRef boundary) noexcept
{
    // A result of 0 can mean an empty mesh as well as a refused handle.
    return apiQuiet(0, [&] { return int(meshOf(boundary)->vertices.size()); });
}

int QuvGetNumberOfGamutBoundaryFaces(QuvGamutBoundaryRef boundary) noexcept
{
    return apiQuiet(0, [&] { return int(meshOf(boundary)->faces.size()); });
}

bool QuvGetGamutBoundaryVertex(QuvGamutBoundaryRef boundary, int index, QuvColorRef* vertex) noexcept
{
    return apiQuiet(false, [&] {
        const std::vector<cmsCIELab>& vertices = meshOf(boundary)->vertices;
        failUnless(index >= 0 && size_t(index) < vertices.size(), KZR_OUT_OF_RANGE);
        const cmsCIELab& lab = vertices[size_t(index)];
        QuvColorRef* out = requiredPointer(vertex); // checked before the colour is made
        *out = Color::create(kQuvColorSpace_Lab, {lab.L, lab.a, lab.b}).leak();
        return true;
    });
}

bool QuvGetGamutBoundaryFaceIDs(QuvGamutBoundaryRef boundary, int index, int* vertexIds) noexcept
{
    return apiQuiet(false, [&] {
        const std::vector<std::array<int, 3>>& faces = meshOf(boundary)->faces;
        failUnless(index >= 0 && size_t(index) < faces.size(), KZR_OUT_OF_RANGE);
        // Writes three indexes into the vertex list, so the caller's array needs room for three
        // ints.
        std::copy(faces[size_t(index)].begin(), faces[size_t(index)].end(), requiredPointer(vertexIds));
        return true;
    });
}

void QuvGamutBoundary3DRelease(QuvGamutBoundaryRef boundary) noexcept
{
    releaseHandle(boundary);
}

// Colours that are not L*a*b* (or convertible to it) count as outside.
bool QuvColorInGamut(QuvGamutBoundaryRef boundary, QuvColorRef lab) noexcept
{
    return apiQuiet(false, [&] {
        const GamutBoundary* gamut = checkedHandle(boundary);
        double values[3];
        // A failed conversion leaves through apiQuiet as false, before contains() sees the unset
        // values.
        ColorEncoding::forSignature(cmsSigLabData).toTransformInput(*checkedHandle(lab), values);
        return gamut->contains({values[0], values[1], values[2]});
    });
}
