/*
 * Paints the relief, its frame and the colour scale with fixed-function OpenGL. The constructor
 * fills the ramps that surfaceColor reads; paintGL then sets the camera, draws surface and frame
 * in relief coordinates and lays the scale over them in widget pixels. Heights are taken
 * ready-made from the current type's refined grid, so updateSurfaces must have run before new
 * measurements show. The drawing steps share the OpenGL matrix stacks, and every push has to be
 * matched by a pop before the next frame.
 */
#include "DisplayUniformityResult3DView.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <vector>

namespace UniformityReliefDrawing {

// Takes three channels per colour; an incomplete group at the end is dropped.
QVector<QColor> rgbRamp(std::initializer_list<int> channels)
{
    const std::vector<int> values(channels);
    QVector<QColor> ramp;
    for (size_t i = 0; i + 2 < values.size(); i += 3)
        ramp.append(QColor(values[i], values[i + 1], values[i + 2], 255));
    return ramp;
}

void colorVertex(const QColor& colour)
{
    glColor4ub(GLubyte(colour.red()), GLubyte(colour.green()), GLubyte(colour.blue()), GLubyte(colour.alpha()));
}

}

DisplayUniformityResult3DView::DisplayUniformityResult3DView(QWidget* parent)
    : GamutWindow(parent)
{
    axisColor = QColor(254, 230, 206);
    // Ramps follow the slot order of typeIndex. Each has an odd number of colours (9, 11, 11), so
    // there is a true middle entry for heights within the threshold: green in the second, white in
    // the third.
    m_ramps[0] = UniformityReliefDrawing::rgbRamp({63, 0, 125, 84, 39, 143, 106, 81, 163, 128, 125, 186, 158, 154, 200,
                                                   188, 189, 220, 218, 218, 235, 239, 237, 245, 252, 251, 253});
    m_ramps[1] = UniformityReliefDrawing::rgbRamp({255, 63, 0, 255, 127, 0, 255, 191, 0, 255, 255, 0, 127, 255, 0, 0,
                                                   255, 0, 0, 255, 127, 0, 255, 255, 0, 191, 255, 0, 127, 255, 0, 63,
                                                   255});
    for (int grey : {25, 63, 127, 191, 225, 255, 225, 191, 127, 63, 25})
        m_ramps[2].append(QColor(grey, grey, grey, 255));
    // The refined grids are still empty after this, so no surface is drawn until updateSurfaces is
    // called.
    setGridSize(3);
}

DisplayUniformityResult3DView::~DisplayUniformityResult3DView() = default;

void DisplayUniformityResult3DView::paintGL()
{
    glPushMatrix();
    updateProjection(width(), height());
    qglClearColor(backgroundColor);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Transformations act on the vertices in reverse order: the -90 degree turn first stands the
    // height axis upright, then come rotation about the vertical, tilt and pan. Reordering them
    // would make the relief turn about the wrong axis.
    glTranslated(panX, -10.0 + panY, 0.0);
    glRotated(tilt, 1.0, 0.0, 0.0);
    glRotated(rotation, 0.0, 1.0, 0.0);
    glRotated(-90.0, 1.0, 0.0, 0.0);
    drawSurface();
    drawBoxAndLabels();
    glPopMatrix();
    drawColorScale();
}

void DisplayUniformityResult3DView::drawSurface()
{
    const TypeSurface* surface = typeSurface(resultsType);
    if (!surface)
        return;
    const SurfaceGrid& points = surface->refined;
    const int rows = points.size();
    const int columns = rows ? points[0].size() : 0;
    if (rows < 2 || columns < 2)
        return;
    const double T = abAxisLength;
    // Row 0 lies on the positive y side, where the "Top" label stands. Positions are cut to whole
    // units but heights are not: for T = 200 and 83 columns, column 1 lands at -97 instead of
    // -97.56.
    auto vertex = [&](int i, int j) {
        const double height = points[i][j];
        UniformityReliefDrawing::colorVertex(surfaceColor(height));
        glVertex3d(std::trunc(T / (columns - 1) * j - T / 2), std::trunc(T / 2 - T / (rows - 1) * i), height);
    };
    for (int i = 0; i < rows - 1; ++i) {
        for (int j = 0; j < columns - 1; ++j) {
            glPushMatrix();
            // Facets are sent in grid order, not by distance, so the depth test must decide which
            // ones hide others as the view turns.
            glEnable(GL_DEPTH_TEST);
            glLineWidth(2.0f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glBegin(GL_POLYGON);
            // The corners go round the facet; a crosswise order would make the polygon intersect
            // itself.
            vertex(i, j);
            vertex(i + 1, j);
            vertex(i + 1, j + 1);
            vertex(i, j + 1);
            glEnd();
            glPopMatrix();
        }
    }
}

void DisplayUniformityResult3DView::drawBoxAndLabels()
{
    glPushMatrix();
    glLineWidth(2.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    qglColor(axisColor);
    const double h = abAxisLength / 2;
    const double l = lAxisLength / 2;
    // The frame lies at height 0, the level of the centre cell's value, and the axis runs through
    // the middle.
    glBegin(GL_LINES);
    glVertex3d(-h, h, 0);
    glVertex3d(h, h, 0);
    glVertex3d(-h, -h, 0);
    glVertex3d(h, -h, 0);
    glVertex3d(-h, -h, 0);
    glVertex3d(-h, h, 0);
    glVertex3d(h, -h, 0);
    glVertex3d(h, h, 0);
    glVertex3d(0, 0, l);
    glVertex3d(0, 0, -l);
    glEnd();
    // Half the rotation angle in radians; a2 adds 45 degrees for the other label pair. Text runs
    // rightwards from its anchor, so a label on the left of the picture needs more room: at
    // rotation 0 "Left" moves out by 15 and "Right" by 0, at 180 degrees the other way round.
    const double a = rotation * 0.5 * 3.14159 / 180.0;
    const double a2 = a + 0.7853975;
    const double edge = h + 5;
    auto label = [this](double x, double y, double z, const char* text) {
        // The lookup uses the "GamutWindow" context, so translations of these words must be filed
        // there.
        renderText(x, y, z, QCoreApplication::translate("GamutWindow", text));
    };
    label(-edge - std::abs(15 * std::cos(a)), 0, 0, "Left");
    label(edge + std::abs(15 * std::sin(a)), 0, 0, "Right");
    label(0, -edge - std::abs(15 * std::cos(a2)), 0, "Bottom");
    label(0, edge + std::abs(15 * std::sin(a2)), 0, "Top");
    label(0, 0, l, "Front");
    label(0, 0, -l, "Back");
    glPopMatrix();
}

void DisplayUniformityResult3DView::drawColorScale()
{
    const int w = width();
    const int h = height();
    const double L = lAxisLength;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, w, h);
    // Top and bottom are swapped so that y grows downwards in pixels, as colorScale computes it.
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Otherwise depth values left by the relief could hide parts of the scale.
    glDisable(GL_DEPTH_TEST);

    const double H = h - 40;
    // Draws 100 strips from bottom to top. The slack in the limit keeps the last one, from 0.99 to
    // 1, despite rounding in the repeated addition.
    for (double f = 0.0; f + 0.01 <= 1.0001; f += 0.01) {
        const double lower = f * L - L / 2;
        const double upper = (f + 0.01) * L - L / 2;
        // Uses the same 20 pixel margins as colorScale, so ticks and colours line up.
        const double lowerY = h - 20 - H * f;
        const double upperY = h - 20 - H * (f + 0.01);
        glBegin(GL_POLYGON);
        UniformityReliefDrawing::colorVertex(surfaceColor(lower));
        glVertex2d(20, lowerY);
        glVertex2d(35, lowerY);
        UniformityReliefDrawing::colorVertex(surfaceColor(upper));
        glVertex2d(35, upperY);
        glVertex2d(20, upperY);
        glEnd();
    }

    glColor4ub(0, 0, 0, 255);
    const ColorScale scale = colorScale(h);
    glLineWidth(1.0f);
    for (int i = 0; i < scale.tickY.size(); ++i) {
        const double y = scale.tickY[i];
        renderText(40.0, y, 1.0, scale.tickLabels[i]);
        glBegin(GL_LINES);
        glVertex2d(20, y);
        glVertex2d(35, y);
        glEnd();
    }
    // The triangles point right, their tips one pixel short of the bar.
    for (double y : {scale.upperMarkY, scale.lowerMarkY}) {
        glBegin(GL_TRIANGLES);
        glVertex2d(10, y - 3);
        glVertex2d(10, y + 3);
        glVertex2d(19, y);
        glEnd();
    }

    // Undoes the changes in reverse and leaves the modelview matrix selected, as paintGL expects
    // for its next push.
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
