#pragma once

#include "Patch.h"

#include <QColor>
#include <QGLWidget>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

#include <functional>

class GamutDescription;
struct FaceRecord;

// The OpenGL view of gamut solids in CIE L*a*b* (fixed-function GL) with
// coloured a*, b* and L* axes. The left mouse button turns the scene, the
// right one moves it, the wheel zooms. The view draws the solids it is given
// and never deletes them, except the one onUpdateGamutGraph replaces.
// Without an OpenGL context (the offscreen platform) it exists but draws
// nothing.
class QBoxLayout;

class GamutWindow : public QGLWidget
{
    Q_OBJECT
public:
    explicit GamutWindow(QWidget* parent = nullptr);
    ~GamutWindow() override;

    QSize sizeHint() const override;

    void setGamutDescriptions(const QList<GamutDescription*>& descriptions);
    void clearGamutDescriptions();
    // Grey background, white axes and vertex markers of 2.
    void setDefaultColors();
    // Same work as resizeGL, for views that paint on their own.
    void updateProjection(int width, int height);

    // The 3-D gamut boundary of the profile: vertices (a*, b*, L*) and face
    // vertex indices in new arrays for the caller (delete[]). Counts -1 and
    // no arrays without patches, measurements or a path, or when the engine
    // fails.
    static void gamutFromProfile(const Quvx::PatchList_t& patches, bool hasMeasurements, const QString& profilePath,
                                 float*& vertices, int& vertexCount, int*& faces, int& faceCount);
    // The patches' measured M2 colours as vertices (a*, b*, L*), or count -1
    // and no array.
    static void gamutFromMeasurements(const Quvx::PatchList_t& patches, bool hasMeasurements, float*& vertices,
                                      int& vertexCount);
    // Display sRGB (0-255 per channel, unrounded) of a D65-referenced Lab.
    static void labToDisplayRgb(double L, double a, double b, double* rgb);

    // Slot colours shared by all views, filled by the first view made.
    static QVector<QColor> gamutFaceColors;
    static QVector<QColor> gamutEdgeColors;

    static constexpr int maxDrawnSolids = 20;

    // Calls make once, when host is first shown. Each view needs an OpenGL
    // context and a native window: pages make theirs when they first show
    // (or when first asked for), so a window that shows none loads no GL.
    static void makeWhenFirstShown(QWidget* host, std::function<void()> make);
    // The same, just after host first paints: a page that opens with its view
    // shows before the OpenGL libraries load.
    static void makeAfterFirstPaint(QWidget* host, std::function<void()> make);
    // A view named "gamutWidget" with a transparent ground, put at index of
    // rows (the layout of its holder) and shown when the holder is.
    static GamutWindow* makeInPlace(QBoxLayout* rows, int index, int stretch = 0);

    QString profileName;
    double tilt = 40.0;
    double rotation = 20.0;
    double panX = 0.0;
    double panY = 0.0;
    double viewExtent = 320.0;
    double minViewExtent = 10.0;
    float zoomOffset = 0.0f;
    QPoint lastMousePos;
    float vertexMarkerSize = 1.0f;
    bool legendVisible = false;
    double abAxisLength = 256.0;
    double lAxisLength = 100.0;
    QColor backgroundColor = QColor(100, 100, 100);
    QColor axisColor = QColor(255, 255, 255);
    bool improvedShading = true;
    float lightAmbient = 0.14f;
    float lightSpecular = 0.13f;
    float lightDiffuse = 0.5f;
    bool gamutSorting = true;
    bool gamutDepthTesting = true;
    QList<GamutDescription*> gamutDescriptions;
    int zAxisValue = 0;

public slots:
    void setGamutSorting(bool gamutSortingON);
    void setGamutDepthTesting(bool depthTestingForGamutObjectsON);
    void setTilt(int angle);
    void setRotation(int angle);
    void setZAxisValue(int zValue);
    void SetBackgroundColor(QColor color);
    QColor GetBackgroundColor();
    void SetAxisColor(QColor color);
    void EnableImprovedShadingMode(bool enable);
    // Builds the source or destination solid of a device link from the
    // profile (or, without a path, from the measured colours), replaces the
    // one held in that slot and lists both with their show flags.
    void onUpdateGamutGraph(QString profileName, Quvx::PatchList_t patches, bool hasMeasurements, bool updateSource,
                            GamutDescription** sourceGamut, GamutDescription** destinationGamut, bool showSource,
                            bool showDestination);

protected slots:
    void animate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void setupLighting();
    void drawAxes();
    void drawGamutFaces(GamutDescription* gamut);
    void drawShadedFace(const GamutDescription* gamut, const FaceRecord& face);
    void drawGamutWireframe(GamutDescription* gamut);
    void drawGamutVertices(const GamutDescription* gamut);
    static void drawTetrahedron(float size, float x, float y, float z);
    static double interpolateLinear(const double* xs, const double* ys, int count, double x);

    struct DrawOrderEntry
    {
        GamutDescription* gamut = nullptr;
        float depth = 0.0f;
        QString label;
    };
    // Opaque solids before translucent ones, opaque ones by depth: -1, 0 or 1.
    static int compareGamuts(const DrawOrderEntry& first, const DrawOrderEntry& second);
    DrawOrderEntry drawOrder[maxDrawnSolids];
};
