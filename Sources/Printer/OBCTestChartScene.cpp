/*
 * Fills a graphics scene with a grid of grey patches and keeps one picked letter per column.
 * drawGrayChart lays down the white ground, then the patches, then whatever showForState adds;
 * later items lie on top, so this order matters. A click and selectLetter both end in
 * moveSelector, which stores the letter and places the frame, and createSelectors reads the stored
 * letters back after a redraw. The scene rectangle has to be set before drawing, since the patch
 * sizes are worked out from it.
 */
#include "OBCTestChartScene.h"

#include "ColorValue.h"
#include "LabelWithoutPatch.h"
#include "PatchSetScene.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsSceneMouseEvent>
#include <QPropertyAnimation>

namespace OBCTestChartSceneDetail {

const int Rows = 18;
const int Columns = 4;
const int Top = 30;

QString rowLetter(int row)
{
    return QString(QChar('A' + row));
}

// The gray fallback covers a list shorter than the grid as well as a patch without a target
// colour, so the grid is complete even for an empty list.
QColor patchColour(const QList<Quvx::Patch>& patches, int index)
{
    Quvx::ColorValue* target = nullptr;
    if (index < patches.size() && patches.at(index).targetColor(target) && target)
        return target->displayRGB(-1);
    return QColor(Qt::gray);
}

}

OBCTestChartScene::OBCTestChartScene(QObject* parent)
    : QGraphicsScene(parent)
{
    qRegisterMetaType<OBCColumnIndex>("OBCColumnIndex");
}

OBCTestChartScene::~OBCTestChartScene() = default;

int OBCTestChartScene::sceneWidth() const
{
    return static_cast<int>(sceneRect().width());
}

int OBCTestChartScene::sceneHeight() const
{
    return static_cast<int>(sceneRect().height());
}

// Patches run down one column before the next begins: column 2, row 3 takes patch 2 * 18 + 3 = 39
// and the letter D. Columns stand patchWidth + 3 apart, while rows touch.
void OBCTestChartScene::drawPatches(const QList<Quvx::Patch>& patches, int left, int patchWidth, int patchHeight,
                                    bool labels)
{
    for (int column = 0; column < OBCTestChartSceneDetail::Columns; ++column) {
        const int x = left + column * (patchWidth + 3);
        for (int row = 0; row < OBCTestChartSceneDetail::Rows; ++row) {
            auto* item = new PatchWithLabel(patchWidth, patchHeight, OBCTestChartSceneDetail::patchColour(patches, column * OBCTestChartSceneDetail::Rows + row),
                                            OBCTestChartSceneDetail::rowLetter(row), column);
            item->showLabel = labels;
            item->setPos(x, OBCTestChartSceneDetail::Top + row * patchHeight);
            addItem(item);
        }
    }
}

// Has to run once the patches are in the scene, because selectLetter must find them and a veil
// must cover them. A state other than -1, 0 and 1 leaves the bare patches.
void OBCTestChartScene::showForState(int state, int patchWidth, int patchHeight)
{
    if (state == 1)
        createSelectors(patchWidth, patchHeight);
    else if (state == -1)
        showChartNotGenerated(sceneWidth(), sceneHeight());
    else if (state == 0)
        showChartInProgress(sceneWidth(), sceneHeight());
}

void OBCTestChartScene::drawGrayChart(const QList<Quvx::Patch>& patches, int state)
{
    const int width = sceneWidth();
    const int height = sceneHeight();
    addRect(0, 0, width, height, QPen(), QBrush(Qt::white));
    // The 60 is 30 above and 30 below, and the 19 leaves one spare row: height 440 gives rows of
    // 20, the last ending at 390. In the width, 25 is 8 at both sides plus three gaps of 3: width
    // 425 gives patches of 100 at 8, 111, 214 and 317.
    const int patchHeight = (height - 60) / 19;
    const int patchWidth = (width - 25) / 4;
    drawPatches(patches, 8, patchWidth, patchHeight, true);
    showForState(state, patchWidth, patchHeight);
}

PixmapItem* OBCTestChartScene::createSelectorItem(const QPixmap& pixmap)
{
    auto* item = new PixmapItem(pixmap, nullptr);
    addItem(item);
    item->hide();
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(5);
    shadow->setOffset(3, 3);
    item->setGraphicsEffect(shadow);
    return item;
}

void OBCTestChartScene::createSelectors(int width, int height)
{
    const QPixmap pixmap = QPixmap(QStringLiteral(":/miroskin/OBC_Selector_2.png"))
                               .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (QPointer<PixmapItem>& selector : m_selectors)
        selector = createSelectorItem(pixmap);
    // Puts back the picks of the previous drawing. A letter that no patch in its column carries is
    // forgotten, as selectLetter then passes null to moveSelector.
    for (int column = 0; column < OBCTestChartSceneDetail::Columns; ++column) {
        if (!m_letters[column].isEmpty())
            selectLetter(m_letters[column], static_cast<OBCColumnIndex>(column));
    }
}

void OBCTestChartScene::showChartMessage(int x, int y, int width, int height, const QString& text)
{
    addRect(0, 0, width, height, QPen(), QBrush(QColor(255, 255, 255, 190)));
    QFont font;
    font.setWeight(75);
    font.setPixelSize(12);
    QGraphicsTextItem* item = addText(text, font);
    item->setPos(x, y);
    // With the letters dropped, the next computed chart starts without picks.
    for (QString& letter : m_letters)
        letter.clear();
}

void OBCTestChartScene::showChartNotGenerated(int width, int height)
{
    showChartMessage(width / 2 - 80, height / 2, width, height, tr("Test chart was not generated."));
    QGraphicsPixmapItem* image = addPixmap(QPixmap(QStringLiteral(":/miroskin/OBC_No.png")));
    image->setPos(width / 2 - 30, height / 2 - 60);
}

void OBCTestChartScene::showChartInProgress(int width, int height)
{
    showChartMessage(width / 2 - 110, height / 2, width, height, tr("Test chart generation in progress..."));
}

void OBCTestChartScene::moveSelector(QGraphicsItem* patchItem, OBCColumnIndex column)
{
    if (column < 0 || column >= OBCTestChartSceneDetail::Columns)
        return;
    auto* patch = dynamic_cast<PatchWithLabel*>(patchItem);
    // Stored before the selector is looked up, so the pick is kept for createSelectors even when
    // there is no frame to move.
    m_letters[column] = patch ? patch->label() : QString();
    PixmapItem* selector = m_selectors[column].data();
    if (!selector)
        return;
    if (!patchItem) {
        selector->hide();
        return;
    }
    const QPointF target = patchItem->scenePos();
    if (selector->isVisible()) {
        // The selector is also the animation's parent, so clearing the scene in mid-slide deletes
        // the animation along with its target.
        auto* animation = new QPropertyAnimation(selector, "pos", selector);
        animation->setDuration(500);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(selector->scenePos());
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        selector->show();
        selector->setPos(target);
    }
}

bool OBCTestChartScene::selectLetter(const QString& letter, OBCColumnIndex column)
{
    for (QGraphicsItem* item : items(Qt::DescendingOrder)) {
        auto* patch = dynamic_cast<PatchWithLabel*>(item);
        if (patch && patch->label() == letter && patch->index() == column) {
            moveSelector(patch, column);
            return true;
        }
    }
    moveSelector(nullptr, column);
    return false;
}

QString OBCTestChartScene::selectedLetter(OBCColumnIndex column) const
{
    return column >= 0 && column < OBCTestChartSceneDetail::Columns ? m_letters[column] : QString();
}

PixmapItem* OBCTestChartScene::selector(OBCColumnIndex column) const
{
    return column >= 0 && column < OBCTestChartSceneDetail::Columns ? m_selectors[column].data() : nullptr;
}

void OBCTestChartScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    auto* patch = dynamic_cast<PatchWithLabel*>(itemAt(event->scenePos(), QTransform()));
    if (!patch)
        return;
    const auto column = static_cast<OBCColumnIndex>(patch->index());
    // Frame and letter change before the signal goes out, so a slot that calls selectedLetter gets
    // the new pick.
    moveSelector(patch, column);
    emit sgGrayPatchLetterClicked(patch->label(), column);
}

OBCVexaGen2TestChartScene::OBCVexaGen2TestChartScene(QObject* parent)
    : OBCTestChartScene(parent)
{
}

void OBCVexaGen2TestChartScene::drawGrayChart(const QList<Quvx::Patch>& patches, int state)
{
    const int width = sceneWidth();
    const int height = sceneHeight();
    addRect(0, 0, width, height, QPen(), QBrush(Qt::white));
    const int patchHeight = (height - 60) / 19;
    // Here 129 is 60 at both sides plus three gaps of 3. Width 529 gives patches of 100 between 60
    // and 469, and labels of 200 at 8 and 321. The patches are added after the labels and cover
    // their inner parts, leaving a strip of 52 at either edge.
    const int patchWidth = (width - 129) / 4;
    const int labelWidth = 2 * patchWidth;
    for (int row = 0; row < OBCTestChartSceneDetail::Rows; ++row) {
        const int y = OBCTestChartSceneDetail::Top + row * patchHeight;
        auto* left = new LabelWithoutPatch(labelWidth, patchHeight, OBCTestChartSceneDetail::rowLetter(row), 0);
        left->setPos(8, y);
        addItem(left);
        auto* right = new LabelWithoutPatch(labelWidth, patchHeight, OBCTestChartSceneDetail::rowLetter(row), 3);
        right->setPos(width - 8 - labelWidth, y);
        addItem(right);
    }
    drawPatches(patches, 60, patchWidth, patchHeight, false);
    showForState(state, patchWidth, patchHeight);
}
