/*
 * Turns colours from the colour engine into flat float triples in the order a*, b*, L*. One
 * function walks the boundary solid of a profile, vertices first and then faces; the other
 * converts the measured colours of a patch list. Both fill buffers held by smart pointers and give
 * up the raw arrays as their last step, so a failure part way frees the buffers.
 */
#include "GamutBoundary.h"

#include "Exception.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"

#include <Quartzel.h>

#include <algorithm>
#include <memory>

namespace {

// Owns the engine's boundary for the length of one extraction.
struct BoundaryHolder
{
    QuvGamutBoundaryRef boundary = nullptr;
    // Runs on a normal return and while an exception unwinds, so the throws below need no cleanup
    // of their own.
    ~BoundaryHolder()
    {
        if (boundary)
            QuvGamutBoundary3DRelease(boundary);
    }
};

Exception boundaryError(const QString& location, const QString& function)
{
    return Exception(QStringLiteral("%1 ---> Error generating gamut boundary in function %2").arg(location, function));
}

}

void GamutBoundary::extractFromProfile(const QString& profilePath, float*& vertices, int*& faces, int& vertexCount,
                                       int& faceCount)
{
    vertices = nullptr;
    faces = nullptr;
    vertexCount = -1;
    faceCount = -1;
    QuvUniStringRef path = QuvUniStringCreateFromUtf8(profilePath.toUtf8().constData());
    KZRStatus status = 0;
    BoundaryHolder holder;
    holder.boundary = QuvExtractGamutBoundary3DFromProfile(path, 3, 1, &status);
    // The string is needed for the extraction alone; releasing it before the check keeps the throw
    // from leaking it.
    QuvUniStringRelease(path);
    if (!holder.boundary || status != 0) {
        throw boundaryError(LOG_LOCATION, QStringLiteral("QuvCreateGamutBoundaryFromTarget() with Error status %1")
                                              .arg(status));
    }
    const int vertexTotal = QuvGetNumberOfGamutBoundaryVertices(holder.boundary);
    std::unique_ptr<float[]> vertexData(new float[std::max(1, vertexTotal) * 3]);
    for (int i = 0; i < vertexTotal; ++i) {
        QuvColorRef vertex = nullptr;
        if (!QuvGetGamutBoundaryVertex(holder.boundary, i, &vertex) || !vertex)
            throw boundaryError(LOG_LOCATION, QStringLiteral("QuvGetGamutBoundaryVertex()"));
        double lab[3] = {0.0, 0.0, 0.0};
        KZRStatus colorStatus = 0;
        QuvColorGetCoordinates(vertex, lab, &colorStatus);
        // The coordinates arrive as L*, a*, b*: (50, 10, -20) is stored as (10, -20, 50).
        vertexData[i * 3] = static_cast<float>(lab[1]);
        vertexData[i * 3 + 1] = static_cast<float>(lab[2]);
        vertexData[i * 3 + 2] = static_cast<float>(lab[0]);
        QuvColorRelease(vertex);
    }
    const int faceTotal = QuvGetNumberOfGamutBoundaryFaces(holder.boundary);
    std::unique_ptr<int[]> faceData(new int[std::max(1, faceTotal) * 3]);
    for (int i = 0; i < faceTotal; ++i) {
        if (!QuvGetGamutBoundaryFaceIDs(holder.boundary, i, &faceData[i * 3]))
            throw boundaryError(LOG_LOCATION, QStringLiteral("QuvGetGamutBoundaryFaceIDs()"));
    }
    // Ownership moves to the caller only after both loops have passed, which leaves the
    // out-parameters at null and -1 on a throw.
    vertices = vertexData.release();
    faces = faceData.release();
    vertexCount = vertexTotal;
    faceCount = faceTotal;
}

float* GamutBoundary::measuredPoints(const QList<Quvx::Patch>& patches)
{
    std::unique_ptr<float[]> data(new float[std::size_t(std::max(1, int(patches.size()))) * 3]());
    for (int i = 0; i < patches.size(); ++i) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::LabColorValue lab;
        // One patch without a usable colour discards the whole set, so triple i of a returned
        // array belongs to patch i.
        if (!patches.at(i).measuredColor(ILLUMINATION_M2, measured) || !measured || !measured->convertToDefaultLab(lab))
            return nullptr;
        data[i * 3] = static_cast<float>(lab.a());
        data[i * 3 + 1] = static_cast<float>(lab.b());
        data[i * 3 + 2] = static_cast<float>(lab.L());
    }
    return data.release();
}
