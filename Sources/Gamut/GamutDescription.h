#pragma once

#include <QColor>
#include <QString>

// One solid or point cloud of the 3-D gamut view: vertices as float triples
// a*, b*, L*, faces as index triples (none for a point cloud). The
// description owns both arrays.
class GamutDescription
{
public:
    enum DrawingStyle { ProfileSolid = 5, SlotProfile = 7, PointCloud = 8 };

    GamutDescription(float* vertices, int vertexCount, int* faces, int faceCount);
    ~GamutDescription();
    GamutDescription(const GamutDescription&) = delete;
    GamutDescription& operator=(const GamutDescription&) = delete;

    // Places the description in a comparison slot (0-3): keeps the name and
    // path, takes the slot's two colours and the slot drawing style.
    void setSlot(int slot, const QString& fileName, const QString& path);

    const float* vertices() const { return m_vertices; }
    int vertexCount() const { return m_vertexCount; }
    const int* faces() const { return m_faces; }
    int faceCount() const { return m_faceCount; }
    int slot() const { return m_slot; }
    QString fileName() const { return m_fileName; }
    QString path() const { return m_path; }
    QColor lineColor() const { return m_lineColor; }
    QColor fillColor() const { return m_fillColor; }

    int drawingStyle = ProfileSolid;
    bool visible = true;

private:
    float* m_vertices;
    int m_vertexCount;
    int* m_faces;
    int m_faceCount;
    int m_slot = -1;
    QString m_fileName;
    QString m_path;
    QColor m_lineColor = Qt::white;
    QColor m_fillColor = QColor(200, 200, 200, 120);
};
