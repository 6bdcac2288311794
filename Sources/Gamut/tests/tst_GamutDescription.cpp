/*
 * Checks how gamut solids are prepared for drawing, on shapes small enough to work out by hand: a
 * point cloud, single triangles, an octahedron and a tetrahedron read from text. A constructed
 * GamutDescription borrows the arrays it is given, so the vectors must outlive it, while load()
 * fills arrays the object owns. Construction prepares records and normals at once, but after
 * load() they wait for rebuild(). Vertices are triples (a*, b*, L*) and faces are index triples,
 * so component k of vertex v sits at v * 3 + k.
 */
#include "GamutDescription.h"
#include "GamutWindow.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A regular octahedron of radius 20 around L* 50; faces wound
// counter-clockwise seen from outside unless clockwise is asked for.
struct Octahedron
{
    std::vector<float> vertices{20, 0, 50, -20, 0, 50, 0, 20, 50, 0, -20, 50, 0, 0, 70, 0, 0, 30};
    std::vector<int> faces;

    explicit Octahedron(bool clockwise)
    {
        // Each face takes one corner from each axis, with the b* corner in the middle. Signs sx,
        // sy, sz of 1, 1, 1 give 0, 2, 4, counter-clockwise from outside; -1, 1, 1 give 1, 2, 4,
        // which is clockwise and becomes 4, 2, 1. Swapping the outer two turns a face and leaves
        // its middle index alone, which the winding checks rely on.
        for (int sy : {1, -1}) {
            for (int sz : {1, -1}) {
                for (int sx : {1, -1}) {
                    std::array<int, 3> face{sx > 0 ? 0 : 1, sy > 0 ? 2 : 3, sz > 0 ? 4 : 5};
                    // (x, y, z) is counter-clockwise from outside when sx * sy * sz > 0.
                    if ((sx * sy * sz < 0) != clockwise)
                        std::swap(face[0], face[2]);
                    faces.insert(faces.end(), face.begin(), face.end());
                }
            }
        }
    }
};

// Returns the path, or an empty string when the file cannot be opened or the write falls short.
// The file closes as the function returns, so the text is flushed before a reader opens it. Empty
// text counts as written.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

// A vertex line ends in L*, a*, b* and a face line in its three corners. Two faces share each edge
// and walk it in opposite directions, such as 0-1 in face 0 and 1-0 in face 1, so the winding is
// consistent. Face 0 has its normal along +L* while vertex 3 lies above it, so the normals point
// inwards.
const QByteArray tetrahedronFile = "Vertices\n"
                                   "0,p,50,0,0\n"
                                   "1,p,50,10,0\n"
                                   "2,p,50,0,10\n"
                                   "3,p,60,0,0\n"
                                   "Edges\n"
                                   "0,0,1\n"
                                   "1,1,2\n"
                                   "Faces\n"
                                   "0,x,x,0,1,2\n"
                                   "1,x,x,0,3,1\n"
                                   "2,x,x,1,3,2\n"
                                   "3,x,x,2,3,0\n";

}

// QtTest runs each private slot as a test of its own, and a slot with a partner ending in _data
// once per row. The tests build their own objects, so none depends on the order they run in.
class tst_GamutDescription : public QObject
{
    Q_OBJECT

private slots:
    void cloudHasZeroNormalsFullRoomAndOriginDepth()
    {
        std::vector<float> points{10, 20, 50, -5, 0, 70, 0, 0, 100};
        GamutDescription cloud(points.data(), 3, nullptr, 0);
        // The points belong to the vector, so the object must not claim them; the normals it makes
        // itself.
        QVERIFY(!cloud.ownsGeometry);
        QVERIFY(cloud.ownsNormals);
        QVERIFY(cloud.vertexNormals);
        for (int k = 0; k < 9; ++k)
            QCOMPARE(cloud.vertexNormals[k], 0.0f);
        QVERIFY(cloud.faceRecords);
        // The last of the 30000 records is there and zero-filled.
        QCOMPARE(cloud.faceRecords[cloud.faceCapacity - 1].indices[2], 0);
        QCOMPARE(cloud.faceCapacity, 30000);

        // Depth of (0, 0, 0): eye z = 7, divided by w = 2.
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 7, 2};
        // Without faces there is no centroid to measure, so both limits take the depth of the
        // origin. The matrix is stored column by column: element 14 is the z offset and element 15
        // the w.
        cloud.sortFacesByDepth(matrix);
        QCOMPARE(cloud.minDepth, 3.5f);
        QCOMPARE(cloud.maxDepth, 3.5f);
        QCOMPARE(cloud.displayFlags, 1);
        QCOMPARE(cloud.alpha, 100);
        QCOMPARE(cloud.faceColor, QColor(0, 255, 0));
    }

    void singleTriangleKeepsItsWinding_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("one way") << false;
        QTest::newRow("other way") << true;
    }
    void singleTriangleKeepsItsWinding()
    {
        // An open triangle has no outside to judge by, so neither winding may be turned.
        QFETCH(bool, reversed);
        std::vector<float> vertices{0, 0, 50, 10, 0, 50, 0, 10, 60};
        std::vector<int> faces = reversed ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1, 2};
        GamutDescription triangle(vertices.data(), 3, faces.data(), 1);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(triangle.faceRecords[0].indices[k], faces[k]);
        // The centroid is the mean of the corners whatever their order: a* is (0 + 10 + 0) / 3 and
        // L* is (50 + 50 + 60) / 3.
        QCOMPARE(triangle.faceRecords[0].centroid[0], 10.0f / 3.0f);
        QCOMPARE(triangle.faceRecords[0].centroid[2], 160.0f / 3.0f);
    }

    // Clockwise front faces: a solid wound counter-clockwise from outside
    // gets every record turned, a clockwise one none; faces stay as given.
    void closedSolidIsTurnedToClockwise_data()
    {
        QTest::addColumn<bool>("clockwise");
        QTest::newRow("counter-clockwise") << false;
        QTest::newRow("clockwise") << true;
    }
    void closedSolidIsTurnedToClockwise()
    {
        QFETCH(bool, clockwise);
        Octahedron solid(clockwise);
        const std::vector<int> given = solid.faces;
        GamutDescription gamut(solid.vertices.data(), 6, solid.faces.data(), 8);
        QCOMPARE(solid.faces, given);
        for (int f = 0; f < 8; ++f) {
            const FaceRecord& record = gamut.faceRecords[f];
            const int* face = given.data() + f * 3;
            QCOMPARE(record.indices[1], face[1]);
            QCOMPARE(record.indices[0], clockwise ? face[0] : face[2]);
            QCOMPARE(record.indices[2], clockwise ? face[2] : face[0]);
        }
        // The vertex normals follow the creator's order: they point inwards
        // for the clockwise solid. Four faces meet at each corner.
        const float expected = (clockwise ? -1.0f : 1.0f) / std::sqrt(3.0f);
        // Vertex 0 lies on the +a* axis, and the unit normals of its four faces are 1 / sqrt(3)
        // along a* and plus or minus that along b* and L*. In their mean the last two cancel and
        // about 0.577 is left. The mean is not scaled back to length 1.
        QVERIFY(std::abs(gamut.vertexNormals[0] - expected) < 1e-5f);
        QVERIFY(std::abs(gamut.vertexNormals[1]) < 1e-5f);
        QVERIFY(std::abs(gamut.vertexNormals[4 * 3 + 2] - expected) < 1e-5f);

        // Under counter-clockwise front faces the records end up wound the
        // other way round from the creator's faces; any other mode leaves them.
        FaceRecord records[8];
        // orientFaces rewrites the records it is given, so it runs on a copy and the gamut keeps
        // its own.
        std::copy(gamut.faceRecords, gamut.faceRecords + 8, records);
        GamutDescription::orientFaces(records, solid.vertices.data(), solid.faces.data(), 8, GL_CCW);
        for (int f = 0; f < 8; ++f)
            QCOMPARE(records[f].indices[0], given[f * 3 + 2]);
        GamutDescription::orientFaces(records, solid.vertices.data(), solid.faces.data(), 8, 0);
        for (int f = 0; f < 8; ++f)
            QCOMPARE(records[f].indices[0], given[f * 3 + 2]);
    }

    void degenerateTrianglesGiveNoNormal()
    {
        const float p[3] = {0, 0, 0};
        const float q[3] = {1, 1, 1};
        const float r[3] = {2, 2, 2};
        float out[3] = {9, 9, 9};
        // Points on one line and coinciding points both give a zero cross product. The method then
        // returns false and leaves the output alone, which is why the 9 must survive.
        QVERIFY(!GamutDescription::faceNormal(p, q, r, out));
        QVERIFY(!GamutDescription::faceNormal(p, p, p, out));
        QCOMPARE(out[0], 9.0f);
        const float tiny[3] = {0.0005f, 0, 0};
        const float tinyUp[3] = {0, 0.0005f, 0};
        // These corners are not on one line, but their cross product is only 2.5e-7 long, and so
        // small a face also counts as having no normal.
        QVERIFY(!GamutDescription::faceNormal(p, tiny, tinyUp, out));

        // Two proper faces at a right angle and one degenerate face; vertex
        // 5 only belongs to the degenerate one.
        std::vector<float> vertices{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0, 3, 0, 0};
        std::vector<int> faces{0, 1, 2, 0, 3, 1, 1, 4, 5};
        float* normals = GamutDescription::computeVertexNormals(vertices.data(), 6, faces.data(), 3);
        // Face 0 has normal +z, face 1 normal +y (by (Q - P) x (R - Q)).
        const float shared[3] = {0, 0.5f, 0.5f};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(normals[0 * 3 + k], shared[k]);
            // Vertex 1 is a corner of all three faces, yet its mean is taken over two. Counting
            // the degenerate face would give 1/3 in place of 0.5.
            QCOMPARE(normals[1 * 3 + k], shared[k]);
        }
        QCOMPARE(normals[2 * 3 + 2], 1.0f);
        QCOMPARE(normals[3 * 3 + 1], 1.0f);
        // A vertex with no usable face gets a zero normal, not the NaN that dividing by a count of
        // zero would give.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(normals[4 * 3 + k], 0.0f);
            QCOMPARE(normals[5 * 3 + k], 0.0f);
        }
        // The array is new and belongs to the caller.
        delete[] normals;
    }

    void depthOrderIsBackToFront()
    {
        Octahedron solid(true);
        GamutDescription gamut(solid.vertices.data(), 6, solid.faces.data(), 8);
        // Eye z = L* - 100: the lower faces are farther away.
        const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -100, 1};
        // Upper centroids lie at L* 50 + 20/3 and lower ones at 50 - 20/3, giving eye z of about
        // -43.3 and -56.7. The eye looks along negative z, so ascending depth puts the far faces
        // first.
        gamut.sortFacesByDepth(matrix);
        QVERIFY(std::abs(gamut.minDepth - (50.0f - 20.0f / 3.0f - 100.0f)) < 1e-4f);
        QVERIFY(std::abs(gamut.maxDepth - (50.0f + 20.0f / 3.0f - 100.0f)) < 1e-4f);
        for (int f = 0; f < 8; ++f) {
            QCOMPARE(gamut.faceRecords[f].depth, gamut.faceRecords[f].centroid[2] - 100.0f);
            // Four faces share each depth, so ties must pass here. The check after the loop makes
            // sure that the two groups really differ.
            if (f > 0)
                QVERIFY(gamut.faceRecords[f - 1].depth <= gamut.faceRecords[f].depth);
        }
        QVERIFY(gamut.faceRecords[0].depth < gamut.faceRecords[7].depth);
    }

    void transformMovesVerticesAndRecords()
    {
        Octahedron solid(true);
        GamutDescription gamut(solid.vertices.data(), 6, solid.faces.data(), 8);
        const float normal = gamut.vertexNormals[0];
        // Scale a* by 2, move L* by 5.
        const double matrix[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
        // The borrowed vertices change in place, so the results show up in the test's own vector,
        // and the centroids follow without rebuild(). Record 0 has a* corners 20, 0 and 0, so its
        // centroid goes from 20/3 to 40/3. The normals stay as computed before the move.
        gamut.transform(matrix);
        QCOMPARE(solid.vertices[0], 40.0f);
        QCOMPARE(solid.vertices[2], 55.0f);
        QCOMPARE(gamut.faceRecords[0].centroid[0], 40.0f / 3.0f);
        QCOMPARE(gamut.vertexNormals[0], normal);
    }

    void fileReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("faces");
        // Face counts of -7 are left as they were: the reading never got there.
        QTest::newRow("vertex lines 0, 1, 3") << QByteArray("Vertices\n0,a,50,1,2\n1,a,50,1,2\n3,a,50,1,2\n")
                                              << false << 2 << -7;
        // A file may stop before its face section and still succeed, so a caller cannot take the
        // face count as set just because the result is true.
        QTest::newRow("ends in the edge section")
            << QByteArray("Vertices\n0,a,50,1,2\n1,a,60,1,2\n2,a,70,0,0\nEdges\n0,0,1\n") << true << 3 << -7;
        QTest::newRow("whole tetrahedron") << tetrahedronFile << true << 4 << 4;
        QTest::newRow("empty file") << QByteArray() << true << 0 << -7;
        QTest::newRow("short vertex line") << QByteArray("Vertices\n0,a,50,1\n") << false << 0 << -7;
        // Indices must run 0, 1, 2 without gaps. Face 0 is accepted, then index 2 comes where 1 is
        // due, so reading stops with a count of 1.
        QTest::newRow("face index out of order")
            << QByteArray("Vertices\n0,a,50,0,0\n1,a,50,9,0\n2,a,50,0,9\nEdges\nFaces\n0,x,x,0,1,2\n2,x,x,0,1,2\n")
            << false << 3 << 1;
        // With three vertices the highest valid corner is 2. The faulty face is not counted, but
        // the count is already 0, not -7, because the face section was reached.
        QTest::newRow("face names a missing vertex")
            << QByteArray("Vertices\n0,a,50,0,0\n1,a,50,9,0\n2,a,50,0,9\nEdges\nFaces\n0,x,x,0,1,3\n") << false
            << 3 << 0;
        QTest::newRow("negative vertex index")
            << QByteArray("Vertices\n0,a,50,0,0\n1,a,50,9,0\n2,a,50,0,9\nEdges\nFaces\n0,x,x,0,-1,2\n") << false
            << 3 << 0;
        QTest::newRow("short face line")
            << QByteArray("Vertices\n0,a,50,0,0\n1,a,50,9,0\n2,a,50,0,9\nEdges\nFaces\n0,x,x,0,1\n") << false << 3
            << 0;
        // The limit passed is 5 vertices. The sixth line fails the reading instead of writing past
        // the array, and the first five stay counted.
        QTest::newRow("more vertices than room")
            << QByteArray("Vertices\n0,a,1,1,1\n1,a,1,1,1\n2,a,1,1,1\n3,a,1,1,1\n4,a,1,1,1\n5,a,1,1,1\n") << false
            << 5 << -7;
    }
    void fileReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, result);
        QFETCH(int, vertices);
        QFETCH(int, faces);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("gamut.txt"), text);
        QVERIFY(!path.isEmpty());
        // The arrays have exactly the room named by the last two arguments of the call, 5 vertices
        // and 8 faces; the two must change together.
        float vertexData[5 * 3] = {};
        int faceData[8 * 3] = {};
        int vertexCount = -7;
        int faceCount = -7;
        QCOMPARE(readGamutBoundaryFile(path, vertexData, vertexCount, faceData, faceCount, 5, 8), result);
        QCOMPARE(vertexCount, vertices);
        QCOMPARE(faceCount, faces);
    }

    void fileValuesAndLoading()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("tetra.txt"), tetrahedronFile);
        GamutDescription gamut;
        QVERIFY(gamut.load(path));
        QVERIFY(gamut.ownsGeometry);
        QCOMPARE(gamut.vertexCount, 4);
        QCOMPARE(gamut.faceCount, 4);
        // Vertex 1 is L* 50, a* 10, b* 0, stored as (a*, b*, L*).
        QCOMPARE(gamut.vertices[3], 10.0f);
        QCOMPARE(gamut.vertices[4], 0.0f);
        QCOMPARE(gamut.vertices[5], 50.0f);
        QCOMPARE(gamut.faces[3 * 3 + 2], 0);
        // Loading prepares nothing: records and normals wait for rebuild.
        QCOMPARE(gamut.faceRecords[0].centroid[0], 0.0f);
        QCOMPARE(gamut.vertexNormals[0], 0.0f);
        gamut.rebuild();
        QCOMPARE(gamut.faceRecords[0].centroid[0], 10.0f / 3.0f);
        QVERIFY(gamut.vertexNormals[3] != 0.0f);
        // The faces point to one side consistently, so the records are wound
        // clockwise from outside: every record's normal points inwards.
        const float centre[3] = {2.5f, 2.5f, 52.5f};
        for (int f = 0; f < 4; ++f) {
            const FaceRecord& record = gamut.faceRecords[f];
            float normal[3];
            QVERIFY(GamutDescription::faceNormal(gamut.vertices + record.indices[0] * 3,
                                                 gamut.vertices + record.indices[1] * 3,
                                                 gamut.vertices + record.indices[2] * 3, normal));
            // The dot product of the normal with the way from the centre to the face; negative
            // means inwards. For face 0 the normal is (0, 0, 1) and the L* step 50 - 52.5, so it
            // is -2.5.
            double outward = 0.0;
            for (int k = 0; k < 3; ++k)
                outward += normal[k] * (record.centroid[k] - centre[k]);
            QVERIFY2(outward < 0.0, qPrintable(QString::number(f)));
        }

        // A file that cannot be opened changes nothing.
        QVERIFY(!gamut.load(dir.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(gamut.vertexCount, 4);
        QCOMPARE(gamut.vertices[3], 10.0f);

        // A broken file keeps what was read until the fault.
        const QString broken =
            writeFile(dir, QStringLiteral("broken.txt"), "Vertices\n0,p,50,0,0\n1,p,notanumber,7,0\n5,p,1,1,1\n");
        // The text notanumber reads as 0 and its line still counts, so vertex 1 becomes (7, 0, 0).
        // The fault is the next line, whose index is 5 where 2 is due.
        QVERIFY(!gamut.load(broken));
        QCOMPARE(gamut.vertexCount, 2);
        // The tetrahedron's 4 faces must not remain: they name vertices 2 and 3, and only two
        // vertices are left.
        QCOMPARE(gamut.faceCount, 0);
        QCOMPARE(gamut.vertices[3], 7.0f);
        QCOMPARE(gamut.vertices[5], 0.0f);
        gamut.rebuild();
        // In the tetrahedron this component was 1/3, since one of the three faces at vertex 0
        // points along +a*. Without faces it must be 0.
        QCOMPARE(gamut.vertexNormals[0], 0.0f);
    }

    void slotColoursFromThePalettes()
    {
        // The view has to exist first, because making it fills the shared palettes that
        // setLabelAndSlot takes its colours from.
        GamutWindow view;
        QCOMPARE(GamutWindow::gamutFaceColors.size(), 4);
        QCOMPARE(GamutWindow::gamutFaceColors.at(1), QColor(244, 109, 67));
        QCOMPARE(GamutWindow::gamutEdgeColors.at(3), QColor(74, 20, 134));

        GamutDescription slotted;
        slotted.setLabelAndSlot(1, QStringLiteral("press.icc"), QStringLiteral("/p/press.icc"));
        QCOMPARE(slotted.faceColor, QColor(244, 109, 67));
        QCOMPARE(slotted.edgeColor, QColor(215, 48, 39));
        QCOMPARE(slotted.displayFlags, 7);

        // The slots just past either end of the four colours. Label and path are still stored, but
        // colours and flags stay. The flags start at 5 so that a wrongly applied 7 would show.
        for (int slot : {4, -1}) {
            GamutDescription outside;
            outside.displayFlags = 5;
            outside.setLabelAndSlot(slot, QStringLiteral("fifth.icc"), QStringLiteral("/p/fifth.icc"));
            QCOMPARE(outside.label, QStringLiteral("fifth.icc"));
            QCOMPARE(outside.profilePath, QStringLiteral("/p/fifth.icc"));
            QCOMPARE(outside.faceColor, QColor(0, 255, 0));
            QCOMPARE(outside.edgeColor, QColor(255, 255, 255));
            QCOMPARE(outside.displayFlags, 5);
        }
    }

    void defaultsAndRelease()
    {
        QCOMPARE(degreesToRadians(180.0), M_PI);
        // These come from new[] because the object is about to own them and release() will delete
        // them; a vector's storage could not be handed over like this.
        auto* vertices = new float[9]{0, 0, 0, 1, 0, 0, 0, 1, 0};
        auto* faces = new int[3]{0, 1, 2};
        GamutDescription gamut(vertices, 3, faces, 1);
        gamut.ownsGeometry = true;
        gamut.label = QStringLiteral("kept");
        gamut.alpha = 3;
        gamut.release();
        QVERIFY(!gamut.vertices && !gamut.faces && !gamut.vertexNormals && !gamut.faceRecords);
        QCOMPARE(gamut.vertexCount, 0);
        // release() gives up the arrays, while setDefaults() resets the look: alpha returns from 3
        // to 100, but the label is not among the defaults and stays.
        gamut.setDefaults();
        QCOMPARE(gamut.alpha, 100);
        QCOMPARE(gamut.label, QStringLiteral("kept"));
    }
};

PALIMOR_TEST_MAIN(tst_GamutDescription)
#include "tst_GamutDescription.moc"
