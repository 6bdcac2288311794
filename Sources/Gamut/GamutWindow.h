#pragma once

#include "Patch.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QWidget>

class GamutDescription;

// The 3-D view of gamut solids and point clouds in CIELAB (L* up). The left
// mouse button rotates the view, the right one moves it, the wheel zooms.
// The view draws the descriptions it is given but does not own them.
class GamutWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GamutWindow(QWidget* parent);

    // The boundary of the profile at the path, in arrays the caller owns.
    // The counts are -1 and the arrays null unless the patch list is not
    // empty, the data flag is set and the path is not empty. Engine errors
    // raise Exception.
    static void gamutBoundaryFromProfile(float*& vertices, int*& faces, int& vertexCount, int& faceCount,
                                         const QList<Quvx::Patch>& patches, bool hasData, const QString& path);

    void SetBackgroundColor(const QColor& color);
    void SetAxisColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }
    QColor axisColor() const { return m_axisColor; }
    void setGamutDepthTesting(bool enabled);
    bool gamutDepthTesting() const { return m_depthTesting; }
    void setGamutDescriptions(const QList<GamutDescription*>& descriptions);
    void clearGamutDescriptions();
    QList<GamutDescription*> gamutDescriptions() const { return m_descriptions; }
    void updateGL();
    // The device-link pages' look: grey background, white axes, larger points.
    void useLinkScheme();
    void showLegend() { legend = true; }
    // How many side gamuts onUpdateGamutGraph has built.
    int sideGamutsBuilt() const { return m_sideGamutsBuilt; }

public slots:
    // Builds the gamut of one side of a device link (source when updateSource)
    // from the profile, replaces (and deletes) the one held at that side's
    // address, and draws both sides with their show flags. Nothing is built
    // without measured colours; the side's old gamut then stays.
    void onUpdateGamutGraph(QString profileName, Quvx::PatchList_t patches, bool hasMeasuredColor, bool updateSource,
                            GamutDescription** sourceGamut, GamutDescription** destinationGamut, bool showSource,
                            bool showDestination);

public:
    float markerSize = 1.0f;
    bool legend = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointF project(float a, float b, float L, double* depth = nullptr) const;
    void drawAxes(class QPainter& painter) const;
    void drawDescription(QPainter& painter, const GamutDescription& description) const;
    void drawLegend(QPainter& painter) const;

    QList<GamutDescription*> m_descriptions;
    QColor m_background = QColor(0, 0, 0);
    QColor m_axisColor = QColor(255, 255, 255);
    bool m_depthTesting = true;
    double m_yaw = 0.6;
    double m_pitch = 0.35;
    double m_zoom = 1.0;
    QPointF m_offset;
    QPoint m_lastPosition;
    int m_sideGamutsBuilt = 0;
};
