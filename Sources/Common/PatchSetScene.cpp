/*
 * Draws a patch category as a grid of large square swatches, filled column by column, and defines
 * a separate rectangle item that can carry a short label. The scene reads its public model and
 * owner fields at drawing time, so they are set before drawPatchesByColumn is called.
 */
#include "PatchSetScene.h"

#include "ColorSample.h"
#include "Logger.h"
#include "Patch.h"
#include "PatchSetModel.h"

#include <QPainter>

namespace PatchSetSceneDetail {
constexpr int SwatchSize = 3000;
}

PatchSetScene::PatchSetScene(QObject* parent)
    : QGraphicsScene(parent)
{
}

PatchSetScene::~PatchSetScene() = default;

void PatchSetScene::drawPatchesByColumn(const QString& category, int rowsPerColumn)
{
    using PatchSetSceneDetail::SwatchSize;
    Logger* log = Logger::mainLog();
    QList<Quvx::Patch>* patches = model ? model->patchesOfCategory(category) : nullptr;
    if (!patches || patches->isEmpty())
        return;
    // A count of zero or less would never match the row counter and put everything in one column,
    // so at least 1 is used.
    rowsPerColumn = qMax(1, rowsPerColumn);
    // Clearing comes after the check for patches but before the colour checks, so an error on the
    // first patch leaves an empty scene.
    clear();
    Quvx::ColorValue* target = nullptr;
    if (!patches->first().targetColor(target)) {
        log->error(LOG_LOCATION, QStringLiteral("PatchSetScene::drawPatchesByColumn(): Error getting targetColor at index 0."));
        return;
    }
    int row = 0;
    int column = 0;
    for (int i = 0; i < patches->size(); ++i) {
        // With 3 rows per column, the patch at index 3 starts column 1 and lands at x 3000, y 0.
        if (row == rowsPerColumn) {
            row = 0;
            ++column;
        }
        const Quvx::Patch& patch = patches->at(i);
        if (!patch.targetColor(target)) {
            log->error(LOG_LOCATION,
                       QStringLiteral("PatchSetScene::drawPatchesByColumn(): Error getting targetColor at index %1.").arg(i));
            // Drawing stops here, and the swatches already added remain.
            return;
        }
        auto* sample = new ColorSample(patch, SwatchSize, owner);
        sample->setPos(column * SwatchSize, row * SwatchSize);
        addItem(sample);
        ++row;
    }
}

PatchWithLabel::PatchWithLabel(int width, int height, const QColor& colour, const QString& label, int index)
    : m_width(width)
    , m_height(height)
    , m_colour(colour)
    , m_label(label)
    , m_index(index)
{
}

PatchWithLabel::~PatchWithLabel() = default;

QRectF PatchWithLabel::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

void PatchWithLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setBrush(QBrush(m_colour, Qt::SolidPattern));
    painter->setPen(QPen(Qt::white));
    painter->drawRect(QRect(0, 0, m_width, m_height));
    if (!showLabel)
        return;
    int x = 10;
    painter->setPen(QPen(Qt::black));
    // Indexes 0 and 1 get black text near the left edge; from 2 on it is white and starts 15
    // before the right edge, at x 45 for a width of 60.
    if (m_index >= 2) {
        painter->setPen(QPen(Qt::white));
        x = m_width - 15;
    }
    QFont font;
    font.setWeight(50);
    font.setPixelSize(10);
    painter->setFont(font);
    painter->drawText(QPoint(x, m_height / 2 + 5), m_label);
}
