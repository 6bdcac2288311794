/*
 * Lays an overlay and three picture hints over a drawn chart page and guides the user to one
 * corner patch at a time. Drawing a page creates the overlay and the hints hidden. Showing a
 * position first makes one hint visible, then searches the scene's items for the corner patch and
 * derives the hint's place from that patch's scene position, so the patches have to be in the
 * scene by then.
 */
#include "GantrelPatchGridScene.h"

#include "PatchControlItem.h"
#include "Utilities.h"

#include <algorithm>
#include <QBrush>
#include <QFont>
#include <QGraphicsRectItem>
#include <QPainter>

namespace GantrelSceneDetail {

// The base grid's fixed cell size and margin.
constexpr int Cell = 100;
constexpr int Margin = 90;

}

IOIndicatorItem::IOIndicatorItem(const QPixmap& picture, const QString& text, int side)
    : m_picture(picture), m_text(text), m_side(side)
{
}

IOIndicatorItem::~IOIndicatorItem() = default;

QRectF IOIndicatorItem::boundingRect() const
{
    return QRectF(0, 0, m_picture.width(), m_picture.height());
}

// The text box is as large as the picture but shifted sideways by 350. With a picture 600 wide,
// side 1 gets a box from -350 to 250 and its lines end at 250, while the other sides start their
// lines at 350.
void IOIndicatorItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawPixmap(0, 0, m_picture);
    QFont font;
    font.setPointSize(72);
    painter->setFont(font);
    // The lines are longer than the picture is wide: they run past the box.
    if (m_side == 1)
        painter->drawText(QRectF(-350, 50, m_picture.width(), m_picture.height()), Qt::AlignRight | Qt::TextDontClip,
                          m_text);
    else
        painter->drawText(QRectF(350, 50, m_picture.width(), m_picture.height()), Qt::AlignLeft | Qt::TextDontClip,
                          m_text);
}

GantrelPatchGridScene::GantrelPatchGridScene()
    : PatchGridScene(nullptr)
{
}

GantrelPatchGridScene::~GantrelPatchGridScene() = default;

void GantrelPatchGridScene::drawPage(MeasurementModel* model, int page)
{
    PatchGridScene::drawPage(model, page);
    using namespace GantrelSceneDetail;
    // The size comes from the grid's counts after the base has drawn the page: 24 columns and 10
    // rows give 2400 by 1000, starting at (90, 90).
    m_overlay = new QGraphicsRectItem(QRectF(Margin, Margin, columnCount() * Cell, rowCount() * Cell));
    m_overlay->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    m_overlay->setOpacity(0.5);
    addItem(m_overlay);
    m_overlay->hide();

    const QString text = tr("Target the cross hairs on the Gantrel arm\nto this patch and press the measure\nbutton of the Vexa device.\n");
    auto helper = [this, &text](const char* picture, int side) {
        auto* item = new IOIndicatorItem(QPixmap(QString::fromLatin1(picture)), text, side);
        addItem(item);
        item->hide();
        return item;
    };
    m_topLeftHelper = helper(":/miroskin/Devices/Gantrel-Positioning-helper-topleft-8x.png", 0);
    m_bottomLeftHelper = helper(":/miroskin/Devices/Gantrel-Positioning-helper-bottomleft-8x.png", 2);
    m_bottomRightHelper = helper(":/miroskin/Devices/Gantrel-Positioning-helper-bottomright-8x.png", 1);
}

// Leaves exactly one helper visible. The repaint is only scheduled here, so the callers can still
// move the helper before it is painted.
void GantrelPatchGridScene::showOnly(IOIndicatorItem* shown)
{
    m_overlay->show();
    for (IOIndicatorItem* helper : {m_topLeftHelper, m_bottomLeftHelper, m_bottomRightHelper})
        helper->setVisible(helper == shown);
    // The instruction is painted past the helper's bounds, which alone the
    // views would repaint: the text was cut off at the picture and overlay.
    update();
}

void GantrelPatchGridScene::showPosition1()
{
    showOnly(m_topLeftHelper);
    positionHelpers(1, 1, 0);
    Utilities::getInstance()->processDeviceEvents();
}

void GantrelPatchGridScene::showPosition2()
{
    showOnly(m_bottomLeftHelper);
    positionHelpers(rowCount(), 1, 2);
    Utilities::getInstance()->processDeviceEvents();
}

void GantrelPatchGridScene::showPosition3()
{
    showOnly(m_bottomRightHelper);
    // The corner is that of the columns printed on the page: a page of a
    // table chart may hold fewer than the chart has.
    int columns = 0;
    // Counts from the patches present: if the highest column index is 11, the corner is column 12.
    // Without patches the chart's own column count is used.
    for (QGraphicsItem* item : items()) {
        if (auto* patchItem = dynamic_cast<PatchControlItem*>(item))
            columns = std::max(columns, patchItem->location().column + 1);
    }
    positionHelpers(rowCount(), columns > 0 ? std::min(columns, columnCount()) : columnCount(), 1);
    Utilities::getInstance()->processDeviceEvents();
}

void GantrelPatchGridScene::hidePositionHelpers()
{
    // Only items still in the scene: a clear deletes them before the next drawPage.
    const QList<QGraphicsItem*> present = items();
    // The casts give the list one element type, since the overlay and the helpers have different
    // classes.
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(m_overlay), static_cast<QGraphicsItem*>(m_topLeftHelper),
                                static_cast<QGraphicsItem*>(m_bottomLeftHelper),
                                static_cast<QGraphicsItem*>(m_bottomRightHelper)}) {
        if (item && present.contains(item))
            item->hide();
    }
    Utilities::getInstance()->processDeviceEvents();
}

void GantrelPatchGridScene::positionHelpers(int row, int column, int corner)
{
    PatchControlItem* matched = nullptr;
    // The topmost items come first, and the search stops at the first patch in the row that lies
    // in the wanted column or the one before it. Without a match the helpers keep their earlier
    // positions.
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        auto* patchItem = dynamic_cast<PatchControlItem*>(item);
        if (!patchItem)
            continue;
        const Quvx::PatchLocation& location = patchItem->location();
        if (location.row == row - 1 && (location.column == column - 1 || location.column == column - 2)) {
            matched = patchItem;
            break;
        }
    }
    if (!matched)
        return;
    QPointF p = matched->scenePos();
    // Corner 0 places all three helpers and corner 2 the last two, with offsets adding up: from a
    // patch at (1000, 1000) corner 0 puts the top left helper at (950, 880) and the bottom left
    // one at (900, 570). A later call for its own corner places a helper anew.
    if (corner == 0) {
        p += QPointF(-50, -120);
        m_topLeftHelper->setPos(p);
        p += QPointF(-50, -310);
        m_bottomLeftHelper->setPos(p);
    } else if (corner == 2) {
        p += QPointF(-50, -310);
        m_bottomLeftHelper->setPos(p);
    } else if (corner != 1) {
        return;
    }
    const int width = m_bottomRightHelper->picture().width();
    // The picture's right edge ends up at p.x plus reach. With p.x at 1000 that is 1150 for a
    // patch in the wanted column, or 1270 when the match lies one column to the left.
    const int reach = matched->location().column == column - 2 ? 270 : 150;
    m_bottomRightHelper->setPos(p.x() - (width - reach), p.y() - 310);
}
