#include "GamutDescription.h"

namespace {

// Line and fill colours of the four comparison slots: yellow, magenta,
// black and cyan, like the key buttons of the profile page.
const QColor slotLineColors[4] = {QColor(230, 200, 0), QColor(200, 0, 120), QColor(20, 20, 20), QColor(0, 160, 220)};
const QColor slotFillColors[4] = {QColor(255, 230, 0, 90), QColor(230, 0, 140, 90), QColor(40, 40, 40, 90),
                                  QColor(0, 180, 240, 90)};

}

GamutDescription::GamutDescription(float* vertices, int vertexCount, int* faces, int faceCount)
    : m_vertices(vertices)
    , m_vertexCount(vertexCount)
    , m_faces(faces)
    , m_faceCount(faceCount)
{
}

GamutDescription::~GamutDescription()
{
    delete[] m_vertices;
    delete[] m_faces;
}

void GamutDescription::setSlot(int slot, const QString& fileName, const QString& path)
{
    m_slot = slot;
    m_fileName = fileName;
    m_path = path;
    if (slot >= 0 && slot < 4) {
        m_lineColor = slotLineColors[slot];
        m_fillColor = slotFillColors[slot];
    }
    drawingStyle = SlotProfile;
}
