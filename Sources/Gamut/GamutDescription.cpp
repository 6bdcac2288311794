/*
 * Holds a triangulated solid or a point cloud in flat arrays and prepares it for drawing. Geometry
 * comes from the constructor or from a text file through load; face records are then built from it
 * and wound for clockwise front faces, and vertex normals are averaged from the faces. Sorting by
 * eye depth reorders the records, while the faces array keeps its order. Two ownership flags
 * decide what release frees. After load, rebuild has to run before drawing, since load leaves
 * records and normals zeroed.
 */
#include "GamutDescription.h"

#include "GamutWindow.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace GamutDescriptionFile {

// Parses with the C locale, so the decimal sign is a point whatever the user's settings; text that
// is no number gives 0.
double number(const QString& field)
{
    return QLocale::c().toDouble(field.trimmed());
}

// Fractions are cut off, so 7.9 becomes 7. The limit of 2e9 keeps the cast inside the range of
// int; larger or non-finite values give -1, which fails the index checks of the reader.
int index(const QString& field)
{
    const double value = number(field);
    return std::isfinite(value) && std::abs(value) < 2e9 ? int(value) : -1;
}

// Smaller eye z comes first: the eye looks down the negative z axis, so a face at -120 is drawn
// before one at -20.
int compareFaceDepth(const void* first, const void* second)
{
    const float a = static_cast<const FaceRecord*>(first)->depth;
    const float b = static_cast<const FaceRecord*>(second)->depth;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A zero vector stays zero, which makes the dot product in orientFaces 0 and keeps the winding.
void normalize(double* v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0) {
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
    }
}

}

GamutDescription::GamutDescription() = default;

GamutDescription::GamutDescription(float* vertices_, int vertexCount_, int* faces_, int faceCount_, float*)
    : vertices(vertices_)
    , vertexCount(vertexCount_)
    , faces(faces_)
    , faceCount(faceCount_)
    , ownsGeometry(false)
    , ownsNormals(true)
{
    // The order matters: orientFaces reads the centroids and needs record k to describe face k.
    buildFaceRecords();
    orientFaces(faceRecords, vertices, faces, faceCount, GL_CW);
    vertexNormals = computeVertexNormals(vertices, vertexCount, faces, faceCount);
}

GamutDescription::~GamutDescription()
{
    release();
}

void GamutDescription::release()
{
    // Borrowed geometry is merely forgotten here. Since the pointers are cleared below, a second
    // call deletes nothing.
    if (ownsGeometry) {
        delete[] vertices;
        delete[] faces;
    }
    vertices = nullptr;
    faces = nullptr;
    if (ownsNormals)
        delete[] vertexNormals;
    vertexNormals = nullptr;
    delete[] faceRecords;
    faceRecords = nullptr;
    vertexCount = 0;
    faceCount = 0;
}

// Owned arrays have to be released before this call, because their pointers are overwritten.
void GamutDescription::setDefaults()
{
    vertices = nullptr;
    vertexCount = 0;
    faces = nullptr;
    faceCount = 0;
    vertexNormals = nullptr;
    faceRecords = nullptr;
    vertexCapacity = 20000;
    faceCapacity = 30000;
    faceColor = QColor(0, 255, 0);
    edgeColor = QColor(255, 255, 255);
    visible = true;
    displayFlags = FilledFaces;
    alpha = 100;
    minDepth = 0.0f;
    maxDepth = 0.0f;
    ownsGeometry = true;
    ownsNormals = true;
}

void GamutDescription::setLabelAndSlot(int slot, const QString& label_, const QString& path)
{
    label = label_;
    profilePath = path;
    const QVector<QColor>& faceColors = GamutWindow::gamutFaceColors;
    const QVector<QColor>& edgeColors = GamutWindow::gamutEdgeColors;
    if (slot >= 0 && slot < faceColors.size() && slot < edgeColors.size()) {
        faceColor = faceColors.at(slot);
        edgeColor = edgeColors.at(slot);
        displayFlags = FilledFaces | Translucent | TriangleEdges;
    }
}

// The cross product of the edges p to q and q to r. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1),
// so the normal points to the side from which the corners run counterclockwise.
bool GamutDescription::faceNormal(const float* p, const float* q, const float* r, float* out)
{
    const float u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float v[3] = {r[0] - q[0], r[1] - q[1], r[2] - q[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The negated comparison also rejects a NaN length.
    if (!(double(length) >= 1e-6))
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = n[k] / length;
    return true;
}

float* GamutDescription::computeVertexNormals(const float* vertices, int vertexCount, const int* faces,
                                              int faceCount)
{
    const int count = std::max(0, vertexCount);
    float* sums = new float[std::size_t(count) * 3]();
    if (!vertices || !faces || faceCount <= 0)
        return sums;
    int* uses = new int[std::size_t(count)]();
    for (int f = 0; f < faceCount; ++f) {
        const int* face = faces + f * 3;
        if (face[0] < 0 || face[1] < 0 || face[2] < 0 || face[0] >= count || face[1] >= count || face[2] >= count)
            continue;
        float normal[3];
        if (!faceNormal(vertices + face[0] * 3, vertices + face[1] * 3, vertices + face[2] * 3, normal))
            continue;
        for (int corner = 0; corner < 3; ++corner) {
            for (int k = 0; k < 3; ++k)
                sums[face[corner] * 3 + k] += normal[k];
            ++uses[face[corner]];
        }
    }
    // The mean is not normalized again: two faces at a right angle give a length of about 0.71.
    for (int i = 0; i < count; ++i) {
        if (uses[i] > 0) {
            for (int k = 0; k < 3; ++k)
                sums[i * 3 + k] /= float(uses[i]);
        }
    }
    delete[] uses;
    return sums;
}

void GamutDescription::buildFaceRecords()
{
    // An existing array is reused, so it must have room for faceCount records. A cloud gets
    // faceCapacity zeroed records, and sortFacesByDepth reads the first of them.
    if (!faceRecords)
        faceRecords = new FaceRecord[std::size_t(faceCount > 0 ? faceCount : std::max(0, faceCapacity))]();
    if (faceCount <= 0 || !faces || !vertices)
        return;
    for (int k = 0; k < faceCount; ++k) {
        FaceRecord& record = faceRecords[k];
        // The records are rewritten in the order and winding of the faces array, which undoes an
        // earlier sort or turn.
        for (int corner = 0; corner < 3; ++corner)
            record.indices[corner] = faces[k * 3 + corner];
        record.depth = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            float sum = 0.0f;
            for (int corner = 0; corner < 3; ++corner)
                sum += vertices[faces[k * 3 + corner] * 3 + axis];
            record.centroid[axis] = sum / 3.0f;
        }
    }
}

// Judges the whole solid by the face whose centroid has the highest a*. Record k must still belong
// to face k, so this has to run before the records are sorted. The test reads the untouched faces
// array, so a second call without buildFaceRecords in between would undo the first turn.
void GamutDescription::orientFaces(FaceRecord* records, const float* vertices, const int* faces, int faceCount,
                                   int windingMode)
{
    if (!records || !vertices || !faces || faceCount <= 0)
        return;
    int lowest = 0;
    int highest = 0;
    for (int k = 1; k < faceCount; ++k) {
        if (records[k].centroid[0] < records[lowest].centroid[0])
            lowest = k;
        if (records[k].centroid[0] > records[highest].centroid[0])
            highest = k;
    }
    const float* low = records[lowest].centroid;
    const float* high = records[highest].centroid;
    double outward[3];
    // Half the way from the lowest to the highest centroid: a* of -80 and 60 give 70 on that axis.
    // With a single face the vector is zero and nothing is turned.
    for (int axis = 0; axis < 3; ++axis)
        outward[axis] = high[axis] - (low[axis] + high[axis]) * 0.5;
    // A degenerate sample face gives no direction: the winding stays.
    double normal[3] = {0.0, 0.0, 0.0};
    const int* sample = faces + highest * 3;
    float sampleNormal[3];
    if (faceNormal(vertices + sample[0] * 3, vertices + sample[1] * 3, vertices + sample[2] * 3, sampleNormal)) {
        for (int axis = 0; axis < 3; ++axis)
            normal[axis] = sampleNormal[axis];
    }
    GamutDescriptionFile::normalize(outward);
    GamutDescriptionFile::normalize(normal);
    const double d = outward[0] * normal[0] + outward[1] * normal[1] + outward[2] * normal[2];
    // A positive product means the corners run counterclockwise seen from outside, which is the
    // back side under GL_CW. Exchanging two corners reverses the order.
    if ((windingMode == GL_CW && d > 0.0) || (windingMode == GL_CCW && d < 0.0)) {
        for (int k = 0; k < faceCount; ++k)
            std::swap(records[k].indices[0], records[k].indices[2]);
    }
}

void GamutDescription::rebuild()
{
    buildFaceRecords();
    orientFaces(faceRecords, vertices, faces, faceCount, GL_CW);
    float* normals = computeVertexNormals(vertices, vertexCount, faces, faceCount);
    if (ownsNormals)
        delete[] vertexNormals;
    vertexNormals = normals;
    ownsNormals = true;
}

void GamutDescription::sortFacesByDepth(const float* m)
{
    if (!faceRecords)
        return;
    const auto depthOf = [m](const float* p) {
        // Row 2 of the column-major matrix lies at 2, 6, 10 and 14; row 3, which gives w, at 3, 7,
        // 11 and 15.
        float z = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
        const float w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
        if (!(w == 1.0f))
            z /= w;
        return z;
    };
    // Without faces the zeroed first record gives both limits the depth of the origin.
    minDepth = maxDepth = depthOf(faceRecords[0].centroid);
    for (int k = 0; k < faceCount; ++k) {
        const float depth = depthOf(faceRecords[k].centroid);
        faceRecords[k].depth = depth;
        if (depth < minDepth)
            minDepth = depth;
        if (depth > maxDepth)
            maxDepth = depth;
    }
    if (faceCount > 1)
        std::sort(faceRecords, faceRecords + faceCount, [](const FaceRecord& a, const FaceRecord& b) {
            return GamutDescriptionFile::compareFaceDepth(&a, &b) < 0;
        });
}

void GamutDescription::transform(const double* m)
{
    if (!vertices)
        return;
    // No division by w takes place, so the matrix must be affine. Borrowed vertices are changed in
    // the creator's own array.
    for (int i = 0; i < vertexCount; ++i) {
        float* v = vertices + i * 3;
        const double x = v[0];
        const double y = v[1];
        const double z = v[2];
        v[0] = float(m[0] * x + m[4] * y + m[8] * z + m[12]);
        v[1] = float(m[1] * x + m[5] * y + m[9] * z + m[13]);
        v[2] = float(m[2] * x + m[6] * y + m[10] * z + m[14]);
    }
    // The records come back unturned, and the normals still belong to the old positions until
    // rebuild runs.
    buildFaceRecords();
}

bool GamutDescription::load(const QString& path)
{
    // Opening the file first keeps the present solid when the path cannot be read; a file that
    // fails later in parsing has already replaced it.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return false;
    probe.close();
    release();
    const int vertexRoom = std::max(0, vertexCapacity);
    const int faceRoom = std::max(0, faceCapacity);
    vertices = new float[std::size_t(vertexRoom) * 3]();
    vertexNormals = new float[std::size_t(vertexRoom) * 3]();
    faces = new int[std::size_t(faceRoom) * 3]();
    faceRecords = new FaceRecord[std::size_t(faceRoom)]();
    ownsGeometry = true;
    ownsNormals = true;
    return readGamutBoundaryFile(path, vertices, vertexCount, faces, faceCount, vertexRoom, faceRoom);
}

bool readGamutBoundaryFile(const QString& path, float* vertices, int& vertexCount, int* faces, int& faceCount,
                           int vertexRoom, int faceRoom)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    enum Section { Vertices, Edges, Faces } section = Vertices;
    int vertexTotal = 0;
    int faceTotal = 0;
    bool ok = true;
    QString line;
    while (ok && stream.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char(','));
        const QString& first = fields.first();
        if (section == Vertices) {
            if (first == QLatin1String("Vertices"))
                continue;
            if (first == QLatin1String("Edges")) {
                section = Edges;
                continue;
            }
            // Indices must count up from 0 without gaps, so a blank line or a repeated entry ends
            // the read with failure.
            ok = fields.size() >= 5 && GamutDescriptionFile::index(first) == vertexTotal && vertexTotal < vertexRoom
                && vertices;
            if (ok) {
                float* v = vertices + vertexTotal * 3;
                v[0] = float(GamutDescriptionFile::number(fields.at(3)));
                v[1] = float(GamutDescriptionFile::number(fields.at(4)));
                v[2] = float(GamutDescriptionFile::number(fields.at(2)));
                ++vertexTotal;
            }
        } else if (section == Edges) {
            if (first == QLatin1String("Faces"))
                section = Faces;
        } else {
            ok = fields.size() >= 6 && GamutDescriptionFile::index(first) == faceTotal && faceTotal < faceRoom
                && faces;
            for (int corner = 0; ok && corner < 3; ++corner) {
                const int vertex = GamutDescriptionFile::index(fields.at(3 + corner));
                // Corners are checked against the vertices read before, so buildFaceRecords can
                // index the vertex array with them directly.
                ok = vertex >= 0 && vertex < vertexTotal;
                if (ok)
                    faces[faceTotal * 3 + corner] = vertex;
            }
            if (ok)
                ++faceTotal;
        }
    }
    vertexCount = vertexTotal;
    if (section == Faces)
        faceCount = faceTotal;
    return ok;
}

double degreesToRadians(double degrees)
{
    return degrees * M_PI / 180.0;
}
