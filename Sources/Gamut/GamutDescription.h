#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// One triangle of a solid in drawing order. A pointer to a record is a valid
// array of three unsigned-int indices for an indexed triangle draw.
struct FaceRecord
{
    std::int32_t indices[3];
    float depth;
    float centroid[3];
};
static_assert(sizeof(FaceRecord) == 7 * 4, "face records follow each other without gaps");

// One solid of the gamut view: a triangulated gamut boundary in L*a*b*, or a
// cloud of colours without faces, with how it is drawn. The geometry is kept
// in flat arrays that OpenGL reads directly: vertex i is (a*, b*, L*).
class GamutDescription
{
public:
    enum DisplayFlag { FilledFaces = 1, Translucent = 2, TriangleEdges = 4, VertexMarkers = 8 };

    GamutDescription();
    // Borrows the arrays (the creator keeps them alive; set ownsGeometry to
    // hand them over) and prepares the solid for drawing. faces may be null
    // with a count of 0: a cloud of points. A given normal array stays the
    // caller's; the normals are computed from the faces either way.
    GamutDescription(float* vertices, int vertexCount, int* faces, int faceCount, float* normals = nullptr);
    virtual ~GamutDescription();
    GamutDescription(const GamutDescription&) = delete;
    GamutDescription& operator=(const GamutDescription&) = delete;

    // Frees what the description owns; the counts become 0.
    void release();
    // Every field but the two texts back to its default; frees nothing.
    void setDefaults();
    // Sets the texts; a slot of the view's palettes also gives the slot's
    // colours and the translucent look (flags 7).
    void setLabelAndSlot(int slot, const QString& label, const QString& path);

    // The unit normal of the triangle p, q, r; false (out untouched) when it
    // is degenerate.
    static bool faceNormal(const float* p, const float* q, const float* r, float* out);
    // A new array of one normal per vertex: the mean of the unit normals of
    // the faces around it; (0, 0, 0) for a vertex no proper face uses.
    static float* computeVertexNormals(const float* vertices, int vertexCount, const int* faces, int faceCount);
    void buildFaceRecords();
    // Turns the winding of every record when the sample face shows that the
    // outside would not be the front side for the winding mode (GL_CW, GL_CCW).
    static void orientFaces(FaceRecord* records, const float* vertices, const int* faces, int faceCount,
                            int windingMode);
    // Records, orientation and normals again, after the geometry changed.
    void rebuild();
    // Eye depth of every record under the column-major model-view matrix,
    // minDepth and maxDepth, and the records ordered back to front.
    void sortFacesByDepth(const float* modelView);
    // Moves every vertex by the column-major matrix; rebuilds the records.
    void transform(const double* matrix);
    // Reads the geometry from a gamut boundary text file into arrays of
    // vertexCapacity and faceCapacity; call rebuild afterwards.
    bool load(const QString& path);

    float* vertices = nullptr;
    int vertexCount = 0;
    int* faces = nullptr;
    int faceCount = 0;
    float* vertexNormals = nullptr;
    FaceRecord* faceRecords = nullptr;
    int vertexCapacity = 20000;
    int faceCapacity = 30000;
    QString label;
    QString profilePath;
    QColor faceColor = QColor(0, 255, 0);
    QColor edgeColor = QColor(255, 255, 255);
    bool visible = true;
    int displayFlags = FilledFaces;
    int alpha = 100;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
    bool ownsGeometry = true;
    bool ownsNormals = true;
};

// Reads a gamut boundary text file ("Vertices", "Edges" and "Faces" sections)
// into the caller's arrays, which hold vertexRoom vertices and faceRoom faces.
// The counts are set to what was read, also on failure; a face naming a vertex
// that was not read, or more entries than the room, fails.
bool readGamutBoundaryFile(const QString& path, float* vertices, int& vertexCount, int* faces, int& faceCount,
                           int vertexRoom = 20000, int faceRoom = 30000);

double degreesToRadians(double degrees);
