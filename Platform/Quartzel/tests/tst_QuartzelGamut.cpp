/*
 * Checks the hull that the engine builds from an ICC profile, both as a triangle mesh and as an
 * inside-or-outside test for single colours. A test gets its hull and status from extract, then
 * either copies the mesh out through verticesOf and facesOf or puts colours to inGamut. Expected
 * colours are mostly worked out through LcmsLab on the same profile, so the hull is measured
 * against a separate conversion. Each test extracts the hulls it needs and the test class keeps no
 * state, so the tests can run in any order.
 */
#include "PrinterTestSupport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <utility>

// Gamut boundaries of profiles (closed Lab hulls) and gamut checks.
using namespace EngineTest;
using namespace PrinterTest;

namespace {

constexpr int Lab3D = 3;
// The two modes the engine accepts; refusals expects KZR_BAD_PARAMETER for 2, the next number up.
constexpr int ForChecks = 0;
constexpr int ForDrawing = 1;

// Owns one extracted hull together with the status of its extraction. After a refusal the handle
// is null, and unique_ptr then skips its deleter, so a failed Boundary needs no special care.
struct Boundary {
    std::unique_ptr<_QuvGamutBoundary, void (*)(QuvGamutBoundaryRef) noexcept> handle{nullptr,
                                                                                       QuvGamutBoundary3DRelease};
    // Set before the call, so that an extraction that never writes its status shows up in the
    // comparison with the expected one.
    KZRStatus status = -1;
};

Boundary extract(const QString& path, int dimensions = Lab3D, int mode = ForChecks)
{
    Boundary boundary;
    // The string made by text(path) is a temporary that lives until this full statement ends, so
    // the pointer stays valid for the whole call.
    boundary.handle.reset(QuvExtractGamutBoundary3DFromProfile(text(path).get(), dimensions, mode, &boundary.status));
    return boundary;
}

// Copies the hull's vertices out as Lab values, in index order, so that face indices fit the
// vector. One vertex that cannot be read empties the whole result rather than shifting the later
// indices; a null boundary has a count of 0 and gives an empty list too.
std::vector<cmsCIELab> verticesOf(QuvGamutBoundaryRef boundary)
{
    std::vector<cmsCIELab> vertices;
    const int count = QuvGetNumberOfGamutBoundaryVertices(boundary);
    for (int i = 0; i < count; ++i) {
        QuvColorRef vertex = nullptr;
        if (!QuvGetGamutBoundaryVertex(boundary, i, &vertex))
            return {};
        const std::vector<double> lab = coordinates(vertex);
        // Each vertex is handed out as a colour the caller must release. Its coordinates are
        // already in a vector of their own by now.
        QuvColorRelease(vertex);
        vertices.push_back({lab[0], lab[1], lab[2]});
    }
    return vertices;
}

std::vector<std::array<int, 3>> facesOf(QuvGamutBoundaryRef boundary)
{
    std::vector<std::array<int, 3>> faces;
    const int count = QuvGetNumberOfGamutBoundaryFaces(boundary);
    for (int j = 0; j < count; ++j) {
        // Starting from -1 means an index the engine leaves unwritten is reported by
        // closednessProblem as a bad face instead of passing as vertex 0.
        std::array<int, 3> ids{-1, -1, -1};
        if (!QuvGetGamutBoundaryFaceIDs(boundary, j, ids.data()))
            return {};
        faces.push_back(ids);
    }
    return faces;
}

// Closed and consistently oriented: every directed edge occurs once and its
// reverse once, so every edge lies in exactly two faces.
QString closednessProblem(const std::vector<std::array<int, 3>>& faces, int vertexCount)
{
    // Counts how often each edge is walked in each direction. Faces 0-1-2 and 0-2-1 form the
    // smallest closed case: the first walks 0-1, 1-2 and 2-0, the second 0-2, 2-1 and 1-0. Were
    // the second turned round, 0-1 would count 2 and 1-0 would be absent.
    std::map<std::pair<int, int>, int> directed;
    for (const auto& face : faces)
        for (int k = 0; k < 3; ++k) {
            const int from = face[size_t(k)], to = face[size_t((k + 1) % 3)];
            // Only the start of the edge is range-checked, which is enough: each corner of the
            // face is the start of one of its three edges. Equal ends mean a face collapsed to a
            // line.
            if (from < 0 || from >= vertexCount || from == to)
                return QStringLiteral("bad face %1 %2 %3").arg(face[0]).arg(face[1]).arg(face[2]);
            ++directed[{from, to}];
        }
    // The count of the reverse edge needs no look here beyond its presence, because the reverse is
    // an entry of its own and has its turn in this loop.
    for (const auto& [edge, count] : directed)
        if (count != 1 || directed.count({edge.second, edge.first}) != 1)
            return QStringLiteral("edge %1-%2 is not shared by exactly two faces").arg(edge.first).arg(edge.second);
    // An empty string means that no problem was found; hullsAreClosed tests for just that.
    return {};
}

bool inGamut(QuvGamutBoundaryRef boundary, const cmsCIELab& lab)
{
    return QuvColorInGamut(boundary, labColor(lab).get());
}

// Writes a valid single-channel profile into the folder, for the refusal of colour spaces the hull
// code does not take. The file lasts only as long as the caller's QTemporaryDir.
QString grayProfile(const QTemporaryDir& folder)
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE gray = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    // The curve can go at once, since lcms2 stores its own copy in the profile.
    cmsFreeToneCurve(gamma);
    const QString path = folder.filePath("gray.icc");
    cmsSaveProfileToFile(gray, QFile::encodeName(path).constData());
    cmsCloseProfile(gray);
    return path;
}

}

class TestQuartzelGamut : public QObject
{
    Q_OBJECT
private slots:
    void hullsAreClosed_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("mode");
        QTest::newRow("sRGB for checks") << "sRGB-Profile.icc" << ForChecks;
        QTest::newRow("sRGB for drawing") << "sRGB-Profile.icc" << ForDrawing;
        QTest::newRow("CMYK") << "CMYK-Profile.icc" << ForChecks;
        QTest::newRow("CMYK+4") << "CMYK_4-Profile.icc" << ForDrawing;
    }

    void hullsAreClosed()
    {
        QFETCH(QString, profile);
        QFETCH(int, mode);
        const Boundary boundary = extract(builtinProfile(profile), Lab3D, mode);
        QCOMPARE(boundary.status, KZR_SUCCESS);
        const std::vector<cmsCIELab> vertices = verticesOf(boundary.handle.get());
        const std::vector<std::array<int, 3>> faces = facesOf(boundary.handle.get());
        // Also catches the empty list that verticesOf returns on failure.
        QVERIFY(vertices.size() > 100);
        QVERIFY(!faces.empty());
        const QString problem = closednessProblem(faces, int(vertices.size()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Euler's formula of a closed surface of genus 0.
        std::set<std::pair<int, int>> edges;
        // Sorting the two ends makes 5-2 and 2-5 the same entry, so an edge shared by two faces is
        // counted once.
        for (const auto& face : faces)
            for (int k = 0; k < 3; ++k)
                edges.insert(std::minmax(face[size_t(k)], face[size_t((k + 1) % 3)]));
        // A cube with its sides cut into triangles gives 8 - 18 + 12 = 2. This finds what the edge
        // check cannot: a vertex no face uses raises the sum by one, and two separate closed hulls
        // give 4.
        QCOMPARE(int(vertices.size()) - int(edges.size()) + int(faces.size()), 2);
    }

    void drawingHullIsFiner()
    {
        const Boundary checks = extract(builtinProfile("sRGB-Profile.icc"), Lab3D, ForChecks);
        const Boundary drawing = extract(builtinProfile("sRGB-Profile.icc"), Lab3D, ForDrawing);
        QVERIFY(QuvGetNumberOfGamutBoundaryFaces(drawing.handle.get())
                > QuvGetNumberOfGamutBoundaryFaces(checks.handle.get()));
    }

    // Every vertex of the sRGB hull is an sRGB colour: back through the
    // profile it lands inside the RGB cube, and it is a boundary colour (at
    // least one channel at 0 or 255).
    void srgbVerticesAreSrgbBoundaryColours()
    {
        const Boundary boundary = extract(builtinProfile("sRGB-Profile.icc"));
        const LcmsLab srgb(builtinProfile("sRGB-Profile.icc"), TYPE_RGB_DBL);
        QVERIFY(srgb.isValid());
        for (const cmsCIELab& vertex : verticesOf(boundary.handle.get())) {
            double rgb[3];
            srgb.device(vertex, rgb);
            const double lowest = std::min({rgb[0], rgb[1], rgb[2]}), highest = std::max({rgb[0], rgb[1], rgb[2]});
            // RGB runs from 0 to 1 here, so the tolerance of 0.002 is about half a step of an
            // 8-bit channel (0.51 of 255).
            QVERIFY2(lowest > -0.002 && highest < 1.002,
                     qPrintable(QString("vertex %1 %2 %3").arg(vertex.L).arg(vertex.a).arg(vertex.b)));
            // One channel at either end is enough: 0.5, 0.3, 0 lies on the surface of the cube,
            // while 0.5, 0.3, 0.2 lies within it and fails.
            QVERIFY(lowest < 0.002 || highest > 0.998);
        }
    }

    // The lightness of the CMYK hull runs from the darkest overprint of
    // solid inks to the paper.
    void cmykVerticesLieBetweenBlackAndPaper()
    {
        const Boundary boundary = extract(builtinProfile("CMYK-Profile.icc"));
        const LcmsLab cmyk(builtinProfile("CMYK-Profile.icc"), TYPE_CMYK_DBL);
        const double paper[4] = {0, 0, 0, 0};
        const double paperL = cmyk.lab(paper).L;
        double blackL = paperL;
        // Each bit of corner switches one ink fully on, the factors making up for the bit's value:
        // corner & 8 is 0 or 8, and 12.5 * 8 = 100. Corner 11 is 1 + 2 + 8 and so gives 100, 100,
        // 0, 100. All 16 are tried because the darkest overprint need not be the one with every
        // ink.
        for (int corner = 0; corner < 16; ++corner) {
            const double solids[4] = {100.0 * (corner & 1), 50.0 * (corner & 2), 25.0 * (corner & 4),
                                      12.5 * (corner & 8)};
            blackL = std::min(blackL, cmyk.lab(solids).L);
        }
        double lightest = 0, darkest = 100;
        for (const cmsCIELab& vertex : verticesOf(boundary.handle.get()))
            lightest = std::max(lightest, vertex.L), darkest = std::min(darkest, vertex.L);
        QVERIFY(std::fabs(lightest - paperL) < 0.1);
        QVERIFY2(std::fabs(darkest - blackL) < 0.5, qPrintable(QString("%1 %2").arg(darkest).arg(blackL)));
    }

    // Colours of the device pulled towards the neutral axis are inside;
    // pushed away from it, or beyond paper and black, they are outside.
    void knownColoursInAndOut_data()
    {
        // Device values follow lcms2's floating-point scales, 0 to 1 for RGB and 0 to 100 for CMYK
        // inks. The number of values in a row must fit isRgb, since they are passed on as a bare
        // pointer.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<std::vector<double>>("device");
        QTest::addColumn<bool>("isRgb");
        QTest::newRow("sRGB red") << "sRGB-Profile.icc" << std::vector<double>{1, 0, 0} << true;
        QTest::newRow("sRGB green") << "sRGB-Profile.icc" << std::vector<double>{0, 1, 0} << true;
        QTest::newRow("sRGB blue") << "sRGB-Profile.icc" << std::vector<double>{0, 0, 1} << true;
        QTest::newRow("sRGB yellow") << "sRGB-Profile.icc" << std::vector<double>{1, 1, 0} << true;
        QTest::newRow("sRGB dark cyan") << "sRGB-Profile.icc" << std::vector<double>{0, 0.4, 0.4} << true;
        QTest::newRow("CMYK cyan") << "CMYK-Profile.icc" << std::vector<double>{100, 0, 0, 0} << false;
        QTest::newRow("CMYK red") << "CMYK-Profile.icc" << std::vector<double>{0, 100, 100, 0} << false;
        QTest::newRow("CMYK yellow") << "CMYK-Profile.icc" << std::vector<double>{0, 0, 100, 0} << false;
        QTest::newRow("CMYK dark blue") << "CMYK-Profile.icc" << std::vector<double>{100, 100, 0, 30} << false;
    }

    void knownColoursInAndOut()
    {
        QFETCH(QString, profile);
        QFETCH(std::vector<double>, device);
        QFETCH(bool, isRgb);
        const Boundary boundary = extract(builtinProfile(profile));
        QCOMPARE(boundary.status, KZR_SUCCESS);
        const LcmsLab judge(builtinProfile(profile), isRgb ? TYPE_RGB_DBL : TYPE_CMYK_DBL);
        const cmsCIELab edge = judge.lab(device.data());
        // The device colour itself is not asked about: it may lie right on the hull, where
        // rounding could decide the answer. The factors 0.7 and 1.3 keep clear of that.
        QVERIFY(inGamut(boundary.handle.get(), scaledChroma(edge, 0.7)));
        QVERIFY(!inGamut(boundary.handle.get(), scaledChroma(edge, 1.3)));
    }

    // sRGB in floating point is unbounded, so whether a colour is in the
    // gamut is known exactly: its RGB values lie in 0-1. The check must agree
    // for every colour not within a hair of the boundary.
    void srgbCheckAgreesWithExactAnswer()
    {
        const Boundary boundary = extract(builtinProfile("sRGB-Profile.icc"));
        const LcmsLab srgb(builtinProfile("sRGB-Profile.icc"), TYPE_RGB_DBL);
        // The fixed seed repeats the same colours in every run, so a failure can be reproduced.
        QRandomGenerator random(7);
        int inside = 0, outside = 0;
        for (int i = 0; i < 3000; ++i) {
            const cmsCIELab lab{random.bounded(100.0), random.bounded(200.0) - 100, random.bounded(200.0) - 100};
            double rgb[3];
            srgb.device(lab, rgb);
            const double lowest = std::min({rgb[0], rgb[1], rgb[2]}), highest = std::max({rgb[0], rgb[1], rgb[2]});
            // The distance of the nearer limit: for 0.4, 0.5, 1.02 it is the 0.02 above 1, and the
            // colour is skipped. For -0.2, 0.5, 1.3 it is 0.2, so the colour is checked and
            // expected outside. The flat faces of the hull only approximate the curved boundary,
            // hence the gap.
            const double margin = std::min(std::fabs(lowest), std::fabs(highest - 1));
            if (margin < 0.03)
                continue;
            const bool exact = lowest > 0 && highest < 1;
            QCOMPARE(inGamut(boundary.handle.get(), lab), exact);
            ++(exact ? inside : outside);
        }
        // Makes sure the skipped colours left enough on both sides; otherwise a check that gave
        // one constant answer might pass.
        QVERIFY(inside > 100 && outside > 1000);
    }

    void neutralAxis()
    {
        for (const QString& profile : {QStringLiteral("sRGB-Profile.icc"), QStringLiteral("CMYK-Profile.icc")}) {
            const Boundary boundary = extract(builtinProfile(profile));
            const std::vector<cmsCIELab> vertices = verticesOf(boundary.handle.get());
            double lightest = 0, darkest = 100;
            for (const cmsCIELab& v : vertices)
                lightest = std::max(lightest, v.L), darkest = std::min(darkest, v.L);
            // The limits come from the hull itself, so no lightness is fixed for a profile. A hull
            // from L 10 to 95 would be asked about 52.5, 97 and 8.
            QVERIFY(inGamut(boundary.handle.get(), {(lightest + darkest) / 2, 0, 0}));
            QVERIFY(!inGamut(boundary.handle.get(), {lightest + 2, 0, 0}));
            QVERIFY(!inGamut(boundary.handle.get(), {darkest - 2, 0, 0}));
        }
    }

    // A CMYK printer reaches further into greens and less far into blues
    // than sRGB, seen through their hulls.
    void cmykAndSrgbDiffer()
    {
        const Boundary srgb = extract(builtinProfile("sRGB-Profile.icc"));
        const Boundary cmyk = extract(builtinProfile("CMYK-Profile.icc"));
        const cmsCIELab deepBlue{30, 60, -100};
        QVERIFY(inGamut(srgb.handle.get(), deepBlue));
        QVERIFY(!inGamut(cmyk.handle.get(), deepBlue));
    }

    void refusals()
    {
        QTemporaryDir folder;
        QCOMPARE(extract(folder.filePath("missing.icc")).status, KZR_FILE_OPEN_ERROR);
        QCOMPARE(extract(grayProfile(folder)).status, KZR_COLORSPACE_NOTSUPPORTED);
        QCOMPARE(extract(builtinProfile("Lab-Profile.icm")).status, KZR_COLORSPACE_NOTSUPPORTED);
        QCOMPARE(extract(builtinProfile("sRGB-Profile.icc"), 2).status, KZR_BAD_PARAMETER);
        QCOMPARE(extract(builtinProfile("sRGB-Profile.icc"), Lab3D, 2).status, KZR_BAD_PARAMETER);
        KZRStatus status = 0;
        QVERIFY(!QuvExtractGamutBoundary3DFromProfile(nullptr, Lab3D, ForChecks, &status));
        QCOMPARE(status, KZR_INVALID_HANDLE);
        QFile garbage(folder.filePath("garbage.icc"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(300, 'x'));
        // Closing writes out the buffered bytes before the engine reads the file by name.
        garbage.close();
        QCOMPARE(extract(garbage.fileName()).status, KZR_NOT_VALID_ICC);
    }

    // The accessors and the gamut check answer false or 0 for what they
    // cannot do, and never crash.
    void badQueries()
    {
        const Boundary boundary = extract(builtinProfile("sRGB-Profile.icc"));
        QuvGamutBoundaryRef gamut = boundary.handle.get();
        QuvColorRef vertex = nullptr;
        // The -7 is a marker: still finding it in ids[0] after the refused calls shows that they
        // did not write there.
        int ids[3] = {-7, -7, -7};
        QCOMPARE(QuvGetNumberOfGamutBoundaryVertices(nullptr), 0);
        QCOMPARE(QuvGetNumberOfGamutBoundaryFaces(nullptr), 0);
        QVERIFY(!QuvGetGamutBoundaryVertex(gamut, -1, &vertex));
        // Valid indices end at the count minus one, so the count itself is the first one too many.
        QVERIFY(!QuvGetGamutBoundaryVertex(gamut, QuvGetNumberOfGamutBoundaryVertices(gamut), &vertex));
        QVERIFY(!QuvGetGamutBoundaryVertex(gamut, 0, nullptr));
        QVERIFY(!vertex);
        QVERIFY(!QuvGetGamutBoundaryFaceIDs(gamut, QuvGetNumberOfGamutBoundaryFaces(gamut), ids));
        QVERIFY(!QuvGetGamutBoundaryFaceIDs(gamut, 0, nullptr));
        QCOMPARE(ids[0], -7);
        const Color grey = labColor({50, 0, 0});
        // The same grey passes here, so the refusals below that reuse it come from the bad
        // boundary and not from the colour.
        QVERIFY(QuvColorInGamut(gamut, grey.get()));
        QVERIFY(!QuvColorInGamut(nullptr, grey.get()));
        QVERIFY(!QuvColorInGamut(gamut, nullptr));
        const Color rgb = color({128, 128, 128}, kQuvColorSpace_RGB);
        QVERIFY(!QuvColorInGamut(gamut, rgb.get()));
        // The handle points to a live object of the wrong kind, a colour, which the check must
        // tell from a boundary.
        QVERIFY(!QuvColorInGamut(reinterpret_cast<QuvGamutBoundaryRef>(grey.get()), grey.get()));
        // LCh and XYZ colours are checked as the L*a*b* colours they are.
        const Color lch = color({50, 0, 0}, kQuvColorSpace_LCh);
        QVERIFY(QuvColorInGamut(gamut, lch.get()));
        QuvGamutBoundary3DRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelGamut)
#include "tst_QuartzelGamut.moc"
