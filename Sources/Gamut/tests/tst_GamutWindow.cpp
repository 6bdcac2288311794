/*
 * Exercises GamutWindow from three sides: its reaction to angles, mouse and wheel, the functions
 * that turn profiles or measured patches into geometry, and the frames it renders. Geometry
 * travels as flat arrays, with a, b and L* per vertex and three indices per triangle; a null
 * pointer with a count of -1 means that nothing could be made. The helpers supply patches, hold a
 * boundary, compute a reference volume independently of the view and count pixels. The rendering
 * tests need a valid OpenGL context and skip without one.
 */
#include "GamutDescription.h"
#include "GamutWindow.h"
#include "LabColorValue.h"
#include "TestEnvironment.h"

#include <lcms2.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Both profiles are read from fixed system locations. If this one cannot be opened,
// badAndPrinterProfiles fails instead of skipping.
const QString srgbProfile = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
const QString printerProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

// Gives every patch an M2 value, because one patch without it makes gamutFromMeasurements reject
// the whole list.
Quvx::PatchList_t measuredPatches(const std::vector<std::array<double, 3>>& labs)
{
    Quvx::PatchList_t patches;
    for (const auto& lab : labs) {
        Quvx::Patch patch;
        patch.addMeasuredColor(ILLUMINATION_M2, new Quvx::LabColorValue(lab[0], lab[1], lab[2]));
        patches.append(patch);
    }
    return patches;
}

// A boundary taken from the view, freed with the test.
struct Boundary
{
    // The pointers start null and delete[] ignores null, so a path that yields no boundary needs
    // no special case in the destructor.
    float* vertices = nullptr;
    int* faces = nullptr;
    int vertexCount = 0;
    int faceCount = 0;

    // The single patch is needed even though the path supplies the profile: an empty list gives no
    // boundary, as profileGamutNeedsPatchesMeasurementsAndAPath checks.
    explicit Boundary(const QString& path)
    {
        GamutWindow::gamutFromProfile(measuredPatches({{50, 0, 0}}), true, path, vertices, vertexCount, faces,
                                      faceCount);
    }
    ~Boundary()
    {
        delete[] vertices;
        delete[] faces;
    }
};

// Volume of the tetrahedron between the origin and one triangle, computed as p · (q × r) / 6. For
// p, q, r on the three unit axes it is 1/6, and swapping two corners makes it -1/6. Summed over a
// closed, consistently wound surface, the parts outside the solid cancel, wherever the origin
// lies. The casts to double keep the products from being rounded to float.
double signedVolume(const float* p, const float* q, const float* r)
{
    return (double(p[0]) * (double(q[1]) * r[2] - double(q[2]) * r[1])
            - double(p[1]) * (double(q[0]) * r[2] - double(q[2]) * r[0])
            + double(p[2]) * (double(q[0]) * r[1] - double(q[1]) * r[0]))
        / 6.0;
}

// The volume that the surface of the profile's RGB cube encloses in
// L*a*b*, the cube's faces sampled on a grid through LittleCMS.
double rgbCubeVolume(const QString& path, int steps)
{
    cmsHPROFILE rgb = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // With the double formats, device values from 0 to 1 go in and real L*, a*, b* come out, so
    // the reference suffers no 8 or 16 bit rounding.
    cmsHTRANSFORM transform =
        cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    double volume = 0.0;
    // Places a point on the cube face where the channel axis equals fixed. The other two channels
    // follow cyclically: for axis 2, u goes to channel 0 and v to channel 1. This keeps u, v and
    // axis right-handed for all three axes, which the sign rule in the loop relies on.
    const auto toLab = [&](int axis, double fixed, double u, double v, float* out) {
        double device[3];
        device[axis] = fixed;
        device[(axis + 1) % 3] = u;
        device[(axis + 2) % 3] = v;
        cmsCIELab value;
        cmsDoTransform(transform, device, &value, 1);
        // Stored as a, b, L, the order the view uses for its vertices.
        out[0] = float(value.a);
        out[1] = float(value.b);
        out[2] = float(value.L);
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (double fixed : {0.0, 1.0}) {
            // With 32 steps this gives 6 faces × 32 × 32 cells × 2 = 12288 triangles. Neighbouring
            // cells derive a shared corner from the same quotient, so the sampled surface has no
            // cracks.
            for (int i = 0; i < steps; ++i) {
                for (int j = 0; j < steps; ++j) {
                    float p00[3], p10[3], p11[3], p01[3];
                    const double u0 = double(i) / steps, u1 = double(i + 1) / steps;
                    const double v0 = double(j) / steps, v1 = double(j + 1) / steps;
                    toLab(axis, fixed, u0, v0, p00);
                    toLab(axis, fixed, u1, v0, p10);
                    toLab(axis, fixed, u1, v1, p11);
                    toLab(axis, fixed, u0, v1, p01);
                    // The face at 1 faces along +axis, the one at 0 against it.
                    const double sign = fixed > 0.5 ? 1.0 : -1.0;
                    // Each cell is split along its p00 to p11 diagonal into two triangles of equal
                    // winding, so one sign serves both.
                    volume += sign * (signedVolume(p00, p10, p11) + signedVolume(p00, p11, p01));
                }
            }
        }
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(lab);
    cmsCloseProfile(rgb);
    // The conversion to L*a*b* may mirror the orientation of the cube, which flips the sign of the
    // whole sum, so only the magnitude is returned.
    return std::abs(volume);
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    // The file is closed when it goes out of scope, so its bytes are written out before the caller
    // opens the returned path. A failed open or a short write gives an empty string instead.
    return file.fileName();
}

// Pixels of a magenta hue, a colour none of the axes has.
int magentaPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Comparing channels with each other, not with a fixed colour, lets shaded faces count
            // too: (120, 0, 120) is a hit, the grey background (100, 100, 100) is not.
            if (c.red() > c.green() + 40 && c.blue() > c.green() + 40)
                ++count;
        }
    }
    return count;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons)
{
    // A move reports no button of its own, only those held. For a press the mask is cast to a
    // single button, so callers pass exactly one.
    QMouseEvent event(type, position, widget->mapToGlobal(position),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButton(int(buttons)), buttons,
                      Qt::NoModifier);
    // Delivered synchronously, so the tests can read the view's new state on the next line.
    QCoreApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget* widget, int delta)
{
    // The delta goes in as a vertical angle delta, where 120 is one notch of a common wheel. The
    // pixel delta stays empty.
    QWheelEvent event(QPointF(10, 10), QPointF(widget->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

}

// Qt Test runs each private slot as a test, except those ending in _data, which fill the rows for
// the slot of the same name. The class has no fields and every test builds its own objects, so no
// test depends on another having run.
class tst_GamutWindow : public QObject
{
    Q_OBJECT

private slots:
    // The rows agree with (angle + 360) % 360 in C++ integers: -30 gives 330 and 400 gives 40, but
    // -400 becomes -40 % 360, which stays -40 because the remainder takes the sign of the
    // dividend. Stored angles can therefore be negative.
    void anglesWrapInIntegerArithmetic_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<double>("stored");
        QTest::newRow("-30") << -30 << 330.0;
        QTest::newRow("-400") << -400 << -40.0;
        QTest::newRow("400") << 400 << 40.0;
        QTest::newRow("359") << 359 << 359.0;
    }
    void anglesWrapInIntegerArithmetic()
    {
        QFETCH(int, angle);
        QFETCH(double, stored);
        GamutWindow view;
        // The starting angles are pinned here because mouseTurnsPansAndZooms counts from them.
        QCOMPARE(view.tilt, 40.0);
        QCOMPARE(view.rotation, 20.0);
        view.setTilt(angle);
        view.setRotation(angle);
        QCOMPARE(view.tilt, stored);
        QCOMPARE(view.rotation, stored);
        // The axis position stops at its lower bound of -50 instead of wrapping as the angles do.
        view.setZAxisValue(-80);
        QCOMPARE(view.zAxisValue, -50);
    }

    void mouseTurnsPansAndZooms()
    {
        GamutWindow view;
        view.resize(200, 200);
        // The press sets the point from which the first move is measured; each later move is
        // measured from the one before it.
        sendMouse(&view, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
        // Half a degree per pixel, truncated: one pixel down keeps 40, one up gives 39.
        sendMouse(&view, QEvent::MouseMove, QPoint(50, 51), Qt::LeftButton);
        QCOMPARE(view.tilt, 40.0);
        // One pixel left and one up from (50, 51): 40 - 0.5 = 39.5 and 20 - 0.5 = 19.5, truncated
        // to 39 and 19. The truncated value is what gets stored, so slow drags are not symmetric.
        sendMouse(&view, QEvent::MouseMove, QPoint(49, 50), Qt::LeftButton);
        QCOMPARE(view.tilt, 39.0);
        QCOMPARE(view.rotation, 19.0);
        // 20 pixels right and 40 down add 10 to the rotation and 20 to the tilt: 19 + 10 = 29 and
        // 39 + 20 = 59.
        sendMouse(&view, QEvent::MouseMove, QPoint(69, 90), Qt::LeftButton);
        QCOMPARE(view.tilt, 59.0);
        QCOMPARE(view.rotation, 29.0);
        // With the right button, 10 pixels right and 10 up pan by a tenth of a unit each. Upward
        // movement counts as positive although widget y grows downwards.
        sendMouse(&view, QEvent::MouseMove, QPoint(79, 80), Qt::RightButton);
        QCOMPARE(view.panX, 1.0);
        QCOMPARE(view.panY, 1.0);
        QCOMPARE(view.lastMousePos, QPoint(79, 80));

        // One notch adds 120 × 0.04 = 4.8 to the offset.
        sendWheel(&view, 120);
        QCOMPARE(view.zoomOffset, 4.8f);
        // Steps that would bring the visible extent to 10 or below are ignored.
        sendWheel(&view, -120 * 66);
        QCOMPARE(view.zoomOffset, 4.8f);
        // One notch fewer takes off 312 and leaves -307.2, which is still accepted, so the two
        // calls enclose the limit.
        sendWheel(&view, -120 * 65);
        QCOMPARE(view.zoomOffset, 4.8f - 312.0f);
    }

    // Reference values of CIE L*a*b* (D65) against sRGB: white, black, the
    // sRGB primaries, mid grey; far outside the gamut the channels clamp.
    void labToDisplayRgbFollowsTheSrgbFormula_data()
    {
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::newRow("white") << 100.0 << 0.0 << 0.0 << 255.0 << 255.0 << 255.0;
        QTest::newRow("black") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("red") << 53.2408 << 80.0925 << 67.2032 << 255.0 << 0.0 << 0.0;
        QTest::newRow("green") << 87.7347 << -86.1827 << 83.1793 << 0.0 << 255.0 << 0.0;
        QTest::newRow("blue") << 32.2970 << 79.1875 << -107.8602 << 0.0 << 0.0 << 255.0;
        // Y = ((50 + 16) / 116)³ ≈ 0.184, and the sRGB curve turns this into 0.466 × 255 ≈ 118.9.
        QTest::newRow("mid grey") << 50.0 << 0.0 << 0.0 << 118.9 << 118.9 << 118.9;
        // Y = 1 / 903.3 ≈ 0.0011 lies below the sRGB threshold, where the curve is a plain factor:
        // 0.0011 × 12.92 × 255 ≈ 3.65.
        QTest::newRow("dark grey, linear part") << 1.0 << 0.0 << 0.0 << 3.65 << 3.65 << 3.65;
        QTest::newRow("beyond red") << 50.0 << 120.0 << 0.0 << 255.0 << 0.0 << 124.25;
    }
    void labToDisplayRgbFollowsTheSrgbFormula()
    {
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        double rgb[3];
        GamutWindow::labToDisplayRgb(L, a, b, rgb);
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        // Wide enough for the rounding of the reference values, yet about half a display step.
        const double tolerance = 0.6;
        QVERIFY2(std::abs(rgb[0] - red) < tolerance, qPrintable(QString::number(rgb[0])));
        QVERIFY2(std::abs(rgb[1] - green) < tolerance, qPrintable(QString::number(rgb[1])));
        QVERIFY2(std::abs(rgb[2] - blue) < tolerance, qPrintable(QString::number(rgb[2])));
        for (double channel : rgb)
            QVERIFY(channel >= 0.0 && channel <= 255.0);
    }

    // The engine's boundary of Debian's sRGB profile is a closed surface of
    // sphere topology enclosing the volume of the profile's RGB cube.
    void srgbBoundaryIsClosedWithTheCubesVolume()
    {
        const Boundary boundary(srgbProfile);
        QVERIFY(boundary.vertexCount > 100);
        QVERIFY(boundary.faceCount > 100);
        // Two views of the same edges: directed counts each from/to pair and so reveals winding,
        // while edges stores the smaller index first, so both directions fall on one entry and its
        // size is the number of edges.
        QHash<quint64, int> directed;
        QSet<quint64> edges;
        double volume = 0.0;
        for (int f = 0; f < boundary.faceCount; ++f) {
            const int* face = boundary.faces + f * 3;
            for (int k = 0; k < 3; ++k) {
                const int from = face[k];
                const int to = face[(k + 1) % 3];
                // Every corner is once the start of an edge, so checking from covers the whole
                // face before its vertices are read below.
                QVERIFY(from >= 0 && from < boundary.vertexCount);
                ++directed[quint64(from) << 32 | quint64(to)];
                edges.insert(quint64(std::min(from, to)) << 32 | quint64(std::max(from, to)));
            }
            volume += signedVolume(boundary.vertices + face[0] * 3, boundary.vertices + face[1] * 3,
                                   boundary.vertices + face[2] * 3);
        }
        // Euler's formula: vertices minus edges plus faces is 2 for a closed surface without
        // holes, as with a tetrahedron, 4 - 6 + 4. A handle would lower the result by 2.
        QCOMPARE(boundary.vertexCount - edges.size() + boundary.faceCount, 2);
        // Every edge is used once in each direction.
        for (auto it = directed.cbegin(); it != directed.cend(); ++it) {
            QCOMPARE(it.value(), 1);
            // Swapping the 32 bit halves of the key gives the opposite direction: 3 to 7 becomes 7
            // to 3. Both must occur, or the surface has a gap or a face wound the wrong way.
            QVERIFY(directed.contains((it.key() & 0xffffffffu) << 32 | it.key() >> 32));
        }
        // The winding decides the sign of the sum, so magnitudes are compared. The 2 percent leave
        // room for two different samplings of the same curved surface.
        const double expected = rgbCubeVolume(srgbProfile, 32);
        QVERIFY2(std::abs(std::abs(volume) - expected) < 0.02 * expected,
                 qPrintable(QStringLiteral("%1 against %2").arg(std::abs(volume)).arg(expected)));
    }

    void profileGamutNeedsPatchesMeasurementsAndAPath()
    {
        // Deliberately invalid starting values show that the outputs are overwritten. The function
        // must not free what it is handed, since address 1 was never allocated.
        float* vertices = reinterpret_cast<float*>(1);
        int* faces = reinterpret_cast<int*>(1);
        int vertexCount = 5;
        int faceCount = 5;
        const Quvx::PatchList_t patches = measuredPatches({{50, 0, 0}});
        GamutWindow::gamutFromProfile({}, true, srgbProfile, vertices, vertexCount, faces, faceCount);
        QVERIFY(!vertices && !faces);
        QCOMPARE(vertexCount, -1);
        QCOMPARE(faceCount, -1);
        GamutWindow::gamutFromProfile(patches, false, srgbProfile, vertices, vertexCount, faces, faceCount);
        QCOMPARE(vertexCount, -1);
        GamutWindow::gamutFromProfile(patches, true, QString(), vertices, vertexCount, faces, faceCount);
        QCOMPARE(vertexCount, -1);
    }

    // A corrupt or missing profile gives nothing; a printer profile gives
    // its CMYK gamut. None of them crashes.
    void badAndPrinterProfiles()
    {
        QTemporaryDir dir;
        QFile original(srgbProfile);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        // 600 equal bytes are longer than the 128 byte ICC header but hold no valid one, whereas
        // the 200 byte cut keeps a genuine header and loses the data after it.
        for (const QString& path : {writeBytes(dir, QStringLiteral("garbage.icc"), QByteArray(600, 'x')),
                                    writeBytes(dir, QStringLiteral("truncated.icc"), bytes.left(200)),
                                    dir.filePath(QStringLiteral("missing.icc"))}) {
            const Boundary boundary(path);
            QVERIFY2(!boundary.vertices && !boundary.faces, qPrintable(path));
            QCOMPARE(boundary.vertexCount, -1);
            QCOMPARE(boundary.faceCount, -1);
        }

        const Boundary cmyk(printerProfile);
        QVERIFY(cmyk.vertexCount > 0 && cmyk.faceCount > 0);
        for (int i = 0; i < cmyk.faceCount * 3; ++i)
            QVERIFY(cmyk.faces[i] >= 0 && cmyk.faces[i] < cmyk.vertexCount);
        // Index 2 of each vertex is L*, which runs from 0 to 100; the half unit on either side
        // absorbs rounding.
        for (int i = 0; i < cmyk.vertexCount; ++i)
            QVERIFY(cmyk.vertices[i * 3 + 2] >= -0.5f && cmyk.vertices[i * 3 + 2] <= 100.5f);
    }

    void sourceAndDestinationSolids()
    {
        GamutWindow view;
        GamutDescription* source = nullptr;
        GamutDescription* destination = nullptr;
        const Quvx::PatchList_t patches = measuredPatches({{50, 0, 0}});
        // The fourth argument chooses which solid is rebuilt, here the source. The last two set
        // the visibility of source and destination.
        view.onUpdateGamutGraph(srgbProfile, patches, true, true, &source, &destination, true, false);
        QVERIFY(source);
        QVERIFY(!destination);
        QCOMPARE(source->label, QStringLiteral("Source:  sRGB.icc"));
        QCOMPARE(source->profilePath, srgbProfile);
        QCOMPARE(source->faceColor, QColor(49, 130, 189));
        QCOMPARE(source->edgeColor, QColor(8, 81, 156));
        QCOMPARE(source->displayFlags, 7);
        QCOMPARE(source->alpha, 100);
        QVERIFY(source->ownsGeometry);
        QCOMPARE(view.gamutDescriptions, QList<GamutDescription*>{source});
        QVERIFY(!view.gamutDepthTesting);

        // Only the destination is rebuilt, yet the visibility arguments reach both solids: the
        // source is hidden by the same call.
        view.onUpdateGamutGraph(printerProfile, patches, true, false, &source, &destination, false, true);
        QVERIFY(destination);
        QCOMPARE(destination->label, QStringLiteral("Destination:  default_cmyk.icc"));
        QCOMPARE(destination->faceColor, QColor(244, 109, 67));
        QCOMPARE(destination->edgeColor, QColor(215, 48, 39));
        QCOMPARE(view.gamutDescriptions, (QList<GamutDescription*>{source, destination}));
        QVERIFY(!source->visible);
        QVERIFY(destination->visible);
        QCOMPARE(view.profileName, printerProfile);

        // A profile that gives no boundary leaves both solids and the list.
        GamutDescription* kept = destination;
        view.onUpdateGamutGraph(QStringLiteral("/nonexistent/broken.icc"), patches, true, false, &source,
                                &destination, true, true);
        QCOMPARE(destination, kept);
        // The call asked for both to be visible, but the source stays hidden: a failed update does
        // not apply the visibility arguments, although the profile name has already changed.
        QVERIFY(!source->visible);
        QCOMPARE(view.profileName, QStringLiteral("/nonexistent/broken.icc"));

        // Without a path the measured colours become a cloud of markers.
        view.onUpdateGamutGraph(QString(), measuredPatches({{50, 10, 10}, {70, -20, 5}}), true, false, &source,
                                &destination, true, true);
        QVERIFY(destination != kept);
        QCOMPARE(destination->displayFlags, 8);
        QCOMPARE(destination->vertexCount, 2);
        // Index 3 is the a value of the second patch, as each vertex takes three floats.
        QCOMPARE(destination->vertices[3], -20.0f);
        QCOMPARE(destination->label, QStringLiteral("Destination:  "));

        // No measurements and no path: only the name changes.
        QVERIFY(source->visible);
        // Both values are set against what a successful update leaves behind, so a call that ought
        // to change only the name would give itself away.
        source->visible = false;
        view.gamutDepthTesting = true;
        view.onUpdateGamutGraph(QString(), patches, false, true, &source, &destination, true, true);
        QCOMPARE(view.profileName, QString());
        QVERIFY(view.gamutDepthTesting);
        QVERIFY(!source->visible);
        // A path with no patches yields no solid either.
        kept = source;
        view.onUpdateGamutGraph(srgbProfile, {}, true, true, &source, &destination, true, true);
        QCOMPARE(source, kept);
        QVERIFY(view.gamutDepthTesting);
        // The solids handed back through the two pointers are freed by the test, not by the view.
        delete source;
        delete destination;
    }

    void measuredColoursNeedAnM2ValueOnEveryPatch()
    {
        Quvx::PatchList_t patches = measuredPatches({{50, 10, 10}, {60, 0, 0}});
        float* vertices = nullptr;
        int count = 0;
        GamutWindow::gamutFromMeasurements(patches, true, vertices, count);
        QCOMPARE(count, 2);
        QCOMPARE(vertices[2], 50.0f);
        QCOMPARE(vertices[0], 10.0f);
        delete[] vertices;
        // An empty patch at the end voids the two good ones before it: the result is null and -1,
        // not a shorter list. The pointer passed in has just been deleted, so the function must
        // overwrite it without freeing it.
        patches.append(Quvx::Patch());
        GamutWindow::gamutFromMeasurements(patches, true, vertices, count);
        QVERIFY(!vertices);
        QCOMPARE(count, -1);
    }

    // Under Xvfb with Mesa: the frame shows the axes on the background and
    // an opaque solid in its face colour.
    void frameShowsTheSolid()
    {
        GamutWindow view;
        view.resize(240, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (!view.isValid())
            QSKIP("no OpenGL context on this display");
        // Paints at once instead of waiting for the event loop, so the grabbed frame reflects the
        // state set just before.
        view.updateGL();
        const QImage empty = view.grabFrameBuffer();
        QCOMPARE(empty.size(), QSize(240, 240));
        QCOMPARE(empty.pixelColor(3, 3), QColor(100, 100, 100));
        // The magenta count must start at zero, otherwise the later counts would say nothing about
        // the solid.
        QCOMPARE(magentaPixels(empty), 0);
        // The axes are drawn: a white L* axis above the centre.
        int white = 0;
        for (int y = 0; y < empty.height(); ++y)
            white += empty.pixelColor(120, y) == QColor(255, 255, 255) ? 1 : 0;
        QVERIFY(white > 10);

        // Declared before the solid and so destroyed after it, which keeps the arrays alive as
        // long as the solid refers to them.
        const Boundary boundary(srgbProfile);
        GamutDescription solid(boundary.vertices, boundary.vertexCount, boundary.faces, boundary.faceCount);
        solid.faceColor = QColor(255, 0, 255);
        solid.displayFlags = GamutDescription::FilledFaces;
        view.setGamutDescriptions({&solid});
        view.updateGL();
        const QImage filled = view.grabFrameBuffer();
        QVERIFY2(magentaPixels(filled) > 2000, qPrintable(QString::number(magentaPixels(filled))));
        QCOMPARE(filled.pixelColor(3, 3), QColor(100, 100, 100));

        // The plain shading draws the same solid; translucent faces with
        // edges (here at full opacity) too.
        view.EnableImprovedShadingMode(false);
        view.updateGL();
        QVERIFY(magentaPixels(view.grabFrameBuffer()) > 2000);
        view.EnableImprovedShadingMode(true);
        solid.displayFlags = 7;
        solid.alpha = 255;
        solid.edgeColor = QColor(255, 0, 255);
        view.updateGL();
        QVERIFY(magentaPixels(view.grabFrameBuffer()) > 2000);
        // At the usual alpha of 100 the grey background shows through.
        solid.alpha = 100;
        solid.displayFlags = 3;
        view.updateGL();
        const QColor blended = view.grabFrameBuffer().pixelColor(120, 140);
        // With ordinary blending and no shading, one layer at alpha 100 leaves 100 × 155 / 255 ≈
        // 61 of the background's green and two layers leave about 37, while opaque magenta leaves
        // none. Red above green rules out a pixel that shows bare background.
        QVERIFY2(blended.green() > 30 && blended.red() > blended.green(), qPrintable(blended.name()));

        // Hidden, it is gone again.
        solid.visible = false;
        view.updateGL();
        QCOMPARE(magentaPixels(view.grabFrameBuffer()), 0);
    }

    // A cloud of measured colours draws only markers, each in its own colour.
    void cloudMarkersTakeTheirOwnColours()
    {
        GamutWindow view;
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (!view.isValid())
            QSKIP("no OpenGL context on this display");
        // sRGB orange (255, 128, 0) in L*a*b* (D65).
        std::vector<float> orange{42.83f, 74.03f, 67.05f};
        GamutDescription cloud(orange.data(), 1, nullptr, 0);
        cloud.displayFlags = GamutDescription::VertexMarkers;
        // A marker this large covers far more than the 100 pixels asked for below, even if it is
        // drawn round.
        view.vertexMarkerSize = 40.0f;
        view.setGamutDescriptions({&cloud});
        view.updateGL();
        const QImage image = view.grabFrameBuffer();
        int marker = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The narrow bounds demand the colour itself: a marker darkened by shading or
                // taking the solid's face colour would not count.
                marker += c.red() >= 250 && std::abs(c.green() - 128) <= 3 && c.blue() <= 3 ? 1 : 0;
            }
        }
        QVERIFY2(marker > 100, qPrintable(QString::number(marker)));
    }

    // The view draws the first 20 solids of its list; empty and degenerate
    // solids draw nothing and do not crash.
    void onlyTheFirstTwentySolidsAreDrawn()
    {
        GamutWindow view;
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (!view.isValid())
            QSKIP("no OpenGL context on this display");
        const Boundary boundary(srgbProfile);
        GamutDescription solid(boundary.vertices, boundary.vertexCount, boundary.faces, boundary.faceCount);
        solid.faceColor = QColor(255, 0, 255);
        solid.edgeColor = QColor(255, 0, 255);
        solid.displayFlags = 13;

        // Three vertices at the same place, joined into two triangles without area and without a
        // usable normal.
        std::vector<float> point{0, 0, 50, 0, 0, 50, 0, 0, 50};
        std::vector<int> flat{0, 1, 2, 2, 1, 0};
        std::vector<std::unique_ptr<GamutDescription>> others;
        QList<GamutDescription*> list;
        // Even positions get a degenerate solid and odd ones an empty one, 19 in all, so the real
        // solid appended afterwards is the twentieth and last to be drawn.
        for (int i = 0; i < 19; ++i) {
            if (i % 2)
                others.emplace_back(new GamutDescription());
            else
                others.emplace_back(new GamutDescription(point.data(), 3, flat.data(), 2));
            others.back()->displayFlags = 15;
            // The raw pointers stay valid while the vector grows, because reallocation moves the
            // unique_ptrs and not the solids they own.
            list.append(others.back().get());
        }
        list.append(&solid);
        view.setGamutDescriptions(list);
        for (bool sorting : {true, false}) {
            view.setGamutSorting(sorting);
            view.updateGL();
            QVERIFY(magentaPixels(view.grabFrameBuffer()) > 2000);
        }
        // One more entry at the front pushes the real solid to place 21, past the limit, so its
        // magenta must vanish. The loop above has left sorting off, so list order decides.
        list.insert(0, others.front().get());
        view.setGamutDescriptions(list);
        view.updateGL();
        QCOMPARE(magentaPixels(view.grabFrameBuffer()), 0);
    }
};

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included after the
// definition.
PALIMOR_TEST_MAIN(tst_GamutWindow)
#include "tst_GamutWindow.moc"
