/*
 * Draws gamut solids in L*a*b* space with fixed-function OpenGL and turns mouse input into view
 * angles, pan and zoom. onUpdateGamutGraph makes a solid from a profile or from measured patches,
 * stores it in the caller's source or destination slot and rebuilds the list to draw; the slots
 * hold the solids, the list just points at them. paintGL sets projection and view, sorts faces and
 * solids by eye depth and draws faces, wireframe and markers. OpenGL state carries over between
 * the drawing steps, so their order matters.
 */
#include "GamutWindow.h"

#include "Exception.h"
#include "GamutBoundary.h"
#include "GamutDescription.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// Shared by the views and filled when the first one is constructed; entry 0 colours the source
// solid and entry 1 the destination.
QVector<QColor> GamutWindow::gamutFaceColors;
QVector<QColor> GamutWindow::gamutEdgeColors;

namespace GamutWindowDrawing {

// Eye-fixed directional light, coming from the upper left front.
const GLfloat lightPosition[4] = {0.2f, -0.2f, -0.5f, 0.0f};
const GLfloat materialSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void setColor(const QColor& color, int alpha)
{
    glColor4ub(GLubyte(color.red()), GLubyte(color.green()), GLubyte(color.blue()), GLubyte(alpha));
}

// Smoothing puts the edge coverage into alpha, so it takes effect only with blending on.
void setBlendingAndSmoothing()
{
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
}

// OpenGL keeps the pointers and reads the arrays during glDrawElements, so they must outlive the
// drawing. Stride 0 means tightly packed triples.
void setArrays(const GamutDescription* gamut)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, gamut->vertices);
    glNormalPointer(GL_FLOAT, 0, gamut->vertexNormals);
}

bool translucent(const GamutDescription* gamut)
{
    const int both = GamutDescription::FilledFaces | GamutDescription::Translucent;
    return (gamut->displayFlags & both) == both;
}

// Whether the solid can be handed to OpenGL as it is.
bool drawable(const GamutDescription* gamut)
{
    return gamut->vertices && gamut->vertexCount > 0;
}

bool hasFaces(const GamutDescription* gamut)
{
    return drawable(gamut) && gamut->faceRecords && gamut->faceCount > 0 && gamut->vertexNormals;
}

}

GamutWindow::GamutWindow(QWidget* parent)
    : QGLWidget(QGLFormat(QGL::SampleBuffers), parent, nullptr, Qt::WindowFlags())
{
    setAutoFillBackground(false);
    if (gamutFaceColors.isEmpty() || gamutEdgeColors.isEmpty()) {
        gamutFaceColors = {QColor(49, 130, 189), QColor(244, 109, 67), QColor(35, 139, 69), QColor(106, 81, 163)};
        gamutEdgeColors = {QColor(8, 81, 156), QColor(215, 48, 39), QColor(0, 88, 36), QColor(74, 20, 134)};
    }
}

GamutWindow::~GamutWindow() = default;

namespace GamutWindowDrawing {

// Waits on a host widget for one event type, calls the function a single time and then deletes
// itself. As a child of the host it also goes when the host goes, and a function still waiting is
// then not called.
class FirstEventWatcher : public QObject
{
public:
    FirstEventWatcher(QWidget* host, QEvent::Type event, std::function<void()> make)
        : QObject(host)
        , m_event(event)
        , m_make(std::move(make))
    {
        host->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_event && m_make) {
            watched->removeEventFilter(this);
            // The function moves into a local first, so an event of the same type arriving while
            // it runs finds m_make empty and does not start it again.
            const std::function<void()> make = std::move(m_make);
            m_make = nullptr;
            // Deletion is deferred because this object's own method is still running.
            deleteLater();
            // The filter sees the paint event before the host handles it; the queued call runs
            // once control is back in the event loop, after that paint. Other events call the
            // function on the spot.
            if (m_event == QEvent::Paint)
                QMetaObject::invokeMethod(watched, make, Qt::QueuedConnection);
            else
                make();
        }
        return false;
    }

private:
    QEvent::Type m_event;
    std::function<void()> m_make;
};

}

void GamutWindow::makeWhenFirstShown(QWidget* host, std::function<void()> make)
{
    // A visible host has had its show event, so the function runs at once instead of waiting for
    // the next one.
    if (host->isVisible())
        make();
    else
        new GamutWindowDrawing::FirstEventWatcher(host, QEvent::Show, std::move(make));
}

void GamutWindow::makeAfterFirstPaint(QWidget* host, std::function<void()> make)
{
    new GamutWindowDrawing::FirstEventWatcher(host, QEvent::Paint, std::move(make));
}

GamutWindow* GamutWindow::makeInPlace(QBoxLayout* rows, int index, int stretch)
{
    QWidget* holder = rows->parentWidget();
    auto* view = new GamutWindow(holder);
    view->setObjectName(QStringLiteral("gamutWidget"));
    view->setStyleSheet(QStringLiteral("background-color: transparent;"));
    rows->insertWidget(index, view, stretch);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    if (holder->isVisible())
        view->show();
    return view;
}

QSize GamutWindow::sizeHint() const
{
    return QSize(1000, 300);
}

void GamutWindow::setGamutDescriptions(const QList<GamutDescription*>& descriptions)
{
    gamutDescriptions = descriptions;
}

void GamutWindow::clearGamutDescriptions()
{
    gamutDescriptions.clear();
}

void GamutWindow::setDefaultColors()
{
    SetBackgroundColor(QColor(128, 128, 128));
    SetAxisColor(QColor(255, 255, 255));
    vertexMarkerSize = 2.0f;
}

void GamutWindow::setGamutSorting(bool gamutSortingON)
{
    gamutSorting = gamutSortingON;
    update();
}

void GamutWindow::setGamutDepthTesting(bool depthTestingForGamutObjectsON)
{
    gamutDepthTesting = depthTestingForGamutObjectsON;
    update();
}

// Brings the angle into 0 to 359 for input from -360 up: -30 becomes 330 and 370 becomes 10. No
// repaint is requested here.
void GamutWindow::setTilt(int angle)
{
    tilt = (angle + 360) % 360;
}

void GamutWindow::setRotation(int angle)
{
    rotation = (angle + 360) % 360;
}

void GamutWindow::setZAxisValue(int zValue)
{
    zAxisValue = std::max(-50, std::min(50, zValue));
    update();
}

void GamutWindow::SetBackgroundColor(QColor color)
{
    backgroundColor = color;
    update();
}

QColor GamutWindow::GetBackgroundColor()
{
    return backgroundColor;
}

void GamutWindow::SetAxisColor(QColor color)
{
    axisColor = color;
    update();
}

void GamutWindow::EnableImprovedShadingMode(bool enable)
{
    improvedShading = enable;
    update();
}

void GamutWindow::animate()
{
    update();
}

// The patches merely gate the extraction; the solid itself comes from the profile. An engine
// Exception ends in null arrays and counts of -1, the same result as missing input.
void GamutWindow::gamutFromProfile(const Quvx::PatchList_t& patches, bool hasMeasurements,
                                   const QString& profilePath, float*& vertices, int& vertexCount, int*& faces,
                                   int& faceCount)
{
    vertices = nullptr;
    faces = nullptr;
    vertexCount = -1;
    faceCount = -1;
    if (patches.isEmpty() || profilePath.isEmpty() || !hasMeasurements)
        return;
    try {
        GamutBoundary::extractFromProfile(profilePath, vertices, faces, vertexCount, faceCount);
    } catch (const Exception&) {
        // No boundary: the caller draws nothing new.
        vertices = nullptr;
        faces = nullptr;
        vertexCount = -1;
        faceCount = -1;
    }
}

void GamutWindow::gamutFromMeasurements(const Quvx::PatchList_t& patches, bool hasMeasurements, float*& vertices,
                                        int& vertexCount)
{
    vertices = nullptr;
    vertexCount = -1;
    if (patches.isEmpty() || !hasMeasurements)
        return;
    vertices = GamutBoundary::measuredPoints(patches);
    if (vertices)
        vertexCount = patches.size();
}

// Goes from L*a*b* through XYZ with a D65 white point to gamma-encoded sRGB, scaled to 0 to 255.
// L* 50 with a* and b* at 0 gives a relative Y of about 0.184 and about 119 in each channel.
void GamutWindow::labToDisplayRgb(double L, double a, double b, double* rgb)
{
    const double fy = (L + 16.0) / 116.0;
    const double f[3] = {fy + a / 500.0, fy, fy - b / 200.0};
    const double white[3] = {0.95047, 1.0, 1.08883};
    double xyz[3];
    for (int k = 0; k < 3; ++k) {
        const double cube = f[k] * f[k] * f[k];
        xyz[k] = white[k] * (cube > 0.008856 ? cube : (f[k] - 16.0 / 116.0) / 7.787);
    }
    const double matrix[3][3] = {{3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}};
    for (int c = 0; c < 3; ++c) {
        double v = matrix[c][0] * xyz[0] + matrix[c][1] * xyz[1] + matrix[c][2] * xyz[2];
        // Colours outside the display range are clipped per channel, which also keeps negative
        // input away from the power function.
        v = std::max(0.0, std::min(1.0, v));
        v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
        rgb[c] = v * 255.0;
    }
}

// A profile name selects the boundary solid, an empty name the cloud of measured patches. When no
// geometry results, the method returns early, and the slots and the drawn list stay as they were.
void GamutWindow::onUpdateGamutGraph(QString profileName_, Quvx::PatchList_t patches, bool hasMeasurements,
                                     bool updateSource, GamutDescription** sourceGamut,
                                     GamutDescription** destinationGamut, bool showSource, bool showDestination)
{
    profileName = profileName_;
    float* vertices = nullptr;
    int vertexCount = -1;
    GamutDescription* gamut = nullptr;
    if (!profileName.isEmpty()) {
        int* faces = nullptr;
        int faceCount = -1;
        gamutFromProfile(patches, hasMeasurements, profileName, vertices, vertexCount, faces, faceCount);
        if (vertexCount < 1 || faceCount < 1 || !vertices || !faces) {
            delete[] vertices;
            delete[] faces;
            return;
        }
        gamut = new GamutDescription(vertices, vertexCount, faces, faceCount);
        gamut->displayFlags =
            GamutDescription::FilledFaces | GamutDescription::Translucent | GamutDescription::TriangleEdges;
    } else {
        gamutFromMeasurements(patches, hasMeasurements, vertices, vertexCount);
        if (vertexCount < 1 || !vertices) {
            delete[] vertices;
            return;
        }
        gamut = new GamutDescription(vertices, vertexCount, nullptr, 0);
        gamut->displayFlags = GamutDescription::VertexMarkers;
    }
    // The arrays were made for this solid alone: it frees them.
    gamut->ownsGeometry = true;
    gamut->profilePath = profileName;
    const int colorIndex = updateSource ? 0 : 1;
    gamut->faceColor = gamutFaceColors.value(colorIndex);
    gamut->edgeColor = gamutEdgeColors.value(colorIndex);
    const QString fileName = QFileInfo(profileName).fileName();
    gamut->label = (updateSource ? tr("Source:  ") : tr("Destination:  ")) + fileName;
    GamutDescription** slot = updateSource ? sourceGamut : destinationGamut;
    // The slot takes over the new solid after its old one is deleted; without a slot the new solid
    // is freed at once.
    if (slot) {
        delete *slot;
        *slot = gamut;
    } else {
        delete gamut;
    }
    // The old list may still point at the solid just deleted, so it is rebuilt before the repaint.
    gamutDescriptions.clear();
    if (sourceGamut && *sourceGamut) {
        (*sourceGamut)->visible = showSource;
        gamutDescriptions.append(*sourceGamut);
    }
    if (destinationGamut && *destinationGamut) {
        (*destinationGamut)->visible = showDestination;
        gamutDescriptions.append(*destinationGamut);
    }
    gamutDepthTesting = false;
    update();
    updateGL();
}

void GamutWindow::mousePressEvent(QMouseEvent* event)
{
    lastMousePos = event->pos();
}

void GamutWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->pos();
    const int dx = position.x() - lastMousePos.x();
    const int dy = position.y() - lastMousePos.y();
    if (event->buttons() & Qt::LeftButton) {
        // Half a degree per pixel, cut to whole degrees: tilt 10 moved by 3 pixels gives 11.5 and
        // ends at 11. Adding 360 wraps a small negative result.
        tilt = (int(std::trunc(tilt + dy * 0.5)) + 360) % 360;
        rotation = (int(std::trunc(rotation + dx * 0.5)) + 360) % 360;
    } else if (event->buttons() & Qt::RightButton) {
        panX += dx * 0.1;
        panY += -dy * 0.1;
    }
    lastMousePos = position;
    update();
}

void GamutWindow::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // A usual wheel notch of 120 adds 4.8 to the visible height, so a positive delta zooms out. A
    // step that would bring the height down to minViewExtent or below is ignored.
    const float z = float(zoomOffset + event->angleDelta().y() * 0.04);
    if (viewExtent + z > minViewExtent)
        zoomOffset = z;
    update();
}

void GamutWindow::showEvent(QShowEvent*)
{
}

void GamutWindow::initializeGL()
{
    qglClearColor(backgroundColor);
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void GamutWindow::resizeGL(int width, int height)
{
    updateProjection(width, height);
}

// Called on resize and again in each paint, so a changed zoomOffset takes effect without a resize.
// It also resets the model-view matrix, so view transforms have to come afterwards.
void GamutWindow::updateProjection(int width, int height)
{
    makeCurrent();
    glViewport(0, 0, width, height);
    // The sum is the visible height in L*a*b* units. A height of 200 at an aspect of 2 shows -100
    // to 100 vertically and -200 to 200 horizontally.
    const double halfHeight = std::max(viewExtent + zoomOffset, minViewExtent) * 0.5;
    const double aspect = height > 0 ? double(float(width) / float(height)) : 1.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-aspect * halfHeight, aspect * halfHeight, -halfHeight, halfHeight, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GamutWindow::setupLighting()
{
    glPushMatrix();
    // OpenGL transforms a light position by the model-view matrix current at the call, so the
    // identity keeps the light fixed to the eye while the solid turns.
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    const GLfloat ambient[4] = {lightAmbient, lightAmbient, lightAmbient, 1.0f};
    const GLfloat diffuse[4] = {lightDiffuse, lightDiffuse, lightDiffuse, 1.0f};
    const GLfloat specular[4] = {lightSpecular, lightSpecular, lightSpecular, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, GamutWindowDrawing::lightPosition);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    // Makes glColor drive the ambient and diffuse material, so setColor works with lighting on.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, GamutWindowDrawing::materialSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 80.0f);
    glPopMatrix();
}

// Opaque solids come before translucent ones, so translucent faces blend over what is already
// there. Opaque ones go by ascending eye depth, -80 before -20, farthest first; translucent ones
// compare as equal.
int GamutWindow::compareGamuts(const DrawOrderEntry& first, const DrawOrderEntry& second)
{
    const bool firstTranslucent = GamutWindowDrawing::translucent(first.gamut);
    const bool secondTranslucent = GamutWindowDrawing::translucent(second.gamut);
    if (firstTranslucent != secondTranslucent)
        return firstTranslucent ? 1 : -1;
    if (firstTranslucent)
        return 0;
    return first.depth < second.depth ? -1 : (first.depth > second.depth ? 1 : 0);
}

void GamutWindow::paintGL()
{
    glPushMatrix();
    updateProjection(width(), height());
    qglClearColor(backgroundColor);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The calls act on a vertex in reverse order: the last rotation stands the L* axis upright,
    // then rotation turns the solid about it, tilt leans it and the pan shifts it on the screen.
    glTranslated(panX, -10.0 + panY, 0.0);
    glRotated(tilt, 1.0, 0.0, 0.0);
    glRotated(rotation, 0.0, 1.0, 0.0);
    glRotated(-90.0, 1.0, 0.0, 0.0);
    drawAxes();

    glPushMatrix();
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // The table holds the first solids of the list; the rest are not drawn.
    int solids = 0;
    for (GamutDescription* gamut : qAsConst(gamutDescriptions)) {
        if (solids == maxDrawnSolids)
            break;
        if (!gamut)
            continue;
        // This sort supplies maxDepth for ordering the solids; drawGamutFaces sorts once more with
        // its own matrix.
        gamut->sortFacesByDepth(modelView);
        DrawOrderEntry& entry = drawOrder[solids++];
        entry.gamut = gamut;
        entry.depth = gamut->maxDepth;
        entry.label = gamut->label;
    }
    if (gamutSorting) {
        std::sort(drawOrder, drawOrder + solids,
                  [](const DrawOrderEntry& a, const DrawOrderEntry& b) { return compareGamuts(a, b) < 0; });
    }
    for (int i = 0; i < solids; ++i) {
        GamutDescription* gamut = drawOrder[i].gamut;
        if (!gamut->visible)
            continue;
        if (gamut->displayFlags & GamutDescription::FilledFaces)
            drawGamutFaces(gamut);
        if (gamut->displayFlags & GamutDescription::TriangleEdges)
            drawGamutWireframe(gamut);
        if (gamut->displayFlags & GamutDescription::VertexMarkers)
            drawGamutVertices(gamut);
    }
    glPopMatrix();
    glPopMatrix();
}

void GamutWindow::drawAxes()
{
    // The a* and b* axes cross at the bottom of the L* axis. Solids are drawn 50 lower than their
    // L*, so the crossing marks L* 0 when lAxisLength is 100.
    const float h = float(abAxisLength / 2.0);
    const float l = float(lAxisLength / 2.0);
    glPushMatrix();
    glLineWidth(2.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    qglColor(axisColor);
    glBegin(GL_LINES);
    glColor3ub(0, 255, 0);
    glVertex3f(-h, 0.0f, -l);
    glVertex3f(0.0f, 0.0f, -l);
    glColor3ub(255, 0, 0);
    glVertex3f(0.0f, 0.0f, -l);
    glVertex3f(h, 0.0f, -l);
    glColor3ub(0, 0, 255);
    glVertex3f(0.0f, -h, -l);
    glVertex3f(0.0f, 0.0f, -l);
    glColor3ub(255, 255, 0);
    glVertex3f(0.0f, 0.0f, -l);
    glVertex3f(0.0f, h, -l);
    glColor3ub(255, 255, 255);
    glVertex3f(0.0f, 0.0f, l + 5.0f);
    glVertex3f(0.0f, 0.0f, -l);
    glEnd();
    qglColor(axisColor);
    glPopMatrix();
}

void GamutWindow::drawGamutFaces(GamutDescription* gamut)
{
    if (!GamutWindowDrawing::hasFaces(gamut))
        return;
    glPushMatrix();
    setupLighting();
    GamutWindowDrawing::setBlendingAndSmoothing();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_CULL_FACE);
    GamutWindowDrawing::setArrays(gamut);
    glFrontFace(GL_CW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Moves L* 0 to 100 onto -50 to 50, so the solid turns about its mid-grey instead of its black
    // end.
    glTranslatef(0.0f, 0.0f, -50.0f);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // Blending needs the far faces first, and the loop below draws in record order.
    gamut->sortFacesByDepth(modelView);
    const bool translucent = gamut->displayFlags & GamutDescription::Translucent;
    const int alpha = translucent ? gamut->alpha : 255;
    // Must follow setupLighting, which switches the depth test on. With the test off, later faces
    // blend over earlier ones whatever their depth, so the back to front order decides the
    // picture.
    if (translucent && !gamutDepthTesting)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    GamutWindowDrawing::setColor(gamut->faceColor, alpha);
    for (int k = 0; k < gamut->faceCount; ++k) {
        const FaceRecord& face = gamut->faceRecords[k];
        if (improvedShading)
            drawShadedFace(gamut, face);
        else
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, face.indices);
    }
    glPopMatrix();
}

// Finds the segment of the ascending xs by bisection and interpolates in it. Outside the table the
// end segment is extended, not clamped. One point gives its own value; no points or a segment of
// zero width give 0.
double GamutWindow::interpolateLinear(const double* xs, const double* ys, int count, double x)
{
    if (count < 2)
        return count == 1 ? ys[0] : 0.0;
    int segment = 0;
    if (x <= xs[0]) {
        segment = 0;
    } else if (x >= xs[count - 1]) {
        segment = count - 2;
    } else {
        int low = 0;
        int high = count - 1;
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            if (xs[middle] <= x)
                low = middle;
            else
                high = middle;
        }
        segment = low;
    }
    const double width = xs[segment + 1] - xs[segment];
    if (width == 0.0)
        return 0.0;
    return ys[segment] + (ys[segment + 1] - ys[segment]) * (x - xs[segment]) / width;
}

// Mixes the normal per corner by how far the vertex normal lies from the face normal. Up to a
// distance of 0.1 the vertex normal is used, at 0.133 an even mix, and from about 0.167 the face
// normal, so strongly bent edges keep the facet's own direction.
void GamutWindow::drawShadedFace(const GamutDescription* gamut, const FaceRecord& face)
{
    const float* vertices = gamut->vertices;
    float faceNormal[3];
    if (!GamutDescription::faceNormal(vertices + face.indices[0] * 3, vertices + face.indices[1] * 3,
                                      vertices + face.indices[2] * 3, faceNormal)) {
        return;
    }
    static const double xs[5] = {0.0, 0.3, 0.4, 0.5, 1000.0};
    static const double ys[5] = {0.0, 0.0, 0.5, 1.0, 1.0};
    glBegin(GL_TRIANGLES);
    for (int corner = 0; corner < 3; ++corner) {
        const int index = face.indices[corner];
        const float* vertexNormal = gamut->vertexNormals + index * 3;
        double distance = 0.0;
        for (int k = 0; k < 3; ++k)
            distance += double(vertexNormal[k] - faceNormal[k]) * double(vertexNormal[k] - faceNormal[k]);
        const double f = interpolateLinear(xs, ys, 5, 3.0 * std::sqrt(distance));
        glNormal3d(f * faceNormal[0] + (1.0 - f) * vertexNormal[0], f * faceNormal[1] + (1.0 - f) * vertexNormal[1],
                   f * faceNormal[2] + (1.0 - f) * vertexNormal[2]);
        glVertex3fv(vertices + index * 3);
    }
    glEnd();
}

void GamutWindow::drawGamutWireframe(GamutDescription* gamut)
{
    if (!GamutWindowDrawing::hasFaces(gamut))
        return;
    glPushMatrix();
    setupLighting();
    GamutWindowDrawing::setBlendingAndSmoothing();
    glEnable(GL_DEPTH_TEST);
    GamutWindowDrawing::setArrays(gamut);
    glTranslatef(0.0f, 0.0f, -50.0f);
    glFrontFace(GL_CW);
    glLineWidth(1.0f);
    glEnable(GL_CULL_FACE);
    // Outlines come from the polygon mode, so back-face culling hides the edges on the far side.
    // drawGamutFaces and drawGamutVertices set GL_FILL again themselves.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const bool withFaces = gamut->displayFlags & GamutDescription::FilledFaces;
    GamutWindowDrawing::setColor(withFaces ? gamut->edgeColor : gamut->faceColor, 255);
    for (int k = 0; k < gamut->faceCount; ++k)
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, gamut->faceRecords[k].indices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glPopMatrix();
}

void GamutWindow::drawGamutVertices(const GamutDescription* gamut)
{
    if (!GamutWindowDrawing::drawable(gamut))
        return;
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const float size = vertexMarkerSize * 0.5f;
    for (int i = 0; i < gamut->vertexCount; ++i) {
        const float* v = gamut->vertices + i * 3;
        double rgb[3];
        // The vertex is stored as a*, b*, L*, so L* is passed from v[2]. The results lie within 0
        // to 255, and the casts below cut off the fraction.
        labToDisplayRgb(v[2], v[0], v[1], rgb);
        glColor4ub(GLubyte(int(rgb[0])), GLubyte(int(rgb[1])), GLubyte(int(rgb[2])), 255);
        // The same shift by -50 that the face and wire drawing apply through the matrix.
        drawTetrahedron(size, v[0], v[1], v[2] - 50.0f);
    }
}

// Seven strip vertices give five triangles: the base, the three sides and the base again. With s =
// 1 the base lies at z - 1 and the tip at z + 1. The corners run clockwise seen from outside,
// which matches the glFrontFace(GL_CW) set by drawGamutVertices.
void GamutWindow::drawTetrahedron(float s, float x, float y, float z)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(x - s, y - s, z - s);
    glVertex3f(x + s, y - s, z - s);
    glVertex3f(x, y + s, z - s);
    glVertex3f(x, y, z + s);
    glVertex3f(x - s, y - s, z - s);
    glVertex3f(x + s, y - s, z - s);
    glVertex3f(x, y + s, z - s);
    glEnd();
}
