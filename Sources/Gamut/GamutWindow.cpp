#include "GamutWindow.h"

#include "GamutBoundary.h"
#include "GamutDescription.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

GamutWindow::GamutWindow(QWidget* parent)
    : QWidget(parent)
{
}

void GamutWindow::gamutBoundaryFromProfile(float*& vertices, int*& faces, int& vertexCount, int& faceCount,
                                           const QList<Quvx::Patch>& patches, bool hasData, const QString& path)
{
    vertices = nullptr;
    faces = nullptr;
    vertexCount = -1;
    faceCount = -1;
    if (patches.isEmpty() || !hasData || path.isEmpty())
        return;
    GamutBoundary::extractFromProfile(path, vertices, faces, vertexCount, faceCount);
}

void GamutWindow::SetBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void GamutWindow::SetAxisColor(const QColor& color)
{
    m_axisColor = color;
    update();
}

void GamutWindow::setGamutDepthTesting(bool enabled)
{
    m_depthTesting = enabled;
    update();
}

void GamutWindow::setGamutDescriptions(const QList<GamutDescription*>& descriptions)
{
    m_descriptions = descriptions;
}

void GamutWindow::clearGamutDescriptions()
{
    m_descriptions.clear();
}

void GamutWindow::updateGL()
{
    update();
}

void GamutWindow::useLinkScheme()
{
    SetBackgroundColor(QColor(128, 128, 128));
    SetAxisColor(QColor(255, 255, 255));
    markerSize = 2.0f;
}

void GamutWindow::onUpdateGamutGraph(QString profileName, Quvx::PatchList_t patches, bool hasMeasuredColor,
                                     bool updateSource, GamutDescription** sourceGamut,
                                     GamutDescription** destinationGamut, bool showSource, bool showDestination)
{
    GamutDescription** side = updateSource ? sourceGamut : destinationGamut;
    float* vertices = nullptr;
    int* faces = nullptr;
    int vertexCount = -1;
    int faceCount = -1;
    gamutBoundaryFromProfile(vertices, faces, vertexCount, faceCount, patches, hasMeasuredColor, profileName);
    if (side && vertices && faces && vertexCount > 0 && faceCount > 0) {
        auto* description = new GamutDescription(vertices, vertexCount, faces, faceCount);
        description->setSlot(updateSource ? 0 : 1, QFileInfo(profileName).fileName(), profileName);
        delete *side;
        *side = description;
        ++m_sideGamutsBuilt;
    } else {
        delete[] vertices;
        delete[] faces;
    }
    m_descriptions.clear();
    for (auto [gamut, shown] :
         {std::make_pair(sourceGamut, showSource), std::make_pair(destinationGamut, showDestination)}) {
        if (gamut && *gamut) {
            (*gamut)->visible = shown;
            m_descriptions.append(*gamut);
        }
    }
    update();
}

QPointF GamutWindow::project(float a, float b, float L, double* depth) const
{
    // Orthographic view: turn about the L* axis, then tilt towards the viewer.
    const double x = a * std::cos(m_yaw) - b * std::sin(m_yaw);
    const double y = a * std::sin(m_yaw) + b * std::cos(m_yaw);
    const double up = (L - 50.0) * std::cos(m_pitch) - y * std::sin(m_pitch);
    if (depth)
        *depth = y * std::cos(m_pitch) + (L - 50.0) * std::sin(m_pitch);
    const double scale = m_zoom * std::min(width(), height()) / 260.0;
    return QPointF(width() / 2.0 + m_offset.x() + x * scale, height() / 2.0 + m_offset.y() - up * scale);
}

void GamutWindow::drawAxes(QPainter& painter) const
{
    painter.setPen(QPen(m_axisColor, 1));
    painter.drawLine(project(-128, 0, 50), project(128, 0, 50));
    painter.drawLine(project(0, -128, 50), project(0, 128, 50));
    painter.drawLine(project(0, 0, 0), project(0, 0, 100));
}

void GamutWindow::drawDescription(QPainter& painter, const GamutDescription& description) const
{
    const float* v = description.vertices();
    if (!v)
        return;
    if (description.drawingStyle == GamutDescription::PointCloud || !description.faces()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(description.lineColor());
        const double radius = std::max(0.5, double(markerSize));
        for (int i = 0; i < description.vertexCount(); ++i)
            painter.drawEllipse(project(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]), radius, radius);
        return;
    }
    struct Face
    {
        QPolygonF polygon;
        double depth;
    };
    std::vector<Face> faces;
    const int* f = description.faces();
    for (int i = 0; i < description.faceCount(); ++i) {
        Face face{QPolygonF(), 0.0};
        for (int k = 0; k < 3; ++k) {
            const int index = f[i * 3 + k];
            if (index < 0 || index >= description.vertexCount())
                break;
            double depth = 0.0;
            face.polygon << project(v[index * 3], v[index * 3 + 1], v[index * 3 + 2], &depth);
            face.depth += depth / 3.0;
        }
        if (face.polygon.size() == 3)
            faces.push_back(face);
    }
    // Painter's algorithm stands in for the depth buffer.
    if (m_depthTesting)
        std::sort(faces.begin(), faces.end(), [](const Face& l, const Face& r) { return l.depth > r.depth; });
    painter.setPen(QPen(description.lineColor(), 0.5));
    painter.setBrush(description.fillColor());
    for (const Face& face : faces)
        painter.drawPolygon(face.polygon);
}

void GamutWindow::drawLegend(QPainter& painter) const
{
    int y = 16;
    for (const GamutDescription* description : m_descriptions) {
        if (!description->visible || description->fileName().isEmpty())
            continue;
        painter.setPen(description->lineColor());
        painter.drawText(8, y, description->fileName());
        y += 16;
    }
}

void GamutWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_background);
    drawAxes(painter);
    for (const GamutDescription* description : m_descriptions) {
        if (description->visible)
            drawDescription(painter, *description);
    }
    if (legend)
        drawLegend(painter);
}

void GamutWindow::mousePressEvent(QMouseEvent* event)
{
    m_lastPosition = event->pos();
}

void GamutWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint delta = event->pos() - m_lastPosition;
    m_lastPosition = event->pos();
    if (event->buttons() & Qt::LeftButton) {
        m_yaw += delta.x() * 0.01;
        m_pitch = std::max(-1.5, std::min(1.5, m_pitch + delta.y() * 0.01));
    } else if (event->buttons() & Qt::RightButton) {
        m_offset += delta;
    }
    update();
}

void GamutWindow::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    m_zoom = std::max(0.1, std::min(20.0, m_zoom * std::pow(1.15, steps)));
    update();
}
