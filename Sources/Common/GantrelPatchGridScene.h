#pragma once

#include "PatchGridScene.h"

#include <QGraphicsItem>
#include <QPixmap>
#include <QString>

class QGraphicsRectItem;

// A helper picture with an instruction beside it: side 1 puts the text to the
// left of the picture, right-aligned; any other side to the right, left-aligned.
class IOIndicatorItem : public QGraphicsItem
{
public:
    IOIndicatorItem(const QPixmap& picture, const QString& text, int side);
    ~IOIndicatorItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const QPixmap& picture() const { return m_picture; }
    const QString& text() const { return m_text; }
    int side() const { return m_side; }

private:
    QPixmap m_picture;
    QString m_text;
    int m_side = 0;
};

// The scanning table's chart page: the patch grid with a half-transparent
// overlay and one positioning helper per corner that the user records with
// the table's arm (top left, bottom left, bottom right).
class GantrelPatchGridScene : public PatchGridScene
{
    Q_OBJECT
public:
    GantrelPatchGridScene();
    ~GantrelPatchGridScene() override;

    void drawPage(MeasurementModel* model, int page) override;

    // Show the overlay and the helper of corner 1, 2 or 3 (a page must have been drawn).
    void showPosition1();
    void showPosition2();
    void showPosition3();
    void hidePositionHelpers();

    QGraphicsRectItem* overlay() const { return m_overlay; }
    IOIndicatorItem* topLeftHelper() const { return m_topLeftHelper; }
    IOIndicatorItem* bottomLeftHelper() const { return m_bottomLeftHelper; }
    IOIndicatorItem* bottomRightHelper() const { return m_bottomRightHelper; }

private:
    // Places the helpers from the patch at (row, column), counted from 1; corner 0 top left, 2 bottom left, 1 bottom right.
    void positionHelpers(int row, int column, int corner);
    void showOnly(IOIndicatorItem* helper);

    // Owned by the scene: a clear deletes them, the next drawPage makes new ones.
    QGraphicsRectItem* m_overlay = nullptr;
    IOIndicatorItem* m_topLeftHelper = nullptr;
    IOIndicatorItem* m_bottomLeftHelper = nullptr;
    IOIndicatorItem* m_bottomRightHelper = nullptr;
};
